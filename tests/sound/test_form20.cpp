// The linked WAV recorder with a stand-in input that records a known tone: its states, the
// overwrite question, files that are never recorded over, the write test, failures that are
// said, the playback with its stop and close, and where the window sits.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QtEndian>
#include <cmath>

#include "core/services.h"
#include "sound/form20.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/permissions.h"

namespace {

using soundtest::SoundTest;

// A file that cannot be opened reads as an empty array, so a missing file and an empty file look
// the same to the size checks.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On top of SoundTest, each recorder window gets a new tone input, and the selected slide is a
// real picture file in the test folder. Clearing the window, pending deletions, the input factory
// and the services happens in that order in TearDown, so the window is gone before what it uses is
// removed.
class Form20Test : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    platform::SetWaveInputForTests([] { return std::make_unique<platform::ToneWaveInput>(); });
    picture_ = File(QStringLiteral("pic.jpg"));
    // This content is compared later to prove that the picture was never written over.
    Write(picture_, "JPEG picture");
    // The lambdas capture this, so they are valid only while the fixture lives, and ResetServices
    // in TearDown drops them.
    core::TheServices().SelectedSlidePath = [this] { return picture_; };
    core::TheServices().EnableLinkedSoundDelete = [this](bool on) { deleteButton_ = on ? 1 : 0; };
  }
  void TearDown() override {
    if (sound::Form20* w = sound::Form20IfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    platform::SetWaveInputForTests(nullptr);
    core::ResetServices();
    SoundTest::TearDown();
  }
  // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  sound::Form20& Open() {
    sound::Form20& w = sound::form20();
    w.Show();
    return w;
  }
  // The picture's name with .wav in the test folder, which the first test shows is the name the
  // window proposes.
  QString Wav() const { return File(QStringLiteral("pic.wav")); }

  QString picture_;
  // -1 until the window calls the delete-enable service; afterwards 1 means enabled and 0 means
  // disabled.
  int deleteButton_ = -1;
};

struct Buttons {
  bool record, stop, play;
};

// Command1 is the record button, Command5 stop and Command4 play; `when` labels which state
// failed.
void ExpectButtons(sound::Form20& w, Buttons b, const char* when) {
  EXPECT_EQ(w.Command1.Enabled(), b.record) << when;
  EXPECT_EQ(w.Command5.Enabled(), b.stop) << when;
  EXPECT_EQ(w.Command4.Enabled(), b.play) << when;
}

TEST_F(Form20Test, RecordsTheToneInMonoAndSavesItUnderTheLinkedName) {
  sound::Form20& w = Open();
  EXPECT_EQ(w.Text1.Text(), Wav());
  EXPECT_EQ(core::Paths().RecordingWavPath, Wav());
  EXPECT_EQ(w.Label1.Caption(), QStringLiteral("録音可能です。"));
  EXPECT_TRUE(w.Option1(1).Value());
  ExpectButtons(w, {true, false, false}, "ready");

  // While recording no file exists yet; the WAV is written only by the stop.
  w.Command1.DoClick();
  EXPECT_TRUE(w.Label2.Visible());
  ExpectButtons(w, {false, true, false}, "recording");
  EXPECT_FALSE(QFile::exists(Wav()));

  w.Command5.DoClick();
  EXPECT_FALSE(w.Label2.Visible());
  ExpectButtons(w, {true, false, true}, "saved");
  const QByteArray bytes = ReadAll(Wav());
  ASSERT_GT(bytes.size(), 44);
  // In the 44-byte WAV header, offset 22 holds the channel count and offset 24 the sample rate, so
  // this checks mono at 44100 Hz.
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 44100u);
  // Mono 16-bit samples take 2 bytes each, so sample 10 starts at byte 44+2*10 = 64 and must equal
  // the 440 Hz tone's tenth sample.
  EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * 10),
            platform::ToneWaveInput::SampleAt(440, 44100, 10));
  EXPECT_EQ(core::Sound().PlaybackStopRequested, 1);
  EXPECT_TRUE(dialogs_.Calls().empty());

  // Closing after a saved recording enables the delete button through the service, which sets
  // deleteButton_ to 1.
  w.Command3.DoClick();
  EXPECT_EQ(deleteButton_, 1);
}

