// Sound, movie and program commands: the file and mode argument, effect sounds from the
// picture's folder, the sound mode with its menus, the volume, the fade and its pacing,
// movies in their three modes, and programs started without a shell.
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <optional>
#include <vector>

#include "engine/movie_window.h"
#include "macro/show_commands.h"
#include "platform/cdaudio.h"
#include "platform/dialogs.h"
#include "platform/effectsound.h"
#include "platform/mediaplayer.h"
#include "sound/background_sound.h"
#include "tests/macro/macro_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/media_files.h"
#include "tests/support/wait.h"

namespace macro_test {
namespace {

// The row these tests hook with Handle to look at the state when the KAGE line that follows a
// command is reached; the handler then calls macro::ConsumeLine.
constexpr int kDecorationRow = 69;
// Used only as the wait limit for programs started by SHELL, whose start time is not under the
// test's control.
constexpr int kHangMs = 30000;  // only a hang gives up

// Each test starts silent, with scripted dialogs. TearDown stops effect sound, movie, background
// player and CD drive before the base fixture tears down, so no media carries over into the next
// test.
class MediaTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    dialogs_ = std::make_unique<platform::ScriptedDialogs>();
    // Silent mode keeps a background sound from starting unless a test chooses a sound mode
    // itself.
    core::Settings().SoundMode = core::ShowSound::Silent;
  }
  void TearDown() override {
    platform::PlayEffectSound(QString(), 0);
    if (engine::MovieWindow* movie = engine::MovieWindowIfLoaded()) movie->Unload();
    core::mainWindow().backgroundPlayer.Close();
    // Drives belong to the tests (a local or drive_), so the pointer is cleared here before the
    // next test can reach it.
    platform::SetCdDriveForTests(nullptr);
    // Closing a movie window only queues its destruction (the movie tests call this before
    // expecting MovieWindowIfLoaded to be null), so anything queued is destroyed before the
    // dialogs go.
    platform::DestroyPendingNow();
    dialogs_.reset();
    MacroTest::TearDown();
  }
  // A path inside dir_, the picture's folder that bare names in the macros resolve against.
  QString File(const QString& name) const { return dir_.filePath(name); }
  platform::MediaPlayer& BackgroundPlayer() { return core::mainWindow().backgroundPlayer; }

  std::unique_ptr<platform::ScriptedDialogs> dialogs_;
};

TEST_F(MediaTest, TheFileAndModeArgumentNeverFails) {
  // The mode is rounded half to even: 2.5 gives 2 and 3.5 gives 4. A missing closing parenthesis
  // still keeps the name, with mode 0. An unclosed quote gives an empty name but still reads mode
  // 1. A non-number, or 99999 (outside a short), gives mode 0. A comma inside the quotes stays
  // part of the name. No row makes the call fail.
  const struct {
    const char* text;
    const char* file;
    short mode;
  } cases[] = {
      {"PLAYWAV(\"A.WAV\",1)", "A.WAV", 1},
      {"PLAYWAV(\"A,B.WAV\", 2 )", "A,B.WAV", 2},
      {"PLAYWAV(\"A.WAV\")", "A.WAV", 0},
      {"PLAYWAV(\"A.WAV\",2", "A.WAV", 0},
      {"PLAYWAV(\"A.WAV\",2.5)", "A.WAV", 2},
      {"PLAYWAV(\"A.WAV\",3.5)", "A.WAV", 4},
      {"PLAYWAV(\"A.WAV\",X)", "A.WAV", 0},
      {"PLAYWAV(\"A.WAV\",99999)", "A.WAV", 0},
      {"PLAYWAV(\"A.WAV,1)", "", 1},
      {"PLAYWAV(\"\",1)", "", 1},
      {"PLAYWAV", "", 0},
  };
  for (const auto& c : cases) {
    // Each text is a whole macro line, command name included.
    const macro::FileModeArg arg = macro::GetFileModeArg(QString::fromUtf8(c.text));
    EXPECT_EQ(arg.file, QString::fromUtf8(c.file)) << c.text;
    EXPECT_EQ(arg.mode, c.mode) << c.text;
  }
}

