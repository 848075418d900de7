#pragma once
// The slide list window with its linked-file services entered, a row chosen as a user
// chooses it, and the windows these cases open (recorder, double-click window, folder
// window, text windows) closed after each case.
#include <QApplication>
#include <QTimer>

#include "core/services.h"
#include "listeditor/double_click_window.h"
#include "listeditor/linked_folder_window.h"
#include "listeditor/linked_services.h"
#include "listeditor/sound_services.h"
#include "platform/texteditor.h"
#include "platform/wavinfo.h"
#include "slide_list_window_fixture.h"
#include "sound/linked_wav_recorder.h"

namespace slide_list_window_test {

class LinkedTest : public SlideListWindowTest {
 protected:
  void SetUp() override {
    SlideListWindowTest::SetUp();
    listeditor::RegisterSoundServices();
    listeditor::RegisterLinkedFileServices();
  }

  void TearDown() override {
    if (auto* w = listeditor::DoubleClickWindowIfLoaded()) w->Unload();
    if (auto* w = listeditor::LinkedFolderWindowIfLoaded()) w->Unload();
    if (auto* w = sound::LinkedWavRecorderIfLoaded()) w->Unload();
    CloseTextWindows();
    platform::DestroyPendingNow();
    core::ResetServices();
    SlideListWindowTest::TearDown();
  }

  static std::vector<platform::TextEditorWindow*> TextWindows() {
    std::vector<platform::TextEditorWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<platform::TextEditorWindow*>(w); e && e->isVisible())
        found.push_back(e);
    return found;
  }
  static void CloseTextWindows() {
    for (platform::TextEditorWindow* e : TextWindows()) e->close();
    platform::DestroyPendingNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The rows, the first of them chosen (current and the only one selected).
  listeditor::SlideListWindow& WithRows(const QStringList& paths, int chosen = 0) {
    listeditor::SlideListWindow& w = Editor();
    SetRows(paths);
    w.slideList.SetListIndex(chosen);
    return w;
  }

  // The path of `name` in the picture folder.
  QString InPictures(const QString& name) const { return pictures_.filePath(name); }

  // The recorder window, when it comes up modally, is noted and closed again.
  void CloseRecorderWhenShown() {
    recorderShown_ = false;
    // Whichever of the pending checks sees the window notes it; none takes the note back.
    // A check still pending when the case ends goes with it.
    QTimer::singleShot(0, &checks_, [this] {
      sound::LinkedWavRecorder* r = sound::LinkedWavRecorderIfLoaded();
      if (!r) return;
      if (r->isVisible() && r->isModal()) recorderShown_ = true;
      r->onCloseClicked();
    });
  }
  bool recorderShown_ = false;
  QObject checks_;
};

}  // namespace slide_list_window_test
