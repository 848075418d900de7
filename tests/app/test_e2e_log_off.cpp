// End to end: a log-off (SIGTERM) that comes while the program waits for an answer ends
// it, and every file the user kept stays whole. At start-up, while a box names the rows of a
// file that cannot be kept, nothing answered: the lists and the settings hold every good
// row and setting they held before. At the exit, with the data folder full: the saves fail,
// are logged with their files' names and the old files stay. With a question, a file chooser
// or an input box up: none of them gives an answer, and the exit saves what the program held.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "core/link_settings_file.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/settings_file.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/program_desktop.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/small_disk.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::ClickIn;
using test_support::FindWindow;
using test_support::KeysIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::Px;
using test_support::ReadBytes;

using Desktop = test_support::ProgramDesktop;

// What the earlier run kept: slides with their schedules, a CD programme, settings away
// from their defaults, a link list and a sound list.
const QStringList kSlides = {QStringLiteral("/s/one.png"), QStringLiteral("/s/two.png"),
                             QStringLiteral("/s/three.png")};
const QStringList kRecords = {QStringLiteral("2026/01/0109:002026/12/3118:00"),
                              QStringLiteral("2026/02/0210:002026/11/3019:00"),
                              QStringLiteral("2026/03/0311:002026/10/3120:00")};
const QStringList kCdProgram = {QStringLiteral("3"), QStringLiteral("5")};
const QStringList kLinks = {QStringLiteral("/s/one.kvz"), QStringLiteral("/s/two.kvz")};
const QStringList kSounds = {QStringLiteral("/s/one.wav"), QStringLiteral("/s/two.wav")};
const QString kRepeatMp3 = QStringLiteral("/s/after.mp3");
constexpr int kInterval = 7;

// The files that hold a row with a lone line feed (as another program may write one).
enum BadRow : unsigned {
  kNone = 0,
  kBadSound = 1,    // wavlist.dat
  kBadLink = 2,     // uautst.dat
  kBadSlide = 4,    // autstart.dat, a slide
  kBadSetting = 8,  // autstart.dat, the repeated WAV file
};

QString FileIn(const QString& appFolder, const char* name) {
  return appFolder + QString::fromLatin1(name);
}

// The earlier run's files; a bad row stands between the good ones, "#" turned into a lone LF.
void WriteEarlierRun(const QString& appFolder, unsigned bad) {
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = kInterval;
  s.RepeatMp3File = kRepeatMp3;
  if (bad & kBadSetting) s.RepeatWavFile = QStringLiteral("/s/w#v.wav");
  auto& editor = listeditor::slideListWindow();
  for (int i = 0; i < kSlides.size(); ++i) {
    editor.slideList.AddItem(kSlides[i]);
    editor.scheduleList.AddItem(kRecords[i]);
    if (i == 0 && (bad & kBadSlide)) {
      editor.slideList.AddItem(QStringLiteral("/s/l#f.png"));
      editor.scheduleList.AddItem(QString(30, QLatin1Char(' ')));
    }
  }
  core::ListState& lists = core::Lists();
  for (int i = 0; i < kCdProgram.size(); ++i) lists.CdProgram[i + 1] = kCdProgram[i];
  lists.CdProgramCount = static_cast<short>(kCdProgram.size());
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();

  auto rows = [](const QStringList& good, bool withBad, const char* badRow) {
    QStringList all = good;
    if (withBad) all.insert(1, QString::fromLatin1(badRow));
    QByteArray bytes = " " + QByteArray::number(all.size()) + " \r\n";
    for (const QString& row : all) bytes += row.toUtf8() + "\r\n";
    return bytes;
  };
  test_support::WriteBytes(FileIn(appFolder, "wavlist.dat"),
                           "WAV3.4\r\n" + rows(kSounds, bad & kBadSound, "/s/l#f.wav"));
  test_support::WriteBytes(
      FileIn(appFolder, "uautst.dat"),
      "KVZV3\r\n 0 \r\n 1 \r\n 0 \r\n\r\n" + rows(kLinks, bad & kBadLink, "/s/l#f.kvz"));
  for (const char* name : {"autstart.dat", "wavlist.dat", "uautst.dat"}) {
    const QString file = FileIn(appFolder, name);
    test_support::WriteBytes(file, ReadBytes(file).replace("l#f", "l\nf").replace("w#v", "w\nv"));
  }
}

