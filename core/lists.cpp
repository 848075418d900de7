#include "core/lists.h"

#include <QObject>
#include <algorithm>

#include "core/common.h"
#include "core/list_names.h"
#include "platform/mediaplayer.h"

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

// The media libraries are started ahead (after the first paint) only for a list that holds
// a movie: they take some 50 MB, which a show of pictures never needs.
void WarmUpMediaForMovies(const platform::ListBoxModel& list, int first, int last) {
  const QStringList& items = list.Items();
  for (int row = std::max(first, 0); row <= last && row < items.size(); ++row) {
    if (IsMovieName(items.at(row))) {
      platform::WarmUpMediaAfterFirstPaint();
      return;
    }
  }
}

void WatchForMovies(platform::ListBoxModel& list) {
  QObject::connect(&list, &QAbstractItemModel::rowsInserted, &list,
                   [&list](const QModelIndex&, int first, int last) {
                     WarmUpMediaForMovies(list, first, last);
                   });
  QObject::connect(&list, &QAbstractItemModel::modelReset, &list,
                   [&list] { WarmUpMediaForMovies(list, 0, list.Count() - 1); });
  QObject::connect(&list, &QAbstractItemModel::dataChanged, &list,
                   [&list](const QModelIndex& from, const QModelIndex& to) {
                     WarmUpMediaForMovies(list, from.row(), to.row());
                   });
}

}  // namespace

platform::ListBoxModel& SlideListPaths() {
  static platform::ListBoxModel* model = nullptr;
  if (!model) WatchForMovies(Kept(model));
  return *model;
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
