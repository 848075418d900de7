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
#include "sound/linked_wav_recorder.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/permissions.h"

namespace {

using soundtest::SoundTest;

// Returns an empty array for a file that cannot be opened, so size checks below also cover a
// missing file.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LinkedWavRecorderTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Every wave input the recorder opens is a ToneWaveInput, so a recording holds a known tone;
    // TearDown removes this factory.
    platform::SetWaveInputForTests([] { return std::make_unique<platform::ToneWaveInput>(); });
    picture_ = File(QStringLiteral("pic.jpg"));
    Write(picture_, "JPEG picture");
    // The recorder takes its picture from this hook and derives pic.wav from it.
    core::TheServices().SelectedSlidePath = [this] { return picture_; };
    // Keeps the recorder's last call to enable the delete button: 1 for on, 0 for off, -1 if it
    // was never called.
    core::TheServices().EnableLinkedSoundDelete = [this](bool on) { deleteButton_ = on ? 1 : 0; };
  }
  void TearDown() override {
    // The recorder is unloaded before the input factory and the hooks that capture this fixture
    // are removed.
    if (sound::LinkedWavRecorder* w = sound::LinkedWavRecorderIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    platform::SetWaveInputForTests(nullptr);
    core::ResetServices();
    SoundTest::TearDown();
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  sound::LinkedWavRecorder& Open() {
    sound::LinkedWavRecorder& w = sound::linkedWavRecorder();
    w.Show();
    return w;
  }
  QString Wav() const { return File(QStringLiteral("pic.wav")); }

  QString picture_;
  int deleteButton_ = -1;
};

struct Buttons {
  bool record, stop, play;
};

// `when` names the state in failure output.
void ExpectButtons(sound::LinkedWavRecorder& w, Buttons b, const char* when) {
  EXPECT_EQ(w.recordButton.Enabled(), b.record) << when;
  EXPECT_EQ(w.stopButton.Enabled(), b.stop) << when;
  EXPECT_EQ(w.playButton.Enabled(), b.play) << when;
}

TEST_F(LinkedWavRecorderTest, RecordsTheToneInMonoAndSavesItUnderTheLinkedName) {
  sound::LinkedWavRecorder& w = Open();
  // The path box and the stored recording path both hold pic.wav, and mono, option 1, is chosen by
  // default.
  EXPECT_EQ(w.pathBox.Text(), Wav());
  EXPECT_EQ(core::Paths().RecordingWavPath, Wav());
  EXPECT_EQ(w.statusLabel.Caption(), QStringLiteral("録音可能です。"));
  EXPECT_TRUE(w.channelOptions(1).Value());
  ExpectButtons(w, {true, false, false}, "ready");

  // Nothing is written while recording; the file appears only on stop.
  w.recordButton.DoClick();
  EXPECT_TRUE(w.recordingLabel.Visible());
  ExpectButtons(w, {false, true, false}, "recording");
  EXPECT_FALSE(QFile::exists(Wav()));

  w.stopButton.DoClick();
  EXPECT_FALSE(w.recordingLabel.Visible());
  ExpectButtons(w, {true, false, true}, "saved");
  // After the 44-byte header, offset 22 holds the channel count and offset 24 the sample rate;
  // sample 10 of the 16-bit mono data sits at 44 + 2 * 10 = 64.
  const QByteArray bytes = ReadAll(Wav());
  ASSERT_GT(bytes.size(), 44);
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 22), 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), 44100u);
  // The stored sample must equal the tone input's own sample 10 at 440 and 44100.
  EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * 10),
            platform::ToneWaveInput::SampleAt(440, 44100, 10));
  // Saving raises the playback-stop request and asks nothing.
  EXPECT_TRUE(core::Sound().PlaybackStopRequested);
  EXPECT_TRUE(dialogs_.Calls().empty());

  // Closing after a save turns the delete button on.
  w.closeButton.DoClick();
  EXPECT_EQ(deleteButton_, 1);
}

