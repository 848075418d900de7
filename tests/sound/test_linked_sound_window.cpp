// The linked-sound dialog: a dropped WAV or MP3 copied to the selected slide's linked name
// (existing targets, refusals and failures), the test play with its stop and close, the
// deletion of the linked files, and the dialog's state after each.
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include "core/services.h"
#include "listeditor/slide_list_window.h"
#include "listeditor/sound_services.h"
#include "sound/linked_sound_window.h"
#include "tests/sound/sound_test_support.h"

namespace {

using soundtest::BackgroundPlayer;
using soundtest::SoundTest;

// Returns an empty array when the file cannot be opened, so an empty expectation below means the
// file is absent or empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LinkedSoundWindowTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    listeditor::RegisterSoundServices();
    // Counts each call the dialog makes to the refresh hook; a successful copy is expected to make
    // exactly one.
    core::TheServices().RefreshLinkedSoundDelete = [this] { ++refreshes_; };
    picture_ = File(QStringLiteral("pic.jpg"));
    // A real picture: the slide list window previews the chosen row.
    QImage(8, 8, QImage::Format_RGB32).save(picture_, "JPEG");
    listeditor::SlideListWindow& list = listeditor::slideListWindow();
    // The list holds one row, the picture, selected at index 0, so every linked name in these
    // tests derives from pic.jpg.
    list.slideList.Clear();
    list.slideList.AddItem(picture_);
    list.slideList.SetListIndex(0);
    core::Settings().SoundMode = core::ShowSound::Silent;
    w_ = &sound::linkedSoundWindow();
    w_->Show();
    // Waits up to 2000 ms for the caption to end with the picture's path, the sign that the dialog
    // has taken up the selected slide.
    EXPECT_TRUE(soundtest::WaitFor([this] { return w_->Caption().endsWith(picture_); }, 2000));
    // Clears the messages raised while opening, so each test counts only its own.
    dialogs_.ClearCalls();
  }
  void TearDown() override {
    // Both windows are unloaded before ResetServices drops the hooks whose lambdas capture this
    // fixture.
    if (sound::LinkedSoundWindow* w = sound::LinkedSoundWindowIfLoaded()) w->Unload();
    if (listeditor::SlideListWindow* list = listeditor::SlideListWindowIfLoaded()) list->Unload();
    platform::DestroyPendingNow();
    core::ResetServices();
    SoundTest::TearDown();
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Emits the box's drop signal with one path, as a drag and drop would; the dialog takes the name
  // whether or not the file exists.
  void Drop(const QString& path) { emit w_->sourceBox.FilesDropped({path}); }
  // For example, Linked(".wav") is pic.wav in the test folder, the name the dialog derives from
  // pic.jpg.
  QString Linked(const char* ext) const { return File(QStringLiteral("pic") + QLatin1String(ext)); }

  sound::LinkedSoundWindow* w_ = nullptr;
  QString picture_;
  int refreshes_ = 0;
};

