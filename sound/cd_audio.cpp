// Audio CD playing through the "cdaudio" command strings.
#include "sound/cd_audio.h"

#include <QRegularExpression>
#include <cmath>

#include "core/common.h"
#include "core/state.h"
#include "platform/cdaudio.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "platform/random.h"

namespace sound {

using platform::TryStep;

namespace {

constexpr int kCdReplyLength = 255;

void CdMessage(const QString& text) {
  platform::MsgBox(text, platform::kIconExclamation, QStringLiteral("ＣＤ再生"));
}

// The track number as a number-to-text conversion writes it: a leading blank.
QString StrOfTrack(int track) { return QLatin1Char(' ') + QString::number(track); }

// Plays track `track` alone, or to the disc's end when `toEnd`. Commands are built from
// the number, never from the text it came from.
bool PlayTrack(int track, bool toEnd) {
  QString command = QStringLiteral("play cdaudio from ") + QString::number(track);
  if (!toEnd) command += QStringLiteral(" to ") + QString::number(track + 1);
  QString reply;
  return platform::SendCdAudioCommand(command, &reply) == platform::kCdOk;
}

// The track a CD text counts as when it is compared with the disc: its value plus a tenth,
// cut to a whole number, so that " 3" and "3.0" are track 3.
double ComparedTrack(const QString& text) { return std::floor(core::SafeVal(text) + 0.1); }

// The next programme entry to play, or nullopt when nothing is to play: the end of the
// programme asked the show to end, or no entry of it is a whole track number. An entry
// of value 0 plays track 1; an entry beyond the disc is sent all the same (the drive
// refuses it, and the next call finds it in CdStartTrack and says the track setting is
// wrong). An entry that is no whole number ("2.5") is passed over: commands are built
// from numbers only.
std::optional<int> NextProgrammeTrack(QString& pick) {
  core::ListState& lists = core::Lists();
  core::SoundState& snd = core::Sound();
  const short count = lists.CdProgramCount;
  // One pass over the whole programme at most, so a programme of bad entries ends.
  for (int looked = 0; looked <= count; ++looked) {
    if (lists.CdProgramPosition >= count) {
      if (core::Settings().StopShowAtCdProgramEnd) {
        if (lists.LinkRunActive) {
          snd.ListEndForced = true;
        } else {
          core::RequestShowEnd();
        }
        return std::nullopt;
      }
      lists.CdProgramPosition = 0;
    }
    lists.CdProgramPosition = static_cast<short>(lists.CdProgramPosition + 1);
    QString entry = lists.CdProgram[lists.CdProgramPosition];
    if (core::SafeVal(entry) == 0) entry = QStringLiteral("1");
    if (const std::optional<int> track = TrackNumber(entry); track && *track >= 1) {
      pick = entry;
      return track;
    }
  }
  return std::nullopt;
}

void Play() {
  core::SoundState& snd = core::Sound();
  core::ShowSettings& s = core::Settings();

  SendCdCommand(QStringLiteral("open cdaudio"));
  if (!SendCdCommand(QStringLiteral("status cdaudio ready")).startsWith(QLatin1String("true"))) {
    CdMessage(QStringLiteral("ＣＤが準備できていません。"));
    return;
  }
  const double counted =
      core::SafeVal(SendCdCommand(QStringLiteral("status cdaudio number of tracks")));
  const int tracks = static_cast<int>(std::floor(counted));
  if (tracks < 2) {
    CdMessage(QStringLiteral("ＣＤが準備できていません。"));
    return;
  }
  // A start track beyond the disc is refused in every order, also while resuming.
  if (ComparedTrack(s.CdStartTrack) > tracks) {
    CdMessage(QStringLiteral("ＣＤトラック設定が不適切です。"));
    return;
  }

  // The track to start from: the one PAUSE kept (when it is a track of the disc), else
  // the start track. Random and programme picks go into the same text.
  const std::optional<int> paused = TrackNumber(snd.CdPausedTrack);
  const bool resuming = snd.CdPaused && paused && *paused >= 1 && *paused <= tracks;
  QString& pickText = resuming ? snd.CdPausedTrack : s.CdStartTrack;
  std::optional<int> track = TrackNumber(pickText);

  // In track order the text itself is played: one that is no track of the disc ("0",
  // "abc", "5 to 7") is refused with the same message.
  if (s.CdTrackOrder == core::CdOrder::TrackOrder && (!track || *track < 1 || *track > tracks)) {
    CdMessage(QStringLiteral("ＣＤトラック設定が不適切です。"));
    return;
  }
  if (s.CdTrackOrder == core::CdOrder::Programme && core::Lists().CdProgramCount <= 0) return;

  SendCdCommand(QStringLiteral("set cdaudio time format tmsf"));

  bool toEnd = false;
  if (s.CdTrackOrder == core::CdOrder::Random) {
    int t = static_cast<int>(std::floor(platform::Rnd() * tracks + 1));
    if (t < 1) t = 1;
    if (t > tracks) t = tracks;
    pickText = StrOfTrack(t);
    track = t;
    toEnd = t >= tracks;
  } else if (s.CdTrackOrder == core::CdOrder::Programme) {
    QString entry;
    track = NextProgrammeTrack(entry);
    if (!track) return;
    pickText = entry;
    toEnd = *track >= tracks;
  } else {
    toEnd = !s.CdTrackRepeat || *track == tracks;
  }

  if (PlayTrack(*track, toEnd)) snd.CdPlaying = true;
  snd.CdPaused = false;
}

}  // namespace

std::optional<int> TrackNumber(const QString& text) {
  // A whole number written with a fraction of zeros ("3.0") is that track.
  static const QRegularExpression digits(QStringLiteral("^ *([0-9]{1,4})(?:\\.0*)? *$"));
  const QRegularExpressionMatch m = digits.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toInt();
}

QString SendCdCommand(const QString& command) {
  QString reply;
  platform::SendCdAudioCommand(command, &reply);
  QString& buffer = core::Sound().CdReply;
  buffer = reply.left(kCdReplyLength - 1);
  buffer += QString(kCdReplyLength - buffer.size(), QChar(0));
  return reply.left(kCdReplyLength - 1);
}

void PlayCdTrack() {
  if (core::Settings().SoundMode != core::ShowSound::Cd) {
    core::Sound().CdPaused = false;
    return;
  }
  TryStep(Play);
}

void StopCdAudio() {
  core::SoundState& snd = core::Sound();
  if (core::Settings().SoundMode == core::ShowSound::Cd) {
    snd.CdPaused = false;
    TryStep([] { SendCdCommand(QStringLiteral("stop cdaudio")); });
    TryStep([] { SendCdCommand(QStringLiteral("close cdaudio")); });
    snd.LastCdPosition.clear();
  }
  snd.CdPaused = false;
  snd.ListEndForced = false;
  snd.CdPlaying = false;
}

void PauseCdAudio() {
  if (core::Settings().SoundMode != core::ShowSound::Cd) return;
  core::SoundState& snd = core::Sound();
  TryStep([&snd] {
    snd.CdPausedTrack = SendCdCommand(QStringLiteral("status cdaudio current track"));
  });
  snd.CdPaused = true;
  TryStep([] { SendCdCommand(QStringLiteral("stop cdaudio")); });
}

}  // namespace sound
