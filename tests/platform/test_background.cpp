// The workers' memory budget: a reservation that does not fit beside the running work and
// the kept results waits for them, in the order reservations came (an urgent one first),
// past the budget only when nothing else runs and nothing is kept or the screen waits for
// it, and not once its job is cancelled; a waiting worker does the shares the running work
// offers. A decode whose job is cancelled stops and gives nothing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/background.h"
#include "platform/imaging.h"
#include "platform/imaging_codecs.h"
#include "tests/support/pictures.h"
#include "tests/support/timing.h"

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

// With no other work running: what is kept still counts, and what lets a reservation past
// the budget (nothing kept, or the screen waiting for it) lets it through at once.
struct AloneCase {
  const char* name;
  long long kept;
  long long bytes;
  bool urgent;
  bool waits;  // until the kept result goes, or its job is made urgent
  bool madeUrgent;
};

class AloneBeyondTheBudget : public WorkMemoryTest,
                             public ::testing::WithParamInterface<AloneCase> {};

TEST_P(AloneBeyondTheBudget, WaitsOnlyWhileWhatIsKeptWouldTakeItPastTheBudget) {
  const AloneCase& c = GetParam();
  auto kept = std::make_unique<platform::WorkMemory>();
  if (c.kept > 0) {
    *kept = platform::ReserveWorkMemory(c.kept, false);
    kept->Hold(c.kept);
  }
  platform::BackgroundJob job;
  std::thread reserving([&] {
    const platform::WorkMemory m = platform::ReserveWorkMemory(c.bytes, c.urgent, &job);
    Note(m.Reserved() ? "granted" : "left");
  });
  UntilWaiting(1);
  const std::vector<std::string> first = Events();
  if (c.madeUrgent)
    job.MakeUrgent();
  else
    kept.reset();
  reserving.join();
  EXPECT_EQ(first, c.waits ? std::vector<std::string>{} : std::vector<std::string>{"granted"});
  EXPECT_EQ(Events(), std::vector<std::string>{"granted"});
  EXPECT_EQ(platform::WorkMemoryReserved(), c.madeUrgent ? c.kept : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AloneBeyondTheBudget,
    ::testing::Values(
        // 51 kept + 71 reserved > 100: not begun merely because no other decode runs.
        AloneCase{"KeptPlusNewPastTheBudget", 51, 71, false, true, false},
        AloneCase{"KeptPlusNewWithin", 29, 71, false, false, false},
        // Larger than the budget alone: it goes when nothing else is held.
        AloneCase{"LargerThanTheBudgetNothingKept", 0, kBudget * 3, false, false, false},
        AloneCase{"LargerThanTheBudgetBesideKept", 51, kBudget * 3, false, true, false},
        // The slide waits for it: pictures kept for later slides do not hold it back.
        AloneCase{"UrgentBesideKept", 51, 71, true, false, false},
        AloneCase{"MadeUrgentWhileWaiting", 51, 71, false, true, true}),
    [](const ::testing::TestParamInfo<AloneCase>& info) { return std::string(info.param.name); });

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
  std::atomic<bool> begun{false};
  auto busy = platform::StartBackgroundJob([&gate, &begun](const platform::BackgroundJob&) {
    begun = true;
    std::lock_guard hold(gate);
  });
  // Until the worker has begun the job, the offer below would go to it first.
  while (!begun.load()) QThread::msleep(1);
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

// ---- a decode whose job is cancelled ---------------------------------------------------

enum class CancelledDecode {
  kBaselineJpeg,
  kProgressiveJpegOneWorker,
  kProgressiveJpegShared,
  kPngBands
};

class CancelledDecodeTest : public ::testing::TestWithParam<CancelledDecode> {
 protected:
  void TearDown() override { platform::SetBackgroundWorkers(1); }
};

// Runs `decode` in a job, cancelled or not once its work has begun; its picture's size.
QSize SizeDecodedInJob(bool cancel, const std::function<QImage()>& decode) {
  std::mutex gate;
  gate.lock();
  std::atomic<bool> began{false};
  QSize size(-1, -1);
  auto job = platform::StartBackgroundJob([&](const platform::BackgroundJob&) {
    began = true;
    std::lock_guard wait(gate);
    size = decode().size();
  });
  while (!began) QThread::msleep(1);
  if (cancel) job->Cancel();
  gate.unlock();
  job->WaitBlocking();
  return size;
}

TEST_P(CancelledDecodeTest, StopsWithoutAPictureWhileTheSameDecodeUncancelledGivesIt) {
  const CancelledDecode kind = GetParam();
  platform::SetBackgroundWorkers(kind == CancelledDecode::kProgressiveJpegShared ? 3 : 1);
  QTemporaryDir dir;
  const bool png = kind == CancelledDecode::kPngBands;
  const QString path =
      dir.filePath(png ? QStringLiteral("photo.png") : QStringLiteral("photo.jpg"));
  // Above the size whose progressive decode is shared with a second worker.
  const QImage photo = test_support::MakePhoto(2400, 1600);
  QByteArray bytes;
  if (kind == CancelledDecode::kBaselineJpeg || png) {
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(photo.save(&buffer, png ? "PNG" : "JPEG", 90));
  } else {
    bytes = test_support::ProgressiveJpeg(photo, false, 2, 1);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  ASSERT_TRUE(file.flush());
  file.close();
  bool refused = false;  // a PNG's: no other reader is to decode it whole
  const auto decode = [&path, png, &refused] {
    bool handled = false;
    return png ? platform::imaging_detail::DecodePngReduced(path, 600, 400, &refused)
               : platform::imaging_detail::DecodeJpegFileReduced(path, 600, 400, &handled);
  };
  EXPECT_EQ(SizeDecodedInJob(false, decode), QSize(600, 400));
  // The job was cancelled while it ran: the decode sees it at its first row and gives up.
  EXPECT_EQ(SizeDecodedInJob(true, decode), QSize(0, 0));  // a null picture
  EXPECT_EQ(refused, png);
  // Outside any job a decode is never taken for cancelled.
  EXPECT_EQ(decode().size(), QSize(600, 400));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CancelledDecodeTest,
                         ::testing::Values(CancelledDecode::kBaselineJpeg,
                                           CancelledDecode::kProgressiveJpegOneWorker,
                                           CancelledDecode::kProgressiveJpegShared,
                                           CancelledDecode::kPngBands));

}  // namespace
