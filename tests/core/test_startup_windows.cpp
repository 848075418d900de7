// The editor windows that start-up loads hidden: the sound list editor's load, commit,
// cancel and clear-all, the slide list editor's option boxes and save question, and the
// link-list editor's boxes and caption.
#include "core/soundlist_file.h"
#include "test_startup_fixture.h"

namespace {

using startup_test::AppFile;
using startup_test::CloseAllWindows;
using startup_test::StartupTest;

// Runs the shared start-up setup first and then sets the app folder, because the editors' load and
// OK below read and write the sound-list file there.
class EditorWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    core::Paths().AppFolder = platform::AppFolderPath();
  }
};

// Writes a sound-list file of two entries through the editor's OK.
void SaveTwoSounds() {
  sound::SoundListEditor& editor = sound::soundListEditor();
  editor.soundList.AddItem(QStringLiteral("/sounds/a.wav"));
  editor.soundList.AddItem(QStringLiteral("/sounds/b.mp3"));
  editor.onOkClicked();
}

TEST_F(EditorWindowTest, SoundListOkCommitsWritesTheFileAndHides) {
  SaveTwoSounds();
  const core::ListState& lists = core::Lists();
  // OK copies the rows into the shared list from index 1, not 0, so a.wav lands in entry 1 and
  // b.mp3 in entry 2, with the count at 2.
  EXPECT_EQ(lists.SoundListCount, 2);
  EXPECT_EQ(lists.SoundListEntries[1], QStringLiteral("/sounds/a.wav"));
  EXPECT_EQ(lists.SoundListEntries[2], QStringLiteral("/sounds/b.mp3"));
  EXPECT_TRUE(QFile::exists(AppFile("wavlist.dat")));
  // OK hides the editor after it commits; it does not unload it, which the next test relies on
  // when it closes every window first.
  EXPECT_FALSE(sound::soundListEditor().isVisible());
}

TEST_F(EditorWindowTest, SoundListEditorReadsTheFileUnlessAReaderLoadsIt) {
  SaveTwoSounds();
  CloseAllWindows();
  core::ResetAllState();
  // ResetAllState empties AppFolder along with everything else, so it is set again or the editor's
  // load could not find the file just written.
  core::Paths().AppFolder = platform::AppFolderPath();

  // While SoundListLoading is set, loading the editor leaves the file alone, so the list starts
  // with 0 rows even though wavlist.dat holds two.
  core::Lists().SoundListLoading = true;
  EXPECT_EQ(sound::soundListEditor().soundList.ListCount(), 0);
  // Closing the window makes the next soundListEditor() call load it afresh, this time with the
  // flag off.
  CloseAllWindows();

  core::Lists().SoundListLoading = false;
  // With the flag clear, the load reads both entries from the file, and the count label shows them
  // as the text "2".
  EXPECT_EQ(sound::soundListEditor().soundList.ListCount(), 2);
  EXPECT_EQ(sound::soundListEditor().countLabel.Caption(), QStringLiteral("2"));
}

TEST_F(EditorWindowTest, SoundListCancelDropsTheEdits) {
  SaveTwoSounds();
  sound::SoundListEditor& editor = sound::soundListEditor();
  // This third row is added after OK and is never committed.
  editor.soundList.AddItem(QStringLiteral("/sounds/c.mid"));
  editor.onCancelClicked();
  // Cancel puts back the two committed rows, dropping c.mid, and the shared count stays at 2.
  EXPECT_EQ(editor.soundList.ListCount(), 2);
  EXPECT_EQ(core::Lists().SoundListCount, 2);
}

TEST_F(EditorWindowTest, SoundListClearAllAsksFirst) {
  sound::SoundListEditor& editor = sound::soundListEditor();
  // With zero rows there is nothing to clear, so no dialog is queued or shown.
  editor.onClearAllClicked();  // an empty list: no question
  EXPECT_TRUE(dialogs_.Calls().empty());

  editor.soundList.AddItem(QStringLiteral("/sounds/a.wav"));
  // The queued No is the reply to the next question, so the one row survives the clear-all at 71.
  dialogs_.Answer(platform::kAnswerNo);
  editor.onClearAllClicked();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("ＷＡＶ、ＭＩＤ、ＭＰ３リストをすべて消去しますか ?"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("一括取消"));
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(dialogs_.Calls()[0].buttons, platform::kButtonsYesNo);
  EXPECT_EQ(editor.soundList.ListCount(), 1);

  dialogs_.Answer(platform::kAnswerYes);
  editor.onClearAllClicked();
  EXPECT_EQ(editor.soundList.ListCount(), 0);
  EXPECT_EQ(editor.countLabel.Caption(), QStringLiteral("0"));
  // With the list empty, the play button is disabled and the count label reads "0".
  EXPECT_FALSE(editor.playButton.Enabled());
  EXPECT_EQ(core::Lists().SoundListCount, 0);  // nothing committed before OK
}

