#include "platform/background.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <exception>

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

}  // namespace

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
        try {
          if (!job->Cancelled()) work(*job);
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

}  // namespace platform
