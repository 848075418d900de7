#pragma once
// The show's run flags, slide list and slide position that engine/ owns (core/state.h), as the
// macro interpreter, the buttons, the editors and start-up change them.
#include <QString>
#include <limits>

#include "core/state.h"

namespace engine {

// ---- the show as a whole -------------------------------------------------------------------

// The full-screen show window is up (FullScreenShowActive).
void SetFullScreenShowActive();
// A start from an editor: a stop pressed before no longer holds the show.
void ClearShowStopped();
// A new slide list: the next start begins at its first slide (no show is running).
void RewindShow();
// The show stops: no slide pass, no macro line delay, no play or lock; a start is needed.
void MarkShowStopped();
// The next start begins at the first slide unless a show is running.
void RewindStoppedShow();
// The show surface holds no picture of the show to erase before the next one.
void ForgetShowScreenPicture();
// Clicks and keys of the show are refused (true) or taken again (false).
void SetOperationLocked(core::OnOff locked);
// The slide list editor was closed.
void NoteSlideListEditorClosed();
// The next start begins at the slide chosen in an editor (true) or as usual (false).
void SetStartAtChosenSlide(core::OnOff chosen);
// No slide counts as shown last (a new or rearranged list).
void ForgetLastShownSlide();
// The slideshow file's time is forgotten: the list is no longer the file's.
void ForgetSlideshowFileTime();
// A macro's slide interval, in whole seconds.
void SetSlideIntervalSeconds(int seconds);
// The effects' speeds (a fixed speed sets both to -30).
void SetEffectSpeeds(short display, short erase);
// A macro's movie plays in a loop (true) or once (false).
void SetMovieLoop(core::OnOff loop);
// A macro faded the sound out: the next slide starts it again.
void RequestFadeOutRestart();

// ---- the slide list as the editors commit it --------------------------------------------------

// Slide i's path.
void SetSlide(int i, const QString& path);
// Slide i's show-from and show-until moments from a schedule record.
void SetSlideSchedule(int i, const QString& record);
// Slide i's path and moments emptied.
void ClearSlide(int i);
// Every slide's moments emptied.
void EraseSlideSchedules();
// The list holds `count` slides (SlideEndIndex count + 1).
void SetSlideCount(int count);
// Takes slide i (1 … the slide list's rows) out of the slide list, its schedule records and
// the slide arrays; the slides after it move up one place and the count follows. Returns
// the slides left.
int RemoveSlide(int i);
// SlidePaths 1 … n from the slide list window's list (loaded first), at most `most` of its
// rows, and SlideEndIndex n + 1; SlidePaths is emptied first. SlideEndIndex counts each
// slide as it lands, so a step that fails leaves it at the slides copied.
void CopySlideListToSlidePaths(int most = std::numeric_limits<int>::max());

// ---- the slide to show next ------------------------------------------------------------------

// CurrentSlideIndex becomes `index` when it fits 16 bits (else it stays), and at least 0:
// a jump of a macro button or answer.
void JumpToSlideIndex(double index);
// A skip of the macro: CurrentSlideIndex + offset, as a 16-bit value.
void SkipSlides(double offset);
// A macro's early exit: the slide index at least 0 and, unless the show's end time came, at
// most the last slide's.
void KeepSlideIndexInList(bool endTimeReached);

// ---- a macro's run on the current slide ------------------------------------------------------

// The Yes/No answers: none, clicked, or another button's jump came first.
void SetYesNoPressed(core::AnswerPress yes, core::AnswerPress no);
void SetYesPressed(core::AnswerPress yes);
void SetNoPressed(core::AnswerPress no);
// The macro left its file before the end; the slide timer goes on at once.
void NoteMacroExitedEarly();
// A macro changed the overlay mode or colour since the last picture.
void NoteOverlayChangedByMacro();
// The mouse pointer over the show is hidden (true) or shown (false).
void SetCursorHidden(core::OnOff hidden);
// A macro line's delay runs (true) or ended (false).
void SetLineDelayWaiting(core::OnOff waiting);

}  // namespace engine
