// Show setting commands: values, rounding, ranges and refused values, the menu ticks, the
// text origin and the line rewrites of "MOVX" and "MOVY".
#include <QImage>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/work_window.h"
#include "engine/control_box.h"
#include "platform/cursor.h"
#include "tests/macro/macro_fixture.h"
#include "tests/support/case_name.h"

namespace macro_test {
namespace {

using core::Settings;

// timerMs is this slide's timer; seconds is the stored setting.
struct IntervalCase {
  const char* line;
  int timerMs;
  int seconds;
};
// The timer takes the exact milliseconds, while the stored seconds round half to even (2.5 gives
// 2, 3.5 gives 4). Only 1 to 60 is taken: 0, 61 or no value give a 3000 ms timer and leave the
// setting at 5.
constexpr IntervalCase kIntervalCases[] = {{"INTERVAL=2.5", 2500, 2},  {"Interval=3.5", 3500, 4},
                                           {"INTERVAL=60", 60000, 60}, {"INTERVAL=1", 1000, 1},
                                           {"INTERVAL=0", 3000, 5},    {"INTERVAL=61", 3000, 5},
                                           {"INTERVAL", 3000, 5}};

class IntervalTest : public MacroTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, SetsThisSlidesWaitAndTheSetting) {
  const IntervalCase& c = GetParam();
  // Starting from 5 makes a refused value show as 5 after the run.
  Settings().SlideIntervalSeconds = 5;
  Run({c.line});
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), c.timerMs) << c.line;
  EXPECT_EQ(Settings().SlideIntervalSeconds, c.seconds) << c.line;
}
INSTANTIATE_TEST_SUITE_P(Macro, IntervalTest, ::testing::ValuesIn(kIntervalCases));

// A jump after it makes the next slide come at once.
TEST_F(MacroTest, IntervalThenAJumpBringsTheNextSlideAtOnce) {
  // The timer drops to 100 ms, but the stored 5 seconds stay.
  Run({"INTERVAL=5", "SKIP=1"});
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 100);
  EXPECT_EQ(Settings().SlideIntervalSeconds, 5);
}

struct PositionCase {
  const char* line;
  bool fixed;
  double x, y;
  short position;  // the ticked item
};
// "X.Y" gives two percentages clamped to 0..100 and stored as fractions: 150.-20 gives 1 and 0. A
// single number un-fixes the place, resets both to -1 and ticks item 1 only for 1; 50 and
// 123456789.5 tick item 0, as does PICRND=2.
constexpr PositionCase kPositionCases[] = {
    {"POSITION=150.-20", true, 1, 0, 0},
    {"Position=50.50", true, 0.5, 0.5, 0},
    {"POSITION=0.0", true, 0, 0, 0},
    {"POSITION=100.100", true, 1, 1, 0},
    {"POSITION=1", false, -1, -1, 1},
    {"POSITION=50", false, -1, -1, 0},
    {"POSITION=123456789.5", false, -1, -1, 0},
    {"PICRND=1", false, -1, -1, 1},
    {"PicRnd=0", false, -1, -1, 0},
    {"PICRND=2", false, -1, -1, 0},
};

class PositionTest : public MacroTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, FixesThePlaceOrChoosesCentreOrRandom) {
  const PositionCase& c = GetParam();
  Settings().PicturePositionFixed = true;
  Settings().PicturePositionX = Settings().PicturePositionY = -1;  // unchanged shows -1
  Settings().PicturePosition = core::PicturePlace::Centre;
  // Item 0 matches the Centre place set above.
  core::mainWindow().picturePositionMenu[0].SetChecked(true);
  core::mainWindow().picturePositionMenu[1].SetChecked(false);
  Run({c.line});
  EXPECT_EQ(Settings().PicturePositionFixed, c.fixed) << c.line;
  EXPECT_DOUBLE_EQ(Settings().PicturePositionX, c.x) << c.line;
  EXPECT_DOUBLE_EQ(Settings().PicturePositionY, c.y) << c.line;
  EXPECT_EQ(Settings().PicturePosition, core::PicturePlaceOfNumber(c.position)) << c.line;
  EXPECT_EQ(core::mainWindow().picturePositionMenu[c.position].Checked(), true) << c.line;
  EXPECT_EQ(core::mainWindow().picturePositionMenu[1 - c.position].Checked(), false) << c.line;
}
INSTANTIATE_TEST_SUITE_P(Macro, PositionTest, ::testing::ValuesIn(kPositionCases));

