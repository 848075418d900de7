// CD audio against the fake drive: the track orders, the programme and its end, pause
// and resume, the disc checks and the stop.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/state.h"
#include "platform/cdaudio.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "sound/cd_audio.h"

namespace {

using platform::CdPlay;

// Each test starts from freshly reset global state, with the fake 12-track drive installed, the CD
// sound mode chosen and start track "1". SetUp resets first so that the settings it writes
// afterwards survive, and TearDown uninstalls the drive before resetting again.
class CdAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetAllState();
    // Installs a pointer to the member drive_, which dies with the fixture, so TearDown must clear
    // it before the next test runs.
    platform::SetCdDriveForTests(&drive_);
    core::Settings().SoundMode = core::ShowSound::Cd;
    core::Settings().CdStartTrack = QStringLiteral("1");
  }
  void TearDown() override {
    platform::SetCdDriveForTests(nullptr);
    core::ResetAllState();
  }
  // Entries go in from index 1, so {"3","7"} sets CdProgram[1]="3" and CdProgram[2]="7" with a
  // count of 2. Slots beyond the new count keep what an earlier call wrote, but the count hides
  // them.
  void SetProgramme(const QStringList& entries) {
    for (int i = 0; i < entries.size(); ++i) core::Lists().CdProgram[i + 1] = entries[i];
    core::Lists().CdProgramCount = static_cast<short>(entries.size());
  }
  // The plays of `calls` calls, as each call ends the previous play first.
  std::vector<CdPlay> PlayTimes(int calls) {
    // Finishing the current play first lets each PlayCdTrack start a new play instead of meeting a
    // busy drive.
    for (int i = 0; i < calls; ++i) {
      drive_.FinishPlay();
      sound::PlayCdTrack();
    }
    // Plays() holds every play the drive has recorded since it was installed, not only those of
    // this call, and refused or skipped calls add nothing.
    return drive_.Plays();
  }
  // Title and text are joined with '|' so that one comparison checks both, and the list length
  // shows how many boxes appeared.
  QStringList Messages() const {
    QStringList texts;
    for (const auto& call : dialogs_.Calls()) texts << call.title + QLatin1Char('|') + call.text;
    return texts;
  }

  // A disc of 12 tracks, so track 12 is the last one and 13 is the first number beyond the disc.
  platform::FakeCdDrive drive_{12};
  platform::ScriptedDialogs dialogs_;
};

// The expected CdPlay pairs a first track with the track the play stops at, where 0 means the end
// of the disc, as in {12, 0} for the last track played alone.
struct TrackOrderCase {
  const char* start;
  short repeatOff;
  CdPlay play;
};

// Gives gtest a readable name for a failing case instead of a byte dump of the struct.
void PrintTo(const TrackOrderCase& c, std::ostream* os) {
  *os << "start \"" << c.start << "\" repeat off " << c.repeatOff;
}

class TrackOrder : public CdAudioTest, public ::testing::WithParamInterface<TrackOrderCase> {};

TEST_P(TrackOrder, PlaysTheStartTrackAloneOrToTheEndEveryTime) {
  const TrackOrderCase c = GetParam();
  core::Settings().CdStartTrack = QString::fromLatin1(c.start);
  core::Settings().CdTrackRepeat = core::YesNoOfNumber(c.repeatOff);
  // Both calls give the same play, so the start track does not move on between plays in this
  // order.
  EXPECT_EQ(PlayTimes(2), (std::vector<CdPlay>{c.play, c.play}));
  EXPECT_EQ(core::Settings().CdStartTrack, QString::fromLatin1(c.start));
  EXPECT_TRUE(core::Sound().CdPlaying);
  EXPECT_TRUE(dialogs_.Calls().empty());
  // The drive was opened and told to count in tracks before the first play.
  EXPECT_EQ(drive_.Log().first(), QStringLiteral("open"));
}

// "12" alone has no following track, so it plays to the end {12,0}; the leading blank in " 5" is
// accepted; repeat-off 1 plays from the start track to the end.
INSTANTIATE_TEST_SUITE_P(Cases, TrackOrder,
                         ::testing::Values(TrackOrderCase{"5", 0, {5, 6}},
                                           TrackOrderCase{"12", 0, {12, 0}},
                                           TrackOrderCase{" 5", 0, {5, 6}},
                                           TrackOrderCase{"5", 1, {5, 0}},
                                           TrackOrderCase{"1", 1, {1, 0}}));

