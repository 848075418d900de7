// The data folder's shipped files: copied in where missing, and a file that cannot be
// copied is logged while the others still come.
#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/appfolder.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A shipped folder of two files, and a data folder of its own for the test.
class AppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    oldDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toUtf8());
    shipped_ = root_.filePath(QStringLiteral("resources"));
    ASSERT_TRUE(QDir().mkpath(shipped_));
    ASSERT_TRUE(Write(shipped_ + QStringLiteral("/Readme.txt"), "help\r\n"));
    ASSERT_TRUE(Write(shipped_ + QStringLiteral("/PB.wav"), "RIFF"));
    folder_ = platform::AppFolderPath();
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome_); }

  QTemporaryDir root_;
  QByteArray oldDataHome_;
  QString shipped_;
  QString folder_;
};

TEST_F(AppFolderTest, ShippedFilesComeOnlyWhereMissing) {
  ASSERT_TRUE(Write(folder_ + QStringLiteral("PB.wav"), "the user's own"));
  platform::InstallShippedFiles(shipped_);
  EXPECT_EQ(Read(folder_ + QStringLiteral("Readme.txt")), "help\r\n");
  EXPECT_EQ(Read(folder_ + QStringLiteral("PB.wav")), "the user's own");
}

TEST_F(AppFolderTest, AShippedFileThatCannotBeCopiedIsLoggedAndTheOthersStillCome) {
  // A name in the data folder that leads into a folder that is not there: even a user whom
  // no permission stops cannot write it.
  const QString blocked = folder_ + QStringLiteral("Readme.txt");
  ASSERT_TRUE(QFile::link(root_.filePath(QStringLiteral("gone/Readme.txt")), blocked));

  static QStringList logged;
  logged.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("slideshow.swallowed.info=true"));
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
  platform::InstallShippedFiles(shipped_);
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());

  ASSERT_EQ(logged.size(), 1) << qUtf8Printable(logged.join(QLatin1Char('\n')));
  EXPECT_TRUE(logged.first().contains(QStringLiteral("Readme.txt")))
      << qUtf8Printable(logged.first());
  EXPECT_FALSE(QFile::exists(root_.filePath(QStringLiteral("gone"))));
  EXPECT_EQ(Read(folder_ + QStringLiteral("PB.wav")), "RIFF");
}

}  // namespace