// Commands that store a number in one setting: the line, the value before, the value
// after.
struct StoreCase {
  const char* line;
  double before;
  double after;
  std::function<void(double)> set;       // stores a value as the setting's type
  std::function<double()> get;           // the setting's value
  std::function<double(double)> asKept;  // a value as the setting's type keeps it
};

// Accessors as plain functions, so AddStores can take them as pointers and deduce each setting's
// type.
double& Scale() { return Settings().PictureScale; }
core::PictureSize& SizeMode() { return Settings().PictureSizeMode; }
short& DisplaySpeed() { return Settings().DisplayEffectSpeed; }
short& EraseSpeed() { return Settings().EraseEffectSpeed; }
core::OnOff& Borderless() { return Settings().Borderless; }
core::ButtonMoveLimit& OverPic() { return core::Buttons().OverPic; }

struct StoreRow {
  const char* line;
  double before;
  double after;
};

// The rows of one setting as cases.
template <class Value>
void AddStores(std::vector<StoreCase>& cases, Value& (*setting)(),
               std::initializer_list<StoreRow> rows) {
  // Enumerations go through short both ways, since the macros set them by number. The return keeps
  // them out of the plain loop below.
  if constexpr (std::is_enum_v<Value>) {
    // A limit the macros set by its number.
    for (const StoreRow& r : rows)
      cases.push_back(
          {r.line, r.before, r.after,
           [setting](double v) { setting() = static_cast<Value>(static_cast<short>(v)); },
           [setting] { return static_cast<double>(static_cast<short>(setting())); },
           [](double v) { return static_cast<double>(static_cast<short>(v)); }});
    return;
  }
  // For double, the value is kept as it is; for short, the cast truncates (9.9 would be stored as
  // 9).
  for (const StoreRow& r : rows)
    cases.push_back({r.line, r.before, r.after,
                     [setting](double v) { setting() = static_cast<Value>(v); },
                     [setting] { return static_cast<double>(setting()); },
                     [](double v) { return static_cast<double>(static_cast<Value>(v)); }});
}
// A mode the macros set by its number.
template <>
void AddStores(std::vector<StoreCase>& cases, core::PictureSize& (*setting)(),
               std::initializer_list<StoreRow> rows) {
  // Picture size modes convert through their mode number in both directions.
  for (const StoreRow& r : rows)
    cases.push_back(
        {r.line, r.before, r.after,
         [setting](double v) { setting() = core::PictureSizeModeOfNumber(static_cast<short>(v)); },
         [setting] { return static_cast<double>(core::PictureSizeModeNumber(setting())); },
         [](double v) { return static_cast<double>(static_cast<short>(v)); }});
}

// A yes/no value: any number but 0 is yes.
template <>
void AddStores(std::vector<StoreCase>& cases, core::OnOff& (*setting)(),
               std::initializer_list<StoreRow> rows) {
  // Any non-zero value is stored as yes and read back as 1.
  for (const StoreRow& r : rows)
    cases.push_back(
        {r.line, r.before, r.after, [setting](double v) { setting() = core::OnOff::When(v != 0); },
         [setting] { return setting() ? 1.0 : 0.0; }, [](double v) { return v != 0 ? 1.0 : 0.0; }});
}

