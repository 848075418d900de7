// The background sound: what each sound mode starts on the first player, the sound
// list's order, the messages of files that cannot be read, and the stop of every show
// medium.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <ostream>
#include <vector>

#include "core/main_window.h"
#include "core/sound_modes.h"
#include "engine/show_window.h"
#include "platform/effectsound.h"
#include "platform/filelookup.h"
#include "tests/sound/sound_test_support.h"

namespace {

using soundtest::BackgroundPlayer;
using soundtest::LinkedSoundPlayer;
using soundtest::SoundTest;
using soundtest::WaitFor;

// Loads and starts a file directly, bypassing StartBackgroundSound; auto-start is off before
// SetURL, so playback begins only at the explicit Play. The stop tests use it to get players
// playing without any sound mode.
void PlayOn(platform::MediaPlayer& player, const QString& file) {
  player.SetAutoStart(false);
  player.SetURL(file);
  player.Play();
}

// Which file a mode starts at a picture slide when every candidate exists.
enum class Chosen {
  // kNothing means the first player gets no file; every other value names one of the files the
  // mode test writes.
  kNothing,
  kCommon,
  kSlideWav,
  kRepeatWav,
  kRepeatMidi,
  kSlideMusic,
  kListEntry,
  kRepeatMp3
};

// One row of the mode table. The second number becomes the CdWithLinkedWav setting, and only mode
// 2 gives different results for its two values.
struct ModeCase {
  short mode;
  short cdWithLinkedWavOff;
  Chosen chosen;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " cd wav off " << c.cdWithLinkedWavOff;
}

class ModeTable : public SoundTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTable, StartsTheModesFileOnTheFirstPlayerAtTheAttenuatedVolume) {
  const ModeCase c = GetParam();
  core::ShowSettings& s = core::Settings();
  core::SoundState& snd = core::Sound();
  s.SoundMode = core::SoundModeOfNumber(c.mode);
  s.CdWithLinkedWav = core::YesNoOfNumber(c.cdWithLinkedWavOff);
  // Set beforehand so the nothing-chosen branch can show that the start clears it.
  snd.SoundPaused = true;
  // An attenuation of 250 leaves 75, the volume checked below.
  snd.VolumeAttenuation = 250;

  const QString common = core::Paths().AppFolder + QStringLiteral("tavu.wav");
  QDir().mkpath(core::Paths().AppFolder);
  soundtest::WriteToneWav(common, 300);
  snd.SlideWavFile = Wav("pic.wav");
  s.RepeatWavFile = Wav("repeat.wav");
  s.RepeatMidiFile = Midi("repeat.mid");
  snd.SlideMusicFile = Mp3("pic.mp3");
  s.RepeatMp3File = Mp3("repeat.mp3");
  // The list is one-based: entry 1 with a count of 1, also added to the editor's list, as SetList
  // does.
  core::Lists().SoundListEntries[1] = Wav("list1.wav");
  core::Lists().SoundListCount = 1;
  sound::soundListEditor().soundList.AddItem(core::Lists().SoundListEntries[1]);

  sound::StartBackgroundSound();