// What the files hold, as the program's readers take them (a row they refuse left out).
struct Kept {
  core::ShowSettings settings;
  QStringList slides, records, cdProgram, links, sounds;
};

Kept ReadKept(const QString& appFolder) {
  platform::ScriptedDialogs dialogs;  // the refusals of a file left as it was
  // The main window's first load gives every setting its start value: it comes first.
  core::mainWindow();
  core::ResetAllState();
  core::Paths().AppFolder = appFolder;
  core::LoadSoundListFile();
  core::LoadLinkSettingsFile();
  core::LoadSettingsFile();
  Kept kept;
  kept.settings = core::Settings();
  kept.slides = core::SlideListPaths().Items();
  kept.records = core::SlideListSchedules().Items();
  for (int i = 1; i <= core::Lists().CdProgramCount; ++i)
    kept.cdProgram << core::Lists().CdProgram[i];
  kept.links = core::LinkEditorList().Items();
  kept.sounds = core::SoundEditorList().Items();
  test_support::ForgetSharedState();
  return kept;
}

// Every good row and setting of the earlier run is there, the slide interval `interval`.
void ExpectEverythingKept(const QString& appFolder, int interval = kInterval) {
  const Kept kept = ReadKept(appFolder);
  EXPECT_EQ(kept.slides, kSlides);
  EXPECT_EQ(kept.records, kRecords);
  EXPECT_EQ(kept.cdProgram, kCdProgram);
  EXPECT_EQ(kept.links, kLinks);
  EXPECT_EQ(kept.sounds, kSounds);
  EXPECT_TRUE(kept.settings.LinkRepeat);
  // Settings away from their defaults.
  EXPECT_EQ(kept.settings.SlideIntervalSeconds, interval);
  EXPECT_EQ(kept.settings.DisplayEffect, core::Effect::None);
  EXPECT_EQ(kept.settings.EraseEffect, core::Effect::None);
  EXPECT_EQ(kept.settings.SoundMode, core::ShowSound::Silent);
  EXPECT_FALSE(kept.settings.CdWithLinkedWav);
  EXPECT_EQ(kept.settings.RepeatMp3File, kRepeatMp3);
}

// ---- a box at start-up ----------------------------------------------------------------------

struct StartUpBoxCase {
  const char* name;
  unsigned bad;       // the files with a bad row: the first of them raises the box
  const char* title;  // the box
  int signalCount;    // SIGTERMs sent while it is up
};

const StartUpBoxCase kStartUpBoxes[] = {
    {"SoundList", kBadSound | kBadLink | kBadSlide, "登録できないファイル", 1},
    {"SoundListSignalledTwice", kBadSound | kBadLink | kBadSlide, "登録できないファイル", 2},
    {"LinkSettings", kBadLink | kBadSlide, "登録できないファイル", 1},
    {"Slides", kBadSlide, "登録できないファイル", 1},
    {"SettingPath", kBadSetting, "登録できないファイル", 1},
};

class LogOffAtStartUp : public ::testing::TestWithParam<StartUpBoxCase> {};

// The box of the first file with a bad row is up, nothing answered, when SIGTERM comes: the
// program ends by itself, and every file holds what it held, less at most its bad row.
TEST_P(LogOffAtStartUp, EndsAndKeepsEveryFile) {
  SKIP_WITHOUT_DESKTOP();
  const StartUpBoxCase& c = GetParam();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRun(appFolder, c.bad));

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString box =
      FindWindow(d.Env(), QStringLiteral("^%1$").arg(QString::fromUtf8(c.title)), d.Ended());
  ASSERT_FALSE(box.isEmpty()) << "no box at start-up";
  if (c.signalCount == 1) {
    EXPECT_TRUE(d.Terminate()) << "the program did not end after SIGTERM";
  } else {
    // A second signal may cut the exit short: the program ends either way.
    for (int i = 0; i < c.signalCount; ++i) d.Program().terminate();
    EXPECT_TRUE(d.Program().waitForFinished(test_support::kHangMs))
        << "the program did not end after SIGTERM";
  }
  ExpectEverythingKept(appFolder);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, LogOffAtStartUp, ::testing::ValuesIn(kStartUpBoxes),
                         [](const ::testing::TestParamInfo<StartUpBoxCase>& info) {
                           return std::string(info.param.name);
                         });

