#pragma once
// The settings an end-to-end test's program finds from an earlier run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "engine/effects.h"
#include "listeditor/slide_list_window.h"
#include "tests/support/files.h"
#include "tests/support/hang.h"

namespace test_support {

// Fresh shared state with AppFolder set and the settings of a quiet earlier run: slides
// in list order, no sound, CD, WAV wait, macro or effect, no automatic start, no notice
// before a full-screen start and no control box, the slide list empty. The caller sets
// what its run differs in and writes them with core::SaveSettingsFile.
inline core::ShowSettings& EarlierRunSettings(const QString& appFolder) {
  core::ResetAllState();
  core::Paths().AppFolder = appFolder;
  core::ShowSettings& s = core::Settings();
  s.RandomOrder = false;
  s.SoundMode = core::ShowSound::Silent;
  s.TextMacro = false;
  s.WavSync = false;
  s.DefaultSoundFile = QStringLiteral("*.wav");
  s.CdWithLinkedWav = false;
  s.CdTrackRepeat = false;
  s.CdStartTrack = QStringLiteral("1");
  s.DisplayEffect = core::Effect::None;
  s.EraseEffect = core::Effect::None;
  s.DisplaySlitCount = s.EraseSlitCount = 10;
  s.DisplayMosaicCount = s.EraseMosaicCount = 10;
  s.FullStartConfirm = false;
  s.ControlBox = false;
  s.AutoStart = false;
  s.SizeAdjustMode = core::SizeAdjust::Cover;
  listeditor::slideListWindow().slideList.Clear();
  listeditor::slideListWindow().scheduleList.Clear();
  return s;
}

// Drops the slide list window and the shared state the files were made with, so that the
// test process holds nothing of what the program is to read.
inline void ForgetSharedState() {
  if (auto* editor = listeditor::SlideListWindowIfLoaded()) editor->Unload();
  core::ResetAllState();
}

// `slides` as the slide list, each with an empty schedule line.
inline void ListSlides(const QStringList& slides) {
  for (const QString& path : slides) {
    listeditor::slideListWindow().slideList.AddItem(path);
    listeditor::slideListWindow().scheduleList.AddItem(QString(30, QLatin1Char(' ')));
  }
}

// The slideshow file `show` of `slides` with the settings as set, then the shared state
// forgotten. Returns `show`.
inline QString SaveShowOf(QString show, const QStringList& slides) {
  ListSlides(slides);
  core::SaveSlideshowFile(show);
  ForgetSharedState();
  return show;
}

// The slideshow file `show` of `slides` and an earlier run's settings for it: full screen,
// a slide every `intervalSeconds`, repeating, a picture that cannot be read removed without
// asking. The file's path; empty when the settings could not be written.
inline QString SaveRemovingShowOf(const QString& appFolder, const QString& show,
                                  const QStringList& slides, int intervalSeconds = 1) {
  core::ShowSettings& s = EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = intervalSeconds;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.ErrorEntryAutoRemove = true;
  s.Repeat = true;
  if (!core::SaveSettingsFile()) return {};
  return SaveShowOf(show, slides);
}

// A log-off (SIGTERM) to a running show: the program ends of itself, having written its
// lists and its settings (which then hold the show's slide list, unlike `settingsBefore`).
inline void ExpectLogOffWritesTheFiles(QProcess& program, const QString& appFolder,
                                       const QString& settings, const QByteArray& settingsBefore) {
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(kHangMs)) << "the program did not end after SIGTERM";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  for (const char* name : {"uautst.dat", "autstart.dat", "wavlist.dat"})
    EXPECT_FALSE(ReadBytes(appFolder + QString::fromLatin1(name)).isEmpty()) << name;
  EXPECT_NE(ReadBytes(settings), settingsBefore);
}

}  // namespace test_support
