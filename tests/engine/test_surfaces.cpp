// The show surfaces: their background colour, the current picture's memory DC and the
// presentation of the imaging control's picture in the main window and full screen.
#include <gtest/gtest.h>

#include <QPainter>

#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/events.h"

using namespace engine;

namespace {

// Each pixel (x, y) gets red 10+x, green 20+y and blue 99, so (3,2) reads (13,22,99) and (29,19)
// reads (39,39,99). The image is always drawn as RGB32 first and only then converted to `format`.
QImage MakePicture(int w, int h, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(10 + x, 20 + y, 99));
  return img.convertToFormat(format);
}

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    core::mainWindow();  // the main window's load loads the show window: before it is reset
    // The state reset and the monitor table come after the main window exists; the monitor table
    // is what MonitorRectTwips(0) reads for the show window's size.
    core::ResetAllState();
    core::BuildMonitorTable();
    // Resetting the show window and then destroying pending widgets means each case starts with no
    // show window loaded, which the cases asserting nullptr rely on.
    ResetShowWindow();
    platform::DestroyPendingNow();
  }
  void TearDown() override {
    // The DC is released before the window goes, so a case that leaves it in use does not carry it
    // into the next case.
    ReleasePictureDC();
    ResetShowWindow();
    platform::DestroyPendingNow();
  }
  // Pixel (1,1) samples the background, away from where the full-screen cases place a picture at
  // (100,50).
  static QRgb Colour(platform::PictureBox& box) { return box.Image().pixel(1, 1); }
};

TEST_F(Surfaces, BackColourTable) {
  const QRgb table[] = {qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(0, 0, 0),
                        qRgb(255, 192, 192), qRgb(255, 224, 192), qRgb(255, 255, 192),
                        qRgb(192, 255, 192), qRgb(192, 255, 255), qRgb(192, 192, 255),
                        qRgb(255, 192, 255)};
  // Indices 0 to 9 pick the table entry in order, and any index outside that range, negative or
  // too large, gives black; the empty hex text leaves the choice to the index.
  for (short i = 0; i <= 9; ++i) EXPECT_EQ(ScreenBackColor({}, i)->rgb(), table[i]) << i;
  for (short i : {-1, 10, 999}) EXPECT_EQ(ScreenBackColor({}, i)->rgb(), qRgb(0, 0, 0)) << i;
}

TEST_F(Surfaces, BackColourFromHexDigitsRedGreenBlue) {
  struct Case {
    const char* hex;
    bool valid;
    QRgb colour;
  } cases[] = {
      {"FF0000", true, qRgb(255, 0, 0)},
      {"00ff00", true, qRgb(0, 255, 0)},
      {"0000FF", true, qRgb(0, 0, 255)},
      {"12AB9c", true, qRgb(0x12, 0xab, 0x9c)},
      {"GG0000", false, 0},
      {"12 456", false, 0},
      {"-10000", false, 0},
      {"0x1234", false, 0},
  };
  for (const Case& c : cases) {
    // Index 7 alone would give (192,255,255), but any text is read as hex digits: bad text gives
    // no colour at all instead of falling back to the index. Mixed case is accepted, while spaces,
    // signs and a 0x prefix are refused.
    const auto colour = ScreenBackColor(QString::fromLatin1(c.hex), 7);  // index not used
    ASSERT_EQ(colour.has_value(), c.valid) << c.hex;
    if (c.valid) EXPECT_EQ(colour->rgb(), c.colour) << c.hex;
  }
}

TEST_F(Surfaces, ApplyScreenBackColourColoursTheThreeSurfaces) {
  ShowWindow& screen = showWindow();
  // Index 7 is table entry (192,255,255), applied alike to the surface and both copies.
  core::Settings().OverlayBackColorIndex = 7;
  ApplyScreenBackColor();
  for (platform::PictureBox* box : {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy})
    EXPECT_EQ(Colour(*box), qRgb(192, 255, 255));

  // The hex text wins over the index.
  core::Settings().OverlayBackColorHex = QStringLiteral("FF0000");
  ApplyScreenBackColor();
  for (platform::PictureBox* box : {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy})
    EXPECT_EQ(Colour(*box), qRgb(255, 0, 0));

  // A text that is not hexadecimal leaves the colours as they were.
  core::Settings().OverlayBackColorHex = QStringLiteral("red");
  ApplyScreenBackColor();
  for (platform::PictureBox* box : {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy})
    EXPECT_EQ(Colour(*box), qRgb(255, 0, 0));
}

TEST_F(Surfaces, ApplyScreenBackColourLoadsTheShowWindowHidden) {
  ASSERT_EQ(ShowWindowIfLoaded(), nullptr);
  // With the Color overlay, index 3 gives (255,192,192). Applying the colour loads the window but
  // does not show it.
  core::Settings().OverlayMode = core::Overlay::Color;
  core::Settings().OverlayBackColorIndex = 3;
  ApplyScreenBackColor();
  ASSERT_NE(ShowWindowIfLoaded(), nullptr);
  EXPECT_FALSE(ShowWindowIfLoaded()->isVisible());
  EXPECT_EQ(Colour(ShowWindowIfLoaded()->showSurface), qRgb(255, 192, 192));
}