// Row 0 is the WAV row and row 1 the MP3 row; a source named Source.Mp3 lands in row 1 with the
// lower-case ".mp3" target name.
TEST_F(LinkedSoundWindowTest, ADroppedFileOfEitherTypeIsCopiedToTheSlidesLinkedName) {
  EXPECT_EQ(w_->Caption(), QStringLiteral("連動音設定-") + picture_);
  EXPECT_TRUE(w_->linkedNameBoxes(0).Text().isEmpty());
  EXPECT_FALSE(w_->deleteButtons(0).Enabled());
  const QString mp3 = File(QStringLiteral("Source.Mp3"));
  Write(mp3, "mp3 bytes");
  Drop(mp3);
  EXPECT_EQ(w_->linkedNameBoxes(1).Text(), Linked(".mp3"));
  EXPECT_TRUE(w_->copyButtons(1).Enabled());
  EXPECT_FALSE(w_->copyButtons(0).Enabled());
  // The copy puts the source's bytes under the target name and calls the refresh hook once.
  w_->copyButtons(1).DoClick();
  EXPECT_EQ(ReadAll(Linked(".mp3")), "mp3 bytes");
  EXPECT_EQ(refreshes_, 1);
  // The dialog shows the new file, ready to play and delete; the source box is empty.
  EXPECT_TRUE(w_->sourceBox.Text().isEmpty());
  EXPECT_EQ(w_->linkedNameBoxes(1).Text(), Linked(".mp3"));
  EXPECT_TRUE(w_->deleteButtons(1).Enabled());
  EXPECT_TRUE(w_->playButtons(1).Enabled());
  EXPECT_FALSE(w_->copyButtons(1).Enabled());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// s.wav is never written, yet its drop enables copy 0: the name alone decides. The later .wma drop
// empties the source box and turns both copy buttons off.
TEST_F(LinkedSoundWindowTest, AFileOfAnotherTypeIsNotTaken) {
  const QString wma = File(QStringLiteral("s.wma"));
  Write(wma, "x");
  Drop(File(QStringLiteral("s.wav")));
  EXPECT_TRUE(w_->copyButtons(0).Enabled());
  Drop(wma);
  EXPECT_TRUE(w_->sourceBox.Text().isEmpty());
  EXPECT_FALSE(w_->copyButtons(0).Enabled());
  EXPECT_FALSE(w_->copyButtons(1).Enabled());
}

struct CopyCase {
  const char* name;
  bool targetExists;
  int answer;              // to the overwrite question (0: none asked)
  bool badFolder;          // the linked-files folder does not exist
  QStringList titles;      // messages shown
  QByteArray targetAfter;  // "" = no target file
};

class CopyTable : public LinkedSoundWindowTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTable, CopiesAsksOrSaysWhyNot) {
  const CopyCase& c = GetParam();
  // Points the linked-files folder at a folder that does not exist, so the target becomes
  // missing/pic.wav and the copy has nowhere to write.
  if (c.badFolder) {
    core::Paths().LinkedFilesInFolder = true;
    core::Paths().LinkedFilesFolder = File(QStringLiteral("missing"));
  }
  const QString target = c.badFolder ? File(QStringLiteral("missing/pic.wav")) : Linked(".wav");
  if (c.targetExists) Write(target, "old");
  const QString source = File(QStringLiteral("new.WAV"));
  Write(source, "new");
  Drop(source);
  EXPECT_EQ(w_->linkedNameBoxes(0).Text(), target);
  // The answer must be queued before the click, since the question is asked inside DoClick.
  if (c.answer != 0) dialogs_.Answer(c.answer);
  w_->copyButtons(0).DoClick();
  EXPECT_EQ(Titles(), c.titles);
  // For FolderMissing, ReadAll of the absent target gives "", which matches the empty targetAfter.
  EXPECT_EQ(ReadAll(target), c.targetAfter);
  EXPECT_EQ(ReadAll(source), "new");
  // The mouse pointer is back to 0 whether the copy succeeded, was declined or failed.
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  if (!c.titles.isEmpty() && c.titles.front() == QStringLiteral("コピー")) {
    EXPECT_EQ(dialogs_.Calls()[0].text,
              target + QStringLiteral("\r\nこのファイルはすでに存在します。"
                                      "\r\n\r\n上書きしますか ?"));
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconQuestion);
  }
  if (c.titles.contains(QStringLiteral("コピーエラー"))) {
    EXPECT_EQ(dialogs_.Calls().back().text,
              QStringLiteral("コピーできません。\r\n画像の保存先フォルダを変更してください。\r\n"
                             "または、メニューの設定で画像連動フォルダ指定を行ってください。"));
  }
}

