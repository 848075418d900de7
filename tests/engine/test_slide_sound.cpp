// The slide player's sound routines with real players: what each mode plays at the show
// start and at a picture, the linked WAV on the second player, the wait for a linked
// sound, the fades, the movie's sounds, the looping modes and the CD supervision.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "core/sound_modes.h"
#include "engine/main_window_show.h"
#include "engine/slide_sound.h"
#include "platform/cdaudio.h"
#include "platform/effectsound.h"
#include "platform/form.h"
#include "sound/cd_audio.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/hang.h"

namespace {

using soundtest::BackgroundPlayer;
using soundtest::LinkedSoundPlayer;
using soundtest::SoundTest;
using soundtest::WaitFor;

class SlideSound : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    platform::SetCdDriveForTests(&drive_);
  }
  void TearDown() override {
    platform::SetCdDriveForTests(nullptr);
    SoundTest::TearDown();
  }
  // Slide `index` is `name` in the test folder; it becomes the current slide.
  QString Slide(int index, const QString& name) {
    core::Lists().SlidePaths[index] = File(name);
    core::Lists().CurrentSlideIndex = static_cast<short>(index);
    return File(name);
  }
  void SetList(const QStringList& paths) {
    for (int i = 0; i < paths.size(); ++i) {
      core::Lists().SoundListEntries[i + 1] = paths[i];
      sound::soundListEditor().soundList.AddItem(paths[i]);
    }
    core::Lists().SoundListCount = static_cast<short>(paths.size());
  }
  // START: the CD first, then the mode's sound (not in mode 0).
  void ShowStart() {
    sound::StopShowMedia();
    sound::PlayCdTrack();
    if (core::Settings().SoundMode != core::ShowSound::CommonSound) sound::StartBackgroundSound();
    core::Sound().SoundStartedAtShowStart = true;
  }
  // A picture slide's sound steps, as the slide player takes them.
  void PictureSlide() {
    engine::SuperviseCd();
    engine::RestartLoopingSound();
    engine::StartPictureSounds();
  }

  platform::FakeCdDrive drive_{12};
};

// The play states a player reports from now on, in order.
class StateLog {
 public:
  explicit StateLog(platform::MediaPlayer& player) {
    connection_ = QObject::connect(&player, &platform::MediaPlayer::PlayStateChanged,
                                   [this](int s) { states_.push_back(s); });
  }
  ~StateLog() { QObject::disconnect(connection_); }
  bool Saw(int state) const {
    return std::find(states_.begin(), states_.end(), state) != states_.end();
  }
  bool Empty() const { return states_.empty(); }

 private:
  QMetaObject::Connection connection_;
  std::vector<int> states_;
};

// What a mode plays: `start` on player 1 after the show start; `picture1` and `picture2`
// on the two players after the first picture (file names in the test folder; "" none).
struct ModeCase {
  short mode;
  const char* start;
  const char* picture1;
  const char* picture2;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class WhatPlays : public SlideSound, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WhatPlays, AtTheShowStartAndAtAPicture) {
  const ModeCase c = GetParam();
  core::ShowSettings& s = core::Settings();
  s.SoundMode = core::SoundModeOfNumber(c.mode);
  s.CdWithLinkedWav = true;
  s.MidiWithLinkedWav = true;
  s.Mp3WithLinkedWav = true;
  s.SoundListWithLinkedWav = true;
  QDir().mkpath(core::Paths().AppFolder);
  soundtest::WriteToneWav(core::Paths().AppFolder + QStringLiteral("tavu.wav"), 2000);
  s.RepeatWavFile = Wav("repeat.wav", 2000);
  s.RepeatMidiFile = Midi("repeat.mid");
  s.RepeatMp3File = Mp3("repeat.mp3");
  SetList({Wav("list1.wav", 2000), Wav("list2.wav", 2000)});
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 2000);
  Midi("pic1.mid");
  Mp3("pic1.mp3");

  auto name = [](const platform::MediaPlayer& p) {
    return p.URL().isEmpty() ? QString() : QFileInfo(p.URL()).fileName();
  };
  ShowStart();
  EXPECT_EQ(name(BackgroundPlayer()), QString::fromLatin1(c.start));
  PictureSlide();
  EXPECT_EQ(name(BackgroundPlayer()), QString::fromLatin1(c.picture1));
  EXPECT_EQ(name(LinkedSoundPlayer()), QString::fromLatin1(c.picture2));
  if (!QString::fromLatin1(c.picture2).isEmpty()) EXPECT_EQ(LinkedSoundPlayer().Volume(), 100);
  // The CD plays only in its own mode.
  EXPECT_EQ(drive_.Plays().size(), c.mode == 2 ? 1u : 0u);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WhatPlays,
    ::testing::Values(ModeCase{0, "", "tavu.wav", ""}, ModeCase{1, "", "pic1.wav", ""},
                      ModeCase{2, "", "pic1.wav", ""}, ModeCase{3, "repeat.wav", "repeat.wav", ""},
                      ModeCase{4, "repeat.mid", "repeat.mid", "pic1.wav"},
                      ModeCase{5, "", "pic1.mid", ""},
                      ModeCase{6, "list1.wav", "list1.wav", "pic1.wav"}, ModeCase{7, "", "", ""},
                      ModeCase{8, "repeat.mp3", "repeat.mp3", "pic1.wav"},
                      ModeCase{9, "", "pic1.mp3", "pic1.wav"}));

