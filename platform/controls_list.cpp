#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>

#include "platform/form.h"
#include "platform/listbox.h"

namespace platform {

// ---- model -----------------------------------------------------------------------

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= items_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return items_.at(index.row());
  return {};
}

void ListBoxModel::Insert(int row, const QString& text) {
  if (gate_ && Admitted({text}).isEmpty()) return;
  beginInsertRows({}, row, row);
  items_.insert(row, text);
  endInsertRows();
}

void ListBoxModel::InsertMany(int row, const QStringList& given) {
  const QStringList texts = Admitted(given);
  if (texts.isEmpty()) return;
  beginInsertRows({}, row, row + static_cast<int>(texts.size()) - 1);
  if (row == items_.size())
    items_.append(texts);
  else
    items_ = items_.mid(0, row) + texts + items_.mid(row);
  endInsertRows();
}

void ListBoxModel::Remove(int row) {
  beginRemoveRows({}, row, row);
  items_.removeAt(row);
  endRemoveRows();
}

void ListBoxModel::Set(int row, const QString& text) {
  if (gate_ && Admitted({text}).isEmpty()) return;
  items_[row] = text;
  const QModelIndex i = index(row);
  emit dataChanged(i, i, {Qt::DisplayRole});
}

void ListBoxModel::RemoveRows(const std::vector<int>& rows) {
  if (rows.empty()) return;
  emit RowsAboutToBeDropped(rows);
  QStringList kept;
  kept.reserve(items_.size() - static_cast<qsizetype>(rows.size()));
  auto next = rows.begin();
  for (int i = 0; i < items_.size(); ++i) {
    if (next != rows.end() && *next == i) {
      ++next;
      continue;
    }
    kept << items_.at(i);
  }
  // One reset: thousands of removals one by one would take the view minutes.
  beginResetModel();
  items_ = std::move(kept);
  endResetModel();
}

void ListBoxModel::Reset(const QStringList& items) {
  const QStringList admitted = Admitted(items);
  beginResetModel();
  items_ = admitted;
  endResetModel();
}

// ---- list box ----------------------------------------------------------------------

// Its own model is taken in the body: the members are not there yet when the
// initialisers of a delegated constructor run.
ListBox::ListBox(QWidget* parent, int multiSelect)
    : ControlBase(parent), multiSelect_(multiSelect) {
  model_ = &ownModel_;
  Setup();
}

ListBox::ListBox(QWidget* parent, ListBoxModel& model, int multiSelect)
    : ControlBase(parent), model_(&model), multiSelect_(multiSelect) {
  Setup();
}

void ListBox::Setup() {
  const int multiSelect = multiSelect_;
  if (multiSelect < 0 || multiSelect > 2)
    throw ProgramError(kErrInvalidPropertyValue, "MultiSelect");
  // Before the view's own connections: the view's moves of its current entry while the
  // model changes are not the user's.
  connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { ++syncing_; });
  connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ++syncing_; });
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++syncing_; });
  connect(model_, &ListBoxModel::RowsAboutToBeDropped, this, &ListBox::FollowDrop);
  setModel(model_);
  WatchModel();
  setUniformItemSizes(true);
  // Whole lines, as the top index counts them: the scroll bar's value is the top row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (applyingTop_ == 0) topIndex_ = value;
  });
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(multiSelect == 0   ? QAbstractItemView::SingleSelection
                   : multiSelect == 1 ? QAbstractItemView::MultiSelection
                                      : QAbstractItemView::ExtendedSelection);
  // The user's moves keep ListIndex on what is selected; Click follows a mouse choice
  // (keys: keyPressEvent). Every change, whoever made it, is looked at for SelectionChanged.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    FollowUserSelection();
    NoteSelectionChange();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    FollowUserSelection();
    NoteSelectionChange();
  });
  connect(this, &QListView::clicked, this,
          [this](const QModelIndex&) { Raise(this, "Click", [this] { emit Click(); }); });
  connect(this, &QListView::doubleClicked, this,
          [this](const QModelIndex&) { Raise(this, "DblClick", [this] { emit DblClick(); }); });
  if (model_ != &ownModel_) {
    if (auto* form = qobject_cast<Form*>(window()))
      connect(form, &Form::Unloaded, this, [this] { model_->Clear(); });
  }
}

