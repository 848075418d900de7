// Pictures prepared off the user-interface thread: events run while a picture is decoded,
// the next slide's picture is prepared ahead and used only while its file and the fit's
// inputs are unchanged, and an unreadable picture prepared ahead is reported at its own
// slide.
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

// After <cstdio>: turbojpeg.h uses size_t.
#include <turbojpeg.h>

#include "engine/picture_prep.h"
#include "engine/slideplayer.h"
#include "platform/background.h"
#include "platform/random.h"
#include "platform/twips.h"
#include "test_slideplayer_fixture.h"
#include "tests/support/file_times.h"
#include "tests/support/timing.h"

namespace {

using namespace slideplayer_test;

class PictureAheadTest : public MainWindowShowTest {
 protected:
  void SetUp() override {
    MainWindowShowTest::SetUp();
    engine::DiscardPictureAhead();
    engine::SetPicturesAheadLimit(3, 2);
  }
  void TearDown() override {
    engine::DiscardPictureAhead();
    MainWindowShowTest::TearDown();
  }

  // A pass at `index` as the slide timer makes it: START disabled, the timer off.
  void Pass(short index) {
    core::mainWindow().startButton.SetEnabled(false);
    core::Lists().CurrentSlideIndex = index;
    engine::ShowCurrentSlide();
  }

  // The monitor's size in pixels and two pictures fitted to it: the wide one (colour 4)
  // fills its width, the tall one (colour 5) only its middle.
  struct MonitorPictures {
    int monW, monH;
    QString wide, tall;
  };
  MonitorPictures WideAndTall() {
    const core::TwipsRect monitor = core::MonitorRectTwips(0);
    const int monW = monitor.Width / platform::TwipsPerPixelX;
    const int monH = monitor.Height / platform::TwipsPerPixelY;
    return {monW, monH,
            Save(QStringLiteral("wide.png"), PlainPicture(monW * 2, monH, SlideColour(4))),
            Save(QStringLiteral("tall.png"), PlainPicture(monH, monH * 2, SlideColour(5)))};
  }

