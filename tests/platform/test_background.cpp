// The workers' memory budget: a reservation that does not fit beside the running work
// waits for it, in the order reservations came (an urgent one first), never while no work
// runs, and not once its job is cancelled; a waiting worker does the shares the running
// work offers.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/background.h"

namespace {

constexpr long long kBudget = 100;

class WorkMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetWorkMemoryBudget(kBudget); }
  void TearDown() override { platform::SetWorkMemoryBudget(0); }

  void Note(const std::string& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Until `count` reservations wait (or one went through that should have waited).
  void UntilWaiting(int count) {
    while (platform::WorkMemoryWaiting() < count && Events().empty()) QThread::msleep(1);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

TEST_F(WorkMemoryTest, NothingWaitsWhileNoWorkRunsHoweverMuchIsKept) {
  platform::WorkMemory first = platform::ReserveWorkMemory(80, false);
  first.Hold(90);  // a result kept: more than the budget leaves
  platform::WorkMemory second = platform::ReserveWorkMemory(kBudget * 3, false);
  EXPECT_EQ(platform::WorkMemoryWaiting(), 0);
}

TEST_F(WorkMemoryTest, AReservationThatDoesNotFitWaitsAndTheOthersKeepTheirOrder) {
  auto running = std::make_unique<platform::WorkMemory>(platform::ReserveWorkMemory(60, false));
  // 60 + 70 is over the budget: the large one waits.
  std::thread large([&] {
    platform::WorkMemory m = platform::ReserveWorkMemory(70, false);
    Note("large");
  });
  UntilWaiting(1);
  // 60 + 40 would fit, but the small one came later; beside the large one it does not fit.
  std::thread small([&] {
    platform::WorkMemory m = platform::ReserveWorkMemory(40, false);
    Note("small");
  });
  UntilWaiting(2);
  // The screen waits for this one: it goes before both.
  platform::WorkMemory urgent = platform::ReserveWorkMemory(30, true);
  Note("urgent");
  Note("running ends");
  running.reset();
  large.join();
  small.join();
  EXPECT_EQ(Events(), (std::vector<std::string>{"urgent", "running ends", "large", "small"}));
}

TEST_F(WorkMemoryTest, ACancelledJobLeavesTheWaitAndTheOneBehindItGoesOn) {
  auto running = std::make_unique<platform::WorkMemory>(platform::ReserveWorkMemory(60, false));
  platform::BackgroundJob job;
  std::thread cancelled([&] {
    const platform::WorkMemory m = platform::ReserveWorkMemory(70, false, &job);
    Note(m.Reserved() ? "cancelled one reserved" : "cancelled one left");
  });
  UntilWaiting(1);
  // It fits beside the running one, but waits behind the earlier one.
  std::thread behind([&] {
    const platform::WorkMemory m = platform::ReserveWorkMemory(30, false);
    Note("behind");
  });
  UntilWaiting(2);
  job.Cancel();
  cancelled.join();
  behind.join();
  std::vector<std::string> events = Events();
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"behind", "cancelled one left"}));
}

TEST_F(WorkMemoryTest, AKeptResultCountsUntilItGoes) {
  auto kept = std::make_unique<platform::WorkMemory>(platform::ReserveWorkMemory(40, false));
  kept->Hold(40);
  platform::WorkMemory running = platform::ReserveWorkMemory(30, false);
  std::thread next([&] {
    platform::WorkMemory m = platform::ReserveWorkMemory(40, false);  // 40 + 30 + 40 > 100
    Note("next");
  });
  UntilWaiting(1);
  Note("kept goes");
  kept.reset();
  next.join();
  EXPECT_EQ(Events(), (std::vector<std::string>{"kept goes", "next"}));
}

TEST_F(WorkMemoryTest, AWaitingWorkerDoesTheShareTheRunningWorkOffers) {
  // The one pool worker is busy until the end, so only the waiting thread can take the share.
  platform::SetBackgroundWorkers(1);
  std::mutex gate;
  gate.lock();
  auto busy = platform::StartBackgroundJob(
      [&gate](const platform::BackgroundJob&) { std::lock_guard hold(gate); });
  platform::WorkMemory running = platform::ReserveWorkMemory(60, false);
  std::thread::id waiter;
  std::thread waiting([&] {
    waiter = std::this_thread::get_id();
    platform::WorkMemory m = platform::ReserveWorkMemory(60, false);
  });
  UntilWaiting(1);
  std::atomic<std::thread::id> doer{};
  auto share = platform::OfferWork([&doer] { doer = std::this_thread::get_id(); });
  // Joined from the owner after the waiting thread took it: it waits for that thread.
  while (doer.load() == std::thread::id()) QThread::msleep(1);
  share->Join();
  EXPECT_EQ(doer.load(), waiter);
  running = platform::WorkMemory();
  waiting.join();
  gate.unlock();
  busy->WaitBlocking();
}

}  // namespace
