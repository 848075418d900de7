// ShowCurrentSlide: one pass of the slide player, from the schedule test to the picture's
// macro and sound.
#include "engine/slideplayer.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "core/common.h"
#include "core/lists.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/services.h"
#include "core/start_values.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/effects.h"
#include "engine/movie_window.h"
#include "engine/picture_prep.h"
#include "engine/show_window.h"
#include "engine/slide_sound.h"
#include "engine/surfaces.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/program_error.h"
#include "platform/random.h"
#include "sound/background_sound.h"
#include "sound/sound_state.h"

namespace engine {

namespace {

using platform::TryStep;

constexpr int kPointerDefault = 0;

int& PassDepth() {
  static int depth = 0;
  return depth;
}

struct PassGuard {
  PassGuard() { ++PassDepth(); }
  ~PassGuard() { --PassDepth(); }
};

void SetSlideTimerInterval(int ms) {
  TryStep([ms] { core::mainWindow().slideTimer.SetInterval(ms); });
}

// A slide outside its schedule: the caller moves on at once.
void SkipSlide() {
  SetSlideTimerInterval(1);
  core::Flags().SlideSkipped = true;
}

// A random pass takes its slide by chance: not while the user steps by hand (START
// enabled) and not during a link-list run.
bool RandomPass() {
  return !core::Lists().LinkRunActive && core::Settings().RandomOrder && !StartButtonEnabled();
}

// The path of slide `index`; an index outside the list reads as an empty entry.
QString SlidePathAt(int index) {
  if (index < core::SlideStringArray::LBound() || index > core::SlideStringArray::UBound())
    return {};
  return core::Lists().SlidePaths[index];
}

void StopTickers() {
  core::MainWindow& mainWin = core::mainWindow();
  TryStep([&mainWin] {
    mainWin.tickerLabel.SetCaption(QString());
    mainWin.tickerLabel.SetVisible(false);
    mainWin.tickerTimer.SetEnabled(false);
  });
  if (ShowWindow* screen = ShowWindowIfLoaded()) {
    TryStep([screen] {
      screen->tickerLabel.SetCaption(QString());
      screen->tickerLabel.SetVisible(false);
      screen->tickerTimer.SetEnabled(false);
    });
  }
}

// A one-pass ticker moves only while one of the ticker timers runs.
bool TickerStillMoving() {
  if (core::mainWindow().tickerTimer.IsRunning()) return true;
  ShowWindow* screen = ShowWindowIfLoaded();
  return screen && !screen->IsClosed() && screen->tickerTimer.IsRunning();
}

void SetShowCaptions(const QString& fileName) {
  TryStep([&fileName] { controlBox().SetCaption(fileName); });
  TryStep([&fileName] { core::mainWindow().SetCaption(fileName); });
}

// ---- the movie branch -------------------------------------------------------------------

void PlayMovieSlide(const QString& path) {
  core::RunFlags& flags = core::Flags();
  try {
    RunEraseEffect();
    if (!QFileInfo(path).isFile()) throw platform::ProgramError(platform::kErrFileNotFound, path);
    core::Paths().CurrentSlideFileName = core::GetFileNameOfPath(path);
    SetShowCaptions(core::Paths().CurrentSlideFileName);
    StartMovieSounds();
    flags.MovieAborted = false;
    PlayMovieModal(path);
    flags.SkipEraseEffect = true;
    if (flags.MovieAborted && !flags.OperationLocked) {
      flags.UnloadEndsShow = true;
      if (flags.FullScreenShowActive) {
        if (ShowWindow* screen = ShowWindowIfLoaded()) screen->Unload();
        flags.UnloadEndsShow = false;
        core::MainWindow& mainWin = core::mainWindow();
        mainWin.previewBox.Cls();
        for (platform::MenuItem* menu : {&mainWin.newAction, &mainWin.openAction,
                                         &mainWin.saveAction, &mainWin.saveForDistributionAction})
          menu->SetEnabled(true);
      } else {
        core::RequestShowEnd();
      }
      platform::SetScreenMousePointer(kPointerDefault);
    }
    SetSlideTimerInterval(100);
    flags.SlideInProgress = false;
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"movie"}, "movie slide", e);
    platform::MsgBox(
        path + QStringLiteral(" 動画ファイルが再生できません。ファイルを確認してください。"),
        platform::kButtonsOkOnly | platform::kIconExclamation,
        QStringLiteral("動画ファイル再生エラー"));
    core::RequestShowEnd();
    flags.SlideInProgress = false;
  }
}

