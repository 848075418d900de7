// End to end: the real program under a virtual X server with a window manager, driven as a
// user drives it, on files that once lost data. Names no list file can hold are refused as
// they come in (the slide list's search, the sound list editor, the one-file sound
// choosers, a drop on the schedule grid), and the rest is saved at the exit; a slide path
// holding a byte code page 932 does not decode is written back as read; a damaged settings
// file that cannot be kept aside is not overwritten; the conversion copy leaves the other
// selected pictures alone; a picture button's "EXE" link that names no file starts nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <utility>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/cp932.h"
#include "platform/listname.h"
#include "tests/support/colour_slides.h"
#include "tests/support/desktop.h"
#include "tests/support/desktop_hand.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/media_files.h"
#include "tests/support/program_desktop.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::ClickIn;
using test_support::FindWindow;
using test_support::KeysIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::Px;
using test_support::ReadBytes;
using test_support::SelectedRows;
using test_support::StartProgram;
using test_support::VirtualDisplay;
using test_support::XDo;

constexpr int kHangMs = test_support::kHangMs;

// The settings of an earlier run with these slides, written to the data folder.
void SaveEarlierRun(const QString& appFolder, const QStringList& slides,
                    const std::function<void(core::ShowSettings&)>& differing = {}) {
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  if (differing) differing(s);
  test_support::ListSlides(slides);
  EXPECT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();
}

// The pixels of `image` dark enough for text or a tick.
int DarkCount(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += test_support::Dark(image.pixel(x, y)) ? 1 : 0;
  return n;
}

// The lines of a list file as bytes.
QList<QByteArray> LinesOf(const QString& path) { return ReadBytes(path).split('\n'); }

using Desktop = test_support::ProgramDesktop;

bool MakeFileNamed(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Removes a file by its bytes when it goes: a temporary folder's removal does not see a name
// that is not UTF-8.
struct RemovedAtEnd {
  QByteArray path;
  ~RemovedAtEnd() { ::unlink(path.constData()); }
};

// A button of the slide list window's bottom row: its top is 7680 twips before the window
// places its controls and 1220 twips above the window's bottom (7525) after.
void ClickBottomButton(Desktop& d, const QString& window, int left, int width) {
  ASSERT_TRUE(ClickIn(d.Env(), window, Px(left + width / 2), Px(7850)));
}

// "検索" in a folder whose names include a line end, bytes that are not UTF-8 and a
// character code page 932 cannot hold: one message names them, the other picture becomes a
// row, and at the exit the settings file holds that row, read back as it was written.
TEST(EndToEnd, NamesNoListFileCanHoldAreRefusedAndTheListStillSaves) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pics"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(pictures + QStringLiteral("/good.png")));
  const QByteArray native = QFile::encodeName(pictures);
  const RemovedAtEnd notUtf8{native + "/bad\xFF.png"};
  for (const QByteArray& name : {QByteArray("two\nlines.png"), QByteArray("cr\r.png"),
                                 QByteArray("bad\xFF.png"), QByteArray("\xED\x95\x9C.png")})
    ASSERT_TRUE(MakeFileNamed(native + '/' + name));
  SaveEarlierRun(appFolder, {});

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  test_support::SlideListSteps steps = d.Steps();
  ASSERT_TRUE(steps.Open(main));
  const QString editor = steps.editor;
  ASSERT_FALSE(editor.isEmpty()) << "the slide list window did not open";
  ASSERT_FALSE(steps.WalkTo(pictures).isNull()) << "the file list did not show the folder";
  ClickBottomButton(d, editor, 1440, 975);  // "検索"
  // The type chooser as it opens (PNG ticked): "検索開始" (3780, 3300, 1215 x 495).
  const QString chooser = FindWindow(d.Env(), QStringLiteral("^画像・動画ﾌｧｲﾙ検索$"), d.Ended());
  ASSERT_FALSE(chooser.isEmpty()) << "the search's type chooser did not open";
  ASSERT_TRUE(ClickIn(d.Env(), chooser, Px(3780 + 607), Px(3300 + 247)));
  EXPECT_TRUE(d.Answer(QStringLiteral("登録できないファイル"))) << "no message named the files";

  ASSERT_TRUE(d.Terminate()) << "the exit did not save the list";
  const QList<QByteArray> lines = LinesOf(appFolder + QStringLiteral("autstart.dat"));
  const qsizetype at = lines.indexOf(QFile::encodeName(pictures) + "/good.png\r");
  ASSERT_GE(at, 1) << "the picture is not in the saved list";
  EXPECT_EQ(lines[at - 1], QByteArray(" 1 \r"));  // the count of slides
}

// The sound list editor ("BGM") with "a.wav" and "café.wav" in its folder (é is not in code
// page 932), by a click on each file or by "一括選択": the message names café.wav, a.wav goes
// in, and OK and the exit write the sound-list file holding it.
using AddSounds = std::function<void(Desktop&, const test_support::SlideListSteps&, int)>;

// A click on the first file (a.wav), then on the row below it (café.wav).
void ClickBothFiles(Desktop&, const test_support::SlideListSteps& steps, int firstText) {
  const QImage unmarked = steps.Shot(steps.files);
  ASSERT_TRUE(steps.ClickFileRow(firstText + 3));
  const auto [top, bottom] = SelectedRows(steps.Changed(steps.files, unmarked));
  ASSERT_GE(top, 0) << "the file list marks no row";
  ASSERT_TRUE(steps.ClickFileRow(bottom + (bottom - top) / 2 + 1));
}

