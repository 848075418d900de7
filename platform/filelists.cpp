/*
 * Normalises folder paths, keeps a cached list of mount points, and provides three list widgets
 * for choosing a drive, a folder and a file. Mounts() keeps one reading of the mount table and
 * reads it again only when the kernel flags a change; DriveListBox, MountedDrives and DriveOfPath
 * all draw from it. DirListBox shows the current folder's ancestors and then its subfolders, the
 * latter read lazily, through DirListModel and an indenting delegate. FileListBox lists the files
 * of its folder that match its pattern, also read lazily. While code changes a selection it sets
 * syncing_, so the selection handlers raise no Click, and events go out through Raise.
 */
#include "platform/filelists.h"

#include <fcntl.h>
#include <poll.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "platform/folderwalk.h"
#include "platform/listbox.h"

namespace platform {

namespace {

// The role under which DirListModel gives each row's indent level, which IndentDelegate reads.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 12;

// Error 76 for what is no folder, 75 for a folder that cannot be read.
void CheckFolderReadable(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) throw ProgramError(kErrPathNotFound, QStringLiteral("Path not found"));
  if (!info.isReadable())
    throw ProgramError(kErrPathFileAccess, QStringLiteral("Path/File access error"));
}

// The entries of `folder` of one kind, visible ones only, sorted by name without regard to
// case. What is no folder raises error 76, a folder that cannot be read error 75.
QStringList ReadFolder(const QString& folder, QDir::Filters kind, const QStringList& patterns) {
  CheckFolderReadable(folder);
  QDir dir(folder);
  dir.setFilter(kind | QDir::NoDotAndDotDot);
  if (!patterns.isEmpty()) dir.setNameFilters(patterns);
  QStringList names = dir.entryList();
  std::sort(names.begin(), names.end(), NameOrderLess);
  return names;
}

// Avoids a double slash: '/' and 'pics' give '/pics', while '/home' and 'pics' give '/home/pics'.
QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

// ---- paths and drives ---------------------------------------------------------------------

QString NormalFolderPath(const QString& path) {
  // Makes the path absolute, resolves '.' and '..', and drops a trailing slash except on the root
  // itself. For example, 'a/../b/' under /home gives '/home/b', and '/' stays '/'.
  QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}

namespace {

struct Mount {
  QString root;
  QString name;  // the volume's label; may be empty
};

// The mount points, the root first, from one reading of the system's mount table (each
// QStorageInfo made from a path reads it again).
QList<Mount> ReadMounts() {
  QList<Mount> mounts;
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    // Files bound over files (containers mount some) are no drives.
    if (!QFileInfo(root).isDir() || roots.contains(root)) continue;
    roots << root;
    mounts.append({root, volume.name()});
  }
  // The root is added even when the table did not list it, so DriveOfPath always finds a drive for
  // an absolute path.
  if (!roots.contains(QStringLiteral("/"))) mounts.append({QStringLiteral("/"), QString()});
  // The root sorts first and the rest by path text, for example '/', '/boot', '/media/usb'.
  std::sort(mounts.begin(), mounts.end(), [](const Mount& a, const Mount& b) {
    if (a.root == QLatin1String("/") || b.root == QLatin1String("/"))
      return a.root == QLatin1String("/");
    return a.root < b.root;
  });
  return mounts;
}

// True when something was mounted or unmounted since the last call: the kernel marks the
// mount table's file then. The first call, and a system without the file, say true.
bool MountTableChanged() {
  // Opened once for the life of the process. Poll with a timeout of 0 only asks and never waits;
  // the kernel raises POLLPRI on this file after a mount or unmount.
  static const int fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  static bool first = true;
  // std::exchange makes only the first call answer true through this test.
  if (fd < 0 || std::exchange(first, false)) return true;
  pollfd watch{fd, POLLPRI, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
}

// Every folder list, drive list and path's drive asks for the mounts; the table is read
// again only when it changed (a window's making asked for it a dozen times, each reading
// every volume's label).
QList<Mount> Mounts() {
  // The mutex guards both the cache and MountTableChanged's static state, so two callers at once
  // cannot both consume the same change signal.
  static QMutex guard;
  static QList<Mount> mounts;
  const QMutexLocker lock(&guard);
  if (MountTableChanged()) mounts = ReadMounts();
  // Returned by value, so a later refresh cannot alter a list a caller is still going through.
  return mounts;
}

}  // namespace

QStringList MountedDrives() {
  QStringList roots;
  for (const Mount& mount : Mounts()) roots << mount.root;
  return roots;
}

// The longest root that holds the path wins, and a root holds a path only up to a slash. With '/'
// and '/media/usb' mounted, '/media/usb/pics' gives '/media/usb', but '/media/usbx' gives '/'.
QString DriveOfPath(const QString& path) {
  const QString p = NormalFolderPath(path);
  QString best;
  for (const QString& root : MountedDrives()) {
    const bool holds =
        root == QLatin1String("/") || p == root || p.startsWith(root + QLatin1Char('/'));
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

// ---- drive list ---------------------------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent) : ControlBase(parent) {
  setEditable(false);
  Fill();
  // settingFromCode_ keeps Fill's own index changes from raising Change; a choice by the user, or
  // by SetDrive, does raise it.
  connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
    if (!settingFromCode_) Raise(this, "Change", [this] { emit Change(); });
  });
}

