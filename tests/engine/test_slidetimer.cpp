// The slide timer's tick: the next slide at each tick, the end of the list (stop or
// repeat), the interval rule, the reload of a changed slideshow file, link-list chaining,
// and a show the timer carries over slides it passes over.
#include <gtest/gtest.h>

#include "core/slideshow_file.h"
#include "engine/main_window_show.h"
#include "engine/slidetimer.h"
#include "test_slideplayer_fixture.h"

namespace {

using namespace slideplayer_test;

class SlideTimerTest : public MainWindowShowTest {
 protected:
  static void Start() { engine::onStartClicked(); }
  static void Tick() { engine::onSlideTimerTick(); }
  static core::MainWindow& F() { return core::mainWindow(); }
  static short Index() { return core::Lists().CurrentSlideIndex; }

  // A slideshow file of `paths`, written as the editor's 保存 writes it, and opened.
  QString SaveAndOpen(const QString& name, const QStringList& paths) {
    SetSlides(paths);
    QString path = dir_.filePath(name);
    core::Paths().DistributionSave = false;
    core::SaveSlideshowFile(path);
    core::Paths().OpenedFileFolder = dir_.path() + QLatin1Char('/');
    core::LoadSlideshowFile(path);
    return path;
  }

  static void ExpectStopped(const char* where) {
    const core::MainWindow& f = F();
    EXPECT_TRUE(core::Flags().ShowStopped) << where;
    EXPECT_FALSE(core::Flags().ShowRunning) << where;
    EXPECT_FALSE(core::Flags().PlayStarted) << where;
    EXPECT_EQ(Index(), 0) << where;
    EXPECT_FALSE(f.slideTimer.Enabled()) << where;
    EXPECT_TRUE(f.startButton.Enabled()) << where;
    EXPECT_TRUE(f.fullScreenButton.Enabled()) << where;
    EXPECT_FALSE(f.pauseButton.Enabled()) << where;
    EXPECT_FALSE(f.stopButton.Enabled()) << where;
    EXPECT_FALSE(f.previousSlideButton.Enabled()) << where;
    EXPECT_FALSE(f.nextSlideButton.Enabled()) << where;
    EXPECT_TRUE(f.slideListButton.Enabled()) << where;
    EXPECT_TRUE(f.settingsMenu.Visible()) << where;
    EXPECT_TRUE(PreviewPicture().isNull()) << where;
  }
};

TEST_F(SlideTimerTest, EachTickShowsTheNextSlideUntilTheListEnds) {
  SetSlides(MakeSlides(3));
  Start();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(Index(), 2);
  EXPECT_TRUE(F().slideTimer.Enabled());
  for (int slide = 2; slide <= 3; ++slide) {
    Tick();
    EXPECT_EQ(PreviewSlide(), slide);
    EXPECT_EQ(Index(), slide + 1);
    EXPECT_TRUE(F().slideTimer.Enabled());
    EXPECT_EQ(F().slideTimer.Interval(), 3000);
  }
  Tick();
  ExpectStopped("end of the list");
}

TEST_F(SlideTimerTest, WithRepeatTheListStartsAgainInTheSameTick) {
  core::Settings().Repeat = true;
  SetSlides(MakeSlides(2));
  Start();
  Tick();
  EXPECT_EQ(PreviewSlide(), 2);
  Tick();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(Index(), 2);
  EXPECT_TRUE(F().slideTimer.Enabled());
  EXPECT_TRUE(core::Flags().ShowRunning);
}

TEST_F(SlideTimerTest, AListOfOneSlideEndsAtTheFirstTick) {
  SetSlides(MakeSlides(1));
  Start();
  EXPECT_EQ(PreviewSlide(), 1);
  Tick();
  ExpectStopped("one slide");
}

TEST_F(SlideTimerTest, ASkippedSlideFollowsAfterOneMillisecondForOneTickOnly) {
  SetSlides(MakeSlides(3), {QString(), QStringLiteral("2030/01/0100:00") + QString(15, ' ')});
  Start();
  Tick();
  EXPECT_EQ(PreviewSlide(), 1);  // slide 2 lies in the future
  EXPECT_EQ(F().slideTimer.Interval(), 1);
  EXPECT_TRUE(F().slideTimer.Enabled());
  Tick();
  EXPECT_EQ(PreviewSlide(), 3);
  EXPECT_EQ(F().slideTimer.Interval(), 3000);
}

TEST_F(SlideTimerTest, AForcedListEndFinishesTheListInItsMiddle) {
  SetSlides(MakeSlides(3));
  Start();
  core::Sound().ListEndForced = true;
  Tick();
  EXPECT_FALSE(core::Sound().ListEndForced);
  ExpectStopped("forced end");
}

TEST_F(SlideTimerTest, AnEmptyListTicksWithoutEffect) {
  SetSlides({});
  core::Flags().ShowRunning = true;
  core::Lists().CurrentSlideIndex = 1;
  F().slideTimer.SetEnabled(true);
  Tick();
  EXPECT_FALSE(core::Flags().ShowStopped);
  EXPECT_EQ(Index(), 1);
  EXPECT_TRUE(F().slideTimer.Enabled());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SlideTimerTest, EndRequestedByASlideStopsTheShow) {
  core::Settings().ErrorEntryAutoRemove = false;
  const QString bad = Write(QStringLiteral("bad.png"), QByteArray("not a picture"));
  SetSlides({MakeSlides(1)[0], bad});
  Start();
  dialogs_->Answer(platform::kAnswerNo);
  Tick();
  EXPECT_FALSE(core::Flags().ShowEndRequested);
  ExpectStopped("answered no");
}

TEST_F(SlideTimerTest, AChangedSlideshowFileIsReadAgainFromSlideOne) {
  const QStringList first = MakeSlides(2);
  const QString file = SaveAndOpen(QStringLiteral("show.kvz"), first);
  Start();
  Tick();
  EXPECT_EQ(PreviewSlide(), 2);

  // Another program writes the file anew: three other slides.
  const QStringList second = MakeSlides(5).mid(2);
  SetSlides(second);
  QString path = file;
  core::SaveSlideshowFile(path);
  // The show still holds the old list and the stamp it read.
  core::Paths().SlideshowFileTime = QStringLiteral("an older stamp");
  core::Lists().SlidePaths.Erase();
  core::Lists().SlidePaths[1] = first[0];
  core::Lists().SlidePaths[2] = first[1];
  core::Lists().SlideEndIndex = 3;

  Tick();
  EXPECT_EQ(PreviewSlide(), 3);  // the new slide 1
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(core::Lists().SlideEndIndex, 4);
  EXPECT_EQ(core::Paths().SlideshowFileTime, core::FileDateTimeText(file));
  EXPECT_TRUE(F().slideTimer.Enabled());
}

TEST_F(SlideTimerTest, AVanishedSlideshowFileWarnsOnceWithTheTimerOff) {
  const QString file = SaveAndOpen(QStringLiteral("show.kvz"), MakeSlides(3));
  Start();
  ASSERT_TRUE(QFile::remove(file));
  bool timerOnDuringWarning = true;
  dialogs_->OnNextCall(
      [&](const platform::DialogCall&) { timerOnDuringWarning = F().slideTimer.Enabled(); });
  Tick();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], file + QStringLiteral("\r\nこのファイル名は適合しません。"));
  EXPECT_FALSE(timerOnDuringWarning);
  EXPECT_TRUE(core::Paths().SlideshowFileTime.isEmpty());
  Tick();
  EXPECT_EQ(Messages().size(), 1);
}

