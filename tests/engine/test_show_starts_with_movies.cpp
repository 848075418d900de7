// Every way a show starts, over a slideshow file whose AVI movie stands first, in the middle
// or last: each slide is shown once a pass in the file's order, the next pass begins again
// with slide 1, and the slide list window still lists the movie with its schedule afterwards.
#include <QFile>
#include <QSignalBlocker>
#include <algorithm>
#include <string>
#include <tuple>

#include "core/common.h"
#include "core/slideshow_file.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_show.h"
#include "engine/slidetimer.h"
#include "schedule/link_list_editor.h"
#include "test_show_window_fixture.h"
#include "tests/support/media_files.h"

namespace show_starts_test {

using show_test::ShowWindowTest;
using show_test::WaitFor;

enum class Way {
  kStart,            // the main window's START, then the slide timer's ticks
  kFullScreen,       // the main window's 画面全体, then the ticks
  kLinkRun,          // the link-list editor's START over the file, repeated, then the ticks
  kControlBoxSteps,  // ∥ then ＞｜ and ｜＜ over a link run of the file twice
  kSlideListStart,   // the slide list window's START, then the ticks
};
enum class MoviePlace { kFirst, kMiddle, kLast };

using Case = std::tuple<Way, MoviePlace>;

// The movie's row for each place among the four slides.
int MovieRow(MoviePlace place) {
  constexpr int kRows[] = {0, 1, 3};
  return kRows[static_cast<int>(place)];
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* const kWays[] = {"Start", "FullScreen", "LinkRun", "ControlBoxSteps",
                                      "SlideListStart"};
  static const char* const kPlaces[] = {"MovieFirst", "MovieInTheMiddle", "MovieLast"};
  return std::string(kWays[static_cast<int>(std::get<0>(info.param))]) +
         kPlaces[static_cast<int>(std::get<1>(info.param))];
}

// A list as a failure prints it.
std::string Text(const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); }

// Added on New Year's Day 2024 and never taken off: the movie is shown.
const QString kPastRecord = QStringLiteral("2024/01/0100:00") + QString(15, QLatin1Char(' '));

class ShowStartsWithMoviesTest : public ShowWindowTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ShowWindowTest::SetUp();
    core::Flags().LinkEditorShown = false;
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    dialogs_->ClearCalls();
  }
  void TearDown() override {
    core::Flags().LinkEditorShown = false;
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    core::Flags().SlideListEditorShown = false;
    if (auto* w = listeditor::SlideListWindowIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    ShowWindowTest::TearDown();
  }

  // Three pictures and the movie at `movieRow`, the movie with a schedule record of the past,
  // repeated: written as the slide list window's 保存 writes it, and opened as the user opens
  // a file, into lists emptied first.
  void OpenShow(int movieRow) {
    paths_ = MakePictures(3);
    const QString movie = dir_.filePath(QStringLiteral("movie.avi"));
    // The clip under an AVI name: the player tells the kind by the content.
    test_support::CopyFixture("clip.mp4", movie);
    ASSERT_TRUE(QFile::exists(movie));
    paths_.insert(movieRow, movie);
    records_ = QStringList(4, QString(30, QLatin1Char(' ')));
    records_[movieRow] = kPastRecord;
    order_.clear();
    for (const QString& path : paths_) order_ << core::GetFileNameOfPath(path);

    core::Settings().Repeat = true;
    SetSlides(paths_);
    listeditor::slideListWindow().scheduleList.SetItems(records_);
    file_ = dir_.filePath(QStringLiteral("show.kvz"));
    core::Paths().DistributionSave = false;
    ASSERT_TRUE(core::SaveSlideshowFile(file_));
    SetSlides({});
    core::Paths().OpenedFileFolder = dir_.path() + QLatin1Char('/');
    ASSERT_TRUE(core::LoadSlideshowFile(file_));
  }

  // The slide the start showed, then the slide on the screen after each of `n` ticks of the
  // slide timer.
  static QStringList FirstAndTicks(int n) {
    QStringList shown = {Shown()};
    for (int i = 0; i < n; ++i) {
      engine::onSlideTimerTick();
      shown << Shown();
    }
    return shown;
  }

  // The show window's activation has shown the first slide.
  static bool FullScreenStarted() {
    return core::Flags().ShowRunning && !core::Flags().SlideInProgress && !Shown().isEmpty();
  }

  // The link-list editor's START over `files`, answered Yes, as far as the first slide.
  void StartLinkRun(const QStringList& files, bool repeat) {
    schedule::LinkListEditor& editor = schedule::linkListEditor();
    editor.linkList.SetItems(files);
    editor.repeatCheck.SetValue(repeat ? 1 : 0);
    core::mainWindow().Hide();
    editor.Show();
    dialogs_->Answer(platform::kAnswerYes);
    editor.startButton.DoClick();
    ASSERT_TRUE(WaitFor(FullScreenStarted));
  }

  // The viewer closes the full-screen show; the main window comes back.
  static void CloseTheShow() {
    engine::showWindow().Unload();
    EXPECT_TRUE(WaitFor([] { return core::mainWindow().isVisible(); }));
  }

  QStringList paths_;    // the slides' paths in the file's order
  QStringList records_;  // their schedule records
  QStringList order_;    // their file names
  QString file_;
};

