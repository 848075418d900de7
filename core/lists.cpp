#include "core/lists.h"

namespace core {
namespace {

// On the heap and never freed: a window still loaded at exit may outlive a static.
platform::ListBoxModel& Kept(platform::ListBoxModel*& model) {
  if (!model) model = new platform::ListBoxModel;
  return *model;
}

}  // namespace

platform::ListBoxModel& SlideListPaths() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model);
}

platform::ListBoxModel& SlideListSchedules() {
  static platform::ListBoxModel* model = nullptr;
  return Kept(model);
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
