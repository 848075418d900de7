// The running copy's lock file: one holder at a time, the file gone with its holder's end,
// and a holder that dies counts no longer (its file is removed by the next look).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/processlock.h"
#include "tests/support/lock_holder.h"

namespace {

TEST(ProcessLockTest, OneHolderAtATimeAndTheFileGoesWithIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("copy.lock"));
  platform::ProcessLock first(path);
  ASSERT_TRUE(first.TryLock());
  EXPECT_TRUE(QFile::exists(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readLine().startsWith(QByteArray::number(QCoreApplication::applicationPid())));

  // Another holder in this same process counts as another holder.
  platform::ProcessLock second(path);
  EXPECT_FALSE(second.TryLock());
  EXPECT_TRUE(platform::LockFileHeld(path));
  EXPECT_TRUE(QFile::exists(path)) << "a held lock was removed";

  first.Unlock();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(platform::LockFileHeld(path));
  EXPECT_TRUE(second.TryLock());
  EXPECT_TRUE(platform::LockFileHeld(path));
}

// Run as a child process: holds the lock named in SLIDESHOW_TEST_LOCK until killed.
TEST(ProcessLockHelper, DISABLED_HoldLock) {
  const QString path = qEnvironmentVariable("SLIDESHOW_TEST_LOCK");
  if (path.isEmpty()) GTEST_SKIP();
  platform::ProcessLock lock(path);
  ASSERT_TRUE(lock.TryLock());
  std::printf("locked\n");
  std::fflush(stdout);
  // Held until killed, or until the test that started it is gone and its end of our
  // input closes: a fixed time would let the lock go while a slow test still needs it.
  while (std::fgetc(stdin) != EOF) {
  }
}

TEST(ProcessLockTest, ADeadHoldersFileIsStaleAndGoes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("copy.lock"));
  QProcess holder;
  test_support::HoldLockInAnotherProcess(
      holder, QStringLiteral("ProcessLockHelper.DISABLED_HoldLock"), path);
  EXPECT_TRUE(platform::LockFileHeld(path));
  platform::ProcessLock mine(path);
  EXPECT_FALSE(mine.TryLock());

  holder.kill();
  holder.waitForFinished();
  EXPECT_FALSE(platform::LockFileHeld(path));
  EXPECT_FALSE(QFile::exists(path)) << "the stale file stayed";
  EXPECT_TRUE(mine.TryLock());
}

}  // namespace