  // kNothing falls to the default and gives an empty string, which matches a player with no URL.
  const QString expected = [&]() -> QString {
    switch (c.chosen) {
      case Chosen::kCommon:
        return common;
      case Chosen::kSlideWav:
        return File("pic.wav");
      case Chosen::kRepeatWav:
        return File("repeat.wav");
      case Chosen::kRepeatMidi:
        return File("repeat.mid");
      case Chosen::kSlideMusic:
        return File("pic.mp3");
      case Chosen::kListEntry:
        return File("list1.wav");
      case Chosen::kRepeatMp3:
        return File("repeat.mp3");
      default:
        return {};
    }
  }();
  EXPECT_EQ(BackgroundPlayer().URL(), expected);
  EXPECT_TRUE(LinkedSoundPlayer().URL().isEmpty());
  // The picture's files are used up whatever was chosen, except by a mode that plays nothing.
  if (c.chosen == Chosen::kNothing) {
    // When nothing plays, the paused flag is still cleared, but nothing is recorded as started or
    // playing.
    EXPECT_FALSE(snd.SoundPaused);
    EXPECT_FALSE(snd.SoundStarted);
    EXPECT_FALSE(snd.MediaPlaying);
  } else {
    EXPECT_TRUE(snd.SlideWavFile.isEmpty());
    EXPECT_TRUE(snd.SlideMusicFile.isEmpty());
    EXPECT_TRUE(snd.SoundStarted);
    EXPECT_TRUE(snd.MediaPlaying);
    EXPECT_EQ(BackgroundPlayer().Volume(), 75);
    EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  }
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// Mode 0 plays the common file and mode 1 the slide's WAV. Mode 2 plays the slide's WAV only when
// the second number is 0. Modes 3 and 4 play the repeat WAV and MIDI, 5 and 9 the slide's music,
// and 6 the first list entry. Mode 7 plays nothing, and mode 8 plays the repeat MP3.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTable,
    ::testing::Values(ModeCase{0, 1, Chosen::kCommon}, ModeCase{1, 1, Chosen::kSlideWav},
                      ModeCase{2, 0, Chosen::kSlideWav}, ModeCase{2, 1, Chosen::kNothing},
                      ModeCase{3, 1, Chosen::kRepeatWav}, ModeCase{4, 1, Chosen::kRepeatMidi},
                      ModeCase{5, 1, Chosen::kSlideMusic}, ModeCase{6, 1, Chosen::kListEntry},
                      ModeCase{7, 1, Chosen::kNothing}, ModeCase{8, 1, Chosen::kRepeatMp3},
                      ModeCase{9, 1, Chosen::kSlideMusic}));

// The volume is 100 minus a tenth of the attenuation, truncated and kept within 0..100. For
// example, 5 gives 99.5, so 99; 995 gives 0.5, so 0; and -50 would give 105, so it is held at 100.
TEST(PlayerVolume, IsTheWholePartOfWhatTheAttenuationLeaves) {
  const int cases[][2] = {{0, 100}, {5, 99}, {250, 75}, {995, 0}, {1000, 0}, {-50, 100}};
  for (const auto& c : cases) EXPECT_EQ(sound::PlayerVolume(c[0]), c[1]) << c[0];
}

// Only the last extension counts, in any letter case; a name ending in .mp4.txt, an empty path and
// an mp3 are all rejected.
TEST(MovieSlides, AreTheFourMovieExtensionsInAnyCase) {
  for (const char* path : {"/a/b.mp4", "/a/b.WMV", "/a/b.Mov", "/a/b.avi"})
    EXPECT_TRUE(sound::IsMovieSlidePath(QString::fromLatin1(path))) << path;
  for (const char* path : {"/a/b.jpg", "/a/b.mp4.txt", "", "/a/b.mp3"})
    EXPECT_FALSE(sound::IsMovieSlidePath(QString::fromLatin1(path))) << path;
}

class SoundList : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    core::Settings().SoundMode = core::ShowSound::SoundList;
  }
  // Puts the entries into the sound list and its editor, as the editor's OK does.
  void SetList(const QStringList& paths) {
    sound::SoundListEditor& editor = sound::soundListEditor();
    editor.soundList.Clear();
    for (int i = 0; i < paths.size(); ++i) {
      core::Lists().SoundListEntries[i + 1] = paths[i];
      editor.soundList.AddItem(paths[i]);
    }
    core::Lists().SoundListCount = static_cast<short>(paths.size());
  }
  // Starts the next entry (after stopping the last, as the slide player does) and
  // returns the file now on the first player.
  QString Next() {
    sound::StopShowMedia();
    sound::StartBackgroundSound();
    return BackgroundPlayer().URL();
  }
};

