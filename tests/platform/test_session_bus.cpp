// The session bus, which accessibility needs: tried wherever D-Bus could reach or launch
// one; where it cannot, the attempt fails without launching anything, and the programs
// started later see the environment as it was.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/application.h"

namespace {

// Sets the variables D-Bus looks at for the test's length, and puts them back after.
class SessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames)
      saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    ASSERT_TRUE(runtime_.isValid() && path_.isValid());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("PATH", QFile::encodeName(path_.path()));
    if (::access("/usr/bin/dbus-launch", X_OK) == 0)
      GTEST_SKIP() << "dbus-launch is installed: a bus can always be launched here";
  }
  void TearDown() override {
    for (const auto& [name, value, set] : saved_) {
      if (set)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
  }

  static constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH"};
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QList<Saved> saved_;
  QTemporaryDir runtime_;
  QTemporaryDir path_;
};

bool ListenOn(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), name.size());
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket file stays, which is all D-Bus looks for
  return ok;
}

TEST_F(SessionBusTest, ReachableByAddressSocketOrLauncher) {
  EXPECT_FALSE(platform::SessionBusReachable());

  // A plain file named "bus" is no bus.
  QFile plain(runtime_.filePath(QStringLiteral("bus")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_FALSE(platform::SessionBusReachable());
  ASSERT_TRUE(plain.remove());
  ASSERT_TRUE(ListenOn(runtime_.filePath(QStringLiteral("bus"))));
  EXPECT_TRUE(platform::SessionBusReachable());
  ASSERT_TRUE(QFile::remove(runtime_.filePath(QStringLiteral("bus"))));

  // A launcher on the PATH, and only an executable one.
  QFile launcher(path_.filePath(QStringLiteral("dbus-launch")));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.write("#!/bin/sh\nexit 1\n");
  launcher.close();
  EXPECT_FALSE(platform::SessionBusReachable());
  ASSERT_TRUE(launcher.setPermissions(launcher.permissions() | QFile::ExeOwner));
  EXPECT_TRUE(platform::SessionBusReachable());
  ASSERT_TRUE(launcher.remove());

  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
  EXPECT_TRUE(platform::SessionBusReachable());
}

TEST_F(SessionBusTest, AnUnreachableBusLeavesTheEnvironmentAsItWas) {
  platform::ConnectSessionBus();
  EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
}

}  // namespace
