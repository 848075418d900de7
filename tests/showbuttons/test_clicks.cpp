// Clicks on picture buttons: the link is played, started or shown by its kind, then the
// show jumps; a button without a jump leaves the choice open. And the clearing of every
// macro button at the next slide, with the show surface whole again under them.
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <tuple>
#include <utility>

#include "core/services.h"
#include "showbuttons/clicks.h"
#include "tests/showbuttons/clicks_fixture.h"
#include "tests/support/media_files.h"
#include "tests/support/wait.h"

namespace buttons_test {
namespace {

constexpr int kHangMs = 30000;  // only a hang gives up

struct LinkCase {
  const char* name;
  const char* link;  // file name beside the picture; "" none
  int jump;
  int nextSlide;  // from slide 5 of 10; a jump of 0 leaves by the other button (+3)
  bool sound, program, movie;
};

const LinkCase kLinkCases[] = {
    {"no link, forward", "", 2, 7, false, false, false},
    {"no link, back", "", -1, 4, false, false, false},
    {"no link, before the first slide", "", -9, 1, false, false, false},
    {"no link, past the last slide", "", 9, 10, false, false, false},
    {"WAV, no jump: the choice stays open", "tone.wav", 0, 8, true, false, false},
    {"program, forward", "rec.EXE", 2, 7, false, true, false},
    {"program without the EXE ending", "recorder", 1, 6, false, true, false},
    // Not a file: the link is not split into the program "recorder" and an argument.
    {"EXE link that names no file", "recorder x.EXE", 1, 6, false, false, false},
    {"MP3: nothing played", "tone.mp3", 1, 6, false, false, false},
    {"movie, then the jump", "clip.mp4", 1, 6, false, false, true},
};

class PictureClickTest : public ClicksTest {
 public:
  void SetUp() override {
    ClicksTest::SetUp();
    test_support::WriteToneWav(dir_.filePath(QStringLiteral("tone.wav")), 4000);
    test_support::CopyFixture("clip.mp4", dir_.filePath(QStringLiteral("clip.mp4")));
    test_support::CopyFixture("tone.mp3", dir_.filePath(QStringLiteral("tone.mp3")));
    record_ = dir_.filePath(QStringLiteral("started.txt"));
    QFile::remove(record_);
    for (const char* name : {"rec.EXE", "recorder"}) {
      const QString path = dir_.filePath(QString::fromLatin1(name));
      QFile script(path);
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$@\" > '" + record_.toUtf8() + "'\n");
      script.close();
      script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
  }

