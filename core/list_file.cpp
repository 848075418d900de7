// Rules and steps the program's list files share.
#include "core/list_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <utility>

#include "core/common.h"
#include "core/list_names.h"
#include "core/main_window.h"
#include "core/mirrors.h"
#include "core/services.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/filecopy.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/textfile.h"

namespace core {

using platform::ProgramError;

namespace {

// Mouse pointer codes for SetScreenMousePointer: the first is set while a file is read or written,
// the second when that ends.
constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;
constexpr int kMaxInterval = 65535;  // the most the slide timer takes
// The ranges that ClampSlitCount and ClampMosaicCount force a count into.
constexpr int kSlitMin = 2, kSlitMax = 100;
constexpr int kMosaicMin = 5, kMosaicMax = 100;

}  // namespace

QString AppDataFolder() {
  const QString& folder = Paths().AppFolder;
  // Paths().AppFolder takes precedence when it is set; when it is empty, the platform's
  // application folder is used.
  return folder.isEmpty() ? platform::AppFolderPath() : folder;
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
  // Only the last four characters are searched for a dot. "list" becomes "list.usl" and "ab.c"
  // stays as it is. "my.d/file" also gets the extension, because its dot lies further back.
  return path.right(4).contains(QLatin1Char('.')) ? path : path + extension;
}

QString ResolveStoredPath(const QString& entry, const QString& folder) {
  // Any "/" means the entry already names its folder. A bare name gets folder prepended with no
  // separator added, so folder is expected to end with "/".
  return entry.contains(QLatin1Char('/')) ? entry : folder + entry;
}

QString StoredPathItem(const QString& path, bool distribution) {
  // For a distribution save, a non-empty path is cut to its file name: "/pics/b.jpg" is stored as
  // "b.jpg". Otherwise, or when the path is empty, it stays as given.
  return (distribution && !path.isEmpty()) ? GetFileNameOfPath(path) : path;
}

QString FileDateTimeText(const QString& path) {
  // Gives empty text for an empty path or a missing file; otherwise the modification time down to
  // milliseconds.
  if (path.isEmpty()) return {};
  QFileInfo info(path);
  if (!info.exists()) return {};
  return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
}

void WarnUnsuitableFile(const QString& path, const QString& title) {
  platform::MsgBox(path + QStringLiteral("\r\nこのファイル名は適合しません。"),
                   platform::kButtonsOkOnly | platform::kIconExclamation, title);
}

void ResetShowSurfaceForOverlay() { Windows().ResetShowSurfaceForOverlay(); }

// ---- reading and writing ----------------------------------------------------------------

HourglassPointer::HourglassPointer() { platform::SetScreenMousePointer(kHourglass); }

// Only the first call resets the pointer; later calls do nothing, so error paths can restore it
// before a message box without doubling up.
void HourglassPointer::Restore() {
  if (restored_) return;
  restored_ = true;
  platform::SetScreenMousePointer(kDefaultPointer);
}

namespace {
// Paths whose read failed after the file opened. The list is held in a function-local static for
// the whole run.
QStringList& DamagedFiles() {
  static QStringList paths;
  return paths;
}

// False when a damaged file waits to be kept and could not be: the save must then leave it
// as it is. It stays marked, so that every later save tries again.
bool KeepDamagedCopy(const QString& path) {
  // A file that is not marked needs no copy, so the save may go on.
  if (!DamagedFiles().contains(path)) return true;
  const QString copy = path + QStringLiteral(".damaged");
  QString why;
  // A file no longer there has nothing to keep.
  if (QFileInfo::exists(path) && platform::CopyFileReplacing(path, copy, &why) != 1) {
    qWarning("the damaged file %s could not be kept as %s: %s", qPrintable(path), qPrintable(copy),
             qPrintable(why));
    return false;
  }
  // The mark is removed only after a copy was kept or the file was gone, so each failed read leads
  // to at most one copy.
  DamagedFiles().removeAll(path);
  return true;
}
}  // namespace

void KeepDamagedBeforeNextSave(const QString& path) {
  // A path is listed once, however many reads of it fail.
  if (!DamagedFiles().contains(path)) DamagedFiles().append(path);
}

bool SaveListFile(const QString& path, const std::function<void(platform::TextFile&)>& writeLines) {
  // A file that is not marked as read whole is never overwritten: the caller gets false, and only
  // a log warning is written.
  if (platform::AwaitingReadWhole(path)) {
    // What the program holds of it is not what the file holds: the file stays as it is.
    qWarning("%s is not saved: it was not read whole", qPrintable(path));
    return false;
  }
  HourglassPointer hourglass;
  // The damaged copy is made before the file is opened for output, which would otherwise replace
  // the damaged contents.
  if (!KeepDamagedCopy(path)) {
    hourglass.Restore();
    platform::MsgBox(path + QStringLiteral("\r\n読み込めなかったこのファイルの控え（") + path +
                         QStringLiteral(".damaged）を作れません。\r\n"
                                        "このファイルは上書きせずに残し、保存しませんでした。"),
                     platform::kButtonsOkOnly | platform::kIconExclamation,
                     QStringLiteral("ファイルの保存"));
    return false;
  }
  try {
    // Any exception from opening, from writeLines or from Close ends the save with a log entry and
    // a message, and false is returned.
    platform::TextFile file(path, platform::FileMode::Output);
    writeLines(file);
    file.Close();
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"save"}, "list save", e);
    hourglass.Restore();
    WarnUnsuitableFile(path, QStringLiteral("ファイルの保存"));
    return false;
  }
  return true;
}