// ---- the picture branch -----------------------------------------------------------------

// The full-screen surface before the new picture: laid over the old one with an
// overlay, otherwise the old picture is erased.
void ClearShowSurfaceForNewPicture() {
  const core::RunFlags& flags = core::Flags();
  if (core::Overlays(core::Settings().OverlayMode)) {
    ReleasePictureDC();
    return;
  }
  if (!flags.ShowScreenHasPicture || flags.OverlayChangedByMacro) {
    ReleasePictureDC();
  } else {
    TryStep([] { RunEraseEffect(); });
    ReleasePictureDC();
  }
  if (ShowWindow* screen = ShowWindowIfLoaded()) {
    // Clearing the picture clears the drawing as well.
    if (!screen->IsClosed()) screen->showSurface.ClearPicture();
  }
}

// A macro changed the overlay: showSurface gets its background again and covers the window.
void ResetSurfaceAfterOverlayChange() {
  ShowWindow& screen = showWindow();
  screen.showSurface.Cls();
  screen.showSurface.ClearPicture();
  if (core::Overlays(core::Settings().OverlayMode)) {
    ApplyScreenBackColor(screen);
  } else {
    screen.showSurface.SetBackColor(Qt::black);
  }
  screen.showSurface.Move(0, 0, screen.ScaleWidth(), screen.ScaleHeight());
}

// Copies the whole inner area of one show surface onto another.
void CopySurface(platform::PictureBox& from, platform::PictureBox& to) {
  to.PaintPicture(from.Image(), 0, 0, to.ScaleWidth(), to.ScaleHeight());
}

void ShowOnFullScreen() {
  core::RunFlags& flags = core::Flags();
  const core::ShowSettings& s = core::Settings();
  ShowWindow* screen = ShowWindowIfLoaded();
  if (core::Overlays(s.OverlayMode) && s.TextOriginScreen && flags.FullScreenShowActive &&
      s.TextMacro && screen && !screen->IsClosed()) {
    TryStep([screen] { CopySurface(screen->cleanCopy, screen->showSurface); });
  }
  if (s.ControlBox) TryStep([] { controlBox().Show(); });
  flags.ShowScreenHasPicture = true;
  MakePictureDC();
  core::MainMonitorIndex();
  TryStep([] { RunDisplayEffect(); });
}

// The clean copy: the picture without the ticker's text.
void KeepCleanCopy() {
  ShowWindow* screen = ShowWindowIfLoaded();
  if (!screen || screen->IsClosed()) return;
  if (screen->tickerTimer.IsRunning()) {
    screen->tickerLabel.SetVisible(false);
    platform::ProcessPendingEvents();
    if (screen->IsClosed()) return;
    CopySurface(screen->showSurface, screen->cleanCopy);
    screen->tickerLabel.SetVisible(true);
  } else {
    CopySurface(screen->showSurface, screen->cleanCopy);
  }
}

// The picture slides that follow this one in the show's order, as far as it is known and
// at most `count`: none in random order, none past the end of a list that does not
// repeat or of a link run's file, never this slide's own turn again; movies and empty
// entries are passed over. A jump of the macro makes the order unknown again (the
// pictures are then unused and dropped at the next slide).
QStringList NextSlidePathsInOrder(int count) {
  const core::ListState& lists = core::Lists();
  const core::ShowSettings& s = core::Settings();
  QStringList paths;
  if (s.RandomOrder && !lists.LinkRunActive) return paths;
  const bool wraps = s.Repeat && !lists.LinkRunActive && lists.SlideEndIndex > 1;
  int next = lists.CurrentSlideIndex;
  for (int step = 0; step < lists.SlideEndIndex && paths.size() < count; ++step) {
    ++next;
    if (next >= lists.SlideEndIndex) {
      if (!wraps) break;
      next = 1;
    }
    const QString path = SlidePathAt(next);
    if (!path.isEmpty() && !sound::IsMovieSlidePath(path)) paths << path;
    if (next == lists.CurrentSlideIndex) break;
  }
  return paths;
}