// Without an overlay the surfaces load black whatever the index. The surface's pixel size is the
// monitor's twips divided by twips per pixel. After a reload with the Grayscale overlay, index 5's
// colour (255,255,192) appears.
TEST_F(Surfaces, ShowWindowLoadsBlackWithoutOverlayAndCoversTheMonitor) {
  core::Settings().OverlayBackColorIndex = 5;
  ShowWindow& screen = showWindow();
  const core::TwipsRect monitor = core::MonitorRectTwips(0);
  EXPECT_EQ(screen.showSurface.Image().size(), QSize(monitor.Width / platform::TwipsPerPixelX,
                                                     monitor.Height / platform::TwipsPerPixelY));
  for (platform::PictureBox* box : {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy})
    EXPECT_EQ(Colour(*box), qRgb(0, 0, 0));
  ResetShowWindow();
  platform::DestroyPendingNow();
  core::Settings().OverlayMode = core::Overlay::Grayscale;  // with an overlay the menu's colour
  EXPECT_EQ(Colour(showWindow().cleanCopy), qRgb(255, 255, 192));
}

TEST_F(Surfaces, ReleasingTheDcTwiceOrBeforeAnyDoesNothing) {
  ReleasePictureDC();
  EXPECT_EQ(core::Surfaces().PictureMemDC, 0);
  EXPECT_FALSE(core::Surfaces().PictureMemDCInUse);
  // A 4x3 RGB888 picture: its corner (3,2) must come back as (13,22,99) through the DC image.
  SelectPictureDC(MakePicture(4, 3, QImage::Format_RGB888));
  const auto dc = core::Surfaces().PictureMemDC;
  EXPECT_NE(dc, 0);
  EXPECT_TRUE(core::Surfaces().PictureMemDCInUse);
  EXPECT_EQ(PictureMemDCImage().pixel(3, 2), qRgb(13, 22, 99));
  // The second release finds nothing in use and changes nothing.
  ReleasePictureDC();
  ReleasePictureDC();
  EXPECT_FALSE(core::Surfaces().PictureMemDCInUse);
  EXPECT_EQ(core::Surfaces().PictureMemDC, dc);  // the handle value stays
  EXPECT_TRUE(PictureMemDCImage().isNull());
}

TEST_F(Surfaces, PresentInTheMainWindowChangesOnlyTheHolderAndThePreview) {
  ShowWindow& screen = showWindow();
  const QImage before = screen.showSurface.Image().copy();
  core::Flags().FullScreenShowActive = false;
  SelectPictureDC(MakePicture(5, 5));
  // An 8-bit indexed picture; presenting it leaves the imaging control at 24 bits per pixel.
  core::workWindow().imaging.SetImagePicture(MakePicture(30, 20, QImage::Format_Indexed8));
  PresentImagingBitmap();
  EXPECT_EQ(core::workWindow().imaging.ImageBitsPerPixel(), 24);
  const QImage& held = core::workWindow().holderPicture.Picture();
  ASSERT_EQ(held.size(), QSize(30, 20));
  EXPECT_EQ(held, core::workWindow().imaging.ImagePicture());
  EXPECT_EQ(core::mainWindow().previewBox.Picture(), held);
  EXPECT_EQ(core::mainWindow().previewBox.CurrentX(), 0);
  EXPECT_FALSE(core::Surfaces().PictureMemDCInUse);  // no DC left in use
  EXPECT_EQ(screen.showSurface.Image(), before);
}

TEST_F(Surfaces, PresentFullScreenCopiesThePictureOntoTheThreeSurfaces) {
  struct Case {
    short overlayMode;
    bool textOriginScreen;
    bool textClearedFirst;
  } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
  for (const Case& c : cases) {
    ShowWindow& screen = showWindow();
    core::Flags().FullScreenShowActive = true;
    core::Settings().OverlayMode = core::OverlayModeOfNumber(c.overlayMode);
    core::Settings().TextOriginScreen = core::OnOff::When(c.textOriginScreen);
    core::Surfaces().PictureLeft = 100;
    core::Surfaces().PictureTop = 50;
    // Text drawn on the screen earlier, beside the picture.
    screen.showSurface.Line(0, 0, 9, 9, Qt::white, platform::PictureBox::LineKind::kFilledBox);
    core::workWindow().imaging.SetImagePicture(MakePicture(30, 20));
    PresentImagingBitmap();
    for (platform::PictureBox* box :
         {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy}) {
      EXPECT_EQ(box->Image().pixel(100, 50), qRgb(10, 20, 99));
      // The picture's far corner, 100+29 and 50+19, holds (39,39,99).
      EXPECT_EQ(box->Image().pixel(129, 69), qRgb(39, 39, 99));
    }
    EXPECT_EQ(screen.showSurface.Image().pixel(5, 5) == qRgb(255, 255, 255), !c.textClearedFirst)
        << c.overlayMode << c.textOriginScreen;
    EXPECT_TRUE(core::Surfaces().PictureMemDCInUse);
    EXPECT_EQ(PictureMemDCImage().size(), QSize(30, 20));
    // The text cursor's Y is 0 with the screen origin, otherwise the picture top of 50.
    EXPECT_EQ(screen.showSurface.CurrentY(), c.textOriginScreen ? 0 : 50);
    ReleasePictureDC();
  }
}

TEST_F(Surfaces, PresentFullScreenDoesNotBringAClosedWindowBack) {
  // The full-screen flag is set while no show window is loaded: the holder still takes the 8x8
  // picture, but no window is created for it.
  core::Flags().FullScreenShowActive = true;
  core::workWindow().imaging.SetImagePicture(MakePicture(8, 8));
  ASSERT_EQ(ShowWindowIfLoaded(), nullptr);
  PresentImagingBitmap();
  EXPECT_EQ(ShowWindowIfLoaded(), nullptr);
  EXPECT_EQ(core::workWindow().holderPicture.Picture().size(), QSize(8, 8));
}

}  // namespace
