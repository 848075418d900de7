// The link-list editor's list: adding from the browser, the whole folder and drops, the
// entry limit, insert mode, moves, removal, clearing, the options, the layout and closing
// the window without losing the list.
#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <vector>

#include "core/link_settings_file.h"
#include "core/linklist_file.h"
#include "core/main_window.h"
#include "link_list_editor_fixture.h"
#include "tests/support/wait.h"

namespace {

using link_list_editor_test::LinkEditorTest;
using platform::DialogCall;

// The message every way of adding shows once the list reaches its limit.
const QString kFull = QStringLiteral("これ以上登録できません");

TEST_F(LinkEditorTest, BrowserClicksAddFilesInTheirOrder) {
  MakeFiles({"a.kvz", "b.kvz", "note.txt"});
  // note.txt is made but not listed.
  EXPECT_EQ(Editor().fileList.ListCount(), 2);  // only slideshow files are offered
  ClickFile("b.kvz");
  ClickFile("a.kvz");
  ClickFile("b.kvz");  // the same file may stand twice
  // Each click appends the file's full path, so a repeated click adds a second copy.
  EXPECT_EQ(Entries(), QStringList({PathOf("b.kvz"), PathOf("a.kvz"), PathOf("b.kvz")}));
  EXPECT_EQ(Editor().countLabel.Caption(), "3");
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// The limit of 999 entries for each way of adding.
TEST_F(LinkEditorTest, TheEntryLimitHoldsForEveryWayOfAdding) {
  struct Case {
    const char* name;
    int before;
    std::function<void(const QString&)> add;
    int after;
    int messages;
    const char* title;
  };
  // The message comes when the list reaches 999, not only when an addition is refused: a click at
  // 998 goes in and still warns, a click at 997 goes in without a message, a whole folder at 995
  // takes four files and warns, and a drop at 998 takes x and leaves y out. Drops use a different
  // title than clicks and the whole folder.
  const std::vector<Case> cases = {
      {"click at 999", 999, [](const QString&) { ClickFile("f00.kvz"); }, 999, 1, "ＫＶＺリンク"},
      {"click at 998", 998, [](const QString&) { ClickFile("f00.kvz"); }, 999, 1, "ＫＶＺリンク"},
      {"click at 997", 997, [](const QString&) { ClickFile("f00.kvz"); }, 998, 0, ""},
      {"whole folder at 995", 995, [](const QString&) { Editor().onAddAllClicked(); }, 999, 1,
       "ＫＶＺリンク"},
      {"whole folder at 999", 999, [](const QString&) { Editor().onAddAllClicked(); }, 999, 1,
       "ＫＶＺリンク"},
      {"drop at 998", 998,
       [](const QString& folder) {
         Editor().onLinkListDropped({folder + "x.kvz", folder + "y.kvz"});
       },
       999, 1, "ＫＶＺリンクリスト"},
      {"drop at 999", 999,
       [](const QString& folder) { Editor().onLinkListDropped({folder + "x.kvz"}); }, 999, 1,
       "ＫＶＺリンクリスト"},
  };
  QStringList ten;
  // Ten browser files f00.kvz to f09.kvz, for example i = 3 gives "f03.kvz".
  for (int i = 0; i < 10; ++i) ten << QStringLiteral("f%1.kvz").arg(i, 2, 10, QLatin1Char('0'));
  MakeFiles(ten);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own numbered list, while the browser's files stay, so the cases do
    // not depend on one another.
    Editor().linkList.SetItems(Numbered(c.before));
    dialogs_.ClearCalls();
    c.add(Folder());
    EXPECT_EQ(Editor().linkList.ListCount(), c.after);
    // The count label is checked only in cases that added something.
    if (c.after != c.before) EXPECT_EQ(Editor().countLabel.Caption(), QString::number(c.after));
    ASSERT_EQ(static_cast<int>(dialogs_.Calls().size()), c.messages);
    if (c.messages) {
      EXPECT_EQ(dialogs_.Calls()[0].text, kFull);
      EXPECT_EQ(dialogs_.Calls()[0].title, QString::fromUtf8(c.title));
      // These limit messages use icon 0 and an OK-only button, unlike the exclamation used by the
      // move refusals.
      EXPECT_EQ(dialogs_.Calls()[0].icon, 0);
      EXPECT_EQ(dialogs_.Calls()[0].buttons, platform::kButtonsOkOnly);
    }
  }
  // The whole folder at 995 took the folder's first four files, in the browser's order.
  Editor().linkList.SetItems(Numbered(995));
  Editor().onAddAllClicked();
  // Four places were left under 999, so the whole-folder add took f00 to f03 and stopped.
  EXPECT_EQ(Entries().mid(995), QStringList({PathOf("f00.kvz"), PathOf("f01.kvz"),
                                             PathOf("f02.kvz"), PathOf("f03.kvz")}));
}

TEST_F(LinkEditorTest, DropsTakeSlideshowFilesOnly) {
  // The ending check ignores case, so c.KVZ is taken, and b.txt is left out without a message.
  Editor().onLinkListDropped({"/d/a.kvz", "/d/b.txt", "/d/c.KVZ"});
  EXPECT_EQ(Entries(), QStringList({"/d/a.kvz", "/d/c.KVZ"}));
  EXPECT_EQ(Editor().countLabel.Caption(), "2");
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// A name no list file can hold (é is not in code page 932) comes in by each way: one message
// names it, the others go in, and "保存" and the link settings file hold them.
TEST_F(LinkEditorTest, EveryWayInRefusesANameNoListFileCanHoldAndTheListSaves) {
  MakeFiles({"a.kvz", "café.kvz", "b.kvz"});
  const struct {
    const char* name;
    std::function<void()> act;
  } ways[] = {
      {"click", [] { ClickFile("café.kvz"); }},
      {"all", [] { Editor().addAllButton.DoClick(); }},
      {"drop",
       [this] {
         Editor().onLinkListDropped({PathOf("café.kvz"), PathOf("b.kvz")});
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way starts from an empty list and no recorded dialogs.
    Editor().linkList.Clear();
    dialogs_.ClearCalls();
    way.act();
    // However many names the way brings, the refused name gets exactly one message.
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].title, "登録できないファイル");
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains(PathOf("café.kvz")));
    for (const QString& entry : Entries()) EXPECT_FALSE(entry.contains(u'é'));
    // The count label counts only the entries that went in.
    EXPECT_EQ(Editor().countLabel.Caption(), QString::number(Entries().size()));

    const QStringList kept = Entries();
    dialogs_.ClearCalls();
    QString list = PathOf("saved.usl");
    core::SaveLinkListFile(list);
    core::SaveLinkSettingsFile();
    // The entries that went in can be written to both files without any message.
    EXPECT_TRUE(dialogs_.Calls().empty());
    Editor().linkList.Clear();
    core::LoadLinkSettingsFile();
    // Clearing the list and loading the settings file brings back exactly the entries that were
    // kept.
    EXPECT_EQ(Entries(), kept);
  }
}

TEST_F(LinkEditorTest, InsertModeAddsInFrontOfTheOneSelectedEntry) {
  MakeFiles({"x.kvz", "y.kvz"});
  struct Case {
    const char* name;
    QList<int> selected;
    QStringList expected;
  };
  // With exactly one selected entry the new files go in front of it in click order; with none or
  // two selected they are appended at the end.
  const std::vector<Case> cases = {
      {"one selected", {1}, {"/s/A.kvz", PathOf("x.kvz"), PathOf("y.kvz"), "/s/B.kvz", "/s/C.kvz"}},
      {"none selected", {}, {"/s/A.kvz", "/s/B.kvz", "/s/C.kvz", PathOf("x.kvz"), PathOf("y.kvz")}},
      {"two selected",
       {0, 2},
       {"/s/A.kvz", "/s/B.kvz", "/s/C.kvz", PathOf("x.kvz"), PathOf("y.kvz")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor().linkList.SetItems({"/s/A.kvz", "/s/B.kvz", "/s/C.kvz"});
    Select(c.selected);
    // Switched on in each case before the clicks, so the clicks add in insert mode.
    Editor().insertModeCheck.SetValue(1);
    ClickFile("x.kvz");
    ClickFile("y.kvz");
    EXPECT_EQ(Entries(), c.expected);
    if (c.selected.size() == 1) {
      // The selection stays on the entry the files went in front of.
      EXPECT_EQ(SelectedRows(), QList<int>({3}));
      // Row 3 is now B, which the two new files pushed down from row 1.
      EXPECT_EQ(Editor().linkList.Text(), "/s/B.kvz");
    }
  }
}

TEST_F(LinkEditorTest, MovesNeedExactlyOneSelectedEntry) {
  struct Case {
    const char* name;
    QList<int> selected;
    bool up;
    QStringList expected;
    QList<int> selectedAfter;
    const char* refusal;  // "" when no message
  };
  const QStringList abc = {"A", "B", "C"};
  // At the first or last row, a single selection is a quiet no-op; with two or no selected rows,
  // each direction warns under its own title.
  const std::vector<Case> cases = {
      {"up", {1}, true, {"B", "A", "C"}, {0}, ""},
      {"down", {1}, false, {"A", "C", "B"}, {2}, ""},
      {"up on the first", {0}, true, abc, {0}, ""},
      {"down on the last", {2}, false, abc, {2}, ""},
      {"up with two", {0, 1}, true, abc, {0, 1}, "↑移動不可"},
      {"down with none", {}, false, abc, {}, "↓移動不可"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor().linkList.SetItems(abc);
    Select(c.selected);
    dialogs_.ClearCalls();
    c.up ? Editor().upButton.DoClick() : Editor().downButton.DoClick();
    EXPECT_EQ(Entries(), c.expected);
    EXPECT_EQ(SelectedRows(), c.selectedAfter);
    // An empty refusal title marks a case that must show no message.
    if (*c.refusal) {
      ASSERT_EQ(dialogs_.Calls().size(), 1u);
      EXPECT_EQ(dialogs_.Calls()[0].text, "リストから１項目だけ選んで行ってください。");
      EXPECT_EQ(dialogs_.Calls()[0].title, QString::fromUtf8(c.refusal));
      EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
    } else {
      EXPECT_TRUE(dialogs_.Calls().empty());
    }
  }
}

TEST_F(LinkEditorTest, RemovingTheSelectionAndTheKeys) {
  platform::ListBox& list = Editor().linkList;
  list.SetItems({"1", "2", "3", "4", "5", "6"});
  Select({1, 4});
  // Rows 1 and 4, "2" and "5", are removed together.
  Editor().removeSelectedButton.DoClick();
  EXPECT_EQ(Entries(), QStringList({"1", "3", "4", "6"}));
  EXPECT_EQ(Editor().countLabel.Caption(), "4");
  Select({});
  Editor().removeSelectedButton.DoClick();
  // With nothing selected the button removes nothing, and 934 shows no message was shown for it
  // either.
  EXPECT_EQ(list.ListCount(), 4);

  // In the list, Insert toggles insert mode and Delete removes the selection.
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(&list, &insert);
  // Each Insert key press flips the check: on after the first, off after the second.
  EXPECT_EQ(Editor().insertModeCheck.Value(), 1);
  QApplication::sendEvent(&list, &insert);
  EXPECT_EQ(Editor().insertModeCheck.Value(), 0);
  Select({0});
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&list, &del);
  // Delete removed row 0, "1", from the four left.
  EXPECT_EQ(Entries(), QStringList({"3", "4", "6"}));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// In a long list the user's place survives the list's commands: after a removal or a move
// the same row stands at the top of the view; an insertion scrolls one line on, as every
// addition does.
TEST_F(LinkEditorTest, TheViewStaysWhereTheUserHadItAfterRemovingMovingAndInserting) {
  MakeFiles({"x.kvz"});
  schedule::LinkListEditor& e = Editor();
  platform::ListBox& list = e.linkList;
  e.Show();
  const QStringList numbered = Numbered(60);
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;
    QList<int> selected;
    QString row23;
  };
  // Removal leaves no selection and moves row 24 up into row 23; ↑ and ↓ swap row 23 with its
  // neighbour and the selection follows to row 22 or 24; an inserted file takes row 23, pushes the
  // selected entry to row 24 and scrolls the top from 20 to 21.
  const Case cases[] = {
      {"選択取消 of row 23", [&] { e.removeSelectedButton.DoClick(); }, 20, {}, numbered[24]},
      {"the Delete key on row 23",
       [&] {
         QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
         QApplication::sendEvent(&list, &del);
       },
       20,
       {},
       numbered[24]},
      {"↑ on row 23", [&] { e.upButton.DoClick(); }, 20, {22}, numbered[22]},
      {"↓ on row 23", [&] { e.downButton.DoClick(); }, 20, {24}, numbered[24]},
      {"a file in insert mode in front of row 23",
       [&] {
         e.insertModeCheck.SetValue(1);
         ClickFile("x.kvz");
         e.insertModeCheck.SetValue(0);
       },
       21,
       {24},
       PathOf("x.kvz")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.SetItems(numbered);
    // Pending events run between steps so that both TopIndex and the row under the top-left pixel
    // reflect each change.
    platform::ProcessPendingEvents();
    list.SetTopIndex(20);
    Select({23});
    platform::ProcessPendingEvents();
    // The row drawn at the top-left corner must match before acting, so the test starts from a
    // view that is really scrolled to row 20.
    ASSERT_EQ(list.indexAt(QPoint(2, 2)).row(), 20);
    c.act();
    platform::ProcessPendingEvents();
    EXPECT_EQ(list.TopIndex(), c.top);
    EXPECT_EQ(list.indexAt(QPoint(2, 2)).row(), c.top) << "the row shown at the top";
    EXPECT_EQ(SelectedRows(), c.selected);
    // value returns an empty string if row 23 no longer exists.
    EXPECT_EQ(Entries().value(23), c.row23);
  }
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(LinkEditorTest, ClearingTheListAsksFirstAndForgetsTheFile) {
  // An empty list is cleared without a question.
  Editor().onClearAllClicked();  // empty: nothing is asked
  EXPECT_TRUE(dialogs_.Calls().empty());

  Editor().linkList.SetItems({"/a.kvz", "/b.kvz"});
  Editor().SetCaption(schedule::LinkEditorCaption("/l/x.usl"));
  core::Paths().LinkListFilePath = "/l/x.usl";
  core::Paths().LinkListFileName = "x.usl";
  // Row 1 of the committed link table, which clearing the editor must not touch.
  core::Lists().LinkListEntries[1] = "/kept.kvz";
  dialogs_.Answer(platform::kAnswerNo);
  Editor().clearAllButton.DoClick();
  EXPECT_EQ(Editor().linkList.ListCount(), 2);
  // Answering No keeps both the entries and the current file.
  EXPECT_EQ(core::Paths().LinkListFilePath, "/l/x.usl");

  dialogs_.Answer(platform::kAnswerYes);
  Editor().clearAllButton.DoClick();
  // One question per click: the first answered No and the second Yes.
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].text, "ＫＶＺリンクリストをすべて消去しますか ?");
  EXPECT_EQ(dialogs_.Calls()[1].title, "一括取消");
  EXPECT_EQ(dialogs_.Calls()[1].icon, platform::kIconQuestion);
  EXPECT_EQ(Editor().linkList.ListCount(), 0);
  EXPECT_EQ(Editor().countLabel.Caption(), "0");
  EXPECT_EQ(Editor().Caption(), schedule::LinkEditorCaptionNoFile());
  // Clearing also forgets the file, so the caption drops the file name.
  EXPECT_TRUE(core::Paths().LinkListFilePath.isEmpty());
  EXPECT_TRUE(core::Paths().LinkListFileName.isEmpty());
  EXPECT_EQ(core::Lists().LinkListEntries[1], "/kept.kvz");  // the link table waits for a commit
}

TEST_F(LinkEditorTest, OptionsTakeEffectAtOnce) {
  // Each check writes its setting at once; while the editor is not marked shown, turning auto
  // start on shows no notice.
  Editor().autoStartCheck.SetValue(1);  // not shown yet: no notice
  EXPECT_TRUE(core::Settings().LinkAutoStart);
  EXPECT_TRUE(dialogs_.Calls().empty());
  Editor().autoStartCheck.SetValue(0);
  core::Flags().LinkEditorShown = true;
  Editor().autoStartCheck.SetValue(1);
  // Once the editor counts as shown, turning auto start on shows a notice with this title.
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ＫＶＺリンクオートスタートあり");
  Editor().autoStartCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().LinkAutoStart);
  Editor().repeatCheck.SetValue(1);
  EXPECT_TRUE(core::Settings().LinkRepeat);
  Editor().repeatCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().LinkRepeat);
  // The keep-at-end option is not visible in this editor.
  EXPECT_FALSE(Editor().keepAtEndCheck.isVisibleTo(&Editor()));
}

TEST_F(LinkEditorTest, TheWindowKeepsItsSmallestSizeAndItsColumns) {
  // Twips land on whole pixels: 15 twips either way.
  schedule::LinkListEditor& e = Editor();
  e.Show();
  // Asking for 8000 × 4000 is below the smallest size, so the window stays at about 9590 × 5660.
  e.Move(e.Left(), e.Top(), 8000, 4000);
  platform::ProcessPendingEvents();
  EXPECT_NEAR(e.Width(), 9590, 15);
  EXPECT_NEAR(e.Height(), 5660, 15);
  e.Move(e.Left(), e.Top(), 12000, 8000);
  platform::ProcessPendingEvents();
  const int w = e.Width();
  const int h = e.Height();
  EXPECT_NEAR(w, 12000, 15);
  // The right-hand controls follow the right edge: at a width of 12000 the start button sits at
  // about 10330.
  EXPECT_NEAR(e.startButton.Left(), w - 1670, 15);
  EXPECT_NEAR(e.distributionSaveButton.Left(), w - 1670, 15);
  EXPECT_NEAR(e.autoStartCheck.Left(), w - 1490, 15);
  EXPECT_NEAR(e.runSelectedButton.Top(), h - 1220, 15);
  // The list grows with the window, for example 12000 - 4475 = 7525 wide.
  EXPECT_NEAR(e.linkList.Width(), w - 4475, 15);
  EXPECT_NEAR(e.linkList.Height(), h - 1820, 15);
  EXPECT_NEAR(e.fileList.Height(), h - 3980, 15);
  EXPECT_EQ(e.folderList.Left(), 120);  // the browser column stays
}

TEST_F(LinkEditorTest, ShownUntilHiddenOrMinimised) {
  schedule::LinkListEditor& e = Editor();
  e.Show();
  // The shown flag is set some time after Show, so the test waits for it.
  ASSERT_TRUE(test_support::WaitFor([] { return core::Flags().LinkEditorShown; }));
  // A message box of its own does not count as leaving the window.
  e.autoStartCheck.SetValue(1);
  EXPECT_TRUE(core::Flags().LinkEditorShown);
  e.showMinimized();
  platform::ProcessPendingEvents();
  // Minimising clears the flag and restoring sets it again.
  EXPECT_FALSE(core::Flags().LinkEditorShown);
  e.showNormal();
  ASSERT_TRUE(test_support::WaitFor([] { return core::Flags().LinkEditorShown; }));
  e.Hide();
  // Hide clears the flag without any wait.
  EXPECT_FALSE(core::Flags().LinkEditorShown);
}

TEST_F(LinkEditorTest, TheCloseBoxKeepsTheListThroughARestart) {
  schedule::LinkListEditor& e = Editor();
  const QStringList shows = {"/旅/a.kvz", "/旅/b.kvz", "/旅/c.kvz"};
  e.linkList.SetItems(shows);
  core::mainWindow().Hide();
  e.Show();
  ASSERT_TRUE(test_support::WaitFor([] { return core::Flags().LinkEditorShown; }));
  e.close();
  platform::ProcessPendingEvents();

  // The close box hides the editor and brings the main window back, asking nothing.
  ASSERT_EQ(schedule::LinkListEditorIfLoaded(), &e);  // hidden, not unloaded
  EXPECT_FALSE(e.isVisible());
  EXPECT_TRUE(core::mainWindow().isVisible());
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_FALSE(core::Flags().LinkEditorOpen);
  // The three entries are committed at indexes 1 to 3, with the end index one past the last.
  EXPECT_EQ(core::Lists().LinkEndIndex, 4);
  EXPECT_EQ(core::Lists().LinkListEntries[3], "/旅/c.kvz");

  // Exit writes the list; the next run reads it back into a fresh editor.
  core::SaveLinkSettingsFile();
  e.Unload();
  platform::DestroyPendingNow();
  core::LoadLinkSettingsFile();
  EXPECT_EQ(Entries(), shows);
  Editor().Show();  // the count shows once the window paints
  ASSERT_TRUE(test_support::WaitFor([] { return core::Flags().LinkEditorShown; }));
  // After the settings file is saved, the editor unloaded and the file loaded again, the entries
  // come back; the count label is checked only after the window is shown.
  EXPECT_EQ(Editor().countLabel.Caption(), "3");
}

TEST_F(LinkEditorTest, UnloadingAShownEditorAsksToSave) {
  schedule::LinkListEditor& e = Editor();
  e.linkList.SetItems({"/a.kvz"});
  core::Flags().LinkEditorShown = true;
  dialogs_.Answer(platform::kAnswerNo);
  e.Unload();
  // Unloading while the editor is marked shown asks once whether to save; after the No answer the
  // main window is visible.
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, "ＫＶＺリンクリストを保存しますか ?");
  EXPECT_TRUE(core::mainWindow().isVisible());
}

}  // namespace
