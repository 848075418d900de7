// Start-up and shutdown run in the test process: defaults and their menu ticks, the
// settings files read back, the automatic start, the single-copy rule, a rejected
// command-line file, the order of the shutdown writes and the termination signals.
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <csignal>
#include <cstdio>

#include "core/linklist_file.h"
#include "core/menu_items.h"
#include "test_startup_fixture.h"
#include "tests/support/lock_holder.h"

namespace {

using startup_test::AppFile;
using startup_test::StartupTest;
using startup_test::WaitFor;

using MenuMember = platform::MenuArray core::MainWindow::*;
// A setting as the number of the menu item that shows it.
using ValueMember = int (*)();
// Reads the setting that `Member` points to in the current settings and turns it into a menu item
// number with `Items::Item`; on/off and effect settings pass their own mapping. Each instantiation
// is a plain function, so its address fits the ValueMember pointer of a TickCase.
template <auto Member, class Items = core::ItemsByType>
int ItemOf() {
  return Items::Item(core::Settings().*Member);
}

// One choice menu of the main window: its name for failure messages, the member pointer to its
// item array, the reader of its setting as an item number, and the item that must be ticked when
// no settings file exists.
struct TickCase {
  const char* menu;
  MenuMember array;
  ValueMember value;
  short expected;
};

// Counting every checked item, not only reading the ticked index, catches a menu that ticked its
// new item while keeping an old tick.
int TickCount(platform::MenuArray& menu) {
  int n = 0;
  for (int i = 0; i < menu.Count(); ++i) n += menu[i].Checked() ? 1 : 0;
  return n;
}

using core::MainWindow;
using core::ShowSettings;

// The expected number is at once the setting's item number and the menu's ticked index; for
// example, both effect menus expect item 9 from their defaults.
const TickCase kStartupTicks[] = {
    {"pictureLoadModeMenu", &MainWindow::pictureLoadModeMenu,
     &ItemOf<&ShowSettings::PictureLoadMode>, 0},
    {"effectSpeedMenu", &MainWindow::effectSpeedMenu,
     &ItemOf<&ShowSettings::EffectSpeedFixed, core::OnOffItems>, 0},
    {"alwaysFullScreenMenu", &MainWindow::alwaysFullScreenMenu,
     &ItemOf<&ShowSettings::AlwaysFullScreen>, 1},
    {"picturePositionMenu", &MainWindow::picturePositionMenu,
     &ItemOf<&ShowSettings::PicturePosition>, 0},
    {"overlayBackgroundMenu", &MainWindow::overlayBackgroundMenu,
     &ItemOf<&ShowSettings::OverlayBackColorIndex>, 0},
    {"startOptionMenu", &MainWindow::startOptionMenu,
     &ItemOf<&ShowSettings::ContinueStart, core::OnOffItems>, 0},
    {"secondInstanceMenu", &MainWindow::secondInstanceMenu, &ItemOf<&ShowSettings::SecondInstance>,
     0},
    {"fullStartConfirmMenu", &MainWindow::fullStartConfirmMenu,
     &ItemOf<&ShowSettings::FullStartConfirm>, 0},
    {"cdWithLinkedWavMenu", &MainWindow::cdWithLinkedWavMenu,
     &ItemOf<&ShowSettings::CdWithLinkedWav>, 1},
    {"repeatMenu", &MainWindow::repeatMenu, &ItemOf<&ShowSettings::Repeat>, 0},
    {"autoStartMenu", &MainWindow::autoStartMenu, &ItemOf<&ShowSettings::AutoStart>, 1},
    {"controlBoxMenu", &MainWindow::controlBoxMenu, &ItemOf<&ShowSettings::ControlBox>, 1},
    {"sizeAdjustMenu", &MainWindow::sizeAdjustMenu, &ItemOf<&ShowSettings::SizeAdjustMode>, 1},
    {"displayEffectMenu", &MainWindow::displayEffectMenu,
     &ItemOf<&ShowSettings::DisplayEffect, core::DisplayEffectItems>, 9},
    {"linkedSoundPositionMenu", &MainWindow::linkedSoundPositionMenu,
     &ItemOf<&ShowSettings::LinkedSoundAfterText, core::OnOffItems>, 1},
    {"errorEntryRemovalMenu", &MainWindow::errorEntryRemovalMenu,
     &ItemOf<&ShowSettings::ErrorEntryAutoRemove, core::OnOffItems>, 0},
    {"randomOrderMenu", &MainWindow::randomOrderMenu, &ItemOf<&ShowSettings::RandomOrder>, 1},
    {"cdTrackOrderMenu", &MainWindow::cdTrackOrderMenu, &ItemOf<&ShowSettings::CdTrackOrder>, 0},
    {"pictureSizeMenu", &MainWindow::pictureSizeMenu, &ItemOf<&ShowSettings::PictureSizeMode>, 0},
    {"eraseEffectMenu", &MainWindow::eraseEffectMenu,
     &ItemOf<&ShowSettings::EraseEffect, core::EraseEffectItems>, 9},
    {"cdRepeatMenu", &MainWindow::cdRepeatMenu, &ItemOf<&ShowSettings::CdTrackRepeat>, 1},
    {"textMacroMenu", &MainWindow::textMacroMenu, &ItemOf<&ShowSettings::TextMacro>, 1},
    {"wavSyncMenu", &MainWindow::wavSyncMenu, &ItemOf<&ShowSettings::WavSync>, 1},
};

// For each row the setting and the menu's tick must agree with `expected`, with one tick per menu;
// the sound and overlay menus sit outside the table and are checked after it. An empty `ends_`
// shows start-up did not end the program.
TEST_F(StartupTest, WithoutSettingsFilesEveryChoiceMenuTicksItsDefault) {
  MainWindow& f = Start();
  for (const TickCase& c : kStartupTicks) {
    platform::MenuArray& menu = f.*(c.array);
    EXPECT_EQ(c.value(), c.expected) << c.menu;
    EXPECT_EQ(menu.CheckedIndex(), c.expected) << c.menu;
    EXPECT_EQ(TickCount(menu), 1) << c.menu;
  }
  const core::ShowSettings& s = core::Settings();
  EXPECT_EQ(s.SoundMode, core::ShowSound::Silent);
  // The silent sound mode is ticked as item 7 of its menu.
  EXPECT_EQ(f.soundModeMenu.CheckedIndex(), 7);
  EXPECT_EQ(TickCount(f.soundModeMenu), 1);
  EXPECT_EQ(s.OverlayMode, core::Overlay::None);
  EXPECT_EQ(f.overlayMenu.CheckedIndex(), 0);
  EXPECT_EQ(TickCount(f.overlayMenu), 1);
  EXPECT_EQ(s.SlideIntervalSeconds, 3);
  EXPECT_EQ(s.DisplayEffectSpeed, -30);
  EXPECT_EQ(s.EraseEffectSpeed, -30);
  EXPECT_EQ(s.DisplaySlitCount, 10);
  EXPECT_EQ(s.EraseMosaicCount, 10);
  EXPECT_EQ(s.EffectSpeedCorrection, 5);
  EXPECT_EQ(s.CdStartTrack, QStringLiteral("1"));
  EXPECT_EQ(s.DefaultSoundFile, QStringLiteral("*.wav"));
  EXPECT_TRUE(s.DblClickPicture);  // survives from the option reset
  EXPECT_FALSE(f.slideTimer.Enabled());
  EXPECT_EQ(core::Paths().AppFolder, platform::AppFolderPath());
  EXPECT_TRUE(ends_.empty());
}

// With no settings files the slide list is empty, so the show buttons stay disabled while the
// slide list, sound list and schedule buttons stay enabled.
TEST_F(StartupTest, EmptyListShowsTheMainWindowWithOnlyTheEditorButtonsEnabled) {
  MainWindow& f = Start();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Caption(), core::ProgramTitle());
  for (platform::CommandButton* b :
       {&f.startButton, &f.pauseButton, &f.stopButton, &f.fullScreenButton, &f.previousSlideButton,
        &f.nextSlideButton})
    EXPECT_FALSE(b->Enabled()) << b->Caption().toStdString();
  for (platform::CommandButton* b : {&f.slideListButton, &f.soundListButton, &f.scheduleButton})
    EXPECT_TRUE(b->Enabled()) << b->Caption().toStdString();
  EXPECT_FALSE(f.overlayBackgroundItem.Enabled());
  EXPECT_TRUE(f.displaySpeedAction.Enabled());
  EXPECT_TRUE(f.eraseSpeedAction.Enabled());
  EXPECT_FALSE(f.cdMenu.Enabled());  // sound mode 7
  EXPECT_EQ(core::Lists().SlideEndIndex, 0);
}

