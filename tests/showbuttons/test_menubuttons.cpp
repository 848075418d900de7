// Menu buttons: the jump and caption of a "MENU" line, where both copies of a button go,
// the wait at the end of the file, the jump of a click on either surface, and a button
// placed again on the show screen.
#include <QApplication>
#include <map>
#include <string>
#include <tuple>

#include "engine/surfaces.h"
#include "showbuttons/menubuttons.h"
#include "tests/showbuttons/clicks_fixture.h"

namespace buttons_test {
namespace {

TEST(MenuArgs, JumpAndCaptionOfTheLine) {
  const struct {
    const char* line;
    double jump;
    const char* caption;
  } cases[] = {
      {R"(MENU3(2,"Next"))", 2, "Next"},
      {R"(MENU1( -1 , "Back, (to) the start" ))", -1, "Back, (to) the start"},
      {"menu2(1,  plain words  )", 1, "plain words"},
      {R"(MENU1(1,"Next))", 1, "Nex"},  // the closing quote is missing
      {R"(MENU1(1,"))", 1, "\""},
      {"MENU2(Back)", 0, "MENU2(Back"},
      {"MENU2(1,Back", 1, ""},
      {"MENU1(1.5,a)", 1.5, "a"},
      {"MENU1(x,&File)", 0, "&File"},
  };
  for (const auto& c : cases) {
    const QString line = QString::fromUtf8(c.line);
    const showbuttons::MenuArgs args = showbuttons::GetMenuArgs(macro::MacroUpper(line), line);
    EXPECT_EQ(args.jump, c.jump) << c.line;
    EXPECT_EQ(args.caption, QString::fromUtf8(c.caption)) << c.line;
  }
}

class MenuTest : public ClicksTest {
 public:
  platform::CommandButton& ShowMenu(int n) { return engine::showWindow().menuButtons[n - 1]; }
  platform::CommandButton& WindowMenu(int n) { return core::mainWindow().menuButtons[n - 1]; }
};