// Three entries and five starts: the position wraps after the third, giving 1, 2, 3, 1, 2.
TEST_F(SoundList, PlaysTheEntriesInTurnAndWraps) {
  const QStringList list = {Wav("1.wav"), Wav("2.wav"), Wav("3.wav")};
  SetList(list);
  QStringList played;
  for (int i = 0; i < 5; ++i) played << Next();
  EXPECT_EQ(played, (QStringList{list[0], list[1], list[2], list[0], list[1]}));
}

// With the option on and the selection at index 1, the first start takes the second entry. After
// that the list goes on in turn and wraps: 2, 3, 1, 2.
TEST_F(SoundList, StartsOnceAtTheEditorsSelectionWhenAsked) {
  const QStringList list = {Wav("1.wav"), Wav("2.wav"), Wav("3.wav")};
  SetList(list);
  sound::soundListEditor().soundList.SetListIndex(1);
  sound::soundListEditor().fromSelectionCheck.SetValue(1);
  QStringList played;
  for (int i = 0; i < 4; ++i) played << Next();
  EXPECT_EQ(played, (QStringList{list[1], list[2], list[0], list[1]}));
}

// With the option on but no selection, the first start plays nothing and shows nothing, and only
// marks a restart as pending. RetrySoundList then starts from the first entry.
TEST_F(SoundList, NothingSelectedStartsAtTheFirstEntryOneSlideLater) {
  const QStringList list = {Wav("1.wav"), Wav("2.wav")};
  SetList(list);
  sound::soundListEditor().fromSelectionCheck.SetValue(1);  // and no entry selected
  EXPECT_TRUE(Next().isEmpty());
  EXPECT_TRUE(dialogs_.Calls().empty());
  // The list goes on at the next slide instead of falling silent.
  ASSERT_TRUE(core::Sound().SoundListRestartPending);
  sound::StopShowMedia();
  sound::RetrySoundList();
  EXPECT_EQ(BackgroundPlayer().URL(), list[0]);
}

// When the current slide is a movie, its linked WAV plays instead of a list entry, and the
// position stays at 1.
TEST_F(SoundList, AMovieSlideTakesNoEntry) {
  SetList({Wav("1.wav"), Wav("2.wav")});
  core::Lists().SlidePaths[1] = File("clip.mp4");
  core::Lists().CurrentSlideIndex = 1;
  core::Lists().SoundListPosition = 1;
  core::Sound().SlideWavFile = Wav("clip.wav");
  EXPECT_EQ(Next(), File("clip.wav"));
  EXPECT_EQ(core::Lists().SoundListPosition, 1);
}

// A list entry whose file is gone is passed over without a word, at once: the next
// entry plays and the list goes on from there.
TEST_F(SoundList, AMissingEntryIsPassedOverWithoutAWord) {
  // Entries 1 and 3 are missing, so each start skips forward to the next present file. Three
  // starts give entries 2, 4 and, after wrapping past entry 1, 2 again.
  const QStringList list = {File("gone.wav"), Wav("2.wav"), File("gone3.mid"), Wav("4.wav")};
  SetList(list);
  QStringList played;
  for (int i = 0; i < 3; ++i) played << Next();
  EXPECT_EQ(played, (QStringList{list[1], list[3], list[1]}));
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_TRUE(core::Sound().SoundStarted);
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
}

// With no entry's file left the show goes on in silence: no message, and nothing makes
// a later slide try the list again.
TEST_F(SoundList, AListOfMissingFilesStaysSilent) {
  SetList({File("gone1.mp3"), File("gone2.mid"), File("gone3.wav")});
  sound::StartBackgroundSound();
  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_FALSE(core::Sound().SoundStarted);
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
  // One pass round the list: the position is back where it began.
  EXPECT_EQ(core::Lists().SoundListPosition, 3);
}