// Each value is out of 1..12 or is not a plain whole number, and each must give exactly one
// refusal box and no play.
TEST_F(CdAudioTest, AStartTrackThatIsNoTrackOfTheDiscIsRefusedInTrackOrder) {
  for (const char* start : {"13", "0", "", "abc", "3.5", "5;stop cdaudio", "-2", "5 to 7"}) {
    // Cleared each round, so the message list belongs to this value alone.
    dialogs_.ClearCalls();
    core::Settings().CdStartTrack = QString::fromLatin1(start);
    sound::PlayCdTrack();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ＣＤ再生|ＣＤトラック設定が不適切です。")})
        << start;
    // The same refusal box is expected for every value, shown with the exclamation icon.
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
  }
  EXPECT_TRUE(drive_.Plays().empty());
  // The whole log is searched so that no "stop" reached the drive, not even one carried inside
  // "5;stop cdaudio".
  EXPECT_FALSE(drive_.Log().join(' ').contains(QStringLiteral("stop")));
}

// Beyond the disc, the start track is refused whatever the order, and also while a paused
// track waits to be resumed.
TEST_F(CdAudioTest, AStartTrackBeyondTheDiscIsRefusedInEveryOrder) {
  struct Case {
    short order;
    bool paused;
  } cases[] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, true}};
  // The programme holds the valid track "3", so in an order that reads the programme the refusal
  // can only come from start track 13.
  SetProgramme({QStringLiteral("3")});
  for (const Case& c : cases) {
    dialogs_.ClearCalls();
    core::Settings().CdTrackOrder = core::CdOrderOfNumber(c.order);
    core::Settings().CdStartTrack = QStringLiteral("13");
    core::Sound().CdPaused = core::OnOff::When(c.paused);
    // Track 8 is valid on this disc, so only the start-track check can cause the refusal even in
    // the paused rounds.
    core::Sound().CdPausedTrack = QStringLiteral("8");
    sound::PlayCdTrack();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ＣＤ再生|ＣＤトラック設定が不適切です。")})
        << c.order << c.paused;
    // Nothing was played: the pause still waits.
    EXPECT_EQ(core::Sound().CdPaused, c.paused);
  }
  EXPECT_TRUE(drive_.Plays().empty());
  // A refused start track is left as written; it is not cleared or replaced.
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral("13"));
}

TEST_F(CdAudioTest, ADiscThatIsNotReadyOrHasOneTrackIsReported) {
  struct Case {
    bool drive;
    bool ready;
    int tracks;
  } cases[] = {{false, false, 12}, {true, false, 12}, {true, true, 1}, {true, true, 0}};
  for (const Case& c : cases) {
    dialogs_.ClearCalls();
    // All three drive properties are set each round because the fixture drive keeps them from one
    // round to the next.
    drive_.SetHasDrive(c.drive);
    drive_.SetReady(c.ready);
    drive_.SetTrackCount(c.tracks);
    sound::PlayCdTrack();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ＣＤ再生|ＣＤが準備できていません。")})
        << c.drive << c.ready << c.tracks;
  }
  EXPECT_TRUE(drive_.Plays().empty());
}