TEST_F(SlideSound, TheOneFileModesStartAgainAtThePictureAfterTheFileEnded) {
  core::Settings().SoundMode = core::ShowSound::RepeatWav;
  core::Settings().RepeatWavFile = Wav("repeat.wav", 200);
  Slide(1, QStringLiteral("pic1.jpg"));
  ShowStart();
  ASSERT_TRUE(
      WaitFor([] { return BackgroundPlayer().PlayState() == platform::kPlayStateStopped; }));

  // Paused: nothing starts.
  core::Sound().SoundPaused = true;
  engine::RestartLoopingSound();
  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStateStopped);

  core::Sound().SoundPaused = false;
  engine::RestartLoopingSound();
  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  EXPECT_EQ(BackgroundPlayer().URL(), File("repeat.wav"));
}

TEST_F(SlideSound, TheNextSlideWaitsForTheLinkedWavToEnd) {
  core::Settings().SoundMode = core::ShowSound::LinkedWav;
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 700);
  engine::StartPictureSounds();
  ASSERT_EQ(BackgroundPlayer().URL(), File("pic1.wav"));

  // The first slide after a show start does not wait: back with the WAV still playing.
  core::Sound().SoundStartedAtShowStart = true;
  {
    StateLog log(BackgroundPlayer());
    EXPECT_FALSE(engine::WaitForLinkedSound());
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  }

  // Otherwise the wait ends once the WAV has ended.
  core::Sound().SoundStartedAtShowStart = false;
  StateLog log(BackgroundPlayer());
  EXPECT_FALSE(engine::WaitForLinkedSound());
  EXPECT_TRUE(log.Saw(platform::kPlayStateMediaEnded));
  EXPECT_NE(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
}

TEST_F(SlideSound, NoWaitWithoutSyncOrWhileSteppingByHand) {
  core::Settings().SoundMode = core::ShowSound::LinkedWav;
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 2000);
  engine::StartPictureSounds();
  struct Case {
    short syncOff;
    bool startEnabled;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    core::Settings().WavSync = core::YesNoOfNumber(c.syncOff);
    soundtest::Main().startButton.SetEnabled(c.startEnabled);
    StateLog log(BackgroundPlayer());
    EXPECT_FALSE(engine::WaitForLinkedSound());
    EXPECT_TRUE(log.Empty()) << c.syncOff;
    EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying) << c.syncOff;
  }
}

TEST_F(SlideSound, PauseDuringTheWaitGivesTheSlideUp) {
  core::Settings().SoundMode = core::ShowSound::LinkedWav;
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 3000);
  engine::StartPictureSounds();
  // PAUSE once the WAV sounds, while the slide waits for it.
  QTimer pause;
  QObject::connect(&pause, &QTimer::timeout, [&] {
    if (!BackgroundPlayer().PlaybackBegun()) return;
    soundtest::Main().startButton.SetEnabled(true);
    pause.stop();
  });
  pause.start(10);
  StateLog log(BackgroundPlayer());
  EXPECT_TRUE(engine::WaitForLinkedSound());
  EXPECT_TRUE(BackgroundPlayer().PlaybackBegun());
  EXPECT_FALSE(log.Saw(platform::kPlayStateMediaEnded)) << "given up before the WAV ended";
}