  QString record_;
};

class PictureClickLink : public PictureClickTest,
                         public ::testing::WithParamInterface<std::tuple<int, LinkCase>> {};

TEST_P(PictureClickLink, CarriesOutTheLinkThenJumps) {
  // Named copies, not bindings: a lambda below captures `full`.
  const int full = std::get<0>(GetParam());
  const auto& c = std::get<1>(GetParam());
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  const std::string what = std::string(c.name) + (full ? " (show screen)" : " (main window)");
  auto button = [full](int n) -> QWidget* {
    return full ? static_cast<QWidget*>(&engine::showWindow().picButtons(n))
                : &core::mainWindow().picButtons(n);
  };
  ClickWhenUp([&] { return button(1); });
  if (c.jump == 0) ClickWhenUp([&] { return button(2); });
  Run({"CURRENTX=10", QStringLiteral("PICPB01(%1,\"b.png\",\"%2\")").arg(c.jump).arg(c.link),
       "CURRENTX=100", R"(PICPB02(3,"b.png"))"});

  EXPECT_EQ(NextSlide(), c.nextSlide) << what;
  EXPECT_TRUE(core::Flags().MacroExitedEarly) << what;
  EXPECT_EQ(next_, c.jump == 0 ? 2 : 1) << what;
  EXPECT_EQ(platform::EffectSoundPlaying(), c.sound) << what;
  EXPECT_EQ(movieBeforeJump_, c.movie) << what;
  EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr) << what;
  if (c.program) {
    ASSERT_TRUE(test_support::WaitFor([&] { return QFileInfo(record_).size() > 0; }, kHangMs))
        << what;
    QFile f(record_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The link is the program itself, with no arguments.
    EXPECT_EQ(lines, QStringList({dir_.filePath(QString::fromLatin1(c.link)), "0"})) << what;
  } else {
    EXPECT_FALSE(QFile::exists(record_)) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Clicks, PictureClickLink,
                         ::testing::Combine(::testing::Values(1, 0),
                                            ::testing::ValuesIn(kLinkCases)),
                         kCaseOnSurface);

TEST_F(PictureClickTest, AMovieLinkClosesALoopingMovieFirstAndPlaysToItsEnd) {
  QPointer<engine::MovieWindow> looping;
  ClickWhenUp([&looping]() -> QWidget* {
    looping = engine::MovieWindowIfLoaded();
    return &engine::showWindow().picButtons(1);
  });
  // The movies up before the jump, in the order they came up (whether each loops); the
  // movie window serves both.
  std::vector<bool> windows;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&windows] {
    engine::MovieWindow* movie = engine::MovieWindowIfLoaded();
    if (movie && movie->isVisible() && !core::Flags().JumpRequested &&
        (windows.empty() || windows.back() != movie->player.Loop()))
      windows.push_back(movie->player.Loop());
  });
  watch.start();
  Run({R"(MOVIE("clip.mp4",2))", R"(PICPB01(1,"b.png","clip.mp4"))"});
  watch.stop();
  // The looping one, then the clicked one.
  EXPECT_EQ(windows, (std::vector<bool>{true, false}));
  EXPECT_TRUE(looping.isNull() || !looping->isVisible());
  EXPECT_EQ(engine::MovieWindowIfLoaded(), nullptr);
  EXPECT_FALSE(core::Settings().MovieLoop);
  EXPECT_EQ(NextSlide(), 6);
}

TEST_F(PictureClickTest, AJumpOutOfTheIndexRangeKeepsTheIndexAndStillEndsTheChoice) {
  ClickWhenUp([] { return &engine::showWindow().picButtons(7); });
  Run({R"(PICPB07(32767,"b.png"))"});
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 5);
  EXPECT_TRUE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(NextSlide(), 6);
}

// Counts the passes of the event loop that the macro's waits make while a run lasts and,
// at chosen passes, does what a viewer would.
class Passes {
 public:
  explicit Passes(std::function<void(int pass)> at) : at_(std::move(at)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { at_(++count_); });
    timer_.start();
  }
  int Count() const { return count_; }

 private:
  std::function<void(int)> at_;
  QTimer timer_;
  int count_ = 0;
};

void PressEscape(QWidget& w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &press);
}

// A "MENU" line with nothing to click, or a button taken away again or leading nowhere:
// the slide is held at the end of the macro until the show stops.
struct NoChoiceCase {
  const char* name;
  QStringList lines;
};

const NoChoiceCase kNoChoiceCases[] = {
    {"Menu", {"MENU"}},
    {"MenuSeven", {"MENU7(1,Seven)"}},
    {"PictureButtonTakenAway", {R"(PICPB01(2,"b.png"))", R"(PICPB01(0,""))"}},
    {"PictureButtonWithoutJumpThenMenu", {R"(PICPB01(0,"b.png"))", "MENU"}},
};

class PictureClickNoChoice : public PictureClickTest,
                             public ::testing::WithParamInterface<std::tuple<int, NoChoiceCase>> {};

TEST_P(PictureClickNoChoice, TheChoiceWaitHoldsTheSlide) {
  // Named copies, not bindings: a lambda below captures `full`.
  const int full = std::get<0>(GetParam());
  const auto& c = std::get<1>(GetParam());
  const QStringList& lines = c.lines;
  core::Flags().OperationLocked = false;
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  const std::string what = lines.join(" | ").toStdString() + (full ? " (show)" : " (window)");
  bool heldWaiting = false;
  Passes passes([&heldWaiting](int pass) {
    if (pass == 50) {
      heldWaiting = core::Flags().WaitingForChoice;
      core::Flags().ShowStopped = true;
    }
  });
  Run(lines);
  EXPECT_GE(passes.Count(), 50) << what << ": the wait ended by itself";
  EXPECT_TRUE(heldWaiting) << what;
  EXPECT_FALSE(core::Flags().MacroExitedEarly) << what;
  EXPECT_EQ(NextSlide(), 6) << what;
}

INSTANTIATE_TEST_SUITE_P(Clicks, PictureClickNoChoice,
                         ::testing::Combine(::testing::Values(1, 0),
                                            ::testing::ValuesIn(kNoChoiceCases)),
                         kCaseOnSurface);