TEST_F(LinkedWavRecorderTest, StereoWhenChosenBeforeRecording) {
  sound::LinkedWavRecorder& w = Open();
  // Choosing option 0 before recording gives 2 at offset 22.
  w.channelOptions(0).SetValue(true);
  w.recordButton.DoClick();
  w.stopButton.DoClick();
  EXPECT_EQ(qFromLittleEndian<quint16>(ReadAll(Wav()).constData() + 22), 2);
}

TEST_F(LinkedWavRecorderTest, AnExistingRecordingIsReplacedOnlyAfterYes) {
  Write(Wav(), QByteArray(44, 'R'));  // the empty WAV of the recorder start: not a RIFF here
  // The second write puts RIFF at 0 and WAVE at 8, leaving a 44-byte header-only file that counts
  // as an existing recording and enables play.
  Write(Wav(), ReadAll(Wav()).replace(0, 4, "RIFF").replace(8, 4, "WAVE"));
  sound::LinkedWavRecorder& w = Open();
  ExpectButtons(w, {true, false, true}, "a recording exists");
  dialogs_.Answer(platform::kAnswerNo);
  // No declines: nothing is recorded and the file keeps its 44 bytes.
  w.recordButton.DoClick();
  EXPECT_FALSE(w.recordingLabel.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("画像連動効果音(WAV)を上書き録音しますか ?"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("画像連動効果音録音"));
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconQuestion);
  EXPECT_EQ(ReadAll(Wav()).size(), 44);

  dialogs_.Answer(platform::kAnswerYes);
  // Yes starts the recording; the stop saves more than the header without a further question.
  w.recordButton.DoClick();
  w.stopButton.DoClick();
  EXPECT_GT(ReadAll(Wav()).size(), 44);
  EXPECT_EQ(dialogs_.Calls().size(), 2u);  // the save asks nothing more
}

TEST_F(LinkedWavRecorderTest, TheBoxNamingThePictureIsNeverRecordedOver) {
  sound::LinkedWavRecorder& w = Open();
  // The picture's own path in the box is refused before recording, and the picture keeps its
  // bytes.
  w.pathBox.SetText(picture_);
  w.recordButton.DoClick();
  EXPECT_FALSE(w.recordingLabel.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(
      dialogs_.Calls()[0].text,
      picture_ + QStringLiteral("\r\nこのファイルはWAVファイルではないため、上書きできません。"));
  EXPECT_EQ(ReadAll(picture_), "JPEG picture");

  // Renamed to the picture while recording: the save refuses too, and the window is ready.
  w.pathBox.SetText(Wav());
  w.recordButton.DoClick();
  // Spaces around the picture's path do not get past the check: the save refuses, writes no
  // pic.wav and leaves play off.
  w.pathBox.SetText(QStringLiteral("  ") + picture_ + QStringLiteral(" "));
  w.stopButton.DoClick();
  EXPECT_EQ(ReadAll(picture_), "JPEG picture");
  EXPECT_FALSE(QFile::exists(Wav()));
  EXPECT_EQ(dialogs_.Calls().size(), 2u);
  ExpectButtons(w, {true, false, false}, "after the refusal");
}

TEST_F(LinkedWavRecorderTest, AnotherExistingWavNamedInTheBoxIsAskedAbout) {
  const QString other = File(QStringLiteral("other.wav"));
  soundtest::WriteToneWav(other, 100);
  const QByteArray before = ReadAll(other);
  sound::LinkedWavRecorder& w = Open();
  // Another existing WAV named in the box gets the overwrite question, and No leaves it byte for
  // byte.
  w.pathBox.SetText(other);
  dialogs_.Answer(platform::kAnswerNo);
  w.recordButton.DoClick();
  EXPECT_FALSE(w.recordingLabel.Visible());
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, other + QStringLiteral("\r\nこのファイルはすでに存在します。"
                                                             "\r\n\r\n上書きしますか ?"));
  EXPECT_EQ(ReadAll(other), before);
  dialogs_.Answer(platform::kAnswerYes);
  // Yes records into the named file, and pic.wav is never made.
  w.recordButton.DoClick();
  w.stopButton.DoClick();
  EXPECT_NE(ReadAll(other), before);
  EXPECT_FALSE(QFile::exists(Wav()));
}