  // Rewrites a picture file and moves its time stamp on, as an editor saving it would.
  void Rewrite(const QString& path, const QImage& image) {
    ASSERT_TRUE(image.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
  }
};

TEST_F(PictureAheadTest, EventsRunWhileThePictureIsPrepared) {
  SetSlides(MakeSlides(1));
  engine::SetPicturesAheadLimit(3, 1);
  // The worker is held until the posted event has run: the pass can show its picture
  // only if the user-interface thread processes events while it waits.
  std::atomic<bool> released{false};
  platform::StartBackgroundJob([&released](const platform::BackgroundJob&) {
    for (int i = 0; i < 30000 && !released; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  bool ranBeforePicture = false;
  QTimer::singleShot(0, &core::mainWindow(), [&] {
    ranBeforePicture = PreviewPicture().isNull() && core::Flags().SlideInProgress;
    released = true;
  });
  Pass(1);
  EXPECT_TRUE(ranBeforePicture);
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_FALSE(core::Flags().SlideInProgress);
}

TEST_F(PictureAheadTest, TheNextSlidesArePreparedAheadInTheShowsOrderAndUsed) {
  const QStringList slides = MakeSlides(5);
  SetSlides(slides);
  Pass(1);
  EXPECT_EQ(engine::PicturesAhead(), (QStringList{slides[1], slides[2], slides[3]}));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(engine::PictureAheadFor(slides[i]));
  const int decoded = engine::PicturesDecoded();
  Pass(2);
  EXPECT_EQ(PreviewSlide(), 2);
  EXPECT_EQ(engine::PicturesAhead(), (QStringList{slides[2], slides[3], slides[4]}));
  EXPECT_EQ(engine::PicturesDecoded(), decoded + 1);  // only slide 5
  // The end of a list that does not repeat: only the slides left.
  core::Settings().Repeat = false;
  Pass(4);
  EXPECT_EQ(PreviewSlide(), 4);
  EXPECT_EQ(engine::PicturesAhead(), QStringList{slides[4]});
  EXPECT_EQ(engine::PicturesDecoded(), decoded + 1);
  // A repeating list of two: the other slide, then this one's next turn.
  core::Settings().Repeat = true;
  SetSlides({slides[0], slides[1]});
  Pass(2);
  EXPECT_EQ(engine::PicturesAhead(), (QStringList{slides[0], slides[1]}));
}

// Every picture larger than the budget: each goes only alone, or when its slide waits for
// it; a slide never waits for the pictures kept for later slides or for the one it shows.
TEST_F(PictureAheadTest, ASlideWaitingForItsPictureIsNotHeldByThePicturesKept) {
  struct SmallBudget {
    SmallBudget() { platform::SetWorkMemoryBudget(1); }
    ~SmallBudget() { platform::SetWorkMemoryBudget(before); }
    const long long before = platform::WorkMemoryBudget();
  } small;
  const QStringList slides = MakeSlides(5);
  SetSlides(slides);
  for (short i = 1; i <= 5; ++i) {
    Pass(i);
    EXPECT_EQ(PreviewSlide(), i);
  }
}

TEST_F(PictureAheadTest, APictureFurtherAheadWhoseFileChangedIsReadAgain) {
  const QStringList slides = MakeSlides(4);
  SetSlides(slides);
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(slides[2]));
  Rewrite(slides[2], PlainPicture(160, 120, SlideColour(7)));
  Pass(2);
  ASSERT_TRUE(engine::PictureAheadFor(slides[2]));
  const int decoded = engine::PicturesDecoded();
  Pass(3);
  EXPECT_EQ(PreviewSlide(), 7);
  EXPECT_EQ(engine::PicturesDecoded(), decoded);  // prepared again ahead, not at its slide
}

TEST_F(PictureAheadTest, NothingIsPreparedAheadInRandomOrderOrAfterTheLastSlide) {
  const QStringList slides = MakeSlides(2);
  SetSlides(slides);
  core::Settings().RandomOrder = true;
  platform::ScriptRandom({0.0});
  Pass(1);
  EXPECT_FALSE(engine::PictureAheadFor(slides[1]));
  core::Settings().RandomOrder = false;
  core::Settings().Repeat = false;
  Pass(2);
  EXPECT_FALSE(engine::PictureAheadFor(slides[0]));
  // A repeating show goes on with slide 1.
  core::Settings().Repeat = true;
  Pass(2);
  EXPECT_TRUE(engine::PictureAheadFor(slides[0]));
}

TEST_F(PictureAheadTest, AChangedFileIsReadAgain) {
  const QStringList slides = MakeSlides(2);
  SetSlides(slides);
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(slides[1]));
  Rewrite(slides[1], PlainPicture(160, 120, SlideColour(7)));
  Pass(2);
  EXPECT_EQ(PreviewSlide(), 7);
}

// A rewrite of the same length whose time of writing is put back (a copy begun again, a
// tool that keeps the times) is a changed file all the same.
TEST_F(PictureAheadTest, AFileRewrittenWithItsSizeAndTimeKeptIsReadAgain) {
  const QStringList slides = {MakeSlides(1).front(), Save(QStringLiteral("same.bmp"),
                                                          PlainPicture(160, 120, SlideColour(2)))};
  SetSlides(slides);
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(slides[1]));
  struct stat was {};
  ASSERT_TRUE(test_support::StatOf(slides[1], &was));
  ASSERT_TRUE(test_support::ClockPassedChangeOf(slides[1]));
  Save(QStringLiteral("same.bmp"), PlainPicture(160, 120, SlideColour(7)));
  ASSERT_EQ(QFile(slides[1]).size(), was.st_size);
  ASSERT_TRUE(test_support::PutTimesBack(slides[1], was));
  Pass(2);
  EXPECT_EQ(PreviewSlide(), 7);
}

struct InputChange {
  const char* name;
  std::function<void()> change;
};

TEST_F(PictureAheadTest, ChangedFitInputsPrepareThePictureAgain) {
  // Twice the monitor in both directions: prepared ahead for 調整１ it is decoded reduced.
  const core::TwipsRect monitor = core::MonitorRectTwips(0);
  const QSize big(2 * monitor.Width / platform::TwipsPerPixelX + 8,
                  2 * monitor.Height / platform::TwipsPerPixelY + 8);
  const QString first = MakeSlides(1)[0];
  const QString large =
      Save(QStringLiteral("large.png"), PlainPicture(big.width(), big.height(), SlideColour(5)));
  const InputChange changes[] = {
      {"size adjustment", [] { core::Settings().SizeAdjustMode = core::SizeAdjust::None; }},
      {"picture size mode", [] { core::Settings().PictureSizeMode = core::PictureSize::Screen40; }},
      {"overlay", [] { core::Settings().OverlayMode = core::Overlay::Color; }},
      {"preview box",
       [] { core::mainWindow().previewBox.SetWidth(core::mainWindow().previewBox.Width() - 900); }},
  };
  for (const InputChange& c : changes) {
    core::Settings().SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
    core::Settings().PictureSizeMode = core::PictureSize::WholeScreen;
    core::Settings().OverlayMode = core::Overlay::None;
    SetSlides({first, large});
    Pass(1);
    ASSERT_TRUE(engine::PictureAheadFor(large)) << c.name;
    const int decoded = engine::PicturesDecoded();
    c.change();
    Pass(2);
    EXPECT_EQ(engine::PicturesDecoded(), decoded + 1) << c.name;
    EXPECT_EQ(PreviewSlide(), 5) << c.name;
  }
  // Without a fit the whole picture is shown, not the reduced one prepared ahead.
  core::Settings().SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  SetSlides({first, large});
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(large));
  core::Settings().SizeAdjustMode = core::SizeAdjust::None;
  Pass(2);
  EXPECT_EQ(PreviewPicture().size(), big);
  EXPECT_EQ(core::Surfaces().LoadedPictureWidth, big.width() * platform::TwipsPerPixelX);
}

TEST_F(PictureAheadTest, AnUnreadablePicturePreparedAheadIsReportedAtItsOwnSlide) {
  const QStringList good = MakeSlides(2);
  const QString bad =
      Write(QStringLiteral("bad.png"), QByteArrayLiteral("\x89PNG\r\n\x1a\n broken"));
  SetSlides({good[0], bad, good[1]});
  dialogs_->Answer(platform::kAnswerYes);
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(bad));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(core::Lists().SlideEndIndex, 4);