TEST_F(SlideTimerTest, ALinkRunGoesOnWithTheNextFileAndEndsAfterTheLast) {
  const QStringList slides = MakeSlides(3);
  const QString a = SaveAndOpen(QStringLiteral("a.kvz"), {slides[0]});
  const QString b = SaveAndOpen(QStringLiteral("b.kvz"), {slides[1], slides[2]});
  core::LoadSlideshowFile(a);
  core::ListState& lists = core::Lists();
  lists.LinkListEntries[1] = a;
  lists.LinkListEntries[2] = b;
  lists.LinkEndIndex = 3;
  lists.LinkPosition = 2;  // a.kvz is loaded
  lists.LinkRunActive = true;
  // a.kvz's only slide has been shown.
  core::Flags().ShowRunning = true;
  core::Flags().ShowStopped = false;
  lists.CurrentSlideIndex = 2;
  F().startButton.SetEnabled(false);

  Tick();
  EXPECT_EQ(PreviewSlide(), 2);  // b.kvz's first slide
  EXPECT_EQ(lists.LinkPosition, 3);
  EXPECT_EQ(lists.SlideEndIndex, 3);
  EXPECT_EQ(Index(), 2);
  EXPECT_TRUE(F().slideTimer.Enabled());
  Tick();
  EXPECT_EQ(PreviewSlide(), 3);

  // With the link list repeated a.kvz comes again.
  core::Settings().LinkRepeat = true;
  Tick();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(lists.LinkPosition, 2);

  // Without repetition the show ends after the last file: the main window comes back.
  core::Settings().LinkRepeat = false;
  lists.LinkPosition = 3;
  F().Hide();
  Tick();
  EXPECT_TRUE(F().isVisible());
  EXPECT_EQ(engine::ShowWindowIfLoaded() == nullptr || engine::ShowWindowIfLoaded()->IsClosed(),
            true);
}

