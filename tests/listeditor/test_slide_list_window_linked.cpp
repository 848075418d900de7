// The slide list window's linked-file buttons: the recorder on a new linked WAV (the empty
// template, never over a file), the linked-sound deletion, the macro text buttons and the
// buttons' enabling after a row click.
#include "linked_fixture.h"

namespace slide_list_window_test {
namespace {

// The 44-byte header the recorder is expected to get. The explicit length keeps the embedded zero
// bytes, where a plain C string would end.
const QByteArray kTemplate(
    "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xAC\x00\x00"
    "\x02\x00\x10\x00"
    "data\x00\x00\x00\x00",
    44);

TEST_F(LinkedTest, TheRecorderGetsTheTemplateOnlyWhereNoFileIs) {
  // The test first pins the platform's template, so the file checks below can compare against
  // kTemplate.
  EXPECT_EQ(platform::NarrationWavTemplate(), kTemplate);
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString wav = InPictures(QStringLiteral("a.wav"));
  struct Case {
    const char* name;
    bool present;
    QByteArray before;
  };
  // Only an absent file gets the template. An empty file, a longer recording and a text file that
  // is no WAV are all left byte for byte as they were.
  const Case cases[] = {
      {"none", false, {}},
      {"empty file", true, QByteArray()},
      {"a recording", true, kTemplate + QByteArray(400, '\x10')},
      {"not a WAV", true, QByteArray("text that is no sound")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own file state, since the previous case's recorder may have left
    // the template here.
    QFile::remove(wav);
    if (c.present) test_support::WriteBytes(wav, c.before);
    WithRows({picture});
    dialogs_->ClearCalls();
    // This is armed before the start, so the recorder window is closed once shown and
    // recorderShown_ records that it appeared.
    CloseRecorderWhenShown();
    listeditor::StartSoundRecorder();
    EXPECT_TRUE(recorderShown_);
    EXPECT_EQ(test_support::ReadBytes(wav), c.present ? c.before : kTemplate);
    // Starting from the list editor, not from the double-click window, leaves this flag false.
    EXPECT_FALSE(core::Sound().RecordFromDblClickWindow);
    // No case shows a dialog, so an existing file, even one that is no WAV, is taken without a
    // question.
    EXPECT_TRUE(Calls().empty());
    // Destroys the closed recorder before the next case opens another.
    platform::DestroyPendingNow();
  }
}

TEST_F(LinkedTest, ATemplateThatCannotBeWrittenSaysSoAndNoRecorderStarts) {
  // The linked-files folder names a subfolder that is never made, so writing the template there
  // fails.
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = pictures_.filePath(QStringLiteral("gone"));
  WithRows({Picture(QStringLiteral("a.png"), 1)});
  CloseRecorderWhenShown();
  listeditor::StartSoundRecorder();
  EXPECT_FALSE(recorderShown_);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("ＷＡＶファイルが作成できんません。"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("効果音ファイル作成エラー"));
  // The recording path is still set, to the folder plus the picture's base name with ".wav",
  // although the write failed.
  EXPECT_EQ(core::Paths().RecordingWavPath,
            core::Paths().LinkedFilesFolder + QStringLiteral("/a.wav"));
}

TEST_F(LinkedTest, LinkedSoundDeleteAsksForEachFileWavFirst) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString wav = InPictures(QStringLiteral("a.wav"));
  const QString mp3 = InPictures(QStringLiteral("a.mp3"));
  listeditor::SlideListWindow& w = WithRows({picture});

  test_support::WriteBytes(mp3, "ID3");
  w.UpdateDeleteLinkedSoundButton();
  // With only an MP3 beside the picture the delete button stays off. A click still asks about the
  // MP3, and answering No keeps it.
  EXPECT_FALSE(w.deleteLinkedSoundButton.Enabled());  // the button follows the WAV only
  Answer(platform::kAnswerNo);
  w.onDeleteLinkedSoundClicked();
  ASSERT_EQ(Titles(), QStringList{QStringLiteral("連動音声削除(MP3)")});
  EXPECT_TRUE(QFileInfo::exists(mp3));

  test_support::WriteBytes(wav, kTemplate);
  w.UpdateDeleteLinkedSoundButton();
  EXPECT_TRUE(w.deleteLinkedSoundButton.Enabled());
  dialogs_->ClearCalls();
  // Two Yes answers are queued, one for each question. The questions come WAV first, then MP3.
  Answer(platform::kAnswerYes);
  Answer(platform::kAnswerYes);
  w.onDeleteLinkedSoundClicked();
  EXPECT_EQ(Titles(), (QStringList{QStringLiteral("連動音声削除(WAV)"),
                                   QStringLiteral("連動音声削除(MP3)")}));
  // The question is the WAV's full path, a CRLF, then the message.
  EXPECT_EQ(Calls()[0].text, wav + QStringLiteral("\r\nの画像連動効果音(WAV)を削除しますか ?"));
  EXPECT_FALSE(QFileInfo::exists(wav));
  EXPECT_FALSE(QFileInfo::exists(mp3));
}

TEST_F(LinkedTest, RowClickEnablesTheButtonsByRowKindCountAndFiles) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString movie = Touch(QStringLiteral("m.MP4"));
  const QString other = Picture(QStringLiteral("b.png"), 2);
  struct Case {
    const char* name;
    QString row;
    bool twoRows;
    const char* linked;  // linked files present beside the row: "txt", "wav", "mp3"
    // text governs the edit and cut-out buttons, textDelete the text deletion, sound the record
    // and linked-sound buttons, and soundDelete the sound deletion.
    bool text, textDelete, sound, soundDelete;
  };
  // A movie gets no text buttons even with a text file beside it. A WAV alone enables the sound
  // deletion, as an MP3 does. Two selected rows turn every button off.
  const Case cases[] = {
      {"picture, nothing linked", picture, false, "", true, false, true, false},
      {"picture with text and mp3", picture, false, "txt mp3", true, true, true, true},
      {"picture with wav", picture, false, "wav", true, false, true, true},
      {"movie with text and wav", movie, false, "txt wav", false, false, true, true},
      {"two rows", picture, true, "txt wav", false, false, false, false},
  };
  listeditor::SlideListWindow& w = Editor();
  // The buttons follow a click only while "画像表示" is on. The end of the test checks the switch off.
  w.showPictureCheck.SetValue(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* ext : {"txt", "wav", "mp3"}) {
      // The linked names replace the row's last four characters. For example, ".../a.png" gives
      // ".../a.txt", and "m.MP4" gives "m.txt".
      const QString f = c.row.left(c.row.size() - 4) + QLatin1Char('.') + QLatin1String(ext);
      QFile::remove(f);
      // This is a substring match on the space-separated list, so "txt mp3" writes the .txt and
      // .mp3 files.
      if (QString::fromLatin1(c.linked).contains(QLatin1String(ext)))
        test_support::WriteBytes(f, "x");
    }
    WithRows({c.row, other});
    // Selecting the other picture as well gives two selected rows.
    if (c.twoRows) w.slideList.SetSelected(1, true);
    w.onSlideListClicked();
    EXPECT_EQ(w.editTextButton.Enabled(), c.text);
    EXPECT_EQ(w.cutoutMacroButton.Enabled(), c.text);
    EXPECT_EQ(w.deleteTextButton.Enabled(), c.textDelete);
    EXPECT_EQ(w.recordLinkedWavButton.Enabled(), c.sound);
    EXPECT_EQ(w.linkedSoundButton.Enabled(), c.sound);
    EXPECT_EQ(w.deleteLinkedSoundButton.Enabled(), c.soundDelete);
  }
  // Without "画像表示" a click leaves the buttons as they are.
  w.showPictureCheck.SetValue(0);
  WithRows({movie});
  // Turned on by hand on a movie row, where a handled click would turn it off. It stays on, so the
  // click was ignored.
  w.editTextButton.SetEnabled(true);
  w.onSlideListClicked();
  EXPECT_TRUE(w.editTextButton.Enabled());
}

