#pragma once
// Files as the tests make and read them: bytes in, bytes out, in a folder of the case's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace test_support {

// The bytes of a file; none when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// A name in a folder that no one can read, root included: a local socket, which opening
// for reading refuses. The socket closes when the case ends; its name stays until the folder
// goes. False when it could not be made.
class UnreadableFile {
 public:
  explicit UnreadableFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return;
    std::copy(native.begin(), native.end(), address.sun_path);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    made_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~UnreadableFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;
  bool Made() const { return made_; }

 private:
  int fd_ = -1;
  bool made_ = false;
};

// A case with a temporary folder of its own.
class TempFolderTest : public ::testing::Test {
 protected:
  // Writes `bytes` as `name` in the folder; returns its path.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

}  // namespace test_support
