// End to end: the real program under a virtual X server plays a show whose sound names a
// file that is gone (the sound list, the repeated WAV, MIDI or MP3), or a FIFO (a slide, a
// picture's linked WAV, the default effect sound). The show goes on from slide to slide, no
// message box stops it, and SIGTERM ends the program with its files written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/sound_modes.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/colour_slides.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/media_files.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::kSlideColours;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::StartProgram;
using test_support::VirtualDisplay;

// The slide whose colour fills the screen's centre and corners; -1 for none.
int SlideOnScreen(const QImage& image) {
  if (image.isNull()) return -1;
  const QPoint points[] = {
      {image.width() / 2, image.height() / 2}, {4, 4}, {image.width() - 5, image.height() - 5}};
  int found = -1;
  for (int i = 0; i < 3; ++i) {
    bool all = true;
    for (const QPoint& p : points)
      all = all && test_support::NearColour(image.pixel(p), kSlideColours[i], 8);
    if (all) found = i;
  }
  return found;
}

// A window of that title is on the display.
bool WindowShown(const QProcessEnvironment& env, const QString& title) {
  QProcess search;
  search.setProcessEnvironment(env);
  search.start(
      QStringLiteral("xdotool"),
      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
  search.waitForFinished(test_support::kHangMs);
  return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

// A show whose sound or one of whose slides cannot be had: the sound list names a file that
// is gone; a repeated sound (WAV, MIDI, MP3) names a file that is gone; a slide "x.jpg", a
// picture's linked WAV or the default effect sound is a FIFO, which no read may open (it
// would wait for a writer for good, and the program with it).
struct GoesOnCase {
  const char* name;
  // Sets up the run in the data folder; the slides' paths may be changed.
  std::function<void(const QString& data, QStringList& slides, core::ShowSettings& s)> setUp;
  const char* refusedTitle;  // a message box that must not stop the show
  int nextSlide;             // the colour shown after the first slide
};

void PrintTo(const GoesOnCase& c, std::ostream* os) { *os << c.name; }

class ShowGoesOn : public ::testing::TestWithParam<GoesOnCase> {};

TEST_P(ShowGoesOn, FromTheFirstSlideWithoutAMessage) {
  if (const char* tool = MissingTool({"Xvfb", "import", "xdotool"}))
    GTEST_SKIP() << tool << " is not installed";
  const GoesOnCase& c = GetParam();

  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  QStringList slides;
  for (int i = 0; i < 3; ++i) {
    slides << dataHome.path() + QStringLiteral("/slide%1.png").arg(i + 1);
    ASSERT_TRUE(test_support::WriteScreenPicture(slides.last(), kSlideColours[i]));
  }
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 1;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  c.setUp(dataHome.path(), slides, s);
  core::SaveSettingsFile();
  core::SaveSoundListFile();
  const QString settings = appFolder + QStringLiteral("autstart.dat");
  const QByteArray settingsBefore = test_support::ReadBytes(settings);
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/list.kvz"), slides);
  ASSERT_TRUE(QFile::exists(show));

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  const QProcessEnvironment env = ProgramEnvironment(x.Display(), dataHome.path());
  QProcess program;
  ASSERT_TRUE(StartProgram(program, QStringLiteral(SLIDESHOW_BIN), env, {show}));

  // The first slide, then the next one whole on the screen.
  const QString shot = dataHome.path() + QStringLiteral("/shot.png");
  bool sawFirst = false;
  const bool sawNext = PollUntil(
      [&] {
        const int slide = SlideOnScreen(x.Screenshot(shot));
        sawFirst = sawFirst || slide == 0;
        return sawFirst && slide == c.nextSlide;
      },
      test_support::kHangMs);
  EXPECT_TRUE(sawFirst) << "the show did not start";
  EXPECT_TRUE(sawNext) << "the show did not get past its first slide";
  EXPECT_FALSE(WindowShown(env, QString::fromUtf8(c.refusedTitle)));
  EXPECT_EQ(program.state(), QProcess::Running);

  test_support::ExpectLogOffWritesTheFiles(program, appFolder, settings, settingsBefore);
}

void MakeFifo(const QString& path) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// The first slide's linked WAV is a FIFO in `mode`; `more` sets what the mode needs besides.
GoesOnCase LinkedWavFifo(const char* name, short mode, const char* title,
                         std::function<void(const QString&, core::ShowSettings&)> more = {}) {
  return {name,
          [mode, more](const QString& data, QStringList& slides, core::ShowSettings& s) {
            s.SoundMode = core::SoundModeOfNumber(mode);
            MakeFifo(slides[0].left(slides[0].size() - 3) + QStringLiteral("wav"));
            if (more) more(data, s);
          },
          title, 1};
}

// The repeated sound of `mode` set to a file that is gone.
GoesOnCase RepeatedSoundGone(const char* name, short mode, QString core::ShowSettings::*file,
                             const char* title) {
  return {name,
          [mode, file](const QString& data, QStringList&, core::ShowSettings& s) {
            s.SoundMode = core::SoundModeOfNumber(mode);
            s.*file = data + QStringLiteral("/gone.file");
          },
          title, 1};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowGoesOn,
    ::testing::Values(
        GoesOnCase{"SoundListWithAMissingFile",
                   [](const QString& data, QStringList&, core::ShowSettings& s) {
                     // The list mode; its first entry is gone, its second is there.
                     s.SoundMode = core::ShowSound::SoundList;
                     const QString present = data + QStringLiteral("/present.wav");
                     test_support::WriteToneWav(present, 3000);
                     core::Lists().SoundListEntries[1] = data + QStringLiteral("/gone.wav");
                     core::Lists().SoundListEntries[2] = present;
                     core::Lists().SoundListCount = 2;
                   },
                   "WAV.MIDリストファイル読込エラー", 1},
        RepeatedSoundGone("RepeatedWavGone", 3, &core::ShowSettings::RepeatWavFile,
                          "WAVファイル読込エラー"),
        RepeatedSoundGone("RepeatedMidiGone", 4, &core::ShowSettings::RepeatMidiFile,
                          "MIDIファイル読込エラー"),
        RepeatedSoundGone("RepeatedMp3Gone", 8, &core::ShowSettings::RepeatMp3File,
                          "MP3ファイル読込エラー"),
        GoesOnCase{"AFifoNamedLikeAPicture",
                   [](const QString& data, QStringList& slides, core::ShowSettings& s) {
                     // The second slide is a FIFO; an unreadable slide leaves the list.
                     slides[1] = data + QStringLiteral("/x.jpg");
                     MakeFifo(slides[1]);
                     s.ErrorEntryAutoRemove = true;
                   },
                   "画像ファイル読込エラー", 2},
        LinkedWavFifo("AFifoAsTheLinkedWavOfThePictureWavMode", 1, "WAVファイル読込エラー"),
        LinkedWavFifo("AFifoAsTheLinkedWavBesideTheSoundList", 6, "WAV.MIDリストファイル読込エラー",
                      [](const QString& data, core::ShowSettings& s) {
                        // The list's first entry is there, its second is gone.
                        s.SoundListWithLinkedWav = true;
                        const QString present = data + QStringLiteral("/bgm.wav");
                        test_support::WriteToneWav(present, 3000);
                        core::Lists().SoundListEntries[1] = present;
                        core::Lists().SoundListEntries[2] = data + QStringLiteral("/gone.wav");
                        core::Lists().SoundListCount = 2;
                      }),
        LinkedWavFifo("AFifoAsTheLinkedWavBesideTheMp3", 9, "MP3ファイル読込エラー"),
        GoesOnCase{"AFifoAsTheDefaultEffectSound",
                   [](const QString& data, QStringList&, core::ShowSettings& s) {
                     // No picture has a WAV: the default stands in for each.
                     s.SoundMode = core::SoundModeOfNumber(9);
                     s.DefaultSoundFile = data + QStringLiteral("/effect.wav");
                     MakeFifo(s.DefaultSoundFile);
                   },
                   "WAVファイル読込エラー", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
