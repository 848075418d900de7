// The display and erase runners on the real show window: what showSurface shows after chosen steps
// and at the end, the effect choice over several pictures, a click ending an effect, a
// window closed during an effect, placing and the overlay frame.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/monitors.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/events.h"
#include "platform/random.h"

using namespace engine;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

QImage MakePicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(50 + x % 200, 50 + y % 200, 200));
  return img;
}

class EffectRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShowWindow();  // its unload sets show flags: before the state is reset
    core::ResetAllState();
    core::BuildMonitorTable();
    platform::SeedRandom(1);
    Effects() = EffectState();
    SetEffectPacing(EffectPacing::NoWaits());
    ResetShowWindow();
    core::ShowSettings& s = core::Settings();
    s.DisplayEffectSpeed = -30;
    s.EraseEffectSpeed = -30;
    s.DisplaySlitCount = s.EraseSlitCount = 10;
    s.DisplayMosaicCount = s.EraseMosaicCount = 10;
    core::Flags().EffectDelayFactor = 2.0f;
    core::Flags().FullScreenShowActive = true;
    core::Lists().CurrentSlideIndex = 2;
    s.ControlBox = false;  // the window's activation brings no control box
    screen = &showWindow();
    screen->Show();
    platform::ProcessPendingEvents();
    screenSize = screen->showSurface.Canvas().size();
    SetPicture(MakePicture(120, 80));
  }
  void TearDown() override {
    SetEffectStepObserver({});
    SetEffectPacing(EffectPacing::Default());
    ResetShowWindow();
    platform::DestroyPendingNow();
    ReleasePictureDC();
  }

  // The prepared picture: in the holder and selected as PictureMemDC.
  void SetPicture(const QImage& img) {
    picture = img;
    core::workWindow().holderPicture.SetPicture(img);
    SelectPictureDC(img);
  }

  // What showSurface shows at picture coordinates (x, y) of the current placing.
  QRgb At(const QImage& p2, int x, int y) const {
    return p2.pixel(core::Surfaces().PictureLeft + x, core::Surfaces().PictureTop + y);
  }
  bool Shown(const QImage& p2, int x, int y) const { return At(p2, x, y) == picture.pixel(x, y); }
  bool WholePictureShown(const QImage& p2) const {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (!Shown(p2, x, y)) return false;
    return true;
  }
  // Puts the picture up at the centre, as a finished display leaves it.
  void PictureUp() {
    core::Settings().DisplayEffect = core::Effect::None;
    RunDisplayEffect();
    ASSERT_TRUE(WholePictureShown(screen->showSurface.Image()));
  }

  ShowWindow* screen = nullptr;
  QSize screenSize;
  QImage picture;
};

// ---------------------------------------------------------------------------------------

struct DisplayCase {
  core::Effect code;
  int speed;
  int checkStep;      // snapshot after this many drawn steps
  QPoint shownAt;     // picture point shown at that step
  QPoint notShownAt;  // picture point not yet shown at that step
};