void ShowPictureSlide() {
  core::RunFlags& flags = core::Flags();
  const core::ShowSettings& s = core::Settings();
  flags.SkipEraseEffect = false;
  TryStep([] { core::mainWindow().cornerPicture.SetVisible(false); });
  if (ShowWindow* screen = ShowWindowIfLoaded()) screen->cornerPicture.SetVisible(false);
  TryStep([] { SuperviseCd(); });

  // Only the picture itself decides whether the slide is unreadable.
  try {
    PrepareSlidePicture(NextSlidePathsInOrder(PicturesAheadLimit()));
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"prepare"}, "slide picture prepare", e);
    HandlePictureReadError();
    return;
  }

  if (flags.FullScreenShowActive) TryStep([] { ClearShowSurfaceForNewPicture(); });
  SetShowCaptions(core::Paths().CurrentSlideFileName);
  if (flags.OverlayChangedByMacro) {
    TryStep([] { ResetSurfaceAfterOverlayChange(); });
    flags.OverlayChangedByMacro = false;
  }

  try {
    FitSlidePicture();
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"fit"}, "slide picture fit", e);
    HandlePictureReadError();
    return;
  }
  TryStep([] { RestartLoopingSound(); });

  if (flags.FullScreenShowActive) {
    try {
      ShowOnFullScreen();
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"full-screen"},
                             "slide picture on the full screen", e);
      HandlePictureReadError();
      return;
    }
  }
  flags.OverlayChangedByMacro = false;
  platform::SetScreenMousePointer(kPointerDefault);
  flags.MacroExitedEarly = false;

  if (flags.FullScreenShowActive && s.TextMacro) TryStep([] { KeepCleanCopy(); });
  // The next pictures are decoded while this one is shown.
  TryStep([] { PreparePicturesAhead(NextSlidePathsInOrder(PicturesAheadLimit())); });

  if (s.LinkedSoundAfterText) TryStep([] { core::TheServices().RunPictureMacro(); });
  if (flags.ShowStopped) {
    platform::SetScreenMousePointer(kPointerDefault);
  } else {
    if (!flags.MacroExitedEarly) TryStep([] { StartPictureSounds(); });
    if (!s.LinkedSoundAfterText) TryStep([] { core::TheServices().RunPictureMacro(); });
  }
  flags.SlideInProgress = false;
}

}  // namespace

// ---- rules ---------------------------------------------------------------------------------

