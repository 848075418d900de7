// Picture box: what is drawn stays in its image and can be read back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/picturebox.h"

using namespace platform;

namespace {

constexpr long kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0xFF0000;

class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() {
    box.SetBorderStyle(0);
    box.SetScaleMode(ScaleMode::kPixels);
    box.resize(200, 100);
    box.SetBackColor(ColorFromBgr(kWhite));
  }
  Form form;
  PictureBox box{&form};
};

TEST_F(PictureBoxTest, PSetLineAndBoxesReadBackWithPoint) {
  box.PSet(5, 6, ColorFromBgr(kRed));
  EXPECT_EQ(box.Point(5, 6), kRed);
  EXPECT_EQ(box.Point(6, 6), kWhite);

  box.Line(10, 10, 50, 10, ColorFromBgr(kBlack));
  for (int x : {10, 30, 49}) EXPECT_EQ(box.Point(x, 10), kBlack) << x;
  EXPECT_EQ(box.Point(30, 11), kWhite);
  EXPECT_EQ(box.CurrentX(), 50);

  box.Line(60, 20, 90, 40, RGB(230, 230, 250), PictureBox::LineKind::kFilledBox);
  EXPECT_EQ(box.Point(60, 20), ToBgr(RGB(230, 230, 250)));
  EXPECT_EQ(box.Point(75, 30), ToBgr(RGB(230, 230, 250)));
  EXPECT_EQ(box.Point(91, 41), kWhite);

  box.Line(100, 20, 130, 40, ColorFromBgr(kBlue), PictureBox::LineKind::kBox);
  EXPECT_EQ(box.Point(100, 30), kBlue);
  EXPECT_EQ(box.Point(115, 20), kBlue);
  EXPECT_EQ(box.Point(115, 30), kWhite) << "an outline is not filled";

  box.SetForeColor(ColorFromBgr(kRed));
  box.LineTo(150, 10);  // from the end of the last line, in ForeColor
  EXPECT_EQ(box.Point(140, 25), kRed);

  EXPECT_EQ(box.Point(-1, 0), -1);
  EXPECT_EQ(box.Point(200, 0), -1);
}

TEST_F(PictureBoxTest, ClsKeepsThePictureAndBackColorClearsTheDrawing) {
  QImage pic(20, 20, QImage::Format_RGB32);
  pic.fill(QColor(0, 128, 0));
  box.SetPicture(pic);
  box.PSet(5, 5, ColorFromBgr(kRed));
  box.PSet(50, 50, ColorFromBgr(kRed));
  box.SetCurrentX(33);
  box.Cls();
  EXPECT_EQ(box.Point(5, 5), ToBgr(QColor(0, 128, 0)));
  EXPECT_EQ(box.Point(50, 50), kWhite);
  EXPECT_EQ(box.CurrentX(), 0);

  box.PSet(50, 50, ColorFromBgr(kRed));
  box.SetBackColor(ColorFromBgr(kBlack));
  EXPECT_EQ(box.Point(50, 50), kBlack);
  EXPECT_EQ(box.Point(5, 5), ToBgr(QColor(0, 128, 0)));
}

TEST_F(PictureBoxTest, DrawingPersistsWhileHiddenAndAcrossResize) {
  box.hide();
  box.PSet(3, 3, ColorFromBgr(kRed));
  box.resize(300, 150);
  EXPECT_EQ(box.Point(3, 3), kRed);
  EXPECT_EQ(box.Point(250, 120), kWhite);
  EXPECT_EQ(box.Image().size(), QSize(300, 150));
}