class DisplayRunner : public EffectRunner, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayRunner, StepsUncoverThePictureAndTheEndShowsItWhole) {
  const DisplayCase& c = GetParam();
  core::Settings().DisplayEffect = c.code;
  core::Settings().DisplayEffectSpeed = static_cast<short>(c.speed);
  core::Settings().DisplayMosaicCount = 5;
  platform::ScriptRandom({0.0, 0.0});  // a mosaic's first block at the top left
  QImage snapshot;
  int steps = 0;
  SetEffectStepObserver([&](const QRect&) {
    if (++steps == c.checkStep) snapshot = screen->showSurface.Image().copy();
  });
  RunDisplayEffect();
  ASSERT_FALSE(snapshot.isNull());
  EXPECT_TRUE(Shown(snapshot, c.shownAt.x(), c.shownAt.y()));
  EXPECT_FALSE(Shown(snapshot, c.notShownAt.x(), c.notShownAt.y()));
  // Centred on the 800 x 600 offscreen monitor, whole, nothing drawn beside it.
  EXPECT_EQ(core::Surfaces().PictureLeft, (screenSize.width() - 120) / 2);
  EXPECT_EQ(core::Surfaces().PictureTop, (screenSize.height() - 80) / 2);
  const QImage& p2 = screen->showSurface.Image();
  EXPECT_TRUE(WholePictureShown(p2));
  EXPECT_EQ(p2.pixel(0, 0), kBlack);
  EXPECT_EQ(p2.pixel(core::Surfaces().PictureLeft + 120, core::Surfaces().PictureTop + 80), kBlack);
  EXPECT_EQ(Effects().DisplayEffectUsed, c.code);
  EXPECT_FALSE(core::Flags().EffectStop);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DisplayRunner,
    ::testing::Values(DisplayCase{core::Effect::FromTop, -30, 10, {60, 9}, {60, 10}},
                      DisplayCase{core::Effect::FromTop, 10, 3, {5, 11}, {5, 12}},
                      DisplayCase{core::Effect::FromBottom, 8, 2, {0, 78}, {0, 77}},
                      DisplayCase{core::Effect::FromLeft, 9, 2, {7, 40}, {8, 40}},
                      DisplayCase{core::Effect::FromRight, -30, 3, {118, 0}, {117, 0}},
                      DisplayCase{core::Effect::FromCentre, 7, 4, {60, 40}, {57, 40}},
                      DisplayCase{core::Effect::FromOutside, 10, 4, {0, 0}, {60, 40}},
                      DisplayCase{core::Effect::HorizontalSlits, -30, 9, {0, 8 * 8}, {0, 1}},
                      DisplayCase{core::Effect::VerticalSlits, 8, 13, {15, 0}, {26, 0}},
                      DisplayCase{core::Effect::Mosaic, 10, 1, {23, 15}, {24, 0}}));

TEST_F(EffectRunner, MosaicStepsDropBlocksBeforeTheWholeCopy) {
  // Blocks of 24 x 16 at count 5; after one block exactly one block's pixels are shown.
  core::Settings().DisplayEffect = core::Effect::Mosaic;
  core::Settings().DisplayMosaicCount = 5;
  platform::ScriptRandom({0.5, 0.25});  // block column 3, row 1
  QImage snapshot;
  int steps = 0;
  SetEffectStepObserver([&](const QRect&) {
    if (++steps == 1) snapshot = screen->showSurface.Image().copy();
  });
  RunDisplayEffect();
  EXPECT_TRUE(Shown(snapshot, 72, 16) && Shown(snapshot, 95, 31));
  EXPECT_FALSE(Shown(snapshot, 71, 16) || Shown(snapshot, 96, 31) || Shown(snapshot, 72, 32));
  EXPECT_EQ(steps, 4 * 25 + 1 + 1);  // the blocks, the mosaic's whole copy, the runner's
}

TEST_F(EffectRunner, DisplayNoneShowsThePictureInOneCopy) {
  core::Settings().DisplayEffect = core::Effect::None;
  int steps = 0;
  SetEffectStepObserver([&](const QRect& r) {
    ++steps;
    EXPECT_EQ(r, QRect(0, 0, 120, 80));
  });
  RunDisplayEffect();
  EXPECT_EQ(steps, 2);  // the effect's copy and the runner's final copy
  EXPECT_TRUE(WholePictureShown(screen->showSurface.Image()));
}

// The final copy follows the events: what they drew on the surface after the effect's own
// copy is covered by the picture again.
TEST_F(EffectRunner, DisplayNoneCopiesAgainOverWhatTheEventsDrew) {
  core::Settings().DisplayEffect = core::Effect::None;
  bool drawn = false;
  // The outer call runs in the events before the effect's copy, the inner one in those
  // before the final copy.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      screen->showSurface.Line(0, 0, screen->showSurface.ScaleWidth(),
                               screen->showSurface.ScaleHeight(), Qt::white,
                               platform::PictureBox::LineKind::kFilledBox);
      drawn = true;
    });
  });
  RunDisplayEffect();
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(WholePictureShown(screen->showSurface.Image()));
}

