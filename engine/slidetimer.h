#pragma once
// The main window's timers: the slide timer MainWindow.slideTimer, the one clock of every running
// show, and the line-delay timer MainWindow.lineDelayTimer of the picture macros.
//
// The slide timer is on only between two slides of a running show. Its interval is
// SlideIntervalSeconds x 1000 ms, set again at every tick; an operation that wants the
// show to go on at once sets 1, 10 or 100 ms while the timer is off during a slide, and
// that short interval lasts exactly one tick.

namespace engine {

// The main window's slide timer: reloads a slideshow file that changed on disk (and restarts at
// slide 1), handles the end of the list (stop, repeat, or the next file of a link run), and
// otherwise shows the slide at CurrentSlideIndex and moves the index on. Failing steps are
// passed over.
void onSlideTimerTick();

// The main window's line-delay timer: the end of a macro line's delay (LineDelayWaiting = false).
void onLineDelayTimerTick();

}  // namespace engine