std::vector<StoreCase> StoreCases() {
  std::vector<StoreCase> cases;
  // The percentage is stored as a scale, clamped to 0.1..2: 0 and -5 give 0.1, 500 gives 2, 50
  // gives 0.5.
  AddStores(cases, &Scale,
            {{"PICRESIZE=0", 0, 0.1},
             {"PICRESIZE=500", 0, 2},
             {"PicResize=50", 0, 0.5},
             {"PICRESIZE=-5", 1, 0.1}});
  // Values are floored and then range-checked: 6.9 gives 6, while -0.5 floors to -1 and is
  // refused, like 50, leaving 2.
  AddStores(cases, &SizeMode,
            {{"DOWNSIZE=6.9", 0, 6},
             {"DOWNSIZE=50", 2, 2},
             {"DOWNSIZE=-0.5", 2, 2},
             {"DownSize=0", 2, 0}});
  // The range is -60 to 10 after flooring: -5.5 gives -6, 9.9 gives 9, and -60.5 floors to -61 and
  // is refused, as is 11.
  AddStores(cases, &DisplaySpeed,
            {{"KOUKASP=-60.5", 3, 3},
             {"KOUKASP=9.9", 3, 9},
             {"KOUKASP=-60", 3, -60},
             {"KOUKASP=10", 3, 10},
             {"KOUKASP=11", 3, 3},
             {"KoukaSp=-5.5", 3, -6}});
  AddStores(cases, &EraseSpeed,
            {{"DELKOUKASP=-61", 3, 3}, {"DELKOUKASP=9.9", 3, 9}, {"DELKOUKASP=-60", 3, -60}});
  // Any number but 0 leaves the frame off.
  AddStores(cases, &Borderless,
            {{"BORDERLESS=1", 0, 1},
             {"BORDERLESS=2.5", 0, 1},
             {"BORDERLESS=-7", 0, 1},
             {"BORDERLESS=0", 1, 0}});
  AddStores(cases, &OverPic,
            {{"OVERPIC=-1", 0, -1},
             {"OVERPIC=1", 0, 1},
             {"OVERPIC=0", 1, 0},
             {"OVERPIC=2", 1, 0}});  // every run starts at 0
  return cases;
}

// Each case of a table below is named after its macro line.
const auto kByLine = [](const auto& info) { return test_support::CaseName(info.param.line); };
const auto kByText = [](const auto& info) { return test_support::CaseName(info.param); };

class ValueCommandTest : public MacroTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ValueCommandTest, RoundsClampsAndRefusesAsItsRangeSays) {
  const StoreCase& c = GetParam();
  // Storing the value before first makes a refused value show as unchanged.
  c.set(c.before);
  Run({c.line});
  EXPECT_EQ(c.get(), c.asKept(c.after)) << c.line;
}
// StoreCases builds the table once, when the suite is registered.
INSTANTIATE_TEST_SUITE_P(Macro, ValueCommandTest, ::testing::ValuesIn(StoreCases()), kByLine);

