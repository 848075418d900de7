// The show window's surfaces: what its load leaves, and its place on stacked monitors.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "core/monitors.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/events.h"
#include "tests/support/screens.h"

using namespace engine;

namespace {

TEST(ShowWindow, LoadClearsTheShowScreenState) {
  core::ResetAllState();
  core::BuildMonitorTable();
  ResetShowWindow();
  platform::DestroyPendingNow();
  core::Flags().ShowScreenClosed = true;
  core::Flags().DisplayEffectTurn = 4;
  core::Flags().EraseEffectTurn = 7;
  core::Buttons().PicButtonsShown[62] = 1;
  core::Buttons().MenuJumps[3] = 12;
  core::Buttons().PicButtonLinks[0] = QStringLiteral("a.wav");
  core::Buttons().PicButtonShape = 3;
  ShowWindow& screen = showWindow();
  EXPECT_FALSE(screen.isVisible());
  EXPECT_FALSE(core::Flags().ShowScreenClosed);
  EXPECT_EQ(core::Flags().DisplayEffectTurn, 0);
  EXPECT_EQ(core::Flags().EraseEffectTurn, 0);
  EXPECT_EQ(core::Buttons().PicButtonsShown[62], 0);
  EXPECT_EQ(core::Buttons().MenuJumps[3], 0);
  EXPECT_TRUE(core::Buttons().PicButtonLinks[0].isEmpty());
  EXPECT_EQ(core::Buttons().PicButtonShape, 0);
  EXPECT_EQ(screen.tickerLabel.BackStyle(), 0);
  EXPECT_EQ(screen.Caption(), QStringLiteral("Slide Screen"));
  ResetShowWindow();
  platform::DestroyPendingNow();
}

// ---- stacked monitors, in a child process ---------------------------------------------

TEST(ShowWindow, CoversTheMainWindowsMonitorAboveThePrimary) {
  test_support::RunChildWithScreens(test_support::kStackedScreens,
                                    "ShowWindowChild.DISABLED_StackedMonitors");
}

// Runs only inside the case above, with monitor B stacked above the primary A.
TEST(ShowWindowChild, DISABLED_StackedMonitors) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  core::ResetAllState();
  core::BuildMonitorTable();
  auto main = std::make_unique<QWidget>();
  main->setGeometry(100, -900, 400, 300);  // on B
  main->show();
  platform::ProcessPendingEvents();
  core::Monitors().MainWidget = main.get();

  ShowWindow& screen = showWindow();
  // B's own top, not the desktop's 0.
  EXPECT_EQ(screen.geometry(), QRect(0, -1024, 1280, 1024));
  EXPECT_EQ(screen.showSurface.Canvas().size(), QSize(1280, 1024));

  // The picture is centred on B.
  SetEffectPacing(EffectPacing::NoWaits());
  core::Flags().FullScreenShowActive = true;
  core::Settings().DisplayEffect = core::Effect::None;
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  core::workWindow().holderPicture.SetPicture(picture);
  SelectPictureDC(picture);
  // A show under way: the activation starts none and brings no control box.
  core::Flags().ShowRunning = true;
  core::Settings().ControlBox = false;
  screen.Show();
  RunDisplayEffect();
  EXPECT_EQ(core::Monitors().MonitorIndex, 1);
  EXPECT_EQ(core::Surfaces().PictureLeft, 540);
  EXPECT_EQ(core::Surfaces().PictureTop, 462);
  EXPECT_EQ(screen.showSurface.Image().pixel(540, 462), qRgb(1, 2, 3));
  ResetShowWindow();
}

}  // namespace