// ExistingNo is asked and keeps "old"; ExistingYes is asked and ends with "new"; NewTarget copies
// without a message; FolderMissing shows only the copy error.
INSTANTIATE_TEST_SUITE_P(
    Copies, CopyTable,
    ::testing::Values(CopyCase{"NewTarget", false, 0, false, {}, "new"},
                      CopyCase{"ExistingYes", true, platform::kAnswerYes, false, {"コピー"}, "new"},
                      CopyCase{"ExistingNo", true, platform::kAnswerNo, false, {"コピー"}, "old"},
                      CopyCase{"FolderMissing", false, 0, true, {"コピーエラー"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkedSoundWindowTest, CopyRefusalsNameTheirReason) {
  // The source gone after the drop: the copy fails and the old target stays.
  Write(Linked(".wav"), "old");
  // gone.wav is dropped but never written while an old target exists, so the overwrite question
  // comes first, and Yes leads to a copy that fails.
  Drop(File(QStringLiteral("gone.wav")));
  dialogs_.Answer(platform::kAnswerYes);
  w_->copyButtons(0).DoClick();
  EXPECT_EQ(ReadAll(Linked(".wav")), "old");
  // A typed source of another type; an empty target.
  w_->sourceBox.SetText(File(QStringLiteral("x.ogg")));
  // A typed .ogg name is refused on Copy, and the box is emptied.
  w_->copyButtons(0).DoClick();
  EXPECT_TRUE(w_->sourceBox.Text().isEmpty());
  w_->sourceBox.SetText(File(QStringLiteral("x.wav")));
  // Emptying the MP3 row's linked name leaves the copy without a target.
  w_->linkedNameBoxes(1).SetText(QString());
  w_->copyButtons(1).DoClick();
  // Four messages in all; the third and fourth are the two refusals set up just above.
  ASSERT_EQ(dialogs_.Calls().size(), 4u);
  EXPECT_EQ(dialogs_.Calls()[2].text, QStringLiteral("コピーできません。WAVまたはMP3音声ファイルを"
                                                     "コピー元にドラック＆ドロップしてください。"));
  EXPECT_EQ(
      dialogs_.Calls()[3].text,
      QStringLiteral("コピーできません。音声ファイルをコピー元にドラック＆ドロップしてください。"));
  // Every copy-error message carries the exclamation icon.
  for (const auto& call : dialogs_.Calls())
    if (call.title == QStringLiteral("コピーエラー"))
      EXPECT_EQ(call.icon, platform::kIconExclamation);
}

TEST_F(LinkedSoundWindowTest, CopyingTheLinkedFileOntoItselfWarnsAndHidesTheDialog) {
  Write(Linked(".wav"), "same");
  // Dropping the linked file itself makes source and target the same path; the copy is refused,
  // the dialog is hidden and the bytes stay.
  Drop(Linked(".wav"));
  w_->copyButtons(0).DoClick();
  EXPECT_EQ(Titles(), QStringList({"コピーエラー"}));
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("同一フォルダへはコピーできません。"));
  EXPECT_FALSE(w_->Visible());
  EXPECT_EQ(ReadAll(Linked(".wav")), "same");
}

TEST_F(LinkedSoundWindowTest, DeleteAsksAndRemovesTheLinkedFile) {
  Write(Linked(".wav"), "wav");
  Write(Linked(".mp3"), "mp3");
  // The refresh picks up files written outside the dialog, which enables both delete buttons.
  w_->RefreshLinkedSoundDialog();
  ASSERT_TRUE(w_->deleteButtons(1).Enabled());
  dialogs_.Answer(platform::kAnswerNo);
  // No keeps the file. The same button, pressed again and answered Yes, removes only the MP3 and
  // leaves the WAV.
  w_->deleteButtons(1).DoClick();
  EXPECT_TRUE(QFile::exists(Linked(".mp3")));
  dialogs_.Answer(platform::kAnswerYes);
  w_->deleteButtons(1).DoClick();
  EXPECT_FALSE(QFile::exists(Linked(".mp3")));
  EXPECT_TRUE(QFile::exists(Linked(".wav")));
  EXPECT_FALSE(w_->deleteButtons(1).Enabled());
  EXPECT_TRUE(w_->linkedNameBoxes(1).Text().isEmpty());
  // Exactly the two questions, the second naming the MP3 file in both its title and its text.
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[1].title, QStringLiteral("連動音声削除(MP3)"));
  EXPECT_EQ(dialogs_.Calls()[1].text,
            Linked(".mp3") + QStringLiteral("\r\nの画像連動音声ファイル(MP3)を削除しますか ?"));
  // The file gone meanwhile: the deletion says it could not.
  QFile::remove(Linked(".wav"));
  // Delete 0 is still enabled from the refresh, so the click reaches the removal, which fails on
  // the missing file and says so.
  w_->deleteButtons(0).DoClick();
  EXPECT_EQ(dialogs_.Calls().back().text, QStringLiteral("ＷＡＶファイルが削除できません。"));
  EXPECT_EQ(dialogs_.Calls().back().title, QStringLiteral("音声ファイル削除エラー"));
}

TEST_F(LinkedSoundWindowTest, TestPlayLocksTheDialogUntilStopped) {
  soundtest::WriteToneWav(Linked(".wav"), 5000);
  w_->RefreshLinkedSoundDialog();
  bool locked = false;
  QTimer poll;
  // The poll acts only once the player reports the playing state; it then records the lock and
  // presses stop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // playButtons(0).DoClick returns only after this poll has fired, so the test play keeps events
    // running while it plays, and these checks run inside that click.
    if (BackgroundPlayer().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    // While playing, only stop 0 and close stay enabled; the source box, option, play, delete,
    // clear button and volume are all off.
    locked = !w_->sourceBox.isEnabled() && !w_->linkedMp3WithWavOption.isEnabled() &&
             !w_->playButtons(0).Enabled() && !w_->deleteButtons(1).Enabled() &&
             !w_->clearSourceButton.Enabled() && w_->stopButtons(0).Enabled() &&
             !w_->volumeScroll.isEnabled() && w_->closeButton.Enabled();
    w_->stopButtons(0).DoClick();
  });
  poll.start(10);
  w_->playButtons(0).DoClick();
  EXPECT_TRUE(locked);
  // An empty URL shows the player was closed as well as stopped; the volume is back at 100, and
  // stopping did not raise the playback-stop request.
  EXPECT_EQ(BackgroundPlayer().URL(), QString());  // stopped and closed
  EXPECT_EQ(BackgroundPlayer().Volume(), 100);
  EXPECT_TRUE(w_->playButtons(0).Enabled());
  EXPECT_FALSE(w_->stopButtons(0).Enabled());
  EXPECT_TRUE(w_->volumeScroll.isEnabled());
  EXPECT_FALSE(core::Sound().PlaybackStopRequested);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(LinkedSoundWindowTest, TestPlayWithoutALinkedFileWarnsAndClosingDuringPlayEndsIt) {
  // There is no linked MP3, so the play button is forced on to reach the play-error path.
  w_->playButtons(1).SetEnabled(true);
  w_->playButtons(1).DoClick();
  EXPECT_EQ(Titles(), QStringList({"再生エラー"}));

  soundtest::WriteToneWav(Linked(".wav"), 5000);
  w_->RefreshLinkedSoundDialog();
  // The QPointer shows whether the close made inside the play destroyed the window object.
  QPointer<sound::LinkedSoundWindow> window = w_;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (BackgroundPlayer().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    window->closeButton.DoClick();  // "閉じる": no dropped file, so no question
  });
  poll.start(10);
  w_->playButtons(0).DoClick();
  // After the click returns, the object still exists but is closed and hidden, and the player is
  // closed.
  EXPECT_FALSE(window.isNull());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(BackgroundPlayer().URL(), QString());
  EXPECT_EQ(Titles(), QStringList({"再生エラー"}));
  // The closed window must not be used again through the fixture.
  w_ = nullptr;
}