// The title panel is on the screen, its hold letting no events run, when SIGTERM comes: once
// the panel's time is over the program ends by itself, every file as it was.
TEST(EndToEnd, LogOffWhileTheTitlePanelIsShownEndsAndKeepsEveryFile) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRun(appFolder, 0));
  const QString hold = test_support::TitlePanelHold(dataHome.path());
  test_support::WriteBytes(hold, {});

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  ASSERT_TRUE(test_support::WaitForTitlePanelMark(d.Program(), "shown", test_support::kHangMs))
      << "the title panel was never shown";
  d.Program().terminate();
  ASSERT_TRUE(QFile::remove(hold));  // the panel's time is over
  EXPECT_TRUE(d.Program().waitForFinished(test_support::kHangMs))
      << "the program did not end after SIGTERM";
  EXPECT_EQ(d.Program().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(d.Program().exitCode(), 0);
  ExpectEverythingKept(appFolder);
}

// ---- the exit's saves fail ------------------------------------------------------------------

// The data folder fills up while the program runs; at SIGTERM the exit's saves fail: the
// program ends by itself, each failure logged with its file's name, each old file whole.
TEST(EndToEnd, LogOffWithAFullDataFolderEndsAndKeepsTheOldFiles) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  test_support::SmallDisk folder(appFolder, 512);
  if (!folder.Mounted()) GTEST_SKIP() << folder.WhyNot();
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRun(appFolder, kNone));
  const char* const kFiles[] = {"uautst.dat", "autstart.dat", "wavlist.dat"};
  QList<QByteArray> before;
  for (const char* name : kFiles) before << ReadBytes(FileIn(appFolder, name));

  Desktop d(dataHome);
  const QString log = dataHome.path() + QStringLiteral("/program.log");
  d.LogTo(log);
  ASSERT_TRUE(d.Start());
  ASSERT_FALSE(d.MainWindow().isEmpty()) << "no main window";
  // The shipped files are in before the folder fills.
  ASSERT_TRUE(PollUntil([&] { return QFile::exists(FileIn(appFolder, "Readme.txt")); },
                        test_support::kHangMs));
  folder.Fill();

  EXPECT_TRUE(d.Terminate()) << "the program did not end after SIGTERM";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadBytes(FileIn(appFolder, kFiles[i])), before[i]) << kFiles[i];
    EXPECT_TRUE(ReadBytes(log).contains(QFile::encodeName(FileIn(appFolder, kFiles[i]))))
        << kFiles[i] << " is not named in the log: " << ReadBytes(log).toStdString();
  }
}

// ---- a box that waits for an answer -----------------------------------------------------------

// A box the program waits on, opened as a user would once the slide interval has been
// changed, so that what the program holds differs from its files: SIGTERM while it waits:
// the box gives no answer (what was typed into it is not taken), the program ends by itself
// and the exit saves what the program held, the changed interval with the rest.
struct WaitingBox {
  const char* name;
  const char* title;  // the box's window title, whole
  // Opens the box from the main window `main`.
  std::function<::testing::AssertionResult(Desktop& d, const QString& main)> open;
  const char* typed = nullptr;  // typed into the box while it waits
  // A file name typed into a chooser, as a path in the data home: never written.
  const char* typedFile = nullptr;
};

// The interval set before the box.
constexpr int kChangedInterval = 12;

// "設定(&S)" → "時間設定(&J)" asks for the slide interval.
::testing::AssertionResult OpenIntervalBox(Desktop& d, const QString& main) {
  if (KeysIn(d.Env(), main, {QStringLiteral("alt+s"), QStringLiteral("j")}))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the keys did not reach the main window";
}