TEST_P(ShowStartsWithMoviesTest, EverySlideIsShownOnceAPassInTheFilesOrder) {
  const auto [way, place] = GetParam();
  OpenShow(MovieRow(place));
  if (HasFatalFailure()) return;
  // The test gives every tick itself: the timer's own ticks are held, so that none comes
  // between the steps while a wait lets events run (a movie's slide asks for the next after
  // 100 ms).
  const QSignalBlocker heldTicks(core::mainWindow().slideTimer);
  core::Paths().CurrentSlideFileName.clear();

  QStringList shown;
  QStringList expected;
  switch (way) {
    case Way::kStart:
      core::mainWindow().Show();
      core::mainWindow().startButton.DoClick();
      shown = FirstAndTicks(7);
      expected = order_ + order_;  // the second pass whole
      core::mainWindow().stopButton.DoClick();
      break;
    case Way::kFullScreen:
      core::mainWindow().Show();
      core::mainWindow().fullScreenButton.DoClick();
      ASSERT_TRUE(WaitFor(FullScreenStarted));
      shown = FirstAndTicks(4);
      expected = order_ + order_.first(1);
      CloseTheShow();
      break;
    case Way::kLinkRun:
      // The link list repeated: the file is read again for the second pass.
      StartLinkRun({file_}, true);
      if (HasFatalFailure()) return;
      shown = FirstAndTicks(7);
      expected = order_ + order_;
      CloseTheShow();
      break;
    case Way::kControlBoxSteps: {
      StartLinkRun({file_, file_}, false);
      if (HasFatalFailure()) return;
      // ∥ is refused for a moment after a movie (the slide list window's click guard).
      ASSERT_TRUE(WaitFor([] { return !engine::ClickGuardRunning(); }));
      engine::ControlBox& box = engine::controlBox();
      box.pauseButton.DoClick();
      ASSERT_FALSE(core::Flags().ShowRunning);
      shown = {Shown()};
      // Forward to the last slide and on into the second file, then back into the first
      // file's last slide and on to its first.
      for (int i = 0; i < 4; ++i) {
        box.nextSlideButton.DoClick();
        shown << Shown();
      }
      for (int i = 0; i < 4; ++i) {
        box.previousSlideButton.DoClick();
        shown << Shown();
      }
      QStringList back = order_;
      std::reverse(back.begin(), back.end());
      expected = order_ + order_.first(1) + back;
      CloseTheShow();
      break;
    }
    case Way::kSlideListStart:
      core::mainWindow().Show();
      core::mainWindow().slideListButton.DoClick();  // ｽﾗｲﾄﾞﾘｽﾄ
      ASSERT_TRUE(WaitFor([] { return core::Flags().SlideListEditorShown; }));
      listeditor::slideListWindow().startButton.DoClick();
      shown = FirstAndTicks(4);
      expected = order_ + order_.first(1);
      core::mainWindow().stopButton.DoClick();
      break;
  }
  EXPECT_EQ(Text(shown), Text(expected));

  // The movie played: no box but the link run's question.
  for (const platform::DialogCall& call : dialogs_->Calls())
    EXPECT_EQ(call.title.toStdString(), "ＫＶＺリンク") << call.text.toStdString();
  // The slide list window still lists the movie in its place with its schedule.
  const listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  EXPECT_EQ(Text(editor.slideList.Items()), Text(paths_));
  EXPECT_EQ(Text(editor.scheduleList.Items()), Text(records_));
}

INSTANTIATE_TEST_SUITE_P(
    EveryStart, ShowStartsWithMoviesTest,
    ::testing::Combine(::testing::Values(Way::kStart, Way::kFullScreen, Way::kLinkRun,
                                         Way::kControlBoxSteps, Way::kSlideListStart),
                       ::testing::Values(MoviePlace::kFirst, MoviePlace::kMiddle,
                                         MoviePlace::kLast)),
    CaseName);

}  // namespace show_starts_test
