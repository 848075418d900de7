/*
 * Fills two Qt list widgets for choosing a destination folder. DriveChooser lists the mounted
 * volumes' root paths in a combo box. Its fromCode_ flag keeps index changes made by code from
 * raising Change through the currentIndexChanged connection, so SetDrive raises Change itself, and
 * only when the choice moved. FolderChooser keeps the open folder in path_ and rebuilds every
 * entry in Fill each time it changes: the ancestors indented two spaces per level, then the
 * subfolders one level deeper. A double-click or Enter goes through OpenEntry to SetPath.
 */
#include "platform/folderchooser.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <algorithm>

#include "platform/filelists.h"
#include "platform/program_error.h"
#include "platform/textfile.h"

namespace platform {

namespace {

// Each entry's full path is stored under this role; the indented text is only for display.
constexpr int kPathRole = Qt::UserRole + 1;

// Makes the path absolute before cleaning, so "/a/b/" and "/a/./b" both become "/a/b".
QString CleanFolder(const QString& path) {
  QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return clean.isEmpty() ? QStringLiteral("/") : clean;
}

}  // namespace

// ---- drive list ---------------------------------------------------------------------------

DriveChooser::DriveChooser(QWidget* parent) : ControlBase(parent) {
  Refresh();
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!fromCode_) Raise(this, "Change", [this] { emit Change(); });
  });
}

QStringList DriveChooser::Drives() const {
  QStringList drives;
  for (int i = 0; i < count(); ++i) drives << itemText(i);
  return drives;
}

void DriveChooser::Refresh() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid()) continue;
    const QString root = volume.rootPath();
    if (!roots.contains(root)) roots << root;
  }
  // "/" is taken out and put back at the front so that it comes first after sorting; "/mnt/b",
  // "/", "/boot" becomes "/", "/boot", "/mnt/b".
  roots.removeAll(QStringLiteral("/"));
  std::sort(roots.begin(), roots.end());
  roots.prepend(QStringLiteral("/"));
  const QString current = currentText();
  fromCode_ = true;
  clear();
  addItems(roots);
  // The choice is kept by its text; when it is gone, the root at index 0 is chosen.
  const int keep = findText(current);
  setCurrentIndex(keep >= 0 ? keep : 0);
  fromCode_ = false;
}

void DriveChooser::SetDrive(const QString& path) {
  const QString root = DriveOfPath(path);
  int index = findText(root);
  fromCode_ = true;
  // A root not in the list is appended rather than refused.
  if (index < 0) {
    addItem(root);
    index = count() - 1;
  }
  const bool changed = index != currentIndex();
  setCurrentIndex(index);
  fromCode_ = false;
  if (changed) Raise(this, "Change", [this] { emit Change(); });
}

// ---- folder list --------------------------------------------------------------------------

FolderChooser::FolderChooser(QWidget* parent) : ControlBase(parent) {
  path_ = QStringLiteral("/");
  Fill();
  connect(this, &QListWidget::itemDoubleClicked, this, &FolderChooser::OpenEntry);
}

void FolderChooser::SetPath(const QString& path) {
  const QString clean = CleanFolder(path);
  // An empty path is refused before the cleaned form is looked at, since CleanFolder never returns
  // an empty string.
  if (path.isEmpty() || !QFileInfo(clean).isDir())
    throw ProgramError(kErrPathNotFound, QStringLiteral("Path not found: %1").arg(path),
                       QStringLiteral("FolderChooser"));
  // The cleaned forms are compared, so "/tmp/" after "/tmp" refills the list but raises nothing.
  const bool changed = clean != path_;
  path_ = clean;
  Fill();
  if (changed) Raise(this, "Change", [this] { emit Change(); });
}

QStringList FolderChooser::Entries() const {
  QStringList entries;
  for (int i = 0; i < count(); ++i) entries << item(i)->data(kPathRole).toString();
  return entries;
}

void FolderChooser::Refresh() { Fill(); }

void FolderChooser::Fill() {
  clear();
  // The chain from the root down to the open folder, each one step further in.
  QStringList chain;
  // For "/home/u" this builds "/", "/home", "/home/u". The second test stops at a path whose
  // parent is itself.
  for (QString p = path_;; p = QFileInfo(p).path()) {
    chain.prepend(p);
    if (p == u'/' || QFileInfo(p).path() == p) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = p == u'/' ? p : QFileInfo(p).fileName();
    auto* entry = new QListWidgetItem(QString(depth * 2, u' ') + name, this);
    entry->setData(kPathRole, p);
    ++depth;
  }
  setCurrentRow(static_cast<int>(chain.size()) - 1);
  const QDir dir(path_);
  const QStringList subfolders =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  // After the chain, depth equals its length, so subfolders sit one step below the open folder.
  for (const QString& name : subfolders) {
    auto* entry = new QListWidgetItem(QString(depth * 2, u' ') + name, this);
    entry->setData(kPathRole, dir.filePath(name));
  }
}

void FolderChooser::OpenEntry(QListWidgetItem* entry) {
  if (!entry) return;
  try {
    SetPath(entry->data(kPathRole).toString());
  } catch (const ProgramError& e) {
    LogSwallowed(SwallowLabel{"folder-list"}, "folder list", e);
    Fill();  // the folder went away: show what is there now
  }
}

void FolderChooser::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OpenEntry(currentItem());
    return;
  }
  QListWidget::keyPressEvent(e);
}

}  // namespace platform
