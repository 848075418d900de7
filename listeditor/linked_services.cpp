/*
 * Fills two linked-file entries of the shared service table: one shows the linked-folder window
 * modally; the other unloads the double-click and linked-folder windows, each only when IfLoaded
 * returns it.
 */
#include "listeditor/linked_services.h"

#include "core/services.h"
#include "listeditor/double_click_window.h"
#include "listeditor/linked_folder_window.h"

namespace listeditor {

void RegisterLinkedFileServices() {
  core::Services& s = core::TheServices();
  s.ShowLinkedFilesFolderWindow = [] { linkedFolderWindow().ShowModal(); };
  s.UnloadLinkedFileWindows = [] {
    if (DoubleClickWindow* window = DoubleClickWindowIfLoaded()) window->Unload();
    if (LinkedFolderWindow* window = LinkedFolderWindowIfLoaded()) window->Unload();
  };
}

}  // namespace listeditor