TEST_F(SlideSound, TheWaitWatchesTheSecondPlayerWhereTheLinkedWavPlaysThere) {
  core::Settings().SoundMode = core::ShowSound::LinkedMp3AndWav;
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 600);  // no MP3: only the WAV on the second player
  engine::StartPictureSounds();
  ASSERT_EQ(LinkedSoundPlayer().URL(), File("pic1.wav"));
  ASSERT_TRUE(BackgroundPlayer().URL().isEmpty());
  StateLog log(LinkedSoundPlayer());
  EXPECT_FALSE(engine::WaitForLinkedSound());
  EXPECT_TRUE(log.Saw(platform::kPlayStateMediaEnded));
}

// A picture's linked sounds are found whatever the case of their names, as on the file
// system that ignores case the show was made on.
TEST_F(SlideSound, TheLinkedSoundsAreFoundWhateverTheCaseOfTheirNames) {
  Slide(1, QStringLiteral("Pic1.JPG"));
  const QString wav = Wav("pic1.WAV", 2000);
  const QString mp3 = Mp3("PIC1.mp3");
  core::Settings().SoundMode = core::ShowSound::LinkedMp3AndWav;
  engine::StartPictureSounds();
  EXPECT_EQ(BackgroundPlayer().URL(), mp3);
  EXPECT_EQ(LinkedSoundPlayer().URL(), wav);
  sound::StopShowMedia();
  core::Settings().SoundMode = core::ShowSound::LinkedWav;
  engine::StartPictureSounds();
  EXPECT_EQ(BackgroundPlayer().URL(), wav);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// Files started, stopped and replaced on both of the show's players a thousand times at
// random moments, half of them with no events between (a file is then often still
// loading when the next call comes). Nothing may hang, and the players still play.
TEST_F(SlideSound, ThePlayersBearAThousandStartsStopsAndNewFilesAtRandomMoments) {
  core::ShowSettings& s = core::Settings();
  core::SoundState& snd = core::Sound();
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 150);
  const QStringList repeats = {Wav("r1.wav", 80), Wav("r2.wav", 400), Mp3("r3.mp3")};
  std::mt19937 random(36);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 1000; ++i) {
    switch (pick(6)) {
      case 0:  // the picture's WAV on the second player
        engine::PlayLinkedWavOnSecondPlayer();
        break;
      case 1:  // the one-file mode on the first player
        s.SoundMode = core::ShowSound::RepeatWav;
        s.RepeatWavFile = repeats[pick(static_cast<int>(repeats.size()))];
        sound::StopShowMedia();
        sound::StartBackgroundSound();
        break;
      case 2:
        sound::StopShowMedia();
        break;
      case 3:
        (pick(2) ? BackgroundPlayer() : LinkedSoundPlayer()).Stop();
        break;
      case 4: {  // a new file straight onto a player
        platform::MediaPlayer& p = pick(2) ? BackgroundPlayer() : LinkedSoundPlayer();
        p.SetAutoStart(pick(2) == 0);
        p.SetURL(repeats[pick(static_cast<int>(repeats.size()))]);
        break;
      }
      default:
        (pick(2) ? BackgroundPlayer() : LinkedSoundPlayer()).Play();
        break;
    }
    snd.MediaPlaying = true;
    const int pause = pick(21);
    if (pick(2)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    } else {
      QElapsedTimer t;
      t.start();
      do platform::ProcessPendingEvents();
      while (t.elapsed() < pause);
    }
  }

  // Both players still play a file to its end.
  sound::StopShowMedia();
  StateLog log1(BackgroundPlayer());
  StateLog log2(LinkedSoundPlayer());
  s.SoundMode = core::ShowSound::RepeatWav;
  s.RepeatWavFile = repeats[0];
  sound::StartBackgroundSound();
  engine::PlayLinkedWavOnSecondPlayer();
  EXPECT_TRUE(WaitFor(
      [&] {
        return log1.Saw(platform::kPlayStateMediaEnded) && log2.Saw(platform::kPlayStateMediaEnded);
      },
      test_support::kHangMs));
  EXPECT_TRUE(BackgroundPlayer().Error().isEmpty()) << BackgroundPlayer().Error().toStdString();
  EXPECT_TRUE(LinkedSoundPlayer().Error().isEmpty()) << LinkedSoundPlayer().Error().toStdString();
  // The files let go have been freed.
  EXPECT_TRUE(
      WaitFor([] { return platform::MediaPlayer::FilesBeingLetGo() == 0; }, test_support::kHangMs));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(SlideSound, TheSoundListFadesOutBeforeAMovieAndGoesOnAtTheNextPicture) {
  core::Settings().SoundMode = core::ShowSound::SoundList;
  core::Sound().VolumeAttenuation = 900;  // a short fade: volume 10 down in steps of 2
  SetList({Wav("list1.wav", 3000), Wav("list2.wav", 3000)});
  Slide(1, QStringLiteral("pic1.jpg"));
  ShowStart();
  ASSERT_EQ(BackgroundPlayer().URL(), File("list1.wav"));
  ASSERT_TRUE(WaitFor([] { return BackgroundPlayer().PlaybackBegun(); }));

  std::vector<int> volumes;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout,
                   [&] { volumes.push_back(BackgroundPlayer().Volume()); });
  probe.start(30);
  Slide(2, QStringLiteral("clip.mp4"));
  EXPECT_FALSE(engine::FadeOutBeforeSlide(true));
  probe.stop();
  // The volume went down step by step while the program's timers ran.
  ASSERT_FALSE(volumes.empty());
  EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()));
  EXPECT_GE(std::set<int>(volumes.begin(), volumes.end()).size(), 3u);
  EXPECT_LE(volumes.back(), 2);
  EXPECT_FALSE(core::Sound().MediaPlaying);
  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStateUndefined);

  engine::StartMovieSounds();
  EXPECT_TRUE(core::Sound().MovieSoundRestartPending);

  Slide(3, QStringLiteral("pic3.jpg"));
  PictureSlide();
  EXPECT_EQ(BackgroundPlayer().URL(), File("list2.wav"));
  EXPECT_FALSE(core::Sound().MovieSoundRestartPending);
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
}