// ---- values read --------------------------------------------------------------------------

short MenuValue(short value, int itemCount) {
  // Throws rather than clamping, so a menu value out of range fails the whole read. For example,
  // itemCount 2 accepts only 0 and 1.
  if (value < 0 || value >= itemCount)
    throw ProgramError(platform::kErrNoArrayElement,
                       QStringLiteral("Control array element does not exist"));
  return value;
}

int ListCount(short count, int upper) {
  // Accepts 0..upper inclusive, because the lists are filled from index 1 up to their count.
  if (count < 0 || count > upper)
    throw ProgramError(platform::kErrSubscript, QStringLiteral("Subscript out of range"));
  return count;
}

short ClampSlitCount(short count) {
  // Clamped as int: a slit count of -5 becomes 2 and 300 becomes 100.
  return static_cast<short>(std::clamp<int>(count, kSlitMin, kSlitMax));
}

short ClampMosaicCount(short count) {
  return static_cast<short>(std::clamp<int>(count, kMosaicMin, kMosaicMax));
}

void ReadSlideInterval(platform::TextFile& file, ShowSettings& s) {
  // Values under 1000 ms are raised to 1000, and values over 65535 fail the read. The seconds come
  // from CheckedInt of ms/1000 and are never below 1.
  s.SlideIntervalMs = std::max(file.InputLong(), 1000);
  if (s.SlideIntervalMs > kMaxInterval)
    throw ProgramError(platform::kErrInvalidCall, QStringLiteral("Interval too long"));
  s.SlideIntervalSeconds = std::max(platform::CheckedInt(s.SlideIntervalMs / 1000.0), 1);
}

void WriteIntervalRepeatAndSoundMode(platform::TextFile& file, ShowSettings& s) {
  // The interval is written from the seconds, not from SlideIntervalMs, so a read value that was
  // not whole seconds is saved back as whole seconds.
  file.PrintNumber(platform::CheckedInt(s.SlideIntervalSeconds * 1000.0));
  file.PrintNumber(YesNoNumber(s.Repeat));
  // Repeat-MP3 mode is stored as the flag with Silent in the sound-mode slot, and ReadSharedTail
  // turns the flag back into RepeatMp3. Since WriteSharedTail writes this flag, it reflects the
  // current mode only when this routine runs first.
  const OnOff mp3 = OnOff::When(s.SoundMode == ShowSound::RepeatMp3);
  s.Mp3RepeatModeFlag = mp3;
  file.PrintNumber(SoundModeNumber(mp3 ? ShowSound::Silent : s.SoundMode));
}

void WriteEffectsAndSlits(platform::TextFile& file, const ShowSettings& s) {
  file.PrintNumber(DisplayEffectNumber(s.DisplayEffect));
  file.PrintNumber(s.DisplayEffectSpeed);
  file.PrintNumber(EraseEffectNumber(s.EraseEffect));
  file.PrintNumber(s.EraseEffectSpeed);
  file.PrintNumber(s.DisplaySlitCount);
  file.PrintNumber(s.EraseSlitCount);
}

QStringList ReadCdProgram(platform::TextFile& file) {
  QStringList program;
  // A file that stops before the CD program gives an empty program instead of failing.
  if (file.Eof()) return program;
  const int m = ListCount(file.InputInteger(), kCdProgramUpper);
  for (int i = 0; i < m; ++i) program.append(file.LineInput());
  return program;
}

void WriteCdProgram(platform::TextFile& file, int count) {
  file.PrintNumber(count);
  // CdProgram is indexed from 1.
  for (int i = 1; i <= count; ++i) file.PrintLine(Lists().CdProgram[i]);
}