// The end of an effect whose steps drew the whole picture (display: none, the mosaic's last
// step, a wipe run through, the effect from the outside with the corners it passes over) or
// filled the whole surface in its background colour (an erase
// over a picture as large as the screen) reaches the screen in one paint after the
// effect's last drawing step, not a second paint of the same pixels. When the events after
// that step draw on the surface, or the fills are not the background colour, the end copies the
// picture or clears the surface again and paints it. The slide player's clearing of the
// picture after an erase adds no paint either.
struct WholeEndCase {
  bool display;
  core::Effect code;
  int speed;
  bool drawnAfter;        // the events after the effect's last drawing step fill the surface white
  short backColourIndex;  // -1: black
};

class WholeEnd : public EffectRunner, public ::testing::WithParamInterface<WholeEndCase> {};

TEST_P(WholeEnd, TheEndIsPaintedOnceUnlessSomethingDrewSince) {
  const WholeEndCase& c = GetParam();
  core::ShowSettings& s = core::Settings();
  s.DisplayEffectSpeed = s.EraseEffectSpeed = static_cast<short>(c.speed);
  if (c.backColourIndex >= 0) {
    s.OverlayBackColorIndex = c.backColourIndex;
    ApplyScreenBackColor();
  }
  const QRgb back = screen->showSurface.BackColor().rgb();
  if (c.backColourIndex < 0) ASSERT_EQ(back, kBlack);
  if (!c.display) SetPicture(MakePicture(screenSize.width(), screenSize.height()));
  // What the end shows: the picture, or the surface as a clear leaves it.
  auto endShown = [&] {
    const QImage& p2 = screen->showSurface.Image();
    if (c.display) return WholePictureShown(p2);
    for (int y = 0; y < p2.height(); ++y)
      for (int x = 0; x < p2.width(); ++x)
        if (p2.pixel(x, y) != back) return false;
    return true;
  };
  // One run; `onStep` sees the effect's steps (a display's last is the runner's copy).
  auto run = [&](const std::function<void(const QRect&)>& onStep) {
    SelectPictureDC(picture);  // an erase gives it back
    if (c.display) {
      screen->showSurface.Cls();
    } else {
      PictureUp();
    }
    platform::ProcessPendingEvents();
    s.DisplayEffect = c.code;
    s.EraseEffect = c.code;
    platform::SeedRandom(1);
    SetEffectStepObserver(onStep);
    if (c.display) {
      RunDisplayEffect();
    } else {
      RunEraseEffect();
      // As the slide player does before its next picture.
      screen->showSurface.ClearPicture();
    }
    SetEffectStepObserver({});
    platform::ProcessPendingEvents();  // a paint still due
  };
  // The effect's last step that drew on the picture (a wipe's last strip may lie past it).
  std::vector<QRect> dryRun;
  run([&](const QRect& r) { dryRun.push_back(r); });
  if (c.display) dryRun.pop_back();
  int lastDrawing = 0;
  for (int i = 0; i < static_cast<int>(dryRun.size()); ++i)
    if (dryRun[i].intersects(picture.rect())) lastDrawing = i + 1;
  ASSERT_GT(lastDrawing, 0);

  struct PaintRecorder : QObject {
    std::function<bool()> endShown;
    bool counting = false;
    std::vector<bool> shownAtPaint;  // paints after the effect's last drawing step
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && counting) shownAtPaint.push_back(endShown());
      return false;
    }
  } paints;
  paints.endShown = endShown;
  bool drawn = false;
  int steps = 0;
  screen->showSurface.installEventFilter(&paints);
  run([&](const QRect&) {
    if (++steps != lastDrawing) return;
    paints.counting = true;
    if (c.drawnAfter) {
      QTimer::singleShot(0, [&] {
        screen->showSurface.Line(0, 0, screen->showSurface.ScaleWidth(),
                                 screen->showSurface.ScaleHeight(), Qt::white,
                                 platform::PictureBox::LineKind::kFilledBox);
        drawn = true;
      });
    }
  });
  screen->showSurface.removeEventFilter(&paints);
  ASSERT_EQ(drawn, c.drawnAfter);
  EXPECT_TRUE(endShown());
  if (c.backColourIndex == 7) EXPECT_EQ(back, qRgb(192, 255, 255));
  ASSERT_FALSE(paints.shownAtPaint.empty());
  EXPECT_TRUE(paints.shownAtPaint.back()) << "the last paint shows the end";
  if (!c.drawnAfter && c.backColourIndex < 0)
    EXPECT_EQ(paints.shownAtPaint.size(), 1u) << "paints after the effect's last drawing step";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WholeEnd,
    ::testing::Values(WholeEndCase{true, core::Effect::None, -30, false, -1},
                      WholeEndCase{true, core::Effect::None, -30, true, -1},
                      WholeEndCase{true, core::Effect::Mosaic, -30, false, -1},
                      WholeEndCase{true, core::Effect::Mosaic, -30, true, -1},
                      WholeEndCase{true, core::Effect::FromTop, 10, false, -1},
                      WholeEndCase{true, core::Effect::FromTop, 10, true, -1},
                      WholeEndCase{true, core::Effect::VerticalSlits, 7, false, -1},
                      WholeEndCase{false, core::Effect::FromTop, 10, false, -1},
                      WholeEndCase{false, core::Effect::FromTop, 10, true, -1},
                      WholeEndCase{false, core::Effect::Mosaic, 10, false, -1},
                      WholeEndCase{false, core::Effect::FromTop, 10, false, 7},
                      // Its steps pass over corners of the picture.
                      WholeEndCase{true, core::Effect::FromOutside, 10, false, -1},
                      WholeEndCase{true, core::Effect::FromOutside, 7, true, -1},
                      WholeEndCase{false, core::Effect::FromOutside, 10, false, -1},
                      WholeEndCase{false, core::Effect::FromOutside, 7, false, 7}));