TEST_F(EditorWindowTest, SoundListKvzBoxExplainsOnlyWhenSwitchedOnByTheUser) {
  sound::SoundListEditor& editor = sound::soundListEditor();
  core::Settings().SoundListInSlideshowFile = true;  // a reader stores the value first
  // The stored value is already yes, so ticking the box only matches it and no explanation
  // appears; the dialog comes only at 95, after the box was cleared at 93.
  editor.saveInSlideshowFileCheck.SetValue(1);
  EXPECT_TRUE(dialogs_.Calls().empty());
  editor.saveInSlideshowFileCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().SoundListInSlideshowFile);
  editor.saveInSlideshowFileCheck.SetValue(1);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ＫＶＺファイル保存あり"));
  EXPECT_TRUE(core::Settings().SoundListInSlideshowFile);
}

TEST_F(EditorWindowTest, SlideListOptionBoxesExplainOnlyWhileTheEditorIsOnScreen) {
  core::Settings().DblClickPicture = true;
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  // The box is filled from DblClickPicture when the window loads, so it must be set before
  // slideListWindow() is first called.
  EXPECT_EQ(editor.showPictureCheck.Value(), 1);  // set from the value at load

  // Off screen the box still changes the setting, but no explanation is shown.
  editor.recordWavCheck.SetValue(1);
  EXPECT_TRUE(core::Settings().DblClickRecord);
  EXPECT_TRUE(dialogs_.Calls().empty());

  // With SlideListEditorShown set, ticking explains once; clearing the box at 117 turns the
  // setting off without a second dialog.
  core::Flags().SlideListEditorShown = true;
  editor.wallpaperCheck.SetValue(1);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("壁紙変更あり"));
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("スライドリストをダブルクリックすると壁紙の変更ができます。"));
  EXPECT_TRUE(core::Settings().DblClickWallpaper);
  editor.wallpaperCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().DblClickWallpaper);
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
}

TEST_F(EditorWindowTest, SlideListAsksToSaveOnlyWhenShownWithSlides) {
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  editor.slideList.AddItem(QStringLiteral("/pictures/a.jpg"));
  editor.Unload();  // never painted: no question
  EXPECT_TRUE(dialogs_.Calls().empty());

  core::Paths().SlideshowFilePath = QStringLiteral("/shows/trip.kvz");
  // Fetched again through slideListWindow() after the Unload at 125 instead of through editor, so
  // the row and the Unload at 132 act on the window that call returns.
  listeditor::slideListWindow().slideList.AddItem(QStringLiteral("/pictures/a.jpg"));
  core::Flags().SlideListEditorShown = true;
  dialogs_.Answer(platform::kAnswerNo);
  listeditor::slideListWindow().Unload();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("スライドリストを保存しますか ?"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ファイル選択"));
  // Answering No forgets the slideshow path and also clears the shown flag.
  EXPECT_EQ(core::Paths().SlideshowFilePath, QString());  // the file is forgotten
  EXPECT_FALSE(core::Flags().SlideListEditorShown);
}

TEST_F(EditorWindowTest, LinkEditorLoadsItsBoxesAndTakesItsCaptionFromTheFile) {
  core::Settings().LinkAutoStart = true;
  core::Settings().LinkRepeat = true;
  schedule::LinkListEditor& editor = schedule::linkListEditor();
  EXPECT_EQ(editor.autoStartCheck.Value(), 1);
  EXPECT_EQ(editor.repeatCheck.Value(), 1);
  EXPECT_TRUE(dialogs_.Calls().empty());  // not on screen: no notice
  // With no link file chosen, the caption asks the user to pick one; LinkEditorCaption builds the
  // other form, with the path after " - ".
  EXPECT_EQ(editor.Caption(),
            QStringLiteral("ＫＶＺリンク（＊．ｋｖｚ ファイルを選択して下さい）"));
  EXPECT_EQ(schedule::LinkEditorCaption(QStringLiteral("/shows/all.usl")),
            QStringLiteral("ＫＶＺリンク - /shows/all.usl"));

  // Clearing the box off screen turns LinkAutoStart off silently; only with LinkEditorShown set
  // does ticking it show the auto-start notice.
  editor.autoStartCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().LinkAutoStart);
  core::Flags().LinkEditorShown = true;
  editor.autoStartCheck.SetValue(1);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ＫＶＺリンクオートスタートあり"));
}

}  // namespace