  Pass(2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith(bad + QStringLiteral("\r\n画像ファイルが読み込めません。")));
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 1);
}

// What the user sees of a slide prepared ahead: the preview box in the main window; in the
// full-screen show the show surface, with the new picture on black and nothing left of
// the wider picture before it, with and without a display effect.
TEST_F(PictureAheadTest, APreparedSlideIsWhatTheSurfaceShows) {
  const auto [monW, monH, wide, tall] = WideAndTall();
  struct Case {
    const char* name;
    bool fullScreen;
    core::Effect effect;
  };
  const Case cases[] = {{"main window", false, core::Effect::None},
                        {"full screen", true, core::Effect::None},
                        {"full screen, wipe from the left", true, core::Effect::FromLeft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DiscardPictureAhead();
    core::Flags().FullScreenShowActive = core::OnOff::When(c.fullScreen);
    core::Flags().ShowScreenHasPicture = false;
    core::Settings().DisplayEffect = c.effect;
    if (c.fullScreen) engine::showWindow().FitShowPictureBoxes();  // loaded, covering the monitor
    SetSlides({wide, tall});
    Pass(1);
    ASSERT_TRUE(engine::PictureAheadFor(tall));
    const int decoded = engine::PicturesDecoded();
    Pass(2);
    EXPECT_EQ(engine::PicturesDecoded(), decoded);  // the picture prepared ahead
    EXPECT_EQ(PreviewSlide(), 5);
    const QImage& preview = core::mainWindow().previewBox.Image();
    EXPECT_TRUE(Near(preview.pixelColor(PreviewPicture().width() / 2, 5), SlideColour(5), 12));
    if (!c.fullScreen) continue;
    const QImage& p2 = engine::showWindow().showSurface.Image();
    EXPECT_TRUE(Near(p2.pixelColor(monW / 2, monH / 2), SlideColour(5), 12));
    EXPECT_TRUE(Near(p2.pixelColor(monW / 2, 5), SlideColour(5), 12));
    for (const QPoint at : {QPoint(5, monH / 2), QPoint(monW - 5, monH / 2), QPoint(5, 5)})
      EXPECT_TRUE(Near(p2.pixelColor(at), Qt::black, 0)) << at.x() << "," << at.y();
  }
}

// A full-screen show without a display effect gets its surface composed with the picture
// ahead: the slide then shows exactly the surface it draws without one. It is not taken
// when the background changed since, and not composed for a picture placed at random.
TEST_F(PictureAheadTest, ASurfaceComposedAheadIsTheOneTheSlideDraws) {
  const auto [monW, monH, wide, tall] = WideAndTall();
  struct Case {
    const char* name;
    bool fixedPlace;
    bool randomPlace;
    QColor backAfterPreparation;  // invalid: unchanged
    int adopted;
  };
  const Case cases[] = {{"centred", false, false, QColor(), 1},
                        {"at a fixed place", true, false, QColor(), 1},
                        {"background changed since", false, false, QColor(0, 0, 128), 0},
                        {"at a random place", false, true, QColor(), 0}};
  engine::ShowWindow& screen = engine::showWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DiscardPictureAhead();
    core::Flags().FullScreenShowActive = true;
    core::Flags().ShowScreenHasPicture = false;
    core::ShowSettings& s = core::Settings();
    s.DisplayEffect = core::Effect::None;
    s.PicturePositionFixed = core::OnOff::When(c.fixedPlace);
    s.PicturePositionX = 0.25;
    s.PicturePositionY = 0.75;
    s.PicturePosition = c.randomPlace ? core::PicturePlace::Random : core::PicturePlace::Centre;
    screen.FitShowPictureBoxes();
    screen.showSurface.SetBackColor(Qt::black);
    SetSlides({wide, tall});
    Pass(1);
    ASSERT_TRUE(engine::PictureAheadFor(tall));
    if (c.backAfterPreparation.isValid()) screen.showSurface.SetBackColor(c.backAfterPreparation);
    const int adopted = engine::PreparedSurfacesAdopted();
    platform::SeedRandom(3);
    Pass(2);
    EXPECT_EQ(engine::PreparedSurfacesAdopted() - adopted, c.adopted);
    const QImage shown = screen.showSurface.Image().copy();
    // The same slide drawn without anything prepared.
    engine::DiscardPictureAhead();
    platform::SeedRandom(3);
    Pass(2);
    EXPECT_TRUE(shown == screen.showSurface.Image());
    const QColor back = c.backAfterPreparation.isValid() ? c.backAfterPreparation : Qt::black;
    EXPECT_TRUE(Near(shown.pixelColor(2, monH / 2), back, 0));
  }
  core::Settings().PicturePositionFixed = false;
  core::Settings().PicturePosition = core::PicturePlace::Centre;
}

