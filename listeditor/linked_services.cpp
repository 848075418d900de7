#include "listeditor/linked_services.h"

#include "core/services.h"
#include "listeditor/double_click_window.h"
#include "listeditor/form12.h"

namespace listeditor {

void RegisterLinkedFileServices() {
  core::Services& s = core::TheServices();
  s.ShowLinkedFilesFolderWindow = [] { form12().ShowModal(); };
  s.UnloadLinkedFileWindows = [] {
    if (DoubleClickWindow* window = DoubleClickWindowIfLoaded()) window->Unload();
    if (Form12* window = Form12IfLoaded()) window->Unload();
  };
}

}  // namespace listeditor