// The slide interval changed through its box, as a user would.
::testing::AssertionResult ChangeTheInterval(Desktop& d, const QString& main, int seconds) {
  if (auto opened = OpenIntervalBox(d, main); !opened) return opened;
  const QString box = FindWindow(d.Env(), QStringLiteral("^スライド間隔$"), d.Ended());
  if (box.isEmpty()) return ::testing::AssertionFailure() << "no box スライド間隔";
  if (auto typed = test_support::TypeInto(d.Env(), box, QString::number(seconds), d.Ended());
      !typed)
    return typed;
  if (!test_support::XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("Return")}))
    return ::testing::AssertionFailure() << "no Return";
  if (!test_support::WaitGone(d.Env(), box, d.Ended()))
    return ::testing::AssertionFailure() << "Return did not close the box";
  return ::testing::AssertionSuccess();
}

// Clicks the slide list window at (x, y) pixels once the window is open.
::testing::AssertionResult ClickInSlideList(Desktop& d, const QString& main, int x, int y) {
  test_support::SlideListSteps steps = d.Steps();
  if (!steps.Open(main) || steps.editor.isEmpty())
    return ::testing::AssertionFailure() << "the slide list window did not open";
  if (!ClickIn(d.Env(), steps.editor, x, y)) return ::testing::AssertionFailure() << "no click";
  return ::testing::AssertionSuccess();
}

const WaitingBox kWaitingBoxes[] = {
    // "新規作成" (2640, 7680, 1335 x 495 twips), in the bottom row, asks whether to reset
    // the list and every setting.
    {"Question", "新規作成",
     [](Desktop& d, const QString& main) {
       return ClickInSlideList(d, main, Px(2640 + 1335 / 2), Px(7850));
     }},
    // "開く" (9120, 120, 1215 x 495 twips), top right.
    {"FileChooser", "スライドショー　ファイルを開く",
     [](Desktop& d, const QString& main) {
       return ClickInSlideList(d, main, Px(9120 + 1215 / 2), Px(120 + 495 / 2));
     }},
    // "保存" (9120, 720, 1215 x 495 twips), below "開く": a name typed in, not yet taken.
    {"SaveChooser", "スライドショー　ファイルの保存",
     [](Desktop& d, const QString& main) {
       return ClickInSlideList(d, main, Px(9120 + 1215 / 2), Px(720 + 495 / 2));
     },
     nullptr, "typed.kvz"},
    // The slide interval's box, a new interval typed into it.
    {"InputBox", "スライド間隔", OpenIntervalBox, "20"},
};

void PrintTo(const WaitingBox& box, std::ostream* os) { *os << box.name; }

class LogOffWhileABoxWaits : public ::testing::TestWithParam<WaitingBox> {};

TEST_P(LogOffWhileABoxWaits, EndsAndKeepsEveryFile) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRun(appFolder, kNone));

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  ASSERT_TRUE(ChangeTheInterval(d, main, kChangedInterval));
  ASSERT_TRUE(GetParam().open(d, main));
  const QString title = QLatin1Char('^') + QString::fromUtf8(GetParam().title) + QLatin1Char('$');
  const QString box = FindWindow(d.Env(), title, d.Ended());
  ASSERT_FALSE(box.isEmpty()) << "no box " << GetParam().title;
  if (GetParam().typed)
    ASSERT_TRUE(
        test_support::TypeInto(d.Env(), box, QString::fromUtf8(GetParam().typed), d.Ended()));
  const QString typedFile =
      GetParam().typedFile ? dataHome.filePath(QString::fromUtf8(GetParam().typedFile)) : QString();
  if (!typedFile.isEmpty()) ASSERT_TRUE(test_support::TypeInto(d.Env(), box, typedFile, d.Ended()));

  EXPECT_TRUE(d.Terminate()) << "the program did not end after SIGTERM";
  ExpectEverythingKept(appFolder, kChangedInterval);
  if (!typedFile.isEmpty())
    EXPECT_FALSE(QFile::exists(typedFile)) << "the chooser's typed name was taken";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, LogOffWhileABoxWaits, ::testing::ValuesIn(kWaitingBoxes),
                         [](const ::testing::TestParamInfo<WaitingBox>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