TEST_F(MediaTest, PlayWavPlaysTheNamedFileBesideThePictureWhateverTheCase) {
  // Four seconds of tone is long enough to still be playing when each check runs.
  test_support::WriteToneWav(File("Bell.wav"), 4000);
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Sub")));
  test_support::WriteToneWav(File("Sub/Tick.wav"), 4000);
  // Shows are written on file systems that ignore case; a folder in the name is taken
  // from the picture's folder, not the working folder.
  for (const char* line : {"PlayWav(\"Bell.wav\",0)   // a bell", "PLAYWAV(\"BELL.WAV\",0)",
                           "PLAYWAV(\"bell.wav\",2)", "PLAYWAV(\"Sub/TICK.wav\",0)"}) {
    // The first line also shows that a trailing comment after the arguments is ignored.
    Run({line});
    EXPECT_TRUE(platform::EffectSoundPlaying()) << line;
    // Stopping between lines makes each line's check start from silence.
    Run({"STOPWAV"});
    EXPECT_FALSE(platform::EffectSoundPlaying()) << line;
  }
  // With mode 3 nothing plays, although the file exists.
  Run({"PLAYWAV(\"Bell.wav\",3)"});
  EXPECT_FALSE(platform::EffectSoundPlaying());
  // A file that does not exist plays nothing, and the run carries on.
  Run({"PLAYWAV(\"Gone.wav\",0)"});
  EXPECT_FALSE(platform::EffectSoundPlaying());
  // A full path is taken as it is.
  Run({"PLAYWAV(\"" + File("Bell.wav") + "\")"});
  EXPECT_TRUE(platform::EffectSoundPlaying());
}

TEST_F(MediaTest, PlayWavModeTwoRepeatsUntilStopWav) {
  // A 200 ms tone lets two restarts come quickly.
  test_support::WriteToneWav(File("tick.wav"), 200);
  Run({"PLAYWAV(\"tick.wav\",2)"});
  // The sound starts over twice (its position goes back) and sounds all the while.
  qint64 last = 0;
  int repeats = 0;
  bool fellSilent = false;
  // A drop in position counts as one restart. fellSilent latches any moment without sound, so a
  // gap between loops fails the test even if the position later starts over. The wait ends at the
  // second restart or at the first silence.
  EXPECT_TRUE(test_support::WaitFor([&] {
    fellSilent = fellSilent || !platform::EffectSoundPlaying();
    const qint64 position = platform::EffectSoundPositionMs();
    if (position < last) ++repeats;
    last = position;
    return repeats == 2 || fellSilent;
  }));
  EXPECT_EQ(repeats, 2);
  EXPECT_FALSE(fellSilent);
  EXPECT_TRUE(platform::EffectSoundPlaying());
  Run({"STOPWAV"});
  EXPECT_FALSE(platform::EffectSoundPlaying());
}