std::optional<QDateTime> ScheduleMoment(const QString& entry, const QString& today) {
  const QString s = entry.trimmed();
  if (s.isEmpty()) return std::nullopt;
  // A time without a date means every day.
  const QString text = entry.left(10).trimmed().isEmpty() ? today + QLatin1Char(' ') + s : s;
  static const QRegularExpression form(QStringLiteral(
      R"(^\s*(\d{1,4})/(\d{1,2})/(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  const QRegularExpressionMatch m = form.match(text);
  if (m.hasMatch()) {
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (!m.captured(4).isEmpty()) {
      time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                   m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    }
    if (date.isValid() && time.isValid()) return QDateTime(date, time);
  }
  throw platform::ProgramError(platform::kErrTypeMismatch,
                               QStringLiteral("Not a date and time: %1").arg(text));
}

bool OutsideSchedule(int index) {
  const core::ListState& lists = core::Lists();
  const QDateTime& now = lists.ScheduleNow;
  if (const auto start = ScheduleMoment(lists.SlideAddDateTimes[index], lists.ScheduleDateText)) {
    if (*start > now) return true;
  }
  if (const auto end = ScheduleMoment(lists.SlideDeleteDateTimes[index], lists.ScheduleDateText)) {
    if (*end < now) return true;
  }
  return false;
}

short RandomSlideIndex(double r, int slideCount) {
  if (slideCount < 1) return 1;
  const int index = static_cast<int>(std::floor(r * slideCount)) + 1;
  return static_cast<short>(std::clamp(index, 1, slideCount));
}

bool StartButtonEnabled() {
  core::MainWindow* mainWin = core::MainWindowIfLoaded();
  return mainWin && mainWin->startButton.Enabled();
}

// ---- the pass ------------------------------------------------------------------------------

void ShowCurrentSlide() {
  if (PassDepth() > 0) return;
  PassGuard guard;

  core::ListState& lists = core::Lists();
  core::RunFlags& flags = core::Flags();
  core::ShowSettings& s = core::Settings();
  core::SoundState& media = core::Sound();

  // Schedule: every slide of one pass through the list is tested against the moment of
  // its first slide.
  if (lists.ScheduleDateText.isEmpty() || lists.CurrentSlideIndex == 1) core::TakeScheduleMoment();
  // A random pass tests the slide it takes, once it has taken it.
  const bool randomPass = RandomPass();
  if (!randomPass && OutsideSchedule(lists.CurrentSlideIndex)) {
    SkipSlide();
    return;
  }

  TryStep([] { core::TheServices().ClearShowControls(); });
  flags.SlideInProgress = true;
  lists.LastShownSlideIndex = lists.CurrentSlideIndex;
  // What a closed show window left behind does not concern a pass in the main window.
  if (!flags.FullScreenShowActive) flags.ShowScreenClosed = false;
  if (flags.ShowStopped) {
    flags.SlideInProgress = false;
    return;
  }

  core::ClearShowEndRequest();
  s.EffectSpeedCorrection = 4;
  flags.EffectDelayFactor =
      static_cast<float>(std::floor((3 - s.EffectSpeedCorrection / 4.0) * 10) / 10);

  bool gaveUp = false;
  TryStep([&gaveUp] { gaveUp = WaitForLinkedSound(); });
  if (gaveUp) {
    flags.SlideInProgress = false;
    return;
  }
  media.SoundStartedAtShowStart = false;

  // The previous picture's macro left by a jump while its one-pass ticker still ran.
  if (flags.JumpRequested && flags.TickerOnceRunning) {
    StopTickers();
    core::SetTickerOnceRunning(false);
  }
  while (flags.TickerOnceRunning) {
    platform::ProcessPendingEvents();
    platform::Sleep(10);
    if (StartButtonEnabled()) {
      flags.SlideInProgress = false;
      TryStep([] { core::mainWindow().tickerTimer.SetEnabled(false); });
      core::SetTickerOnceRunning(false);
      return;
    }
    // A ticker whose timer was stopped (its window closed) never ends by itself.
    if (flags.TickerOnceRunning && !TickerStillMoving()) core::SetTickerOnceRunning(false);
  }

  if (randomPass) {
    int count = 0;
    TryStep([&count] {
      core::Windows().LoadSlideList();
      count = core::SlideListPaths().Count();
    });
    lists.CurrentSlideIndex = RandomSlideIndex(platform::Rnd(), count);
    bool outside = false;
    try {
      outside = OutsideSchedule(lists.CurrentSlideIndex);
    } catch (...) {
      flags.SlideInProgress = false;
      throw;
    }
    if (outside) {
      SkipSlide();
      flags.SlideInProgress = false;
      return;
    }
  }

  const QString path = SlidePathAt(lists.CurrentSlideIndex);
  if (path.isEmpty()) {
    flags.SlideInProgress = false;
    return;
  }
  const bool movie = sound::IsMovieSlidePath(path);
  sound::SetSlideMusicFile(LinkedFileStem(path) + QStringLiteral("mp3"));

  bool interrupted = false;
  TryStep([&interrupted, movie] { interrupted = FadeOutBeforeSlide(movie); });
  if (interrupted) return;

  if (movie) {
    PlayMovieSlide(path);
  } else {
    ShowPictureSlide();
  }
}

}  // namespace engine
