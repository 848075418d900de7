#include "platform/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QObject* parent, std::function<void()> work, int delayMs)
      : QObject(parent), work_(std::move(work)), delayMs_(delayMs) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window covered by its children gets no paint event of its own: any visible widget
    // counts.
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isVisible()) {
      // Removed at once: no later event reaches this filter.
      QCoreApplication::instance()->removeEventFilter(this);
      // Posted from inside the paint, so it runs once the paint and its flush to the
      // window system are done.
      QTimer::singleShot(delayMs_, QCoreApplication::instance(), std::move(work_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
  int delayMs_;
};

}  // namespace

void RunAfterFirstPaint(std::function<void()> work, int delayMs) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  app->installEventFilter(new FirstPaintWatch(app, std::move(work), delayMs));
}

}  // namespace platform