// "一括選択" (120, 4440 below the window's designed height, 1095 x 375): the lowest dark
// row of its column is its caption, nothing else lies under it.
void AddAllFiles(Desktop& d, const test_support::SlideListSteps& steps, int) {
  const QRect column(steps.editorArea.x() + Px(120) + 8, steps.editorArea.y() + Px(4440),
                     Px(1095) - 16, steps.editorArea.height() - Px(4440));
  const QImage strip = steps.Shot(column);
  int caption = -1;
  for (int y = strip.height() - 1; y >= 0 && caption < 0; --y)
    for (int x = 0; x < strip.width() && caption < 0; ++x)
      if (test_support::Dark(strip.pixel(x, y))) caption = y;
  ASSERT_GE(caption, 0) << "no button caption under the file list";
  ASSERT_TRUE(ClickIn(d.Env(), steps.editor, Px(120) + Px(1095) / 2, Px(4440) + caption - 5));
}

class SoundListEditorWays : public ::testing::TestWithParam<std::pair<const char*, AddSounds>> {};

TEST_P(SoundListEditorWays, RefuseANameNoListFileCanHoldAndTheListSaves) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString sounds = QDir::cleanPath(dataHome.path() + QStringLiteral("/sounds"));
  ASSERT_TRUE(QDir().mkpath(sounds));
  for (const QString& name : {QStringLiteral("a.wav"), QStringLiteral("café.wav")})
    ASSERT_TRUE(MakeFileNamed(QFile::encodeName(sounds + u'/' + name)));
  SaveEarlierRun(appFolder, {});

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  // "BGM" (7440, 0, 780 x 495) lies right below the menu bar, as "ｽﾗｲﾄﾞﾘｽﾄ" does.
  const int menuBar = test_support::MenuBarHeight(test_support::ScreenArea(d.Env(), main));
  ASSERT_TRUE(ClickIn(d.Env(), main, Px(7440) + Px(780) / 2, menuBar + Px(495) / 2));
  const QString editor = FindWindow(d.Env(), QStringLiteral("^BGMリスト"), d.Ended());
  ASSERT_FALSE(editor.isEmpty()) << "the sound list editor did not open";
  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), editor}));
  test_support::SlideListSteps steps = d.Steps();
  steps.editor = editor;
  steps.editorArea = test_support::ScreenArea(d.Env(), editor);
  steps.folders = test_support::OnScreen(steps.editorArea, 120, 120, 2415, 1695);
  steps.files = test_support::OnScreen(steps.editorArea, 120, 2340, 2415 - 300, 1680);

  int firstText = -1;
  ASSERT_TRUE(steps.WalkToFiles(sounds, firstText));
  GetParam().second(d, steps, firstText);
  EXPECT_TRUE(d.Answer(QStringLiteral("登録できないファイル"))) << "no message named the file";

  // "OK" at the top of the right column: 2250 twips left of the window's outer right edge.
  const int okLeft = steps.editorArea.width() - Px(2250);
  ASSERT_TRUE(ClickIn(d.Env(), editor, okLeft + Px(1095) / 2, Px(120) + Px(375) / 2));
  ASSERT_TRUE(test_support::WaitGone(d.Env(), editor, d.Ended())) << "OK did not close it";
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the list";
  const QList<QByteArray> lines = LinesOf(appFolder + QStringLiteral("wavlist.dat"));
  EXPECT_EQ(lines.mid(0, 3),
            (QList<QByteArray>{"WAV3.4\r", " 1 \r", QFile::encodeName(sounds) + "/a.wav\r"}));
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, SoundListEditorWays,
    ::testing::Values(std::pair<const char*, AddSounds>{"Click", ClickBothFiles},
                      std::pair<const char*, AddSounds>{"AddAll", AddAllFiles}),
    [](const auto& info) { return std::string(info.param.first); });

// The settings line of a slide path in `dataHome` holding 0x81 0x20 (a lead byte, then a
// blank, no character) and Japanese after it: "x", 0x81, " y写真.jpg".
QByteArray UndecodableSlideLine(const QTemporaryDir& dataHome) {
  return QFile::encodeName(dataHome.path()) + "/x\x81 y\x8e\xca\x90\x5e.jpg\r";
}

// Settings saved with the slide "x_ y写真.jpg", then that line made the one above, as
// another program would have left it.
void SeedUndecodableSlide(const QTemporaryDir& dataHome, const QString& settings) {
  test_support::ListSlides({dataHome.path() + QStringLiteral("/x_ y") + QString::fromUtf8("写真") +
                            QStringLiteral(".jpg")});
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();
  QByteArray bytes = ReadBytes(settings);
  const QByteArray line = UndecodableSlideLine(dataHome);
  const QByteArray standIn = QByteArray(line).replace("x\x81 y", "x_ y");
  ASSERT_TRUE(bytes.contains(standIn)) << "the stand-in slide was not saved";
  test_support::WriteBytes(settings, bytes.replace(standIn, line));
}

