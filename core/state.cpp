/*
 * Keeps every shared value in one heap object, made on first use, and each accessor hands out its
 * own struct from it by reference. A reset copies a kept fresh object over it, then empties the
 * master lists. The other routines are the named writers that other folders call to change core's
 * values, the start-up and new-list clears, the conversions between effect numbers and menu
 * places, and the cutting and joining of 30-character schedule records. A number that names no
 * menu item is refused by throwing a program error before anything is assigned.
 */
#include "core/state.h"

#include <memory>

#include "core/core_values.h"
#include "core/lists.h"
#include "core/start_values.h"
#include "platform/listbox.h"
#include "platform/menu.h"

namespace core {
namespace {

// Held on the heap: the slide and sound arrays are large.
struct AllState {
  ListState lists;
  ShowSettings settings;
  RunFlags flags;
  SoundState sound;
  PathState paths;
  ButtonSlots buttons;
  SurfaceState surfaces;
  MonitorTable monitors;
};

AllState& State() {
  // Built on the first call and kept for the whole process, so every accessor below reaches the
  // same object.
  static auto* state = new AllState;
  return *state;
}

// Characters start..start+length-1 (1-based) of text; those beyond its end count as nothing.
QString Mid(const QString& text, int start, int length) { return text.mid(start - 1, length); }

}  // namespace

ListState& Lists() { return State().lists; }
ShowSettings& Settings() { return State().settings; }
RunFlags& Flags() { return State().flags; }
SoundState& Sound() { return State().sound; }
PathState& Paths() { return State().paths; }
ButtonSlots& Buttons() { return State().buttons; }
SurfaceState& Surfaces() { return State().surfaces; }
MonitorTable& Monitors() { return State().monitors; }

// Copied from a kept fresh state: the arrays keep their storage instead of allocating and
// clearing some megabytes again at every reset.
void ResetAllState() {
  // The fresh object is built on the first reset only. The master lists are outside AllState, so
  // the copy alone would leave them filled.
  static const auto* fresh = new AllState;
  State() = *fresh;
  // The master lists are state too, though they live beside the windows that show them.
  ClearMasterLists();
}

void ClearButtonSlot(int i) {
  ButtonSlots& b = Buttons();
  b.MenuJumps[i] = 0;
  b.MenuButtonsShown[i] = 0;
  b.PicButtonJumps[i] = 0;
  b.PicButtonsShown[i] = 0;
  b.PicButtonLinks[i].clear();
}

void ClearButtonSlots() {
  // Slots 0..62: index kButtonSlotUpper exists in the arrays but is never cleared here. The shape
  // outlines of showbuttons/ are left as they are.
  for (int i = 0; i < kButtonSlotUpper; ++i) ClearButtonSlot(i);
  Buttons().PicButtonShape = 0;
}

void RefuseSettingNumber() {
  throw platform::ProgramError(platform::kErrNoArrayElement,
                               QStringLiteral("Control array element does not exist"));
}

namespace {
constexpr short kDisplayNoneNumber = 11;  // the display menu has no LinkedToDisplay item
}  // namespace

short DisplayEffectNumber(Effect effect) {
  // The display menu lacks LinkedToDisplay (enum place 11), so None, at place 12 in the enum, is
  // number 11 there. FromTop gives 0 and None gives 11.
  return effect == Effect::None ? kDisplayNoneNumber : static_cast<short>(effect);
}
Effect DisplayEffectOfNumber(int number) {
  // Numbers 0..10 map straight onto the enum and 11 gives None. Anything below 0 or above 11 is
  // refused before the cast.
  if (CheckedSettingNumber(number, kDisplayNoneNumber) == kDisplayNoneNumber) return Effect::None;
  return static_cast<Effect>(number);
}
// The erase menu has all 13 items in enum order, so the number is the enum place, 0..12.
short EraseEffectNumber(Effect effect) { return MenuItemNumber(effect); }
Effect EraseEffectOfNumber(int number) { return MenuItemOfNumber<Effect::None>(number); }

void RequestShowEnd() { Flags().ShowEndRequested = true; }
void ClearShowEndRequest() { Flags().ShowEndRequested = false; }
void SetTickerOnceRunning(OnOff running) { Flags().TickerOnceRunning = running; }

void SetOpenedFileFolder(const QString& folder) { Paths().OpenedFileFolder = folder; }
void NoteTitlePanelDone() { Flags().TitlePanelDone = true; }
void SetFourUpViewOpen(OnOff open) { Flags().FourUpViewOpen = open; }
void SetPicturePosition(PicturePlace place) { Settings().PicturePosition = place; }
void SetPictureSizeMode(short mode) { Settings().PictureSizeMode = PictureSizeModeOfNumber(mode); }
void SetTextOriginScreen(OnOff onScreen) { Settings().TextOriginScreen = onScreen; }
void SetOverlayMode(Overlay mode) { Settings().OverlayMode = mode; }
void SetEffectSpeedFixed(OnOff fixed) { Settings().EffectSpeedFixed = fixed; }
void SetSoundMode(ShowSound mode) { Settings().SoundMode = mode; }
void SetWavSync(OnOff sync) { Settings().WavSync = sync; }

void CommitLinkList(const platform::ListBox& list) {
  ListState& lists = Lists();
  lists.LinkEndIndex = 0;
  lists.LinkListEntries.Erase();
  // Entries 1..kLinkArrayUpper: every entry the readers keep.
  const int n = std::min(list.ListCount(), kLinkArrayUpper);
  for (int i = 1; i <= n; ++i) lists.LinkListEntries[i] = list.List(i - 1);
  lists.LinkEndIndex = static_cast<short>(n + 1);
}

void SetLinkRunActive(OnOff active) { Lists().LinkRunActive = active; }
void NoteTextViewerOpened(short taskId) { Paths().TextViewerTaskId = taskId; }
void SetTextViewerPath(const QString& path) { Paths().TextViewerPath = path; }
void SetRecordingWavPath(const QString& path) { Paths().RecordingWavPath = path; }

void ForgetShownEditors() {
  Flags().SlideListEditorShown = false;
  Flags().LinkEditorShown = false;
}

void ClearRunForStartUp() {
  ShowSettings& s = Settings();
  RunFlags& flags = Flags();
  flags.StartedFromListEditor = false;
  s.BorderColorIndex = 0;
  flags.SkipEraseEffect = false;
  s.LineSpace = 0;
  s.MovieLoop = false;
  s.Mp3WithLinkedWav = false;
  Lists().SoundListStartTaken = false;
}

void ClearRunHandovers() {
  Paths().GeneratedMacroText.clear();
  Flags().OperationLocked = false;
  Sound().LastCdPosition.clear();
}

void ClearSlideListAndFades() {
  Sound().FadeOutRestartPending = false;
  Sound().SoundFadedOut = false;
  Lists().SlideEndIndex = 0;
}

void ClearForNewList() {
  PathState& paths = Paths();
  paths.LinkedFilesInFolder = false;
  paths.LinkedFilesFolder.clear();
  paths.SlideshowFileName.clear();
  paths.SlideshowFilePath.clear();
  paths.OpenedFileFolder.clear();
  paths.SlideshowFileTime.clear();

  ListState& lists = Lists();
  lists.LastShownSlideIndex = 0;
  lists.SlideEndIndex = 0;
  lists.CdProgram.Erase();
  lists.CdProgramCount = 0;
  Sound().SoundFadedOut = false;
  Sound().VolumeAttenuation = 0;
  Flags().CursorHidden = false;
  Flags().OperationLocked = false;
  Flags().SlideListEditorShown = false;
}

// No window is passed, so the LoadReset column is given without ticking any menu item.
void ResetShowOptions() { GiveSettingDefaults(Defaults::LoadReset); }

QString ScheduleAddMoment(const QString& record) {
  // Characters 1-10 and 11-15 joined by a blank make a 16-character moment. A 12-character record
  // gives 10 + blank + 2 = 13 characters.
  return Mid(record, 1, 10) + QLatin1Char(' ') + Mid(record, 11, 5);
}

QString ScheduleDeleteMoment(const QString& record) {
  return Mid(record, 16, 10) + QLatin1Char(' ') + Mid(record, 26, 5);
}

QString JoinScheduleRecord(const QString& addMoment, const QString& deleteMoment) {
  auto half = [](const QString& moment) {
    // Each moment gives characters 1-10 and 12-16, skipping the blank at 11. Each part is padded
    // with blanks to 10 and 5, so each half has 15 characters and the record has 30.
    return Mid(moment, 1, 10).leftJustified(10, QLatin1Char(' ')) +
           Mid(moment, 12, 5).leftJustified(5, QLatin1Char(' '));
  };
  return half(addMoment) + half(deleteMoment);
}

}  // namespace core
