// A log-off (a termination signal) while a box of the start-up waits for an answer: the box
// comes only once what its file holds is in, and the exit then writes no file that start-up
// has not read whole, so each keeps every good row and setting it held.
#include <QFile>
#include <csignal>
#include <map>

#include "core/lists.h"
#include "core/settings_file.h"
#include "test_startup_fixture.h"
#include "tests/support/files.h"

namespace {

using startup_test::AppFile;
using startup_test::StartupTest;
using startup_test::WaitFor;
using test_support::ReadBytes;
using test_support::WriteBytes;

const QStringList kSlides = {QStringLiteral("/s/one.png"), QStringLiteral("/s/two.png")};
const QStringList kRecords = {QStringLiteral("2026/01/0109:002026/12/3118:00"),
                              QStringLiteral("2026/02/0210:002026/11/3019:00")};
const QStringList kLinks = {QStringLiteral("/s/one.kvz"), QStringLiteral("/s/two.kvz")};
const QStringList kSounds = {QStringLiteral("/s/one.wav"), QStringLiteral("/s/two.wav")};

enum class First { kSoundList, kLinkSettings, kSettings };

// The rows of a list file's count and entries, a row with a lone LF after the first when
// `bad`.
QByteArray Rows(const QStringList& good, bool bad, const char* badRow) {
  QStringList all = good;
  if (bad) all.insert(1, QString::fromLatin1(badRow));
  QByteArray bytes = " " + QByteArray::number(all.size()) + " \r\n";
  for (const QString& row : all) bytes += row.toUtf8() + "\r\n";
  return bytes.replace('#', '\n');
}

struct LogOffCase {
  const char* name;
  First first;  // the file whose box is up: the files after it hold a bad row too
  const char* title;
};

class StartupLogOffTest : public StartupTest, public ::testing::WithParamInterface<LogOffCase> {
 protected:
  // The three files of an earlier run; from the first one on each holds a bad row.
  void WriteEarlierRun(First first) {
    core::Settings().SlideIntervalSeconds = 7;
    core::Settings().DisplayEffect = core::Effect::None;
    auto& editor = listeditor::slideListWindow();
    for (int i = 0; i < kSlides.size(); ++i) {
      editor.slideList.AddItem(kSlides[i]);
      editor.scheduleList.AddItem(kRecords[i]);
    }
    editor.slideList.AddItem(QStringLiteral("/s/l#f.png"));
    editor.scheduleList.AddItem(QString(30, QLatin1Char(' ')));
    core::Lists().CdProgram[1] = QStringLiteral("3");
    core::Lists().CdProgramCount = 1;
    ASSERT_TRUE(core::SaveSettingsFile());
    EndSession();
    const QString settings = AppFile(QStringLiteral("autstart.dat"));
    WriteBytes(settings, ReadBytes(settings).replace('#', '\n'));
    WriteBytes(AppFile(QStringLiteral("uautst.dat")),
               "KVZV3\r\n 0 \r\n 1 \r\n 0 \r\n\r\n" +
                   Rows(kLinks, first <= First::kLinkSettings, "/s/l#f.kvz"));
    WriteBytes(AppFile(QStringLiteral("wavlist.dat")),
               "WAV3.4\r\n" + Rows(kSounds, first == First::kSoundList, "/s/l#f.wav"));
  }
};

// While the box is up, what its file holds is in; SIGTERM then ends the program, which
// leaves each file start-up had not read as it was.
TEST_P(StartupLogOffTest, TheBoxComesAfterItsFileIsInAndTheExitLeavesTheUnreadFiles) {
  const LogOffCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteEarlierRun(c.first));
  std::map<std::string, QByteArray> before;
  for (const char* name : startup_test::kSettingsFiles)
    before[name] = ReadBytes(AppFile(QString::fromLatin1(name)));
  core::InstallTerminationSignalHandlers();

  bool boxSeen = false;
  std::map<std::string, QByteArray> after;
  dialogs_.OnNextCall([&](const platform::DialogCall& call) {
    boxSeen = true;
    EXPECT_EQ(call.title, QString::fromUtf8(c.title));
    switch (c.first) {
      case First::kSoundList:
        EXPECT_EQ(core::SoundEditorList().Items(), kSounds);
        EXPECT_EQ(core::Lists().SoundListCount, 2);
        break;
      case First::kLinkSettings:
        EXPECT_EQ(core::LinkEditorList().Items(), kLinks);
        EXPECT_TRUE(core::Settings().LinkRepeat);
        break;
      case First::kSettings:
        EXPECT_EQ(core::SlideListPaths().Items(), kSlides);
        EXPECT_EQ(core::SlideListSchedules().Items(), kRecords);
        EXPECT_EQ(core::Lists().CdProgramCount, 1);
        EXPECT_EQ(core::Settings().SlideIntervalSeconds, 7);
        EXPECT_EQ(core::Settings().DisplayEffect, core::Effect::None);
        break;
    }
    std::raise(SIGTERM);
    EXPECT_TRUE(WaitFor([this] { return !ends_.empty(); })) << "the signal ended nothing";
    // The files as the exit left them (here the process would be gone).
    for (const char* name : startup_test::kSettingsFiles)
      after[name] = ReadBytes(AppFile(QString::fromLatin1(name)));
  });
  Start();
  ASSERT_TRUE(boxSeen);
  ASSERT_FALSE(ends_.empty());
  EXPECT_EQ(ends_[0], core::ProgramEnd::kAfterShutdown);

  // The files after the one whose box was up are as they were; that one lost its bad row.
  const char* const kInReadingOrder[] = {"wavlist.dat", "uautst.dat", "autstart.dat"};
  for (int i = static_cast<int>(c.first) + 1; i < 3; ++i) {
    const char* name = kInReadingOrder[i];
    EXPECT_EQ(after[name], before[name]) << name;
  }
  const QByteArray read = after[kInReadingOrder[static_cast<int>(c.first)]];
  EXPECT_FALSE(read.contains("l\nf")) << read.toStdString();
  const QStringList& good = c.first == First::kSoundList      ? kSounds
                            : c.first == First::kLinkSettings ? kLinks
                                                              : kSlides;
  for (const QString& row : good)
    EXPECT_TRUE(read.contains(row.toUtf8() + "\r\n")) << row.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, StartupLogOffTest,
    ::testing::Values(LogOffCase{"SoundList", First::kSoundList, "登録できないファイル"},
                      LogOffCase{"LinkSettings", First::kLinkSettings, "登録できないファイル"},
                      LogOffCase{"Settings", First::kSettings, "登録できないファイル"}),
    [](const ::testing::TestParamInfo<LogOffCase>& info) { return std::string(info.param.name); });

}  // namespace
