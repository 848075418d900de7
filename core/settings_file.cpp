// The settings file: its writer and its reader, which also reads the earlier layouts.
#include "core/settings_file.h"

#include <QStringList>
#include <algorithm>

#include "core/common.h"
#include "core/list_file.h"
#include "core/list_names.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/mirrors.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/ending.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/textfile.h"

namespace core {

using platform::ProgramError;

namespace {

// A text that must be a whole number: anything else is a type mismatch.
short StrictInteger(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) throw ProgramError(platform::kErrTypeMismatch, QStringLiteral("Type mismatch"));
  return platform::CheckedShort(value);
}

// What the settings file holds, read in full before anything of it is applied.
struct SettingsContents {
  QString tag;
  ShowSettings settings;  // the settings as they are after the file
  OnOff linkedFilesInFolder = false;
  QString linkedFilesFolder;
  short lastShownSlideIndex = 0;
  QString slideshowFilePath;
  QStringList slides;
  QStringList records;
  bool noScheduleLines = false;
  QStringList cdProgram;
  short monitorIndex = 0;
  // How far the read came: a fault ends it, and what was read before the fault stays.
  bool opened = false;
  bool intervalRead = false;
  bool slidesReached = false;     // the slide count was read; `slides` holds those read
  bool cdProgramReached = false;  // the programme's entries were emptied, then read
  bool monitorRead = false;
  bool complete = false;
};

// The numbers the reader holds first and checks against their menus later: the auto start
// and CD repeat numbers (0 yes, 1 no) and the effects.
struct LateMenuNumbers {
  short autoStart = 0;
  short cdTrackRepeat = 0;
  short displayEffect = 0;
  short eraseEffect = 0;
};

bool LateMenuValuesInRange(const LateMenuNumbers& n) {
  return n.autoStart >= 0 && n.autoStart < 2 && n.displayEffect >= 0 && n.displayEffect < 12 &&
         n.eraseEffect >= 0 && n.eraseEffect < 13 && n.cdTrackRepeat >= 0 && n.cdTrackRepeat < 2;
}

// An effect number read before its check: taken when the menu has an item for it, else the
// setting keeps its previous value, so that no setting is left without a menu item.
void TakeEffectInRange(Effect& effect, short number, int last, Effect (*ofNumber)(int)) {
  if (number >= 0 && number <= last) effect = ofNumber(number);
}

// A yes/no number read before its check: taken when it has a menu item, else the setting
// keeps its previous value.
void TakeYesNoInRange(OnOff& yes, short number) {
  if (number == 0 || number == 1) yes = YesNoOfNumber(number);
}

// Fills `c` field by field, so that after a fault it holds what was read before it and the
// previous values for the rest.
void ReadSettingsContents(const QString& path, const QString& appFolder, SettingsContents& c) {
  ShowSettings& s = c.settings;
  s = Settings();
  c.linkedFilesInFolder = Paths().LinkedFilesInFolder;
  c.linkedFilesFolder = Paths().LinkedFilesFolder;
  c.lastShownSlideIndex = Lists().LastShownSlideIndex;
  c.slideshowFilePath = Paths().SlideshowFilePath;
  c.monitorIndex = Monitors().MonitorIndex;

  platform::TextFile file(path, platform::FileMode::Input);
  c.opened = true;
  s.CdStartTrack = QStringLiteral("1");
  c.tag = file.LineInput();
  auto has = [&c](const char* prefix) { return c.tag.startsWith(QLatin1String(prefix)); };
  LateMenuNumbers late{YesNoNumber(s.AutoStart), YesNoNumber(s.CdTrackRepeat),
                       DisplayEffectNumber(s.DisplayEffect), EraseEffectNumber(s.EraseEffect)};

  if (has("V2")) {
    if (has("V2.1a3567893")) {
      s.RandomOrder = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
      if (s.RandomOrder) s.Repeat = true;
      s.CdTrackOrder = CdOrderOfNumber(MenuValue(file.InputInteger(), 3));
      c.linkedFilesInFolder = OnOffOfNumber(file.InputInteger());
      // A whole line, so that a comma in the folder's name does not shift the fields after it.
      c.linkedFilesFolder = file.LineInput();
      s.ContinueStart = OnOffOfNumber(MenuValue(file.InputInteger(), 2));
      c.lastShownSlideIndex = file.InputInteger();
      s.OverlayMode = OverlayModeOfNumber(MenuValue(file.InputInteger(), 5));
      s.PictureSizeMode = PictureSizeModeOfNumber(MenuValue(file.InputInteger(), 7));
    }
    late.autoStart = file.InputInteger();
    TakeYesNoInRange(s.AutoStart, late.autoStart);
    if (has("V2.1a356789")) {
      s.ControlBox = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
      s.LinkedSoundAfterText = OnOffOfNumber(MenuValue(file.InputInteger(), 2));
      s.SizeAdjustMode = SizeAdjustModeOfNumber(MenuValue(file.InputInteger(), 3));
      s.DblClickSlideshow = OnOffOfNumber(file.InputInteger());
      s.ErrorEntryAutoRemove = OnOffOfNumber(MenuValue(file.InputInteger(), 2));
    }
    late.displayEffect = file.InputInteger();
    TakeEffectInRange(s.DisplayEffect, late.displayEffect, 11, DisplayEffectOfNumber);
    s.DisplayEffectSpeed = file.InputInteger();
    late.eraseEffect = file.InputInteger();
    TakeEffectInRange(s.EraseEffect, late.eraseEffect, 12, EraseEffectOfNumber);
    s.EraseEffectSpeed = file.InputInteger();
    s.DisplaySlitCount = ClampSlitCount(file.InputInteger());
    s.EraseSlitCount = ClampSlitCount(file.InputInteger());
    s.EffectSpeedCorrection = file.InputInteger();
    s.RepeatWavFile = file.EntryLineInput();
    late.cdTrackRepeat = file.InputInteger();
    TakeYesNoInRange(s.CdTrackRepeat, late.cdTrackRepeat);
    s.CdStartTrack = file.LineInput();
  } else {
    // The oldest layout: line 1 is the auto-start value itself.
    late.autoStart = StrictInteger(c.tag);
    TakeYesNoInRange(s.AutoStart, late.autoStart);
  }
  if (has("V2.1")) {
    s.DisplayMosaicCount = ClampMosaicCount(file.InputInteger());
    s.EraseMosaicCount = ClampMosaicCount(file.InputInteger());
    s.DblClickPicture = OnOffOfNumber(file.InputInteger());
  }
  if (has("V2.1a")) {
    // Taken only with auto start on; otherwise the line is passed over.
    const QString mosaicDelay = file.InputString();
    if (late.autoStart == 0) s.MosaicDelayAdjust = StrictInteger(mosaicDelay);
  }
  if (has("V2.1a3")) s.DblClickRecord = OnOffOfNumber(file.InputInteger());
  if (has("V2.1a35")) s.DblClickWallpaper = OnOffOfNumber(file.InputInteger());
  if (has("V2.1a356")) {
    s.DblClickText = OnOffOfNumber(file.InputInteger());
    s.TextMacro = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
  }
  // Values stored before their menus were ticked: one the menu has no item for ends the read.
  if (!LateMenuValuesInRange(late)) {
    throw ProgramError(platform::kErrNoArrayElement,
                       QStringLiteral("Control array element does not exist"));
  }
  if (has("V2.1a3567")) {
    s.RepeatMidiFile = file.EntryLineInput();
    file.LineInput();  // written empty
    s.WavSync = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
  }

  c.slideshowFilePath = file.LineInput();
  ReadSlideInterval(file, s);
  c.intervalRead = true;
  s.Repeat = YesNoOfNumber(MenuValue(file.InputInteger(), 2));
  s.SoundMode = SoundModeOfNumber(MenuValue(file.InputInteger(), 10));
  s.DefaultSoundFile = file.EntryLineInput();

  const int n = ListCount(platform::CheckedShort(file.InputNumberStrict()), kSlideArrayUpper);
  c.slidesReached = true;
  for (int i = 0; i < n; ++i) c.slides.append(ResolveStoredPath(file.EntryLineInput(), appFolder));

  c.cdProgramReached = true;
  c.cdProgram = ReadCdProgram(file);

  s.TextOriginScreen = file.Eof() ? OnOff(false) : NonZeroOfNumber(file.InputInteger());
  s.CdWithLinkedWav = YesNoOfNumber(MenuValue(file.Eof() ? 1 : file.InputInteger(), 2));
  s.StopShowAtCdProgramEnd = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  s.FullStartConfirm = YesNoOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
  s.SecondInstance = YesNoOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
  s.OverlayBackColorIndex = MenuValue(file.Eof() ? 0 : file.InputInteger(), 10);
  s.PicturePosition = PicturePlaceOfNumber(
      MenuValue(file.Eof() ? (Overlays(s.OverlayMode) ? 1 : 0) : file.InputInteger(), 2));
  s.SoundListInSlideshowFile = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  ReadSharedTail(file, s, [](const QString& mp3) { return mp3; });

  // A line beginning with "-" here is the first schedule line of a file without the last
  // four option lines.
  bool schedulesRead = false;
  if (file.Eof()) {
    s.Mp3WithLinkedWav = false;
  } else {
    const QString t15 = file.InputString();
    if (t15.startsWith(QLatin1Char('-'))) {
      for (int i = 0; i < n; ++i) c.records.append((i == 0 ? t15 : file.InputString()).mid(1));
      schedulesRead = true;
    } else {
      s.Mp3WithLinkedWav = OnOffOfNumber(platform::CheckedShort(SafeVal(t15)));
    }
  }
  s.SoundListWithLinkedWav = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());
  s.ControlBoxAtBottom = OnOffOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
  s.SoundListFromSelection = file.Eof() ? OnOff(false) : OnOffOfNumber(file.InputInteger());