// ---------------------------------------------------------------------------------------

struct EraseCase {
  core::Effect code;
  int speed;
  int checkStep;
  QPoint blackAt;
  QPoint stillShownAt;
};

class EraseRunner : public EffectRunner, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseRunner, StepsBlackOutThePictureAndTheEndClearsTheSurface) {
  const EraseCase& c = GetParam();
  core::Settings().OverlayBackColorIndex = 7;  // 192, 255, 255
  core::Settings().OverlayMode = core::Overlay::Color;
  core::Settings().Borderless = true;
  ApplyScreenBackColor();
  PictureUp();
  core::Settings().EraseEffect = c.code;
  core::Settings().EraseEffectSpeed = static_cast<short>(c.speed);
  core::Settings().EraseMosaicCount = 5;
  platform::ScriptRandom({0.0, 0.0});  // first mosaic block at the top left
  QImage snapshot;
  int steps = 0;
  SetEffectStepObserver([&](const QRect&) {
    if (++steps == c.checkStep) snapshot = screen->showSurface.Image().copy();
  });
  RunEraseEffect();
  ASSERT_FALSE(snapshot.isNull());
  EXPECT_EQ(At(snapshot, c.blackAt.x(), c.blackAt.y()), kBlack);
  EXPECT_TRUE(Shown(snapshot, c.stillShownAt.x(), c.stillShownAt.y()));
  // Cleared to the background colour; the picture's DC is given back.
  const QImage& p2 = screen->showSurface.Image();
  EXPECT_EQ(At(p2, 60, 40), qRgb(192, 255, 255));
  EXPECT_EQ(p2.pixel(0, 0), qRgb(192, 255, 255));
  EXPECT_FALSE(core::Surfaces().PictureMemDCInUse);
  EXPECT_EQ(Effects().EraseEffectUsed, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EraseRunner,
    ::testing::Values(EraseCase{core::Effect::FromTop, 0, 5, {0, 4}, {0, 5}},
                      EraseCase{core::Effect::FromBottom, 10, 2, {3, 76}, {3, 75}},
                      EraseCase{core::Effect::FromLeft, -30, 1, {0, 0}, {1, 0}},
                      EraseCase{core::Effect::FromRight, 10, 2, {115, 3}, {113, 3}},
                      EraseCase{core::Effect::FromCentre, -30, 4, {60, 40}, {57, 37}},
                      EraseCase{core::Effect::FromOutside, -30, 4, {0, 30}, {1, 30}},
                      EraseCase{core::Effect::HorizontalSlits, 9, 10, {0, 72}, {0, 75}},
                      EraseCase{core::Effect::VerticalSlits, -30, 1, {12, 5}, {11, 5}},
                      EraseCase{core::Effect::Mosaic, -30, 1, {23, 15}, {24, 16}}));

TEST_F(EffectRunner, SkippedEraseLeavesThePictureButReleasesTheDc) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"main window show", [] { core::Flags().FullScreenShowActive = false; }},
      {"first slide after the start",
       [] {
         core::Lists().CurrentSlideIndex = 1;
         core::Flags().NoEraseAtStart = true;
       }},
      {"erase none", [] { core::Settings().EraseEffect = core::Effect::None; }},
      {"after a movie", [] { core::Flags().SkipEraseEffect = true; }},
  };
  for (const Case& c : cases) {
    core::Flags().FullScreenShowActive = true;
    core::Lists().CurrentSlideIndex = 2;
    core::Flags().NoEraseAtStart = false;
    core::Flags().SkipEraseEffect = false;
    SelectPictureDC(picture);
    PictureUp();
    core::Settings().EraseEffect = core::Effect::InTurn;
    core::Flags().EraseEffectTurn = 3;
    c.arrange();
    RunEraseEffect();
    EXPECT_TRUE(WholePictureShown(screen->showSurface.Image())) << c.what;
    EXPECT_FALSE(core::Surfaces().PictureMemDCInUse) << c.what;
    // An erase skipped before its choice does not advance the turn.
    EXPECT_EQ(core::Flags().EraseEffectTurn, 3) << c.what;
  }
  // The first erase that runs ends the start's grace.
  core::Flags().FullScreenShowActive = true;
  core::Flags().SkipEraseEffect = false;
  core::Settings().EraseEffect = core::Effect::FromTop;
  core::Lists().CurrentSlideIndex = 2;
  core::Flags().NoEraseAtStart = true;
  RunEraseEffect();
  EXPECT_FALSE(core::Flags().NoEraseAtStart);
}

