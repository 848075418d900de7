// The slideshow file: its writer (also the distribution save) and its reader, which
// accepts every earlier layout of the file.
#include "core/slideshow_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/common.h"
#include "core/list_file.h"
#include "core/list_names.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/mirrors.h"
#include "core/services.h"
#include "core/sound_modes.h"
#include "core/soundlist_file.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/menu.h"
#include "platform/textfile.h"

namespace core {

using platform::ProgramError;

namespace {

const QString kNoDefaultSound = QStringLiteral("*.wav");

// The version key of line 1; empty when the file is refused.
QString VersionKey(const QString& line) {
  QString key;
  if (line == QLatin1String("21pic31678") || line == QLatin1String("21pic316789") ||
      line == QLatin1String(kSlideshowFileTag))
    key = line.mid(2);
  else if (line.startsWith(QLatin1String("pic")))
    key = line;
  else
    key = line.mid(1, 8);
  if (key == QLatin1String("pic2") || key.startsWith(QLatin1String("pic3"))) return key;
  return {};
}

// An old file's effect speed, from the scale of its time to today's.
short OldEffectSpeed(short s) {
  double converted = s + 6 - std::floor(s * 0.7);
  return platform::CheckedShort(std::min(converted, 10.0));
}

// What a slideshow file holds, read in full before anything of it is applied.
struct SlideshowContents {
  QString key;
  ShowSettings settings;  // the show settings as they are after the file
  OnOff linkedFilesInFolder = false;
  QString linkedFilesFolder;
  QStringList slides;   // the slide paths
  QStringList records;  // the schedule record of each slide
  bool noScheduleLines = false;
  QStringList cdProgram;
  bool carriesSoundList = false;
  QStringList soundList;
  bool midiFileResolved = false;  // RepeatMidiFile was a bare name, now a full path
};

SlideshowContents ReadSlideshowContents(const QString& path, const QString& folder) {
  SlideshowContents c;
  ShowSettings& s = c.settings;
  s = Settings();
  const PathState& paths = Paths();
  c.linkedFilesInFolder = paths.LinkedFilesInFolder;
  c.linkedFilesFolder = paths.LinkedFilesFolder;
  s.RandomOrder = false;

  platform::TextFile file(path, platform::FileMode::Input);
  c.key = VersionKey(file.LineInput());
  if (c.key.isEmpty())
    throw ProgramError(platform::kErrTypeMismatch, QStringLiteral("Unknown version"));
  auto has = [&c](const char* prefix) { return c.key.startsWith(QLatin1String(prefix)); };
  // A stored path without a folder is a name beside the file; `keepEmpty` leaves an empty
  // line empty.
  auto resolved = [&folder](const QString& stored, bool keepEmpty) {
    if (keepEmpty && stored.isEmpty()) return stored;
    return ResolveStoredPath(stored, folder);
  };

  file.LineInput();  // the path the file was saved under: the file's own path counts
  ReadSlideInterval(file, s);

  const short repeatNumber = file.InputInteger();
  s.Repeat = YesNoOfNumber(repeatNumber);
  const short soundNumber = file.InputInteger();
  s.DefaultSoundFile = file.EntryLineInput();
  if (s.DefaultSoundFile != kNoDefaultSound)
    s.DefaultSoundFile = resolved(s.DefaultSoundFile, false);
  // The oldest files' number is passed over, whatever it is.
  s.SoundMode = c.key == QLatin1String("pic2") ? ShowSound::Silent : SoundModeOfNumber(soundNumber);
  if (s.SoundMode == ShowSound::SoundList && !has("pic316789")) s.SoundMode = ShowSound::Silent;
  s.CdStartTrack = QStringLiteral("1");
  MenuValue(repeatNumber, 2);

  if (has("pic3")) {
    s.RepeatWavFile = resolved(file.EntryLineInput(), true);
    s.DisplayEffect = DisplayEffectOfNumber(file.InputInteger());
    s.DisplayEffectSpeed = file.InputInteger();
    s.EraseEffect = EraseEffectOfNumber(file.InputInteger());
    s.EraseEffectSpeed = file.InputInteger();
    s.DisplaySlitCount = ClampSlitCount(file.InputInteger());
    s.EraseSlitCount = ClampSlitCount(file.InputInteger());
    s.CdTrackRepeat = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
    s.CdStartTrack = file.LineInput();
  }
  if (has("pic31")) {
    s.DisplayMosaicCount = ClampMosaicCount(file.InputInteger());
    s.EraseMosaicCount = ClampMosaicCount(file.InputInteger());
  }
  if (has("pic316")) s.TextMacro = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
  if (has("pic3167")) {
    const QString midi = file.EntryLineInput();
    s.RepeatMidiFile = resolved(midi, true);
    c.midiFileResolved = !midi.isEmpty() && !midi.contains(QLatin1Char('/'));
    s.WavSync = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
  } else if (s.SoundMode == ShowSound::RepeatMidi) {
    s.SoundMode = ShowSound::Silent;
  }
  if (has("pic31678")) {
    s.LinkedSoundAfterText = OnOffOfNumber(MenuValue(file.InputInteger(), 2));
    const QString random = file.InputString();
    const short randomNumber = random.isEmpty() ? 1 : platform::CheckedShort(SafeVal(random));
    s.RandomOrder = YesNoOfNumber(randomNumber);
    MenuValue(randomNumber, 2);
    if (s.RandomOrder) s.Repeat = true;
    s.CdTrackOrder = CdOrderOfNumber(file.InputInteger());
    c.linkedFilesInFolder = OnOffOfNumber(file.InputInteger());
    // A whole line, so that a comma in the folder's name does not shift the fields after it.
    c.linkedFilesFolder = file.LineInput();
  } else {
    s.LinkedSoundAfterText = true;
  }

  // Slides. A movie of every kind (AVI too) is a slide like a picture: in the show and in the
  // editor's lists alike, so that the show's end, every save and every copy of the list keep it.
  const int storedSlides = ListCount(file.InputInteger(), kSlideArrayUpper);
  c.slides.reserve(storedSlides);
  for (int i = 0; i < storedSlides; ++i) c.slides.append(resolved(file.EntryLineInput(), false));

  if (file.Eof()) {
    // A file of the first layout ends with its slides; its speeds count on another scale.
    s.DisplayEffectSpeed = OldEffectSpeed(s.DisplayEffectSpeed);
    s.EraseEffectSpeed = OldEffectSpeed(s.EraseEffectSpeed);
    s.OverlayMode = Overlay::None;
    s.PictureSizeMode = PictureSize::WholeScreen;
  } else {
    file.LineInput();  // "480", not used
    s.OverlayMode = OverlayModeOfNumber(file.InputInteger());
    const short sizeNumber = file.InputInteger();
    // Before the last layout the size counts only with an overlay.
    s.PictureSizeMode = c.key != QLatin1String("pic3167893") && !Overlays(s.OverlayMode)
                            ? PictureSize::WholeScreen
                            : PictureSizeModeOfNumber(sizeNumber);
  }

  c.cdProgram = ReadCdProgram(file);
  s.TextOriginScreen = file.Eof() ? OnOff(false) : NonZeroOfNumber(file.InputInteger());
  s.CdWithLinkedWav = YesNoOfNumber(MenuValue(file.Eof() ? 1 : file.InputInteger(), 2));
  s.StopShowAtCdProgramEnd = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  s.OverlayBackColorIndex = MenuValue(file.Eof() ? 0 : file.InputInteger(), 10);
  s.PicturePosition = PicturePlaceOfNumber(
      MenuValue(file.Eof() ? (Overlays(s.OverlayMode) ? 1 : 0) : file.InputInteger(), 2));

  c.carriesSoundList = !file.Eof() && file.InputInteger() == 1;
  if (c.carriesSoundList) {
    const int k = ListCount(file.InputInteger(), kSoundArrayUpper);
    for (int i = 0; i < k; ++i) c.soundList.append(resolved(file.EntryLineInput(), false));
  }
  ReadSharedTail(file, s, [&resolved](const QString& mp3) { return resolved(mp3, true); });

  // A line beginning with "-" here is the first schedule line of a file without the two
  // linked-WAV flags.
  const QString t18 = file.Eof() ? QString() : file.InputString();
  const bool olderTail = t18.startsWith(QLatin1Char('-'));
  if (olderTail) {
    s.Mp3WithLinkedWav = false;
    s.SoundListWithLinkedWav = false;
  } else {
    s.Mp3WithLinkedWav = OnOffOfNumber(platform::CheckedShort(StandardVal(t18)));
    s.SoundListWithLinkedWav = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  }

  c.noScheduleLines = !olderTail && file.Eof();
  if (!c.noScheduleLines) {
    c.records.reserve(storedSlides);
    for (int i = 0; i < storedSlides; ++i) {
      QString line = (i == 0 && olderTail) ? t18 : file.InputString();
      c.records.append(line.remove(0, 1));  // the "-" in front; dropped in place
    }
  }
  return c;
}

// Makes what was read the program's state, its menus and its windows.
void ApplySlideshowContents(const QString& path, SlideshowContents& c) {
  const ShowSettings& s = c.settings;
  auto has = [&c](const char* prefix) { return c.key.startsWith(QLatin1String(prefix)); };

  WindowCalls& editors = Windows();
  editors.LoadSlideList();
  editors.DisableSlideTextButtons();

  AdmitSettingPaths(c.settings);
  Settings() = s;
  PathState& paths = Paths();
  paths.LinkedFilesInFolder = c.linkedFilesInFolder;
  paths.LinkedFilesFolder = c.linkedFilesFolder;

  ListState& lists = Lists();
  {
    // A path that could not be saved again stays out with its record (named in a message).
    const QList<qsizetype> rows = AdmittedRows(c.slides);
    if (rows.size() < c.slides.size()) {
      c.slides = PickRows(c.slides, rows);
      c.records = PickRows(c.records, rows);
    }
  }
  const int n = static_cast<int>(c.slides.size());
  if (c.noScheduleLines) c.records = QStringList(n, QString());
  CommitSlides(c.slides, c.records);
  lists.SlideEndIndex = static_cast<short>(n + 1);
  SlideListPaths().Reset(c.slides);
  SlideListSchedules().Reset(c.records);

  CommitCdProgram(c.cdProgram);
  lists.CdProgramPosition = 0;

  MainWindow& main = mainWindow();
  main.slideTimer.SetInterval(s.SlideIntervalMs);
  RefreshMirror(&Settings().RandomOrder);
  RefreshMirror(&Settings().Repeat);
  RefreshMirror(&Settings().SoundMode);
  main.cdMenu.SetEnabled(s.SoundMode == ShowSound::Cd);
  if (has("pic3")) {
    RefreshMirror(&Settings().DisplayEffect);
    RefreshMirror(&Settings().EraseEffect);
    RefreshMirror(&Settings().CdTrackRepeat);
  }
  if (has("pic316")) RefreshMirror(&Settings().TextMacro);
  if (has("pic3167")) RefreshMirror(&Settings().WavSync);
  RefreshMirror(&Settings().LinkedSoundAfterText);
  if (has("pic31678")) RefreshMirror(&Settings().CdTrackOrder);
  RefreshMirror(&Settings().OverlayMode);
  RefreshMirror(&Settings().PictureSizeMode);
  RefreshMirror(&Settings().CdWithLinkedWav);
  RefreshSharedTailMenus(main);

  if (c.midiFileResolved) RefreshMirror(&Settings().RepeatMidiFile);
  ResetShowSurfaceForOverlay();

  if (c.carriesSoundList) {
    // The flag keeps the sound list editor, should this load it, from reading the
    // sound-list file over the list of the slideshow file.
    lists.SoundListLoading = true;
    editors.LoadSoundList();
    c.soundList = AdmitListPaths(c.soundList);
    SoundEditorList().Reset(c.soundList);
    lists.SoundListEntries.Erase();
    for (int i = 0; i < c.soundList.size(); ++i) lists.SoundListEntries[i + 1] = c.soundList[i];
    lists.SoundListCount = static_cast<short>(c.soundList.size());
  }
  lists.SoundListLoading = false;
  RefreshMirror(&Settings().MidiWithLinkedWav);
  RefreshMirror(&Settings().Mp3WithLinkedWav);
  editors.LoadSoundList();
  RefreshMirror(&Settings().SoundListWithLinkedWav);

  main.SetCaption(kSlideCaptionPrefix + path);
  // The settings file keeps the show's path: one it could not hold is named and forgotten.
  const bool kept = AdmitListPath(path);
  paths.SlideshowFilePath = kept ? path : QString();
  paths.SlideshowFileName = kept ? QFileInfo(path).fileName() : QString();
  lists.LastShownSlideIndex = 0;
  if (!paths.SlideshowFilePath.isEmpty()) paths.SlideshowFileTime = FileDateTimeText(path);

  // Last: a save that fails says so in a box, and the file's state is whole by then.
  if (c.carriesSoundList) SaveSoundListFile();
}

// Writes every line of the file; throws on the first failure.
void WriteSlideshowLines(platform::TextFile& file, const QString& path) {
  ShowSettings& s = Settings();
  PathState& paths = Paths();
  ListState& lists = Lists();
  const bool distribution = paths.DistributionSave;
  // A path item travels as its file name in a distribution save; an empty one stays empty.
  auto pathItem = [distribution](const QString& p) { return StoredPathItem(p, distribution); };

  file.PrintLine(QLatin1String(kSlideshowFileTag));
  file.PrintLine(pathItem(path));
  WriteIntervalRepeatAndSoundMode(file, s);
  file.PrintLine(pathItem(s.DefaultSoundFile));
  file.PrintLine(pathItem(s.RepeatWavFile));
  WriteEffectsAndSlits(file, s);
  file.PrintNumber(YesNoNumber(s.CdTrackRepeat));
  file.PrintLine(s.CdStartTrack);
  file.PrintNumber(s.DisplayMosaicCount);
  file.PrintNumber(s.EraseMosaicCount);
  file.PrintNumber(YesNoNumber(s.TextMacro));
  file.PrintLine(pathItem(s.RepeatMidiFile));
  file.PrintNumber(YesNoNumber(s.WavSync));
  file.PrintNumber(OnOffNumber(s.LinkedSoundAfterText));
  file.PrintNumber(YesNoNumber(s.RandomOrder));
  file.PrintNumber(CdOrderNumber(s.CdTrackOrder));
  if (distribution) {
    paths.LinkedFilesInFolder = false;
    paths.LinkedFilesFolder.clear();
  }
  file.PrintNumber(OnOffNumber(paths.LinkedFilesInFolder));
  file.PrintLine(paths.LinkedFilesFolder);

  Windows().LoadSlideList();
  const QStringList& slides = SlideListPaths().Items();
  const QStringList& records = SlideListSchedules().Items();
  const int n = static_cast<int>(slides.size());
  file.PrintNumber(n);
  for (const QString& slide : slides) file.PrintLine(pathItem(slide));

  file.PrintLine(QStringLiteral("480"));
  file.PrintNumber(OverlayModeNumber(s.OverlayMode));
  file.PrintNumber(PictureSizeModeNumber(s.PictureSizeMode));
  WriteCdProgram(file, ListCount(lists.CdProgramCount, kCdProgramUpper));
  file.PrintNumber(OnOffNumber(s.TextOriginScreen));
  file.PrintNumber(YesNoNumber(s.CdWithLinkedWav));
  file.PrintNumber(OnOffNumber(s.StopShowAtCdProgramEnd));
  file.PrintNumber(s.OverlayBackColorIndex);
  file.PrintNumber(PicturePlaceNumber(s.PicturePosition));
  file.PrintNumber(OnOffNumber(s.SoundListInSlideshowFile));
  if (s.SoundListInSlideshowFile) {
    const int k = ListCount(lists.SoundListCount, kSoundArrayUpper);
    file.PrintNumber(k);
    for (int i = 1; i <= k; ++i) file.PrintLine(pathItem(lists.SoundListEntries[i]));
  }
  WriteSharedTail(file, s, pathItem(s.RepeatMp3File));
  file.PrintNumber(OnOffNumber(s.Mp3WithLinkedWav));
  file.PrintNumber(OnOffNumber(s.SoundListWithLinkedWav));

  // "-" in front of each record, printed on its own so that no line is built for it.
  for (int i = 0; i < n; ++i) {
    const QString record = i < records.size() ? records[i] : QString();
    // The reader takes a record as an item that ends at a comma (a quoted one, from another
    // program, may hold one): written bare it would come back cut.
    if (record.contains(QLatin1Char(',')))
      throw ProgramError(platform::kErrInvalidCall,
                         QStringLiteral("A schedule record holds a comma: ") + record, path);
    file.Print(QStringLiteral("-"));
    file.PrintLine(record);
  }
}

// A saved file makes the committed schedule arrays those of the editor's records, so that
// they match what the file holds.
void RefreshScheduleArrays() {
  Windows().LoadSlideList();
  CommitScheduleMoments(SlideListSchedules().Items(), SlideListPaths().Count());
}

int g_slideshowFilesSaved = 0;

}  // namespace

bool SaveSlideshowFile(QString& path) {
  path = WithDefaultExtension(path, QLatin1String(kSlideshowExtension));
  if (!SaveListFile(path, [&path](platform::TextFile& file) { WriteSlideshowLines(file, path); }))
    return false;
  ++g_slideshowFilesSaved;
  RefreshScheduleArrays();

  PathState& paths = Paths();
  paths.SlideshowFilePath = path;
  mainWindow().SetCaption(kSlideCaptionPrefix + path);
  paths.SlideshowFileName = QFileInfo(path).fileName();
  if (!paths.SlideshowFilePath.isEmpty()) paths.SlideshowFileTime = FileDateTimeText(path);
  return true;
}

int SlideshowFilesSaved() { return g_slideshowFilesSaved; }

bool LoadSlideshowFile(const QString& path) {
  HourglassPointer hourglass;
  SlideshowContents contents;
  try {
    contents = ReadSlideshowContents(path, Paths().OpenedFileFolder);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"read"}, "slideshow file read", e);
    hourglass.Restore();
    WarnUnsuitableFile(path, QStringLiteral("ファイルを開く"));
    Flags().ShowEndRequested = true;
    if (Paths().CmdLineFileOpening) EndProgramNow();
    return false;
  }
  // A path that could not be saved again stays out, named in a message once the rest is in.
  RefusalsAfterCommit refusals;
  ApplySlideshowContents(path, contents);
  hourglass.Restore();
  refusals.Show();
  return true;
}

}  // namespace core