// The first session clicks three menus, and EndSession closes the main window, whose unload writes
// the settings files; the second Start reads them back. Item 3 of the size menu reads back as
// Screen40, item 1 of the position menu as Random, item 1 of the repeat menu as repeat off.
TEST_F(StartupTest, TicksFollowTheSettingsFileOfTheLastRun) {
  {
    MainWindow& f = Start();
    f.pictureSizeMenu[3].DoClick();
    f.picturePositionMenu[1].DoClick();
    f.repeatMenu[1].DoClick();
  }
  EndSession();

  MainWindow& f = Start();
  const core::ShowSettings& s = core::Settings();
  EXPECT_EQ(s.PictureSizeMode, core::PictureSize::Screen40);
  EXPECT_EQ(s.PicturePosition, core::PicturePlace::Random);
  EXPECT_FALSE(s.Repeat);
  // The reader moved each tick off its default.
  EXPECT_EQ(f.pictureSizeMenu.CheckedIndex(), 3);
  EXPECT_EQ(TickCount(f.pictureSizeMenu), 1);
  EXPECT_EQ(f.picturePositionMenu.CheckedIndex(), 1);
  EXPECT_EQ(TickCount(f.picturePositionMenu), 1);
  EXPECT_EQ(f.repeatMenu.CheckedIndex(), 1);
  EXPECT_EQ(TickCount(f.repeatMenu), 1);
}