class OutOfIntegerRangeTest : public MacroTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(OutOfIntegerRangeTest, AValueOutsideTheIntegerRangeIsAnError) {
  const char* line = GetParam();
  // Either value outside the integer range stops the run before "KAGE=2": the decoration stays 0,
  // and neither setting changes from its starting state.
  Run({line, "KAGE=2"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0) << line;
  EXPECT_FALSE(Settings().Borderless) << line;
  EXPECT_EQ(Settings().OverlayMode, core::Overlay::None) << line;
}
INSTANTIATE_TEST_SUITE_P(Macro, OutOfIntegerRangeTest,
                         ::testing::Values("BORDERLESS=99999", "OVERLAP=99999"), kByText);

struct BackColorTakesTheTextBetweenTheQuotesCase {
  const char* line;
  const char* hex;
  bool changed;
};
// Six characters are stored as given, even if they are not hex digits; three characters store
// "000000". An empty, unclosed or unquoted value leaves the "kept" marker and does not raise the
// flag.
const BackColorTakesTheTextBetweenTheQuotesCase kBackColorTakesTheTextBetweenTheQuotesCases[] = {
    {"BACKCOLOR=\"ff8800\"", "ff8800", 1}, {"BackColor=\"abc\"", "000000", 1},
    {"BACKCOLOR=\"GHIJKL\"", "GHIJKL", 1}, {"BACKCOLOR=\"\"", "kept", 0},
    {"BACKCOLOR=\"ff8800", "kept", 0},     {"BACKCOLOR=ff8800", "kept", 0},
};

class BackColorTakesTheTextBetweenTheQuotes
    : public MacroTest,
      public ::testing::WithParamInterface<BackColorTakesTheTextBetweenTheQuotesCase> {};

TEST_P(BackColorTakesTheTextBetweenTheQuotes, EachCase) {
  const BackColorTakesTheTextBetweenTheQuotesCase& c = GetParam();
  Settings().OverlayBackColorHex = QStringLiteral("kept");
  Run({c.line});
  EXPECT_EQ(Settings().OverlayBackColorHex, QString::fromLatin1(c.hex)) << c.line;
  EXPECT_EQ(core::Flags().OverlayChangedByMacro, c.changed) << c.line;
}
INSTANTIATE_TEST_SUITE_P(MacroTest, BackColorTakesTheTextBetweenTheQuotes,
                         ::testing::ValuesIn(kBackColorTakesTheTextBetweenTheQuotesCases));

struct KspSetRefreshesTheMenuAndSetsFixedSpeedsCase {
  bool before;
  const char* line;
  bool fixed;
  short speed;
};
const KspSetRefreshesTheMenuAndSetsFixedSpeedsCase
    kKspSetRefreshesTheMenuAndSetsFixedSpeedsCases[] = {{0, "KSPSET=1", 1, -30},
                                                        {1, "KSPSET=0", 0, 5},
                                                        {1, "KSPSET=5", 1, -30},
                                                        {0, "KSPSET=5", 0, 5}};

class KspSetRefreshesTheMenuAndSetsFixedSpeeds
    : public MacroTest,
      public ::testing::WithParamInterface<KspSetRefreshesTheMenuAndSetsFixedSpeedsCase> {};

TEST_P(KspSetRefreshesTheMenuAndSetsFixedSpeeds, EachCase) {
  const KspSetRefreshesTheMenuAndSetsFixedSpeedsCase& c = GetParam();
  core::MainWindow& mainWin = core::mainWindow();
  Settings().EffectSpeedFixed = core::OnOff::When(c.before);
  Settings().DisplayEffectSpeed = Settings().EraseEffectSpeed = 5;
  // Both items start ticked, so the checks show the command re-ticks exactly one.
  mainWin.effectSpeedMenu[0].SetChecked(true);
  mainWin.effectSpeedMenu[1].SetChecked(true);
  Run({c.line});
  EXPECT_EQ(Settings().EffectSpeedFixed, c.fixed) << c.line;
  EXPECT_EQ(mainWin.effectSpeedMenu[c.fixed].Checked(), true) << c.line;
  EXPECT_EQ(mainWin.effectSpeedMenu[1 - c.fixed].Checked(), false) << c.line;
  // The two speed actions are enabled only while speeds are not fixed.
  EXPECT_EQ(mainWin.displaySpeedAction.Enabled(), c.fixed == 0) << c.line;
  EXPECT_EQ(mainWin.eraseSpeedAction.Enabled(), c.fixed == 0) << c.line;
  EXPECT_EQ(Settings().DisplayEffectSpeed, c.speed) << c.line;
  EXPECT_EQ(Settings().EraseEffectSpeed, c.speed) << c.line;
}
INSTANTIATE_TEST_SUITE_P(MacroTest, KspSetRefreshesTheMenuAndSetsFixedSpeeds,
                         ::testing::ValuesIn(kKspSetRefreshesTheMenuAndSetsFixedSpeedsCases));

struct EffectCommandsCountFromOneAboveTheMenuItemCase {
  const char* line;
  short display;  // 3 = unchanged
  short erase;    // 4 = unchanged
};
const EffectCommandsCountFromOneAboveTheMenuItemCase
    kEffectCommandsCountFromOneAboveTheMenuItemCases[] = {
        {"KOUKA", 11, 4},       {"KOUKA=1", 0, 4},      {"KOUKA=10", 9, 4},
        {"KOUKA=11", 10, 4},    {"KOUKA=12", 3, 4},     {"KOUKA=0.3", 3, 4},
        {"KOUKA=0.5", 0, 4},    {"KOUKA=-1", 3, 4},     {"Kouka=2.5", 2, 4},
        {"KOUKASP=5", 3, 4},    {"DELKOUKA=0", 3, 12},  {"DELKOUKA=12", 3, 11},
        {"DELKOUKA=13", 3, 4},  {"DELKOUKA=0.2", 3, 4}, {"DELKOUKA=10", 3, 9},
        {"DELKOUKASP=5", 3, 4},
};

class EffectCommandsCountFromOneAboveTheMenuItem
    : public MacroTest,
      public ::testing::WithParamInterface<EffectCommandsCountFromOneAboveTheMenuItemCase> {};

TEST_P(EffectCommandsCountFromOneAboveTheMenuItem, EachCase) {
  const EffectCommandsCountFromOneAboveTheMenuItemCase& c = GetParam();
  core::MainWindow& mainWin = core::mainWindow();
  Settings().DisplayEffect = core::Effect::FromRight;
  Settings().EraseEffect = core::Effect::FromCentre;
  // Menu items 3 and 4 match the numbers of the two effects set above.
  core::TickMenuItem(mainWin.displayEffectMenu, 3);
  core::TickMenuItem(mainWin.eraseEffectMenu, 4);
  Run({c.line});
  EXPECT_EQ(core::DisplayEffectNumber(Settings().DisplayEffect), c.display) << c.line;
  EXPECT_EQ(core::EraseEffectNumber(Settings().EraseEffect), c.erase) << c.line;
  // Every item but the chosen one must be unticked.
  for (int i = 0; i < mainWin.displayEffectMenu.Count(); ++i)
    EXPECT_EQ(mainWin.displayEffectMenu[i].Checked(), i == c.display) << c.line << " item " << i;
  for (int i = 0; i < mainWin.eraseEffectMenu.Count(); ++i)
    EXPECT_EQ(mainWin.eraseEffectMenu[i].Checked(), i == c.erase) << c.line << " item " << i;
}
INSTANTIATE_TEST_SUITE_P(MacroTest, EffectCommandsCountFromOneAboveTheMenuItem,
                         ::testing::ValuesIn(kEffectCommandsCountFromOneAboveTheMenuItemCases));

struct CtrlBoxCase {
  const char* line;
  short before, after;
};

class CtrlBoxTest : public MacroTest, public ::testing::WithParamInterface<CtrlBoxCase> {};

TEST_P(CtrlBoxTest, ChangesTheSettingAndItsMenu) {
  const CtrlBoxCase& c = GetParam();
  core::MainWindow& mainWin = core::mainWindow();
  Settings().ControlBox = core::YesNoOfNumber(c.before);
  core::TickMenuItem(mainWin.controlBoxMenu, c.before);
  Run({c.line});
  EXPECT_EQ(Settings().ControlBox, core::YesNoOfNumber(c.after)) << c.line;
  EXPECT_TRUE(mainWin.controlBoxMenu[c.after].Checked()) << c.line;
  EXPECT_FALSE(mainWin.controlBoxMenu[1 - c.after].Checked()) << c.line;
}
// Like SOUNDEND, the value is stored inverted: 0 gives 1, 1 gives 0, and 2 leaves it as it was.
INSTANTIATE_TEST_SUITE_P(Macro, CtrlBoxTest,
                         ::testing::Values(CtrlBoxCase{"CTRLBOX=0", 0, 1},
                                           CtrlBoxCase{"CtrlBox=1", 1, 0},
                                           CtrlBoxCase{"CTRLBOX=2", 1, 1}),
                         kByLine);

TEST_F(MacroTest, CtrlBoxOnTheShowBringsBackTheBoxAndThePointer) {
  // On the full-screen show after "CURSOR=0": the box and the pointer come back.
  core::Flags().FullScreenShowActive = true;
  Run({"CURSOR=0"});
  ASSERT_TRUE(core::Flags().CursorHidden);
  Run({"CTRLBOX=1"});
  EXPECT_TRUE(engine::controlBox().isVisible());
  // A non-negative display count means the pointer is shown again.
  EXPECT_GE(platform::CursorDisplayCount(), 0);
  EXPECT_FALSE(core::Flags().CursorHidden);
  Run({"CTRLBOX=0"});
  EXPECT_FALSE(engine::controlBox().isVisible());
  // The flag and the control box are reset so later tests do not start inside a full-screen show.
  core::Flags().FullScreenShowActive = false;
  engine::ResetControlBox();
}

TEST_F(MacroTest, MovXAndMovYMoveTheTextThroughCurrentXAndCurrentY) {
  // With the picture as the text origin, the show surface is offset by the picture's corner (40,
  // 50), while the preview is not.
  core::Settings().TextOriginScreen = false;
  core::Surfaces().PictureLeft = 40;
  core::Surfaces().PictureTop = 50;
  const struct {
    QStringList lines;
    double left;
    double row;
  } cases[] = {
      {{"CURRENTX=30", "MOVX=-20"}, 10, 0},
      {{"CURRENTX=30", "MovX=5.95"}, 36, 0},
      {{"CURRENTX=30", "MOVX"}, 30, 0},
      {{"CURRENTX=9990", "MOVX=20"}, 1001, 0},  // 10010 read back from 5 characters
      {{"CURRENTY=40", "MOVY=-15"}, 0, 25},
      {{"CURRENTY=40", "MOVY=15", "MOVY=15"}, 0, 70},
  };
  for (const auto& c : cases) {
    // The cases run one after another in the same test, so each begins with its own CURRENTX or
    // CURRENTY.
    Run(c.lines);
    EXPECT_EQ(M().TextLeft, c.left) << c.lines.join(' ').toStdString();
    EXPECT_EQ(ShowSurface().CurrentX(), 40 + c.left) << c.lines.join(' ').toStdString();
    EXPECT_EQ(Preview().CurrentX(), c.left) << c.lines.join(' ').toStdString();
    EXPECT_EQ(Preview().CurrentY(), c.row) << c.lines.join(' ').toStdString();
    EXPECT_EQ(ShowSurface().CurrentY(), 50 + c.row) << c.lines.join(' ').toStdString();
  }
}

struct ScreenXYMovesTheTextOriginAndPutsTheTextBackThereCase {
  bool before;
  const char* line;
  bool screen;
  int x, y;
};
const ScreenXYMovesTheTextOriginAndPutsTheTextBackThereCase
    kScreenXYMovesTheTextOriginAndPutsTheTextBackThereCases[] = {{1, "SCREENXY=0", 0, 30, 20},
                                                                 {0, "ScreenXY=1", 1, 0, 0},
                                                                 {0, "SCREENXY=5", 0, 30, 20},
                                                                 {1, "SCREENXY=5", 1, 0, 0}};

class ScreenXYMovesTheTextOriginAndPutsTheTextBackThere
    : public MacroTest,
      public ::testing::WithParamInterface<ScreenXYMovesTheTextOriginAndPutsTheTextBackThereCase> {
};

TEST_P(ScreenXYMovesTheTextOriginAndPutsTheTextBackThere, EachCase) {
  const ScreenXYMovesTheTextOriginAndPutsTheTextBackThereCase& c = GetParam();
  core::Surfaces().PictureLeft = 30;
  core::Surfaces().PictureTop = 20;
  Settings().TextOriginScreen = core::OnOff::When(c.before);
  // CURRENTX and CURRENTY move the text away first, so the red text after SCREENXY shows it was
  // put back at the origin.
  Run({"CURRENTX=7", "CURRENTY=9", c.line, "RGB(255,0,0)", "[テキスト]", "■"});
  EXPECT_EQ(Settings().TextOriginScreen, c.screen) << c.line;
  EXPECT_EQ(core::Surfaces().TextOriginX, c.x) << c.line;
  EXPECT_EQ(core::Surfaces().TextOriginY, c.y) << c.line;
  EXPECT_EQ(M().TextLeft, 0) << c.line;
  // The line after it starts at the origin on showSurface and at the corner of the preview box.
  const QRect onP2 = Bounds(ShowSurface(), kRed);
  // The red text must start within 5 pixels of the origin and within one row of its top.
  EXPECT_GE(onP2.left(), c.x) << c.line;
  EXPECT_LT(onP2.left(), c.x + 5) << c.line;
  EXPECT_LT(onP2.top(), c.y + RowHeight(ShowSurface())) << c.line;
  EXPECT_LT(Bounds(Preview(), kRed).left(), 5) << c.line;
}
INSTANTIATE_TEST_SUITE_P(
    MacroTest, ScreenXYMovesTheTextOriginAndPutsTheTextBackThere,
    ::testing::ValuesIn(kScreenXYMovesTheTextOriginAndPutsTheTextBackThereCases));

struct OverlapCase {
  const char* line;
  short mode;
  bool changed;
};

class OverlapTest : public MacroTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, ChoosesTheOverlayModeAndMarksTheChange) {
  const OverlapCase& c = GetParam();
  core::MainWindow& mainWin = core::mainWindow();
  Settings().OverlayMode = core::Overlay::Color;
  for (int i = 0; i < 5; ++i) mainWin.overlayMenu[i].SetChecked(true);  // a muddle is tidied
  // A refused line leaves the menu alone, so for those rows it is set up with only item 1, the
  // Color mode set above, ticked. Accepted lines must tidy all five items themselves.
  if (c.changed == 0) core::TickMenuItem(mainWin.overlayMenu, 1);
  Run({c.line});
  EXPECT_EQ(core::OverlayModeNumber(Settings().OverlayMode), c.mode) << c.line;
  EXPECT_EQ(core::Flags().OverlayChangedByMacro, c.changed) << c.line;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mainWin.overlayMenu[i].Checked(), i == c.mode) << c.line;
}
INSTANTIATE_TEST_SUITE_P(Macro, OverlapTest,
                         ::testing::Values(OverlapCase{"OVERLAP=2", 2, 1},
                                           OverlapCase{"Overlap=3.95", 4, 1},
                                           OverlapCase{"OVERLAP=7", 1, 0},
                                           OverlapCase{"OVERLAP=-1", 1, 0},
                                           OverlapCase{"OVERLAP=0", 0, 1}),
                         kByLine);