// The exit saves the settings with the slide's `line` byte for byte, under a count of one.
void ExpectSavedAsRead(Desktop& d, const QString& settings, const QByteArray& line) {
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the settings";
  const QList<QByteArray> lines = LinesOf(settings);
  const qsizetype at = lines.indexOf(line);
  ASSERT_GE(at, 1) << "the slide line changed";
  EXPECT_EQ(lines[at - 1], QByteArray(" 1 \r"));
}

// A slide path holding 0x81 0x20 (a lead byte, then a blank) and Japanese after it: the slide
// list window shows it, its row is clicked and committed, and the exit writes the line back
// byte for byte.
TEST(EndToEnd, AnUndecodableByteInASlidePathIsSavedAsRead) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  test_support::EarlierRunSettings(appFolder);
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  ASSERT_NO_FATAL_FAILURE(SeedUndecodableSlide(dataHome, settings));
  const QByteArray line = UndecodableSlideLine(dataHome);
  ASSERT_TRUE(LinesOf(settings).contains(line)) << "the seeded file does not hold the bytes";

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  test_support::SlideListSteps steps = d.Steps();
  ASSERT_TRUE(steps.Open(main));
  const QString editor = steps.editor;
  ASSERT_FALSE(editor.isEmpty()) << "the slide list window did not open";
  // The row (the list at 2640, 3240 twips) clicked, then "OK" (10440, 120, 1215 x 495),
  // which commits the list and hides the window.
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(2640) + 40, Px(3240) + 7));
  ASSERT_TRUE(steps.Shows(steps.slides, [](const QImage& list) {
    return SelectedRows(list).first >= 0;
  })) << "the slide list marks no row";
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(10440 + 1215 / 2), Px(120 + 495 / 2)));
  ASSERT_TRUE(test_support::WaitGone(d.Env(), editor, d.Ended())) << "the slide list window stayed";

  ExpectSavedAsRead(d, settings, line);
}

// The same path in a show that starts by itself: the picture cannot be read, and the log-off
// comes while the program asks whether to remove it. The exit writes the line as read.
TEST(EndToEnd, AnUndecodableByteInAnAutoStartedShowsSlideIsSavedAsRead) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.AutoStart = true;
  s.AlwaysFullScreen = true;
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  ASSERT_NO_FATAL_FAILURE(SeedUndecodableSlide(dataHome, settings));
  const QByteArray line = UndecodableSlideLine(dataHome);
  ASSERT_TRUE(LinesOf(settings).contains(line)) << "the seeded file does not hold the bytes";

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  EXPECT_FALSE(FindWindow(d.Env(), QStringLiteral("^画像ファイル読込エラー$"), d.Ended()).isEmpty())
      << "the show did not reach the slide";
  ExpectSavedAsRead(d, settings, line);
}

// The sound list, the link list and the slide list of an earlier run, each with a row holding
// a lone LF and one holding a lone CR among good rows (as another program may write them):
// each file names those two rows in its own message, and the exit writes every good row, the
// last ones too, and no half of a row; the settings after the slides keep their places.
TEST(EndToEnd, ARowHoldingALoneLineEndIsNamedAndTheRowsAfterItAreKept) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  // A setting written after the slides, to show that nothing after them shifts.
  test_support::EarlierRunSettings(appFolder).RepeatMp3File = QStringLiteral("/s/after.mp3");
  test_support::ListSlides(
      {"/s/one.png", "/s/l#f.png", "/s/two.png", "/s/c#r.png", "/s/bell2.png"});
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QString sounds = appFolder + QStringLiteral("wavlist.dat");
  const QString links = appFolder + QStringLiteral("uautst.dat");
  test_support::WriteBytes(sounds,
                           "WAV3.4\r\n 5 \r\n/s/one.wav\r\n/s/l#f.wav\r\n/s/two.wav\r\n"
                           "/s/c#r.wav\r\n/s/bell2.wav\r\n");
  test_support::WriteBytes(links,
                           "KVZV3\r\n 0 \r\n 0 \r\n 0 \r\n\r\n 5 \r\n/s/one.kvz\r\n"
                           "/s/l#f.kvz\r\n/s/two.kvz\r\n/s/c#r.kvz\r\n/s/bell2.kvz\r\n");
  for (const QString& file : {settings, sounds, links})
    test_support::WriteBytes(file, ReadBytes(file).replace("l#f", "l\nf").replace("c#r", "c\rr"));

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  for (const char* file : {"wavlist.dat", "uautst.dat", "autstart.dat"})
    EXPECT_TRUE(d.Refused()) << "no message named the rows of " << file;
  ASSERT_FALSE(d.MainWindow().isEmpty()) << "no main window";
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the lists";

  const struct {
    QString file;
    const char* extension;
  } cases[] = {{settings, ".png"}, {sounds, ".wav"}, {links, ".kvz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const QList<QByteArray> lines = LinesOf(c.file);
    const qsizetype at = lines.indexOf("/s/one" + QByteArray(c.extension) + "\r");
    ASSERT_GE(at, 1) << "the first row is not in the saved file";
    EXPECT_EQ(lines[at - 1], QByteArray(" 3 \r"));  // the count
    EXPECT_EQ(lines.mid(at, 3), QList<QByteArray>({"/s/one" + QByteArray(c.extension) + "\r",
                                                   "/s/two" + QByteArray(c.extension) + "\r",
                                                   "/s/bell2" + QByteArray(c.extension) + "\r"}));
    for (const QByteArray& line : lines) EXPECT_EQ(line.count('\r'), line.isEmpty() ? 0 : 1);
  }
  EXPECT_TRUE(LinesOf(settings).contains("/s/after.mp3\r"));
  EXPECT_FALSE(QFile::exists(settings + QStringLiteral(".damaged")));
}