// A first run that leaves a slide list of two slides, optionally with auto start on.
void SaveTwoSlides(MainWindow& f, bool autoStart) {
  // Each slide gets a schedule row of 30 blanks beside its path, so the settings file written at
  // EndSession holds two complete entries.
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  for (const char* path : {"/pictures/a.jpg", "/pictures/b.jpg"}) {
    editor.slideList.AddItem(QString::fromLatin1(path));
    editor.scheduleList.AddItem(QString(30, QLatin1Char(' ')));
  }
  // The default ticks item 1 of the auto start menu, so clicking item 0 turns auto start on.
  if (autoStart) f.autoStartMenu[0].DoClick();
}

// With auto start off the main window comes up ready: start and full-screen enabled, pause not,
// and the title panel held once, as counted by the `onHold` hook.
TEST_F(StartupTest, SlidesWithAutoStartOffShowTheMainWindowReadyToStart) {
  SaveTwoSlides(Start(), false);
  EndSession();

  int panels = 0;
  core::TitlePanelTestHooks().onHold = [&panels] { ++panels; };
  MainWindow& f = Start();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.startButton.Enabled());
  EXPECT_TRUE(f.fullScreenButton.Enabled());
  EXPECT_FALSE(f.pauseButton.Enabled());
  // Two saved slides give an end index of 3, as two links give a LinkEndIndex of 3 in the link
  // table test.
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_FALSE(core::Flags().FullScreenShowActive);
  EXPECT_EQ(panels, 1);
}