TEST_F(SlideSound, WithItsLinkedWavTheListAlsoGoesOnAfterAMovie) {
  core::Settings().SoundMode = core::ShowSound::SoundList;
  core::Settings().SoundListWithLinkedWav = true;
  core::Sound().VolumeAttenuation = 940;
  SetList({Wav("list1.wav", 3000), Wav("list2.wav", 3000)});
  Slide(1, QStringLiteral("pic1.jpg"));
  ShowStart();
  ASSERT_TRUE(WaitFor([] { return BackgroundPlayer().PlaybackBegun(); }));

  Slide(2, QStringLiteral("clip.mp4"));
  Wav("clip.wav", 3000);
  EXPECT_FALSE(engine::FadeOutBeforeSlide(true));
  engine::StartMovieSounds();
  EXPECT_EQ(LinkedSoundPlayer().URL(), File("clip.wav"));
  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());

  Slide(3, QStringLiteral("pic3.jpg"));
  Wav("pic3.wav", 3000);
  PictureSlide();
  EXPECT_EQ(BackgroundPlayer().URL(), File("list2.wav"));
  EXPECT_EQ(LinkedSoundPlayer().URL(), File("pic3.wav"));
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
}

TEST_F(SlideSound, StopDuringTheFadeEndsThePass) {
  core::Settings().SoundMode = core::ShowSound::SoundList;
  SetList({Wav("list1.wav", 4000)});
  ShowStart();
  ASSERT_TRUE(WaitFor([] { return BackgroundPlayer().PlaybackBegun(); }));
  QTimer::singleShot(250, [] { core::Flags().ShowStopped = true; });
  EXPECT_TRUE(engine::FadeOutBeforeSlide(true));
  EXPECT_TRUE(core::Sound().MediaPlaying);  // the stopping operation stops it
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
}

TEST_F(SlideSound, InMode9OnlyAPictureWithItsOwnMp3FadesThePreviousOne) {
  core::Settings().SoundMode = core::ShowSound::LinkedMp3AndWav;
  core::Sound().VolumeAttenuation = 940;
  Slide(1, QStringLiteral("pic1.jpg"));
  Mp3("pic1.mp3");
  engine::StartPictureSounds();
  ASSERT_EQ(BackgroundPlayer().URL(), File("pic1.mp3"));
  ASSERT_TRUE(
      WaitFor([] { return BackgroundPlayer().PlayState() == platform::kPlayStatePlaying; }));

  // The next picture has no MP3 of its own: the previous one plays on.
  Slide(2, QStringLiteral("pic2.jpg"));
  core::Sound().SlideMusicFile = engine::CurrentSlideStem() + QStringLiteral("mp3");
  EXPECT_FALSE(engine::FadeOutBeforeSlide(false));
  EXPECT_TRUE(core::Sound().MediaPlaying);
  engine::StartPictureSounds();
  EXPECT_EQ(BackgroundPlayer().URL(), File("pic1.mp3"));

  // One with its own MP3 fades the previous one out first.
  Slide(3, QStringLiteral("pic3.jpg"));
  Mp3("pic3.mp3");
  core::Sound().SlideMusicFile = engine::CurrentSlideStem() + QStringLiteral("mp3");
  EXPECT_FALSE(engine::FadeOutBeforeSlide(false));
  EXPECT_FALSE(core::Sound().MediaPlaying);
  engine::StartPictureSounds();
  EXPECT_EQ(BackgroundPlayer().URL(), File("pic3.mp3"));
}