TEST_F(LinkedWavRecorderTest, NoInputDeviceSaysSoAndWritesNoFile) {
  // NoWaveInput replaces the tone input, so starting a recording fails.
  platform::SetWaveInputForTests([] { return std::make_unique<platform::NoWaveInput>(); });
  sound::LinkedWavRecorder& w = Open();
  w.recordButton.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_TRUE(dialogs_.Calls()[0].text.startsWith(QStringLiteral("録音できません。")));
  EXPECT_FALSE(w.recordingLabel.Visible());
  // The status line starts like the message, all but record stay off, and no file is left.
  EXPECT_TRUE(w.statusLabel.Caption().startsWith(QStringLiteral("録音できません。")));
  ExpectButtons(w, {true, false, false}, "no device");
  EXPECT_FALSE(QFile::exists(Wav()));
}

TEST_F(LinkedWavRecorderTest, AFailedSaveIsSaidAndTheWindowIsReadyAgain) {
  sound::LinkedWavRecorder& w = Open();
  w.recordButton.DoClick();
  // The path is changed during recording, so the failure comes at the save into a folder that does
  // not exist.
  w.pathBox.SetText(File(QStringLiteral("no/such/folder/pic.wav")));
  w.stopButton.DoClick();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("効果音が保存できません。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("効果音保存エラー"));
  ExpectButtons(w, {true, false, false}, "after the failed save");
  // The pointer is back to 0 after the failure.
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
}

TEST_F(LinkedWavRecorderTest, TheWriteTestLeavesAFileOfItsOldNameAlone) {
  // pic.dat exists before the recorder opens and must keep its contents through the write test.
  Write(File(QStringLiteral("pic.dat")), "keep me");
  sound::LinkedWavRecorder& w = Open();
  EXPECT_FALSE(w.WriteTestFailed);
  EXPECT_EQ(ReadAll(File(QStringLiteral("pic.dat"))), "keep me");
  // Nothing else is left behind in the folder.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"pic.dat", "pic.jpg"}));
}

TEST_F(LinkedWavRecorderTest, AFolderThatTakesNoFileWarnsAndKeepsRecordingOff) {
  // Linked files go to a folder that does not exist, so the write test at open fails.
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = File(QStringLiteral("missing"));
  sound::LinkedWavRecorder& w = Open();
  EXPECT_TRUE(w.WriteTestFailed);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_EQ(dialogs_.Calls()[0].text,
            QStringLiteral("録音できません。\r\n画像の保存先フォルダを変更してください。\r\n"
                           "または、メニューの設定で画像連動フォルダ指定を行ってください。"));
  EXPECT_EQ(w.statusLabel.Caption(),
            QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）"));
  // The path box still shows the intended name; all three buttons stay off since no recording
  // exists there.
  EXPECT_EQ(w.pathBox.Text(), File(QStringLiteral("missing/pic.wav")));
  ExpectButtons(w, {false, false, false}, "write test failed");
}

// A folder the user may not write into: the same warning, and an existing recording there
// can still be played.
using LinkedWavRecorderPermissionTest = LinkedWavRecorderTest;

TEST_F(LinkedWavRecorderPermissionTest, AFolderWithoutWritePermissionWarnsAndKeepsRecordingOff) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  const QString folder = File(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  soundtest::WriteToneWav(folder + QStringLiteral("/pic.wav"), 500);
  // The owner may read and enter but not write; Restore gives write back when the test ends so the
  // folder can be changed and removed again.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  struct Restore {
    QString path;
    ~Restore() {
      QFile::setPermissions(
          path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  } restore{folder};
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = folder;
  sound::LinkedWavRecorder& w = Open();
  EXPECT_TRUE(w.WriteTestFailed);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("連動録音不可"));
  EXPECT_EQ(w.statusLabel.Caption(),
            QStringLiteral("録音できません。（このフォルダへの書込み許可がありません。）"));
  // The write test left nothing but the existing recording.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"pic.wav"}));
  // Play stays on because a recording is there, though recording is off.
  ExpectButtons(w, {false, false, true}, "write test failed, a recording there");
}

TEST_F(LinkedWavRecorderTest, PlaybackPlaysTheRecordingUntilStopAndSkipsTheEmptyWav) {
  soundtest::WriteToneWav(Wav(), 5000);
  sound::LinkedWavRecorder& w = Open();
  bool playing = false;
  QTimer poll;
  // The poll acts once the recorder's own player reports playing, records the playing state, then
  // presses stop; playButton.DoClick returns only after that.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.Player().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    // While playing, the playing label shows, stop is on, record is off and the recorder test-play
    // flag is set.
    playing = w.playingLabel.Visible() && w.stopButton.Enabled() && !w.recordButton.Enabled() &&
              core::Sound().RecorderTestPlayActive;
    w.stopButton.DoClick();
  });
  poll.start(10);
  w.playButton.DoClick();
  EXPECT_TRUE(playing);
  EXPECT_FALSE(w.playingLabel.Visible());
  ExpectButtons(w, {true, false, true}, "after the playback");
  EXPECT_NE(w.Player().PlayState(), platform::kPlayStatePlaying);

  // The empty WAV of the recorder start is not played, and nothing is said.
  Write(Wav(), QByteArray(44, 'R'));
  w.playButton.DoClick();
  EXPECT_FALSE(w.playingLabel.Visible());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(LinkedWavRecorderTest, ClosingDuringPlaybackLeavesTheWindowClosed) {
  soundtest::WriteToneWav(Wav(), 5000);
  sound::LinkedWavRecorder& w = Open();
  // The QPointer shows whether the close made inside the playback destroyed the object.
  QPointer<sound::LinkedWavRecorder> window = &w;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window->Player().PlayState() != platform::kPlayStatePlaying) return;
    poll.stop();
    // Closing ends the playback: after DoClick returns, the object still exists but is closed, the
    // flag is cleared, delete is on and the recorder no longer counts as loaded.
    window->close();
  });
  poll.start(10);
  w.playButton.DoClick();
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_NE(window->Player().PlayState(), platform::kPlayStatePlaying);
  EXPECT_FALSE(core::Sound().RecorderTestPlayActive);
  EXPECT_EQ(deleteButton_, 1);
  EXPECT_EQ(sound::LinkedWavRecorderIfLoaded(), nullptr);
}