// After the view's own connections, so that the view has taken the change in first.
void ListBox::WatchModel() {
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            FollowInsert(first, last);
            NoteSelectionChange();
          });
  connect(model_, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int) {
            FollowRemove(first);
            NoteSelectionChange();
          });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    FollowReset();
    NoteSelectionChange();
  });
  // A new text in the current row is a new current entry for whoever shows it.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { NoteSelectionChange(); });
}

void ListBox::FollowUserSelection() {
  if (syncing_ != 0) return;
  const QItemSelectionModel* s = selectionModel();
  const QModelIndex current = s->currentIndex();
  if (current.isValid() && s->isSelected(current)) {
    listIndex_ = current.row();
    place_ = -1;
  } else if (!s->hasSelection()) {
    // Nothing highlighted (a click below the last row, Ctrl with a click or the space bar):
    // no current entry, and the keys go on from the focused row.
    listIndex_ = -1;
    place_ = current.isValid() ? current.row() : -1;
  } else {
    // The focus left on a row the user took out of the selection: the highlighted rows
    // are the choice.
    int first = ListCount();
    for (const QItemSelectionRange& r : s->selection()) first = std::min(first, r.top());
    listIndex_ = first;
    place_ = -1;
  }
}

void ListBox::NoteSelectionChange() {
  if (tellQueued_) return;
  tellQueued_ = true;
  QMetaObject::invokeMethod(
      this, [this] { TellSelectionChange(); }, Qt::QueuedConnection);
}

void ListBox::TellSelectionChange() {
  tellQueued_ = false;
  const QItemSelection selection = selectionModel()->selection();
  const QString text = Text();
  if (listIndex_ == toldIndex_ && text == toldText_ && selection == toldSelection_) return;
  toldIndex_ = listIndex_;
  toldText_ = text;
  toldSelection_ = selection;
  Raise(this, "SelectionChanged", [this] { emit SelectionChanged(); });
}

void ListBox::FollowInsert(int first, int last) {
  --syncing_;
  if (listIndex_ >= first || (listIndex_ < 0 && place_ >= first)) {
    if (listIndex_ >= first) listIndex_ += last - first + 1;
    if (listIndex_ < 0) place_ += last - first + 1;
    SyncCurrent();
  }
  newIndex_ = last;
}

void ListBox::FollowRemove(int row) {
  --syncing_;
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - 1));
  if (listIndex_ == row) {
    listIndex_ = -1;
    place_ = row;
  } else if (listIndex_ > row) {
    --listIndex_;
  } else if (listIndex_ < 0 && place_ > row) {
    --place_;
  }
  place_ = std::min(place_, ListCount() - 1);
  newIndex_ = -1;
  SyncCurrent();
}

void ListBox::FollowDrop(const std::vector<int>& rows) {
  dropping_ = true;
  // The rows that go before `row`: where a row that stays stands afterwards, or where the
  // row after one that goes does.
  const auto after = [&rows](int row) {
    return row - static_cast<int>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
  };
  const bool currentGoes = std::binary_search(rows.begin(), rows.end(), listIndex_);
  listIndexAfterDrop_ = listIndex_ < 0 || currentGoes ? -1 : after(listIndex_);
  const int place = currentGoes ? listIndex_ : listIndex_ < 0 ? place_ : -1;
  placeAfterDrop_ = place < 0 ? -1 : after(place);
  // The reset forgets the selection: the rows that stay keep theirs.
  selectionAfterDrop_.clear();
  int from = -1, to = -1;
  const auto flush = [&] {
    if (from >= 0) selectionAfterDrop_.emplace_back(from, to);
  };
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    for (int row = r.top(); row <= r.bottom(); ++row) {
      if (std::binary_search(rows.begin(), rows.end(), row)) continue;
      const int now = after(row);
      if (from >= 0 && now == to + 1) {
        to = now;
        continue;
      }
      flush();
      from = to = now;
    }
  }
  flush();
}