TEST_F(SlideSound, AMovieSlideGetsItsOwnSounds) {
  struct Case {
    short mode;
    const char* backgroundPlayer;
    const char* linkedSoundPlayer;
  } cases[] = {{1, "clip.wav", ""}, {9, "clip.mp3", "clip.wav"}, {8, "repeat.mp3", ""}};
  Slide(1, QStringLiteral("clip.mp4"));
  Wav("clip.wav", 2000);
  Mp3("clip.mp3");
  core::Settings().RepeatMp3File = Mp3("repeat.mp3");
  for (const Case& c : cases) {
    sound::StopShowMedia();
    core::Settings().SoundMode = core::SoundModeOfNumber(c.mode);
    engine::StartMovieSounds();
    EXPECT_EQ(QFileInfo(BackgroundPlayer().URL()).fileName(),
              QString::fromLatin1(c.backgroundPlayer))
        << c.mode;
    EXPECT_EQ(QFileInfo(LinkedSoundPlayer().URL()).fileName(),
              QString::fromLatin1(c.linkedSoundPlayer))
        << c.mode;
    if (*c.linkedSoundPlayer)
      EXPECT_EQ(LinkedSoundPlayer().PlayState(), platform::kPlayStatePlaying) << c.mode;
    EXPECT_FALSE(core::Sound().KeepSecondPlayerRunning);
  }
}

TEST_F(SlideSound, TheSecondPlayerAlwaysPlaysAtFullVolume) {
  core::Settings().SoundMode = core::ShowSound::LinkedMp3AndWav;
  core::Sound().VolumeAttenuation = 500;
  Slide(1, QStringLiteral("pic1.jpg"));
  Wav("pic1.wav", 1000);
  Mp3("pic1.mp3");
  engine::StartPictureSounds();
  EXPECT_EQ(BackgroundPlayer().Volume(), 50);
  EXPECT_EQ(LinkedSoundPlayer().Volume(), 100);
  // Starting the MP3 left the WAV beside it playing.
  EXPECT_EQ(LinkedSoundPlayer().PlayState(), platform::kPlayStatePlaying);
}

TEST_F(SlideSound, TheDefaultSoundReplacesAMissingPictureWavOnlyWhenItIsAFile) {
  QDir().mkpath(core::Paths().AppFolder);
  soundtest::WriteToneWav(core::Paths().AppFolder + QStringLiteral("bell.wav"), 500);
  const QString full = Wav("chime.wav", 500);
  struct Case {
    QString setting;
    QString played;
  } cases[] = {
      {QStringLiteral("*.wav"), {}},
      {QStringLiteral("*.WAV"), {}},
      {QStringLiteral("a.wa"), {}},
      {QStringLiteral("bell.wav"), core::Paths().AppFolder + QStringLiteral("bell.wav")},
      {full, full},
  };
  Slide(1, QStringLiteral("nosound.jpg"));
  for (const Case& c : cases) {
    for (short mode : {1, 9}) {
      sound::StopShowMedia();
      core::Settings().SoundMode = core::SoundModeOfNumber(mode);
      core::Settings().DefaultSoundFile = c.setting;
      engine::StartPictureSounds();
      // Mode 1 plays it on the first player, mode 9 (no MP3 here) on the second.
      const platform::MediaPlayer& player = mode == 1 ? BackgroundPlayer() : LinkedSoundPlayer();
      EXPECT_EQ(player.URL(), c.played) << c.setting.toStdString() << " mode " << mode;
    }
  }
}