void DriveListBox::Fill() {
  // The drive chosen before the refill stays chosen while it is still mounted; otherwise index 0
  // is chosen, which the sort makes the root.
  const QString chosen = Drive();
  settingFromCode_ = true;
  clear();
  drives_.clear();
  for (const auto& [root, name] : Mounts()) {
    drives_ << root;
    // A label is shown in brackets after the root unless it is empty or equal to the root, for
    // example '/media/usb [CAMERA]'.
    addItem(name.isEmpty() || name == root ? root
                                           : root + QStringLiteral(" [") + name + QLatin1Char(']'));
  }
  const int keep = static_cast<int>(drives_.indexOf(chosen));
  setCurrentIndex(keep >= 0 ? keep : 0);
  settingFromCode_ = false;
}

QString DriveListBox::Drive() const {
  const int i = currentIndex();
  return i >= 0 && i < drives_.size() ? drives_.at(i) : QString();
}

QString DriveListBox::List(int index) const {
  return index >= 0 && index < drives_.size() ? drives_.at(index) : QString();
}

// The drive holding `path` is looked up, and the list is refilled once if the drive is not in it.
// If it is still missing, Device unavailable is raised.
void DriveListBox::SetDrive(const QString& path) {
  QString drive = DriveOfPath(path);
  int index = static_cast<int>(drives_.indexOf(drive));
  if (index < 0) {
    // Mounted since the list was read.
    Fill();
    index = static_cast<int>(drives_.indexOf(drive));
  }
  if (drive.isEmpty() || index < 0)
    throw ProgramError(kErrDeviceUnavailable, QStringLiteral("Device unavailable"));
  if (index != currentIndex()) setCurrentIndex(index);  // raises Change
}

void DriveListBox::Refresh() { Fill(); }

// ---- folder list --------------------------------------------------------------------------

namespace {

// The style's folder icons, fetched once per style: each fetch searches the icon theme's
// folders, and every row of the list asks for one.
QIcon FolderIcon(bool open) {
  // The QPointer turns null if the style is destroyed, so a replaced style always fails this
  // comparison and the icons are fetched again.
  static QPointer<QStyle> fetchedFrom;
  static auto* icons = new QIcon[2];  // closed, open; kept to the end
  QStyle* style = QApplication::style();
  if (fetchedFrom != style) {
    fetchedFrom = style;
    icons[0] = style->standardIcon(QStyle::SP_DirClosedIcon);
    icons[1] = style->standardIcon(QStyle::SP_DirOpenIcon);
  }
  return icons[open ? 1 : 0];
}

}  // namespace

// Rows are the owner's ancestors, ending with the current folder, followed by its subfolders. The
// model copies nothing and reads DirListBox's lists on every call, so any change to those lists
// must be followed by Reset.
class DirListModel : public QAbstractListModel {
 public:
  explicit DirListModel(DirListBox* owner) : QAbstractListModel(owner), owner_(owner) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0
                            : owner_->Ancestors() + static_cast<int>(owner_->subfolders_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int row = index.row();
    const int a = owner_->Ancestors();
    if (!index.isValid() || row >= rowCount()) return {};
    const bool open = row < a;
    const QString path = open ? owner_->ancestors_.at(row) : owner_->subfolders_.at(row - a);
    switch (role) {
      case Qt::DisplayRole:
      case Qt::ToolTipRole:
        // The root is shown as '/', because its fileName is empty.
        return path == QLatin1String("/") ? path : QFileInfo(path).fileName();
      case Qt::DecorationRole:
        return FolderIcon(open);
      case kDepthRole:
        // An ancestor's depth is its row number; every subfolder sits one level below the current
        // folder. Under /home/ann, the rows /, /home, /home/ann and /home/ann/pics get depths 0,
        // 1, 2 and 3.
        return open ? row : a;
      default:
        return {};
    }
  }
  // An empty reset makes the view read every row from the owner again.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  DirListBox* owner_;
};