// On the screen, a slide whose surface was composed ahead goes from the last picture
// straight to the next: every paint of the surface during the slide comes after the
// composed surface was taken, never one of the bare background before it, and the picture
// is painted once, not again over itself.
TEST_F(PictureAheadTest, AComposedSurfaceReachesTheScreenInOnePaint) {
  const auto [monW, monH, wide, tall] = WideAndTall();
  engine::ShowWindow& screen = engine::showWindow();
  engine::DiscardPictureAhead();
  core::Flags().FullScreenShowActive = true;
  core::Flags().ShowScreenHasPicture = false;
  core::Settings().DisplayEffect = core::Effect::None;
  screen.FitShowPictureBoxes();
  screen.showSurface.SetBackColor(Qt::black);
  screen.Show();
  SetSlides({wide, tall});
  Pass(1);
  ASSERT_TRUE(engine::PictureAheadFor(tall));
  platform::ProcessPendingEvents();

  struct PaintRecorder : QObject {
    std::vector<int> adoptedAtPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) adoptedAtPaint.push_back(engine::PreparedSurfacesAdopted());
      return false;
    }
  } paints;
  const int adopted = engine::PreparedSurfacesAdopted();
  screen.showSurface.installEventFilter(&paints);
  Pass(2);
  screen.showSurface.removeEventFilter(&paints);
  screen.Hide();

  ASSERT_EQ(engine::PreparedSurfacesAdopted(), adopted + 1) << "the composed surface taken";
  ASSERT_EQ(paints.adoptedAtPaint.size(), 1u) << "paints of the surface during the slide";
  EXPECT_EQ(paints.adoptedAtPaint.front(), adopted + 1) << "a paint before the picture";
  EXPECT_TRUE(Near(screen.showSurface.Image().pixelColor(monW / 2, monH / 2), SlideColour(5), 12));
}

}  // namespace

