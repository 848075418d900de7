/*
 * Takes files dropped on a text box instead of inserting them as text: drags are accepted only
 * while file drops are on and carry a local file, and a drop emits FilesDropped with its local
 * paths.
 */
#include "platform/droptextbox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace platform {

namespace {

// A single local URL is enough; a drag holding only remote links is refused.
bool CarriesFiles(const QMimeData* data) {
  if (!data->hasUrls()) return false;
  for (const QUrl& u : data->urls())
    if (u.isLocalFile()) return true;
  return false;
}

}  // namespace

DropTextBox::DropTextBox(QWidget* parent, const QString& text) : TextBox(parent, text) {
  // Takes no drops until SetAcceptsFileDrops(true).
  setAcceptDrops(false);
}

void DropTextBox::SetAcceptsFileDrops(bool accepts) {
  acceptsFileDrops_ = accepts;
  setAcceptDrops(accepts);
}

void DropTextBox::dragEnterEvent(QDragEnterEvent* e) {
  if (acceptsFileDrops_ && CarriesFiles(e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void DropTextBox::dragMoveEvent(QDragMoveEvent* e) {
  if (acceptsFileDrops_ && CarriesFiles(e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void DropTextBox::dropEvent(QDropEvent* e) {
  if (!acceptsFileDrops_ || !CarriesFiles(e->mimeData())) {
    e->ignore();
    return;
  }
  QStringList paths;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) paths << u.toLocalFile();
  e->acceptProposedAction();
  Raise(this, "FilesDropped", [&] { emit FilesDropped(paths); });
}

}  // namespace platform
