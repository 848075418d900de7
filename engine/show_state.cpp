// The show's values engine/ owns, changed by the folders above it.
#include "engine/show_state.h"

#include <QStringList>
#include <algorithm>

#include "core/lists.h"
#include "core/services.h"
#include "core/state.h"
#include "platform/program_error.h"

namespace engine {

void SetFullScreenShowActive() { core::Flags().FullScreenShowActive = true; }
void ClearShowStopped() { core::Flags().ShowStopped = false; }

// StartShow adds one before reading the slide, so a rewound show begins at slide 1.
void RewindShow() {
  core::Lists().CurrentSlideIndex = 0;
  core::Flags().ShowRunning = false;
}

// Besides marking the stop, every per-slide flag that could keep a pass, a macro delay, play or
// the lock alive is cleared.
void MarkShowStopped() {
  core::RunFlags& flags = core::Flags();
  flags.ShowStopped = true;
  flags.SlideInProgress = false;
  flags.LineDelayWaiting = false;
  flags.PlayStarted = false;
  flags.OperationLocked = false;
}

void RewindStoppedShow() {
  // A running show keeps its place; a show that is not running starts again from slide 1.
  if (!core::Flags().ShowRunning) core::Lists().CurrentSlideIndex = 0;
}

void ForgetShowScreenPicture() { core::Flags().ShowScreenHasPicture = false; }
void SetOperationLocked(core::OnOff locked) { core::Flags().OperationLocked = locked; }
void NoteSlideListEditorClosed() { core::Flags().SlideListEditorOpen = false; }
void SetStartAtChosenSlide(core::OnOff chosen) { core::Lists().StartAtChosenSlide = chosen; }
void ForgetLastShownSlide() { core::Lists().LastShownSlideIndex = 0; }
void ForgetSlideshowFileTime() { core::Paths().SlideshowFileTime.clear(); }
void SetSlideIntervalSeconds(int seconds) { core::Settings().SlideIntervalSeconds = seconds; }

void SetEffectSpeeds(short display, short erase) {
  core::ShowSettings& s = core::Settings();
  s.DisplayEffectSpeed = display;
  s.EraseEffectSpeed = erase;
}

void SetMovieLoop(core::OnOff loop) { core::Settings().MovieLoop = loop; }
void RequestFadeOutRestart() { core::Sound().FadeOutRestartPending = true; }

void SetSlide(int i, const QString& path) { core::Lists().SlidePaths[i] = path; }

// Both moments come from the same record; RemoveSlide passes an empty record for slides past the
// last schedule row.
void SetSlideSchedule(int i, const QString& record) {
  core::ListState& lists = core::Lists();
  lists.SlideAddDateTimes[i] = core::ScheduleAddMoment(record);
  lists.SlideDeleteDateTimes[i] = core::ScheduleDeleteMoment(record);
}

void ClearSlide(int i) {
  core::ListState& lists = core::Lists();
  lists.SlidePaths[i].clear();
  lists.SlideAddDateTimes[i].clear();
  lists.SlideDeleteDateTimes[i].clear();
}

void EraseSlideSchedules() {
  core::ListState& lists = core::Lists();
  lists.SlideAddDateTimes.Erase();
  lists.SlideDeleteDateTimes.Erase();
}

// SlideEndIndex is one past the last slide: five slides give 6.
void SetSlideCount(int count) { core::Lists().SlideEndIndex = static_cast<short>(count + 1); }

int RemoveSlide(int i) {
  platform::ListBoxModel& rows = core::SlideListPaths();
  platform::ListBoxModel& records = core::SlideListSchedules();
  // The last filled slot, taken before the removal, is cleared first because the shift below
  // rewrites only slots i … count - 1. With 4 slides and slide 2 removed, slot 4 is cleared, slots
  // 2 and 3 get rows 2 and 3, and SlideEndIndex becomes 4.
  ClearSlide(rows.Count());
  rows.Remove(i - 1);
  // The schedule rows can be fewer than the path rows; a record is removed only when one exists at
  // that place.
  if (i - 1 < records.Count()) records.Remove(i - 1);
  const int count = rows.Count();
  for (int k = i; k <= count; ++k) {
    SetSlide(k, rows.Items().at(k - 1));
    SetSlideSchedule(k, k - 1 < records.Count() ? records.Items().at(k - 1) : QString());
  }
  SetSlideCount(count);
  return count;
}

void CopySlideListToSlidePaths(int most) {
  core::ListState& lists = core::Lists();
  lists.SlideEndIndex = 0;
  lists.SlidePaths.Erase();
  core::Windows().LoadSlideList();
  const QStringList& rows = core::SlideListPaths().Items();
  // `most` caps the copy; the default copies every row.
  const int n = std::min(static_cast<int>(rows.size()), most);
  for (int i = 1; i <= n; ++i) {
    lists.SlidePaths[i] = rows.at(i - 1);
    lists.SlideEndIndex = platform::CheckedShort(i);
  }
  lists.SlideEndIndex = platform::CheckedShort(n + 1);
}

void JumpToSlideIndex(double index) {
  core::ListState& lists = core::Lists();
  // An index outside the 16-bit range keeps the old value, and the clamp still runs: -3 is stored
  // and then becomes 0, while 40000 leaves the current index unchanged.
  if (index >= -32768 && index <= 32767) lists.CurrentSlideIndex = static_cast<short>(index);
  if (lists.CurrentSlideIndex < 0) lists.CurrentSlideIndex = 0;
}

void SkipSlides(double offset) {
  core::ListState& lists = core::Lists();
  // Unlike JumpToSlideIndex there is no clamp at 0: index 5 with offset -2 gives 3, and the sum
  // goes through CheckedShort.
  lists.CurrentSlideIndex = platform::CheckedShort(lists.CurrentSlideIndex + offset);
}

void KeepSlideIndexInList(bool endTimeReached) {
  core::ListState& lists = core::Lists();
  if (lists.CurrentSlideIndex < 0) lists.CurrentSlideIndex = 0;
  // The limit is SlideEndIndex - 2: with five slides (SlideEndIndex 6), an index of 5 or more
  // becomes 4, one step before the last slide.
  if (!endTimeReached && lists.CurrentSlideIndex >= lists.SlideEndIndex - 1)
    lists.CurrentSlideIndex = static_cast<short>(lists.SlideEndIndex - 2);
}

// Both answers are set in one call; SetYesPressed and SetNoPressed below each change only one of
// them.
void SetYesNoPressed(core::AnswerPress yes, core::AnswerPress no) {
  core::RunFlags& f = core::Flags();
  f.YesPressed = yes;
  f.NoPressed = no;
}

void SetYesPressed(core::AnswerPress yes) { core::Flags().YesPressed = yes; }
void SetNoPressed(core::AnswerPress no) { core::Flags().NoPressed = no; }
void NoteMacroExitedEarly() { core::Flags().MacroExitedEarly = true; }
void NoteOverlayChangedByMacro() { core::Flags().OverlayChangedByMacro = true; }
void SetCursorHidden(core::OnOff hidden) { core::Flags().CursorHidden = hidden; }
void SetLineDelayWaiting(core::OnOff waiting) { core::Flags().LineDelayWaiting = waiting; }

}  // namespace engine