// A settings file that fails to read, whose copy "<name>.damaged" cannot be made: the exit
// at a log-off (SIGTERM), where nobody answers a box, says so in its log and leaves the file
// byte for byte.
TEST(EndToEnd, ADamagedSettingsFileThatCannotBeKeptAsideIsLeftAlone) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  SaveEarlierRun(appFolder, {});
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  QList<QByteArray> lines = ReadBytes(settings).split('\n');
  ASSERT_GT(lines.size(), 42);
  lines[41] = "two\r";  // the slide count
  const QByteArray damaged = lines.join('\n');
  test_support::WriteBytes(settings, damaged);
  ASSERT_TRUE(QDir().mkpath(settings + QStringLiteral(".damaged/in the way")));

  Desktop d(dataHome);
  const QString log = dataHome.path() + QStringLiteral("/program.log");
  d.LogTo(log);
  ASSERT_TRUE(d.Start());
  ASSERT_FALSE(d.MainWindow().isEmpty()) << "no main window";
  EXPECT_TRUE(d.Terminate()) << "the program did not end after SIGTERM";
  EXPECT_TRUE(ReadBytes(log).contains(QFile::encodeName(settings + QStringLiteral(".damaged"))))
      << "the exit did not say that the settings were not saved: " << ReadBytes(log).toStdString();
  EXPECT_EQ(ReadBytes(settings), damaged);
}

// "a.jpg" (a photo) and "a.png" selected, JPG into their own folder with "すべて上書き": the
// copy asks about a.jpg instead of writing the converted a.png over it; the photo stays.
TEST(EndToEnd, TheConversionCopyLeavesAnotherSelectedPictureAlone) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pics"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  QImage photo(120, 90, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  ASSERT_TRUE(photo.save(pictures + QStringLiteral("/a.jpg"), "JPEG"));
  QImage other(40, 30, QImage::Format_RGB32);
  other.fill(Qt::magenta);
  ASSERT_TRUE(other.save(pictures + QStringLiteral("/a.png"), "PNG"));
  const QByteArray photoBytes = ReadBytes(pictures + QStringLiteral("/a.jpg"));
  SaveEarlierRun(appFolder,
                 {pictures + QStringLiteral("/a.jpg"), pictures + QStringLiteral("/a.png")});

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  test_support::SlideListSteps steps = d.Steps();
  ASSERT_TRUE(steps.Open(main));
  const QString editor = steps.editor;
  ASSERT_FALSE(editor.isEmpty()) << "the slide list window did not open";
  // Both rows selected: the first clicked, then Shift+End; the mark then takes twice the
  // rows it took.
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(2640) + 40, Px(3240) + 7));
  std::pair<int, int> one{-1, -1};
  ASSERT_TRUE(steps.Shows(steps.slides, [&](const QImage& list) {
    one = SelectedRows(list);
    return one.first >= 0;
  })) << "the slide list marks no row";
  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("shift+End")}));
  ASSERT_TRUE(steps.Shows(steps.slides, [&](const QImage& list) {
    const auto [top, bottom] = SelectedRows(list);
    return top == one.first && bottom - top + 1 >= 2 * (one.second - one.first + 1) - 2;
  })) << "the slide list does not mark both rows";
  ClickBottomButton(d, editor, 8760, 1455);  // "縮小変換コピー"

  const QString copy = FindWindow(d.Env(), QStringLiteral("^選択画像の一括変換コピー$"), d.Ended());
  ASSERT_FALSE(copy.isEmpty()) << "the conversion copy window did not open";
  XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), copy});
  // The destination typed into its box (120, 420, 5000 x 300 twips); JPG is chosen at
  // opening; "すべて上書き" (5280, 2040) ticked; "変換コピー実行" (120, 3360, 1800 x 495).
  ASSERT_TRUE(ClickIn(d.Env(), copy, Px(120 + 2500), Px(420 + 150)));
  ASSERT_TRUE(test_support::TypeInto(d.Env(), copy, pictures, d.Ended()));
  const QRect copyArea = test_support::ScreenArea(d.Env(), copy);
  ASSERT_FALSE(copyArea.isEmpty()) << "no conversion copy window area";
  const QRect tick = test_support::OnScreen(copyArea, 5200, 2040, 255, 255, 0);
  const QImage unticked = steps.Shot(tick);
  ASSERT_TRUE(ClickIn(d.Env(), copy, Px(5280) + 7, Px(2040 + 127)));
  ASSERT_TRUE(steps.Shows(tick, [&](const QImage& box) {
    return DarkCount(box) > DarkCount(unticked);
  })) << "すべて上書き was not ticked";
  ASSERT_TRUE(ClickIn(d.Env(), copy, Px(120 + 900), Px(3360 + 247)));

  // Either the question about a.jpg comes, or the photo is gone.
  bool replaced = false;
  const QString question = FindWindow(d.Env(), QStringLiteral("^コピー$"), [&] {
    replaced = ReadBytes(pictures + QStringLiteral("/a.jpg")) != photoBytes;
    return replaced || d.Ended()();
  });
  EXPECT_FALSE(replaced) << "the photo a.jpg was written over";
  ASSERT_FALSE(question.isEmpty()) << "no question about a.jpg";
  // The run ends with its buttons enabled again: the caption of "変換コピー実行", grey
  // behind the question, turns dark.
  const QRect convert = test_support::OnScreen(copyArea, 120, 3360, 1800, 495);
  ASSERT_FALSE(convert.intersects(test_support::ScreenArea(d.Env(), question)))
      << "the question hides 変換コピー実行";
  const QImage running = steps.Shot(convert);
  ASSERT_TRUE(KeysIn(d.Env(), question, {QStringLiteral("Return")}));  // go on
  ASSERT_TRUE(test_support::WaitGone(d.Env(), question, d.Ended())) << "the question stayed";
  ASSERT_TRUE(steps.Shows(convert, [&](const QImage& button) {
    return DarkCount(button) > DarkCount(running);
  })) << "the copy did not come to its end";
  EXPECT_EQ(ReadBytes(pictures + QStringLiteral("/a.jpg")), photoBytes);
  EXPECT_EQ(d.Program().state(), QProcess::Running);
  d.Program().kill();
  d.Program().waitForFinished(kHangMs);
}