TEST_F(LinkedSoundWindowTest, ClosingWithAnUncopiedDropAsks) {
  // s.wav is dropped but not copied, so closing asks first.
  Drop(File(QStringLiteral("s.wav")));
  dialogs_.Answer(platform::kAnswerNo);
  w_->closeButton.DoClick();
  // No keeps the dialog open, and one question has been asked.
  EXPECT_FALSE(w_->IsClosed());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動音声コピーキャンセル"));
  dialogs_.Answer(platform::kAnswerYes);
  w_->closeButton.DoClick();
  EXPECT_TRUE(w_->IsClosed());
  // Yes closes it and sets the playback-stop request.
  EXPECT_TRUE(core::Sound().PlaybackStopRequested);
  w_ = nullptr;
}

TEST(LinkedSoundName, FollowsThePictureLinkedFileRule) {
  // Resets the paths so the default layout, with linked files beside the picture, applies.
  core::ResetAllState();
  // Both results match cutting the last four characters and adding the extension: "/p/a.jpg" gives
  // "/p/a" + ".wav", and "/p/a.jpeg" gives "/p/a." + ".mp3".
  EXPECT_EQ(sound::LinkedSoundName(QStringLiteral("/p/a.jpg"), QStringLiteral(".wav")),
            QStringLiteral("/p/a.wav"));
  EXPECT_EQ(sound::LinkedSoundName(QStringLiteral("/p/a.jpeg"), QStringLiteral(".mp3")),
            QStringLiteral("/p/a..mp3"));
  // An empty picture path gives an empty name.
  EXPECT_EQ(sound::LinkedSoundName(QString(), QStringLiteral(".wav")), QString());
  // With linked files kept in a folder, the base name moves there: "/other/b.png" gives
  // "/linked/b.wav".
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = QStringLiteral("/linked");
  EXPECT_EQ(sound::LinkedSoundName(QStringLiteral("/other/b.png"), QStringLiteral(".wav")),
            QStringLiteral("/linked/b.wav"));
  // Resets the paths again so later tests start from the defaults.
  core::ResetAllState();
}

}  // namespace
