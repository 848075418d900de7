// The title panel: drawn once into the preview box when the main window is first shown,
// held, then cleared; the colour-depth check it makes.
#include "platform/clock.h"
#include "platform/events.h"
#include "test_startup_fixture.h"

namespace {

using startup_test::StartupTest;

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
  return n;
}

const QRgb kPanel = qRgb(230, 230, 250) & 0xFFFFFF;
const QRgb kDepthGrey = qRgb(150, 150, 150) & 0xFFFFFF;

TEST_F(StartupTest, TitlePanelIsDrawnOnceThenCleared) {
  int holds = 0;
  QImage held;
  core::TitlePanelTestHooks().onHold = [&holds, &held] {
    ++holds;
    held = core::mainWindow().previewBox.Image().copy();
  };
  core::MainWindow& f = Start();

  ASSERT_EQ(holds, 1);
  EXPECT_GT(CountColour(held, kPanel), 10000);  // the filled box, about 198 x 131 pixels
  EXPECT_GT(CountColour(held, kDepthGrey), 100);
  EXPECT_TRUE(core::Flags().TitlePanelDone);
  const QImage after = f.previewBox.Image();
  EXPECT_EQ(CountColour(after, kPanel), 0);
  EXPECT_EQ(CountColour(after, kDepthGrey), 0);
  EXPECT_EQ(f.previewBox.GetScaleMode(), platform::ScaleMode::kPixels);
  EXPECT_TRUE(ends_.empty());

  // Later resizes size the preview box but draw nothing.
  const int height = f.previewBox.Height();
  f.SetHeight(f.Height() + 1500);
  platform::ProcessPendingEvents();  // what the resize posted has run
  EXPECT_EQ(holds, 1);
  EXPECT_NEAR(f.previewBox.Height(), height + 1500, 15);
}

TEST_F(StartupTest, PreviewBoxFollowsTheWindowFromItsHeightAtLoad) {
  core::MainWindow& f = Start();
  // At the height the window had at load the box is 6750 twips high.
  EXPECT_NEAR(f.previewBox.Height(), 6750, 15);
  EXPECT_NEAR(f.previewBox.Width(), f.Width() - 600, 15);
}

// The hold starts shortly before midnight on the program's clock, which moves only by the
// hold's own pauses (100 ms each here); the panel ends at the first reading the hold's time
// after the start, past midnight.
TEST_F(StartupTest, TitlePanelHoldsForItsTimeAcrossMidnight) {
  core::TitlePanelTestHooks().holdSeconds = 0.6;
  const QDateTime start(QDate(2024, 5, 1), QTime(23, 59, 59, 700));
  int pauses = 0;
  core::TitlePanelTestHooks().onHold = [&start] { platform::SetTestNow(start); };
  core::TitlePanelTestHooks().onWait = [&pauses] {
    ++pauses;
    platform::AdvanceTestClock(100);
  };
  Start();
  const QDateTime ended = platform::Now();
  platform::ClearTestNow();
  EXPECT_TRUE(core::Flags().TitlePanelDone);
  EXPECT_EQ(pauses, 6);
  EXPECT_EQ(ended, start.addMSecs(600));
  EXPECT_EQ(ended.date(), QDate(2024, 5, 2));
}

struct DepthCase {
  long readColour;
  bool ends;
};

class ColourDepthCheck : public StartupTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ColourDepthCheck, EndsOnlyWhenThePanelColourCannotBeShown) {
  core::TitlePanelTestHooks().forcedCheckColour = GetParam().readColour;
  int holds = 0;
  core::TitlePanelTestHooks().onHold = [&holds] { ++holds; };
  core::MainWindow& f = Start();

  const auto boxes = dialogs_.CallsOf(platform::DialogKind::kMsgBox);
  if (GetParam().ends) {
    ASSERT_EQ(ends_.size(), 1u);
    EXPECT_EQ(ends_[0], core::ProgramEnd::kImmediate);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("２５６色以下の環境では使用できません。\r\n"
                                            "カラーパレットを High Color以上に設定してください。"));
    EXPECT_EQ(boxes[0].icon, platform::kIconCritical);
    EXPECT_EQ(boxes[0].title, platform::AppTitle());
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(CountColour(f.previewBox.Image(), kDepthGrey), 0);  // ended before the depth
    EXPECT_FALSE(core::Flags().TitlePanelDone);
    EXPECT_FALSE(QFile::exists(startup_test::AppFile("autstart.dat")));
  } else {
    EXPECT_TRUE(ends_.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(core::Flags().TitlePanelDone);
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourDepthCheck,
                         ::testing::Values(DepthCase{0xFFFFFF, true}, DepthCase{0x808080, true},
                                           DepthCase{0xC0C0C0, false}, DepthCase{0xFAE6E6, false}));

}  // namespace