namespace {
// Indents each folder by its depth below the root.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    // Moving the left edge right by depth times 12 pixels indents both the icon and the text;
    // sizeHint widens the row by the same amount so nothing is cut off.
    indented.rect.adjust(index.data(kDepthRole).toInt() * kIndentPixels, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.rwidth() += index.data(kDepthRole).toInt() * kIndentPixels;
    return s;
  }
};
}  // namespace

DirListBox::DirListBox(QWidget* parent) : ControlBase(parent), model_(new DirListModel(this)) {
  setModel(model_);
  setItemDelegate(new IndentDelegate(this));
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (syncing_ || !current.isValid()) return;
            // List indexes count from the first subfolder: the current folder is -1, its parent
            // -2, and so on. With three ancestor rows, row 4 is index 1.
            const int index = current.row() - Ancestors();
            // Moving onto the row that is already chosen raises no Click.
            if (index == listIndex_) return;
            listIndex_ = index;
            Raise(this, "Click", [this] { emit Click(); });
          });
  connect(this, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { OpenRow(index.row()); });
  path_ = NormalFolderPath(QDir::rootPath());
  TryStep([this] { Rebuild(); });
}

DirListBox::~DirListBox() = default;

// An index of 0 or more names a subfolder, which is read first if still pending; a negative index
// counts back through the ancestors.
QString DirListBox::List(int index) const {
  if (index >= 0) {
    ReadSubfolders();
    return index < subfolders_.size() ? subfolders_.at(index) : QString();
  }
  // With ancestors /, /home and /home/ann, index -1 gives row 2 (/home/ann), -3 gives row 0 (/),
  // and -4 gives an empty string.
  const int row = Ancestors() + index;
  return row >= 0 ? ancestors_.at(row) : QString();
}

void DirListBox::Rebuild() {
  // Throws before anything changes, so a failed SetPath leaves the old lists in place.
  CheckFolderReadable(path_);
  QStringList ancestors;
  // Climbs from parent to parent until it reaches the root, whose parent is itself; prepending
  // leaves the root first and the current folder last.
  for (QString p = path_;; p = QFileInfo(p).path()) {
    ancestors.prepend(p);
    if (QDir(p).isRoot() || p == QFileInfo(p).path()) break;
  }
  syncing_ = true;
  ancestors_ = ancestors;
  subfolders_.clear();
  // The subfolders are read later: at once below if the list is visible, otherwise when it is
  // first shown or List asks for them.
  subfoldersRead_ = false;
  model_->Reset();
  listIndex_ = -1;
  // The last ancestor row, the current folder, is highlighted, and listIndex_ -1 names it.
  const QModelIndex current = model_->index(Ancestors() - 1);
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  // A hidden list defers its scroll to showEvent.
  scrollOnShow_ = !isVisible();
  syncing_ = false;
  if (scrollOnShow_) return;
  ReadSubfolders();
  scrollTo(currentIndex());
}

