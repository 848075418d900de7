/*
 * Implements the grid on a QTableWidget whose table rows are only the data rows: grid row r is
 * table row r - 1, and caption row 0 lives in the horizontal header items. The current cell and
 * the corner live in row_, col_, rowSel_ and colSel_. Setters, clicks, header presses and keys all
 * end in SetCurrent or a direct field change followed by Paint, which copies the rectangle into
 * Qt's selection model. Size changes pass through ClampCells before Paint. EnterCell is raised
 * only when the current cell itself moves.
 */
#include "platform/grid.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace platform {

namespace {

// Cells are enabled and selectable but carry no editable flag, so the user cannot type into them.
QTableWidgetItem* NewCell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

bool CarriesFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

}  // namespace

Grid::Grid(QWidget* parent) : ControlBase(parent) {
  setRowCount(1);
  SetCols(2);
  // Rows() is 2 here (caption row plus one data row), so row 1 becomes current and the selection
  // collapses onto it.
  row_ = rowSel_ = 1;
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setStretchLastSection(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view only paints the rectangle kept here; the user's clicks are handled below.
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);

  // A caption click takes the whole column, a drag over captions widens it.
  QHeaderView* header = horizontalHeader();
  // The header's own connections to this view are dropped so that presses and drags over captions
  // change only the rectangle kept here.
  QObject::disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
  QObject::disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
  // A plain press makes row 1 of the column current and puts the corner on the last row; with
  // Shift the current cell stays and the corner goes to the last row of the pressed column.
  connect(header, &QHeaderView::sectionPressed, this, [this](int col) {
    if (Rows() < 2) return;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
      SetCurrent(row_, col_, LastDataRow(), col);
    else
      SetCurrent(1, col, LastDataRow(), col);
  });
  // Raised while the pointer crosses captions; only with the left button held does it move the
  // corner.
  connect(header, &QHeaderView::sectionEntered, this, [this](int col) {
    if (Rows() < 2 || !(QApplication::mouseButtons() & Qt::LeftButton)) return;
    SetCurrent(row_, col_, LastDataRow(), col);
  });
  Paint();
}

// ---- size ----------------------------------------------------------------------------------

void Grid::SetRows(int rows) {
  // `rows` counts the caption row: SetRows(5) makes four table rows, data rows 1 to 4.
  if (rows < 1) throw ProgramError(kErrInvalidPropertyValue, "Rows");
  setRowCount(rows - 1);
  ClampCells();
  Paint();
}

void Grid::SetCols(int cols) {
  if (cols < 1) throw ProgramError(kErrInvalidPropertyValue, "Cols");
  setColumnCount(cols);
  // A caption cell never set stays empty (Qt would number it).
  for (int c = 0; c < cols; ++c)
    if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
  ClampCells();
  Paint();
}

// With only the caption row left, the current cell and the corner fall onto row 0. Shrinking from
// 10 rows to 5 moves a current row 9 to row 4. Cols() is at least 1 here because SetCols refuses
// less, so the column clamps have a valid range.
void Grid::ClampCells() {
  if (Rows() < 2) {
    row_ = rowSel_ = 0;
  } else {
    // The first data row of a grid that had none becomes current.
    if (row_ == 0 && rowSel_ == 0) row_ = rowSel_ = 1;
    row_ = std::min(row_, LastDataRow());
    rowSel_ = std::min(rowSel_, LastDataRow());
  }
  col_ = std::clamp(col_, 0, Cols() - 1);
  colSel_ = std::clamp(colSel_, 0, Cols() - 1);
}

// ---- current cell and selection --------------------------------------------------------------

void Grid::CheckRow(int row) const {
  if (row < 0 || row >= Rows()) throw ProgramError(kErrGridRow, "Invalid Row value");
}

void Grid::CheckCol(int col) const {
  if (col < 0 || col >= Cols()) throw ProgramError(kErrGridCol, "Invalid Col value");
}

void Grid::SetRow(int row) {
  CheckRow(row);
  SetCurrent(row, col_, row, col_);
}

void Grid::SetCol(int col) {
  CheckCol(col);
  SetCurrent(row_, col, row_, col);
}

void Grid::SetRowSel(int row) {
  CheckRow(row);
  rowSel_ = row;
  Paint();
}

void Grid::SetColSel(int col) {
  CheckCol(col);
  colSel_ = col;
  Paint();
}