  if (!schedulesRead) {
    c.noScheduleLines = file.Eof();
    if (!c.noScheduleLines)
      for (int i = 0; i < n; ++i) c.records.append(file.InputString().mid(1));
  }

  const short monitor = file.Eof() ? 0 : file.InputInteger();
  if (monitor < 0 || monitor > kMonitorUpper)
    throw ProgramError(platform::kErrSubscript, QStringLiteral("Subscript out of range"));
  c.monitorIndex = monitor;
  c.monitorRead = true;
  s.UserMacroHeader = YesNoOfNumber(MenuValue(file.Eof() ? 0 : file.InputInteger(), 2));
  s.VolumeAttenuationSetting = file.Eof() ? 0 : file.InputInteger();
  c.complete = true;
}

// The main window centred on the monitor saved in the file. A monitor whose left edge is 0
// is measured with the primary screen's size.
void PlaceMainWindowOnMonitor(MainWindow& main, int i) {
  const MonitorTable& t = Monitors();
  double w = platform::ScreenWidth();
  double h = platform::ScreenHeight();
  if (t.MonitorLefts[i] != 0) {
    w = t.MonitorRights[i] - t.MonitorLefts[i];
    h = t.MonitorBottoms[i] - t.MonitorTops[i];
  }
  main.SetLeft(t.MonitorLefts[i] + (w - main.Width()) / 2);
  main.SetTop(t.MonitorTops[i] + (h - main.Height()) / 2);
}

