#pragma once
// The list box: a list of texts with the program's indexes (0-based, -1 for no
// current entry) and its errors. A model under a uniform-height view keeps it
// fast with tens of thousands of entries.
#include <QAbstractListModel>
#include <QItemSelection>
#include <QListView>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/controls_base.h"

namespace platform {

class ListBoxModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  const QStringList& Items() const { return items_; }

  void Insert(int row, const QString& text);
  void InsertMany(int row, const QStringList& texts);
  void Remove(int row);
  void Set(int row, const QString& text);
  // Replaces every text: the boxes start again from the top with no current entry.
  void Reset(const QStringList& items);
  void Clear() { Reset({}); }
  // Removes the rows `rows` (ascending, each once) in one change for the views, however
  // many and wherever they are; the boxes keep their view and their current entry as a
  // removal one by one would.
  void RemoveRows(const std::vector<int>& rows);
  int Count() const { return static_cast<int>(items_.size()); }

  // What may enter: given the texts about to go in, the ones admitted (the gate itself
  // tells the user about the others). Every insertion, replacement and reset passes it,
  // whoever makes it; a refused text is left out and a refused replacement keeps the old.
  using Gate = std::function<QStringList(const QStringList&)>;
  void SetGate(Gate gate) { gate_ = std::move(gate); }

 private:
  QStringList Admitted(const QStringList& texts) const { return gate_ ? gate_(texts) : texts; }

 signals:
  // Before RemoveRows changes anything: the rows about to go.
  void RowsAboutToBeDropped(const std::vector<int>& rows);

 private:
  QStringList items_;
  Gate gate_;
};

class ListBox : public ControlBase<QListView> {
  Q_OBJECT

 public:
  // multiSelect: 0 one entry at a time, 1 each click toggles, 2 Shift/Ctrl ranges.
  explicit ListBox(QWidget* parent, int multiSelect = 0);
  // A list box showing a list that lives outside its window (the program's master lists):
  // the files' readers and writers work on `model` without the window. What changes the
  // model from outside moves the current entry as the box's own calls do; the list goes
  // with the window as a list box's does, so the window's unloading empties it.
  ListBox(QWidget* parent, ListBoxModel& model, int multiSelect = 0);

  // Appends, or inserts at `index` (0..ListCount); other indexes raise error 5.
  void AddItem(const QString& text, int index = -1);
  // Several entries at once, in their order, as AddItem of each would put them (one
  // insertion for the view: a folder of thousands of files goes in at once).
  void AddItems(const QStringList& texts, int index = -1);
  // Removes entry `index`; outside 0..ListCount-1 raises error 5. The current
  // entry is forgotten when it is the one removed (ListIndex -1).
  void RemoveItem(int index);
  // Removes the entries `rows` (any order) at once; the view and the current entry stay as
  // RemoveItem of each would leave them. An index outside 0..ListCount-1 raises error 5.
  void RemoveItems(std::vector<int> rows);
  // The selected entries' indexes, in list order.
  std::vector<int> SelectedRows() const;
  void Clear();
  int ListCount() const { return model_->rowCount(); }
  // The entry's text; "" for -1 or past the end; below -1 raises error 381.
  QString List(int index) const;
  // Replaces an entry's text; outside 0..ListCount-1 raises error 381.
  void SetList(int index, const QString& text);
  // The current entry, -1 for none. The user's changes keep it on what the user sees
  // selected: the focused row when it is selected, else the first selected row, else none.
  // The program's own SetSelected leaves it where it is.
  int ListIndex() const { return listIndex_; }
  // Makes `index` current and selects it (-1: none); raises Click when it
  // changes; outside -1..ListCount-1 raises error 380.
  void SetListIndex(int index);
  // The current entry's text, "" for none.
  QString Text() const { return List(listIndex_); }
  // The index of the entry added last (-1 after removals and Clear).
  int NewIndex() const { return newIndex_; }
  bool Selected(int index) const;
  // On a one-at-a-time list this makes the entry current (as ListIndex does).
  void SetSelected(int index, bool on);
  int SelCount() const;
  int MultiSelect() const { return multiSelect_; }
  // The first entry in view: a number of the box's own, which the view shows once it is
  // laid out (an insertion lays the view out later). The view clamps it as the last page
  // allows; the user's scrolling moves it. 0 for an empty list.
  int TopIndex() const;
  // Outside 0..ListCount-1 raises error 380.
  void SetTopIndex(int index);
  // After `added` entries went in at once (n files of a folder or a drop): the top index
  // moves down by n, or by n - 1 from the first row, so that the new entries come into view.
  void ScrollAfterAdding(int added);
  // Files dropped on the list raise FilesDropped with their paths; without it, no drops.
  void SetAcceptsFileDrops(bool accepts);
  // All entries at once, for bulk copies; SetItems replaces them (no current entry).
  const QStringList& Items() const { return model_->Items(); }
  void SetItems(const QStringList& items);

 signals:
  void Click();
  // The selected rows, the current entry or its text changed, whoever changed them (the
  // user, the program, a change of the list): raised at once after the user's mouse or key,
  // and once after a batch of the program's changes, when they are done.
  void SelectionChanged();
  void DblClick();
  void KeyDown(int& keyCode, int shift);
  void FilesDropped(const QStringList& paths);
  void GotFocus();
  void LostFocus();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // The end of every layout of the view: the top index goes in then.
  void updateGeometries() override;

 private:
  void CheckIndex(int index, int error) const;
  // Follows the model's changes, whoever makes them.
  void WatchModel();
  void Setup();
  void FollowInsert(int first, int last);
  void FollowRemove(int row);
  void FollowReset();
  void FollowDrop(const std::vector<int>& rows);
  // Shows listIndex_ as the view's current entry without raising events.
  void SyncCurrent();
  // After the user changed the view's selection or current row: listIndex_ follows what is
  // selected.
  void FollowUserSelection();
  // A change that may concern SelectionChanged: it is looked at once the program's
  // batch of changes is done.
  void NoteSelectionChange();
  // Raises SelectionChanged when the selection, the current entry or its text differ from
  // what it last told.
  void TellSelectionChange();
  // Scrolls the view to topIndex_; `clamp` takes the view's limit back (only a view that
  // is shown and laid out knows how many rows fit).
  void ApplyTopIndex(bool clamp);

  ListBoxModel ownModel_;
  ListBoxModel* model_ = &ownModel_;
  int listIndex_ = -1;
  int newIndex_ = -1;
  int topIndex_ = 0;
  // Above 0 while the box itself moves the view's scroll bar: not the user's scrolling.
  int applyingTop_ = 0;
  int multiSelect_ = 0;
  bool acceptsFileDrops_ = false;
  // Above 0 while the model changes or the current entry is set from here: the view's
  // own current-entry moves are not the user's then.
  int syncing_ = 0;
  // Set between a RemoveRows and its reset: the current entry the box keeps then.
  bool dropping_ = false;
  int listIndexAfterDrop_ = -1;
  int placeAfterDrop_ = -1;
  // The selected rows that stay, as ranges of where they stand after the removal.
  std::vector<std::pair<int, int>> selectionAfterDrop_;
  // Where the current entry stood when a removal took it (-1: nowhere): with no current
  // entry the keys move on from that row, not from the list's top.
  int place_ = -1;
  // What SelectionChanged last told, and whether a look is queued.
  QItemSelection toldSelection_;
  int toldIndex_ = -1;
  QString toldText_;
  bool tellQueued_ = false;
};

}  // namespace platform
