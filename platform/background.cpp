#include "platform/background.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <vector>

#include "platform/decode_gate.h"
#include "platform/events.h"

namespace platform {

namespace {

// The pictures' workers; their number bounds how many pictures are decoded at once.
QThreadPool*& PoolPointer() {
  static QThreadPool* pool = nullptr;
  return pool;
}

// No decode may still run while the application object and the program's statics are
// torn down: what has not begun is dropped, what runs is waited for.
void StopPicturePool() {
  if (QThreadPool* pool = PoolPointer()) {
    pool->clear();
    pool->waitForDone();
  }
}

QThreadPool& PicturePool() {
  if (!PoolPointer()) {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    p->setExpiryTimeout(-1);
    PoolPointer() = p;
    qAddPostRoutine(StopPicturePool);
  }
  return *PoolPointer();
}

// The memory the running jobs have reserved, and the shares offered to idle workers, which
// a job waiting for memory does meanwhile.
struct WorkBudget {
  std::mutex mutex;
  std::condition_variable changed;
  long long bound = 0;    // 0: none
  long long running = 0;  // reserved by running jobs
  long long kept = 0;     // reserved by results kept
  int urgentWaiting = 0;
  int granted = 0;
  // Others are let in in the order they came: a large one is not passed by smaller ones
  // behind it, which would leave it waiting while its slide comes nearer.
  long long nextTicket = 0;
  std::deque<long long> queue;  // the tickets of those waiting, oldest first
  std::vector<std::weak_ptr<SharedWork>> offered;
};

WorkBudget& Budget() {
  static WorkBudget budget;
  return budget;
}

// The job whose work (or share) this thread runs.
thread_local const BackgroundJob* currentJob = nullptr;

// Makes `job` this thread's current job until the end of the scope.
struct CurrentJobScope {
  explicit CurrentJobScope(const BackgroundJob* job) : before(std::exchange(currentJob, job)) {}
  ~CurrentJobScope() { currentJob = before; }
  CurrentJobScope(const CurrentJobScope&) = delete;
  CurrentJobScope& operator=(const CurrentJobScope&) = delete;
  const BackgroundJob* before;
};

}  // namespace

bool CurrentWorkCancelled() { return currentJob && currentJob->Cancelled(); }

void BackgroundJob::MakeUrgent() {
  urgent_ = true;
  std::lock_guard lock(Budget().mutex);
  Budget().changed.notify_all();
}

void BackgroundJob::Cancel() {
  cancelled_ = true;
  // A job waiting for memory leaves the wait.
  std::lock_guard lock(Budget().mutex);
  Budget().changed.notify_all();
}

bool BackgroundJob::IsFinished() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void BackgroundJob::WaitProcessingEvents() {
  while (!IsFinished()) {
    ProcessPendingEvents();
    std::unique_lock lock(mutex_);
    finished_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
  }
}

void BackgroundJob::WaitBlocking() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return done_; });
}

void BackgroundJob::Finish() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_all();
}

void SetBackgroundWorkers(int count) { PicturePool().setMaxThreadCount(std::max(1, count)); }

int BackgroundWorkers() { return PicturePool().maxThreadCount(); }

bool SharedWork::Claim() { return !claimed_.exchange(true); }

void SharedWork::RunClaimed() {
  const CurrentJobScope scope(owner_);
  try {
    work_();
  } catch (...) {
    // The work keeps its own errors for its owner; nothing may leave the worker.
    qWarning("shared work failed");
  }
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_all();
}

void SharedWork::Join() {
  if (Claim()) {
    RunClaimed();
    return;
  }
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return done_; });
}

std::shared_ptr<SharedWork> OfferWork(std::function<void()> work) {
  auto shared = std::make_shared<SharedWork>();
  shared->work_ = std::move(work);
  shared->owner_ = currentJob;
  {
    WorkBudget& b = Budget();
    std::lock_guard lock(b.mutex);
    std::erase_if(b.offered, [](const std::weak_ptr<SharedWork>& w) {
      const std::shared_ptr<SharedWork> s = w.lock();
      return !s || s->claimed_;
    });
    b.offered.push_back(shared);
  }
  Budget().changed.notify_all();
  // Ahead of every picture not yet begun: its owner is already running.
  PicturePool().start(
      [shared] {
        if (shared->Claim()) shared->RunClaimed();
      },
      2);
  return shared;
}

