// The copy dialog's "壁紙変更": the picture written as wallp.bmp in the data folder and handed
// to the desktop's tool (a fake one on PATH), or the one message when that fails.
#include <QImageReader>
#include <QUrl>

#include "tests/listeditor/picture_tools_fixture.h"
#include "tests/support/fake_tools.h"

namespace picture_tools_test {
namespace {

// WallpaperTest adds nothing to PictureToolsTest. It only names the suite for the wallpaper cases.
class WallpaperTest : public PictureToolsTest {};

TEST_F(WallpaperTest, ThePictureAtItsOwnSizeBecomesTheWallpaper) {
  struct Case {
    const char* name;
    // A value of 0 or more is the exit status the fake tool gives. `set` says whether the
    // wallpaper should be taken with no message shown.
    int toolStatus;  // -1: no tool
    bool set;
  };
  const Case cases[] = {
      {"accepted", 0, true},
      {"refused", 1, false},
      {"no tool", -1, false},
  };
  // The picture is 900x600, larger than a cell, so a written size of 900x600 shows the file comes
  // from the picture itself and not from the reduced cell image.
  const QString picture = MakePicture(src_.filePath(QStringLiteral("w.jpg")), 900, 600);
  SetSlides({picture});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::FakeTools tools;
    test_support::FakeTools::SetDesktop("GNOME");
    // With -1 nothing is registered, so the dialog finds no tool to run and must fail the same way
    // as a refusal.
    if (c.toolStatus >= 0) tools.Add(QStringLiteral("gsettings"), c.toolStatus);
    listeditor::FourUpView& view = OpenView();
    dialogs_.ClearCalls();
    LeftClickThen(view, 1, [](listeditor::CopyMoveDialog& dialog) { dialog.onWallpaperClicked(); });
    const QString file = core::Paths().AppFolder + QStringLiteral("wallp.bmp");
    // wallp.bmp is checked in every case, so the bitmap is written even when the tool then refuses
    // or is missing.
    QImageReader written(file);
    EXPECT_EQ(written.format(), "bmp");
    EXPECT_EQ(written.size(), QSize(900, 600));
    if (c.set) {
      EXPECT_TRUE(dialogs_.Calls().empty());
      ASSERT_FALSE(tools.Calls().isEmpty());
      EXPECT_EQ(tools.Calls()[0],
                QStringLiteral("gsettings set org.gnome.desktop.background picture-uri ") +
                    QUrl::fromLocalFile(file).toString());
    } else {
      // A failure gives exactly one message, with the app's title and icon 0.
      ASSERT_EQ(dialogs_.Calls().size(), 1u);
      EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("壁紙が設定できません"));
      EXPECT_EQ(dialogs_.Calls()[0].title, platform::AppTitle());
      EXPECT_EQ(dialogs_.Calls()[0].icon, 0);
    }
    // Either outcome leaves the mouse pointer at 0.
    EXPECT_EQ(platform::ScreenMousePointer(), 0);
    view.onCloseClicked();
    platform::DestroyPendingNow();
    // The bitmap is removed so that the next case proves a fresh write.
    QFile::remove(file);
  }
}

}  // namespace
}  // namespace picture_tools_test
