// Entry points of the picture tools: the four-up menu, the conversion copy button, the
// refused destination folders and the services the main window and the show reach them by.
#include "listeditor/picture_tools.h"

#include <QDir>
#include <QFileInfo>

#include "core/core_values.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "listeditor/conversion_copy_window.h"
#include "listeditor/copy_move_dialog.h"
#include "listeditor/four_up_view.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"

namespace listeditor {

// Function-local static, so it is built on the first call and shared by the four-up view and its
// copy and move dialog for the life of the program.
FourUpState& FourUp() {
  static FourUpState state;
  return state;
}

// Assigns a fresh value, so every field goes back to its default: offset 0, empty path and both
// cells 0.
void ResetFourUpState() { FourUp() = FourUpState(); }

QString FirstDestinationFolder() { return QStringLiteral("/home"); }

// Trims and normalises before comparing. For example " /home/ " and "/home/." both become "/home"
// and are refused, while "/home/user/pictures" passes.
bool IsRefusedDestination(const QString& folder) {
  const QString clean = QDir::cleanPath(folder.trimmed());
  return clean == u'/' || clean == FirstDestinationFolder();
}

// The two editor checks come first and explain themselves in a message. The later conditions
// (slide list button disabled, a show running, no slides) return without a word.
void OpenFourUpView() {
  const core::RunFlags& flags = core::Flags();
  const QString title = QStringLiteral("４画面表示");
  if (flags.SlideListEditorOpen) {
    platform::MsgBox(QStringLiteral("ファイル選択を終了させてから行って下さい。"),
                     platform::kIconExclamation, title);
    return;
  }
  if (flags.LinkEditorOpen) {
    platform::MsgBox(QStringLiteral("ＫＶＺリンクを終了させてから行って下さい。"),
                     platform::kIconExclamation, title);
    return;
  }
  core::MainWindow& main = core::mainWindow();
  if (!main.slideListButton.Enabled() || flags.ShowRunning || FourUpSlideCount() < 1) return;
  FourUpView& view = fourUpView();
  view.Show();
  main.Hide();
  // Only a view that was not already open gets its page buttons reset. A page holds four slides,
  // so 5 slides enable "next" while 4 leave both buttons off.
  if (!flags.FourUpViewOpen) {
    view.nextPageButton.SetEnabled(false);
    view.previousPageButton.SetEnabled(false);
    if (FourUpSlideCount() > 4) view.nextPageButton.SetEnabled(true);
  }
}

// An empty list returns silently. A list with rows but none selected gets the warning, and only a
// selection reaches the modal window.
void OpenConversionCopy() {
  SlideListWindow& editor = slideListWindow();
  if (editor.slideList.ListCount() == 0) return;
  if (editor.slideList.SelCount() == 0) {
    platform::MsgBox(QStringLiteral("ファイルが選択されておりません。\r\n"
                                    "スライドリストをドラッグし、選択して下さい。"),
                     platform::kIconExclamation, QStringLiteral("変換コピー選択エラー"));
    return;
  }
  conversionCopyWindow().ShowModal();
}

void RegisterPictureToolServices() {
  core::Services& services = core::TheServices();
  // A loaded view closes through its own close handler. Without one, the flag is cleared and the
  // main window shown here, so the main window is not left hidden.
  services.CloseFourUpView = [] {
    if (FourUpView* view = FourUpViewIfLoaded()) {
      view->onCloseClicked();
    } else {
      core::SetFourUpViewOpen(false);
      core::mainWindow().Show();
    }
  };
  // The open flag is cleared whether or not a view was loaded.
  services.UnloadFourUpView = [] {
    if (FourUpView* view = FourUpViewIfLoaded()) view->Unload();
    core::SetFourUpViewOpen(false);
  };
  services.OpenFourUpView = OpenFourUpView;
  // Goes through the IfLoaded accessors, so a dialog that was never opened is not created just to
  // be unloaded.
  services.UnloadPictureToolDialogs = [] {
    if (CopyMoveDialog* dialog = CopyMoveDialogIfLoaded()) dialog->Unload();
    if (ConversionCopyWindow* conversion = ConversionCopyWindowIfLoaded()) conversion->Unload();
  };
}

}  // namespace listeditor
