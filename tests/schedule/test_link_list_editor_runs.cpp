// Runs from the link-list editor: "START" plays the list file after file, "選択実行" and a
// double-click play one file and bring the editor back, "終了" commits without a show.
#include <QApplication>

#include "core/linklist_file.h"
#include "core/monitors.h"
#include "engine/fullscreen_start.h"
#include "engine/show_window.h"
#include "engine/slidetimer.h"
#include "schedule/link_list_editor.h"
#include "tests/engine/test_show_window_fixture.h"
#include "tests/support/list_files.h"

namespace {

using platform::DialogKind;
using show_test::ShowWindowTest;
using show_test::WaitFor;

class LinkRunTest : public ShowWindowTest {
 protected:
  void SetUp() override {
    ShowWindowTest::SetUp();
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    core::Flags().LinkEditorShown = false;
    core::Settings().LinkRepeat = false;
    dialogs_->ClearCalls();
  }
  void TearDown() override {
    core::Flags().LinkEditorShown = false;
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    ShowWindowTest::TearDown();
  }

  static schedule::LinkListEditor& Editor() { return schedule::linkListEditor(); }
  static bool ScreenUp() {
    return engine::ShowWindowIfLoaded() != nullptr && engine::showWindow().isVisible();
  }

  // Three slideshow files of 2, 1 and 2 slides, in the editor's list.
  QStringList ThreeShows() {
    const QStringList files = {SaveShow("one.kvz", MakePictures(2, "a")),
                               SaveShow("two.kvz", MakePictures(1, "b")),
                               SaveShow("three.kvz", MakePictures(2, "c"))};
    SetSlides({});
    Editor().linkList.SetItems(files);
    return files;
  }

