// The slide preview: the clicked row's picture fitted into the frame, the placeholder the
// build draws for movies, damaged files, the "画像表示" switch, and the per-row buttons that
// show whether a row's macro text and linked sound exist; a later click's picture in place of
// one still to come.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QThread>
#include <cmath>
#include <functional>

#include "engine/picture_prep.h"
#include "platform/background.h"
#include "platform/form.h"
#include "slide_list_window_fixture.h"
#include "tests/support/input.h"
#include "tests/support/unsized_pictures.h"

namespace slide_list_window_test {
namespace {

class PreviewTest : public SlideListWindowTest {
 protected:
  void SetUp() override {
    SlideListWindowTest::SetUp();
    core::Settings().DblClickPicture = true;  // "画像表示" on, as the default settings have it
  }
  // A picture of w x h pixels in one colour, in the format its name says.
  QString Picture(const QString& name, int w, int h, const QColor& colour = Qt::red) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = pictures_.filePath(name);
    EXPECT_TRUE(image.save(path)) << name.toStdString();
    return path;
  }
  static QRect Placed() {
    const platform::ImageBox& i = Editor().previewImage;
    return QRect(i.Left(), i.Top(), i.Width(), i.Height());
  }
  // A click on a row; unless told not to, the wait for its picture, which the workers make.
  static void ClickRow(int row, bool waitForPicture = true) {
    listeditor::SlideListWindow& w = Editor();
    w.slideList.selectionModel()->clearSelection();
    const QRect r = w.slideList.visualRect(w.slideList.model()->index(row, 0));
    ASSERT_TRUE(r.isValid());
    test_support::ClickAt(w.slideList.viewport(), r.center());
    if (waitForPicture) WaitForPreview();
  }
  static void WaitForPreview() {
    ASSERT_TRUE(WaitFor([] { return !Editor().PreviewPending(); }, 600000));
  }
  static bool On(const platform::CommandButton& b) { return b.Enabled(); }
  // Waits for a worker's state while no event runs, so that what it hands on stays queued.
  static bool WaitWithoutEvents(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 600000) QThread::msleep(1);
    return done();
  }
  // A picture of noise, stored without compression: many megabytes to decode.
  QString NoisyPng(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
      for (int x = 0; x < w; ++x)
        row[x] = 0xff000000u | ((noise = noise * 1664525u + 1013904223u) >> 8);
    }
    const QString path = pictures_.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG", 100));
    return path;
  }
};

TEST_F(PreviewTest, PicturesAreFittedIntoNineTenthsOfTheFrame) {
  listeditor::SlideListWindow& w = OpenEditor();
  EXPECT_EQ(w.showPictureCheck.Value(), 1);
  w.previewFrame.Move(w.previewFrame.Left(), w.previewFrame.Top(), 3000, 3000);
  const struct {
    const char* name;
    int w, h;
    QRect placed;  // twips: left, top, width, height
  } cases[] = {
      {"wide.png", 200, 100, QRect(150, 885, 2700, 1350)},  // through the imaging control
      {"wide.jpg", 400, 200, QRect(150, 885, 2700, 1350)},  // through LoadPicture
      {"small.bmp", 20, 20, QRect(150, 210, 2700, 2700)},   // enlarged
      {"tall.tif", 50, 100, QRect(825, 210, 1350, 2700)},
  };
  QStringList paths;
  for (const auto& c : cases) paths << Picture(QString::fromLatin1(c.name), c.w, c.h);
  SetRows(paths);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    ClickRow(i);
    EXPECT_EQ(w.PreviewedPath, paths[i]);
    EXPECT_EQ(Placed(), cases[i].placed);
    ASSERT_FALSE(w.previewImage.Picture().isNull());
    EXPECT_TRUE(
        Near(w.previewImage.Picture().pixelColor(0, 0), Qt::red));  // a JPEG's colour is near
  }
  EXPECT_TRUE(w.ListClicked);
  EXPECT_TRUE(Calls().empty());
}

// Through the imaging control too, a picture is decoded no larger than the preview shows
// it, as a show decodes it: a large photograph is not held whole, and a JPEG of 400
// megapixels (behind 5000 comments) is previewed as the show would show it.
TEST_F(PreviewTest, PicturesAreDecodedNoLargerThanThePreviewShowsThem) {
  listeditor::SlideListWindow& w = OpenEditor();
  w.previewFrame.Move(w.previewFrame.Left(), w.previewFrame.Top(), 3000, 3000);
  const QString huge = pictures_.filePath(QStringLiteral("huge.jpeg"));
  {
    QFile f(huge);
    const QByteArray bytes = test_support::JpegAfterComments(20000, 20000, 5000);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  const QString paths[] = {Picture(QStringLiteral("large.png"), 4000, 2000), huge};
  const QRect placed[] = {QRect(150, 885, 2700, 1350), QRect(150, 210, 2700, 2700)};
  SetRows({paths[0], paths[1]});
  const QSize box(std::ceil(2700.0 / platform::TwipsPerPixelX),
                  std::ceil(2700.0 / platform::TwipsPerPixelY));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(paths[i].toStdString());
    ClickRow(i);
    EXPECT_EQ(Placed(), placed[i]);
    const QImage shown = w.previewImage.Picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), box.width());
    EXPECT_LE(shown.height(), box.height());
  }
}