namespace {

// The reference of a shown JPEG: TurboJPEG's decode at the smallest DCT scale N/8 whose
// picture still covers `shown`, smoothly scaled to it by Qt.
QImage DecodedAndFitted(const QString& path, QSize shown) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  tjhandle handle = tjInitDecompress();
  auto* jpeg = reinterpret_cast<const unsigned char*>(data.constData());
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  QImage out;
  if (tjDecompressHeader3(handle, jpeg, data.size(), &w, &h, &subsamp, &colorspace) == 0) {
    int m = 1;
    while (m < 8 && ((w * m + 7) / 8 < shown.width() || (h * m + 7) / 8 < shown.height())) ++m;
    out = QImage((w * m + 7) / 8, (h * m + 7) / 8, QImage::Format_RGB32);
    if (tjDecompress2(handle, jpeg, data.size(), out.bits(), out.width(), int(out.bytesPerLine()),
                      out.height(), TJPF_BGRA, 0) != 0)
      out = QImage();
  }
  tjDestroy(handle);
  return out.isNull() ? out : out.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The picture a full-screen show puts on the screen, prepared ahead or not, landscape or
// portrait, fitted or covering, is to the pixel the file decoded at the DCT scale its size
// on the screen needs and smoothly fitted, centred on black.
TEST_F(PictureAheadTest, TheShownPictureIsTheFileDecodedAtItsScaleAndFitted) {
  const core::TwipsRect monitor = core::MonitorRectTwips(0);
  const int monW = monitor.Width / platform::TwipsPerPixelX;
  const int monH = monitor.Height / platform::TwipsPerPixelY;
  const QStringList slides = {
      Write(QStringLiteral("wide.jpg"),
            test_support::JpegWithOrientation(test_support::MakePhoto(monW * 2, monW * 4 / 3), 1,
                                              92)),
      Write(QStringLiteral("tall.jpg"),
            test_support::JpegWithOrientation(test_support::MakePhoto(monH * 4 / 3, monH * 2), 1,
                                              92)),
      Write(QStringLiteral("wide2.jpg"),
            test_support::JpegWithOrientation(test_support::MakePhoto(monW * 2, monW), 1, 92))};
  engine::ShowWindow& screen = engine::showWindow();
  for (const core::SizeAdjust mode : {core::SizeAdjust::ShrinkToFit, core::SizeAdjust::Cover}) {
    SCOPED_TRACE(mode == core::SizeAdjust::Cover ? "covering" : "fitted");
    engine::DiscardPictureAhead();
    core::Flags().FullScreenShowActive = true;
    core::Flags().ShowScreenHasPicture = false;
    core::Settings().SizeAdjustMode = mode;
    core::Settings().DisplayEffect = core::Effect::None;
    screen.FitShowPictureBoxes();
    SetSlides(slides);
    for (short i = 1; i <= 3; ++i) {
      SCOPED_TRACE(slides[i - 1].toStdString());
      if (i > 1) ASSERT_TRUE(engine::PictureAheadFor(slides[i - 1]));
      Pass(i);
      const QImage shown = engine::PictureMemDCImage();
      const QImage expected = DecodedAndFitted(slides[i - 1], shown.size());
      ASSERT_FALSE(expected.isNull());
      EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == expected);
      // On the surface: centred, the rest black.
      const QImage& surface = screen.showSurface.Image();
      const QPoint at(core::Surfaces().PictureLeft, core::Surfaces().PictureTop);
      EXPECT_LE(std::abs(at.x() - (monW - shown.width()) / 2), 1);
      EXPECT_LE(std::abs(at.y() - (monH - shown.height()) / 2), 1);
      const QRect onScreen = QRect(at, shown.size()).intersected(surface.rect());
      EXPECT_TRUE(surface.copy(onScreen).convertToFormat(QImage::Format_RGB32) ==
                  expected.copy(onScreen.translated(-at)));
      if (onScreen.left() > 0) EXPECT_EQ(surface.pixel(0, monH / 2) & 0xffffff, 0u);
    }
  }
}