  // The pictures a link run shows, one tick of the slide timer after another.
  static QStringList Played(int ticks) {
    QStringList shown = {Shown()};
    for (int i = 0; i < ticks && ScreenUp(); ++i) {
      engine::onSlideTimerTick();
      shown << (ScreenUp() ? Shown() : QStringLiteral("end"));
    }
    return shown;
  }
};

TEST_F(LinkRunTest, StartCommitsAndAsksBeforeTheRun) {
  // An empty list: no question, no show, an empty link table.
  core::Lists().LinkListEntries[1] = "/old.kvz";
  Editor().startButton.DoClick();
  EXPECT_TRUE(dialogs_->Calls().empty());
  EXPECT_EQ(core::Lists().LinkEndIndex, 1);
  EXPECT_TRUE(core::Lists().LinkListEntries[1].isEmpty());

  // Answered No: the list stays committed, nothing starts.
  Editor().linkList.SetItems({"/a.kvz", "/b.kvz", "/c.kvz"});
  dialogs_->Answer(platform::kAnswerNo);
  Editor().startButton.DoClick();
  ASSERT_EQ(dialogs_->Calls().size(), 1u);
  EXPECT_EQ(
      dialogs_->Calls()[0].text,
      "ＫＶＺリンクをスタートしますか ?\r\n（リスト上のkvzファイルをリンクして実行します。）");
  EXPECT_EQ(dialogs_->Calls()[0].title, "ＫＶＺリンク");
  EXPECT_EQ(dialogs_->Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(core::Lists().LinkEndIndex, 4);
  EXPECT_EQ(core::Lists().LinkListEntries[2], "/b.kvz");
  EXPECT_FALSE(core::Lists().LinkRunActive);
  EXPECT_FALSE(ScreenUp());
}

TEST_F(LinkRunTest, StartPlaysTheFilesInTurnWithAndWithoutRepetition) {
  for (short repeat : {0, 1}) {
    SCOPED_TRACE(repeat ? "repeated" : "once");
    CloseShowWindows();
    core::Flags().ShowRunning = false;
    core::Lists().CurrentSlideIndex = 0;
    ThreeShows();
    Editor().repeatCheck.SetValue(repeat);
    core::mainWindow().Hide();
    Editor().Show();
    dialogs_->Answer(platform::kAnswerYes);
    Editor().startButton.DoClick();
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_TRUE(core::Lists().LinkRunActive);
    EXPECT_FALSE(core::Lists().LinkSingleFileRun);
    EXPECT_TRUE(core::Flags().FullScreenShowActive);
    ASSERT_TRUE(WaitFor([] { return core::Flags().ShowRunning; }));

    // On the main window's monitor, from its own top.
    const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
    EXPECT_EQ(engine::showWindow().Top(), monitor.Top);
    EXPECT_EQ(engine::showWindow().Left(), monitor.Left);

    if (repeat) {
      EXPECT_EQ(Played(6), QStringList({"a1.png", "a2.png", "b1.png", "c1.png", "c2.png", "a1.png",
                                        "a2.png"}));
      engine::showWindow().Unload();  // the viewer closes the show
    } else {
      EXPECT_EQ(Played(6), QStringList({"a1.png", "a2.png", "b1.png", "c1.png", "c2.png", "end"}));
    }
    // The main window comes back, the editor stays hidden with its list.
    ASSERT_TRUE(WaitFor([] { return core::mainWindow().isVisible(); }));
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_FALSE(core::Lists().LinkRunActive);
    EXPECT_EQ(Editor().linkList.ListCount(), 3);
  }
}

TEST_F(LinkRunTest, OneFilePlaysAloneAndTheEditorComesBack) {
  const QStringList files = ThreeShows();
  core::mainWindow().Hide();
  Editor().Show();
  Editor().linkList.SetListIndex(1);
  Editor().runSelectedButton.DoClick();
  EXPECT_EQ(core::Paths().OpenedFileFolder, dir_.path() + "/");
  EXPECT_TRUE(core::Lists().LinkSingleFileRun);
  EXPECT_FALSE(core::Lists().LinkRunActive);
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  EXPECT_EQ(listeditor::slideListWindow().countLabel.Caption(), "1");
  ASSERT_TRUE(WaitFor([] { return core::Flags().ShowRunning; }));
  EXPECT_EQ(Shown(), "b1.png");
  EXPECT_EQ(core::Lists().SlideEndIndex, 2);

  engine::showWindow().Unload();
  ASSERT_TRUE(WaitFor([] { return Editor().isVisible(); }));
  EXPECT_FALSE(core::mainWindow().isVisible());
  EXPECT_EQ(Editor().linkList.Items(), files);
}

// The start notice belongs to the editor, which gets the keyboard back when the notice
// closes, as a window manager gives it back: the show then takes the front and the
// keyboard again, so that Esc reaches it. Both ways of a one-file run.
TEST_F(LinkRunTest, AOneFileRunTakesTheKeyboardBackFromTheEditorAfterItsNotice) {
  core::Settings().FullStartConfirm = true;  // the files carry the notice
  core::Settings().ControlBox = false;
  ThreeShows();
  core::mainWindow().Hide();
  for (const bool button : {true, false}) {
    dialogs_->ClearCalls();
    Editor().Show();
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == &Editor(); }));
    dialogs_->OnNextCall([](const platform::DialogCall&) { Editor().activateWindow(); });
    Editor().linkList.SetListIndex(1);
    if (button)
      Editor().runSelectedButton.DoClick();
    else
      Editor().onLinkListDoubleClicked();
    ASSERT_TRUE(WaitFor([] { return core::Flags().ShowRunning; })) << button;
    ASSERT_EQ(dialogs_->Calls().size(), 1u);
    EXPECT_EQ(dialogs_->Calls()[0].text, "スライド画面全体表示スタート");
    EXPECT_TRUE(WaitFor([] { return QApplication::activeWindow() == &engine::showWindow(); }))
        << (button ? "選択実行" : "double-click");
    engine::showWindow().Unload();
    ASSERT_TRUE(WaitFor([] { return Editor().isVisible() && !ScreenUp(); })) << button;
  }
}