TEST_F(CdAudioTest, RandomOrderPicksAnyTrackAndKeepsIt) {
  core::Settings().CdTrackOrder = core::CdOrder::Random;
  core::Settings().CdStartTrack = QStringLiteral("5");
  // With 12 tracks the scripted values give 1, 7 and 12, matching int(r*12)+1: 0.0 gives 1, 0.5
  // gives 7 and 0.999 gives 12.
  platform::ScriptRandom({0.0, 0.5, 0.999});
  EXPECT_EQ(PlayTimes(3), (std::vector<CdPlay>{{1, 2}, {7, 8}, {12, 0}}));
  // The picked track is stored back into the start track, here with a leading blank, and the
  // track-order check accepts that form.
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral(" 12"));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(CdAudioTest, TheProgrammePlaysItsEntriesInTurnAndStartsAgain) {
  core::Settings().CdTrackOrder = core::CdOrder::Programme;
  SetProgramme({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")});
  // Each entry plays alone, and after entry 3 the fourth call wraps to entry 1, leaving the
  // position at 1.
  EXPECT_EQ(PlayTimes(4), (std::vector<CdPlay>{{3, 4}, {7, 8}, {12, 0}, {3, 4}}));
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral("3"));
  EXPECT_EQ(core::Lists().CdProgramPosition, 1);
  // No show end is requested, because StopShowAtCdProgramEnd is not set here.
  EXPECT_FALSE(core::Flags().ShowEndRequested);
}

// An entry of value 0 plays track 1; "3.0" is track 3; an entry beyond the disc is sent, the
// drive refuses it, and from then on the start track it left is refused until it is set
// again; an entry that is no whole number is passed over.
TEST_F(CdAudioTest, ProgrammeEntriesPlayAsTheirValuesSay) {
  core::Settings().CdTrackOrder = core::CdOrder::Programme;
  SetProgramme({QStringLiteral("x"), QStringLiteral("3.0"), QStringLiteral("0"),
                QStringLiteral("99"), QStringLiteral("2.5"), QStringLiteral(" 7 ")});
  // "x" and "0" both play track 1 and "3.0" plays track 3, so these first three entries give
  // {1,2}, {3,4} and {1,2}.
  EXPECT_EQ(PlayTimes(3), (std::vector<CdPlay>{{1, 2}, {3, 4}, {1, 2}}));
  EXPECT_TRUE(dialogs_.Calls().empty());

  drive_.FinishPlay();
  sound::PlayCdTrack();
  EXPECT_EQ(drive_.Log().last(), QStringLiteral("play 99"));  // sent, and refused
  EXPECT_EQ(drive_.Plays().size(), 3u);
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral("99"));
  EXPECT_TRUE(dialogs_.Calls().empty());

  // The refusal leaves the programme position where it was, so the next successful call goes on
  // from entry 5.
  sound::PlayCdTrack();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("ＣＤ再生|ＣＤトラック設定が不適切です。")});
  EXPECT_EQ(drive_.Plays().size(), 3u);

  // The track setting made again: the programme goes on past "2.5".
  core::Settings().CdStartTrack = QStringLiteral("1");
  // With no new play in progress after the refused one, no FinishPlay is needed; "2.5" is passed
  // over and " 7 " plays.
  sound::PlayCdTrack();
  EXPECT_EQ(drive_.Plays().back(), (CdPlay{7, 8}));
  // The start track takes the entry text as it stands, blanks included.
  EXPECT_EQ(core::Settings().CdStartTrack, QStringLiteral(" 7 "));

  // A programme with no whole track number plays nothing and does not hang.
  SetProgramme({QStringLiteral("2.5"), QStringLiteral("4;stop cdaudio")});
  // Position 0 restarts the scan, and the old entries beyond the new count of 2 stay hidden.
  core::Lists().CdProgramPosition = 0;
  drive_.FinishPlay();
  sound::PlayCdTrack();
  // Neither entry is a whole track number, so the call plays nothing and returns instead of
  // scanning forever.
  EXPECT_EQ(drive_.Plays().size(), 4u);
}

TEST_F(CdAudioTest, TheEndOfTheProgrammeEndsTheShowOrTheLinkFileWhenAsked) {
  core::Settings().CdTrackOrder = core::CdOrder::Programme;
  core::Settings().StopShowAtCdProgramEnd = true;
  SetProgramme({QStringLiteral("3"), QStringLiteral("7")});
  // The third call finds the programme ended, so it plays nothing and requests the show's end.
  EXPECT_EQ(PlayTimes(3), (std::vector<CdPlay>{{3, 4}, {7, 8}}));
  EXPECT_TRUE(core::Flags().ShowEndRequested);
  EXPECT_FALSE(core::Sound().ListEndForced);

  core::Flags().ShowEndRequested = false;
  core::Lists().LinkRunActive = true;
  // With a link run active, the programme's end forces the list end instead of ending the show,
  // and it still plays nothing.
  sound::PlayCdTrack();
  EXPECT_TRUE(core::Sound().ListEndForced);
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  EXPECT_EQ(drive_.Plays().size(), 2u);
}

