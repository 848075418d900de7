#pragma once
// The main window's file menu, the user macro header choice, the link-list and
// linked-folder items and the help texts. Each handler is the reaction of its menu item of
// MainWindow (core/main_window.h) and takes the main window.
#include <QString>

namespace core {
class MainWindow;
}

namespace listeditor {

// Connects the menus below, and "４画面", to their handlers.
void ConnectFileMenus(core::MainWindow& f);

void onNewClicked(core::MainWindow& f);
void onOpenClicked(core::MainWindow& f);
void onSaveClicked(core::MainWindow& f);
void onSaveForDistributionClicked(core::MainWindow& f);
// User macro header: "ヘッダー選択" copies a chosen file into AppFolder's "header.txt".
void onUserMacroHeaderMenuClicked(core::MainWindow& f, int index);
void onLinkListClicked(core::MainWindow& f);      // link-list editor
void onLinkedFolderClicked(core::MainWindow& f);  // folder of the picture-linked files
void onReadmeClicked(core::MainWindow& f);
void onMacroHelpClicked(core::MainWindow& f);

// Opens AppFolder & name in the text viewer and keeps its task id in TextViewerTaskId; a
// missing file, or one the viewer cannot open, gives name & "が読込めません。".
void OpenHelpText(const QString& name);

}  // namespace listeditor