// The slide list window open on the earlier run's list, its first row selected; `marked`
// is the part of the list the mark takes.
void OpenWithFirstRowSelected(Desktop& d, test_support::SlideListSteps& steps,
                              std::pair<int, int>* marked) {
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  ASSERT_TRUE(steps.Open(main));
  ASSERT_FALSE(steps.editor.isEmpty()) << "the slide list window did not open";
  ASSERT_TRUE(ClickIn(d.Env(), steps.editor, Px(2640) + 40, Px(3240) + 7));
  ASSERT_TRUE(steps.Shows(steps.slides, [&](const QImage& list) {
    *marked = SelectedRows(list);
    return marked->first >= 0;
  })) << "the slide list marks no row";
}

// SIGTERM, as at a log-off, ends the program, which writes the files it had not yet
// written (the link settings and the sound list are written only at the exit).
void ExpectEndsWritingItsFiles(Desktop& d, const QString& appFolder) {
  EXPECT_EQ(d.Program().state(), QProcess::Running);
  EXPECT_TRUE(d.Terminate()) << "the program did not end after SIGTERM";
  for (const char* name : {"uautst.dat", "autstart.dat", "wavlist.dat"})
    EXPECT_FALSE(ReadBytes(appFolder + QString::fromLatin1(name)).isEmpty()) << name;
}

// A selected "x.jpg" that is a FIFO, with a picture after it, converted to JPG: the copy
// asks about x.jpg as about any file that is no JPEG, goes on with the picture, and the
// program still ends on SIGTERM.
TEST(EndToEnd, TheConversionCopyPassesAFifoNamedAsAJpegAndGoesOn) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pics"));
  const QString out = QDir::cleanPath(dataHome.path() + QStringLiteral("/out"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(QDir().mkpath(out));
  const QString fifo = pictures + QStringLiteral("/x.jpg");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::magenta);
  ASSERT_TRUE(picture.save(pictures + QStringLiteral("/b.png"), "PNG"));
  SaveEarlierRun(appFolder, {fifo, pictures + QStringLiteral("/b.png")});
  for (const char* name : {"uautst.dat", "wavlist.dat"})
    ASSERT_FALSE(QFile::exists(appFolder + QString::fromLatin1(name))) << name;

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  test_support::SlideListSteps steps = d.Steps();
  std::pair<int, int> one{-1, -1};
  ASSERT_NO_FATAL_FAILURE(OpenWithFirstRowSelected(d, steps, &one));
  const QString editor = steps.editor;
  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("shift+End")}));
  ASSERT_TRUE(steps.Shows(steps.slides, [&](const QImage& list) {
    const auto [top, bottom] = SelectedRows(list);
    return top == one.first && bottom - top + 1 >= 2 * (one.second - one.first + 1) - 2;
  })) << "the slide list does not mark both rows";
  ClickBottomButton(d, editor, 8760, 1455);  // "縮小変換コピー"

  const QString copy = FindWindow(d.Env(), QStringLiteral("^選択画像の一括変換コピー$"), d.Ended());
  ASSERT_FALSE(copy.isEmpty()) << "the conversion copy window did not open";
  XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), copy});
  // The destination typed into its box (120, 420, 5000 x 300 twips); JPG is chosen at
  // opening; "変換コピー実行" (120, 3360, 1800 x 495).
  ASSERT_TRUE(ClickIn(d.Env(), copy, Px(120 + 2500), Px(420 + 150)));
  ASSERT_TRUE(test_support::TypeInto(d.Env(), copy, out, d.Ended()));
  ASSERT_TRUE(ClickIn(d.Env(), copy, Px(120 + 900), Px(3360 + 247)));

  const QString question = FindWindow(d.Env(), QStringLiteral("^変換コピーエラー$"), d.Ended());
  ASSERT_FALSE(question.isEmpty()) << "no question about x.jpg: the copy did not get past it";
  ASSERT_TRUE(KeysIn(d.Env(), question, {QStringLiteral("Return")}));  // go on
  ASSERT_TRUE(test_support::WaitGone(d.Env(), question, d.Ended())) << "the question stayed";
  EXPECT_TRUE(
      PollUntil([&] { return QImage(out + QStringLiteral("/b.jpg")).width() == 40; }, kHangMs))
      << "the picture after the FIFO was not converted";
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/x.jpg")));
  ExpectEndsWritingItsFiles(d, appFolder);
}