TEST_F(LinkRunTest, ARefusedSingleFileIsNotStarted) {
  QFile bad(dir_.filePath("bad.kvz"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("nothing\r\n");
  bad.close();
  Editor().linkList.SetItems({bad.fileName()});
  Editor().Show();
  Editor().linkList.SetListIndex(0);
  Editor().onLinkListDoubleClicked();
  const auto warning = dialogs_->CallsOf(DialogKind::kMsgBox);
  ASSERT_EQ(warning.size(), 1u);
  EXPECT_EQ(warning[0].title, "ファイルを開く");
  EXPECT_FALSE(core::Lists().LinkSingleFileRun);
  EXPECT_FALSE(core::Flags().FullScreenShowActive);
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  platform::ProcessPendingEvents();
  EXPECT_FALSE(ScreenUp());
  EXPECT_TRUE(Editor().isVisible());
}

TEST_F(LinkRunTest, SingleRunsNeedOneSelectedEntry) {
  Editor().linkList.SetItems({"/a.kvz", "/b.kvz"});
  for (const QList<int>& rows : {QList<int>{}, QList<int>{0, 1}}) {
    dialogs_->ClearCalls();
    for (int i = 0; i < 2; ++i) Editor().linkList.SetSelected(i, rows.contains(i));
    Editor().runSelectedButton.DoClick();
    ASSERT_EQ(dialogs_->Calls().size(), 1u);
    EXPECT_EQ(dialogs_->Calls()[0].text, "リストから１項目だけ選んで行ってください。");
    EXPECT_EQ(dialogs_->Calls()[0].title, "選択実行不可");
    EXPECT_FALSE(ScreenUp());
  }
  // A double-click on an empty list plays nothing.
  Editor().linkList.Clear();
  dialogs_->ClearCalls();
  Editor().onLinkListDoubleClicked();
  EXPECT_TRUE(dialogs_->Calls().empty());
  EXPECT_FALSE(ScreenUp());
}

TEST_F(LinkRunTest, AFullListOpensAndIsCommittedWhole) {
  // As many entries as the link table holds: the reader keeps them all, and "START" and
  // "終了" hand every one of them to the run.
  QTemporaryDir dir;
  QStringList entries;
  for (int i = 1; i <= core::kLinkArrayUpper; ++i)
    entries << dir.filePath(QStringLiteral("show%1.kvz").arg(i));
  const QString list = dir.filePath(QStringLiteral("full.usl"));
  test_support::WriteLines(
      list, QStringList{"1pic3167", list, QStringLiteral(" %1 ").arg(entries.size())} + entries);
  core::LoadLinkListFile(list);
  EXPECT_TRUE(dialogs_->Calls().empty());
  ASSERT_EQ(Editor().linkList.Items(), entries);

  for (platform::CommandButton* command : {&Editor().startButton, &Editor().closeButton}) {
    SCOPED_TRACE(command->Caption().toStdString());
    core::Lists().LinkEndIndex = 0;
    core::Lists().LinkListEntries.Erase();
    // "START" asks; answered No, the list is committed all the same.
    if (command == &Editor().startButton) dialogs_->Answer(platform::kAnswerNo);
    command->DoClick();
    EXPECT_EQ(core::Lists().LinkEndIndex, core::kLinkArrayUpper + 1);
    EXPECT_EQ(core::Lists().LinkListEntries[1], entries.first());
    EXPECT_EQ(core::Lists().LinkListEntries[core::kLinkArrayUpper], entries.last());
  }
}

TEST_F(LinkRunTest, EndCommitsAndGoesBackToTheMainWindow) {
  Editor().linkList.SetItems({"/a.kvz", "/b.kvz", "/c.kvz"});
  core::Lists().LinkSingleFileRun = true;
  core::Flags().LinkEditorOpen = true;
  core::mainWindow().Hide();
  Editor().Show();
  Editor().closeButton.DoClick();
  EXPECT_EQ(core::Lists().LinkEndIndex, 4);
  EXPECT_EQ(core::Lists().LinkListEntries[1], "/a.kvz");
  EXPECT_EQ(core::Lists().LinkListEntries[3], "/c.kvz");
  EXPECT_FALSE(core::Lists().LinkSingleFileRun);
  EXPECT_FALSE(core::Flags().LinkEditorOpen);
  EXPECT_TRUE(core::mainWindow().isVisible());
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_TRUE(dialogs_->Calls().empty());
}

}  // namespace