std::shared_ptr<BackgroundJob> StartBackgroundJob(std::function<void(const BackgroundJob&)> work,
                                                  bool urgent) {
  auto job = std::make_shared<BackgroundJob>();
  PicturePool().start(
      [job, work = std::move(work)] {
        const CurrentJobScope scope(job.get());
        try {
          if (!job->Cancelled()) {
            WaitAtDecodeGate();  // held only by an end-to-end test
            work(*job);
          }
        } catch (const std::exception& e) {
          // The work keeps its own errors for its caller; nothing may leave the worker.
          qWarning("background job failed: %s", e.what());
        } catch (...) {
          qWarning("background job failed");
        }
        job->Finish();
      },
      urgent ? 1 : 0);
  return job;
}

WorkMemory& WorkMemory::operator=(WorkMemory&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::exchange(other.bytes_, 0);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

void WorkMemory::Hold(long long bytes) {
  if (bytes_ == 0 || held_) return;
  WorkBudget& b = Budget();
  bytes = std::max(bytes, 0LL);
  {
    std::lock_guard lock(b.mutex);
    b.running -= bytes_;
    b.kept += bytes;
  }
  bytes_ = bytes;
  held_ = true;
  b.changed.notify_all();
}

void WorkMemory::Release() {
  if (bytes_ == 0 && !held_) return;
  WorkBudget& b = Budget();
  {
    std::lock_guard lock(b.mutex);
    (held_ ? b.kept : b.running) -= bytes_;
  }
  bytes_ = 0;
  held_ = false;
  b.changed.notify_all();
}

WorkMemory ReserveWorkMemory(long long bytes, bool urgent, const BackgroundJob* job) {
  WorkBudget& b = Budget();
  bytes = std::max(bytes, 1LL);
  std::unique_lock lock(b.mutex);
  if (job && job->Urgent()) urgent = true;
  const long long ticket = urgent ? -1 : b.nextTicket++;
  if (urgent)
    ++b.urgentWaiting;
  else
    b.queue.push_back(ticket);
  const auto leave = [&] {
    if (urgent)
      --b.urgentWaiting;
    else
      b.queue.erase(std::find(b.queue.begin(), b.queue.end(), ticket));
    b.changed.notify_all();
  };
  for (;;) {
    if (job && job->Cancelled()) {
      leave();
      return WorkMemory();
    }
    if (!urgent && job && job->Urgent()) {
      // The screen waits for it now: it goes before the others.
      b.queue.erase(std::find(b.queue.begin(), b.queue.end(), ticket));
      urgent = true;
      ++b.urgentWaiting;
    }
    // What is kept counts as what runs: a decode is never begun beside kept pictures
    // beyond the budget merely because no other decode runs. Past the budget only when
    // nothing else runs and nothing is kept (a picture larger than the budget), or nothing
    // runs and the screen waits for this one (what is kept goes only as slides are shown).
    const bool fits = b.bound <= 0 || b.running + b.kept + bytes <= b.bound ||
                      (b.running == 0 && (b.kept == 0 || urgent));
    const bool turn = urgent || (b.urgentWaiting == 0 && b.queue.front() == ticket);
    if (fits && turn) break;
    // A share nobody has taken yet is done here rather than left to its owner alone.
    std::shared_ptr<SharedWork> share;
    while (!b.offered.empty() && !share) {
      share = b.offered.back().lock();
      b.offered.pop_back();
      if (share && !share->Claim()) share.reset();
    }
    if (share) {
      lock.unlock();
      share->RunClaimed();
      lock.lock();
      continue;
    }
    b.changed.wait(lock);
  }
  b.running += bytes;
  ++b.granted;
  leave();
  WorkMemory reserved;
  reserved.bytes_ = bytes;
  return reserved;
}

int WorkMemoryWaiting() {
  WorkBudget& b = Budget();
  std::lock_guard lock(b.mutex);
  return b.urgentWaiting + static_cast<int>(b.queue.size());
}

int WorkMemoryGranted() {
  WorkBudget& b = Budget();
  std::lock_guard lock(b.mutex);
  return b.granted;
}

long long WorkMemoryBudget() {
  WorkBudget& b = Budget();
  std::lock_guard lock(b.mutex);
  return b.bound;
}

long long WorkMemoryReserved() {
  WorkBudget& b = Budget();
  std::lock_guard lock(b.mutex);
  return b.running + b.kept;
}

void SetWorkMemoryBudget(long long bytes) {
  WorkBudget& b = Budget();
  {
    std::lock_guard lock(b.mutex);
    b.bound = bytes;
  }
  b.changed.notify_all();
}

}  // namespace platform