// The recorder's file name box changed to a FIFO and "再生" pressed: nothing plays, the
// window answers "閉じる", and the program still ends on SIGTERM.
TEST(EndToEnd, TheRecorderPlaysNothingOfAFifoAndStillCloses) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pics"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::magenta);
  ASSERT_TRUE(picture.save(pictures + QStringLiteral("/a.png"), "PNG"));
  // A recording of the picture: "再生" is enabled when the window opens.
  test_support::WriteToneWav(pictures + QStringLiteral("/a.wav"), 500);
  const QString fifo = pictures + QStringLiteral("/f.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The picture shown beside the list, as at a first start: its row buttons answer.
  SaveEarlierRun(appFolder, {pictures + QStringLiteral("/a.png")},
                 [](core::ShowSettings& s) { s.DblClickPicture = true; });

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  test_support::SlideListSteps steps = d.Steps();
  std::pair<int, int> one{-1, -1};
  ASSERT_NO_FATAL_FAILURE(OpenWithFirstRowSelected(d, steps, &one));
  // "連動録音" (7800, 120, 1215 x 495 twips).
  ASSERT_TRUE(ClickIn(d.Env(), steps.editor, Px(7800 + 607), Px(120 + 247)));
  const QString recorder =
      FindWindow(d.Env(), QStringLiteral("^画像連動効果音\\(WAV\\)録音・再生$"), d.Ended());
  ASSERT_FALSE(recorder.isEmpty()) << "the recorder did not open";
  XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), recorder});
  // The file name box (120, 960, 6120 x 315), "再生" (2520, 2160), "閉じる" (5145, 2160).
  ASSERT_TRUE(ClickIn(d.Env(), recorder, Px(120 + 3000), Px(960 + 157)));
  ASSERT_TRUE(test_support::TypeInto(d.Env(), recorder, fifo, d.Ended()));
  ASSERT_TRUE(ClickIn(d.Env(), recorder, Px(2520 + 547), Px(2160 + 247)));
  ASSERT_TRUE(ClickIn(d.Env(), recorder, Px(5145 + 547), Px(2160 + 247)));
  EXPECT_TRUE(test_support::WaitGone(d.Env(), recorder, d.Ended()))
      << "the recorder did not answer 閉じる";
  ExpectEndsWritingItsFiles(d, appFolder);
}

// A picture button whose link "rec x.EXE" names no file, beside a program "rec": a click
// starts nothing (it is not split into "rec" and an argument) and the show jumps on.
TEST(EndToEnd, APictureButtonsExeLinkThatNamesNoFileStartsNothing) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString folder = dataHome.path();
  const QRgb colours[] = {qRgb(220, 30, 30), qRgb(30, 200, 60)};
  QStringList slides;
  for (int i = 0; i < 2; ++i) {
    slides << folder + QStringLiteral("/slide%1.png").arg(i + 1);
    ASSERT_TRUE(test_support::WriteScreenPicture(slides.back(), colours[i]));
  }
  QImage button(80, 40, QImage::Format_RGB32);
  button.fill(Qt::white);
  ASSERT_TRUE(button.save(folder + QStringLiteral("/b.png")));
  const QString record = folder + QStringLiteral("/started.txt");
  {
    QFile rec(folder + QStringLiteral("/rec"));
    ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
    rec.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + QFile::encodeName(record) + "'\n");
    rec.close();
    rec.setPermissions(rec.permissions() | QFileDevice::ExeOwner);
    QFile macro(folder + QStringLiteral("/slide1.txt"));
    ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
    macro.write("CURRENTX=100\r\nCURRENTY=100\r\nPICPB01(1,\"b.png\",\"rec x.EXE\")\r\n");
  }
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 30;
  s.TextMacro = true;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ListSlides(slides);
  QString show = folder + QStringLiteral("/button.kvz");
  ASSERT_TRUE(core::SaveSlideshowFile(show));
  test_support::ForgetSharedState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  const QString shot = folder + QStringLiteral("/shot.png");
  // The first slide, with the white button on it.
  ASSERT_TRUE(PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        return !image.isNull() && test_support::NearColour(image.pixel(4, 4), colours[0]) &&
               test_support::NearColour(image.pixel(140, 120), qRgb(255, 255, 255));
      },
      kHangMs))
      << "the first slide with its button never showed";
  ASSERT_TRUE(XDo(env, {QStringLiteral("mousemove"), QStringLiteral("140"), QStringLiteral("120"),
                        QStringLiteral("click"), QStringLiteral("1")}));
  // The jump follows the link: the second slide.
  EXPECT_TRUE(PollUntil(
      [&] {
        const QImage image = x.Screenshot(shot);
        return !image.isNull() && test_support::NearColour(image.pixel(4, 4), colours[1]);
      },
      kHangMs))
      << "the click did not jump to the next slide";
  // A program started by the click would have written its record by now; none may come.
  EXPECT_FALSE(PollUntil([&] { return QFile::exists(record); }, 3000))
      << "the link was split and started: " << ReadBytes(record).toStdString();
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(kHangMs));
  EXPECT_EQ(program.exitCode(), 0);
}

