// The outlines: their points, which pixels their regions hold, the cut-out point file
// reader and which control gets the outline.
#include <QRandomGenerator>
#include <QRegion>
#include <algorithm>
#include <vector>

#include "showbuttons/shapes.h"
#include "tests/showbuttons/buttons_fixture.h"

namespace buttons_test {
namespace {

using CutoutPolygon = core::CutoutPoints;

// The 100 x 100 diamond has its points at half the width and half the height: (50,0), (0,50),
// (50,100), (100,50). The star's five points alternate round the tips, which is what makes it
// cross itself.
TEST(ButtonShapes, PointsRoundWithTheProgramsPiAndHalvesToEven) {
  const QPolygon diamond = showbuttons::DiamondPoints(100, 100);
  EXPECT_EQ(diamond, QPolygon({{50, 0}, {0, 50}, {50, 100}, {100, 50}}));
  const QPolygon star = showbuttons::StarPoints(100, 100);
  EXPECT_EQ(star, QPolygon({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}));
  const QPolygon ellipse = showbuttons::EllipsePoints(100, 100);
  // An ASSERT rather than an EXPECT, so that the indexing below never runs past a shorter ring.
  ASSERT_EQ(ellipse.size(), 360);
  // Points 0, 90, 180 and 270 land at right, bottom, left and top. So the ring starts at the right
  // and runs with y growing downward, a quarter of its 360 points to each quarter turn.
  EXPECT_EQ(ellipse[0], QPoint(100, 50));
  EXPECT_EQ(ellipse[90], QPoint(50, 100));
  EXPECT_EQ(ellipse[180], QPoint(0, 50));
  EXPECT_EQ(ellipse[270], QPoint(50, 0));
  // The last point sits one step short of closing back onto point 0. Its y rounds to 49, just
  // above the 50 of point 0, while its x still rounds to 100.
  EXPECT_EQ(ellipse[359], QPoint(100, 49));
  const QPolygon heart = showbuttons::HeartPoints(200, 150);
  // Asserted so that the index 460 read below stays inside the ring.
  ASSERT_EQ(heart.size(), 461);
  // Point 230 is the tip at the bottom centre (100,150). Its neighbours mirror each other about x
  // 100 (181 and 19, since 200 - 181 = 19), as do the first and last points (90 and 110) at the
  // notch.
  const std::pair<int, QPoint> heartPoints[] = {
      {0, {90, 50}},     {90, {145, 0}},  {180, {200, 50}}, {229, {181, 88}},
      {230, {100, 150}}, {231, {19, 88}}, {460, {110, 50}},
  };
  for (const auto& [i, point] : heartPoints) EXPECT_EQ(heart[i], point) << "heart point " << i;
  // A rectangle's points reach the full width and height, not width - 1. The region test below
  // shows that the pixel column at x 100 still falls outside.
  EXPECT_EQ(showbuttons::RectanglePoints(40, 30), QPolygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}));
}