TEST_F(MenuTest, AMenuLinePlacesBothCopiesAtTheTextPositionAndArmsTheChoice) {
  core::Surfaces().TextOriginX = 30;
  macro::State().TextLeft = 20;
  ShowSurface().SetCurrentY(50);
  Preview().SetCurrentY(60);
  core::Flags().CursorHidden = true;
  Line(R"(menu3(2.5,"Next Slide"))");
  EXPECT_EQ(showbuttons::PixelRect(ShowMenu(3)), QRect(50, 50, 145, 25));
  EXPECT_EQ(showbuttons::PixelRect(WindowMenu(3)), QRect(20, 60, 145, 25));
  EXPECT_EQ(ShowMenu(3).Caption(), "Next Slide");
  EXPECT_EQ(WindowMenu(3).Caption(), "Next Slide");
  EXPECT_TRUE(ShowMenu(3).Visible());
  EXPECT_TRUE(WindowMenu(3).Visible());
  EXPECT_EQ(ShowMenu(3).cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(core::Buttons().MenuJumps[3], 2);  // halves to even
  EXPECT_EQ(core::Buttons().MenuButtonsShown[3], 1);
  EXPECT_TRUE(core::Flags().WaitingForChoice);
  EXPECT_FALSE(core::Flags().CursorHidden);
  EXPECT_EQ(M().MacroLine, "\n");
  // A jump out of range keeps the slot's jump.
  Line("MENU3(40000,Far)");
  EXPECT_EQ(core::Buttons().MenuJumps[3], 2);
  EXPECT_EQ(ShowMenu(3).Caption(), "Far");
}

// The old place shows the picture that lay under the button (the picture memory), and
// the background copy where the button stood beyond the picture.
TEST_F(MenuTest, PlacedAgainOnTheShowScreenItsOldPlaceShowsThePicture) {
  const QColor kPicture(40, 60, 230);
  QImage picture(100, 100, QImage::Format_RGB32);
  picture.fill(kPicture);
  engine::SelectPictureDC(picture);
  core::Surfaces().PictureLeft = 5;
  core::Surfaces().PictureTop = 5;
  macro::State().TextLeft = 10;
  ShowSurface().SetCurrentY(10);
  Line("MENU2(1,First)");
  ShowSurface().SetCurrentY(120);
  Line("MENU2(1,Again)");
  engine::ReleasePictureDC();
  EXPECT_TRUE(Near(At(ShowSurface(), 10, 10), kPicture));
  EXPECT_TRUE(Near(At(ShowSurface(), 104, 34), kPicture));
  EXPECT_TRUE(Near(At(ShowSurface(), 105, 34), kYellow));  // beyond the picture
  EXPECT_TRUE(Near(At(ShowSurface(), 154, 34), kYellow));
  EXPECT_TRUE(Near(At(ShowSurface(), 155, 35), kBack));
  EXPECT_EQ(showbuttons::PixelRect(ShowMenu(2)).topLeft(), QPoint(10, 120));
}

// Lines of the text section: each button line ends its row, so the next button stands a
// row lower on either surface.
TEST_F(MenuTest, MenuLinesInTheTextSectionPutTheirButtonsARowApart) {
  QRect show1, show2, window1, window2;
  ClickWhenUp([&]() -> QWidget* {
    show1 = showbuttons::PixelRect(ShowMenu(1));
    show2 = showbuttons::PixelRect(ShowMenu(2));
    window1 = showbuttons::PixelRect(WindowMenu(1));
    window2 = showbuttons::PixelRect(WindowMenu(2));
    return Up(&ShowMenu(2)) ? &ShowMenu(2) : nullptr;
  });
  Run({"LineSpace=4", "[テキスト]", "MENU1(1,One)", "MENU2(2,Two)"});
  ASSERT_TRUE(core::Flags().MacroExitedEarly);
  EXPECT_NEAR(show2.top() - show1.top(), macro_test::RowHeight(ShowSurface()) + 4, 1);
  EXPECT_NEAR(window2.top() - window1.top(), macro_test::RowHeight(Preview()) + 4, 1);
  EXPECT_GE(show2.top(), show1.bottom());  // no overlap
}

// The captions of the menu and Yes/No buttons are dark on the light button face in the
// platform's own button font, whatever text font and colour the macro gave the surface.
TEST_F(MenuTest, CaptionsKeepThePlatformsButtonLookWhateverTheTextStyle) {
  auto darkOnFace = [](QWidget& button) {
    const QImage face = button.grab().toImage();
    int dark = 0;
    for (int y = 4; y < face.height() - 4; ++y)
      for (int x = 4; x < face.width() - 4; ++x)
        if (qGray(face.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  core::Flags().FullScreenShowActive = false;  // both surfaces get their buttons all the same
  std::map<std::string, int> dark;
  std::map<std::string, double> points;
  ClickWhenUp([&]() -> QWidget* {
    engine::ShowWindow& s = engine::showWindow();
    core::MainWindow& f = core::mainWindow();
    const std::pair<const char*, platform::CommandButton*> buttons[] = {
        {"show menu", &s.menuButtons[0]}, {"window menu", &f.menuButtons[0]},
        {"show Yes", &s.yesButton},       {"show No", &s.noButton},
        {"window Yes", &f.yesButton},     {"window No", &f.noButton}};
    if (!Up(&f.noButton)) return nullptr;
    for (const auto& [name, button] : buttons) {
      dark[name] = darkOnFace(*button);
      points[name] = button->font().pointSizeF();
    }
    return &f.yesButton;
  });
  Run({"QBColor=15", "FontSize=40", "FontBold=1", "[テキスト]", "MENU1(1,Next)", "YESNOPB(2,3)"});
  ASSERT_EQ(dark.size(), 6u);
  const double standard = QApplication::font(&engine::showWindow().menuButtons[0]).pointSizeF();
  for (const auto& [name, count] : dark) {
    EXPECT_GT(count, 8) << name << ": no dark caption pixels on the button face";
    EXPECT_EQ(points[name], standard) << name;
  }
}

struct MenuJumpCase {
  const char* name;
  int from, jump, next;
};

const MenuJumpCase kMenuJumpCases[] = {
    {"forward", 5, 2, 7},
    {"the same slide again", 5, 0, 5},
    {"back from slide 1", 1, -1, 1},
    {"past the last slide", 9, 5, 10},
    {"back", 5, -3, 2},
};

// The surface (1: the show screen; 0: the main window) and the case.
class MenuJump : public MenuTest,
                 public ::testing::WithParamInterface<std::tuple<int, MenuJumpCase>> {};

TEST_P(MenuJump, AClickJumpsByTheButtonsJump) {
  // Named copies, not bindings: a lambda below captures `full`.
  const int full = std::get<0>(GetParam());
  const auto& c = std::get<1>(GetParam());
  core::Flags().FullScreenShowActive = core::OnOffOfNumber(full);
  core::Lists().CurrentSlideIndex = static_cast<short>(c.from);
  ClickWhenUp([this, full]() -> QWidget* { return full ? &ShowMenu(4) : &WindowMenu(4); });
  Run({"MENU1(9,Other)", QStringLiteral("MENU4(%1,Go)").arg(c.jump)});
  EXPECT_EQ(NextSlide(), c.next) << c.name << full;
  EXPECT_TRUE(core::Flags().MacroExitedEarly) << c.name << full;
  // The exit path took them down.
  EXPECT_FALSE(ShowMenu(4).Visible());
  EXPECT_FALSE(WindowMenu(1).Visible());
  EXPECT_EQ(core::Buttons().MenuButtonsShown[4], 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuJump,
                         ::testing::Combine(::testing::Values(1, 0),
                                            ::testing::ValuesIn(kMenuJumpCases)),
                         kCaseOnSurface);

TEST_F(MenuTest, AJumpOutOfTheIndexRangeKeepsTheIndex) {
  ClickWhenUp([this] { return &ShowMenu(1); });
  Run({"MENU1(32767,Far)"});
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 5);
  EXPECT_TRUE(core::Flags().MacroExitedEarly);
}

}  // namespace
}  // namespace buttons_test