// Does no range check; public callers check first and internal callers pass cells already inside
// the grid.
void Grid::SetCurrent(int row, int col, int rowSel, int colSel) {
  const bool moved = row != row_ || col != col_;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  Paint();
  // Row 0 has no table row to scroll to. The corner's row is scrolled into view when the rows of
  // the selection differ, else the current row.
  if (row_ >= 1 && (moved || rowSel != row)) {
    const int shownRow = rowSel != row ? rowSel : row_;
    scrollTo(model()->index(shownRow - 1, colSel_));
  }
  if (moved) Raise(this, "EnterCell", [this] { emit EnterCell(); });
}

void Grid::Paint() {
  QItemSelectionModel* selection = selectionModel();
  if (!selection) return;
  if (Rows() < 2 || Cols() < 1) {
    selection->clearSelection();
    return;
  }
  // max(1, ...) maps a caption-row end onto table row 0. Example: row_ 3, rowSel_ 1, col_ 2,
  // colSel_ 0 selects table rows 0 to 2 and columns 0 to 2.
  const int top = std::max(1, std::min(row_, rowSel_)) - 1;
  const int bottom = std::max(1, std::max(row_, rowSel_)) - 1;
  const int left = std::min(col_, colSel_);
  const int right = std::max(col_, colSel_);
  selection->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)),
                    QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves Qt's current index without disturbing the rectangle just selected.
  if (row_ >= 1)
    selection->setCurrentIndex(model()->index(row_ - 1, col_), QItemSelectionModel::NoUpdate);
  viewport()->update();
}

// ---- texts ---------------------------------------------------------------------------------

QString Grid::TextArray(int index) const {
  // Indices 0 to Cols - 1 are the captions. With 6 columns, index 13 is row 2, column 1.
  if (index < 0 || index >= Rows() * Cols()) throw ProgramError(kErrGridSubscript, "TextArray");
  return TextMatrix(index / Cols(), index % Cols());
}

void Grid::SetTextArray(int index, const QString& text) {
  if (index < 0 || index >= Rows() * Cols()) throw ProgramError(kErrGridSubscript, "TextArray");
  SetTextMatrix(index / Cols(), index % Cols(), text);
}

QString Grid::TextMatrix(int row, int col) const {
  CheckRow(row);
  CheckCol(col);
  // A cell never set has no item and reads as an empty string.
  const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  return cell ? cell->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const QString& text) {
  CheckRow(row);
  CheckCol(col);
  if (row == 0) {
    if (QTableWidgetItem* cell = horizontalHeaderItem(col))
      cell->setText(text);
    else
      setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    return;
  }
  if (QTableWidgetItem* cell = item(row - 1, col))
    cell->setText(text);
  else
    setItem(row - 1, col, NewCell(text));
}

// ---- columns and rows ----------------------------------------------------------------------

int Grid::ColWidth(int col) const {
  CheckCol(col);
  return PixelsToTwipsX(columnWidth(col));
}

void Grid::SetColWidth(int col, double twips) {
  CheckCol(col);
  // Negative twips give a zero width.
  setColumnWidth(col, std::max(0, TwipsToPixelsX(twips)));
}

void Grid::AddItem(const QString& firstCellText, int index) {
  // -1 means Rows(), so the new row follows the last data row. row_ is not shifted, so the current
  // cell keeps its number even when rows are inserted above it.
  const int at = index < 0 ? Rows() : index;
  if (at < 1 || at > Rows()) throw ProgramError(kErrGridRow, "AddItem");
  insertRow(at - 1);
  if (!firstCellText.isEmpty()) setItem(at - 1, 0, NewCell(firstCellText));
  ClampCells();
  Paint();
}

void Grid::RemoveItem(int index) {
  if (index < 1 || index >= Rows()) throw ProgramError(kErrGridRow, "RemoveItem");
  // Refused when it would leave the grid with the caption row alone.
  if (Rows() == 2) throw ProgramError(kErrGridLastRow, "Cannot remove last non-fixed row");
  removeRow(index - 1);
  ClampCells();
  Paint();
}

// ---- the user's mouse and keys -------------------------------------------------------------

std::pair<int, int> Grid::CellAt(const QPoint& viewportPos) const {
  // Only the viewport is searched, so a caption is never returned. Empty space below or beside the
  // cells gives -1.
  const QModelIndex index = indexAt(viewportPos);
  if (!index.isValid()) return {-1, -1};
  return {index.row() + 1, index.column()};
}

