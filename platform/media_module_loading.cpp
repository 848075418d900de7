// The program's side of the media module (the module itself is platform/modules/): loading
// it, and warming it up in the background once the first window has painted.
#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <functional>

#include "platform/cdaudio_clock.h"
#include "platform/first_paint.h"
#include "platform/media_module.h"
#include "platform/module_loader.h"

namespace platform {

namespace media_detail {

const MediaModule* LoadMediaModule(QString* error) {
  InitMediaBackend();
  return LoadModuleInterface<MediaModule>("media", kMediaModuleAbi, error);
}

}  // namespace media_detail

namespace {

constexpr int kWarmUpDelayMs = 50;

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

// The warm-up's threads while they run, waited for when the run ends first: their
// libraries are not torn down under them. Held by plain pointers, which also keeps them
// known to a leak check while they run.
QList<QThread*>& WarmUpThreads() {
  static QList<QThread*> threads;
  return threads;
}

// True once the run is ending: a warm-up step that finishes then starts no other.
bool warmUpEnding = false;

void RunAside(const std::function<void()>& work, const std::function<void()>& then) {
  static bool waitAtEnd = false;
  if (!waitAtEnd) {
    waitAtEnd = true;
    // Only waited for, not deleted: a step's end may still be delivered after this.
    qAddPostRoutine([] {
      warmUpEnding = true;
      for (QThread* t : WarmUpThreads()) t->wait();
    });
  }
  QThread* thread = QThread::create(work);
  WarmUpThreads().append(thread);
  QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [thread, then] {
    WarmUpThreads().removeOne(thread);
    if (then && !warmUpEnding) then();
    thread->deleteLater();
  });
  thread->start(QThread::LowPriority);
}

// The module is loaded aside; then GStreamer's plugins load aside. Nothing of it runs on
// this thread: setting up Qt's media backend here would hold up what the user is doing
// (a search that brought the movie, the first slides).
void StartWarmUp() {
  static bool started = false;
  if (started || !QCoreApplication::instance()) return;
  started = true;
  RunAside([] { media_detail::LoadMediaModule(); },
           [] {
             const media_detail::MediaModule* module = media_detail::LoadMediaModule();
             if (!module) return;
             RunAside([module] { module->warmUpLibraries(); }, nullptr);
           });
}

}  // namespace

namespace {
int warmUpRequests = 0;
}  // namespace

int MediaWarmUpRequests() { return warmUpRequests; }

void WarmUpMediaAfterFirstPaint() {
  ++warmUpRequests;
  static bool asked = false;
  if (asked || !QCoreApplication::instance()) return;
  asked = true;
  // Once the window system has had the painted window.
  RunAfterFirstPaint(&StartWarmUp, kWarmUpDelayMs);
}

std::unique_ptr<PcmOutput> MakeSystemPcmOutput() {
  if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
    return module->makePcmOutput();
  return std::make_unique<ClockPcmOutput>();
}

}  // namespace platform
