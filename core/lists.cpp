#include "core/lists.h"

#include "core/list_names.h"

namespace core {
namespace {

// On the heap and never freed: a window still loaded at exit may outlive a static.
// `gated`: a list of paths a file saves; every name that enters it passes the gate.
platform::ListBoxModel& Kept(platform::ListBoxModel*& model, bool gated = true) {
  if (!model) {
    model = new platform::ListBoxModel;
    if (gated) model->SetGate(AdmitListPaths);
  }
  return *model;
}

}  // namespace

platform::ListBoxModel& SlideListPaths() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model);
}

platform::ListBoxModel& SlideListSchedules() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model, false);  // schedule records, no paths
}

platform::ListBoxModel& LinkEditorList() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model);
}

platform::ListBoxModel& SoundEditorList() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model);
}

void ClearMasterLists() {
  for (platform::ListBoxModel* model :
       {&SlideListPaths(), &SlideListSchedules(), &LinkEditorList(), &SoundEditorList()})
    if (model->Count() > 0) model->Clear();
}

}  // namespace core