// A clear box makes its canvas when first used, at the size it has then; a drawing is
// cut to each size a shown box passes through.
TEST(PictureBoxCanvas, FollowsTheSizeAClearBoxHasWhenUsedAndCutsADrawingAtEachResize) {
  struct Case {
    const char* name;
    bool draw;        // a red point at (150, 80), then a shrink to 100 x 50 and back
    int borderStyle;  // set after the first resize
  };
  const Case cases[] = {
      {"clear, no border", false, 0},
      {"clear, border", false, 1},
      {"drawn, no border", true, 0},
      {"drawn, border", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    PictureBox box(&form);
    form.resize(400, 300);
    form.show();  // a hidden widget's resizes reach it only when it is shown
    box.SetScaleMode(ScaleMode::kPixels);
    const long back = ToBgr(box.BackColor());
    box.resize(220, 120);
    box.SetBorderStyle(c.borderStyle);
    EXPECT_EQ(box.Image().size(), box.contentsRect().size());
    if (c.draw) {
      box.PSet(150, 80, ColorFromBgr(kRed));
      EXPECT_EQ(box.Point(150, 80), kRed);
    }
    box.resize(100, 50);
    box.resize(220, 120);
    EXPECT_EQ(box.Image().size(), box.contentsRect().size());
    EXPECT_EQ(box.Point(150, 80), back) << "the cut part does not come back";
    EXPECT_EQ(box.Point(10, 10), back);
    const QSize inner = box.contentsRect().size();
    EXPECT_EQ(box.Point(inner.width() - 1, inner.height() - 1), back);
    EXPECT_EQ(box.Point(inner.width(), 0), -1);
  }
}

// A clear box is painted from its colour without a canvas; it must look as one with a canvas.
TEST(PictureBoxCanvas, AClearBoxLooksTheSameWithOrWithoutItsCanvas) {
  for (const int border : {0, 1}) {
    SCOPED_TRACE(border);
    Form form;
    PictureBox bare(&form), made(&form);
    for (PictureBox* box : {&bare, &made}) {
      box->resize(120, 80);
      box->SetBorderStyle(border);
      box->SetBackColor(ColorFromBgr(kBlue));
    }
    (void)made.Image();  // makes and fills the canvas
    const QImage shown = bare.grab().toImage();
    EXPECT_EQ(shown, made.grab().toImage());
    EXPECT_EQ(shown.pixelColor(60, 40), QColor(0, 0, 255));
  }
}

// Elements are made when first asked for, in whatever order, and lie as if all had been made
// at once in index order: a higher one over a lower one, all under `below` when given.
TEST(PictureBoxArray, ElementsMadeInAnyOrderStackByTheirIndex) {
  for (const bool withBelow : {false, true}) {
    SCOPED_TRACE(withBelow);
    QWidget parent;
    PictureBox before(&parent);
    QWidget over(&parent);  // made before the array's elements, as the Yes button is
    std::vector<int> setUp;
    PictureBoxArray array(
        &parent, 10, [&](PictureBox&, int index) { setUp.push_back(index); },
        withBelow ? &over : nullptr);
    EXPECT_EQ(array.IfMade(5), nullptr);
    for (const int index : {5, 2, 9, 7, 5}) array.At(index);
    EXPECT_EQ(setUp, (std::vector<int>{5, 2, 9, 7})) << "each is set up once";
    EXPECT_EQ(array.IfMade(5), &array.At(5));
    EXPECT_EQ(array.IfMade(3), nullptr);
    EXPECT_EQ(array.IfMade(10), nullptr);
    EXPECT_FALSE(array.At(2).isVisibleTo(&parent));
    EXPECT_EQ(array.At(2).BorderStyle(), 0);

    std::vector<QWidget*> expected = {&before};  // bottom first
    if (!withBelow) expected.push_back(&over);
    for (const int index : {2, 5, 7, 9}) expected.push_back(&array.At(index));
    if (withBelow) expected.push_back(&over);
    std::vector<QWidget*> stacked;
    for (QObject* child : parent.children())
      if (auto* w = qobject_cast<QWidget*>(child)) stacked.push_back(w);
    EXPECT_EQ(stacked, expected);

    for (const int outside : {-1, 10}) {
      try {
        array.At(outside);
        ADD_FAILURE() << outside;
      } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), kErrNoArrayElement);
      }
    }
  }
}

TEST_F(PictureBoxTest, PrintDrawsGlyphsAndMovesTheDrawingPosition) {
  box.SetForeColor(ColorFromBgr(kBlack));
  box.SetFontName("IPAGothic");
  box.SetFontSize(20);
  box.SetCurrentX(10);
  box.SetCurrentY(10);
  const double w = box.TextWidth("ABC");
  box.Print("ABC");
  EXPECT_DOUBLE_EQ(box.CurrentX(), 10 + w);
  EXPECT_EQ(box.CurrentY(), 10);
  int dark = 0;
  for (int x = 10; x < 10 + w; ++x)
    for (int y = 10; y < 10 + box.TextHeight(); ++y)
      if (box.Image().pixelColor(x, y).lightness() < 100) ++dark;
  EXPECT_GT(dark, 20);
  // Only glyphs are painted: the cell around them keeps the background.
  EXPECT_EQ(box.Point(10 + w - 1, 10), kWhite);

  const double h = box.TextHeight();
  box.Print("x\r\nyz");
  EXPECT_DOUBLE_EQ(box.CurrentY(), 10 + h);
  EXPECT_DOUBLE_EQ(box.CurrentX(), box.TextWidth("yz"));
  box.Print("", true);
  EXPECT_EQ(box.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(box.CurrentY(), 10 + 2 * h);
}

TEST_F(PictureBoxTest, TwipsScaleCountsFifteenPerPixel) {
  box.SetScaleMode(ScaleMode::kTwips);
  EXPECT_EQ(box.ScaleWidth(), 3000);
  box.PSet(150, 300, ColorFromBgr(kRed));
  EXPECT_EQ(box.Image().pixelColor(10, 20), QColor(255, 0, 0));
  EXPECT_EQ(box.Point(150, 300), kRed);
  EXPECT_EQ(box.Point(157, 307), kRed) << "7 twips round to the same pixel";
}

TEST_F(PictureBoxTest, PaintPictureStretchesIntoTheImage) {
  QImage src(10, 10, QImage::Format_RGB32);
  src.fill(QColor(0, 0, 255));
  box.PaintPicture(src, 20, 20, 40, 30);
  EXPECT_EQ(box.Point(20, 20), kBlue);
  EXPECT_EQ(box.Point(59, 49), kBlue);
  EXPECT_EQ(box.Point(60, 50), kWhite);
}

TEST_F(PictureBoxTest, WhatTheUserSeesIsTheImage) {
  box.PSet(7, 8, ColorFromBgr(kRed));
  box.Line(0, 50, 199, 50, ColorFromBgr(kBlack));
  const QImage shown = box.grab().toImage();
  EXPECT_EQ(shown.pixelColor(7, 8), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(100, 50), QColor(0, 0, 0));
  EXPECT_EQ(shown.pixelColor(100, 60), QColor(255, 255, 255));
}

}  // namespace