// ---------------------------------------------------------------------------------------
// Choice over several pictures.

TEST_F(EffectRunner, InTurnSequencesAreIndependentAndRestartWithTheWindow) {
  core::Settings().DisplayEffect = core::Effect::InTurn;
  core::Settings().EraseEffect = core::Effect::InTurn;
  core::Settings().DisplayEffectSpeed = core::Settings().EraseEffectSpeed = 10;
  std::vector<core::Effect> shown, erased;
  for (int picture = 0; picture < 10; ++picture) {
    SelectPictureDC(this->picture);
    RunDisplayEffect();
    shown.push_back(Effects().DisplayEffectUsed);
    if (picture % 2 == 0) {  // an erase every other picture
      RunEraseEffect();
      erased.push_back(Effects().EraseEffectUsed);
    }
  }
  using E = core::Effect;
  EXPECT_EQ(shown, (std::vector<E>{E::FromTop, E::FromBottom, E::FromLeft, E::FromRight,
                                   E::FromCentre, E::FromOutside, E::HorizontalSlits,
                                   E::VerticalSlits, E::Mosaic, E::FromTop}));
  EXPECT_EQ(erased,
            (std::vector<E>{E::FromTop, E::FromBottom, E::FromLeft, E::FromRight, E::FromCentre}));
  // Loading the show window again starts both sequences at 0.
  ResetShowWindow();
  platform::DestroyPendingNow();
  screen = &showWindow();
  EXPECT_EQ(core::Flags().DisplayEffectTurn, 0);
  EXPECT_EQ(core::Flags().EraseEffectTurn, 0);
}

