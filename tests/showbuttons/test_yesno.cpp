// The Yes/No question: the pair on the current text row, the wait for the answer, the
// jump of the answer or the macro going on, on both surfaces; another button's jump
// ending the question; lines that cannot be read.
#include <tuple>

#include "showbuttons/yesno.h"
#include "tests/showbuttons/clicks_fixture.h"
#include "tests/support/case_name.h"

namespace buttons_test {
namespace {

// Row given to Handle in SetUp; a line dispatched there sets wentOn_, the sign that the macro went
// past the question.
constexpr int kDecorationRow = 69;

class YesNoTest : public ClicksTest {
 public:
  // Clears wentOn_ for each case; the handler consumes its line after marking it.
  void SetUp() override {
    ClicksTest::SetUp();
    wentOn_ = false;
    Handle(kDecorationRow, [this] {
      wentOn_ = true;
      macro::ConsumeLine();
    });
  }
  // Show window's pair when full is nonzero, main window's otherwise, so the 0 and 1 parameters
  // pass straight in.
  QWidget* Answer(bool full, bool yes) {
    if (full) return yes ? &engine::showWindow().yesButton : &engine::showWindow().noButton;
    return yes ? &core::mainWindow().yesButton : &core::mainWindow().noButton;
  }
  bool wentOn_ = false;  // the line after the question ran
};

struct AnswerCase {
  const char* line;
  int from;
  bool yes;
  int next;  // the slide shown next
  bool goesOn;
};

// From 5, YESNOPB(1,-1) gives 6 on yes and 4 on no; a 0 answer lets the macro go on with 6 next,
// and 3 on no gives 8; from 10 a +1 stays at 10, and from 5 a -10 stops at 1; the lower-case name
// reads the same.
const AnswerCase kAnswerCases[] = {
    {"YESNOPB(1,-1)", 5, true, 6, false},  {"YESNOPB(1,-1)", 5, false, 4, false},
    {"YESNOPB(0,3)", 5, true, 6, true},    {"YesNoPB(0,3)", 5, false, 8, false},
    {"YESNOPB(1,1)", 10, true, 10, false}, {"YESNOPB(1,1)", 10, false, 10, false},
    {"YESNOPB(-10,0)", 5, true, 1, false}, {"YESNOPB(32767,0)", 5, true, 6, false},
};

class YesNoAnswer : public YesNoTest,
                    public ::testing::WithParamInterface<std::tuple<int, AnswerCase>> {};

TEST_P(YesNoAnswer, JumpsByItsNumberOrTheMacroGoesOn) {
  // Named copies, not bindings: a lambda below captures `full`.
  const int full = std::get<0>(GetParam());
  const auto& c = std::get<1>(GetParam());
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  core::Lists().CurrentSlideIndex = static_cast<short>(c.from);
  // The lambda looks the button up only when it is up; yes is copied out of the case.
  ClickWhenUp([this, full, yes = c.yes] { return Answer(full, yes); });
  Run({c.line, "KAGE=1"});
  const std::string what = std::string(c.line) + (c.yes ? " yes " : " no ") + char('0' + full);
  EXPECT_EQ(NextSlide(), c.next) << what;
  EXPECT_EQ(wentOn_, c.goesOn) << what;
  // A jump ends the macro early, so the flag is set exactly when the macro does not go on.
  EXPECT_EQ(core::Flags().MacroExitedEarly, !c.goesOn) << what;
  // After the answer no pair is left up on either window.
  for (bool yes : {true, false}) {
    EXPECT_FALSE(Up(Answer(0, yes))) << what;
    EXPECT_FALSE(Up(Answer(1, yes))) << what;
  }
  if (full) {
    // Where the pair stood, the show surface shows its background copy again.
    EXPECT_TRUE(Near(At(ShowSurface(), 0, 0), kYellow)) << what;
    EXPECT_TRUE(Near(At(ShowSurface(), 85, 24), kYellow)) << what;
  }
}

// Each case runs full screen (1), then on the main window; names join the line, the answer and the
// surface.
INSTANTIATE_TEST_SUITE_P(YesNo, YesNoAnswer,
                         ::testing::Combine(::testing::Values(1, 0),
                                            ::testing::ValuesIn(kAnswerCases)),
                         [](const auto& info) {
                           const AnswerCase& c = std::get<1>(info.param);
                           return test_support::CaseName(c.line) + (c.yes ? "_Yes_" : "_No_") +
                                  SurfaceName(std::get<0>(info.param));
                         });

// With the picture at (30, 0), CURRENTX 20 puts Yes at 50 and No at 95 on the show surface, both
// 41 by 25 on row 40; the main window has them at 20 and 65, unshifted. No with 2 leads to 7, one
// past the 6 reached without a jump.
TEST_F(YesNoTest, ThePairStandsOnTheTextRowAndTheCursorComesBack) {
  // Text placed from the picture's corner at (30, 0).
  core::Settings().TextOriginScreen = false;
  core::Surfaces().PictureLeft = 30;
  core::Surfaces().PictureTop = 0;
  core::Flags().CursorHidden = true;
  std::vector<QRect> show, window;
  // The rects are read while the pair is up, and by reference, so the test body sees them after
  // Run.
  ClickWhenUp([this, &show, &window] {
    engine::ShowWindow& s = engine::showWindow();
    core::MainWindow& f = core::mainWindow();
    show = {showbuttons::PixelRect(s.yesButton), showbuttons::PixelRect(s.noButton)};
    window = {showbuttons::PixelRect(f.yesButton), showbuttons::PixelRect(f.noButton)};
    return Answer(true, false);
  });
  Run({"CURRENTX=20", "CURRENTY=40", "YESNOPB(1,2)"});
  EXPECT_EQ(show, std::vector<QRect>({QRect(50, 40, 41, 25), QRect(95, 40, 41, 25)}));
  EXPECT_EQ(window, std::vector<QRect>({QRect(20, 40, 41, 25), QRect(65, 40, 41, 25)}));
  EXPECT_FALSE(core::Flags().CursorHidden);
  EXPECT_EQ(NextSlide(), 7);
}

// The lambda returns nullptr until Yes is up, then picture button 2, whose -2 jump wins: slide 3,
// both answers overruled, the macro stopped, and row 100, where CURRENTY put the pair, shows the
// background again.
TEST_F(YesNoTest, APictureButtonsJumpEndsTheQuestion) {
  ClickWhenUp([]() -> QWidget* {
    engine::ShowWindow& s = engine::showWindow();
    return Up(&s.yesButton) ? &s.picButtons(2) : nullptr;
  });
  Run({R"(PICPB02(-2,"b.png"))", "CURRENTY=100", "YESNOPB(1,1)", "KAGE=1"});
  EXPECT_EQ(NextSlide(), 3);
  EXPECT_EQ(core::Flags().YesPressed, core::AnswerPress::OverruledByJump);
  EXPECT_EQ(core::Flags().NoPressed, core::AnswerPress::OverruledByJump);
  EXPECT_FALSE(wentOn_);
  EXPECT_TRUE(Near(At(ShowSurface(), 0, 100), kYellow));
}

// true: the show stops; false: its screen closes.
class YesNoEnded : public YesNoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(YesNoEnded, EndsTheQuestionAndTheRun) {
  const bool stop = GetParam();
  // The question comes up, then the show stops or its screen closes.
  QTimer end;
  end.setInterval(0);
  // Fires on each event-loop pass; once Yes is up it sets the stop or close flag together with
  // WaitingForChoice.
  QObject::connect(&end, &QTimer::timeout, [this, stop] {
    if (!Up(Answer(true, true))) return;
    (stop ? core::Flags().ShowStopped : core::Flags().ShowScreenClosed) = true;
    core::Flags().WaitingForChoice = true;
  });
  end.start();
  Run({"YESNOPB(1,2)", "KAGE=1"});
  // Stopped so the timer, whose lambda captures this, fires no more.
  end.stop();
  EXPECT_FALSE(wentOn_) << stop;
  EXPECT_FALSE(Up(Answer(true, true))) << stop;
  EXPECT_FALSE(Up(Answer(false, false))) << stop;
  EXPECT_EQ(NextSlide(), 6) << stop;
  EXPECT_FALSE(core::Flags().MacroExitedEarly) << stop;
  // A closed screen also drops the choice.
  EXPECT_EQ(core::Flags().WaitingForChoice, stop) << stop;
  // Cleared by hand so the next case starts with the show neither stopped nor closed.
  core::Flags().ShowStopped = false;
  core::Flags().ShowScreenClosed = false;
}

INSTANTIATE_TEST_SUITE_P(YesNo, YesNoEnded, ::testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "ShowStopped" : "ScreenClosed");
});

struct NoQuestionCase {
  const char* name;
  QStringList lines;
  bool goesOn;
};

class YesNoRefused : public YesNoTest, public ::testing::WithParamInterface<NoQuestionCase> {};

// Without a question no button comes up, and the slide stays at the 6 reached without a jump.
TEST_P(YesNoRefused, NoQuestionWithoutJumpsOrFromALineThatCannotBeRead) {
  const NoQuestionCase& c = GetParam();
  Run(c.lines);
  EXPECT_EQ(wentOn_, c.goesOn) << c.lines.join(" | ").toStdString();
  EXPECT_FALSE(Up(Answer(1, true)));
  EXPECT_EQ(NextSlide(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    YesNo, YesNoRefused,
    ::testing::Values(NoQuestionCase{"NoJumps", {"YESNOPB(0,0)", "KAGE=1"}, true},
                      NoQuestionCase{"Unreadable", {"YESNOPB(a,b)", "KAGE=1"}, true},
                      // Before the text: the run ends there.
                      NoQuestionCase{"OneNumber", {"YESNOPB(1)", "KAGE=1"}, false},
                      NoQuestionCase{
                          "UnclosedInTheText", {"[テキスト]", "YESNOPB(1", "KAGE=1"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace buttons_test
