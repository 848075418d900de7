// Times the slideshow file's writer and reader on 30000 slides with schedules, against a
// conversion of the same file from CP932 to UTF-8 by iconv's library call, in this same
// process (the file read included, no process start).
//
//   build/bench/bench_slideshow_file [slides] [rounds]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/inputs.h"
#include "core/main_window.h"
#include "core/slideshow_file.h"
#include "core/startup.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "tests/support/iconv.h"
#include "tests/support/timing.h"

namespace {

// The limit for each figure: the writer's and the reader's times, first run and steady, must each
// be at most this many times iconv's time for the same run.
constexpr double kTarget = 3.0;  // times iconv's conversion of the same file

// One conversion of the file by iconv, in milliseconds: read, converted, the result
// dropped.
double IconvMs(const QString& path) {
  // The clock starts before the file is opened, so the read counts towards iconv's time, as the
  // reader's time includes its own read.
  QElapsedTimer t;
  t.start();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const std::optional<QByteArray> out = test_support::Iconv("UTF-8", "CP932", file.readAll());
  // The time is taken before the result is checked; the converted bytes are never used.
  const double ms = t.nsecsElapsed() / 1e6;
  if (!out) {
    std::fprintf(stderr, "iconv failed\n");
    return -1;
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // An offscreen platform is used only when none was chosen already.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dataHome;
  // This is set before QApplication is built, so everything made afterwards sees the temporary
  // data folder.
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  QApplication app(argc, argv);
  mainwindow::Register();
  const int slides = argc > 1 ? std::atoi(argv[1]) : 30000;
  // At least 2 rounds, so the steady figure has one round after the first; the header prints that
  // count as rounds - 1.
  const int rounds = std::max(2, argc > 2 ? std::atoi(argv[2]) : 11);

  // The program's main window as start-up leaves it; no dialog may open.
  platform::SetDialogResponder(
      [](const platform::DialogCall&) { return platform::DialogAnswer{}; });
  core::SetProgramEndHandler([](core::ProgramEnd) {});
  core::TitlePanelTestHooks().holdSeconds = 0;
  core::Flags().TitlePanelDone = true;
  core::mainWindow();

  QStringList paths, records;
  paths.reserve(slides);
  records.reserve(slides);
  for (int i = 0; i < slides; ++i) {
    // The year cycles through 2000..2024 and the number is padded to 5 digits; for example, i = 7
    // gives 2007 and 写真00007.jpg.
    paths << QStringLiteral("/home/利用者/写真/%1年/旅行の思い出/写真%2.jpg")
                 .arg(2000 + i % 25)
                 .arg(i, 5, 10, QLatin1Char('0'));
    // Every third slide gets a 30-character schedule; for i = 3 the month is 1 + 3 = 4, giving
    // "2024/04/0109:002025/12/3118:30". The rest get 30 spaces, the same width.
    records << (i % 3 == 0 ? QStringLiteral("2024/%1/0109:002025/12/3118:30")
                                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                           : QString(30, QLatin1Char(' ')));
  }
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  editor.slideList.SetItems(paths);
  editor.scheduleList.SetItems(records);
  core::Settings().SlideIntervalSeconds = 3;
  core::Settings().DefaultSoundFile = QStringLiteral("*.wav");

  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/大きな.kvz");
  std::vector<double> saves, loads, iconvs;
  for (int r = 0; r < rounds; ++r) {
    // The path is rebuilt from `file` each round, so every round starts from the same name.
    QString path = file;
    QElapsedTimer t;
    t.start();
    core::SaveSlideshowFile(path);
    saves.push_back(t.nsecsElapsed() / 1e6);
    // A save that left no file ends the run as missing input before any read is timed.
    if (!bench::InputThere(path)) return bench::kInputMissing;

    // The opened-file folder is set to the temporary folder, with a trailing slash, before each
    // read.
    core::Paths().OpenedFileFolder = dir.path() + QLatin1Char('/');
    t.restart();
    core::LoadSlideshowFile(path);
    loads.push_back(t.nsecsElapsed() / 1e6);

    iconvs.push_back(IconvMs(path));
    if (iconvs.back() < 0) return bench::kInputMissing;
  }
  // Checked once, after the last round: the list must hold every slide, and the end index must be
  // one past the count.
  if (editor.slideList.ListCount() != slides || core::Lists().SlideEndIndex != slides + 1) {
    std::fprintf(stderr, "the file did not read back whole\n");
    return 1;
  }

  std::printf("slideshow file of %d slides with schedules: %lld bytes\n", slides,
              static_cast<long long>(QFileInfo(file).size()));
  const auto steady = test_support::SteadyMedian;
  // First-run figures are divided by the first iconv time, and steady figures by iconv's steady
  // time.
  const double conv0 = iconvs.front(), conv = steady(iconvs);
  std::printf("           first run                     steady (median of %d)     target <= 3x\n",
              rounds - 1);
  std::printf("write  %8.1f ms (%.2fx iconv)     %8.1f ms (%.2fx iconv)\n", saves.front(),
              saves.front() / conv0, steady(saves), steady(saves) / conv);
  std::printf("read   %8.1f ms (%.2fx iconv)     %8.1f ms (%.2fx iconv)\n", loads.front(),
              loads.front() / conv0, steady(loads), steady(loads) / conv);
  std::printf("iconv  %8.1f ms                   %8.1f ms   (the library call in this process)\n",
              conv0, conv);
  const bool ok = saves.front() <= kTarget * conv0 && steady(saves) <= kTarget * conv &&
                  loads.front() <= kTarget * conv0 && steady(loads) <= kTarget * conv;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
