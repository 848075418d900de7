#pragma once
// Work done on a worker thread while the user-interface thread goes on processing window
// events: the decoding and fitting of the show's pictures. The work must not touch
// windows or shared show state; it hands its result back through what it captured.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

class BackgroundJob {
 public:
  bool IsFinished() const;
  // Waits for the job as the program's loops wait: while it is not finished, pending
  // window events run, then the thread waits at most 20 ms for it, and again.
  void WaitProcessingEvents();
  // Waits without processing events (for callers that must not let handlers run).
  void WaitBlocking();
  // Asks the work to stop early; it sees this through Cancelled(), and a decode it runs
  // through CurrentWorkCancelled().
  void Cancel();
  bool Cancelled() const { return cancelled_; }
  // The screen now waits for the job: its memory is reserved as an urgent job's.
  void MakeUrgent();
  bool Urgent() const { return urgent_; }

 private:
  friend std::shared_ptr<BackgroundJob> StartBackgroundJob(
      std::function<void(const BackgroundJob&)> work, bool urgent);
  void Finish();

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> urgent_{false};
};

// True when the job whose work runs on this thread (or whose offered share it runs) was
// cancelled: a decode polls it at each band or scan row and gives up, so that a picture
// nobody waits for any more leaves its worker and its memory to the next. False outside a
// job.
bool CurrentWorkCancelled();

// Runs `work` on the pictures' workers. Jobs begin in the order they were started, an
// urgent one (a picture the screen waits for) before any that has not begun yet; at most
// BackgroundWorkers() run at once, which bounds the memory their decoding takes.
std::shared_ptr<BackgroundJob> StartBackgroundJob(std::function<void(const BackgroundJob&)> work,
                                                  bool urgent = false);

// A share of a running job's work that an idle worker may take: offered to the workers
// ahead of every job that has not begun; Join() runs it on the caller's thread when no
// worker has taken it yet, else waits for it. So a picture's decode keeps a worker busy
// that would otherwise idle, and never more run at once than there are workers.
class WorkMemory;

class SharedWork {
 public:
  // Runs the work here unless a worker has begun it; returns once it has run.
  void Join();

 private:
  friend std::shared_ptr<SharedWork> OfferWork(std::function<void()> work);
  friend WorkMemory ReserveWorkMemory(long long bytes, bool urgent, const BackgroundJob* job);
  bool Claim();
  void RunClaimed();

  std::function<void()> work_;
  const BackgroundJob* owner_ = nullptr;  // the job that offered it
  std::atomic<bool> claimed_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
};

// Offers `work` to an idle worker; the caller must Join() it before what it uses goes.
std::shared_ptr<SharedWork> OfferWork(std::function<void()> work);

// How many jobs may run at once (one when never set).
void SetBackgroundWorkers(int count);
int BackgroundWorkers();

// The memory a job's work holds (an estimate, in bytes), reserved against the workers'
// budget until this is destroyed: first while the job runs, then, after Hold, while its
// result is kept for later.
class WorkMemory {
 public:
  WorkMemory() = default;
  WorkMemory(WorkMemory&& other) noexcept
      : bytes_(std::exchange(other.bytes_, 0)), held_(std::exchange(other.held_, false)) {}
  WorkMemory& operator=(WorkMemory&& other) noexcept;
  ~WorkMemory() { Release(); }

  // The job is done; what it keeps (`bytes`) stays reserved.
  void Hold(long long bytes);
  bool Reserved() const { return bytes_ > 0 || held_; }

 private:
  friend WorkMemory ReserveWorkMemory(long long bytes, bool urgent, const BackgroundJob* job);
  void Release();
  long long bytes_ = 0;
  bool held_ = false;
};

// Waits until `bytes` fit beside what the running jobs and the kept results hold together,
// then reserves them. Beyond the budget only when nothing else runs and either nothing is
// kept or the screen waits for this one (urgent, or `job` made urgent meanwhile): a picture
// larger than the budget is still decoded, and the slide waiting for it never waits for
// pictures kept for later slides. Meanwhile the worker does shares offered by the running
// jobs. An urgent reservation goes before the others, which go in the order they came.
// When `job` is cancelled meanwhile, the wait ends at once with nothing reserved.
WorkMemory ReserveWorkMemory(long long bytes, bool urgent, const BackgroundJob* job = nullptr);

// The most the reservations may hold together (no bound when never set, or 0).
void SetWorkMemoryBudget(long long bytes);
long long WorkMemoryBudget();
// How many reservations wait now.
int WorkMemoryWaiting();
// How many reservations have been granted since the program began.
int WorkMemoryGranted();
// What the running jobs and the kept results hold now (bytes).
long long WorkMemoryReserved();

}  // namespace platform
