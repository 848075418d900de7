#include "core/services.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/main_window.h"
#include "core/state.h"
#include "platform/picturebox.h"
#include "platform/program_error.h"

namespace core {

namespace standin {

void Nothing() {}
bool No() { return false; }

void CloseFourUpView() {
  Flags().FourUpViewOpen = false;
  mainWindow().Show();
}

void UnloadFourUpView() { Flags().FourUpViewOpen = false; }

}  // namespace standin

namespace {

// Builds a new table on each call, so a reset never carries over an entry an owner filled.
Services StandIns() {
  Services s;
  s.RunPictureMacro = standin::Nothing;
  s.ShowCutoutMacroGenerator = standin::Nothing;
  s.ShowScheduleEditor = standin::No;
  s.CloseFourUpView = standin::CloseFourUpView;
  s.UnloadFourUpView = standin::UnloadFourUpView;
  s.OpenFourUpView = standin::Nothing;
  s.UnloadPictureToolDialogs = standin::Nothing;
  s.ClearShowControls = standin::Nothing;
  s.ShowButtonClick = [](ShowButton, int) {};
  // Yes: the choice wait then ends only by its flags.
  s.ChoiceButtonsUp = [] { return true; };
  s.ButtonKeywordLine = [](ButtonKeyword) { return false; };
  s.SelectedSlidePath = [] { return QString(); };
  s.DeleteLinkedWav = standin::Nothing;
  s.DeleteLinkedMp3 = standin::Nothing;
  s.RefreshLinkedSoundDelete = standin::Nothing;
  s.EnableLinkedSoundDelete = [](bool) {};
  s.ShowLinkedFilesFolderWindow = standin::Nothing;
  s.UnloadLinkedFileWindows = standin::Nothing;
  return s;
}

}  // namespace

Services& TheServices() {
  // The function-local static is filled on the first call, so owners may register at any point
  // after it.
  static Services services = StandIns();
  return services;
}

void ResetServices() { TheServices() = StandIns(); }

WindowCalls& Windows() {
  // The table is made on the heap on the first call and is not freed, so the reference stays valid
  // until exit.
  static WindowCalls* calls = [] {
    auto* c = new WindowCalls;
    c->MakeMainWindow = [] { return new MainWindow; };
    c->LoadSlideList = standin::Nothing;
    c->LoadLinkList = standin::Nothing;
    c->LoadSoundList = standin::Nothing;
    c->ShowSlideList = standin::Nothing;
    c->ShowLinkList = standin::Nothing;
    c->NewLinkList = standin::Nothing;
    c->DisableSlideTextButtons = standin::Nothing;
    c->ShowSlideCount = standin::Nothing;
    c->GuardSlideListClicks = standin::Nothing;
    c->SlideListClickGuardRunning = standin::No;
    c->NameLinkListFile = [](const QString&) {};
    c->ClearShowTicker = standin::Nothing;
    c->CloseMovieWindow = standin::Nothing;
    c->ResetShowSurfaceForOverlay = standin::Nothing;
    c->CloseTextViewerWindow = standin::Nothing;
    return c;
  }();
  return *calls;
}

void ClickShowButton(ShowButton button, int index) {
  // Read at the click: the owner may register after the window was built. No error of a
  // click handler may reach the event loop.
  platform::TryStep([button, index] {
    // The emptiness check keeps a cleared entry from throwing std::bad_function_call.
    if (TheServices().ShowButtonClick) TheServices().ShowButtonClick(button, index);
  });
}

void ResetPicButton(platform::PictureBox& button) {
  button.ClearPicture();
  button.SetVisible(false);
  button.SetBackColor(QGuiApplication::palette().color(QPalette::Button));
}

void SetUpPicButton(QObject* owner, platform::PictureBox& box, ShowButton button, int index) {
  ResetPicButton(box);
  // Because the owner is the context, Qt drops this connection when the owner is destroyed.
  QObject::connect(&box, &platform::PictureBox::Click, owner,
                   [button, index] { ClickShowButton(button, index); });
}

}  // namespace core