// ---- the one-file choosers -----------------------------------------------------------------

// A chooser of the sound-mode menu ("設定(S)" > "効果音設定(S)", the mode's row), its file
// type and the setting its OK stores.
struct OneFileChooserCase {
  int mode;
  const char* title;
  const char* extension;
  QString core::ShowSettings::*setting;
};

const OneFileChooserCase kOneFileChoosers[] = {
    {3, "WAVファイル再生", "wav", &core::ShowSettings::RepeatWavFile},
    {4, "MIDIファイル再生", "mid", &core::ShowSettings::RepeatMidiFile},
    {8, "MP3ファイル再生", "mp3", &core::ShowSettings::RepeatMp3File},
};

// Names no list file can hold: é (not in code page 932), a line feed, a carriage return, an
// emoji; in the folder's order, then the name that can be held.
const QString kRefusedSoundNames[] = {QStringLiteral("a café"), QStringLiteral("b two\nlines"),
                                      QStringLiteral("c cr\r"),
                                      QStringLiteral("d ") + QString::fromUtf8("\xF0\x9F\x8E\xB5")};
const QString kKeptSoundName = QStringLiteral("e kept");

// The settings the program wrote, as its reader takes them.
core::ShowSettings SavedSettings(const QString& appFolder) {
  core::ResetAllState();
  core::Paths().AppFolder = appFolder;
  core::LoadSettingsFile();
  const core::ShowSettings read = core::Settings();
  test_support::ForgetSharedState();
  return read;
}

// Each chooser in turn, opened from the main window's menu: a file of each refused name is
// chosen in its file list and OK pressed: the refusal's message comes and the chooser stays;
// then the last file is chosen and OK stores it. The exit writes the settings file with the
// three files; the next run reads it back and writes the same file.
TEST(EndToEnd, TheOneFileChoosersRefuseNamesNoListFileCanHoldAndTheSettingsSave) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString sounds = QDir::cleanPath(dataHome.path() + QStringLiteral("/sounds"));
  ASSERT_TRUE(QDir().mkpath(sounds));
  for (const OneFileChooserCase& c : kOneFileChoosers) {
    for (const QString& name : kRefusedSoundNames)
      ASSERT_TRUE(MakeFileNamed(QFile::encodeName(sounds + u'/' + name + u'.' + c.extension)));
    ASSERT_TRUE(
        MakeFileNamed(QFile::encodeName(sounds + u'/' + kKeptSoundName + u'.' + c.extension)));
  }
  test_support::EarlierRunSettings(appFolder);
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  for (const OneFileChooserCase& c : kOneFileChoosers) {
    SCOPED_TRACE(c.title);
    QStringList keys = {QStringLiteral("alt+s"), QStringLiteral("s")};
    for (int i = 0; i < c.mode; ++i) keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    ASSERT_TRUE(KeysIn(d.Env(), main, keys));
    const QString chooser = FindWindow(
        d.Env(), QLatin1Char('^') + QString::fromUtf8(c.title) + QLatin1Char('$'), d.Ended());
    ASSERT_FALSE(chooser.isEmpty()) << "the chooser did not open";
    ASSERT_TRUE(
        XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), chooser}));
    test_support::SlideListSteps steps = d.Steps();
    steps.editor = chooser;
    steps.editorArea = test_support::ScreenArea(d.Env(), chooser);
    steps.folders = test_support::OnScreen(steps.editorArea, 120, 480, 3000, 2280);
    steps.files = test_support::OnScreen(steps.editorArea, 3240, 480, 3120 - 300, 2715);
    int firstText = -1;
    ASSERT_TRUE(steps.WalkToFiles(sounds, firstText));
    const auto chooseRow = [&](int row) {
      // The first file, then the keys down to the row: each choice fills the path box.
      ASSERT_TRUE(steps.ClickFileRow(firstText + 3));
      for (int i = 0; i < row; ++i)
        ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("Down")}));
      // "OK" (3960, 4560, 1095 x 495).
      ASSERT_TRUE(ClickIn(d.Env(), chooser, Px(3960 + 1095 / 2), Px(4560 + 495 / 2)));
    };
    int row = 0;
    for (const QString& name : kRefusedSoundNames) {
      const QString refused = sounds + u'/' + name + u'.' + c.extension;
      ASSERT_NO_FATAL_FAILURE(chooseRow(row++));
      EXPECT_TRUE(d.Refused()) << "no refusal of " << refused.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(chooseRow(row));
    ASSERT_TRUE(test_support::WaitGone(d.Env(), chooser, d.Ended())) << "OK did not close it";
  }
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the settings";

  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray saved = ReadBytes(settings);
  const core::ShowSettings read = SavedSettings(appFolder);
  for (const OneFileChooserCase& c : kOneFileChoosers)
    EXPECT_EQ(read.*c.setting, sounds + u'/' + kKeptSoundName + u'.' + c.extension) << c.title;

  // The next run reads them and writes them back as they were.
  ASSERT_TRUE(d.StartAgain());
  ASSERT_FALSE(d.MainWindow().isEmpty()) << "no main window in the next run";
  ASSERT_TRUE(d.Terminate());
  EXPECT_EQ(ReadBytes(settings), saved) << "the next run did not read the settings back";
}