// Makes what was read the program's state, its menus and its windows.
void ApplySettingsContents(SettingsContents& c) {
  const ShowSettings& s = c.settings;
  auto has = [&c](const char* prefix) { return c.tag.startsWith(QLatin1String(prefix)); };

  // Values first: the boxes set below run their click reactions, which must find them.
  AdmitSettingPaths(c.settings);
  Settings() = s;
  PathState& paths = Paths();
  paths.LinkedFilesInFolder = c.linkedFilesInFolder;
  paths.LinkedFilesFolder = c.linkedFilesFolder;
  paths.SlideshowFileName = c.slideshowFilePath;
  paths.SlideshowFilePath = c.slideshowFilePath;
  Lists().LastShownSlideIndex = c.lastShownSlideIndex;
  Monitors().MonitorIndex = c.monitorIndex;

  if (c.slidesReached) {
    // Slides whose schedule lines were not reached get empty records, so the two stay paired.
    while (c.records.size() < c.slides.size()) c.records.append(QString());
    // A path that could not be saved again stays out with its record (named in a message),
    // of the show as of the editor's lists.
    const QList<qsizetype> rows = AdmittedRows(c.slides);
    if (rows.size() < c.slides.size()) {
      c.slides = PickRows(c.slides, rows);
      c.records = PickRows(c.records, rows);
    }
    CommitSlides(c.slides, c.records);
  }
  if (c.cdProgramReached) CommitCdProgram(c.cdProgram);

  MainWindow& main = mainWindow();
  if (has("V2.1a3567893")) {
    RefreshMirror(&Settings().RandomOrder);
    RefreshMirror(&Settings().CdTrackOrder);
    RefreshMirror(&Settings().ContinueStart);
    RefreshMirror(&Settings().OverlayMode);
    RefreshMirror(&Settings().PictureSizeMode);
  }
  if (has("V2.1a356789")) {
    RefreshMirror(&Settings().ControlBox);
    RefreshMirror(&Settings().LinkedSoundAfterText);
    RefreshMirror(&Settings().SizeAdjustMode);
    RefreshMirror(&Settings().ErrorEntryAutoRemove);
  }
  if (has("V2.1a356")) RefreshMirror(&Settings().TextMacro);
  RefreshMirror(&Settings().AutoStart);
  RefreshMirror(&Settings().DisplayEffect);
  RefreshMirror(&Settings().EraseEffect);
  RefreshMirror(&Settings().CdTrackRepeat);
  if (has("V2.1a3567")) RefreshMirror(&Settings().WavSync);
  if (c.intervalRead) main.slideTimer.SetInterval(s.SlideIntervalMs);
  RefreshMirror(&Settings().Repeat);
  RefreshMirror(&Settings().SoundMode);
  main.cdMenu.SetEnabled(s.SoundMode == ShowSound::Cd);
  RefreshMirror(&Settings().CdWithLinkedWav);
  RefreshMirror(&Settings().FullStartConfirm);
  RefreshMirror(&Settings().SecondInstance);
  ResetShowSurfaceForOverlay();
  RefreshSharedTailMenus(main);
  RefreshMirror(&Settings().ControlBoxAtBottom);
  RefreshMirror(&Settings().UserMacroHeader);

  WindowCalls& editors = Windows();
  editors.LoadSlideList();
  if (c.slidesReached) {
    SlideListPaths().Reset(c.slides);
    SlideListSchedules().Reset(c.records);
  }
  ShowSettings& now = Settings();
  if (has("V2.1a356789")) RefreshMirror(&now.DblClickSlideshow);
  if (has("V2.1")) RefreshMirror(&now.DblClickPicture);
  if (has("V2.1a3")) RefreshMirror(&now.DblClickRecord);
  if (has("V2.1a35")) RefreshMirror(&now.DblClickWallpaper);
  if (has("V2.1a356")) RefreshMirror(&now.DblClickText);

  editors.LoadSoundList();
  RefreshMirror(&now.SoundListInSlideshowFile);
  RefreshMirror(&now.SoundListWithLinkedWav);
  RefreshMirror(&now.SoundListFromSelection);
  RefreshMirror(&now.TextOriginScreen);
  RefreshMirror(&now.MidiWithLinkedWav);
  RefreshMirror(&now.Mp3WithLinkedWav);

  if (c.monitorRead) PlaceMainWindowOnMonitor(main, c.monitorIndex);

  if (c.complete && !paths.SlideshowFilePath.isEmpty()) {
    main.SetCaption(kSlideCaptionPrefix + paths.SlideshowFilePath);
    paths.SlideshowFileTime = FileDateTimeText(paths.SlideshowFilePath);
  }
}

