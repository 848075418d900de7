// The program's side of the media module (the module itself is platform/modules/): loading
// it, and warming it up in the background once the first window has painted.
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <functional>
#include <utility>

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
    // Waited for and freed: a step whose end the ending run never delivers would otherwise
    // outlive the list that knew it. Its end, should it come after all, finds it gone.
    qAddPostRoutine([] {
      warmUpEnding = true;
      const QList<QThread*> threads = std::exchange(WarmUpThreads(), {});
      for (QThread* t : threads) {
        t->wait();
        delete t;
      }
    });
  }
  QThread* thread = QThread::create(work);
  WarmUpThreads().append(thread);
  QObject::connect(thread, &QThread::finished, QCoreApplication::instance(),
                   [thread = QPointer<QThread>(thread), then] {
                     if (!thread) return;
                     WarmUpThreads().removeOne(thread.data());
                     if (then && !warmUpEnding) then();
                     thread->deleteLater();
                   });
  thread->start(QThread::LowPriority);
}

// The one-time set-up of the media libraries: the module loaded and GStreamer started, on a
// thread of its own. With no plugin registry yet (a new account) GStreamer first scans every
// plugin, minutes on a loaded machine: on this thread that would hold the show's pictures
// and a log-off until it ends. A player that wants the libraries meanwhile waits for
// SetUpDone, the interface going on.
enum class SetUp { kNotStarted, kRunning, kDone };
SetUp setUp = SetUp::kNotStarted;
bool preloadWanted = false;  // the plugins too, once the libraries are started
// Which set-up's end counts: a test's restart makes the end of one still running from
// before it count for nothing, so that it never ends the set-up the test holds.
unsigned setUpRun = 0;

struct SetUpWaiter {
  QPointer<QObject> context;
  std::function<void()> then;
};

QList<SetUpWaiter>& SetUpWaiters() {
  static QList<SetUpWaiter> waiters;
  return waiters;
}

void DefaultSetUp() {
  if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
    module->startLibraries();
}

std::function<void()>& SetUpWork() {
  static std::function<void()> work = &DefaultSetUp;
  return work;
}

// The plugins load aside; nothing of it runs on this thread.
void PreloadPlugins() {
  const media_detail::MediaModule* module = media_detail::LoadMediaModule();
  if (!module) return;
  RunAside([module] { module->warmUpLibraries(); }, nullptr);
}

void SetUpDone() {
  setUp = SetUp::kDone;
  const QList<SetUpWaiter> waiters = std::exchange(SetUpWaiters(), {});
  for (const SetUpWaiter& w : waiters) {
    if (w.context) w.then();
  }
  if (preloadWanted) PreloadPlugins();
}

void StartSetUp() {
  if (setUp != SetUp::kNotStarted || !QCoreApplication::instance()) return;
  setUp = SetUp::kRunning;
  RunAside(SetUpWork(), [run = setUpRun] {
    if (run == setUpRun) SetUpDone();
  });
}

// After the first paint, when a movie entered the slide list: the libraries, then the plugins.
void StartWarmUp() {
  preloadWanted = true;
  if (setUp == SetUp::kDone) {
    static bool preloaded = false;
    if (!preloaded) PreloadPlugins();
    preloaded = true;
    return;
  }
  StartSetUp();
}

}  // namespace

namespace media_detail {

bool MediaLibrariesReady(QObject* context, std::function<void()> then) {
  // Without an application object nothing could report the end: the player sets the
  // libraries up itself.
  if (setUp == SetUp::kDone || !QCoreApplication::instance()) return true;
  SetUpWaiters().append({context, std::move(then)});
  StartSetUp();
  return false;
}

void RestartMediaSetUpForTests(std::function<void()> work) {
  ++setUpRun;
  setUp = SetUp::kNotStarted;
  preloadWanted = false;
  SetUpWork() = work ? std::move(work) : std::function<void()>(&DefaultSetUp);
}

}  // namespace media_detail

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

namespace {

// The CD's output: the system's once the media libraries are set up. A track started
// while the set-up runs aside (a new account's plugin scan) plays silently at its pace, so
// that the interface goes on; the tracks started after it sound.
class SetUpPcmOutput : public PcmOutput {
 public:
  bool Start() override {
    if (!system_ && media_detail::MediaLibrariesReady(&context_, [] {})) {
      const media_detail::MediaModule* module = media_detail::LoadMediaModule();
      system_ = module ? module->makePcmOutput() : std::make_unique<ClockPcmOutput>();
      system_->SetVolume(volume_);
    }
    current_ = system_ ? system_.get() : &clock_;
    return current_->Start();
  }
  qint64 BytesFree() override { return current_->BytesFree(); }
  qint64 Write(const char* data, qint64 size) override { return current_->Write(data, size); }
  qint64 PlayedBytes() override { return current_->PlayedBytes(); }
  void Suspend() override { current_->Suspend(); }
  void Resume() override { current_->Resume(); }
  void Stop() override { current_->Stop(); }
  void SetVolume(double volume) override {
    volume_ = volume;
    current_->SetVolume(volume);
  }

 private:
  QObject context_;
  ClockPcmOutput clock_;
  std::unique_ptr<PcmOutput> system_;
  PcmOutput* current_ = &clock_;
  double volume_ = 1.0;
};

}  // namespace

std::unique_ptr<PcmOutput> MakeSystemPcmOutput() { return std::make_unique<SetUpPcmOutput>(); }

}  // namespace platform