// Pixels inside and outside each outline of a 100 x 100 button (the heart 200 x 150).
TEST(ButtonShapes, RegionsHoldTheirInsideAndNotTheirOutside) {
  // Each case names a point, the outline it is tested against, and whether the region built from
  // that outline should hold it.
  struct Case {
    const char* what;
    QPolygon points;
    QPoint at;
    bool inside;
  } cases[] = {
      {"rectangle top-left", showbuttons::RectanglePoints(100, 100), {0, 0}, true},
      {"rectangle last pixel", showbuttons::RectanglePoints(100, 100), {99, 99}, true},
      {"rectangle right edge", showbuttons::RectanglePoints(100, 100), {100, 50}, false},
      {"ellipse centre", showbuttons::EllipsePoints(100, 100), {50, 50}, true},
      {"ellipse near left edge", showbuttons::EllipsePoints(100, 100), {2, 50}, true},
      {"ellipse near bottom edge", showbuttons::EllipsePoints(100, 100), {50, 97}, true},
      {"ellipse corner", showbuttons::EllipsePoints(100, 100), {5, 5}, false},
      {"ellipse beside the corner", showbuttons::EllipsePoints(100, 100), {13, 13}, false},
      {"diamond centre", showbuttons::DiamondPoints(100, 100), {50, 50}, true},
      {"diamond corner", showbuttons::DiamondPoints(100, 100), {10, 10}, false},
      {"star centre (winding rule)", showbuttons::StarPoints(100, 100), {50, 55}, true},
      {"star top tip", showbuttons::StarPoints(100, 100), {50, 8}, true},
      {"star left arm", showbuttons::StarPoints(100, 100), {12, 38}, true},
      {"star between the top arms", showbuttons::StarPoints(100, 100), {25, 15}, false},
      {"star between the feet", showbuttons::StarPoints(100, 100), {50, 90}, false},
      {"heart left lobe", showbuttons::HeartPoints(200, 150), {55, 40}, true},
      {"heart right lobe", showbuttons::HeartPoints(200, 150), {145, 40}, true},
      {"heart where the lobes overlap", showbuttons::HeartPoints(200, 150), {100, 60}, true},
      {"heart notch between the lobes", showbuttons::HeartPoints(200, 150), {100, 5}, false},
      {"heart above the tip", showbuttons::HeartPoints(200, 150), {100, 140}, true},
      {"heart beside the tip", showbuttons::HeartPoints(200, 150), {30, 140}, false},
  };
  // The one-argument OutlineRegion is the uncut form, so nothing here is clipped to a button.
  for (const Case& c : cases) {
    EXPECT_EQ(showbuttons::OutlineRegion(c.points).contains(c.at), c.inside) << c.what;
  }
}

// Only regroups the point-file tests under their own name; dir_ and PointFile come from
// ButtonsTest.
class PointFileTest : public ButtonsTest {};

// Spaces round the tag and the numbers, and a blank line, are all passed over. The box is the
// least and greatest of the points: left -3 from (-3,44), top 5 from (60,5), right 60, bottom 50.
TEST_F(PointFileTest, AGoodFileGivesItsPointsAndTheirBox) {
  const QString path = PointFile(QStringLiteral("shape.dat"),
                                 {" KVZ_PICTYPE_DATA ", " 10, 20", "", "60,5", "35,50", "-3,44"});
  const CutoutPolygon polygon = core::ReadCutoutPointFile(path);
  EXPECT_TRUE(polygon.tagged);
  EXPECT_EQ(polygon.points, QPolygon({{10, 20}, {60, 5}, {35, 50}, {-3, 44}}));
  EXPECT_EQ(polygon.left, -3);
  EXPECT_EQ(polygon.top, 5);
  EXPECT_EQ(polygon.right, 60);
  EXPECT_EQ(polygon.bottom, 50);
}

// The tag must match in case, so the lower-case file counts as untagged. Every failing file gives
// no points and the inverted box, left 9999 and bottom 0.
TEST_F(PointFileTest, FilesWithoutTheTagOrWithoutTheFileGiveNothing) {
  const QString lowerTag =
      PointFile(QStringLiteral("lower.dat"), {"kvz_pictype_data", "1,1", "9,1", "5,9"});
  const QString noTag = PointFile(QStringLiteral("notag.dat"), {"1,1", "9,1", "5,9"});
  const QString empty = PointFile(QStringLiteral("empty.dat"), {});
  for (const QString& path :
       {lowerTag, noTag, empty, dir_.filePath(QStringLiteral("missing.dat"))}) {
    const CutoutPolygon polygon = core::ReadCutoutPointFile(path);
    EXPECT_FALSE(polygon.tagged) << path.toStdString();
    EXPECT_TRUE(polygon.points.isEmpty());
    EXPECT_EQ(polygon.left, 9999);
    EXPECT_EQ(polygon.bottom, 0);
  }
}