// A click on a large picture and, while its picture is made, a click on a small one: the list
// follows the second click at once, with the hourglass until the small picture comes, and
// the large picture, made meanwhile, never takes the small one's place.
TEST_F(PreviewTest, ALaterClickReplacesAPictureStillToCome) {
  listeditor::SlideListWindow& w = OpenEditor();
  w.previewFrame.Move(w.previewFrame.Left(), w.previewFrame.Top(), 3000, 3000);
  const QString big = NoisyPng(QStringLiteral("large.png"), 6000, 4000);
  const QString small = Picture(QStringLiteral("small.png"), 40, 20, Qt::blue);
  SetRows({big, small});

  const int made = engine::BoxedPicturesMade();
  const int granted = platform::WorkMemoryGranted();
  ClickRow(0, false);
  EXPECT_TRUE(w.PreviewPending());
  EXPECT_EQ(platform::ScreenMousePointer(), 11);
  // The large picture's decode has begun: it is no longer cancelled before it is made.
  ASSERT_TRUE(WaitWithoutEvents([granted] { return platform::WorkMemoryGranted() > granted; }));
  ClickRow(1, false);
  // The list answered the second click before any picture came.
  EXPECT_EQ(w.slideList.ListIndex(), 1);
  EXPECT_TRUE(w.slideList.Selected(1));
  EXPECT_FALSE(w.slideList.Selected(0));
  EXPECT_EQ(w.PreviewedPath, small);
  EXPECT_TRUE(w.PreviewPending());
  // Both pictures made, and whatever came of them handed on.
  ASSERT_TRUE(WaitFor([made] { return engine::BoxedPicturesMade() >= made + 2; }, 600000));
  WaitForPreview();
  platform::ProcessPendingEvents();
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  EXPECT_EQ(Placed(), QRect(150, 885, 2700, 1350));
  ASSERT_FALSE(w.previewImage.Picture().isNull());
  EXPECT_EQ(w.previewImage.Picture().pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());
  EXPECT_TRUE(Calls().empty());
}

// A picture that was made but not yet shown when the preview is emptied (rows removed, a
// list opened) is never shown: the preview stays empty.
TEST_F(PreviewTest, APictureMadeForAnEmptiedPreviewIsNotShown) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString a = Picture(QStringLiteral("a.png"), 30, 20, Qt::red);
  SetRows({a});
  const int made = engine::BoxedPicturesMade();
  ClickRow(0, false);
  // Made and handed on; its hand-over waits in the event queue.
  ASSERT_TRUE(WaitWithoutEvents([made] { return engine::BoxedPicturesMade() > made; }));
  w.ClearPreview();
  EXPECT_FALSE(w.PreviewPending());
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  platform::ProcessPendingEvents();
  EXPECT_TRUE(w.previewImage.Picture().isNull());
  EXPECT_TRUE(w.previewPicture.Picture().isNull());
  // The row shows again on its next click.
  ClickRow(0);
  EXPECT_EQ(w.previewImage.Picture().pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
}

TEST_F(PreviewTest, AMovieShowsThePlaceholderTheBuildDrew) {
  const QString shipped =
      QFileInfo(QStringLiteral(SLIDESHOW_BIN)).path() + QStringLiteral("/resources/mp4.bmp");
  ASSERT_TRUE(QFileInfo::exists(shipped)) << "the build draws it next to the program";
  ASSERT_TRUE(QFile::copy(shipped, core::Paths().AppFolder + QStringLiteral("mp4.bmp")));
  const QImage placeholder(shipped);
  ASSERT_EQ(placeholder.size(), QSize(160, 120));

  listeditor::SlideListWindow& w = OpenEditor();
  w.previewFrame.Move(w.previewFrame.Left(), w.previewFrame.Top(), 3000, 3000);
  const QString movie = pictures_.filePath(QStringLiteral("clip.MP4"));
  Touch(QStringLiteral("clip.wav"));
  SetRows({movie});
  ClickRow(0);
  // 160 x 120 fitted: 2700 wide, 2025 high, its top at 547.5 twips (to the nearest pixel).
  EXPECT_EQ(Placed().left(), 150);
  EXPECT_NEAR(Placed().top(), 547.5, 7.5);
  EXPECT_EQ(Placed().size(), QSize(2700, 2025));
  const QImage shown = w.previewImage.Picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), placeholder.size());
  EXPECT_EQ(shown, placeholder.convertToFormat(QImage::Format_RGB32));
  // Movies have no macro text nor cut-out; their linked sound buttons work.
  EXPECT_FALSE(On(w.editTextButton));
  EXPECT_FALSE(On(w.deleteTextButton));
  EXPECT_FALSE(On(w.cutoutMacroButton));
  EXPECT_TRUE(On(w.recordLinkedWavButton));
  EXPECT_TRUE(On(w.deleteLinkedSoundButton));
  EXPECT_TRUE(On(w.linkedSoundButton));
}

