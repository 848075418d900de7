// End to end: the first show with sound on a new account, where GStreamer has no plugin
// registry yet and scans every plugin first (minutes on a loaded machine). A plugin file of
// the test's holds that scan until the test lets it go. The show's first slide is on the
// screen while the scan runs; a log-off (SIGTERM) then ends the program with its files
// written; once the scan is over, the show's sound plays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "core/settings_file.h"
#include "core/sound_modes.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

const QRgb kSlideColour = qRgb(220, 30, 30);

// The slide's colour fills the screen's centre and corners.
bool SlideOnScreen(const QImage& image) {
  if (image.isNull()) return false;
  for (const QPoint& p : {QPoint(image.width() / 2, image.height() / 2), QPoint(4, 4),
                          QPoint(image.width() - 5, image.height() - 5)}) {
    if (!test_support::NearColour(image.pixel(p), kSlideColour, 8)) return false;
  }
  return true;
}

// Whether process `pid` has the file open.
bool ProcessHolds(qint64 pid, const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files)) {
    if (fd.symLinkTarget() == target) return true;
  }
  return false;
}

struct FirstShowCase {
  const char* name;
  bool scanEndsFirst;  // the scan is let go before the log-off: the sound must play
};

void PrintTo(const FirstShowCase& c, std::ostream* os) { *os << c.name; }

class FirstShowOnANewAccount : public ::testing::TestWithParam<FirstShowCase> {};

TEST_P(FirstShowOnANewAccount, PicturesStartAtOnceAndALogOffEndsTheProgram) {
  if (const char* tool = MissingTool({"Xvfb", "import"}))
    GTEST_SKIP() << tool << " is not installed";
  const FirstShowCase& c = GetParam();

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QStringList slides = {dataHome.path() + QStringLiteral("/slide.png")};
  ASSERT_TRUE(test_support::WriteScreenPicture(slides[0], kSlideColour));
  // One WAV repeated: the show starts it with its first slide.
  const QString sound = dataHome.path() + QStringLiteral("/bgm.wav");
  test_support::WriteToneWav(sound, 20000);
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 1;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.SoundMode = core::SoundModeOfNumber(3);
  s.RepeatWavFile = sound;
  core::SaveSettingsFile();
  core::SaveSoundListFile();
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray settingsBefore = test_support::ReadBytes(settings);
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/list.kvz"), slides);
  ASSERT_TRUE(QFile::exists(show));

  // A new account: no registry, an empty cache; the scan meets the held plugin file.
  const QString gate = dataHome.path() + QStringLiteral("/scan-gate");
  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  env.insert(QStringLiteral("XDG_CACHE_HOME"), dataHome.path() + QStringLiteral("/cache"));
  for (const char* name : {"GST_REGISTRY", "GST_REGISTRY_1_0"})
    env.insert(QString::fromLatin1(name), dataHome.path() + QStringLiteral("/registry.bin"));
  env.insert(QStringLiteral("GST_PLUGIN_PATH"), QStringLiteral(SCAN_GATE_DIR));
  env.insert(QStringLiteral("SLIDESHOW_TEST_SCAN_GATE"), gate);
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));
  // Whatever happens, the scan is let go in the end (its process then ends too).
  struct OpenGate {
    QString path;
    ~OpenGate() { QFile(path).open(QIODevice::WriteOnly); }
  } openAtEnd{gate};

  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  EXPECT_TRUE(PollUntil([&] { return SlideOnScreen(x.Screenshot(shot)); }, test_support::kHangMs))
      << "the first slide did not come while the plugin scan runs";
  ASSERT_TRUE(PollUntil([&] { return QFile::exists(gate + QStringLiteral(".reached")); },
                        test_support::kHangMs))
      << "the show's sound did not start the plugin scan";
  // The scan is held: the sound waits for it, the picture stays.
  EXPECT_FALSE(ProcessHolds(program.processId(), sound));
  EXPECT_TRUE(SlideOnScreen(x.Screenshot(shot)));

  if (c.scanEndsFirst) {
    ASSERT_TRUE(QFile(gate).open(QIODevice::WriteOnly));
    EXPECT_TRUE(
        PollUntil([&] { return ProcessHolds(program.processId(), sound); }, test_support::kHangMs))
        << "the show's sound did not start after the plugin scan";
    EXPECT_TRUE(SlideOnScreen(x.Screenshot(shot)));
  }
  ASSERT_EQ(program.state(), QProcess::Running);

  test_support::ExpectLogOffWritesTheFiles(program, appFolder, settings, settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstShowOnANewAccount,
                         ::testing::Values(FirstShowCase{"LogOffWhileThePluginScanRuns", false},
                                           FirstShowCase{"SoundFollowsThePluginScan", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