// Entries are found as on the file system that ignores case the list was made on.
TEST_F(SoundList, AnEntryIsFoundWhateverTheCaseOfItsName) {
  // The file on disk is Song.wav while the entry says SONG.WAV; the player gets the name as found
  // on disk.
  const QString wav = Wav("Song.wav");
  SetList({File("SONG.WAV")});
  EXPECT_EQ(Next(), wav);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// A pass over many missing entries lists their folder once, not once for each: 10,000
// entries gone from a folder of 2000 files, with the present ones between them still
// played in turn, and a file that comes between two passes found by the next.
TEST_F(SoundList, APassOverManyMissingEntriesListsTheirFolderOnce) {
  // Two thousand unrelated files make the folder large, so listing it once per missing entry would
  // be costly.
  for (int i = 0; i < 2000; ++i) {
    QFile other(File(QStringLiteral("other%1.dat").arg(i)));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  }
  const QString first = Wav("first.wav"), second = Wav("second.wav");
  QStringList list;
  for (int i = 0; i < 10000; ++i) {
    if (i == 4000) list << first;
    if (i == 7000) list << second;
    list << File(QStringLiteral("gone%1.wav").arg(i));
  }
  SetList(list);
  // Paths are compared in canonical form, so a symbolic link in the temporary folder's path still
  // counts as the same folder.
  const QString folder = QDir(dir_.path()).canonicalPath();
  int listings = 0;
  // Counts only listings of the test folder, and returns its real file names, hidden and system
  // files included.
  platform::SetFolderListerForTests([&](const QString& path) {
    if (QDir(path).canonicalPath() == folder) ++listings;
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
  });
  // Clears the hook when the test leaves scope, so later cases do not use the counting lister.
  struct PutBack {
    ~PutBack() { platform::SetFolderListerForTests({}); }
  } putBack;

  QStringList played;
  std::vector<int> listingsPerPass;
  auto pass = [&] {
    listings = 0;
    played << Next();
    listingsPerPass.push_back(listings);
  };
  // Pass one skips gone0 to gone3999 and plays first. Pass two finds the newly written file as
  // gone5000 despite its case, and pass three reaches second. Pass four skips 7000 to 9999, wraps
  // over the first 4000 entries and plays first again, still with a single listing.
  pass();
  const QString came = Wav("GONE5000.WAV");  // between the first and the second entry
  for (int i = 0; i < 3; ++i) pass();
  EXPECT_EQ(played, (QStringList{first, came, second, first}));
  EXPECT_EQ(listingsPerPass, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(SoundList, AnEmptyListStaysSilent) {
  SetList({});
  sound::StartBackgroundSound();
  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());
  EXPECT_FALSE(core::Sound().SoundListRestartPending);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// A test play overrides the mode: in modes 6, 7 and 2 alike the trial file starts, and the
// position stays at 1.
TEST_F(SoundList, ATestPlayPlaysItsFileInAnyModeAndLeavesThePosition) {
  SetList({Wav("1.wav"), Wav("2.wav")});
  core::Lists().SoundListPosition = 1;
  core::Sound().ListTestPlayActive = true;
  core::Sound().ListTestPlayFile = Wav("try.wav");
  for (short mode : {6, 7, 2}) {
    core::Settings().SoundMode = core::SoundModeOfNumber(mode);
    EXPECT_EQ(Next(), File("try.wav")) << mode;
    EXPECT_EQ(core::Lists().SoundListPosition, 1) << mode;
  }
}

struct MissingCase {
  short mode;
  bool fifo;  // the name is there, but as a FIFO: no file to read
};

void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << "mode " << c.mode << (c.fifo ? " fifo" : " gone");
}

class MissingFile : public SoundTest, public ::testing::WithParamInterface<MissingCase> {};

// A chosen file that is not there (or is no regular file) starts nothing and shows no
// message: the show goes on in silence.
TEST_P(MissingFile, StartsNothingWithoutAMessage) {
  const MissingCase c = GetParam();
  core::Settings().SoundMode = core::SoundModeOfNumber(c.mode);
  const QString gone = File(c.fifo ? "fifo.wav" : "gone.file");
  // mkfifo makes a named pipe, so the path exists but is no regular file.
  if (c.fifo) ASSERT_EQ(::mkfifo(QFile::encodeName(gone).constData(), 0600), 0);
  // Every source a mode might choose points at the same bad path, so whichever one the mode picks
  // fails.
  core::Settings().RepeatWavFile = gone;
  core::Settings().RepeatMidiFile = gone;
  core::Settings().RepeatMp3File = gone;
  core::Sound().SlideWavFile = gone;
  core::Sound().SlideMusicFile = gone;
  core::Lists().SoundListEntries[1] = gone;
  sound::soundListEditor().soundList.AddItem(gone);
  sound::soundListEditor().soundList.AddItem(gone);

  sound::StartBackgroundSound();

  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());
  EXPECT_FALSE(core::Sound().SoundStarted);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// The FIFO cases use only modes 3, 4 and 8, which read the repeat WAV, MIDI and MP3 settings.
INSTANTIATE_TEST_SUITE_P(Modes, MissingFile,
                         ::testing::Values(MissingCase{3, false}, MissingCase{4, false},
                                           MissingCase{8, false}, MissingCase{6, false},
                                           MissingCase{1, false}, MissingCase{5, false},
                                           MissingCase{9, false}, MissingCase{3, true},
                                           MissingCase{4, true}, MissingCase{8, true}));

// A second start with the same slide WAV leaves the player empty; after a stop, the file plays
// again.
TEST_F(SoundTest, TheSameLinkedFileIsNotStartedTwiceInARow) {
  core::Settings().SoundMode = core::ShowSound::LinkedWav;
  const QString wav = Wav("pic.wav");
  core::Sound().SlideWavFile = wav;
  sound::StartBackgroundSound();
  ASSERT_EQ(BackgroundPlayer().URL(), wav);
  BackgroundPlayer().Close();  // not through StopShowMedia, which forgets the last file
  core::Sound().SlideWavFile = wav;
  sound::StartBackgroundSound();
  EXPECT_TRUE(BackgroundPlayer().URL().isEmpty());

  // After a stop the same file starts again.
  sound::StopShowMedia();
  core::Sound().SlideWavFile = wav;
  sound::StartBackgroundSound();
  EXPECT_EQ(BackgroundPlayer().URL(), wav);
}

// During a show, a stop closes both players, the effect sound and the movie window, and it clears
// the playing flags and the last linked file. It leaves the caption and both ticker settings as
// they were.
TEST_F(SoundTest, StopDuringAShowSilencesBothPlayersAndTheMovieButKeepsTheTicker) {
  core::Flags().ShowRunning = true;
  core::Lists().CurrentSlideIndex = 3;
  core::mainWindow().SetCaption(QStringLiteral("pic.jpg"));
  core::mainWindow().tickerLabel.SetCaption(QStringLiteral("ticker"));
  core::mainWindow().tickerTimer.SetEnabled(true);
  core::Flags().TickerOnceRunning = true;
  PlayOn(BackgroundPlayer(), Wav("a.wav", 2000));
  PlayOn(LinkedSoundPlayer(), Wav("b.wav", 2000));
  // kEffectReturnAtOnce returns while the effect keeps playing, so the stop has something to end.
  platform::PlayEffectSound(Wav("fx.wav", 2000), platform::kEffectReturnAtOnce);
  engine::movieWindow().Show();
  core::Sound().MediaPlaying = true;
  core::Sound().SoundStarted = true;
  core::Sound().SoundPaused = true;
  core::Sound().LastLinkedSoundFile = QStringLiteral("x");

  sound::StopShowMedia();

  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStateUndefined);
  EXPECT_EQ(LinkedSoundPlayer().PlayState(), platform::kPlayStateUndefined);
  EXPECT_FALSE(platform::EffectSoundPlaying());
  EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr);
  const core::SoundState& snd = core::Sound();
  EXPECT_FALSE(snd.MediaPlaying);
  EXPECT_FALSE(snd.SoundStarted);
  EXPECT_FALSE(snd.SoundPaused);
  EXPECT_TRUE(snd.LastLinkedSoundFile.isEmpty());
  EXPECT_EQ(core::mainWindow().Caption(), QStringLiteral("pic.jpg"));
  EXPECT_EQ(core::mainWindow().tickerLabel.Caption(), QStringLiteral("ticker"));
  EXPECT_TRUE(core::mainWindow().tickerTimer.Enabled());
  EXPECT_TRUE(core::Flags().TickerOnceRunning);
  // The ticker timer was started by this test; turning it off keeps it from running into later
  // cases.
  core::mainWindow().tickerTimer.SetEnabled(false);
}

