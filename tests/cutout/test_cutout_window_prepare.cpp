// The cut-out window's load: which copies of the picture it writes, what the slide list
// then names, what it asks, and when it refuses the picture.
#include <QImageReader>
#include <QTimer>

#include "tests/cutout/cutout_fixture.h"

namespace cutout_test {
namespace {

using platform::kAnswerNo;
using platform::kAnswerYes;

// Written into each of a case's existing files beforehand, so that afterwards a file still holding
// exactly these bytes shows the load left it alone, and anything else shows it was overwritten.
const QByteArray kOldCopy = "an older file of that name";

// One load of one picture. The first fields give the picture to make, the files already there and
// the answers queued for the questions. The rest say what the load must produce. When opens is
// false, shown stays empty and the entry still names the picture itself.
struct PrepareCase {
  const char* what;
  const char* file;
  const char* format;
  // Pixel size of the picture as written, and the EXIF orientation stored with it: 1 is upright, 3
  // a half turn, 6 a quarter turn, as in the EXIF standard.
  int w, h, orientation;
  std::vector<const char*> existing;  // files there before, with kOldCopy in them
  // Handed to the dialog stub in this order, one per question; titles shows which question each
  // answer meets.
  std::vector<int> answers;
  // When set, the copies go to the links folder instead of beside the picture, and the notices
  // must carry the other of the two folder phrases checked in the test.
  bool linkedFolder;
  // What follows.
  bool opens;
  const char* entry;  // the slide list's entry, relative to the case's folder
  // Size that both the window's picture and the file on disk must have. From the cases, fitting
  // scales to the largest size inside 1280 x 720, even upwards. For example, 4000 x 3000 times
  // 0.24 gives 960 x 720, 2000 x 1000 times 0.64 gives 1280 x 640, and 640 x 480 turned to 480 x
  // 640 times 1.125 gives 540 x 720.
  QSize shown;
  // Every dialog title in call order, questions and notices alike.
  QStringList titles;
  QStringList names;  // the files of the case's folder afterwards
  // Whether each file in existing still holds kOldCopy after the load.
  bool existingKept;
};

// Title of the question whether to write a JPEG copy of a picture not named .jpg; it is also the
// title of the question about overwriting an existing conversion copy, and a No to either ends the
// load with no window.
const QString kConvert = QStringLiteral("切取画像JPG変換");
// Title of the notice after the JPEG copy is written; the test requires it to name the copy and
// its folder.
const QString kConverted = QStringLiteral("画像の新規JPG保存");
// Title of the question whether to fit a picture to the box, and of the question about overwriting
// an existing _S.jpg copy. For a TIFF the fitting itself is never asked, so kFit there is only the
// overwrite question, and it comes before e.jpg is written.
const QString kFit = QStringLiteral("画像切取サイズ");
// Title of the notice after the fitted copy is written.
const QString kFitted = QStringLiteral("画像の新規縮小保存");

// clang-format off
const PrepareCase kCases[] = {
    {"upright JPEG within the box", "a.jpg", "JPEG", 1000, 700, 1, {}, {}, false,
     true, "a.jpg", {1000, 700}, {}, {"a.jpg"}, true},
    {"upper-case JPG", "g.JPG", "JPEG", 300, 200, 1, {}, {}, false,
     true, "g.JPG", {300, 200}, {}, {"g.JPG"}, true},
    {"BMP", "h.bmp", "BMP", 300, 200, 1, {}, {}, false,
     true, "h.bmp", {300, 200}, {}, {"h.bmp"}, true},
    {"large JPEG, fitting accepted", "b.jpg", "JPEG", 4000, 3000, 1, {}, {kAnswerYes}, false,
     true, "b_S.jpg", {960, 720}, {kFit, kFitted}, {"b.jpg", "b_S.jpg"}, true},
    {"large JPEG, fitting refused", "b.jpg", "JPEG", 4000, 3000, 1, {}, {kAnswerNo}, false,
     false, "b.jpg", {}, {kFit}, {"b.jpg"}, true},
    {"JPEG turned by EXIF and enlarged to the box", "c.jpg", "JPEG", 640, 480, 6, {}, {kAnswerYes},
     false, true, "c_S.jpg", {540, 720}, {kFit, kFitted}, {"c.jpg", "c_S.jpg"}, true},
    {"JPEG turned half round", "c.jpg", "JPEG", 640, 480, 3, {}, {kAnswerYes}, false,
     true, "c_S.jpg", {960, 720}, {kFit, kFitted}, {"c.jpg", "c_S.jpg"}, true},
    {"PNG within the box", "d.png", "PNG", 300, 200, 1, {}, {kAnswerYes}, false,
     true, "d.jpg", {300, 200}, {kConvert, kConverted}, {"d.jpg", "d.png"}, true},
    {"PNG, conversion refused", "d.png", "PNG", 300, 200, 1, {}, {kAnswerNo}, false,
     false, "d.png", {}, {kConvert}, {"d.png"}, true},
    {"large TIFF converted, then fitted without a question", "e.tif", "TIFF", 2000, 1000, 1, {},
     {kAnswerYes}, false, true, "e_S.jpg", {1280, 640}, {kConvert, kConverted},
     {"e.jpg", "e.tif", "e_S.jpg"}, true},
    {"a .jpeg name gets .jpg in place of its extension", "f.jpeg", "JPEG", 300, 200, 1, {},
     {kAnswerYes}, false, true, "f.jpg", {300, 200}, {kConvert, kConverted}, {"f.jpeg", "f.jpg"},
     true},
    {"existing conversion copy kept on No", "d.png", "PNG", 300, 200, 1, {"d.jpg"},
     {kAnswerYes, kAnswerNo}, false, false, "d.png", {}, {kConvert, kConvert}, {"d.jpg", "d.png"}, true},
    {"existing conversion copy replaced on Yes", "d.png", "PNG", 300, 200, 1, {"d.jpg"},
     {kAnswerYes, kAnswerYes}, false, true, "d.jpg", {300, 200}, {kConvert, kConvert, kConverted},
     {"d.jpg", "d.png"}, false},
    {"existing fitted copy of a TIFF asked about before anything is written", "e.tif", "TIFF",
     2000, 1000, 1, {"e_S.jpg"}, {kAnswerYes, kAnswerNo}, false, false, "e.tif", {}, {kConvert, kFit},
     {"e.tif", "e_S.jpg"}, true},
    {"existing fitted copy kept on No", "b.jpg", "JPEG", 4000, 3000, 1, {"b_S.jpg"},
     {kAnswerYes, kAnswerNo}, false, false, "b.jpg", {}, {kFit, kFit}, {"b.jpg", "b_S.jpg"}, true},
    {"conversion copy in the linked-files folder", "d.png", "PNG", 300, 200, 1, {}, {kAnswerYes}, true,
     true, "links/d.jpg", {300, 200}, {kConvert, kConverted}, {"d.png"}, true},
    {"fitted copy in the linked-files folder", "b.jpg", "JPEG", 4000, 3000, 1, {}, {kAnswerYes}, true,
     true, "links/b_S.jpg", {960, 720}, {kFit, kFitted}, {"b.jpg"}, true},
};
// clang-format on

class PrepareTest : public CutoutTest, public ::testing::WithParamInterface<PrepareCase> {};

// Queues the answers, opens the picture, then checks the window, the dialogs, the slide list entry
// and the folder's files against the case. Traced for the large TIFF: Yes converts e.tif to e.jpg.
// That is still 2000 x 1000, too big for the box, so e_S.jpg is written at 1280 x 640 with no
// second question and no second notice, and the entry becomes e_S.jpg.
TEST_P(PrepareTest, CopiesListEntryAndQuestions) {
  const PrepareCase& c = GetParam();
  const QString links = Path(QStringLiteral("links"));
  ASSERT_TRUE(QDir().mkpath(links));
  // Only the linked-folder cases turn this setting on, so in every other case the copies are
  // written beside the picture.
  if (c.linkedFolder) {
    core::Paths().LinkedFilesInFolder = true;
    core::Paths().LinkedFilesFolder = links;
  }
  const QString picture = MakePicture(QString::fromUtf8(c.file), c.w, c.h, c.format, c.orientation);
  for (const char* name : c.existing)
    test_support::WriteBytes(Path(QString::fromUtf8(name)), kOldCopy);
  // Queued before Open, because the questions are asked during the load itself.
  for (int answer : c.answers) dialogs_.Answer(answer);

  // Null when the load is refused or fails, the window otherwise.
  cutout::CutoutWindow* f = Open(picture);

  EXPECT_EQ(f != nullptr, c.opens);
  EXPECT_EQ(Titles(), c.titles);
  // Checked even when no window opened: a refused load leaves the entry on the original picture.
  EXPECT_EQ(SlideEntry(), Path(QString::fromUtf8(c.entry)));
  EXPECT_EQ(Names(), c.names);
  // Old copies must all survive or all be replaced, as existingKept says; the streamed name tells
  // which one failed.
  for (const char* name : c.existing)
    EXPECT_EQ(test_support::ReadBytes(Path(QString::fromUtf8(name))) == kOldCopy, c.existingKept)
        << name;
  if (f) {
    // The window must work on the file the list now names, at the expected size both in memory and
    // on disk.
    EXPECT_EQ(f->CutoutPicturePath, SlideEntry());
    EXPECT_EQ(f->plotPicture.Picture().size(), c.shown);
    EXPECT_EQ(QImage(SlideEntry()).size(), c.shown);
    // An entry that differs from the picture is a written copy, and it must hold JPEG data
    // whatever its name; f.jpeg, for one, gets the copy f.jpg.
    if (SlideEntry() != picture) EXPECT_EQ(QImageReader(SlideEntry()).format(), "jpeg");
  }
  // Notices must name their copy and folder and carry the information icon; every other call must
  // be a Yes/No question with the question icon.
  for (const auto& call : dialogs_.Calls()) {
    if (call.title == kConverted || call.title == kFitted) {
      // The conversion notice names the converted copy, not the entry. For a large TIFF the entry
      // is the later e_S.jpg, while the notice is about e.jpg.
      const QString copy =
          call.title == kConverted ? cutout::ConvertedCopyName(picture) : SlideEntry();
      EXPECT_TRUE(call.text.contains(copy)) << call.text.toStdString();
      // One of the two folder phrases, picked by whether the case uses the linked folder.
      EXPECT_TRUE(call.text.contains(c.linkedFolder ? QStringLiteral("指定フォルダ")
                                                    : QStringLiteral("同一フォルダ")));
      EXPECT_EQ(call.icon, platform::kIconInformation);
    } else {
      EXPECT_EQ(call.buttons, platform::kButtonsYesNo);
      EXPECT_EQ(call.icon, platform::kIconQuestion);
    }
  }
}

// Cases are named by index, because their what texts hold spaces, which test names may not
// contain.
INSTANTIATE_TEST_SUITE_P(Pictures, PrepareTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A picture the window can take gives it its size: at least 14430 x 9400 twips, at most the
// monitor's width and its height less 1500.
TEST_F(CutoutTest, TheWindowFollowsThePictureWithinItsLimits) {
  // A 320 x 240 picture is under both least sizes, so the window takes those sizes and needs no
  // scroll bars.
  cutout::CutoutWindow* f = Open(MakePicture(QStringLiteral("small.jpg"), 320, 240));
  ASSERT_NE(f, nullptr);
  // Sizes in twips land on whole pixels.
  const auto onPixels = [](int twips) {
    // Converting to pixels and back rounds a twips value the way the window's own size is rounded.
    return platform::PixelsToTwipsY(platform::TwipsToPixelsY(twips));
  };
  EXPECT_EQ(f->Width(), onPixels(14430));
  EXPECT_EQ(f->Height(), onPixels(9400));
  EXPECT_FALSE(f->hScroll.Visible());
  EXPECT_FALSE(f->vScroll.Visible());
  // The caption joins a fixed prefix to the path of a data file named after the picture's base
  // name.
  EXPECT_EQ(f->Caption(),
            QStringLiteral("画像切取マクロ生成-") + Path(QStringLiteral("small_Pb00.dat")));
  CloseCutout();

  f = Open(MakePicture(QStringLiteral("wide.jpg"), 1280, 720));
  ASSERT_NE(f, nullptr);
  // Below the least size it is that size; at the monitor's bounds, those bounds.
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  // Expected outer size: 15 twips per picture pixel plus 800 across and 2510 down. So 1280 x 720
  // gives 20000 x 13310, which is then clamped as the comment above says.
  const int wide = 15 * 1280 + 800, high = 15 * 720 + 2510;
  EXPECT_EQ(f->Width(), onPixels(wide < 14430            ? 14430
                                 : wide >= monitor.Width ? monitor.Width
                                                         : wide));
  EXPECT_EQ(f->Height(), onPixels(high < 9400                     ? 9400
                                  : high >= monitor.Height - 1500 ? monitor.Height - 1500
                                                                  : high));
  // The frame is smaller than the picture: the bars move it, from 0 down to frame - picture.
  EXPECT_TRUE(f->hScroll.Visible());
  // Min is negative, the frame width less the picture width; setting the bar there moves the
  // picture's left edge that far left, so its right edge meets the frame's.
  EXPECT_EQ(f->hScroll.Min(), f->pictureFrame.Width() - f->plotPicture.Width());
  f->hScroll.SetValue(f->hScroll.Min());
  EXPECT_EQ(f->plotPicture.Left(), f->pictureFrame.Width() - f->plotPicture.Width());
}

// Neither a missing file nor a .jpg holding text opens. Each gives the same single error message,
// no window, and a slide entry left unchanged.
TEST_F(CutoutTest, ALoadFailureSaysSoAndTheWindowDoesNotOpen) {
  const QString missing = Path(QStringLiteral("gone.jpg"));
  const QString notAPicture = Path(QStringLiteral("text.jpg"));
  test_support::WriteBytes(notAPicture, "not a picture");
  for (const QString& picture : {missing, notAPicture}) {
    // Cleared on each pass so that Titles and Calls()[0] see only this attempt.
    dialogs_.ClearCalls();
    EXPECT_EQ(Open(picture), nullptr);
    ASSERT_EQ(Titles(), QStringList{QStringLiteral("画像読込または書込エラー")});
    EXPECT_EQ(dialogs_.Calls()[0].text,
              QStringLiteral("画像読込または書込ができません。\r\nフォルダの変更またはファイルを確"
                             "認してください。"));
    EXPECT_EQ(SlideEntry(), picture);
    CloseCutout();
  }
  // No row selected.
  SelectSlide(MakePicture(QStringLiteral("ok.jpg"), 50, 50));
  // With no row selected there is no picture to load; asking for the window still gives the error
  // and leaves none loaded.
  listeditor::slideListWindow().slideList.SetListIndex(-1);
  dialogs_.ClearCalls();
  cutout::cutoutWindow();
  EXPECT_EQ(cutout::CutoutWindowIfLoaded(), nullptr);
  EXPECT_EQ(Titles(), QStringList{QStringLiteral("画像読込または書込エラー")});
}

// The slide list window's button opens the window modally on its selected row.
TEST_F(CutoutTest, TheSlideListButtonOpensTheWindowModally) {
  SelectSlide(MakePicture(QStringLiteral("shown.jpg"), 200, 100));
  bool seen = false;
  // The button opens the window modally, and DoClick returns only once it closes, so this check is
  // posted to run inside that modal loop. It then closes the window so that the click can return.
  QTimer::singleShot(0, [&] {
    cutout::CutoutWindow* f = cutout::CutoutWindowIfLoaded();
    seen = f && f->isVisible() && f->isModal();
    if (f) f->closeButton.DoClick();
  });
  listeditor::slideListWindow().cutoutMacroButton.DoClick();
  EXPECT_TRUE(seen);
  // Closing must unload the window, not just hide it.
  EXPECT_EQ(cutout::CutoutWindowIfLoaded(), nullptr);
}

}  // namespace
}  // namespace cutout_test
