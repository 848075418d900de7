#pragma once
// A lock held by another process: this test program run again with one of its disabled
// helper tests, which takes the lock named in SLIDESHOW_TEST_LOCK, prints "locked" and
// waits until killed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "tests/support/wait.h"

namespace test_support {

// Starts `holder` on the helper test `helperTest` ("Suite.DISABLED_Name") holding `path`,
// and returns once it holds it.
inline void HoldLockInAnotherProcess(QProcess& holder, const QString& helperTest,
                                     const QString& path) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("SLIDESHOW_TEST_LOCK"), path);
  holder.setProcessEnvironment(env);
  holder.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + helperTest,
                QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(holder.waitForStarted());
  ASSERT_TRUE(WaitFor([&holder] {
    holder.waitForReadyRead(10);
    return holder.peek(4096).contains("locked");
  }));
}

}  // namespace test_support