TEST_F(LinkedWavRecorderTest, ClosingDuringARecordingDiscardsIt) {
  sound::LinkedWavRecorder& w = Open();
  // Closing while recording keeps no file and leaves delete off.
  w.recordButton.DoClick();
  w.closeButton.DoClick();
  EXPECT_FALSE(QFile::exists(Wav()));
  EXPECT_EQ(deleteButton_, 0);
}

TEST_F(LinkedWavRecorderTest, SitsNearTheCornerWhenOpenedFromTheDoubleClickWindow) {
  for (const bool fromDblClick : {true, false}) {
    // Each pass unloads the window at its end, so the next Open places a fresh one.
    core::Sound().RecordFromDblClickWindow = core::OnOff::When(fromDblClick);
    sound::LinkedWavRecorder& w = Open();
    const core::TwipsRect m = core::MonitorRectTwips(core::MainMonitorIndex());
    // From the double-click window, the left edge is the monitor's left plus 300; otherwise the
    // window is centred. For a monitor 28800 wide and a window 6000 wide, that gives m.Left +
    // 11400.
    const int left = fromDblClick ? m.Left + 300 : m.Left + (m.Width - w.Width()) / 2;
    // Placement may settle after showing, so this waits up to 2000 ms and allows 15 either way.
    EXPECT_TRUE(soundtest::WaitFor([&] { return std::abs(w.Left() - left) <= 15; }, 2000));
    EXPECT_NEAR(w.Left(), left, 15) << fromDblClick;
    w.Unload();
    platform::DestroyPendingNow();
  }
}

}  // namespace