void ReadSharedTail(platform::TextFile& file, ShowSettings& s,
                    const std::function<QString(const QString&)>& mp3Path) {
  // Each trailing item that is missing takes a default: off, an empty path, off, full-screen value
  // 1, speed not fixed, load mode 0. The last three are range-checked by MenuValue.
  s.MidiWithLinkedWav = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  s.RepeatMp3File = file.Eof() ? QString() : mp3Path(file.EntryLineInput());
  s.Mp3RepeatModeFlag = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  // The flag overrides whatever sound mode was read earlier.
  if (s.Mp3RepeatModeFlag) s.SoundMode = ShowSound::RepeatMp3;
  s.AlwaysFullScreen = YesNoOfNumber(MenuValue(file.Eof() ? 1 : file.InputInteger(), 2));
  s.EffectSpeedFixed = OnOffOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
  if (s.EffectSpeedFixed) {
    // Fixed speed forces both effect speeds to -30, replacing the speeds read before.
    s.DisplayEffectSpeed = -30;
    s.EraseEffectSpeed = -30;
  }
  s.PictureLoadMode = PictureLoadModeOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
}

void WriteSharedTail(platform::TextFile& file, const ShowSettings& s, const QString& mp3Item) {
  file.PrintNumber(OnOffNumber(s.MidiWithLinkedWav));
  file.PrintLine(mp3Item);
  file.PrintNumber(OnOffNumber(s.Mp3RepeatModeFlag));
  file.PrintNumber(YesNoNumber(s.AlwaysFullScreen));
  file.PrintNumber(OnOffNumber(s.EffectSpeedFixed));
  file.PrintNumber(PictureLoadModeNumber(s.PictureLoadMode));
}

// ---- applying what was read ----------------------------------------------------------------

void CommitSlides(const QStringList& slides, const QStringList& records) {
  ListState& lists = Lists();
  // Erased before filling, so slots past the new count keep nothing from the previous list.
  // Entries go to slots 1..size.
  lists.SlidePaths.Erase();
  for (int i = 0; i < slides.size(); ++i) lists.SlidePaths[i + 1] = slides[i];
  CommitScheduleMoments(records, static_cast<int>(slides.size()));
}

void CommitScheduleMoments(const QStringList& records, int count) {
  ListState& lists = Lists();
  lists.SlideAddDateTimes.Erase();
  lists.SlideDeleteDateTimes.Erase();
  // A list repeats a few records, most of them blank. Each different one is worked out once
  // and its moments shared by the slides that hold it, which spares two strings a slide.
  constexpr qsizetype kMostRemembered = 1024;
  // Maps each record text to its add and delete moments.
  QHash<QString, std::pair<QString, QString>> known;
  for (int i = 0; i < count; ++i) {
    // Slides beyond the end of records get an empty record.
    const QString record = i < records.size() ? records[i] : QString();
    auto it = known.constFind(record);
    if (it == known.cend()) {
      std::pair<QString, QString> moments{ScheduleAddMoment(record), ScheduleDeleteMoment(record)};
      // Once 1024 distinct records are held, each new one is worked out for its slide alone and
      // not stored, which bounds the cache.
      if (known.size() < kMostRemembered) {
        it = known.insert(record, std::move(moments));
      } else {
        lists.SlideAddDateTimes[i + 1] = std::move(moments.first);
        lists.SlideDeleteDateTimes[i + 1] = std::move(moments.second);
        continue;
      }
    }
    lists.SlideAddDateTimes[i + 1] = it->first;
    lists.SlideDeleteDateTimes[i + 1] = it->second;
  }
}

void CommitCdProgram(const QStringList& program) {
  ListState& lists = Lists();
  lists.CdProgram.Erase();
  for (int i = 0; i < program.size(); ++i) lists.CdProgram[i + 1] = program[i];
  // The count is cast to short; the caller bounds the program by kCdProgramUpper through
  // ReadCdProgram.
  lists.CdProgramCount = static_cast<short>(program.size());
}

// Re-ticks the menus mirrored for the settings a list read sets. The speed items are enabled only
// while the speed is not fixed.
void RefreshSharedTailMenus(MainWindow& main) {
  ShowSettings& s = Settings();
  RefreshMirror(&s.OverlayBackColorIndex);
  RefreshMirror(&s.PicturePosition);
  RefreshMirror(&s.AlwaysFullScreen);
  RefreshMirror(&s.EffectSpeedFixed);
  main.displaySpeedAction.SetEnabled(!s.EffectSpeedFixed);
  main.eraseSpeedAction.SetEnabled(!s.EffectSpeedFixed);
  // The background item is enabled only for an overlay mode that overlays.
  main.overlayBackgroundItem.SetEnabled(Overlays(s.OverlayMode));
  RefreshMirror(&s.PictureLoadMode);
}

void AdmitSettingPaths(ShowSettings& read) {
  const ShowSettings& now = Settings();
  // A path that the list file could not hold again is replaced by the one now in effect. For
  // example, a refused RepeatMp3File keeps the current setting instead of the value read.
  for (QString ShowSettings::*path : {&ShowSettings::DefaultSoundFile, &ShowSettings::RepeatWavFile,
                                      &ShowSettings::RepeatMidiFile, &ShowSettings::RepeatMp3File})
    if (!AdmitListPath(read.*path)) read.*path = now.*path;
}

}  // namespace core