void WriteSettingsLines(platform::TextFile& file) {
  ShowSettings& s = Settings();
  const PathState& paths = Paths();
  const ListState& lists = Lists();

  file.PrintLine(QLatin1String(kSettingsFileTag));
  file.PrintNumber(YesNoNumber(s.RandomOrder));
  file.PrintNumber(CdOrderNumber(s.CdTrackOrder));
  file.PrintNumber(OnOffNumber(paths.LinkedFilesInFolder));
  file.PrintLine(paths.LinkedFilesFolder);
  file.PrintNumber(OnOffNumber(s.ContinueStart));
  file.PrintNumber(lists.LastShownSlideIndex);
  file.PrintNumber(OverlayModeNumber(s.OverlayMode));
  file.PrintNumber(PictureSizeModeNumber(s.PictureSizeMode));
  file.PrintNumber(YesNoNumber(s.AutoStart));
  file.PrintNumber(YesNoNumber(s.ControlBox));
  file.PrintNumber(OnOffNumber(s.LinkedSoundAfterText));
  file.PrintNumber(SizeAdjustModeNumber(s.SizeAdjustMode));
  file.PrintNumber(OnOffNumber(s.DblClickSlideshow));
  file.PrintNumber(OnOffNumber(s.ErrorEntryAutoRemove));
  WriteEffectsAndSlits(file, s);
  file.PrintNumber(s.EffectSpeedCorrection);
  file.PrintLine(s.RepeatWavFile);
  file.PrintNumber(YesNoNumber(s.CdTrackRepeat));
  file.PrintLine(s.CdStartTrack);
  file.PrintNumber(s.DisplayMosaicCount);
  file.PrintNumber(s.EraseMosaicCount);
  file.PrintNumber(OnOffNumber(s.DblClickPicture));
  file.PrintNumber(s.MosaicDelayAdjust);
  file.PrintNumber(OnOffNumber(s.DblClickRecord));
  file.PrintNumber(OnOffNumber(s.DblClickWallpaper));
  file.PrintNumber(OnOffNumber(s.DblClickText));
  file.PrintNumber(YesNoNumber(s.TextMacro));
  file.PrintLine(s.RepeatMidiFile);
  file.PrintLine();
  file.PrintNumber(YesNoNumber(s.WavSync));

  file.PrintLine(paths.SlideshowFilePath);
  WriteIntervalRepeatAndSoundMode(file, s);
  file.PrintLine(s.DefaultSoundFile);

  Windows().LoadSlideList();
  const QStringList& slides = SlideListPaths().Items();
  const QStringList& records = SlideListSchedules().Items();
  file.PrintNumber(slides.size());
  for (const QString& slide : slides) file.PrintLine(slide);

  WriteCdProgram(file, std::clamp<int>(lists.CdProgramCount, 0, kCdProgramUpper));

  file.PrintNumber(OnOffNumber(s.TextOriginScreen));
  file.PrintNumber(YesNoNumber(s.CdWithLinkedWav));
  file.PrintNumber(OnOffNumber(s.StopShowAtCdProgramEnd));
  file.PrintNumber(YesNoNumber(s.FullStartConfirm));
  file.PrintNumber(YesNoNumber(s.SecondInstance));
  file.PrintNumber(s.OverlayBackColorIndex);
  file.PrintNumber(PicturePlaceNumber(s.PicturePosition));
  file.PrintNumber(OnOffNumber(s.SoundListInSlideshowFile));
  WriteSharedTail(file, s, s.RepeatMp3File);
  file.PrintNumber(OnOffNumber(s.Mp3WithLinkedWav));
  file.PrintNumber(OnOffNumber(s.SoundListWithLinkedWav));
  file.PrintNumber(OnOffNumber(s.ControlBoxAtBottom));
  file.PrintNumber(OnOffNumber(s.SoundListFromSelection));

  for (int i = 0; i < slides.size(); ++i)
    file.PrintLine(QLatin1Char('-') + (i < records.size() ? records[i] : QString()));

  file.PrintNumber(MainMonitorIndex());
  file.PrintNumber(YesNoNumber(s.UserMacroHeader));
  file.PrintNumber(s.VolumeAttenuationSetting);
}

}  // namespace