TEST_F(SoundTest, StopKeepsTheSecondPlayerWhenAsked) {
  PlayOn(BackgroundPlayer(), Wav("a.wav", 2000));
  PlayOn(LinkedSoundPlayer(), Wav("b.wav", 2000));
  core::Sound().MediaPlaying = true;
  core::Sound().KeepSecondPlayerRunning = true;
  sound::StopShowMedia();
  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStateUndefined);
  EXPECT_EQ(LinkedSoundPlayer().PlayState(), platform::kPlayStatePlaying);
}

// MediaPlaying stays false after the reset, so the stop leaves the first player and the started
// and paused flags alone. The effect sound and the loaded movie window are still closed.
TEST_F(SoundTest, StopWithNothingStartedLeavesThePlayersAndFlagsButClosesTheRest) {
  PlayOn(BackgroundPlayer(), Wav("a.wav", 2000));
  core::Sound().SoundStarted = true;
  core::Sound().SoundPaused = true;
  platform::PlayEffectSound(Wav("fx.wav", 2000), platform::kEffectReturnAtOnce);
  // Loads the movie window without showing it, so the test checks that a hidden but loaded window
  // is also unloaded.
  engine::movieWindow();
  sound::StopShowMedia();
  EXPECT_EQ(BackgroundPlayer().PlayState(), platform::kPlayStatePlaying);
  EXPECT_TRUE(core::Sound().SoundStarted);
  EXPECT_TRUE(core::Sound().SoundPaused);
  EXPECT_FALSE(platform::EffectSoundPlaying());
  EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr);
}