// Though const, this fills the subfolder cache, which is why List can read on demand; those
// members change through a const method, so they must be mutable.
void DirListBox::ReadSubfolders() const {
  if (subfoldersRead_) return;
  // Marked as read before the read happens, so a failed read is not retried until the next
  // Rebuild.
  subfoldersRead_ = true;
  // The folder was found readable when it was opened; one that went away since has none.
  QStringList subfolders;
  TryStep([&] {
    for (const QString& name : ReadFolder(path_, QDir::Dirs, {}))
      subfolders << JoinPath(path_, name);
  });
  // With no subfolders, neither the reset nor the reselection is needed.
  if (subfolders.isEmpty()) return;
  syncing_ = true;
  subfolders_ = subfolders;
  model_->Reset();
  // The reset forgot the highlight: the current folder, as before.
  selectionModel()->setCurrentIndex(model_->index(Ancestors() - 1),
                                    QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

// Reads any pending subfolders before the list is painted, and does the scroll that Rebuild put
// off while the list was hidden.
void DirListBox::showEvent(QShowEvent* e) {
  ReadSubfolders();
  ControlBase::showEvent(e);
  if (!scrollOnShow_) return;
  scrollOnShow_ = false;
  scrollTo(currentIndex());
}

namespace {
// Holds the last folder chosen on each drive, filled in by SetPath; CurrentFolderOnDrive falls
// back to the drive's root for a drive never visited.
QHash<QString, QString>& DriveFolders() {
  static QHash<QString, QString> folders;
  return folders;
}
}  // namespace

QString CurrentFolderOnDrive(const QString& drive) { return DriveFolders().value(drive, drive); }

// Patterns are split at ';' and trimmed. '*' and '*.*' match every name; any other pattern is a
// wildcard matched against the whole name without regard to case, so 'IMG.JPG' matches
// '*.jpg;*.png'.
bool MatchesFilePattern(const QString& name, const QString& pattern) {
  for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString p = part.trimmed();
    if (p == QLatin1String("*") || p == QLatin1String("*.*")) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(name).hasMatch()) return true;
  }
  return false;
}

void DirListBox::SetPath(const QString& path) {
  const QString p = NormalFolderPath(path);
  // Only whether it is a folder is checked here; readability is checked by Rebuild.
  if (!QFileInfo(p).isDir()) throw ProgramError(kErrPathNotFound, QStringLiteral("Path not found"));
  // The same folder again keeps the highlight (Refresh reads it again).
  if (p == path_ && !ancestors_.isEmpty()) return;
  const QString before = path_;
  path_ = p;
  // Rebuild throws for a folder it cannot read, and path_ is restored so the list and its path
  // still agree.
  try {
    Rebuild();
  } catch (...) {
    path_ = before;
    throw;
  }
  // Recorded under the drive that holds the folder, for CurrentFolderOnDrive.
  DriveFolders().insert(DriveOfPath(p), p);
  if (p != before) Raise(this, "Change", [this] { emit Change(); });
}

void DirListBox::SetListIndex(int index) {
  // The valid indexes run from -Ancestors() up to ListCount() - 1.
  const int row = Ancestors() + index;
  if (index >= ListCount() || row < 0)
    throw ProgramError(kErrInvalidPropertyValue, QStringLiteral("ListIndex"));
  if (index == listIndex_) return;
  listIndex_ = index;
  syncing_ = true;
  selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
  scrollTo(model_->index(row));
  syncing_ = false;
  Raise(this, "Click", [this] { emit Click(); });
}

void DirListBox::Refresh() { Rebuild(); }

void DirListBox::OpenRow(int row) {
  const int a = Ancestors();
  // value() gives an empty string for a row out of range, and then nothing is opened.
  const QString target = row < a ? ancestors_.value(row) : subfolders_.value(row - a);
  if (target.isEmpty()) return;
  // A folder that went away or cannot be read leaves the list where it was.
  TryStep([this, &target] { SetPath(target); });
}

// Enter opens the highlighted folder the same way a double click does; every other key moves
// through the list as usual.
void DirListBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (currentIndex().isValid()) OpenRow(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(e);
}

// ---- file list ----------------------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent) : ControlBase(parent), model_(new ListBoxModel(this)) {
  setModel(model_);
  setUniformItemSizes(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A click or a move with the keys chooses the file.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // syncing_ filters out moves made by code. A move to the row already chosen raises
            // nothing here; the click handler below deals with that case.
            if (syncing_ || !current.isValid() || current.row() == listIndex_) return;
            listIndex_ = current.row();
            Raise(this, "Click", [this] { emit Click(); });
          });
  // chosenAtPress_ holds listIndex_ as it stood at the mouse press. A press on a new row already
  // raised Click through currentChanged, so only a click on a row chosen before the press raises
  // it again.
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    // A click on the file that was chosen already chooses it again.
    if (index.row() == chosenAtPress_ && index.row() == listIndex_)
      Raise(this, "Click", [this] { emit Click(); });
  });
  connect(this, &QListView::doubleClicked, this,
          [this](const QModelIndex&) { Raise(this, "DblClick", [this] { emit DblClick(); }); });
  // Starts in the process's current folder, which is not read yet.
  path_ = NormalFolderPath(QDir::currentPath());  // read when first shown or asked
}

