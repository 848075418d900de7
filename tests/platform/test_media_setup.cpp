// The media libraries' one-time set-up (GStreamer's plugin scan on a new account) runs
// beside the interface: a file played meanwhile reads as playing, the event loop goes on,
// and the file starts once the set-up is over, unless it was let go meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/effectsound.h"
#include "platform/media_module.h"
#include "platform/mediaplayer.h"
#include "tests/support/media_files.h"

namespace {

using platform::MediaPlayer;
using test_support::HeldSetUp;
using test_support::WaitUntil;

constexpr int kHangMs = 30000;

// The event loop runs: a queued call is delivered.
bool EventLoopRuns() {
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  return WaitUntil([&] { return ran; }, kHangMs);
}

// A sound alone, and a movie shown in a widget: the two kinds of player.
struct WayIn {
  const char* name;
  bool movie;
};

class MediaSetUpAside : public ::testing::TestWithParam<WayIn> {
 protected:
  void SetUp() override {
    test_support::WriteToneWav(dir_.filePath("tone.wav"), 300);
    window_.resize(160, 120);
  }
  // A player of this kind, its file set, not started.
  std::unique_ptr<MediaPlayer> Player() {
    auto p = std::make_unique<MediaPlayer>();
    if (GetParam().movie) p->CreateVideoWidget(&window_)->resize(160, 120);
    p->SetAutoStart(false);
    p->SetURL(File());
    return p;
  }
  QString File() const {
    return GetParam().movie ? QStringLiteral(FIXTURES_DIR "/clip.mp4") : dir_.filePath("tone.wav");
  }
  QTemporaryDir dir_;
  QWidget window_;
};

TEST_P(MediaSetUpAside, TheFileReadsPlayingAndStartsOnceTheSetUpIsOver) {
  HeldSetUp setUp;
  auto p = Player();
  p->Play();
  EXPECT_EQ(p->PlayState(), platform::kPlayStatePlaying);
  EXPECT_TRUE(EventLoopRuns());
  EXPECT_EQ(p->PlayState(), platform::kPlayStatePlaying);
  EXPECT_FALSE(p->PlaybackBegun());
  // Paused and played again meanwhile: still one file, started once.
  p->Pause();
  EXPECT_EQ(p->PlayState(), platform::kPlayStatePaused);
  p->Play();
  setUp.Open();
  EXPECT_TRUE(WaitUntil([&] { return p->PlaybackBegun(); }, kHangMs))
      << "error: " << p->Error().toStdString();
  EXPECT_TRUE(WaitUntil([&] { return p->PlayState() == platform::kPlayStateStopped; }, kHangMs));
  EXPECT_TRUE(p->Error().isEmpty()) << p->Error().toStdString();
}

// What the user does while the set-up runs decides what plays once it is over.
struct MeanwhileCase {
  const char* name;
  std::function<void(MediaPlayer&)> meanwhile;
  int stateAfter;
};

TEST_P(MediaSetUpAside, AFileLetGoMeanwhileNeverStarts) {
  const MeanwhileCase cases[] = {
      {"stopped", [](MediaPlayer& p) { p.Stop(); }, platform::kPlayStateStopped},
      {"closed", [](MediaPlayer& p) { p.Close(); }, platform::kPlayStateUndefined},
      {"paused", [](MediaPlayer& p) { p.Pause(); }, platform::kPlayStatePaused},
  };
  for (const MeanwhileCase& c : cases) {
    HeldSetUp setUp;
    auto p = Player();
    p->Play();
    c.meanwhile(*p);
    setUp.Open();
    ASSERT_TRUE(setUp.WaitUntilOver()) << c.name;
    // A file started now would be loading: give it the events a start needs.
    EXPECT_TRUE(EventLoopRuns());
    EXPECT_EQ(p->PlayState(), c.stateAfter) << c.name;
    EXPECT_FALSE(p->PlaybackBegun()) << c.name;
    EXPECT_EQ(p->PositionMs(), 0) << c.name;
  }
}

// A player that waited for the set-up and went meanwhile: what it asked for at the set-up's
// end is not run (a waiter of the test's own, gone alike, shows it), and a player that
// waited beside it still starts.
TEST_P(MediaSetUpAside, APlayerGoneMeanwhileIsNotTouched) {
  HeldSetUp setUp;
  bool goneAsked = false;
  {
    auto gone = Player();
    gone->Play();
    QObject context;
    EXPECT_FALSE(platform::media_detail::MediaLibrariesReady(&context, [&] { goneAsked = true; }));
  }
  auto kept = Player();
  kept->Play();
  setUp.Open();
  EXPECT_TRUE(setUp.WaitUntilOver());
  EXPECT_TRUE(WaitUntil([&] { return kept->PlaybackBegun(); }, kHangMs))
      << "error: " << kept->Error().toStdString();
  EXPECT_FALSE(goneAsked) << "the end of the set-up ran what a gone waiter asked for";
}

// A set-up still running when the next hold begins (a case before it left one running)
// ends without ending the one held now: the files wait for the hold alone.
TEST_P(MediaSetUpAside, ASetUpLeftRunningNeverEndsTheOneHeldAfterIt) {
  auto earlier = std::make_unique<HeldSetUp>();
  auto first = Player();
  first->Play();
  HeldSetUp now;
  auto second = Player();
  second->Play();
  earlier->Open();
  ASSERT_TRUE(WaitUntil([&] { return earlier->WorkEnded(); }, kHangMs));
  // The earlier set-up's end is delivered by the event loop.
  EXPECT_TRUE(EventLoopRuns());
  EXPECT_TRUE(EventLoopRuns());
  QObject context;
  EXPECT_FALSE(platform::media_detail::MediaLibrariesReady(&context, [] {}))
      << "the earlier set-up's end ended the one held now";
  EXPECT_FALSE(first->PlaybackBegun());
  EXPECT_FALSE(second->PlaybackBegun());
  now.Open();
  for (MediaPlayer* p : {first.get(), second.get()})
    EXPECT_TRUE(WaitUntil([&] { return p->PlaybackBegun(); }, kHangMs))
        << "error: " << p->Error().toStdString();
}

TEST_P(MediaSetUpAside, ANewFileSetMeanwhileIsTheOneThatPlays) {
  HeldSetUp setUp;
  auto p = Player();
  p->Play();
  const QString other = dir_.filePath("missing.wav");
  p->SetURL(other);
  p->Play();  // a name that is gone fails at once, set-up or not
  EXPECT_EQ(p->PlayState(), platform::kPlayStateStopped);
  EXPECT_FALSE(p->Error().isEmpty());
  p->SetURL(File());
  p->Play();
  setUp.Open();
  EXPECT_TRUE(WaitUntil([&] { return p->PlaybackBegun(); }, kHangMs))
      << "error: " << p->Error().toStdString();
  EXPECT_EQ(p->URL(), File());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MediaSetUpAside,
                         ::testing::Values(WayIn{"Sound", false}, WayIn{"Movie", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An effect sound goes through a player too: a waiting one returns once it has sounded,
// the events running meanwhile.
TEST(MediaSetUpAsideEffect, AnEffectSoundThatWaitsPlaysOnceTheSetUpIsOver) {
  QTemporaryDir dir;
  const QString tone = dir.filePath("effect.wav");
  test_support::WriteToneWav(tone, 200);
  HeldSetUp setUp;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    opened = true;
    EXPECT_TRUE(platform::EffectSoundPlaying());
    setUp.Open();
  });
  EXPECT_TRUE(platform::PlayEffectSound(tone, platform::kEffectWaitForEnd));
  EXPECT_TRUE(opened);
  EXPECT_FALSE(platform::EffectSoundPlaying());
  EXPECT_GT(platform::EffectSoundPositionMs(), 0);
}

}  // namespace