QString SettingsFilePath() { return AppDataFolder() + QLatin1String(kSettingsFileName); }

bool SaveSettingsFile() { return SaveListFile(SettingsFilePath(), WriteSettingsLines); }

void LoadSettingsFile() {
  HourglassPointer hourglass;
  SettingsContents contents;
  const QString path = SettingsFilePath();
  try {
    ReadSettingsContents(path, AppDataFolder(), contents);
  } catch (const std::exception& e) {
    if (!contents.opened) {  // no file: nothing changes
      platform::MarkReadWhole(path);
      return;
    }
    platform::LogSwallowed(platform::SwallowLabel{"read"}, "settings file read", e);
    KeepDamagedBeforeNextSave(path);
  }
  // A path that could not be saved again stays out, named in a message once the rest is in.
  RefusalsAfterCommit refusals;
  ApplySettingsContents(contents);
  platform::MarkReadWhole(path);
  hourglass.Restore();
  refusals.Show();
}

void ApplySettingsInMemory() {
  SettingsContents c;
  const PathState& paths = Paths();
  const ListState& lists = Lists();
  c.tag = QLatin1String(kSettingsFileTag);
  c.settings = Settings();
  c.settings.SlideIntervalMs =
      std::max(platform::CheckedInt(c.settings.SlideIntervalSeconds * 1000.0), 1000);
  c.linkedFilesInFolder = paths.LinkedFilesInFolder;
  c.linkedFilesFolder = paths.LinkedFilesFolder;
  c.lastShownSlideIndex = lists.LastShownSlideIndex;
  c.slideshowFilePath = paths.SlideshowFilePath;
  Windows().LoadSlideList();
  c.slides = SlideListPaths().Items();
  c.records = SlideListSchedules().Items();
  for (int i = 1; i <= std::clamp<int>(lists.CdProgramCount, 0, kCdProgramUpper); ++i)
    c.cdProgram << lists.CdProgram[i];
  c.monitorIndex = Monitors().MonitorIndex;
  c.opened = c.intervalRead = c.slidesReached = c.cdProgramReached = c.complete = true;
  ApplySettingsContents(c);
}

}  // namespace core