TEST_F(Form20Test, StereoWhenChosenBeforeRecording) {
  sound::Form20& w = Open();
  // Option1(0) is the stereo choice; offset 22 then reads 2 channels.
  w.Option1(0).SetValue(true);
  w.Command1.DoClick();
  w.Command5.DoClick();
  EXPECT_EQ(qFromLittleEndian<quint16>(ReadAll(Wav()).constData() + 22), 2);
}

TEST_F(Form20Test, AnExistingRecordingIsReplacedOnlyAfterYes) {
  Write(Wav(), QByteArray(44, 'R'));  // the empty WAV of the recorder start: not a RIFF here
  // Bytes 0-3 become "RIFF" and bytes 8-11 "WAVE", giving a 44-byte header-only WAV that counts as
  // an existing recording.
  Write(Wav(), ReadAll(Wav()).replace(0, 4, "RIFF").replace(8, 4, "WAVE"));
  sound::Form20& w = Open();
  ExpectButtons(w, {true, false, true}, "a recording exists");
  dialogs_.Answer(platform::vbNo);
  // After No, nothing is recorded: the file keeps its 44 bytes and exactly one question, with that
  // title and icon, was asked.
  w.Command1.DoClick();
  EXPECT_FALSE(w.Label2.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("画像連動効果音(WAV)を上書き録音しますか ?"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("画像連動効果音録音"));
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::vbQuestion);
  EXPECT_EQ(ReadAll(Wav()).size(), 44);

  dialogs_.Answer(platform::vbYes);
  w.Command1.DoClick();
  w.Command5.DoClick();
  EXPECT_GT(ReadAll(Wav()).size(), 44);
  // The second question comes from the Yes click, so the save after it asks nothing.
  EXPECT_EQ(dialogs_.Calls().size(), 2u);  // the save asks nothing more
}