TEST_F(MediaTest, PlayWavModeOneHoldsTheMacroForTheSoundOnly) {
  test_support::WriteToneWav(File("short.wav"), 300);
  // 3000 bytes of one repeated value are not a playable sound. With missing.wav, this shows that a
  // file that cannot play does not hold the macro either.
  QFile junk(File("junk.wav"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(3000, '\x5a'));
  junk.close();
  // One entry per KAGE line. All false means each mode-1 PLAYWAV returned only once its sound was
  // over, or at once when it could not play.
  std::vector<bool> playingAtDecoration;
  Handle(kDecorationRow, [&] {
    playingAtDecoration.push_back(platform::EffectSoundPlaying());
    macro::ConsumeLine();
  });
  Run({"PLAYWAV(\"short.wav\",1)", "KAGE=1", "PLAYWAV(\"junk.wav\",1)", "KAGE=1",
       "PLAYWAV(\"missing.wav\",1)", "KAGE=1"});
  EXPECT_EQ(playingAtDecoration, std::vector<bool>({false, false, false}));
}

// Each case of a table below is named after its macro line and the value before it.
const auto kByLineAndBefore = [](const auto& info) {
  // The two "SOUNDEND=2" rows differ only in their value before, so the "_From0" and "_From1"
  // suffixes keep their test names apart, as gtest requires.
  return test_support::CaseName(info.param.line) + "_From" + std::to_string(info.param.before);
};

// before and after are 0 or 1 and also index wavSyncMenu, whose other item is 1 minus the value.
struct SoundEndCase {
  const char* line;
  short before, after;
};

class MediaSoundEnd : public MediaTest, public ::testing::WithParamInterface<SoundEndCase> {};

TEST_P(MediaSoundEnd, SwitchesTheWaitForTheLinkedSound) {
  const SoundEndCase& c = GetParam();
  // The setting and both menu ticks are set to the value before, so the checks below see the
  // command change all three together.
  core::Settings().WavSync = core::YesNoOfNumber(c.before);
  core::mainWindow().wavSyncMenu[c.before].SetChecked(true);
  core::mainWindow().wavSyncMenu[1 - c.before].SetChecked(false);
  Run({c.line});
  EXPECT_EQ(core::Settings().WavSync, core::YesNoOfNumber(c.after)) << c.line;
  EXPECT_EQ(core::mainWindow().wavSyncMenu[c.after].Checked(), true) << c.line;
  EXPECT_EQ(core::mainWindow().wavSyncMenu[1 - c.after].Checked(), false) << c.line;
}

// The number is stored inverted: 0 gives 1, 1 gives 0, and 2 leaves either value as it was.
INSTANTIATE_TEST_SUITE_P(Media, MediaSoundEnd,
                         ::testing::Values(SoundEndCase{"SOUNDEND=0", 0, 1},
                                           SoundEndCase{"SoundEnd=1", 1, 0},
                                           SoundEndCase{"SOUNDEND=2", 1, 1},
                                           SoundEndCase{"SOUNDEND=2", 0, 0}),
                         kByLineAndBefore);

TEST_F(MediaTest, SoundSetChangesTheModeAndItsMenus) {
  core::MainWindow& mainWin = core::mainWindow();
  core::Settings().SoundMode = core::ShowSound::Silent;
  // Item 7 is ticked for the silent mode; SOUNDSET=7.4 below returns to Silent.
  mainWin.soundModeMenu[7].SetChecked(true);
  // Mode 3 plays RepeatWavFile as soon as it is chosen, so the file is named and written before
  // the command runs.
  core::Settings().RepeatWavFile = File("loop.wav");
  test_support::WriteToneWav(File("loop.wav"), 5000);
  Run({"SOUNDSET=3"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::RepeatWav);
  EXPECT_FALSE(mainWin.soundModeMenu[7].Checked());
  EXPECT_TRUE(mainWin.soundModeMenu[3].Checked());
  // In mode 3 the CD menu and the wav-sync item are disabled. Mode 1 enables wav sync, and mode 5
  // keeps only the linked-sound position item.
  EXPECT_FALSE(mainWin.cdMenu.Enabled());
  EXPECT_FALSE(mainWin.wavSyncItem.Enabled());
  // The new mode's sound starts at once.
  EXPECT_TRUE(core::Sound().MediaPlaying);
  EXPECT_EQ(QFileInfo(BackgroundPlayer().URL()).fileName(), QStringLiteral("loop.wav"));

  // The mode in force, and a mode that does not exist, change nothing: no restart.
  BackgroundPlayer().SetVolume(37);
  // 3 is the mode already in force; 10 and -1 name no mode.
  Run({"SOUNDSET=3", "SOUNDSET=10", "SOUNDSET=-1"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::RepeatWav);
  EXPECT_EQ(BackgroundPlayer().Volume(), 37);
  EXPECT_TRUE(core::Sound().MediaPlaying);

  Run({"SOUNDSET=1"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::LinkedWav);
  EXPECT_TRUE(mainWin.wavSyncItem.Enabled());
  EXPECT_TRUE(mainWin.linkedSoundPositionItem.Enabled());
  Run({"SOUNDSET=5"});
  EXPECT_FALSE(mainWin.wavSyncItem.Enabled());
  EXPECT_TRUE(mainWin.linkedSoundPositionItem.Enabled());
  // 7.4 rounds to 7, the silent mode, which closes the background player and leaves its URL empty.
  Run({"SOUNDSET=7.4"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Silent);
  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());
}

// Whether the disc is ready.
class MediaSoundSetToCd : public MediaTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::optional<platform::FakeCdDrive> drive_;  // outlives TearDown, which lets it go
};

TEST_P(MediaSoundSetToCd, StartsTheDiscOrSaysItIsNotReady) {
  const bool ready = GetParam();
  platform::FakeCdDrive& drive = drive_.emplace(12, ready);
  platform::SetCdDriveForTests(&drive);
  // The start track is read as text.
  core::Settings().CdStartTrack = QStringLiteral("1");
  Run({"SOUNDSET=2"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Cd);
  EXPECT_TRUE(core::mainWindow().cdMenu.Enabled());
  // A ready disc gets at least one play request; a disc that is not ready gets none.
  EXPECT_EQ(drive.Plays().empty(), !ready);
  // Exactly one message when the disc is not ready. Its text is read only if the call list is
  // non-empty, so a failed count cannot index an empty list.
  EXPECT_EQ(dialogs_->Calls().size(), ready ? 0u : 1u);
  if (!ready && !dialogs_->Calls().empty())
    EXPECT_TRUE(dialogs_->Calls()[0].text.contains(QStringLiteral("ＣＤが準備できていません。")));
}

INSTANTIATE_TEST_SUITE_P(Media, MediaSoundSetToCd, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Ready" : "NotReady");
});

TEST_F(MediaTest, AModeChosenRightAfterAFadeStaysSilentUntilTheNextSlide) {
  // A fade just ended. The new mode is stored and the fade flag is cleared, but no sound starts.
  core::Sound().SoundFadedOut = true;
  core::Settings().RepeatWavFile = File("loop.wav");
  test_support::WriteToneWav(File("loop.wav"), 2000);
  Run({"SOUNDSET=3"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::RepeatWav);
  EXPECT_FALSE(core::Sound().SoundFadedOut);
  EXPECT_FALSE(core::Sound().MediaPlaying);
}

TEST_F(MediaTest, ASoundModeOutsideTheIntegerRangeEndsTheRun) {
  // 99999 lies outside a short, so the run stops before "KAGE=2": the decoration stays 0 and the
  // mode stays Silent.
  Run({"SOUNDSET=99999", "KAGE=2"});
  EXPECT_EQ(core::Settings().SoundMode, core::ShowSound::Silent);
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
}

// Attenuation runs from 0 (full volume) to 1000 (silent). The player's volume is (1000 -
// attenuation) / 10 in integer division; for example 444 gives 556 / 10 = 55.
struct VolumeCase {
  short before;
  const char* line;
  short after;
};

class MediaVolume : public MediaTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MediaVolume, CommandsSetStepAndApplyTheAttenuation) {
  const VolumeCase& c = GetParam();
  // In mode 3 the volume goes to the background player; the next test covers the CD.
  core::Settings().SoundMode = core::ShowSound::RepeatWav;
  core::Sound().VolumeAttenuation = c.before;
  Run({c.line});
  EXPECT_EQ(core::Sound().VolumeAttenuation, c.after) << c.line;
  EXPECT_EQ(BackgroundPlayer().Volume(), (1000 - c.after) / 10) << c.line;
}

// MP3VOL=n sets 1000 - 10n, clamped to 0..1000: 150 gives 0, -5 gives 1000, 70 gives 300, and
// 55.55 gives 1000 - 555.5 = 444. MP3DOWN adds 100 up to 1000 (950 gives 1000). MP3UP takes 100
// off down to 0 (50 gives 0). MP3VOL with no value gives 1000.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaVolume,
    ::testing::Values(VolumeCase{500, "MP3VOL=150", 0}, VolumeCase{500, "MP3VOL=-5", 1000},
                      VolumeCase{0, "MP3VOL=55.55", 444}, VolumeCase{0, "Mp3Vol=70", 300},
                      VolumeCase{950, "MP3DOWN", 1000}, VolumeCase{300, "MP3DOWN", 400},
                      VolumeCase{50, "MP3UP", 0}, VolumeCase{300, "MP3UP", 200},
                      VolumeCase{300, "MP3VOL", 1000}),
    kByLineAndBefore);

TEST_F(MediaTest, TheVolumeGoesWhereTheSoundModePlays) {
  platform::FakeCdDrive drive;
  platform::SetCdDriveForTests(&drive);
  core::Settings().SoundMode = core::ShowSound::Cd;
  BackgroundPlayer().SetVolume(55);
  Run({"MP3VOL=70"});
  // In CD mode the drive gets 1000 minus the attenuation (300 gives 700) and the player keeps its
  // own 55.
  EXPECT_EQ(drive.Volume(), 700);
  EXPECT_EQ(BackgroundPlayer().Volume(), 55);
  core::Settings().SoundMode = core::ShowSound::Silent;
  // In silent mode only the stored attenuation moves (300 to 200); neither device is touched.
  Run({"MP3UP"});
  EXPECT_EQ(core::Sound().VolumeAttenuation, 200);
  EXPECT_EQ(drive.Volume(), 700);
  EXPECT_EQ(BackgroundPlayer().Volume(), 55);
}

// The background sound of mode 3 playing on the main window's player.
void StartRepeatedWav(const QString& path) {
  core::Settings().SoundMode = core::ShowSound::RepeatWav;
  core::Settings().RepeatWavFile = path;
  // Ten seconds of tone outlast the whole fade.
  test_support::WriteToneWav(path, 10000);
  sound::StartBackgroundSound();
  ASSERT_TRUE(core::Sound().MediaPlaying);
  ASSERT_EQ(core::mainWindow().backgroundPlayer.PlayState(), platform::kPlayStatePlaying);
}

TEST_F(MediaTest, FadeOutLowersTheVolumeInStepsThenStopsTheShowsMedia) {
  StartRepeatedWav(File("loop.wav"));
  std::vector<int> volumes;
  QTimer probe;
  // A zero-interval timer fires on each pass of the event loop. It records only changes, so
  // volumes holds each distinct volume in order; it fills only if the fade lets the event loop run
  // between steps.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const int v = BackgroundPlayer().Volume();
    if (volumes.empty() || volumes.back() != v) volumes.push_back(v);
  });
  probe.start(0);
  Run({"FADEOUT=3"});
  probe.stop();
  // 100 at the start, then 31 steps of 33 from 1000: 96, 93, 90, ... 1, 0.
  ASSERT_EQ(volumes.size(), 32u);
  EXPECT_EQ(volumes[0], 100);
  EXPECT_EQ(volumes[1], 96);
  EXPECT_EQ(volumes[2], 93);
  EXPECT_EQ(volumes[30], 1);
  EXPECT_EQ(volumes[31], 0);
  EXPECT_FALSE(core::Sound().MediaPlaying);
  EXPECT_TRUE(core::Sound().SoundFadedOut);
  EXPECT_TRUE(core::Sound().FadeOutRestartPending);
  // The attenuation is reset to 0 once the fade has stopped the sound.
  EXPECT_EQ(core::Sound().VolumeAttenuation, 0);
}