TEST_F(MacroTest, WinStateActsOnlyOutsideTheFullScreenShow) {
  core::MainWindow& mainWin = core::mainWindow();
  mainWin.SetWindowState(0);
  // 2 and 0 change the window state, but 1 leaves it at 2.
  Run({"WINSTATE=2"});
  EXPECT_EQ(mainWin.WindowState(), 2);
  Run({"WINSTATE=1"});
  EXPECT_EQ(mainWin.WindowState(), 2);
  Run({"WinState=0"});
  EXPECT_EQ(mainWin.WindowState(), 0);
  core::Flags().FullScreenShowActive = true;
  // During the full-screen show the command changes nothing.
  Run({"WINSTATE=2"});
  EXPECT_EQ(mainWin.WindowState(), 0);
  core::Flags().FullScreenShowActive = false;
}

struct SizeCtrlCase {
  const char* line;
  short stored;  // 1 before
  bool copies;
};

class SizeCtrlTest : public MacroTest, public ::testing::WithParamInterface<SizeCtrlCase> {};

TEST_P(SizeCtrlTest, StoresItsModeAndKeepsThePictureForTheOtherSurface) {
  const SizeCtrlCase& c = GetParam();
  core::MainWindow& mainWin = core::mainWindow();
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(kRed);
  // Only the scaled imaging holds the picture; afterwards, HasImage tells whether the command
  // copied it to the unscaled one.
  core::workWindow().imaging.SetImagePicture(picture);
  core::workWindow().unscaledImaging.ReleaseImage();
  Settings().SizeAdjustMode = core::SizeAdjust::Cover;
  core::TickMenuItem(mainWin.sizeAdjustMenu, 1);
  Run({c.line});
  EXPECT_EQ(core::SizeAdjustModeNumber(Settings().SizeAdjustMode), c.stored) << c.line;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(mainWin.sizeAdjustMenu[i].Checked(), i == c.stored) << c.line;
  EXPECT_EQ(core::workWindow().unscaledImaging.HasImage(), c.copies) << c.line;
}
INSTANTIATE_TEST_SUITE_P(Macro, SizeCtrlTest,
                         ::testing::Values(SizeCtrlCase{"SIZECTRL=0", 2, false},
                                           SizeCtrlCase{"SizeCtrl=1", 0, true},
                                           SizeCtrlCase{"SIZECTRL=2", 1, true},
                                           SizeCtrlCase{"SIZECTRL=3", 1, false}),
                         kByLine);

}  // namespace
}  // namespace macro_test