TEST_F(Form20Test, TheBoxNamingThePictureIsNeverRecordedOver) {
  sound::Form20& w = Open();
  // Naming the picture itself is refused before recording starts, with a box that names the file.
  w.Text1.SetText(picture_);
  w.Command1.DoClick();
  EXPECT_FALSE(w.Label2.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(
      dialogs_.Calls()[0].text,
      picture_ + QStringLiteral("\r\nこのファイルはWAVファイルではないため、上書きできません。"));
  EXPECT_EQ(ReadAll(picture_), "JPEG picture");

  // Renamed to the picture while recording: the save refuses too, and the window is ready.
  w.Text1.SetText(Wav());
  w.Command1.DoClick();
  // Blanks around the name do not get past the check, because the save compares the trimmed name.
  w.Text1.SetText(QStringLiteral("  ") + picture_ + QStringLiteral(" "));
  w.Command5.DoClick();
  EXPECT_EQ(ReadAll(picture_), "JPEG picture");
  EXPECT_FALSE(QFile::exists(Wav()));
  EXPECT_EQ(dialogs_.Calls().size(), 2u);
  // No WAV exists after the refusal, so play stays off.
  ExpectButtons(w, {true, false, false}, "after the refusal");
}

TEST_F(Form20Test, AnotherExistingWavNamedInTheBoxIsAskedAbout) {
  const QString other = File(QStringLiteral("other.wav"));
  soundtest::WriteToneWav(other, 100);
  const QByteArray before = ReadAll(other);
  sound::Form20& w = Open();
  w.Text1.SetText(other);
  dialogs_.Answer(platform::vbNo);
  w.Command1.DoClick();
  EXPECT_FALSE(w.Label2.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, other + QStringLiteral("\r\nこのファイルはすでに存在します。"
                                                             "\r\n\r\n上書きしますか ?"));
  EXPECT_EQ(ReadAll(other), before);
  dialogs_.Answer(platform::vbYes);
  w.Command1.DoClick();
  w.Command5.DoClick();
  EXPECT_NE(ReadAll(other), before);
  // The recording goes to the path in the box, so the proposed pic.wav is never created.
  EXPECT_FALSE(QFile::exists(Wav()));
}

TEST_F(Form20Test, NoInputDeviceSaysSoAndWritesNoFile) {
  // This test installs an input with no device in place of the tone input.
  platform::SetWaveInputForTests([] { return std::make_unique<platform::NoWaveInput>(); });
  sound::Form20& w = Open();
  w.Command1.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_TRUE(dialogs_.Calls()[0].text.startsWith(QStringLiteral("録音できません。")));
  EXPECT_FALSE(w.Label2.Visible());
  EXPECT_TRUE(w.Label1.Caption().startsWith(QStringLiteral("録音できません。")));
  // Record stays enabled even though the device is missing.
  ExpectButtons(w, {true, false, false}, "no device");
  EXPECT_FALSE(QFile::exists(Wav()));
}

TEST_F(Form20Test, AFailedSaveIsSaidAndTheWindowIsReadyAgain) {
  sound::Form20& w = Open();
  w.Command1.DoClick();
  // The folder does not exist, so the save's write fails.
  w.Text1.SetText(File(QStringLiteral("no/such/folder/pic.wav")));
  w.Command5.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("効果音が保存できません。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("効果音保存エラー"));
  ExpectButtons(w, {true, false, false}, "after the failed save");
  // The screen pointer is set back to 0 after the failure.
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
}

TEST_F(Form20Test, TheWriteTestLeavesAFileOfItsOldNameAlone) {
  Write(File(QStringLiteral("pic.dat")), "keep me");
  sound::Form20& w = Open();
  EXPECT_EQ(w.WriteTestFailed, 0);
  EXPECT_EQ(ReadAll(File(QStringLiteral("pic.dat"))), "keep me");
  // Nothing else is left behind in the folder.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"pic.dat", "pic.jpg"}));
}

TEST_F(Form20Test, AFolderThatTakesNoFileWarnsAndKeepsRecordingOff) {
  // Linked files go to a folder that does not exist, so the write test on opening fails.
  core::Paths().LinkedFilesInFolder = 1;
  core::Paths().LinkedFilesFolder = File(QStringLiteral("missing"));
  sound::Form20& w = Open();
  EXPECT_EQ(w.WriteTestFailed, 1);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("録音できません。\r\n画像の保存先フォルダを変更してください。\r\n"
                           "または、メニューの設定で画像連動フォルダ指定を行ってください。"));
  EXPECT_EQ(w.Label1.Caption(),
            QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）"));
  // The box still names the WAV inside the missing folder.
  EXPECT_EQ(w.Text1.Text(), File(QStringLiteral("missing/pic.wav")));
  // All buttons are off: recording is blocked and no recording exists to play.
  ExpectButtons(w, {false, false, false}, "write test failed");
}

// A folder the user may not write into: the same warning, and an existing recording there
// can still be played.
using Form20PermissionTest = Form20Test;

TEST_F(Form20PermissionTest, AFolderWithoutWritePermissionWarnsAndKeepsRecordingOff) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  const QString folder = File(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  soundtest::WriteToneWav(folder + QStringLiteral("/pic.wav"), 500);
  // The folder becomes read and search only for its owner after the WAV is put there.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // The destructor restores write permission when the test ends, even through a failed ASSERT, so
  // the temporary folder can still be removed.
  struct Restore {
    QString path;
    ~Restore() {
      QFile::setPermissions(
          path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  } restore{folder};
  core::Paths().LinkedFilesInFolder = 1;
  core::Paths().LinkedFilesFolder = folder;
  sound::Form20& w = Open();
  EXPECT_EQ(w.WriteTestFailed, 1);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_EQ(w.Label1.Caption(),
            QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）"));
  // The failed write test left nothing in the folder.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"pic.wav"}));
  // Play stays enabled because a recording already exists in the locked folder.
  ExpectButtons(w, {false, false, true}, "write test failed, a recording there");
}

TEST_F(Form20Test, PlaybackPlaysTheRecordingUntilStopAndSkipsTheEmptyWav) {
  soundtest::WriteToneWav(Wav(), 5000);
  sound::Form20& w = Open();
  bool playing = false;
  QTimer poll;
  // The timer can fire only while the play click is still running events, so the click returns
  // only after playback ends. This check records the window's state seen during playback and then
  // presses stop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.Player().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    playing = w.Label3.Visible() && w.Command5.Enabled() && !w.Command1.Enabled() &&
              core::Sound().RecorderTestPlayActive == 1;
    w.Command5.DoClick();
  });
  poll.start(10);
  w.Command4.DoClick();
  EXPECT_TRUE(playing);
  EXPECT_FALSE(w.Label3.Visible());
  ExpectButtons(w, {true, false, true}, "after the playback");
  EXPECT_NE(w.Player().PlayState(), platform::kPlayStatePlaying);

  // The empty WAV of the recorder start is not played, and nothing is said.
  Write(Wav(), QByteArray(44, 'R'));
  w.Command4.DoClick();
  EXPECT_FALSE(w.Label3.Visible());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(Form20Test, ClosingDuringPlaybackLeavesTheWindowClosed) {
  soundtest::WriteToneWav(Wav(), 5000);
  sound::Form20& w = Open();
  // QPointer becomes null if the window object is deleted, so the later checks on it are guarded.
  QPointer<sound::Form20> window = &w;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window->Player().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    window->close();
  });
  poll.start(10);
  w.Command4.DoClick();
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_NE(window->Player().PlayState(), platform::kPlayStatePlaying);
  EXPECT_EQ(core::Sound().RecorderTestPlayActive, 0);
  // Closing with a recording present enables the delete button.
  EXPECT_EQ(deleteButton_, 1);
  // Once closed, the window no longer counts as loaded.
  EXPECT_EQ(sound::Form20IfLoaded(), nullptr);
}

TEST_F(Form20Test, ClosingDuringARecordingDiscardsIt) {
  sound::Form20& w = Open();
  w.Command1.DoClick();
  w.Command3.DoClick();
  EXPECT_FALSE(QFile::exists(Wav()));
  // The discarded recording leaves no file, so the delete button is disabled.
  EXPECT_EQ(deleteButton_, 0);
}

TEST_F(Form20Test, SitsNearTheCornerWhenOpenedFromTheDoubleClickWindow) {
  // The window is unloaded after each round, so the next Open starts from an unloaded window.
  for (short fromDblClick : {1, 0}) {
    core::Sound().RecordFromDblClickWindow = fromDblClick;
    sound::Form20& w = Open();
    const core::TwipsRect m = core::MonitorRectTwips(core::MainMonitorIndex());
    // From the double-click window the left edge is the monitor's left plus 300 twips; otherwise
    // the window is centred, e.g. left 0, width 19200 and window 6000 give 6600.
    const int left = fromDblClick ? m.Left + 300 : m.Left + (m.Width - w.Width()) / 2;
    // Placement can settle after Show, so the test waits up to 2000 for the left edge to come
    // within 15 twips.
    soundtest::WaitFor([&] { return std::abs(w.Left() - left) <= 15; }, 2000);
    EXPECT_NEAR(w.Left(), left, 15) << fromDblClick;
    w.Unload();
    platform::DestroyPendingNow();
  }
}

}  // namespace