TEST_F(SlideSound, TheCdIsStartedAgainWhenItHasNotMovedSinceThePreviousPicture) {
  core::Settings().SoundMode = core::ShowSound::Cd;
  core::Settings().CdWithLinkedWav = false;
  core::Settings().CdTrackOrder = core::CdOrder::Programme;
  core::Lists().CdProgram[1] = QStringLiteral("3");
  core::Lists().CdProgram[2] = QStringLiteral("5");
  core::Lists().CdProgramCount = 2;
  Slide(2, QStringLiteral("pic.jpg"));
  ShowStart();
  ASSERT_EQ(drive_.Plays().size(), 1u);

  engine::SuperviseCd();  // first look: the position is noted
  drive_.Advance(20);
  engine::SuperviseCd();  // it moved: nothing
  EXPECT_EQ(drive_.Plays().size(), 1u);
  engine::SuperviseCd();  // it did not move: stopped and the next entry started
  ASSERT_EQ(drive_.Plays().size(), 2u);
  EXPECT_EQ(drive_.Plays().back(), (platform::CdPlay{5, 6}));

  // Paused, or stepping by hand: the drive is left alone.
  core::Sound().CdPaused = true;
  engine::SuperviseCd();
  engine::SuperviseCd();
  core::Sound().CdPaused = false;
  soundtest::Main().startButton.SetEnabled(true);
  engine::SuperviseCd();
  engine::SuperviseCd();
  EXPECT_EQ(drive_.Plays().size(), 2u);
}

TEST_F(SlideSound, PauseAndStopSilenceEverything) {
  struct Case {
    const char* what;
    void (*press)();
  } cases[] = {{"PAUSE", engine::onPauseClicked}, {"STOP", engine::onStopClicked}};
  for (const Case& c : cases) {
    // A running show in the one-WAV mode, a picture's WAV beside it, an effect sound and
    // a movie window.
    platform::SetScreenMousePointer(0);
    core::Flags().ShowRunning = true;
    core::Flags().ShowStopped = false;
    core::Lists().SlideEndIndex = 4;
    Slide(2, QStringLiteral("pic2.jpg"));
    core::Settings().SoundMode = core::ShowSound::RepeatWav;
    core::Settings().RepeatWavFile = Wav("repeat.wav", 4000);
    sound::StartBackgroundSound();
    Wav("pic2.wav", 4000);
    engine::PlayLinkedWavOnSecondPlayer();
    platform::PlayEffectSound(Wav("fx.wav", 4000), platform::kEffectReturnAtOnce);
    engine::movieWindow();
    ASSERT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
    ASSERT_EQ(LinkedSoundPlayer().PlayState(), platform::kPlayStatePlaying);

    c.press();

    EXPECT_NE(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying) << c.what;
    EXPECT_NE(LinkedSoundPlayer().PlayState(), platform::kPlayStatePlaying) << c.what;
    EXPECT_FALSE(platform::EffectSoundPlaying()) << c.what;
    EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr) << c.what;
    EXPECT_FALSE(core::Sound().MediaPlaying) << c.what;
    // Nothing starts again at a picture until the show is started again.
    engine::RestartLoopingSound();
    EXPECT_NE(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying) << c.what;
  }
}

TEST_F(SlideSound, PauseStopsTheCdAndTheNextStartResumesItsTrack) {
  platform::SetScreenMousePointer(0);
  core::Settings().SoundMode = core::ShowSound::Cd;
  core::Settings().CdWithLinkedWav = false;
  core::Settings().CdStartTrack = QStringLiteral("3");
  core::Settings().CdTrackRepeat = false;
  core::Flags().ShowRunning = true;
  core::Lists().SlideEndIndex = 4;
  Slide(2, QStringLiteral("pic2.jpg"));
  ShowStart();
  drive_.Advance(200);  // into track 4
  engine::onPauseClicked();
  EXPECT_EQ(drive_.Mode(), QStringLiteral("stopped"));
  EXPECT_TRUE(core::Sound().CdPaused);
  sound::PlayCdTrack();
  EXPECT_EQ(drive_.Plays().back(), (platform::CdPlay{4, 0}));

  engine::onStopClicked();
  EXPECT_EQ(drive_.Mode(), QStringLiteral("stopped"));
  EXPECT_FALSE(drive_.IsOpen());
  EXPECT_FALSE(core::Sound().CdPlaying);
}

TEST(LinkedFileStem, IsThePathLessItsExtensionOrTheLinkedFilesFolder) {
  core::ResetAllState();
  EXPECT_EQ(engine::LinkedFileStem(QStringLiteral("/p/a.jpg")), QStringLiteral("/p/a."));
  EXPECT_EQ(engine::LinkedFileStem(QStringLiteral("/p/b.jpeg")), QStringLiteral("/p/b.j"));
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = QStringLiteral("/links");
  EXPECT_EQ(engine::LinkedFileStem(QStringLiteral("/p/a.jpg")), QStringLiteral("/links/a."));
  core::ResetAllState();
}

}  // namespace