// A count of 0 plays nothing and shows no box.
TEST_F(CdAudioTest, AnEmptyProgrammeDoesNothing) {
  core::Settings().CdTrackOrder = core::CdOrder::Programme;
  sound::PlayCdTrack();
  EXPECT_TRUE(drive_.Plays().empty());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// Pause records the playing track and stops the drive, and the next play resumes according to the
// order. In random order, 0.3 picks int(0.3*12)+1 = 4, so the resumed play is {4,5}.
TEST_F(CdAudioTest, PauseKeepsTheTrackAndTheNextPlayResumesItByTheOrder) {
  struct Case {
    short order;
    short repeatOff;
    CdPlay resumed;
    const char* startAfter;
  } cases[] = {
      {0, 0, {8, 9}, "1"},  // track order, one track: track 8 alone again
      {0, 1, {8, 0}, "1"},  // track order, to the end: from track 8
      {1, 0, {4, 5}, "1"},  // random: a new pick, kept where the paused track was
  };
  for (const Case& c : cases) {
    platform::FakeCdDrive drive{12};
    platform::SetCdDriveForTests(&drive);
    core::Settings().CdTrackOrder = core::CdOrderOfNumber(c.order);
    core::Settings().CdTrackRepeat = core::YesNoOfNumber(c.repeatOff);
    core::Settings().CdStartTrack = QStringLiteral("1");
    drive.PlayFrom(8);
    sound::PauseCdAudio();
    EXPECT_TRUE(core::Sound().CdPaused);
    // The stored track may carry blanks, so it is trimmed before the comparison.
    EXPECT_EQ(core::Sound().CdPausedTrack.trimmed(), QStringLiteral("8"));
    EXPECT_EQ(drive.Mode(), QStringLiteral("stopped"));

    platform::ScriptRandom({0.3});
    sound::PlayCdTrack();
    EXPECT_EQ(drive.Plays().back(), c.resumed) << c.order << c.repeatOff;
    EXPECT_FALSE(core::Sound().CdPaused);
    EXPECT_EQ(core::Settings().CdStartTrack, QString::fromLatin1(c.startAfter));
  }
  platform::SetCdDriveForTests(&drive_);
}

TEST_F(CdAudioTest, OutsideTheCdModeNothingIsSent) {
  // Outside the CD mode the three calls send nothing, yet they still clear the pause and
  // forced-list-end flags while the last position is kept.
  core::Settings().SoundMode = core::ShowSound::CommonSound;
  core::Sound().CdPaused = true;
  core::Sound().ListEndForced = true;
  core::Sound().LastCdPosition = QStringLiteral("03:01:02");
  sound::PlayCdTrack();
  sound::PauseCdAudio();
  sound::StopCdAudio();
  EXPECT_TRUE(drive_.Log().isEmpty());
  EXPECT_FALSE(core::Sound().CdPaused);
  EXPECT_FALSE(core::Sound().ListEndForced);
  EXPECT_EQ(core::Sound().LastCdPosition, QStringLiteral("03:01:02"));
}

TEST_F(CdAudioTest, StopStopsAndClosesTheDriveAndForgetsThePosition) {
  // One play first, so the drive is open and playing when the stop comes.
  sound::PlayCdTrack();
  core::Sound().CdPaused = true;
  core::Sound().ListEndForced = true;
  core::Sound().LastCdPosition = QStringLiteral("01:00:05");
  sound::StopCdAudio();
  // Stop must send stop before close, and both must be the last two commands in the log.
  EXPECT_EQ(drive_.Log().mid(drive_.Log().size() - 2),
            (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
  EXPECT_EQ(drive_.Mode(), QStringLiteral("stopped"));
  EXPECT_FALSE(drive_.IsOpen());
  EXPECT_FALSE(core::Sound().CdPaused);
  EXPECT_FALSE(core::Sound().ListEndForced);
  EXPECT_FALSE(core::Sound().CdPlaying);
  // Unlike the call outside CD mode, a real stop empties the last position.
  EXPECT_TRUE(core::Sound().LastCdPosition.isEmpty());
}

TEST_F(CdAudioTest, RepliesGoIntoTheReplyBuffer) {
  // The returned reply is the text alone, while CdReply stays a 255-character buffer in which the
  // reply is followed by a NUL, here at index 2.
  EXPECT_EQ(sound::SendCdCommand(QStringLiteral("status cdaudio number of tracks")),
            QStringLiteral("12"));
  const QString& buffer = core::Sound().CdReply;
  EXPECT_EQ(buffer.size(), 255);
  EXPECT_TRUE(buffer.startsWith(QStringLiteral("12")));
  EXPECT_EQ(buffer.at(2), QChar(0));
}

// A track number is a plain decimal with blanks around it, leading zeros, or zeros after a point.
// Exponents, fractions, signs, inner blanks, hex prefixes, "99999" and trailing command text all
// give no value.
TEST(TrackNumbers, AreWholeDecimalNumbersWithBlanksAround) {
  EXPECT_EQ(sound::TrackNumber(QStringLiteral("7")), 7);
  EXPECT_EQ(sound::TrackNumber(QStringLiteral(" 12 ")), 12);
  EXPECT_EQ(sound::TrackNumber(QStringLiteral("007")), 7);
  EXPECT_EQ(sound::TrackNumber(QStringLiteral("3.0")), 3);
  EXPECT_EQ(sound::TrackNumber(QStringLiteral(" 3.00 ")), 3);
  for (const char* bad : {"", " ", "1e2", "3.5", "+3", "-3", "3 4", "&H5", "99999", "3.0;stop"})
    EXPECT_FALSE(sound::TrackNumber(QString::fromLatin1(bad)).has_value()) << bad;
}

}  // namespace