TEST_F(EffectRunner, LinkedEraseFollowsTheDisplayActuallyRun) {
  struct Case {
    core::Effect display;
    std::vector<double> draws;  // random source for a random display
    core::Effect expectedErase;
  } cases[] = {
      {core::Effect::FromCentre, {}, core::Effect::FromOutside},
      {core::Effect::FromOutside, {}, core::Effect::FromCentre},
      {core::Effect::VerticalSlits, {}, core::Effect::VerticalSlits},
      {core::Effect::Random, {0.3}, core::Effect::FromRight},  // Int(0.3 * 8 + 0.8) = 3
      {core::Effect::None, {}, core::Effect::LinkedToDisplay},
  };
  core::Settings().DisplayEffectSpeed = core::Settings().EraseEffectSpeed = 10;
  for (const Case& c : cases) {
    SelectPictureDC(picture);
    core::Settings().DisplayEffect = c.display;
    platform::ScriptRandom(c.draws);
    RunDisplayEffect();
    core::Settings().EraseEffect = core::Effect::LinkedToDisplay;
    int steps = 0;
    SetEffectStepObserver([&](const QRect&) { ++steps; });
    RunEraseEffect();
    SetEffectStepObserver({});
    EXPECT_EQ(Effects().EraseEffectUsed, c.expectedErase) << core::DisplayEffectNumber(c.display);
    if (c.display == core::Effect::None) EXPECT_EQ(steps, 0);  // nothing drawn, then cleared
    EXPECT_EQ(screen->showSurface.Image().pixel(screenSize.width() / 2, screenSize.height() / 2),
              kBlack);
  }
}

// ---------------------------------------------------------------------------------------
// A click (EffectStop) ends an effect at once.

TEST_F(EffectRunner, ClickEndsADisplayWithTheWholePicture) {
  for (const core::Effect code : kDrawnEffects) {
    SelectPictureDC(picture);
    screen->showSurface.Cls();
    core::Settings().DisplayEffect = code;
    int steps = 0;
    SetEffectStepObserver([&](const QRect&) {
      if (++steps == 2) core::Flags().EffectStop = true;  // what the show window's click does
    });
    RunDisplayEffect();
    EXPECT_LE(steps, code == core::Effect::FromCentre || code == core::Effect::FromOutside ? 5 : 4)
        << core::DisplayEffectNumber(code);
    EXPECT_TRUE(WholePictureShown(screen->showSurface.Image())) << core::DisplayEffectNumber(code);
    EXPECT_FALSE(core::Flags().EffectStop);
  }
}

TEST_F(EffectRunner, ClickEndsAnEraseWithAClearSurfaceAndTheNextDisplayRunsInFull) {
  PictureUp();
  core::Settings().EraseEffect = core::Effect::FromTop;
  int steps = 0;
  SetEffectStepObserver([&](const QRect&) {
    if (++steps == 3) core::Flags().EffectStop = true;
  });
  RunEraseEffect();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(At(screen->showSurface.Image(), 60, 70), kBlack);  // cleared, not just three rows
  EXPECT_FALSE(core::Flags().EffectStop);
  // The display that follows is not cut short.
  steps = 0;
  SetEffectStepObserver([&](const QRect&) { ++steps; });
  SelectPictureDC(picture);
  core::Settings().DisplayEffect = core::Effect::FromTop;
  RunDisplayEffect();
  EXPECT_EQ(steps, 81 + 1);
}

// ---------------------------------------------------------------------------------------
// The window closed while an effect runs.

// true: a display effect; false: an erase effect.
class EffectRunnerClosed : public EffectRunner, public ::testing::WithParamInterface<bool> {};