void ListBox::FollowReset() {
  --syncing_;
  newIndex_ = -1;
  if (dropping_) {
    // Rows removed, not a new list: the view stays where the user had it.
    dropping_ = false;
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - 1));
    listIndex_ = listIndexAfterDrop_;
    place_ = std::min(placeAfterDrop_, ListCount() - 1);
    SyncCurrent();
    QItemSelection kept;
    for (const auto& [from, to] : selectionAfterDrop_)
      kept.select(model_->index(from), model_->index(to));
    selectionAfterDrop_.clear();
    ++syncing_;
    selectionModel()->select(kept, QItemSelectionModel::Select);
    --syncing_;
    return;
  }
  topIndex_ = 0;
  listIndex_ = -1;
  place_ = -1;
}

void ListBox::CheckIndex(int index, int error) const {
  if (index < 0 || index >= ListCount()) throw ProgramError(error, "Invalid index");
}

void ListBox::SyncCurrent() {
  ++syncing_;
  // The view stays where it is: only the user's moves and SetListIndex scroll.
  const bool autoScroll = hasAutoScroll();
  setAutoScroll(false);
  if (listIndex_ >= 0) {
    selectionModel()->setCurrentIndex(
        model_->index(listIndex_),
        multiSelect_ == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
  } else {
    // A one-at-a-time view selects a neighbour of a removed entry; the program's
    // handlers expect the list left without a choice.
    if (multiSelect_ == 0) selectionModel()->clearSelection();
    // Where the removed current entry stood, the keys go on from there (the view marks it
    // when the list has the focus); it is no current entry of the program's.
    selectionModel()->setCurrentIndex(place_ >= 0 ? model_->index(place_) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
  }
  setAutoScroll(autoScroll);
  --syncing_;
}

void ListBox::AddItem(const QString& text, int index) {
  if (index < -1 || index > ListCount()) throw ProgramError(kErrInvalidCall, "AddItem");
  model_->Insert(index < 0 ? ListCount() : index, text);
}

void ListBox::AddItems(const QStringList& texts, int index) {
  if (index < -1 || index > ListCount()) throw ProgramError(kErrInvalidCall, "AddItem");
  model_->InsertMany(index < 0 ? ListCount() : index, texts);
}

void ListBox::RemoveItem(int index) {
  CheckIndex(index, kErrInvalidCall);
  model_->Remove(index);
}

void ListBox::RemoveItems(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return;
  CheckIndex(rows.front(), kErrInvalidCall);
  CheckIndex(rows.back(), kErrInvalidCall);
  model_->RemoveRows(rows);
}

std::vector<int> ListBox::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ListBox::Clear() { model_->Clear(); }

void ListBox::SetItems(const QStringList& items) { model_->Reset(items); }

QString ListBox::List(int index) const {
  if (index < -1) throw ProgramError(kErrInvalidPropertyIndex, "List");
  if (index == -1 || index >= ListCount()) return {};
  return model_->Items().at(index);
}

void ListBox::SetList(int index, const QString& text) {
  CheckIndex(index, kErrInvalidPropertyIndex);
  model_->Set(index, text);
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw ProgramError(kErrInvalidPropertyValue, "ListIndex");
  if (index == listIndex_) return;
  listIndex_ = index;
  place_ = -1;
  ++syncing_;
  if (index < 0) {
    if (multiSelect_ == 0) selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  } else {
    const auto how =
        multiSelect_ == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    selectionModel()->setCurrentIndex(model_->index(index), how);
    scrollTo(model_->index(index));
  }
  --syncing_;
  NoteSelectionChange();
  Raise(this, "Click", [this] { emit Click(); });
}

bool ListBox::Selected(int index) const {
  CheckIndex(index, kErrInvalidPropertyIndex);
  return selectionModel()->isSelected(model_->index(index));
}

void ListBox::SetSelected(int index, bool on) {
  CheckIndex(index, kErrInvalidPropertyIndex);
  if (multiSelect_ == 0) {
    if (on)
      SetListIndex(index);
    else if (index == listIndex_)
      SetListIndex(-1);
    return;
  }
  ++syncing_;
  selectionModel()->select(model_->index(index),
                           on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
  --syncing_;
}

int ListBox::SelCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

int ListBox::TopIndex() const { return std::clamp(topIndex_, 0, std::max(0, ListCount() - 1)); }

void ListBox::SetTopIndex(int index) {
  CheckIndex(index, kErrInvalidPropertyValue);
  topIndex_ = index;
  // Rows added just before are laid out first, so that the limit counts them.
  if (isVisible()) executeDelayedItemsLayout();
  ApplyTopIndex(isVisible());
}

void ListBox::ScrollAfterAdding(int added) {
  if (ListCount() == 0) return;
  const int top = TopIndex();
  SetTopIndex(std::clamp(top > 0 ? top + added : top + added - 1, 0, ListCount() - 1));
}

void ListBox::ApplyTopIndex(bool clamp) {
  QScrollBar* bar = verticalScrollBar();
  ++applyingTop_;
  bar->setValue(topIndex_);
  --applyingTop_;
  if (clamp) topIndex_ = bar->value();
}

void ListBox::updateGeometries() {
  ++applyingTop_;
  QListView::updateGeometries();
  --applyingTop_;
  ApplyTopIndex(isVisible());
}

void ListBox::SetAcceptsFileDrops(bool accepts) {
  acceptsFileDrops_ = accepts;
  setAcceptDrops(accepts);
  viewport()->setAcceptDrops(accepts);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
  int code = KeyCodeOf(e->key());
  if (code != 0) {
    Raise(this, "KeyDown", [&] { emit KeyDown(code, ShiftStateOf(e->modifiers())); });
    if (code == 0) return;
  }
  const int before = listIndex_;
  QListView::keyPressEvent(e);
  if (listIndex_ != before) Raise(this, "Click", [this] { emit Click(); });
  TellSelectionChange();
}

// The user's mouse: what it changed is told before the next input is read.
void ListBox::mousePressEvent(QMouseEvent* e) {
  QListView::mousePressEvent(e);
  TellSelectionChange();
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
  QListView::mouseMoveEvent(e);
  // Only a drag selects: a pointer passing over the list changes nothing.
  if (e->buttons() != Qt::NoButton) TellSelectionChange();
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
  QListView::mouseReleaseEvent(e);
  TellSelectionChange();
}

void ListBox::focusInEvent(QFocusEvent* e) {
  // The view makes its first row current when it takes the focus without one; the
  // program's current entry stays as it was (none).
  ++syncing_;
  QListView::focusInEvent(e);
  --syncing_;
  Raise(this, "GotFocus", [this] { emit GotFocus(); });
}

void ListBox::focusOutEvent(QFocusEvent* e) {
  QListView::focusOutEvent(e);
  Raise(this, "LostFocus", [this] { emit LostFocus(); });
}

void ListBox::dragEnterEvent(QDragEnterEvent* e) {
  if (acceptsFileDrops_ && e->mimeData()->hasUrls())
    e->acceptProposedAction();
  else
    e->ignore();
}

void ListBox::dragMoveEvent(QDragMoveEvent* e) {
  if (acceptsFileDrops_ && e->mimeData()->hasUrls())
    e->acceptProposedAction();
  else
    e->ignore();
}

void ListBox::dropEvent(QDropEvent* e) {
  if (!acceptsFileDrops_ || !e->mimeData()->hasUrls()) {
    e->ignore();
    return;
  }
  QStringList paths;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) paths << u.toLocalFile();
  e->acceptProposedAction();
  if (!paths.isEmpty()) Raise(this, "FilesDropped", [&] { emit FilesDropped(paths); });
}

}  // namespace platform