// With auto start on, start-up opens the show window at once: the title panel never holds, the
// main window stays hidden and SkipNextResize is left set.
TEST_F(StartupTest, SlidesWithAutoStartStartTheShowWithoutTitlePanel) {
  SaveTwoSlides(Start(), true);
  EndSession();

  int panels = 0;
  core::TitlePanelTestHooks().onHold = [&panels] { ++panels; };
  MainWindow& f = Start();
  // As start-up leaves it, before the show window's activation begins the show.
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  EXPECT_TRUE(core::Flags().TitlePanelDone);
  EXPECT_TRUE(f.SkipNextResize);
  EXPECT_EQ(core::Lists().SlideEndIndex, 3);
  EXPECT_EQ(panels, 0);
  EXPECT_FALSE(f.isVisible());
  ASSERT_NE(engine::ShowWindowIfLoaded(), nullptr);
  EXPECT_TRUE(engine::showWindow().isVisible());
  // The preview box was sized as a resize sizes it.
  EXPECT_NEAR(f.previewBox.Height(), f.Height() - 1450 - core::Surfaces().FrameExtraHeight, 15);
}

// The first session saves a two-entry link list as run.usl in the program folder; the second run
// names that file on the command line.
TEST_F(StartupTest, CommandLineLinkListBuildsTheLinkTableAndStartsByItself) {
  const QString path = platform::AppFolderPath() + QStringLiteral("run.usl");
  {
    Start();
    schedule::LinkListEditor& links = schedule::linkListEditor();
    links.linkList.AddItem(QStringLiteral("/shows/one.kvz"));
    links.linkList.AddItem(QStringLiteral("/shows/two.kvz"));
    QString saved = path;
    core::SaveLinkListFile(saved);
  }
  EndSession();
  ASSERT_TRUE(QFile::exists(path));

  Start({path});
  EXPECT_TRUE(ends_.empty());
  EXPECT_EQ(core::Flags().CmdLineMode, core::CmdLineFileKind::LinkList);
  // The opened file's folder is taken from the command-line path, here the program folder.
  EXPECT_EQ(core::Paths().OpenedFileFolder, platform::AppFolderPath());
  EXPECT_EQ(core::Lists().LinkListEntries[1], QStringLiteral("/shows/one.kvz"));
  // Entries start at 1, so the two links fill 1 and 2 and the end index is 3.
  EXPECT_EQ(core::Lists().LinkEndIndex, 3);
  EXPECT_TRUE(core::Lists().LinkRunActive);
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  QFile::remove(path);
}

struct RejectedFileCase {
  const char* name;
  const char* file;
};

class RejectedCommandLineFile : public StartupTest,
                                public ::testing::WithParamInterface<RejectedFileCase> {};

// The file sits in a "missing-dir" folder under the temp folder, which the test expects not to
// exist. Start-up must show exactly one exclamation box whose text is the path, CR LF and a fixed
// message, end at once, keep the main window hidden and leave every settings file unwritten.
TEST_P(RejectedCommandLineFile, WarnsAndEndsWithoutWritingAnything) {
  const QString path = QDir::tempPath() + QStringLiteral("/missing-dir/") + GetParam().file;
  Start({path});

  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], core::ProgramEnd::kImmediate);
  const auto boxes = dialogs_.CallsOf(platform::DialogKind::kMsgBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("ファイルを開く"));
  EXPECT_EQ(boxes[0].text, path + QStringLiteral("\r\nこのファイル名は適合しません。"));
  EXPECT_EQ(boxes[0].icon, platform::kIconExclamation);
  EXPECT_FALSE(core::mainWindow().isVisible());
  for (const char* name : startup_test::kSettingsFiles) EXPECT_FALSE(QFile::exists(AppFile(name)));
}