FileListBox::~FileListBox() = default;

// Clears the list and the choice at once. The folder is read now only if the list is visible;
// otherwise ReadIfStale reads it on first show or first query.
void FileListBox::Reread() {
  syncing_ = true;
  files_.clear();
  static_cast<ListBoxModel*>(model_)->Clear();
  listIndex_ = -1;
  selectionModel()->clearSelection();
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  syncing_ = false;
  stale_ = true;
  if (isVisible()) ReadIfStale();
}

void FileListBox::ReadIfStale() const {
  if (!stale_) return;
  stale_ = false;
  QStringList patterns;
  // For example, ' *.jpg ; *.*' gives the patterns '*.jpg' and '*', and an empty pattern lists
  // every file.
  for (const QString& item : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString p = item.trimmed();
    // "*.*" means every file, also those without an extension.
    if (!p.isEmpty()) patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
  }
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  // The folder was found readable when it was chosen; one that went away since lists nothing.
  QStringList files;
  TryStep([&] { files = ReadFolder(path_, QDir::Files, patterns); });
  syncing_ = true;
  files_ = files;
  static_cast<ListBoxModel*>(model_)->Reset(files_);
  syncing_ = false;
}

void FileListBox::showEvent(QShowEvent* e) {
  ReadIfStale();
  ControlBase::showEvent(e);
}

void FileListBox::SetPath(const QString& path) {
  const QString p = NormalFolderPath(path);
  // Unlike DirListBox::SetPath, this checks readability and throws before path_ changes.
  CheckFolderReadable(p);
  const QString before = path_;
  path_ = p;
  Reread();
  if (p != before) Raise(this, "PathChange", [this] { emit PathChange(); });
}

void FileListBox::SetFileName(const QString& text) {
  const bool wildcard = text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
  const int slash = static_cast<int>(text.lastIndexOf(QLatin1Char('/')));
  if (slash >= 0) SetPath(slash == 0 ? QStringLiteral("/") : text.left(slash));
  if (wildcard) {
    SetPattern(text.mid(slash + 1));
    return;
  }
  ReadIfStale();
  const int at = static_cast<int>(files_.indexOf(text.mid(slash + 1)));
  if (at >= 0) SetListIndex(at);
}

void FileListBox::SetPattern(const QString& pattern) {
  // The same pattern again neither rereads the folder nor raises PatternChange.
  if (pattern == pattern_) return;
  pattern_ = pattern;
  Reread();
  Raise(this, "PatternChange", [this] { emit PatternChange(); });
}

// -1 gives an empty string, and so does any index past the end; only an index below -1 is an
// error.
QString FileListBox::List(int index) const {
  if (index < -1) throw ProgramError(kErrInvalidPropertyIndex, QStringLiteral("List"));
  ReadIfStale();
  return index >= 0 && index < files_.size() ? files_.at(index) : QString();
}

void FileListBox::SetListIndex(int index) {
  // -1 is allowed here and clears the choice.
  if (index < -1 || index >= ListCount())
    throw ProgramError(kErrInvalidPropertyValue, QStringLiteral("ListIndex"));
  if (index == listIndex_) return;
  SelectRow(index);
  Raise(this, "Click", [this] { emit Click(); });
}

// Moves the highlight with syncing_ set, so the currentChanged handler raises nothing;
// SetListIndex raises Click itself afterwards.
void FileListBox::SelectRow(int row) {
  syncing_ = true;
  listIndex_ = row;
  if (row < 0) {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  } else {
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
  }
  syncing_ = false;
}

// The row under the view's top-left corner. With no row there, the answer is 0 when the list has
// files and -1 when it is empty.
int FileListBox::TopIndex() const {
  ReadIfStale();
  const QModelIndex i = indexAt(QPoint(1, 1));
  return i.isValid() ? i.row() : (ListCount() > 0 ? 0 : -1);
}

void FileListBox::Refresh() { Reread(); }

// Saves the choice before the press changes it, for the clicked handler.
void FileListBox::mousePressEvent(QMouseEvent* e) {
  chosenAtPress_ = listIndex_;
  QListView::mousePressEvent(e);
}

}  // namespace platform
