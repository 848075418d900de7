// A program file not read whole is left as it is on disk by every save, whatever spelling of
// its path the save is given.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/list_file.h"
#include "platform/dialogs.h"
#include "platform/ending.h"
#include "platform/textfile.h"

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool Save(const QString& path) {
  return core::SaveListFile(path, [](platform::TextFile& file) { file.PrintNumber(2); });
}

TEST(ProgramFileMarks, AHeldFileIsKeptWhateverSpellingTheSaveIsGiven) {
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString folder = dir.path();
  ASSERT_TRUE(QFile::link(folder, folder + "-link"));
  const QString path = folder + "/autstart.dat";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\r\n");
  }
  platform::HoldUntilReadWhole(path);
  const QString spellings[] = {path, folder + "/./autstart.dat", folder + "//autstart.dat",
                               folder + "/../" + QDir(folder).dirName() + "/autstart.dat",
                               folder + "-link/autstart.dat"};
  for (const QString& spelling : spellings) {
    SCOPED_TRACE(spelling.toStdString());
    EXPECT_TRUE(platform::AwaitingReadWhole(spelling));
    EXPECT_FALSE(Save(spelling));
    EXPECT_EQ(Contents(path), "1\r\n");
  }
  // Read whole under one spelling: a save under another writes it.
  platform::MarkReadWhole(folder + "//autstart.dat");
  EXPECT_TRUE(Save(folder + "/./autstart.dat"));
  EXPECT_EQ(Contents(path).trimmed(), "2");
  EXPECT_TRUE(dialogs.Calls().empty());
  QFile::remove(folder + "-link");
}

// A file held while it is missing is the same file once something has made it.
TEST(ProgramFileMarks, AFileHeldWhileMissingIsHeldOnceItIsThere) {
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString path = dir.path() + "/wavlist.dat";
  platform::HoldUntilReadWhole(dir.path() + "/./wavlist.dat");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\r\n");
  }
  EXPECT_FALSE(Save(path));
  EXPECT_EQ(Contents(path), "0\r\n");
  platform::MarkReadWhole(path);
  EXPECT_FALSE(platform::AwaitingReadWhole(dir.path() + "/./wavlist.dat"));
}

}  // namespace