// Both tags are tried: a slideshow file and a link list.
INSTANTIATE_TEST_SUITE_P(Files, RejectedCommandLineFile,
                         ::testing::Values(RejectedFileCase{"SlideshowFile", "show.kvz"},
                                           RejectedFileCase{"LinkList", "links.usl"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- single copy ---------------------------------------------------------------------------

// Run as a child process: holds the lock named in SLIDESHOW_TEST_LOCK until killed.
TEST(SingleCopyHelper, DISABLED_HoldLock) {
  // Without a lock path in the environment the helper skips, and its DISABLED_ prefix keeps it out
  // of ordinary runs, so it acts only when started by HoldLockInAnotherProcess.
  const QString path = qEnvironmentVariable("SLIDESHOW_TEST_LOCK");
  if (path.isEmpty()) GTEST_SKIP();
  QLockFile lock(path);
  // A zero timeout makes tryLock fail at once if another holder has the lock, instead of waiting
  // for it.
  ASSERT_TRUE(lock.tryLock(0));
  std::printf("locked\n");
  // Flushing sends the line at once rather than leaving it in the stdout buffer while the loop
  // below waits.
  std::fflush(stdout);
  // Held until killed, or until the test that started it is gone and its end of our
  // input closes: a fixed time would let the lock go while a slow test still needs it.
  while (std::fgetc(stdin) != EOF) {
  }
}

// Starts a process that holds the lock file `name` of the program's folder until killed.
void HoldLockInAnotherProcess(QProcess& other, const QString& name) {
  // Runs the helper test above as a child process that holds the named lock file of the program
  // folder.
  test_support::HoldLockInAnotherProcess(other,
                                         QStringLiteral("SingleCopyHelper.DISABLED_HoldLock"),
                                         platform::AppFolderPath() + name);
}

// The first session ticks item 1 of the second instance menu, refusing a second copy. This process
// then releases its own lock so the child can take slideshow.lock, and the second Start must end
// at once, open no dialog and leave the three settings files unchanged.
TEST_F(StartupTest, SecondCopyWithSecondInstanceOffEndsAtOnceAndWritesNothing) {
  Start().secondInstanceMenu[1].DoClick();
  EndSession();

  core::ReleaseSingleCopyLock();
  QProcess other;
  HoldLockInAnotherProcess(other, QStringLiteral("slideshow.lock"));

  QByteArray before[3];
  for (int i = 0; i < 3; ++i) {
    QFile file(AppFile(startup_test::kSettingsFiles[i]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    before[i] = file.readAll();
  }
  // The bytes alone would not catch a rewrite with the same content, so the modification time of
  // autstart.dat is kept too.
  const QDateTime settingsTime = QFileInfo(AppFile("autstart.dat")).lastModified();

  Start({QStringLiteral("/nowhere/never-opened.kvz")});
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], core::ProgramEnd::kImmediate);
  EXPECT_FALSE(core::mainWindow().isVisible());
  EXPECT_TRUE(dialogs_.Calls().empty());  // the command-line file was not opened
  for (int i = 0; i < 3; ++i) {
    QFile file(AppFile(startup_test::kSettingsFiles[i]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before[i]) << startup_test::kSettingsFiles[i];
  }
  EXPECT_EQ(QFileInfo(AppFile("autstart.dat")).lastModified(), settingsTime);

  // The other copy dies: its lock is stale and no longer counts.
  other.kill();
  other.waitForFinished();
  EXPECT_FALSE(core::AnotherCopyRunning());
}

// Copies 1 and 2 ran side by side; copy 1 ended. Copy 2 still counts for a third copy.
TEST_F(StartupTest, EveryRunningCopyCountsNotOnlyTheFirst) {
  // The child holds slideshow.1.lock, the lock of a copy that ran beside the first, while
  // slideshow.lock itself is free; with a second copy refused, this Start must still end at once.
  Start().secondInstanceMenu[1].DoClick();
  EndSession();
  core::ReleaseSingleCopyLock();
  QProcess second;
  HoldLockInAnotherProcess(second, QStringLiteral("slideshow.1.lock"));

  Start();
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], core::ProgramEnd::kImmediate);
  core::ReleaseSingleCopyLock();  // the process end does so

  second.kill();
  second.waitForFinished();
  EXPECT_FALSE(core::AnotherCopyRunning());
  // The dead copy's lock is gone; this copy holds the first one.
  EXPECT_FALSE(QFile::exists(platform::AppFolderPath() + QStringLiteral("slideshow.1.lock")));
  EXPECT_TRUE(QFile::exists(platform::AppFolderPath() + QStringLiteral("slideshow.lock")));
  // Lets go of the lock this copy holds so that the next test's start does not find it taken.
  core::ReleaseSingleCopyLock();
}

TEST_F(StartupTest, SecondCopyAllowedByDefaultRunsBesideTheFirst) {
  // This process's lock is released first so that `held`, a separate lock object, can take
  // slideshow.lock and stand for a running copy.
  core::ReleaseSingleCopyLock();
  QLockFile held(platform::AppFolderPath() + QStringLiteral("slideshow.lock"));
  ASSERT_TRUE(held.tryLock(0));  // another holder of the lock (this process, another object)
  MainWindow& f = Start();
  EXPECT_TRUE(ends_.empty());
  EXPECT_TRUE(f.isVisible());
  // Releases the lock so later tests do not find slideshow.lock held.
  held.unlock();
}

// ---- shutdown ----------------------------------------------------------------------------------

// The names of the files created, moved in or written in the folder, in event order.
std::vector<QString> WrittenFiles(int fd) {
  // Reads every event waiting on the non-blocking descriptor; a read that returns 0 or -1 ends the
  // loop once no events are left. Each name is kept once, where its first event put it, so a file
  // that is created and then closed after writing counts only once.
  std::vector<QString> names;
  // The buffer is aligned for inotify_event so each record cast from it is properly aligned.
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      if (e->len > 0) {
        const QString name = QString::fromUtf8(e->name);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      }
      // Each record is an inotify_event followed by `len` bytes of name, so the next record starts
      // that far on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return names;
}

TEST_F(StartupTest, EndMenuWritesTheThreeSettingsFilesInOrderThenEnds) {
  MainWindow& f = Start();
  // IN_NONBLOCK lets WrittenFiles' reads return once no events remain instead of blocking.
  const int fd = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_GE(::inotify_add_watch(fd, platform::AppFolderPath().toLocal8Bit().constData(),
                                IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE),
            0);
  bool filesThereAtEnd = false;
  // Replaces the fixture's recorder: it still records the end, and it also checks that every
  // settings file exists at the moment the end is asked for.
  core::SetProgramEndHandler([this, &filesThereAtEnd](core::ProgramEnd end) {
    ends_.push_back(end);
    filesThereAtEnd = true;
    for (const char* name : startup_test::kSettingsFiles)
      filesThereAtEnd = filesThereAtEnd && QFile::exists(AppFile(name));
  });

  f.exitAction.DoClick();

  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], core::ProgramEnd::kAfterShutdown);
  EXPECT_TRUE(filesThereAtEnd);
  std::vector<QString> written;
  // Only names ending in .dat are kept, so other files of the folder, such as the lock files, do
  // not enter the order.
  for (const QString& name : WrittenFiles(fd))
    if (name.endsWith(QLatin1String(".dat"))) written.push_back(name);
  ::close(fd);
  EXPECT_EQ(written,
            (std::vector<QString>{QStringLiteral("uautst.dat"), QStringLiteral("autstart.dat"),
                                  QStringLiteral("wavlist.dat")}));
  // The other windows went with it.
  EXPECT_EQ(listeditor::SlideListWindowIfLoaded(), nullptr);
  EXPECT_EQ(core::WorkWindowIfLoaded(), nullptr);
  EXPECT_EQ(schedule::LinkListEditorIfLoaded(), nullptr);
  EXPECT_EQ(sound::SoundListEditorIfLoaded(), nullptr);
}

// The handlers are installed before Start. The end is not expected to be recorded within `raise`
// itself, so WaitFor lets events run until it is; the end must come after shutdown, with all the
// settings files written.
TEST_F(StartupTest, TerminationSignalClosesTheMainWindowAsALogOffWould) {
  core::InstallTerminationSignalHandlers();
  Start();
  std::raise(SIGTERM);
  ASSERT_TRUE(WaitFor([this] { return !ends_.empty(); }));
  EXPECT_EQ(ends_[0], core::ProgramEnd::kAfterShutdown);
  for (const char* name : startup_test::kSettingsFiles) EXPECT_TRUE(QFile::exists(AppFile(name)));
}

}  // namespace
