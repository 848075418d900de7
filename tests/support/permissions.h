#pragma once
// Cases about file permissions (an unreadable folder, a read-only folder). Root and any
// process allowed to override permissions pass every such check, so there these cases
// skip; scripts/test-unprivileged.sh runs them again as an unprivileged user. It finds them
// by their suite's name, which ends in "PermissionTest": a case that calls this under
// another name fails, so none is left out of that run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace test_support {

constexpr const char* kPermissionSuiteSuffix = "PermissionTest";

// Whether this process is refused a file without read permission.
inline bool PermissionsApplyToUs() {
  static const bool apply = [] {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("locked")));
    const int made = ::open(path.constData(), O_CREAT | O_WRONLY, 0);
    if (made < 0) return false;
    ::close(made);
    const int opened = ::open(path.constData(), O_RDONLY);
    if (opened < 0) return true;
    ::close(opened);
    return false;
  }();
  return apply;
}

// Call first in a permission case: skips it where permissions do not apply, unless the
// unprivileged run asked for it (SLIDESHOW_UNPRIVILEGED_RUN=1), where that is a failure.
#define SKIP_UNLESS_PERMISSIONS_APPLY()                                                       \
  do {                                                                                        \
    const std::string suite_ =                                                                \
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();           \
    const std::string suffix_ = ::test_support::kPermissionSuiteSuffix;                       \
    ASSERT_TRUE(suite_.size() >= suffix_.size() &&                                            \
                suite_.compare(suite_.size() - suffix_.size(), suffix_.size(), suffix_) == 0) \
        << "a permission case belongs in a suite whose name ends in " << suffix_              \
        << ", or scripts/test-unprivileged.sh does not run it";                               \
    if (!::test_support::PermissionsApplyToUs()) {                                            \
      ASSERT_NE(qEnvironmentVariableIntValue("SLIDESHOW_UNPRIVILEGED_RUN"), 1)                \
          << "this run was meant to be unprivileged, yet permissions do not apply to it";     \
      GTEST_SKIP() << "permissions do not apply to this process (root): "                     \
                      "scripts/test-unprivileged.sh runs this case";                          \
    }                                                                                         \
  } while (false)

}  // namespace test_support