void Grid::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const auto [row, col] = CellAt(e->position().toPoint());
  // Focus is taken even when the press misses every cell.
  if (hasFocus() == false && isVisible() && isEnabled()) setFocus(Qt::MouseFocusReason);
  if (row < 0) return;
  dragging_ = true;
  if (e->modifiers() & Qt::ShiftModifier)
    SetCurrent(row_, col_, row, col);
  else
    SetCurrent(row, col, row, col);
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
  // dragging_ is set only by a press that hit a cell. Staying on the corner's cell skips a
  // repaint.
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  const auto [row, col] = CellAt(e->position().toPoint());
  if (row < 0 || (row == rowSel_ && col == colSel_)) return;
  SetCurrent(row_, col_, row, col);
}

void Grid::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging_ = false;
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const auto [row, col] = CellAt(e->position().toPoint());
  if (row < 0) return;
  // DblClick is raised whether or not the cell changed.
  if (row != row_ || col != col_) SetCurrent(row, col, row, col);
  Raise(this, "DblClick", [this] { emit DblClick(); });
}

void Grid::keyPressEvent(QKeyEvent* e) {
  int code = KeyCodeOf(e->key());
  const int shift = ShiftStateOf(e->modifiers());
  const int pressed = code;
  // A KeyDown handler may destroy the grid, and the guard stops further use of it.
  QPointer<Grid> self(this);
  Raise(this, "KeyDown", [&] { emit KeyDown(code, shift); });
  if (!self) return;
  // A handler that zeroes the code cancels the move. `pressed` keeps the original key, so a
  // handler that substitutes another key cannot redirect the move.
  if (code == 0 && pressed != 0) return;
  if (Rows() < 2) return;

  // Bit 1 of the shift state is Shift (move the corner), bit 2 is Ctrl (Home and End also jump
  // rows).
  const bool extend = shift & 1;
  const bool ctrl = shift & 2;
  int r = extend ? rowSel_ : row_;
  int c = extend ? colSel_ : col_;
  // One row fewer than fit in the viewport, at least 1: a 200-pixel viewport with 20-pixel rows
  // pages by 9.
  const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)) - 1);
  switch (pressed) {
    case kKeyUp:
      r -= 1;
      break;
    case kKeyDown:
      r += 1;
      break;
    case kKeyLeft:
      c -= 1;
      break;
    case kKeyRight:
      c += 1;
      break;
    case kKeyPageUp:
      r -= page;
      break;
    case kKeyPageDown:
      r += page;
      break;
    case kKeyHome:
      c = 0;
      if (ctrl) r = 1;
      break;
    case kKeyEnd:
      c = Cols() - 1;
      if (ctrl) r = LastDataRow();
      break;
    default:
      // Unhandled keys go back to the parent widget.
      e->ignore();
      return;
  }
  // The caption row can never be reached by keys.
  r = std::clamp(r, 1, LastDataRow());
  c = std::clamp(c, 0, Cols() - 1);
  if (extend)
    SetCurrent(row_, col_, r, c);
  else
    SetCurrent(r, c, r, c);
}

void Grid::focusInEvent(QFocusEvent* e) {
  QTableWidget::focusInEvent(e);
  Paint();
  Raise(this, "GotFocus", [this] { emit GotFocus(); });
}

// ---- drops -----------------------------------------------------------------------------------

void Grid::dragEnterEvent(QDragEnterEvent* e) {
  // Anything with URLs or text is accepted. Whether it carries files is decided only at the drop.
  if (e->mimeData()->hasUrls() || e->mimeData()->hasText())
    e->acceptProposedAction();
  else
    e->ignore();
}

void Grid::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls() || e->mimeData()->hasText())
    e->acceptProposedAction();
  else
    e->ignore();
}

// The drop is always accepted. A text-only drop raises FilesDropped with hasFiles false and no
// paths, and remote URLs are skipped.
void Grid::dropEvent(QDropEvent* e) {
  const QMimeData* data = e->mimeData();
  const bool hasFiles = CarriesFiles(data);
  QStringList paths;
  if (hasFiles) {
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
  }
  e->acceptProposedAction();
  Raise(this, "FilesDropped", [&] { emit FilesDropped(hasFiles, paths); });
}

}  // namespace platform
