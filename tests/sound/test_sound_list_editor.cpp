// The sound list editor as a user drives it: adding from the file list, all at once and by
// dropping, the limit, insert mode, removing and moving, OK and cancel, the options, the
// window's size, and the test play with its stop and its close.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "core/sound_modes.h"
#include "core/soundlist_file.h"
#include "platform/listname.h"
#include "tests/sound/sound_test_support.h"

namespace {

using soundtest::BackgroundPlayer;
using soundtest::SoundTest;

// The table's actions reach the window and the helpers: all public.
class SoundListEditorTest : public SoundTest {
 public:
  // Any sound-list file and any loaded editor are removed first, so each test starts from a fresh
  // editor with an empty list.
  void SetUp() override {
    SoundTest::SetUp();
    QFile::remove(core::SoundListFilePath());
    if (sound::SoundListEditor* old = sound::SoundListEditorIfLoaded()) old->Unload();
    platform::DestroyPendingNow();
    w_ = &sound::soundListEditor();
    // A folder with three sound files and one of another kind.
    for (const char* name : {"a.wav", "b.mid", "c.mp3"}) WriteFile(QString::fromLatin1(name));
    WriteFile(QStringLiteral("notes.txt"));
    // Pointing the folder list at the test folder fills fileList with its files.
    w_->folderList.SetPath(dir_.path());
    dialogs_.ClearCalls();
  }
  void TearDown() override {
    if (sound::SoundListEditor* w = sound::SoundListEditorIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    QFile::remove(core::SoundListFilePath());
    SoundTest::TearDown();
  }
  void WriteFile(const QString& name) {
    QFile f(File(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each file gets 61 bytes of digits, so none of them is the 44-byte file that test play skips.
    f.write("0123456789012345678901234567890123456789012345678901234567890");
  }
  // P builds paths from Latin-1 names and U from UTF-8 names; U is needed for names such as
  // café.wav.
  QString P(const char* name) const { return File(QString::fromLatin1(name)); }
  QString U(const char* name) const { return File(QString::fromUtf8(name)); }
  QStringList Entries() const { return w_->soundList.Items(); }
  // Replaces the whole selection with the given rows.
  void Select(std::initializer_list<int> rows) {
    w_->soundList.selectionModel()->clearSelection();
    for (int r : rows) w_->soundList.SetSelected(r, true);
  }
  // Setting the list index of a fileList row is how a click adds that file to the sound list.
  void ClickFile(const char* name) {
    for (int i = 0; i < w_->fileList.ListCount(); ++i)
      if (w_->fileList.List(i) == QLatin1String(name)) w_->fileList.SetListIndex(i);
  }

  sound::SoundListEditor* w_ = nullptr;
};

// One edit: the starting entries, the rows selected, insert mode, the action, and the entries
// expected afterwards, which also fix the count label.
struct EditCase {
  const char* name;
  QStringList start;  // file names in the test folder ("" for none)
  std::vector<int> selected;
  bool insert;
  std::function<void(SoundListEditorTest&)> act;
  QStringList expected;  // file names in the test folder
};

class SoundListEditorEdits : public SoundListEditorTest,
                             public ::testing::WithParamInterface<EditCase> {};

TEST_P(SoundListEditorEdits, ChangeTheListAndItsCount) {
  const EditCase& c = GetParam();
  QStringList start;
  for (const QString& n : c.start) start << File(n);
  w_->soundList.SetItems(start);
  w_->onPaint();  // the count a painted window shows
  for (int r : c.selected) w_->soundList.SetSelected(r, true);
  // Insert mode is set after the selection, so the action sees both.
  w_->insertModeCheck.SetValue(c.insert ? 1 : 0);
  c.act(*this);
  QStringList expected;
  for (const QString& n : c.expected) expected << File(n);
  EXPECT_EQ(Entries(), expected);
  // The count label must follow every edit, including edits that change nothing.
  EXPECT_EQ(w_->countLabel.Caption(), QString::number(expected.size()));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

const auto kClickB = [](SoundListEditorTest& t) { t.ClickFile("b.mid"); };
const auto kAllFiles = [](SoundListEditorTest& t) { t.w_->addAllButton.DoClick(); };
const auto kDrop = [](SoundListEditorTest& t) {
  // None of these files exist; the drop takes names by extension, whatever their case, so y.jpg is
  // left out and folder.mp3 is taken as a file name.
  emit t.w_->soundList.FilesDropped({t.P("x.WAV"), t.P("y.jpg"), t.P("z.Mid"), t.P("folder.mp3")});
};
const auto kRemove = [](SoundListEditorTest& t) { t.w_->removeSelectedButton.DoClick(); };
const auto kUp = [](SoundListEditorTest& t) { t.w_->upButton.DoClick(); };
const auto kDown = [](SoundListEditorTest& t) { t.w_->downButton.DoClick(); };

// In insert mode with one row selected, a new file goes in front of it; with two selected it is
// appended. Adding all files keeps the file list's order and leaves out notes.txt. Removing with
// nothing selected, and moving the first row up or the last down, change nothing and show no
// message.
INSTANTIATE_TEST_SUITE_P(
    Edits, SoundListEditorEdits,
    ::testing::Values(
        EditCase{"ClickAppends", {"e1"}, {}, false, kClickB, {"e1", "b.mid"}},
        EditCase{"ClickInsertsBeforeTheOneSelected",
                 {"e1", "e2"},
                 {1},
                 true,
                 kClickB,
                 {"e1", "b.mid", "e2"}},
        EditCase{"InsertWithTwoSelectedAppends",
                 {"e1", "e2"},
                 {0, 1},
                 true,
                 kClickB,
                 {"e1", "e2", "b.mid"}},
        EditCase{
            "AllFilesInListOrder", {"e1"}, {}, false, kAllFiles, {"e1", "a.wav", "b.mid", "c.mp3"}},
        EditCase{"AllFilesInFrontOfTheSelected",
                 {"e1", "e2"},
                 {0},
                 true,
                 kAllFiles,
                 {"a.wav", "b.mid", "c.mp3", "e1", "e2"}},
        EditCase{"DropTakesSoundNamesOnly", {}, {}, false, kDrop, {"x.WAV", "z.Mid", "folder.mp3"}},
        EditCase{"RemoveSelected", {"e1", "e2", "e3", "e4"}, {1, 3}, false, kRemove, {"e1", "e3"}},
        EditCase{"RemoveNothingSelected", {"e1"}, {}, false, kRemove, {"e1"}},
        EditCase{"MoveUp", {"e1", "e2", "e3"}, {2}, false, kUp, {"e1", "e3", "e2"}},
        EditCase{"MoveUpTheFirstDoesNothing", {"e1", "e2"}, {0}, false, kUp, {"e1", "e2"}},
        EditCase{"MoveDown", {"e1", "e2", "e3"}, {0}, false, kDown, {"e2", "e1", "e3"}},
        EditCase{"MoveDownTheLastDoesNothing", {"e1", "e2"}, {1}, false, kDown, {"e1", "e2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Insert mode keeps a series in order: c.mp3 then a.wav both go in front of e2, and the selection
// follows e2 to row 3.
TEST_F(SoundListEditorTest, InsertModeKeepsASeriesInTheOrderAddedAndTheSelectionFollowsAMove) {
  w_->soundList.SetItems({P("e1"), P("e2")});
  w_->soundList.SetSelected(1, true);
  w_->insertModeCheck.SetValue(1);
  ClickFile("c.mp3");
  ClickFile("a.wav");
  EXPECT_EQ(Entries(), QStringList({P("e1"), P("c.mp3"), P("a.wav"), P("e2")}));
  EXPECT_TRUE(w_->soundList.Selected(3));
  EXPECT_EQ(w_->soundList.SelCount(), 1);
  // Insert toggles insert mode on the list.
  int key = platform::kKeyInsert;
  // The Insert key on the list turns insert mode off.
  emit w_->soundList.KeyDown(key, 0);
  EXPECT_EQ(w_->insertModeCheck.Value(), 0);
  // Up moves e2 from row 3 to row 2, and the selection goes with it.
  w_->upButton.DoClick();
  EXPECT_EQ(Entries(), QStringList({P("e1"), P("c.mp3"), P("e2"), P("a.wav")}));
  EXPECT_TRUE(w_->soundList.Selected(2));
  EXPECT_FALSE(w_->soundList.Selected(3));
  // Delete removes the selection.
  key = platform::kKeyDelete;
  // The Delete key removes the selected e2.
  emit w_->soundList.KeyDown(key, 0);
  EXPECT_EQ(Entries(), QStringList({P("e1"), P("c.mp3"), P("a.wav")}));
}

// In a long list the user's place survives the list's commands: after a removal or a move
// the same row stands at the top of the view; an insertion scrolls one line on, as every
// addition does.
TEST_F(SoundListEditorTest, TheViewStaysWhereTheUserHadItAfterRemovingMovingAndInserting) {
  // Shown so the list has a real viewport for TopIndex and indexAt.
  w_->Show();
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;
    std::vector<int> selected;
    QString row23;
  };
  // Each case starts from e0 to e59 with row 20 at the top and row 23 selected. Removing, or the
  // Delete key, leaves e24 in row 23 and nothing selected. Up moves e23 to row 22 and down moves
  // it to row 24, taking the selection along. Inserting a.wav in front of row 23 pushes e23 and
  // the selection to row 24 and scrolls the top to 21.
  const Case cases[] = {
      {"選択取消 of row 23", [&] { w_->removeSelectedButton.DoClick(); }, 20, {}, P("e24")},
      {"the Delete key on row 23",
       [&] {
         QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
         QApplication::sendEvent(&w_->soundList, &del);
       },
       20,
       {},
       P("e24")},
      {"↑ on row 23", [&] { w_->upButton.DoClick(); }, 20, {22}, P("e22")},
      {"↓ on row 23", [&] { w_->downButton.DoClick(); }, 20, {24}, P("e24")},
      {"a file in insert mode in front of row 23",
       [&] {
         w_->insertModeCheck.SetValue(1);
         ClickFile("a.wav");
         w_->insertModeCheck.SetValue(0);
       },
       21,
       {24},
       P("a.wav")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList entries;
    for (int i = 0; i < 60; ++i) entries << P("e") + QString::number(i);
    w_->soundList.SetItems(entries);
    // Pending events are processed so layout and scrolling are done before TopIndex is set and
    // before the check.
    platform::ProcessPendingEvents();
    w_->soundList.SetTopIndex(20);
    Select({23});
    w_->soundList.SetListIndex(23);
    platform::ProcessPendingEvents();
    // indexAt at the view's top-left corner reads the row actually drawn at the top, not just the
    // stored TopIndex.
    ASSERT_EQ(w_->soundList.indexAt(QPoint(2, 2)).row(), 20);
    c.act();
    platform::ProcessPendingEvents();
    EXPECT_EQ(w_->soundList.TopIndex(), c.top);
    EXPECT_EQ(w_->soundList.indexAt(QPoint(2, 2)).row(), c.top) << "the row shown at the top";
    EXPECT_EQ(w_->soundList.SelectedRows(), c.selected);
    // value(23) gives an empty string if the list had shrunk below 24 rows.
    EXPECT_EQ(Entries().value(23), c.row23);
  }
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(SoundListEditorTest, MovingWithoutExactlyOneSelectedWarns) {
  w_->soundList.SetItems({P("e1"), P("e2"), P("e3")});
  // Up with no row selected and down with two selected are both refused, each with its own title,
  // and the list is unchanged.
  w_->upButton.DoClick();
  Select({0, 1});
  w_->downButton.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("↑移動不可"));
  EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("↓移動不可"));
  EXPECT_EQ(dialogs_.Calls()[1].text, QStringLiteral("リストから１項目だけ選んで行ってください。"));
  EXPECT_EQ(dialogs_.Calls()[1].icon, platform::kIconExclamation);
  EXPECT_EQ(Entries(), QStringList({P("e1"), P("e2"), P("e3")}));
}

TEST_F(SoundListEditorTest, TheEntryThatReachesTheLimitIsAddedThenEveryAdditionIsRefused) {
  QStringList many;
  // Fills the list to one short of the limit, so the click on a.wav takes the last place.
  for (int i = 0; i < sound::kSoundListLimit - 1; ++i) many << QStringLiteral("/m/%1.wav").arg(i);
  w_->soundList.SetItems(many);
  ClickFile("a.wav");
  EXPECT_EQ(w_->soundList.ListCount(), sound::kSoundListLimit);
  // Every addition after that is refused: the click on b.mid, all files, then the drop.
  ClickFile("b.mid");
  w_->addAllButton.DoClick();
  EXPECT_TRUE(w_->SoundListFullStop);
  emit w_->soundList.FilesDropped({P("x.wav")});
  EXPECT_EQ(w_->soundList.ListCount(), sound::kSoundListLimit);
  EXPECT_EQ(w_->soundList.List(sound::kSoundListLimit - 1), P("a.wav"));
  // Four messages in all, each with the same text and icon 0; only the last one, from the drop,
  // carries the list title.
  const QStringList expected = {QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"), QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"),
                                QStringLiteral("ｽﾗｲﾄﾞｼｮｰ"), QStringLiteral("WAV,MID,MP3リスト")};
  EXPECT_EQ(Titles(), expected);
  for (const auto& call : dialogs_.Calls()) {
    EXPECT_EQ(call.text, QStringLiteral("これ以上登録できません"));
    EXPECT_EQ(call.icon, 0);
  }
}

// A name no list file can hold ("café": é is not in code page 932; a line end) comes in by
// each way into the list: one message names each, the others go in, and OK writes them to
// the sound-list file, which reads them back.
struct RefusedCase {
  const char* name;
  std::function<void(SoundListEditorTest&)> act;
  QStringList refused;   // file names in the test folder
  QStringList expected;  // file names in the test folder
};

class SoundListEditorRefuses : public SoundListEditorTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SoundListEditorRefuses, NamesTheFileAndOkSavesTheOthers) {
  const RefusedCase& c = GetParam();
  // café.wav is written after SetUp, so the file list must be refreshed to show it.
  WriteFile(QStringLiteral("café.wav"));
  w_->fileList.Refresh();
  w_->Show();
  c.act(*this);

  // One message for the whole action, listing each refused name in the form PathForMessage gives.
  ASSERT_EQ(Titles(), QStringList({"登録できないファイル"}));
  const QString text = dialogs_.Calls()[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("次のファイルはリストに登録できません。")))
      << text.toStdString();
  for (const QString& n : c.refused)
    EXPECT_TRUE(text.contains(platform::PathForMessage(File(n)))) << n.toStdString();
  QStringList expected;
  for (const QString& n : c.expected) expected << File(n);
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(w_->countLabel.Caption(), QString::number(expected.size()));

  dialogs_.ClearCalls();
  // OK must ask nothing. Clearing the list and loading the file back then gives the same entries
  // and count, so the accepted names were written to the file.
  w_->okButton.DoClick();
  EXPECT_TRUE(dialogs_.Calls().empty()) << Titles().join(u',').toStdString();
  ASSERT_TRUE(QFile::exists(core::SoundListFilePath()));
  w_->soundList.Clear();
  core::LoadSoundListFile();
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(core::Lists().SoundListCount, expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SoundListEditorRefuses,
    ::testing::Values(RefusedCase{"Click",
                                  [](SoundListEditorTest& t) {
                                    // a.wav is clicked first, then café.wav, so only the second is
                                    // refused.
                                    t.ClickFile("a.wav");
                                    for (int i = 0; i < t.w_->fileList.ListCount(); ++i)
                                      if (t.w_->fileList.List(i) == QStringLiteral("café.wav"))
                                        t.w_->fileList.SetListIndex(i);
                                  },
                                  {"café.wav"},
                                  {"a.wav"}},
                      RefusedCase{"AllFiles",
                                  [](SoundListEditorTest& t) { t.w_->addAllButton.DoClick(); },
                                  {"café.wav"},
                                  {"a.wav", "b.mid", "c.mp3"}},
                      RefusedCase{"Drop",
                                  [](SoundListEditorTest& t) {
                                    // The drop mixes two names that cannot be held with two
                                    // ordinary ones; the ordinary ones go in, and the other two
                                    // are named in one message.
                                    emit t.w_->soundList.FilesDropped(
                                        {t.P("x.wav"), t.U("café.wav"), t.U("two\nlines.mp3"),
                                         t.P("z.mid")});
                                  },
                                  {"café.wav", "two\nlines.mp3"},
                                  {"x.wav", "z.mid"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundListEditorTest, ADropOneShortOfTheLimitAddsTheFirstAndStops) {
  QStringList many;
  for (int i = 0; i < sound::kSoundListLimit - 1; ++i) many << QStringLiteral("/m/%1.wav").arg(i);
  w_->soundList.SetItems(many);
  // One short of the limit, x.wav takes the last place; y.wav and z.wav are refused with one
  // message under the list title, and the full flag is set.
  emit w_->soundList.FilesDropped({P("x.wav"), P("y.wav"), P("z.wav")});
  EXPECT_EQ(w_->soundList.ListCount(), sound::kSoundListLimit);
  EXPECT_EQ(w_->soundList.List(sound::kSoundListLimit - 1), P("x.wav"));
  EXPECT_EQ(Titles(), QStringList({"WAV,MID,MP3リスト"}));
  EXPECT_TRUE(w_->SoundListFullStop);
}

TEST_F(SoundListEditorTest, OkCommitsTheListAndWritesTheFileAndCancelReadsItBack) {
  w_->Show();
  w_->soundList.SetItems({P("a.wav"), P("b.mid")});
  // OK stores a count of 2 and puts b.mid at index 2, so the stored entries start at index 1. It
  // also hides the window, ends the test play and sets the stop request.
  w_->okButton.DoClick();
  const core::ListState& lists = core::Lists();
  EXPECT_EQ(lists.SoundListCount, 2);
  EXPECT_EQ(lists.SoundListEntries[2], P("b.mid"));
  EXPECT_FALSE(w_->Visible());
  EXPECT_FALSE(core::Sound().ListTestPlayActive);
  EXPECT_TRUE(core::Sound().PlaybackStopRequested);

  // Edits, an option, then cancel: the file's entries come back, the option stays.
  w_->soundList.AddItem(P("c.mp3"));
  w_->fromSelectionCheck.SetValue(1);
  w_->cancelButton.DoClick();
  EXPECT_EQ(Entries(), QStringList({P("a.wav"), P("b.mid")}));
  EXPECT_TRUE(core::Settings().SoundListFromSelection);

  // An empty list commits a count of 0 and a file that says so.
  w_->soundList.Clear();
  w_->okButton.DoClick();
  EXPECT_EQ(lists.SoundListCount, 0);
  QFile file(core::SoundListFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("WAV3.4\r\n 0 \r\n"));
}

TEST_F(SoundListEditorTest, ClearAllAsksUnlessEmptyAndNoKeepsTheList) {
  // Clearing an empty list asks nothing.
  w_->clearAllButton.DoClick();
  EXPECT_TRUE(dialogs_.Calls().empty());
  w_->soundList.SetItems({P("a.wav")});
  // Play is forced on so the test can see the clear turn it off.
  w_->playButton.SetEnabled(true);
  dialogs_.Answer(platform::kAnswerNo);
  // No keeps the entry and Yes clears it; afterwards the count label reads 0 and play is off,
  // after exactly two questions.
  w_->clearAllButton.DoClick();
  EXPECT_EQ(w_->soundList.ListCount(), 1);
  dialogs_.Answer(platform::kAnswerYes);
  w_->clearAllButton.DoClick();
  EXPECT_EQ(w_->soundList.ListCount(), 0);
  EXPECT_EQ(w_->countLabel.Caption(), QStringLiteral("0"));
  EXPECT_FALSE(w_->playButton.Enabled());
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("ＷＡＶ、ＭＩＤ、ＭＰ３リストをすべて消去しますか ?"));
}

struct ModeBoxCase {
  short mode;
  int tick;  // the box's new state
  short expected;
};

TEST_F(SoundListEditorTest, SoundEffectBoxSetsTheModeWithItsMenu) {
  // Each case gives the mode, the box's new state and the mode expected: ticking from 3 or from 7
  // gives 6, unticking at 6 gives 9, and unticking at 3 leaves 3.
  const ModeBoxCase cases[] = {{3, 1, 6}, {7, 1, 6}, {6, 0, 9}, {3, 0, 3}};
  core::MainWindow& main = soundtest::Main();
  for (const ModeBoxCase& c : cases) {
    // The box is first set to the opposite state, so SetValue(c.tick) below always changes it.
    w_->soundEffectCheck.SetValue(c.tick == 1 ? 0 : 1);
    core::Settings().SoundMode = core::SoundModeOfNumber(c.mode);
    // The menu checks match the mode; the CD menu is enabled and sound paused beforehand, so the
    // test can see the box turn the CD menu off and set the pause to the box's opposite.
    for (int i = 0; i < main.soundModeMenu.Count(); ++i)
      main.soundModeMenu[i].SetChecked(i == c.mode);
    main.cdMenu.SetEnabled(true);
    core::Sound().SoundPaused = true;
    w_->soundEffectCheck.SetValue(c.tick);
    EXPECT_EQ(core::SoundModeNumber(core::Settings().SoundMode), c.expected) << c.mode;
    EXPECT_EQ(main.soundModeMenu.CheckedIndex(), c.expected) << c.mode;
    EXPECT_FALSE(main.cdMenu.Enabled()) << c.mode;
    EXPECT_EQ(core::Sound().SoundPaused, c.tick != 1) << c.mode;
  }
}

TEST_F(SoundListEditorTest, SlideshowFileBoxExplainsOnlyWhenItWasOff) {
  // Ticking the box while the setting is off sets it and shows one explanation.
  w_->saveInSlideshowFileCheck.SetValue(1);
  EXPECT_TRUE(core::Settings().SoundListInSlideshowFile);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ＫＶＺファイル保存あり"));
  w_->saveInSlideshowFileCheck.SetValue(0);
  // The setting is true while the box is off, so ticking the box again shows no second message.
  core::Settings().SoundListInSlideshowFile = true;  // restored by a settings reader
  w_->saveInSlideshowFileCheck.SetValue(1);
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
  // The WAV-sync box keeps the menu in step.
  w_->linkedWavSyncCheck.SetValue(1);
  w_->linkedWavSyncCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().WavSync);
  EXPECT_EQ(soundtest::Main().wavSyncMenu.CheckedIndex(), 1);
}

TEST_F(SoundListEditorTest, LoadInSoundListModeTicksTheBoxAndClearsThePause) {
  // Unloading lets the next soundListEditor() build a new window under sound-list mode with sound
  // paused.
  w_->Unload();
  platform::DestroyPendingNow();
  core::Settings().SoundMode = core::ShowSound::SoundList;
  core::Sound().SoundPaused = true;
  sound::SoundListEditor& fresh = sound::soundListEditor();
  EXPECT_EQ(fresh.soundEffectCheck.Value(), 1);
  EXPECT_FALSE(core::Sound().SoundPaused);
  EXPECT_FALSE(fresh.playButton.Enabled());
  EXPECT_TRUE(fresh.addAllButton.Enabled());
  // w_ now points at the live window instead of the unloaded one.
  w_ = &fresh;
}

TEST_F(SoundListEditorTest, TheWindowKeepsItsLeastSize) {
  w_->Show();
  // 5000 by 3000 is below the least size, and the window ends at 9690 by 5760.
  w_->Move(0, 0, 5000, 3000);
  EXPECT_TRUE(
      soundtest::WaitFor([&] { return w_->Width() == 9690 && w_->Height() == 5760; }, 2000));
  EXPECT_EQ(w_->Width(), 9690);
  EXPECT_EQ(w_->Height(), 5760);
  // This grows the window by 2310 in width and 1500 in height over the least size.
  w_->Move(0, 0, 12000, 7260);
  EXPECT_TRUE(soundtest::WaitFor([&] { return w_->Width() == 12000; }, 2000));
  // The right column and the list keep their distance from the window's right edge.
  EXPECT_EQ(w_->okButton.Left(), 8040 - 600 + 12000 - 9690);
  EXPECT_EQ(w_->addAllButton.Top(), 4440 + 7260 - 5760);
  EXPECT_EQ(w_->soundList.Width(), 5295 - 600 + 12000 - 9690);
  EXPECT_EQ(w_->playingFileBox.Left(), 6360 + 12000 - 9690);
}

// ---- test play ---------------------------------------------------------------------------

class TestPlay : public SoundListEditorTest {
 protected:
  void SetUp() override {
    SoundListEditorTest::SetUp();
    // started_ records each file name as the background player enters the playing state; watch_ is
    // the connection's context, and TearDown disconnects by it.
    QObject::connect(&BackgroundPlayer(), &platform::MediaPlayer::PlayStateChanged, &watch_,
                     [this](int s) {
                       if (s == platform::kPlayStatePlaying)
                         started_ << QFileInfo(BackgroundPlayer().URL()).fileName();
                     });
  }
  void TearDown() override {
    QObject::disconnect(&BackgroundPlayer(), nullptr, &watch_, nullptr);
    SoundListEditorTest::TearDown();
  }
  QObject watch_;
  QStringList started_;
};

TEST_F(TestPlay, PlaysTheSelectedEntriesFromTheTopAndSkipsTheEmptyWav) {
  core::Settings().SoundMode = core::ShowSound::Silent;
  QFile empty(File(QStringLiteral("empty.wav")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  // A 44-byte file of 'R', the kind of empty WAV that test play skips.
  empty.write(QByteArray(44, 'R'));
  empty.close();
  w_->soundList.SetItems(
      {Wav("one.wav", 200), Wav("skip.wav", 200), File("empty.wav"), Wav("two.wav", 200)});
  // Rows 0, 2 and 3 are selected: skip.wav is left unselected and empty.wav is skipped silently,
  // so only one.wav and then two.wav play, from the top down.
  Select({0, 2, 3});
  w_->playButton.DoClick();
  EXPECT_EQ(started_, QStringList({"one.wav", "two.wav"}));
  EXPECT_TRUE(dialogs_.Calls().empty());
  // The end steps: buttons back, the list usable, the playing name hidden.
  EXPECT_TRUE(w_->okButton.Enabled());
  EXPECT_TRUE(w_->playButton.Enabled());
  EXPECT_FALSE(w_->stopButton.Enabled());
  EXPECT_TRUE(w_->soundList.isEnabled());
  EXPECT_FALSE(w_->playingFileBox.Visible());
  EXPECT_FALSE(w_->playingLabel.Visible());
  // After the end, the test-play flag stays set and holds the last file played.
  EXPECT_TRUE(core::Sound().ListTestPlayActive);
  EXPECT_EQ(core::Sound().ListTestPlayFile, File("two.wav"));
}

TEST_F(TestPlay, AMissingEntryWarnsAndEndsTheTestPlay) {
  // gone.wav is never written: after one.wav it raises the read error, and two.wav never starts.
  w_->soundList.SetItems({Wav("one.wav", 200), P("gone.wav"), Wav("two.wav", 200)});
  Select({0, 1, 2});
  w_->playButton.DoClick();
  EXPECT_EQ(started_, QStringList({"one.wav"}));
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ファイル読込エラー"));
  EXPECT_EQ(dialogs_.Calls()[0].text,
            P("gone.wav") + QStringLiteral("\r\nファイルが読み込めません。"
                                           "\r\nリストから削除して下さい。"));
  EXPECT_TRUE(w_->okButton.Enabled());
}

TEST_F(TestPlay, StopEndsItWhileTheEntryPlays) {
  w_->soundList.SetItems({Wav("long.wav", 5000), Wav("next.wav", 200)});
  Select({0, 1});
  bool lockedWhilePlaying = false;
  QTimer poll;
  // The poll waits until the player is playing and stop is enabled, records the lock, then presses
  // stop; playButton.DoClick returns only after that.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (BackgroundPlayer().PlayState() != platform::kPlayStatePlaying || !w_->stopButton.Enabled())
      return;
    lockedWhilePlaying = !w_->okButton.Enabled() && !w_->playButton.Enabled() &&
                         !w_->soundList.isEnabled() && w_->playingLabel.Visible() &&
                         w_->playingFileBox.Text() == QStringLiteral("long.wav");
    poll.stop();
    w_->stopButton.DoClick();
  });
  poll.start(10);
  w_->playButton.DoClick();
  EXPECT_TRUE(lockedWhilePlaying);
  EXPECT_EQ(started_, QStringList({"long.wav"}));
  EXPECT_NE(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  // Stopping does not set the playback-stop request, and the entry after long.wav never starts.
  EXPECT_FALSE(core::Sound().PlaybackStopRequested);
  EXPECT_FALSE(w_->stopButton.Enabled());
}

TEST_F(TestPlay, ClosingTheWindowEndsItAndTheWindowGoesOnlyAfterTheLoop) {
  w_->Show();
  w_->soundList.SetItems({Wav("long.wav", 5000), Wav("next.wav", 200)});
  Select({0, 1});
  // The QPointer shows whether the close made inside the play loop destroyed the window.
  QPointer<sound::SoundListEditor> window = w_;
  bool aliveAfterLoop = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (BackgroundPlayer().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    window->close();  // the close box
  });
  poll.start(10);
  w_->playButton.DoClick();
  // When the click returns, the window still exists though it is closed, hidden and no longer
  // counted as loaded.
  aliveAfterLoop = !window.isNull();
  EXPECT_TRUE(aliveAfterLoop);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(started_, QStringList({"long.wav"}));
  EXPECT_FALSE(core::Sound().ListTestPlayActive);
  EXPECT_NE(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  EXPECT_EQ(sound::SoundListEditorIfLoaded(), nullptr);
  // Each check processes events, so the deferred destruction can happen within the 2000 ms.
  EXPECT_TRUE(soundtest::WaitFor(
      [&] {
        QCoreApplication::processEvents();
        return window.isNull();
      },
      2000));
  EXPECT_TRUE(window.isNull());
  // w_ would otherwise be left pointing at a destroyed window.
  w_ = nullptr;
}

}  // namespace
