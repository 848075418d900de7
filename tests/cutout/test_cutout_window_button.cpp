// The road of one cut-out: an outline plotted in the window and saved for a slot, then a
// picture button placed by macro lines with that point file, cut to that outline.
#include <QFile>

#include "cutout/cutout_window.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/showbuttons/buttons_fixture.h"
#include "tests/support/input.h"

namespace cutout_test {
namespace {

class CutoutButtonTest : public buttons_test::ButtonsTest {
 protected:
  void TearDown() override {
    if (cutout::CutoutWindow* f = cutout::CutoutWindowIfLoaded()) {
      f->PlotEdited = false;
      f->Unload();
    }
    platform::DestroyPendingNow();
    ButtonsTest::TearDown();
  }
};

TEST_F(CutoutButtonTest, AMacroButtonTakesTheOutlinePlottedInTheWindow) {
  platform::ScriptedDialogs dialogs;
  const QString picture = Picture(QStringLiteral("cut.bmp"), 200, 150, buttons_test::kGreen, "BMP");
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  editor.slideList.Clear();
  editor.slideList.AddItem(picture);
  editor.slideList.SetListIndex(0);

  cutout::CutoutWindow& f = cutout::cutoutWindow();
  ASSERT_EQ(cutout::CutoutWindowIfLoaded(), &f);
  f.slotCombo.SetListIndex(5);
  test_support::ClickAt(&f.plotPicture, QPointF(20, 20));
  test_support::ClickAt(&f.plotPicture, QPointF(120, 100));
  f.rectangleButton.DoClick();           // 四角
  ASSERT_TRUE(f.SavePlotToPointFile());  // マクロ生成's first steps: the slot's point file
  f.PlotEdited = false;
  ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("cut_Pb05.dat"))));
  f.closeButton.DoClick();
  EXPECT_EQ(cutout::CutoutWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs.Calls().empty());

  Line(QStringLiteral("PicPBData(5,\"cut_Pb05.dat\")"));
  Place(5, 30, 40, QStringLiteral("cut.bmp"));
  EXPECT_TRUE(Show(5).Visible());
  const QRegion outline = Show(5).mask();
  EXPECT_TRUE(outline.contains(QPoint(70, 60)));
  EXPECT_TRUE(outline.contains(QPoint(21, 21)));
  EXPECT_FALSE(outline.contains(QPoint(10, 10)));
  EXPECT_FALSE(outline.contains(QPoint(150, 120)));
  const core::ButtonSlots& b = core::Buttons();
  EXPECT_EQ(QRect(QPoint(b.PicButtonShapeLefts[5], b.PicButtonShapeTops[5]),
                  QPoint(b.PicButtonShapeRights[5], b.PicButtonShapeBottoms[5])),
            QRect(QPoint(20, 20), QPoint(120, 100)));
}

}  // namespace
}  // namespace cutout_test
