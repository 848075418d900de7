// The program's side of the media module: loading it, and warming it up in the background
// once the first window has painted.
#include "platform/media_module.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "platform/cdaudio_clock.h"
#include "platform/module_loader.h"

namespace platform {

namespace media_detail {

const MediaModule* LoadMediaModule(QString* error) {
  InitMediaBackend();
  const auto* module = static_cast<const MediaModule*>(LoadModule("media", error));
  if (module && module->abi != kMediaModuleAbi) {
    if (error) *error = QStringLiteral("the media module is of another build");
    return nullptr;
  }
  return module;
}

}  // namespace media_detail

namespace {

// Without the media module the CD plays silently, at its pace.
class ClockPcmOutput : public PcmOutput {
 public:
  bool Start() override {
    clock_.Start();
    return true;
  }
  qint64 BytesFree() override { return clock_.Free(); }
  qint64 Write(const char*, qint64 size) override {
    const qint64 n = std::min(size, clock_.Free());
    clock_.Write(n);
    return n;
  }
  qint64 PlayedBytes() override { return clock_.Played(); }
  void Suspend() override { clock_.Suspend(); }
  void Resume() override { clock_.Resume(); }
  void Stop() override { clock_.Stop(); }
  void SetVolume(double) override {}

 private:
  ClockOutput clock_;
};

QPointer<QThread>& WarmUpThread() {
  static QPointer<QThread> thread;
  return thread;
}

// The libraries on a thread of their own, then Qt's backend on this one.
void StartWarmUp() {
  if (WarmUpThread() || !QCoreApplication::instance()) return;
  QThread* thread = QThread::create([] {
    if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
      module->warmUpLibraries();
  });
  WarmUpThread() = thread;
  QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [thread] {
    if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
      module->warmUpBackend();
    thread->deleteLater();
  });
  // A run that ends first waits for it: its libraries are not torn down under it.
  qAddPostRoutine([] {
    if (QThread* t = WarmUpThread()) t->wait();
  });
  thread->start(QThread::LowPriority);
}

// Waits for the first paint of a window, then starts the warm-up from the event loop.
class FirstPaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      QCoreApplication::instance()->removeEventFilter(this);
      deleteLater();
      QTimer::singleShot(0, QCoreApplication::instance(), &StartWarmUp);
    }
    return false;
  }
};

}  // namespace

void WarmUpMediaAfterFirstPaint() {
  static bool asked = false;
  if (asked || !QCoreApplication::instance()) return;
  asked = true;
  QCoreApplication::instance()->installEventFilter(new FirstPaintWatch);
}

std::unique_ptr<PcmOutput> MakeSystemPcmOutput() {
  if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
    return module->makePcmOutput();
  return std::make_unique<ClockPcmOutput>();
}

}  // namespace platform