TEST_F(SlideTimerTest, ARefusedLinkFileEndsTheRunWithTheTimerOff) {
  const QString bad = Write(QStringLiteral("bad.kvz"), QByteArray("not a slideshow file\r\n"));
  core::ListState& lists = core::Lists();
  SetSlides(MakeSlides(1));
  lists.LinkListEntries[1] = bad;
  lists.LinkEndIndex = 2;
  lists.LinkPosition = 1;
  lists.LinkRunActive = true;
  core::Flags().ShowRunning = true;
  lists.CurrentSlideIndex = 2;
  F().slideTimer.SetEnabled(true);
  Tick();
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_FALSE(F().slideTimer.Enabled());
  EXPECT_FALSE(core::Flags().ShowEndRequested);
}

TEST_F(SlideTimerTest, TheLineDelayTimerOnlyClearsItsFlag) {
  core::Flags().LineDelayWaiting = true;
  engine::onLineDelayTimerTick();
  EXPECT_FALSE(core::Flags().LineDelayWaiting);
  engine::onLineDelayTimerTick();
  EXPECT_FALSE(core::Flags().LineDelayWaiting);
}

// The show's timer, wired as the program wires it, carries the show: at its tick (what the
// running timer emits once an interval has passed) a slide that lies in the future asks for
// the next tick at once, and the timer itself then passes over slides 2 and 3 to slide 4.
// The interval is long, so that no tick of a whole interval comes between the steps.
TEST_F(SlideTimerTest, TheTimerCarriesTheShowOverSkippedSlides) {
  engine::ConnectShowHandlers(F());
  core::Settings().SlideIntervalSeconds = 60;
  const QString future = QStringLiteral("2030/01/0100:00") + QString(15, ' ');
  SetSlides(MakeSlides(4), {QString(), future, future, QString()});
  F().startButton.DoClick();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_TRUE(F().slideTimer.IsRunning());
  EXPECT_EQ(F().slideTimer.Interval(), 60000);
  emit F().slideTimer.Tick();
  EXPECT_EQ(PreviewSlide(), 1);
  EXPECT_EQ(F().slideTimer.Interval(), 1);  // slide 2 passed over: the next tick at once
  EXPECT_TRUE(F().slideTimer.IsRunning());
  EXPECT_TRUE(WaitFor([] { return PreviewSlide() == 4; }, 60000));
  EXPECT_EQ(F().slideTimer.Interval(), 60000);
  EXPECT_TRUE(F().slideTimer.IsRunning());
  F().stopButton.DoClick();
  ExpectStopped("STOP");
}

}  // namespace