// 6000 point lines are written but only the first 5000 are kept. The last kept one, index 4999, is
// (199,16). The bottom of 16 shows the box comes only from kept points.
TEST_F(PointFileTest, OnlyTheFirst5000PointsAreRead) {
  QStringList lines = {"KVZ_PICTYPE_DATA"};
  for (int i = 0; i < 6000; ++i) lines << QStringLiteral("%1,%2").arg(i % 300).arg(i / 300);
  const CutoutPolygon polygon =
      core::ReadCutoutPointFile(PointFile(QStringLiteral("big.dat"), lines));
  ASSERT_EQ(polygon.points.size(), 5000);
  EXPECT_EQ(polygon.points.last(), QPoint(4999 % 300, 4999 / 300));
  EXPECT_EQ(polygon.bottom, 4999 / 300);
}

// The outline goes to the copy of the surface in use, computed from the show copy's size.
TEST_F(ButtonsTest, TheOutlineGoesToTheCopyOfTheSurfaceInUse) {
  // Runs once on the full-screen show and once off it. The masks are cleared first so that the
  // first round's outline cannot pass for the second's.
  for (short full : {1, 0}) {
    Show(4).clearMask();
    Window(4).clearMask();
    core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
    Show(4).SetPicture(QImage(100, 100, QImage::Format_RGB32));
    // The window copy is given a different size. A mask equal to the 100 x 100 diamond then proves
    // the outline was computed from the show copy even when it lands on the window copy.
    Window(4).SetPicture(QImage(60, 60, QImage::Format_RGB32));
    showbuttons::ApplyDiamondShape(4);
    platform::PictureBox& inUse = full ? Show(4) : Window(4);
    platform::PictureBox& other = full ? Window(4) : Show(4);
    EXPECT_EQ(inUse.mask(), showbuttons::OutlineRegion(showbuttons::DiamondPoints(100, 100)));
    EXPECT_TRUE(other.mask().isEmpty());
    // Giving a control its outline shows neither copy.
    EXPECT_FALSE(Show(4).Visible());
    EXPECT_FALSE(Window(4).Visible());
  }
}

TEST_F(ButtonsTest, APolygonFileThatFailsKeepsTheOutlineTheControlHad) {
  Show(6).SetPicture(QImage(100, 100, QImage::Format_RGB32));
  showbuttons::ApplyEllipseShape(6);
  const QRegion ellipse = Show(6).mask();
  // Set to 3 beforehand, so that a failing file visibly resets the box to 9999, 9999, 0, 0.
  core::Buttons().PicButtonShapeLefts[6] = 3;
  showbuttons::ApplyPolygonShape(6, dir_.filePath(QStringLiteral("missing.dat")));
  EXPECT_EQ(Show(6).mask(), ellipse);
  EXPECT_EQ(core::Buttons().PicButtonShapeLefts[6], 9999);
  EXPECT_EQ(core::Buttons().PicButtonShapeTops[6], 9999);
  EXPECT_EQ(core::Buttons().PicButtonShapeRights[6], 0);
  EXPECT_EQ(core::Buttons().PicButtonShapeBottoms[6], 0);

  // For the triangle (10,10), (90,10), (50,80), the point (50,30) lies inside and (12,70), down by
  // the left, lies outside. Its right edge of 90 is recorded.
  showbuttons::ApplyPolygonShape(
      6, PointFile(QStringLiteral("tri.dat"), {"KVZ_PICTYPE_DATA", "10,10", "90,10", "50,80"}));
  EXPECT_TRUE(Show(6).mask().contains(QPoint(50, 30)));
  EXPECT_FALSE(Show(6).mask().contains(QPoint(12, 70)));
  EXPECT_EQ(core::Buttons().PicButtonShapeRights[6], 90);
}

