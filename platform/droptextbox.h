#pragma once
// A text box that takes files dropped on it, so a path need not be typed: the
// drop raises FilesDropped with the dropped paths instead of inserting text.
#include <QStringList>

#include "platform/controls.h"

namespace platform {

class DropTextBox : public TextBox {
  Q_OBJECT

 public:
  explicit DropTextBox(QWidget* parent, const QString& text = {});
  // Dropped files raise FilesDropped; without it, the box takes no drops.
  void SetAcceptsFileDrops(bool accepts);
  bool AcceptsFileDrops() const { return acceptsFileDrops_; }

 signals:
  // The local files of the drop, in drop order. A drop without files raises nothing.
  void FilesDropped(const QStringList& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool acceptsFileDrops_ = false;
};

}  // namespace platform