TEST_P(EffectRunnerClosed, WindowIsNotDrawnOnNorLoadedAgain) {
  const bool display = GetParam();
  if (!display) PictureUp();
  core::Settings().DisplayEffect = core::Effect::FromTop;
  core::Settings().EraseEffect = core::Effect::FromTop;
  core::Settings().OverlayMode = core::Overlay::Color;  // a frame would be drawn at the end
  QPointer<ShowWindow> closedScreen = screen;
  QImage atClose;
  int steps = 0;
  SetEffectStepObserver([&](const QRect&) {
    if (++steps == 2) {
      // What the show window's unload does to a click during the effect.
      core::Flags().ShowScreenClosed = true;
      closedScreen->Unload();
      atClose = closedScreen->showSurface.Image().copy();  // as the unload left it
    }
  });
  if (display) {
    RunDisplayEffect();
  } else {
    RunEraseEffect();
  }
  EXPECT_EQ(steps, 2) << display;
  EXPECT_EQ(ShowWindowIfLoaded(), nullptr) << display;
  ASSERT_FALSE(closedScreen.isNull());  // destroyed only after our loops have left
  EXPECT_TRUE(closedScreen->isHidden());
  EXPECT_EQ(closedScreen->showSurface.Image(), atClose) << display;
  SetEffectStepObserver({});
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectRunnerClosed, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "Display" : "Erase");
                         });

// ---------------------------------------------------------------------------------------
// Placing and the overlay frame.

TEST_F(EffectRunner, PlacingCentredRandomAndFixed) {
  core::Settings().DisplayEffect = core::Effect::None;
  const int freeX = screenSize.width() - 120;
  const int freeY = screenSize.height() - 80;
  struct Case {
    core::PicturePlace position;
    bool fixed;
    double fixedX, fixedY;
    std::vector<double> draws;
    int left, top;
  } cases[] = {
      {core::PicturePlace::Centre, false, 0, 0, {}, freeX / 2, freeY / 2},
      {core::PicturePlace::Random, false, 0, 0, {0.0, 0.999999}, 0, freeY},  // fx drawn first
      {core::PicturePlace::Random, false, 0, 0, {0.25, 0.5}, freeX / 4, freeY / 2},
      {core::PicturePlace::Random, true, 1.0, 0.0, {}, freeX, 0},  // a fixed position wins
  };
  for (const Case& c : cases) {
    core::Settings().PicturePosition = c.position;
    core::Settings().PicturePositionFixed = core::OnOff::When(c.fixed);
    core::Settings().PicturePositionX = c.fixedX;
    core::Settings().PicturePositionY = c.fixedY;
    platform::ScriptRandom(c.draws);
    SelectPictureDC(picture);
    RunDisplayEffect();
    EXPECT_EQ(core::Surfaces().PictureLeft, c.left);
    EXPECT_EQ(core::Surfaces().PictureTop, c.top);
  }
  // A picture larger than the monitor is cut at its edges.
  SetPicture(MakePicture(screenSize.width() + 40, 10));
  core::Settings().PicturePosition = core::PicturePlace::Centre;
  core::Settings().PicturePositionFixed = false;
  RunDisplayEffect();
  EXPECT_EQ(core::Surfaces().PictureLeft, -20);
  EXPECT_EQ(screen->showSurface.Image().pixel(0, core::Surfaces().PictureTop),
            picture.pixel(20, 0));
}

TEST_F(EffectRunner, OverlaidPictureGetsItsFrameUnlessBorderless) {
  core::Settings().DisplayEffect = core::Effect::FromLeft;
  core::Settings().DisplayEffectSpeed = 10;
  core::Settings().OverlayMode = core::Overlay::Color;
  RunDisplayEffect();
  const int L = core::Surfaces().PictureLeft, T = core::Surfaces().PictureTop;
  const QImage& p2 = screen->showSurface.Image();
  const QRgb white = qRgb(255, 255, 255);
  EXPECT_EQ(p2.pixel(L - 1, T - 1), white);
  EXPECT_EQ(p2.pixel(L - 2, T + 40), white);
  EXPECT_EQ(p2.pixel(L + 120, T + 40), kBlack);
  EXPECT_EQ(p2.pixel(L + 60, T + 81), kBlack);
  EXPECT_TRUE(WholePictureShown(p2));

  screen->showSurface.SetBackColor(QColor(10, 20, 30));
  core::Settings().Borderless = true;
  SelectPictureDC(picture);
  RunDisplayEffect();
  EXPECT_EQ(screen->showSurface.Image().pixel(L - 1, T - 1), qRgb(10, 20, 30));
}

}  // namespace