// A file with the tag and fewer than three points hides the whole button, clicks included.
TEST_F(ButtonsTest, AShortPointFileLeavesNothingOfTheButton) {
  // With two points the box is still recorded (left 5, bottom 40), yet the mask holds nothing
  // inside the 50 x 50 button.
  Show(7).SetPicture(QImage(50, 50, QImage::Format_RGB32));
  showbuttons::ApplyPolygonShape(
      7, PointFile(QStringLiteral("short.dat"), {"KVZ_PICTYPE_DATA", "5,5", "40,40"}));
  const QRegion mask = Show(7).mask();
  EXPECT_FALSE(mask.isEmpty());  // an empty mask would show the whole button
  EXPECT_TRUE((mask & QRegion(0, 0, 50, 50)).isEmpty());
  EXPECT_EQ(core::Buttons().PicButtonShapeLefts[7], 5);
  EXPECT_EQ(core::Buttons().PicButtonShapeBottoms[7], 40);
}

// Cut to its button, an outline holds the same pixels there as the whole outline does
// (QRegion's own scan of it, cut to the button afterwards): outlines within a pixel of the
// button, of any slope, crossing themselves or lying on its edges, and outlines reaching
// far beyond it whose edges run straight or at 45 degrees, which cross the cut on whole
// pixels.
TEST(ButtonShapes, AnOutlineCutToItsButtonHoldsTheSamePixelsThere) {
  const QRect button(0, 0, 40, 30);
  // Fixed seeds keep every random outline the same from run to run.
  QRandomGenerator random(7);
  // bounded(43) - 1 gives x from -1 to 41 and bounded(33) - 1 gives y from -1 to 31, so these
  // points stay within one pixel of the 40 x 30 button.
  auto randomInside = [&random](int n) {
    QPolygon points;
    for (int i = 0; i < n; ++i)
      points << QPoint(static_cast<int>(random.bounded(43)) - 1,
                       static_cast<int>(random.bounded(33)) - 1);
    return points;
  };
  struct Case {
    QString what;
    QPolygon points;
  };
  std::vector<Case> cases = {
      {"star", showbuttons::StarPoints(40, 30)},
      {"star drawn the other way round",
       [] {
         QPolygon star = showbuttons::StarPoints(40, 30);
         std::reverse(star.begin(), star.end());
         return star;
       }()},
      {"star wound twice", showbuttons::StarPoints(40, 30) + showbuttons::StarPoints(40, 30)},
      {"heart", showbuttons::HeartPoints(40, 30)},
      {"ellipse", showbuttons::EllipsePoints(40, 30)},
      {"diamond", showbuttons::DiamondPoints(40, 30)},
      {"concave comb",
       QPolygon(
           {{2, 2}, {38, 3}, {37, 28}, {29, 27}, {25, 9}, {21, 26}, {14, 8}, {9, 27}, {3, 25}})},
      {"bow tie", QPolygon({{0, 0}, {40, 30}, {40, 0}, {0, 30}})},
      {"loops crossing, one inside the other",
       QPolygon({{5, 5}, {35, 7}, {33, 25}, {7, 22}, {12, 10}, {28, 12}, {26, 19}, {13, 18}})},
      {"the button's own edges", QPolygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}})},
      {"the frame just round the button", QPolygon({{-1, -1}, {41, -1}, {41, 31}, {-1, 31}})},
      {"points on the frame",
       QPolygon({{-1, -1}, {41, 5}, {20, 31}, {41, 31}, {-1, 20}, {0, 12}, {40, 0}})},
      {"a slanted sliver", QPolygon({{3, 0}, {4, 0}, {37, 30}, {36, 30}})},
      {"a line there and back", QPolygon(QList<QPoint>{QPoint(1, 1), QPoint(39, 29)})},
      {"points on one line", QPolygon({{1, 1}, {20, 15}, {39, 29}})},
      {"one point", QPolygon({{5, 5}})},
  };
  // 200 random outlines of 3 to 62 points each, since 3 + bounded(60) tops out at 62.
  for (int round = 0; round < 200; ++round)
    cases.push_back({QStringLiteral("random, round %1").arg(round),
                     randomInside(3 + static_cast<int>(random.bounded(60)))});
  cases.push_back({"random, 3000 points", randomInside(3000)});

  // Only straight and diagonal steps, so every edge of these outlines runs at 0, 45 or 90 degrees.
  const QPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  int beyond = 0;
  for (int round = 0; round < 200; ++round) {
    QPolygon points;
    QPoint at(static_cast<int>(random.bounded(40)), static_cast<int>(random.bounded(30)));
    points << at;
    for (int i = 0; i < 12; ++i) {
      // Each step covers 1 to 1499 pixels, as bounded(1, 1500) excludes its upper bound.
      at += steps[random.bounded(8)] * static_cast<int>(random.bounded(1, 1500));
      points << at;
    }
    // From the last point this runs level to the first point's column, and from there straight to
    // the first point, so both closing edges are straight too.
    points << QPoint(points.first().x(), at.y());  // closed straight down or up
    // Counts the outlines whose box leaves the one-pixel frame round the button.
    if (!button.adjusted(-1, -1, 1, 1).contains(points.boundingRect())) ++beyond;
    cases.push_back({QStringLiteral("beyond the button, round %1").arg(round), points});
  }
  // Keeps the far cases meaningful: if the draws stayed near the button, the cut would never be
  // tested.
  EXPECT_GT(beyond, 150);  // most of those outlines reached beyond the button

  // Pixel for pixel: the two may split the same pixels into rectangles differently.
  for (const Case& c : cases) {
    // The two-argument form cuts to the button while it builds the region. The line after cuts the
    // whole region afterwards, with QRegion's intersection.
    const QRegion cut = showbuttons::OutlineRegion(c.points, button);
    const QRegion whole = showbuttons::OutlineRegion(c.points) & QRegion(button);
    // The xor holds exactly the pixels in one region but not the other; its box locates the
    // mismatch for the message.
    const QRect differ = cut.xored(whole).boundingRect();
    EXPECT_TRUE(differ.isEmpty()) << c.what.toStdString() << ": pixels differ within " << differ.x()
                                  << "," << differ.y() << " " << differ.width() << "x"
                                  << differ.height();
  }
}