// With no show running, the stop restores the main caption and clears and hides the tickers on
// both windows.
TEST_F(SoundTest, StopWithNoShowPutsTheCaptionBackAndClearsTheTickers) {
  engine::ShowWindow& screen = engine::showWindow();
  screen.tickerLabel.SetCaption(QStringLiteral("scrolling"));
  screen.tickerLabel.SetVisible(true);
  screen.tickerTimer.SetEnabled(true);
  core::mainWindow().tickerLabel.SetCaption(QStringLiteral("scrolling"));
  core::mainWindow().tickerTimer.SetEnabled(true);
  core::Flags().TickerOnceRunning = true;

  struct Case {
    QString file;
    QString caption;
  } cases[] = {{QStringLiteral("/shows/a.kvz"), QStringLiteral("ｽﾗｲﾄﾞ - /shows/a.kvz")},
               {QString(), core::ProgramTitle()}};
  for (const Case& c : cases) {
    core::Paths().SlideshowFilePath = c.file;
    sound::StopShowMedia();
    EXPECT_EQ(core::mainWindow().Caption(), c.caption);
  }
  EXPECT_TRUE(screen.tickerLabel.Caption().isEmpty());
  EXPECT_FALSE(screen.tickerLabel.Visible());
  EXPECT_FALSE(screen.tickerTimer.Enabled());
  EXPECT_TRUE(core::mainWindow().tickerLabel.Caption().isEmpty());
  EXPECT_FALSE(core::mainWindow().tickerLabel.Visible());
  EXPECT_FALSE(core::mainWindow().tickerTimer.Enabled());
  EXPECT_FALSE(core::Flags().TickerOnceRunning);
  // The show window was changed here, so it is reset for the cases that follow.
  engine::ResetShowWindow();
}

}  // namespace