TEST_F(MediaTest, FadeOutWithNothingPlayingStopsAtOnce) {
  test_support::WriteToneWav(File("fx.wav"), 4000);
  // With nothing on the background player, the fade stops the effect sound, sets both fade flags,
  // and the run still reaches "KAGE=2".
  Run({"PLAYWAV(\"fx.wav\",0)", "FADEOUT=50", "KAGE=2"});
  EXPECT_FALSE(platform::EffectSoundPlaying());
  EXPECT_TRUE(core::Sound().SoundFadedOut);
  EXPECT_TRUE(core::Sound().FadeOutRestartPending);
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2);
}

TEST_F(MediaTest, AStopDuringTheFadeEndsTheRunThere) {
  StartRepeatedWav(File("loop.wav"));
  int passes = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Stopping the show on the fourth pass lands in the middle of the 50-step fade.
    if (++passes == 4) core::Flags().ShowStopped = true;
  });
  probe.start(0);
  Run({"FADEOUT=50", "KAGE=2"});
  probe.stop();
  // The run ended at the stop: "KAGE=2" was never reached, the fade did not finish its flags, and
  // the sound still plays.
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
  EXPECT_FALSE(core::Sound().SoundFadedOut);
  EXPECT_TRUE(core::Sound().MediaPlaying);
}

class MovieTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The capital C lets later lines name the file in another case and still find it.
    test_support::CopyFixture("clip.mp4", File("Clip.mp4"));
    // Records whether the movie window exists and is visible at the moment the KAGE line after
    // MOVIE is reached.
    Handle(kDecorationRow, [this] {
      engine::MovieWindow* movie = engine::MovieWindowIfLoaded();
      movieUpAtNextLine_ = movie && movie->isVisible();
      macro::ConsumeLine();
    });
  }
  bool movieUpAtNextLine_ = false;
};

TEST_F(MovieTest, ModeOneWaitsForTheMovieToEnd) {
  Run({"Movie(\"Clip.mp4\",1)  // the clip", "KAGE=1"});
  // Mode 1 returned only after the movie ended and its window was gone, without any message.
  EXPECT_FALSE(movieUpAtNextLine_);
  EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_->Calls().empty());
}

TEST_F(MovieTest, ModeZeroGoesOnAndAnEmptyNameClosesTheWindow) {
  Run({"MOVIE(\"Clip.mp4\",0)", "KAGE=1"});
  EXPECT_TRUE(movieUpAtNextLine_);
  ASSERT_NE(engine::MovieWindowIfLoaded(), nullptr);
  EXPECT_EQ(engine::movieWindow().player.URL(), File("Clip.mp4"));
  EXPECT_FALSE(core::Settings().MovieLoop);
  // Both an empty name and a bare MOVIE close the window. Its destruction is queued, hence
  // DestroyPendingNow before the check.
  for (const char* close : {"MOVIE(\"\",0)", "MOVIE"}) {
    Run({"MOVIE(\"Clip.mp4\",0)"});
    Run({close});
    platform::DestroyPendingNow();
    EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr) << close;
  }
}