TEST_F(PreviewTest, TheRowButtonsShowWhatLinkedFilesExist) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString a = Picture(QStringLiteral("a.png"), 10, 10);
  const QString b = Picture(QStringLiteral("b.jpg"), 10, 10);
  Touch(QStringLiteral("a.txt"));
  Touch(QStringLiteral("b.mp3"));
  QTemporaryDir linked;
  QFile(linked.filePath(QStringLiteral("b.txt"))).open(QIODevice::WriteOnly);
  SetRows({a, b});
  const struct {
    const char* what;
    int row;
    bool inFolder;
    bool text, sound;
  } cases[] = {
      {"a: text beside it, no sound", 0, false, true, false},
      {"b: an MP3 beside it", 1, false, false, true},
      {"b with the linked-files folder: its text there", 1, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::Paths().LinkedFilesInFolder = core::OnOff::When(c.inFolder);
    core::Paths().LinkedFilesFolder = QDir::cleanPath(linked.path());
    ClickRow(c.row);
    EXPECT_TRUE(On(w.editTextButton));
    EXPECT_TRUE(On(w.cutoutMacroButton));
    EXPECT_TRUE(On(w.recordLinkedWavButton));
    EXPECT_TRUE(On(w.linkedSoundButton));
    EXPECT_EQ(On(w.deleteTextButton), c.text);
    EXPECT_EQ(On(w.deleteLinkedSoundButton), c.sound);
  }

  // Two rows selected: the current row is shown, every row button goes off.
  core::Paths().LinkedFilesInFolder = false;
  ClickRow(0);
  w.slideList.SetSelected(1, true);
  w.slideList.SetListIndex(1);
  EXPECT_EQ(w.slideList.SelCount(), 2);
  EXPECT_EQ(w.PreviewedPath, b);
  for (platform::CommandButton* off :
       {&w.editTextButton, &w.deleteTextButton, &w.recordLinkedWavButton,
        &w.deleteLinkedSoundButton, &w.linkedSoundButton, &w.cutoutMacroButton})
    EXPECT_FALSE(On(*off)) << off->Caption().toStdString();
}

TEST_F(PreviewTest, ADamagedFileLeavesThePreviewEmptyWithoutAMessage) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString good = Picture(QStringLiteral("good.png"), 20, 10);
  const QString bad = pictures_.filePath(QStringLiteral("bad.jpg"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8 not really a picture");
  }
  const QString gone = QStringLiteral("/p/gone.psd");
  SetRows({good, bad, gone});
  for (int row : {0, 1, 1, 0, 2}) {
    SCOPED_TRACE(row);
    ClickRow(row);
    EXPECT_EQ(w.previewImage.Picture().isNull(), row != 0);
    EXPECT_EQ(w.previewPicture.Picture().isNull(), row != 0);
    EXPECT_EQ(w.PreviewedPath, Rows()[row]);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PreviewTest, WithThePictureSwitchOffAClickChangesNothingAndIsNotRemembered) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QString a = Picture(QStringLiteral("a.png"), 10, 10, Qt::red);
  const QString b = Picture(QStringLiteral("b.png"), 10, 10, Qt::blue);
  SetRows({a, b});
  ClickRow(0);
  w.editTextButton.SetEnabled(false);
  w.showPictureCheck.SetValue(0);
  ClickRow(1);
  EXPECT_EQ(w.PreviewedPath, a);
  EXPECT_EQ(w.previewImage.Picture().pixelColor(0, 0).rgb(), QColor(Qt::red).rgb());
  EXPECT_FALSE(On(w.editTextButton));
  w.showPictureCheck.SetValue(1);
  ClickRow(1);
  EXPECT_EQ(w.PreviewedPath, b);
  EXPECT_EQ(w.previewImage.Picture().pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());
  EXPECT_TRUE(On(w.editTextButton));

  // Removing rows empties the preview; the row shown before shows again on its click.
  w.slideList.selectionModel()->clearSelection();
  w.removeSelectedButton.DoClick();
  EXPECT_TRUE(w.previewImage.Picture().isNull());
  EXPECT_TRUE(w.PreviewedPath.isEmpty());
  ClickRow(1);
  EXPECT_EQ(w.previewImage.Picture().pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());

  // Coming back to the window repeats the click: the preview follows the list.
  w.onActivate();
  EXPECT_EQ(w.PreviewedPath, b);
}

}  // namespace
}  // namespace slide_list_window_test