// ---- the schedule grid's drop ---------------------------------------------------------------

// A button of the lowest row of `window`, in the design column [left, left + width): the
// lowest dark row of that column is its caption, nothing lies under it.
void ClickLowestCaption(Desktop& d, const QString& window, int left, int width) {
  const QRect area = test_support::ScreenArea(d.Env(), window);
  const QRect column(area.x() + Px(left) + 8, area.y() + area.height() / 2, Px(width) - 16,
                     area.height() / 2);
  const QImage strip = d.Display().Screenshot(d.ShotPath()).copy(column);
  int caption = -1;
  for (int y = strip.height() - 1; y >= 0 && caption < 0; --y)
    for (int x = 0; x < strip.width() && caption < 0; ++x)
      if (test_support::Dark(strip.pixel(x, y))) caption = y;
  ASSERT_GE(caption, 0) << "no button caption at the bottom";
  ASSERT_TRUE(ClickIn(d.Env(), window, Px(left) + Px(width) / 2, area.height() / 2 + caption - 5));
}

// The file dialog `title`: the whole path typed into its name box, then Enter; true once
// the file is there.
::testing::AssertionResult SaveThroughDialog(Desktop& d, const QString& title,
                                             const QString& path) {
  const QString dialog =
      FindWindow(d.Env(), QLatin1Char('^') + title + QLatin1Char('$'), d.Ended());
  if (dialog.isEmpty()) return ::testing::AssertionFailure() << "no file dialog";
  if (auto typed = test_support::TypeInto(d.Env(), dialog, path, d.Ended()); !typed) return typed;
  if (!XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("Return")}))
    return ::testing::AssertionFailure() << "no Return";
  if (!PollUntil([&] { return QFile::exists(path); }, kHangMs))
    return ::testing::AssertionFailure() << "no file " << path.toStdString();
  return ::testing::AssertionSuccess();
}

// "good.png" and "café.png" dragged from another program and dropped on the schedule
// editor's grid: the refusal's message comes, good.png becomes a row; "保存" writes the
// slideshow file with it, and the exit writes the settings file with it as the slide list,
// which the next run reads back.
TEST(EndToEnd, TheScheduleGridRefusesADroppedNameNoListFileCanHoldAndSavesTheRest) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pics"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString good = pictures + QStringLiteral("/good.png");
  const QString refused = pictures + QStringLiteral("/café.png");
  ASSERT_TRUE(picture.save(good));
  ASSERT_TRUE(picture.save(refused, "PNG"));
  SaveEarlierRun(appFolder, {});

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  // "ｽｹｼﾞｭｰﾙ" (8280, 0, 975 x 495) lies right below the menu bar.
  const int menuBar = test_support::MenuBarHeight(test_support::ScreenArea(d.Env(), main));
  ASSERT_TRUE(ClickIn(d.Env(), main, Px(8280) + Px(975) / 2, menuBar + Px(495) / 2));
  const QString editor = FindWindow(d.Env(), QStringLiteral("^スライド・スケジュール$"), d.Ended());
  ASSERT_FALSE(editor.isEmpty()) << "the schedule editor did not open";

  test_support::FileDrag drag(d.Env(), {good, refused});
  ASSERT_TRUE(drag.DropOn(editor, Px(120) + 120, Px(120) + 60));  // the grid (120, 120)
  EXPECT_TRUE(d.Refused()) << "no refusal of " << refused.toStdString();

  const QString show = dataHome.path() + QStringLiteral("/show.kvz");
  ASSERT_NO_FATAL_FAILURE(ClickLowestCaption(d, editor, 8280, 1215));  // "保存"
  ASSERT_TRUE(SaveThroughDialog(d, QStringLiteral("スライドショー　ファイルの保存"), show))
      << "no slideshow file";
  ASSERT_NO_FATAL_FAILURE(ClickLowestCaption(d, editor, 10920, 1215));  // "閉じる"
  ASSERT_TRUE(test_support::WaitGone(d.Env(), editor, d.Ended())) << "閉じる did not close it";
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the list";

  for (const QString& file : {show, appFolder + QStringLiteral("autstart.dat")}) {
    const QList<QByteArray> lines = LinesOf(file);
    const qsizetype at = lines.indexOf(QFile::encodeName(good) + "\r");
    ASSERT_GE(at, 1) << "the picture is not in " << file.toStdString();
    EXPECT_EQ(lines[at - 1], QByteArray(" 1 \r")) << file.toStdString();  // the count of slides
  }

  // The next run reads the list back and writes it as it was.
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray saved = ReadBytes(settings);
  ASSERT_TRUE(d.StartAgain());
  ASSERT_FALSE(d.MainWindow(QStringLiteral("^ｽﾗｲﾄﾞ - ") + show + QLatin1Char('$')).isEmpty())
      << "no main window naming the slideshow file in the next run";
  ASSERT_TRUE(d.Terminate());
  EXPECT_EQ(ReadBytes(settings), saved) << "the next run did not read the list back";
}

}  // namespace