// A point file whose points lie far beyond its button, up to anywhere in the 16-bit
// range (a crafted file of the most points a file may hold), outlines only the button.
TEST_F(ButtonsTest, APointFileFarBeyondItsButtonOutlinesOnlyTheButton) {
  // The second file holds the most points a file may hold, spread over ±32768.
  const struct { int points, reach; } files[] = {{40, 1000}, {core::kMaxCutoutPoints, 32768}};
  QRandomGenerator random(37);
  for (const auto& f : files) {
    QStringList lines = {"KVZ_PICTYPE_DATA"};
    // bounded(2 * reach) - reach gives -reach to reach - 1. With 32768 that is -32768 to 32767,
    // the whole signed 16-bit range.
    for (int i = 0; i < f.points; ++i)
      lines << QStringLiteral("%1,%2")
                   .arg(static_cast<int>(random.bounded(2 * f.reach)) - f.reach)
                   .arg(static_cast<int>(random.bounded(2 * f.reach)) - f.reach);
    // Picture and size are both fixed at 40 x 30, so the button that the mask is checked against
    // is known.
    Show(8).SetPicture(QImage(40, 30, QImage::Format_RGB32));
    Show(8).resize(40, 30);
    showbuttons::ApplyPolygonShape(8, PointFile(QStringLiteral("far.dat"), lines));
    // (A button left with nothing shown has the one pixel outside its corner as its mask.)
    const QRegion beyond =
        Show(8).mask().subtracted(QRegion(0, 0, 40, 30)).subtracted(QRegion(-1, -1, 1, 1));
    // An ASSERT, so a failing file stops the loop before the next, larger file is tried.
    ASSERT_TRUE(beyond.isEmpty()) << f.points << " points: " << beyond.boundingRect().width() << "x"
                                  << beyond.boundingRect().height() << " beyond";
  }
}

}  // namespace
}  // namespace buttons_test
