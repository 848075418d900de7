// An unreadable picture: the question, the removal of its entry from the slide list, or
// the end of the show.
#include "core/lists.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/show_state.h"
#include "engine/slideplayer.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/program_error.h"

namespace engine {

namespace {

using platform::TryStep;

// Takes slide i out of the editor's lists and the shared arrays; the slides after it
// move up one place.
void RemoveSlideEntry(int i) {
  core::ListState& lists = core::Lists();
  // The slide list window is loaded first so that SlideListPaths holds its rows; an index outside
  // 1 … n leaves the lists, the arrays and the timer as they are.
  core::Windows().LoadSlideList();
  const int n = core::SlideListPaths().Count();
  if (i < 1 || i > n) return;

  // The four-up view is unloaded before the removal, and TryStep lets the removal go on even when
  // that step fails.
  TryStep([] { core::TheServices().UnloadFourUpView(); });
  RemoveSlide(i);
  // Both indexes point one place before the removed slide: removing slide 3 sets them to 2, and
  // slide 3 is now the one that moved up.
  lists.CurrentSlideIndex = static_cast<short>(i - 1);
  lists.LastShownSlideIndex = static_cast<short>(i - 1);
  core::Windows().ShowSlideCount();

  // An empty first slot means no slide is left, so the main window's start, pause, stop and
  // full-screen buttons are disabled and the show is asked to end.
  if (lists.SlidePaths[1].isEmpty()) {
    platform::MsgBox(QStringLiteral("スライドリストに　画像ファイルが見つかりません。"),
                     platform::kButtonsOkOnly | platform::kIconExclamation,
                     QStringLiteral("スライドショー"));
    core::MainWindow& mainWin = core::mainWindow();
    for (platform::CommandButton* button : {&mainWin.startButton, &mainWin.pauseButton,
                                            &mainWin.stopButton, &mainWin.fullScreenButton})
      button->SetEnabled(false);
    core::RequestShowEnd();
  }
  TryStep([] { core::mainWindow().slideTimer.SetInterval(10); });
}

}  // namespace

void HandlePictureReadError() {
  core::RunFlags& flags = core::Flags();
  core::MainWindow& mainWin = core::mainWindow();
  // Each clearing runs in its own TryStep, so a failure in one still lets the other run and the
  // question be asked.
  TryStep([] { core::workWindow().holderPicture.ClearPicture(); });
  TryStep([&mainWin] { mainWin.previewBox.ClearPicture(); });

  // No question is asked and nothing is removed while the main window's state is 1 or an end of
  // the show is already requested.
  if (mainWin.WindowState() != 1 && !flags.ShowEndRequested) {
    // With ErrorEntryAutoRemove the entry goes without a question; otherwise Yes removes it and No
    // requests the end of the show.
    bool remove = core::Settings().ErrorEntryAutoRemove;
    if (!remove) {
      const core::ListState& lists = core::Lists();
      const QString path = lists.SlidePaths[lists.CurrentSlideIndex];
      remove = platform::MsgBox(path + QStringLiteral("\r\n画像ファイルが読み込めません。\r\n") +
                                    QStringLiteral("スライドリストから削除して継続しますか？"),
                                platform::kButtonsYesNo | platform::kIconQuestion,
                                QStringLiteral("画像ファイル読込エラー")) == platform::kAnswerYes;
      if (!remove) core::RequestShowEnd();
    }
    if (remove) TryStep([] { RemoveSlideEntry(core::Lists().CurrentSlideIndex); });
  }
  // Whichever branch was taken, the pointer goes back to 0 and SlideInProgress is cleared, so the
  // slide pass counts as over.
  platform::SetScreenMousePointer(0);
  flags.SlideInProgress = false;
}

}  // namespace engine