// Under "LOCK" nothing else could end that wait: Esc stops the show there, on the show
// screen as in the main window.
class PictureClickLockedEsc : public PictureClickTest, public ::testing::WithParamInterface<int> {};

TEST_P(PictureClickLockedEsc, EndsAWaitWithNoButtonToChoose) {
  const int full = GetParam();
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  QWidget& focus = full ? static_cast<QWidget&>(engine::showWindow().showSurface)
                        : static_cast<QWidget&>(core::mainWindow());
  bool waitingBeforeEsc = false;
  Passes passes([&](int pass) {
    if (pass == 20) {
      waitingBeforeEsc = core::Flags().WaitingForChoice;
      PressEscape(focus);
    }
    if (pass == 2000) core::Flags().ShowStopped = true;  // a hang detector, not a timing
  });
  Run({"LOCK=1", "MENU"});
  EXPECT_TRUE(waitingBeforeEsc) << full;
  EXPECT_LT(passes.Count(), 2000) << full << ": Esc did not end the wait";
  EXPECT_TRUE(core::Flags().ShowStopped) << full;
  EXPECT_FALSE(core::Flags().OperationLocked) << full;
  EXPECT_FALSE(core::Flags().MacroExitedEarly) << full;
}

INSTANTIATE_TEST_SUITE_P(Clicks, PictureClickLockedEsc, ::testing::Values(1, 0),
                         [](const auto& info) { return SurfaceName(info.param); });

// With a button to choose, "LOCK" keeps Esc from ending the show; the button still jumps.
TEST_F(PictureClickTest, UnderLockEscLeavesAWaitWithAButtonToChoose) {
  bool escPressed = false;
  ClickWhenUp([&escPressed]() -> QWidget* {
    QWidget& menu = engine::showWindow().menuButtons[0];
    if (!Up(&menu)) return nullptr;
    if (!escPressed) {
      PressEscape(engine::showWindow().showSurface);
      escPressed = true;
      return nullptr;  // clicked on a later pass
    }
    return &menu;
  });
  Run({"LOCK=1", "MENU1(2,Go)"});
  EXPECT_TRUE(escPressed);
  EXPECT_FALSE(core::Flags().ShowScreenClosed);
  EXPECT_FALSE(core::Flags().ShowStopped);
  EXPECT_TRUE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(NextSlide(), 7);
}

class ClearTest : public ButtonsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearTest, EveryMacroButtonGoesAndTheShowSurfaceIsWholeUnderThePictureButtons) {
  const int full = GetParam();
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  Place(3, 50, 40);  // 40 x 30
  Place(4, 200, 100);
  Line(R"(PICPB04(0,""))");  // taken away: nothing of it to put back
  PaintOnP2(QRect(200, 100, 41, 31), kRed);
  engine::ShowWindow& s = engine::showWindow();
  core::MainWindow& mainWin = core::mainWindow();
  std::vector<QWidget*> others = {
      &s.yesButton,      &s.noButton,       &mainWin.yesButton,      &mainWin.noButton,
      &s.menuButtons[0], &s.menuButtons[4], &mainWin.menuButtons[1], &mainWin.menuButtons[3]};
  for (QWidget* w : others) w->setVisible(true);

  core::TheServices().ClearShowControls();

  for (QWidget* w : others) EXPECT_FALSE(Up(w)) << w->objectName().toStdString();
  EXPECT_FALSE(Show(3).Visible());
  EXPECT_FALSE(Window(3).Visible());
  // The slot data stays; only the exit path resets it.
  EXPECT_EQ(core::Buttons().PicButtonsShown[3], 1);
  const QColor under = full ? kYellow : kBack;
  EXPECT_TRUE(Near(At(ShowSurface(), 50, 40), under)) << full;
  EXPECT_TRUE(Near(At(ShowSurface(), 90, 70), under)) << full;  // one pixel wider and higher
  EXPECT_TRUE(Near(At(ShowSurface(), 91, 71), kBack)) << full;
  EXPECT_TRUE(Near(At(ShowSurface(), 49, 40), kBack)) << full;
  EXPECT_TRUE(Near(At(ShowSurface(), 210, 110), kRed)) << full;
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClearTest, ::testing::Values(1, 0),
                         [](const auto& info) { return SurfaceName(info.param); });

}  // namespace
}  // namespace buttons_test