TEST_F(MovieTest, ModeTwoLoopsAndOtherModesOnlyGiveThePlayerTheFile) {
  Run({"MOVIE(\"Clip.mp4\",2)", "KAGE=1"});
  EXPECT_TRUE(movieUpAtNextLine_);
  EXPECT_TRUE(core::Settings().MovieLoop);
  EXPECT_TRUE(engine::movieWindow().player.Loop());
  Run({"MOVIE(\"\",0)"});
  platform::DestroyPendingNow();

  // Mode 5 gives the player the file but does not show the window.
  Run({"MOVIE(\"Clip.mp4\",5)", "KAGE=1"});
  EXPECT_FALSE(movieUpAtNextLine_);
  // A bare name is the picture's folder's file, in its own case.
  EXPECT_EQ(engine::movieWindow().player.URL(), File("Clip.mp4"));
  EXPECT_FALSE(engine::movieWindow().isVisible());
  // Found whatever the case of the name.
  Run({"MOVIE(\"CLIP.MP4\",5)"});
  EXPECT_EQ(engine::movieWindow().player.URL(), File("Clip.mp4"));
}

// A program that writes the arguments it was given, one a line, beside itself.
QString WriteArgumentRecorder(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  return path + QStringLiteral(".args");
}

// Gives an empty list if the file cannot be opened, and drops the empty piece after the final
// newline, so "one\n" gives one line.
QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

TEST_F(MediaTest, ShellStartsTheProgramWithItsArgumentsAndNoShell) {
  const QString args = WriteArgumentRecorder(File("Rec.sh"));
  // Without a shell, the double space gives no empty argument, $HOME is not expanded, and ";touch
  // Made" stays two plain arguments instead of running touch.
  Run({"Shell \"Rec.sh Alpha  beta $HOME;touch Made\" // started", "KAGE=2"});
  // The file can exist before printf has written every line, so a second wait is made for all
  // four.
  ASSERT_TRUE(test_support::WaitFor([&] { return QFile::exists(args); }, kHangMs));
  ASSERT_TRUE(test_support::WaitFor([&] { return ReadLines(args).size() == 4; }, kHangMs));
  EXPECT_EQ(ReadLines(args), QStringList({"Alpha", "beta", "$HOME;touch", "Made"}));
  // No Made file means no shell ran the text after the semicolon.
  EXPECT_FALSE(QFile::exists(File("Made")));
  // SHELL does not hold the run; the next line is reached and no error is marked.
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2);
  EXPECT_FALSE(M().ErrorsIgnored);
}

TEST_F(MediaTest, ShellFindsTheProgramUnderThePicturesFolderWhateverTheCase) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Tools")));
  const QString args = WriteArgumentRecorder(File("Tools/Rec.sh"));
  // "Tools/rec.SH" resolves under the picture's folder to "Tools/Rec.sh", whatever the case.
  Run({"SHELL \"Tools/rec.SH one\"", "KAGE=2"});
  ASSERT_TRUE(test_support::WaitFor([&] { return ReadLines(args).size() == 1; }, kHangMs));
  EXPECT_EQ(ReadLines(args), QStringList({"one"}));
}

struct ShellCase {
  const char* name;
  const char* line;
};

class MediaShellRefused : public MediaTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(MediaShellRefused, WithoutACommandOrAProgramDoesNothing) {
  const char* line = GetParam().line;
  // Each refused line still lets the run reach "KAGE=2", without marking errors as ignored.
  Run({line, "KAGE=2"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2) << line;
  EXPECT_FALSE(M().ErrorsIgnored) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Media, MediaShellRefused,
    ::testing::Values(ShellCase{"EmptyCommand", "SHELL \"\""},
                      ShellCase{"UnclosedQuote", "SHELL \"Rec.sh"}, ShellCase{"NoCommand", "SHELL"},
                      ShellCase{"NoSuchProgram", "SHELL \"no-such-program-42 x\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace macro_test