TEST_F(LinkedTest, TextEditAsksBeforeMakingAFileAndWantsOneRow) {
  const QString a = Picture(QStringLiteral("a.png"), 1);
  const QString macro = InPictures(QStringLiteral("a.txt"));
  listeditor::SlideListWindow& w = WithRows({a, Picture(QStringLiteral("b.png"), 2)});
  // With two rows selected, both text buttons refuse with the same message, each under its own
  // title.
  w.slideList.SetSelected(1, true);
  w.onEditTextClicked();
  w.onDeleteTextClicked();
  ASSERT_EQ(Calls().size(), 2u);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Calls()[i].text, QStringLiteral("リストから１項目だけ選んで行ってください。"));
  EXPECT_EQ(Titles(),
            (QStringList{QStringLiteral("テキスト編集"), QStringLiteral("テキスト削除")}));

  WithRows({a});
  dialogs_->ClearCalls();
  // For a missing file the title becomes テキスト作成. Answering No creates nothing.
  Answer(platform::kAnswerNo);
  w.onEditTextClicked();
  EXPECT_EQ(Titles(), QStringList{QStringLiteral("テキスト作成")});
  EXPECT_EQ(Calls()[0].text, macro + QStringLiteral("\r\nのテキストファイルを作成しますか ?"));
  EXPECT_FALSE(QFileInfo::exists(macro));

  Answer(platform::kAnswerYes);
  w.onEditTextClicked();
  EXPECT_TRUE(QFileInfo::exists(macro));
  EXPECT_EQ(TextWindows().size(), 1u);
  // A file present opens without a question.
  CloseTextWindows();
  dialogs_->ClearCalls();
  // With the file present, the edit opens a text window without any question.
  w.onEditTextClicked();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(TextWindows().size(), 1u);

  // During a search the buttons only end it.
  w.SearchRunning = true;
  // While SearchRunning is set, the click only clears it: the text file stays and nothing is
  // asked.
  w.onDeleteTextClicked();
  EXPECT_FALSE(w.SearchRunning);
  EXPECT_TRUE(QFileInfo::exists(macro));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LinkedTest, ResizingLeavesTheMacroTextOpen) {
  listeditor::SlideListWindow& w = OpenEditor();
  WithRows({Picture(QStringLiteral("a.png"), 1)});
  Answer(platform::kAnswerYes);
  w.onEditTextClicked();
  ASSERT_EQ(TextWindows().size(), 1u);
  w.resize(w.width() + 40, w.height() + 40);
  // After the resize the macro text window stays open and the viewer path is kept.
  w.onResize();
  EXPECT_EQ(TextWindows().size(), 1u);
  EXPECT_FALSE(core::Paths().TextViewerPath.isEmpty());
}

TEST_F(LinkedTest, RecordButtonOpensTheRecorderForTheSlideListWindow) {
  listeditor::SlideListWindow& w = WithRows({Picture(QStringLiteral("a.png"), 1)});
  // Both are set to values a double-click recording would leave. The button clears the flag.
  core::Sound().RecordFromDblClickWindow = true;
  core::Paths().RecordingWavPath = QStringLiteral("/somewhere/old.wav");
  CloseRecorderWhenShown();
  w.onRecordLinkedWavClicked();
  EXPECT_TRUE(recorderShown_);
  EXPECT_FALSE(core::Sound().RecordFromDblClickWindow);
  EXPECT_FALSE(w.deleteLinkedSoundButton.Enabled());
}

}  // namespace
}  // namespace slide_list_window_test
