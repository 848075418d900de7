// The style commands: what each line leaves in the text state and on both surfaces.
#include <QFontInfo>

#include "tests/macro/macro_fixture.h"

namespace macro_test {
namespace {

struct StyleCase {
  const char* name;
  QStringList lines;
  std::function<void(MacroTest&)> check;
};

// Converts the stored text colour `core::Surfaces().TextColor` with `platform::ColorFromBgr` into
// a QColor, so the checks below can compare it with plain QColor values.
QColor TextColour() { return platform::ColorFromBgr(core::Surfaces().TextColor); }

// googletest finds this overload by argument-dependent lookup. It prints only the case name in
// failure messages instead of a byte dump of the struct.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

// One test runs for each row of `kStyleCases`. The row is the test parameter, and the `MacroTest`
// fixture supplies `Run` and the surfaces.
class StyleCommands : public MacroTest, public ::testing::WithParamInterface<StyleCase> {};

// All lines of a row go through a single `Run` call, in order. The row's check then inspects only
// the state those lines left behind.
TEST_P(StyleCommands, LeaveTheirState) {
  Run(GetParam().lines);
  GetParam().check(*this);
}

// A colour command must land in three places that are read independently: the stored text colour,
// the show surface's fore colour and the preview box's fore colour. A mismatch in any one of them
// fails the case.
void ExpectColour(MacroTest&, const QColor& c) {
  EXPECT_EQ(TextColour(), c);
  EXPECT_EQ(engine::showWindow().showSurface.ForeColor(), c);
  EXPECT_EQ(core::mainWindow().previewBox.ForeColor(), c);
}

// Several rows set `KAGE=2` first. Their expected 0 therefore proves that a rejected second line
// resets the decoration to 0 rather than keeping the earlier 2.
void ExpectDecoration(double v) {
  EXPECT_EQ(macro::DecorationNumber(macro::State().Decoration), v);
}

// Runs the same check on the show surface and then on the preview box, so every font expectation
// holds for both.
void ExpectBoth(const std::function<void(platform::PictureBox&)>& check) {
  check(engine::showWindow().showSurface);
  check(core::mainWindow().previewBox);
}

// Worked outcomes from the rows. `QBColor` outside 0..15 gives `QBColor(10)`. 14.95 gives 15, and
// 7.5 gives 7. `RGB` clamps each field to 0..255, so `RGB(300,-5,128)` gives (255,0,128). Empty
// fields read as 0. With one comma, `RGB(10,20)` gives (10,0,20). `FontSize` 7 or empty gives 24.
const StyleCase kStyleCases[] = {
    {"DecorationFraction", {"KAGE=2", "Kage=1.5"}, [](MacroTest&) { ExpectDecoration(0); }},
    {"DecorationTooLarge", {"KAGE=2", "Kage=4"}, [](MacroTest&) { ExpectDecoration(0); }},
    {"DecorationNegative", {"KAGE=2", "Kage=-1"}, [](MacroTest&) { ExpectDecoration(0); }},
    {"DecorationLowerCase", {"kage=2"}, [](MacroTest&) { ExpectDecoration(2); }},
    {"DecorationMixedCaseBlanks", {"KaGe =  3"}, [](MacroTest&) { ExpectDecoration(3); }},
    {"DecorationWithoutEquals", {"KAGE=2", "KAGE 3"}, [](MacroTest&) { ExpectDecoration(0); }},
    {"QbColorTooLarge",
     {"QBColor=16"},
     [](MacroTest& t) { ExpectColour(t, platform::QBColor(10)); }},
    {"QbColorNegative",
     {"QBColor=-1"},
     [](MacroTest& t) { ExpectColour(t, platform::QBColor(10)); }},
    {"QbColorNearlyWhole",
     {"QBColor=14.95"},
     [](MacroTest& t) { ExpectColour(t, platform::QBColor(15)); }},
    {"QbColorHalf", {"QBColor=7.5"}, [](MacroTest& t) { ExpectColour(t, platform::QBColor(7)); }},
    {"QbColorCommentBehind",
     {"QBColor=15       //[文字色](0-15)"},
     [](MacroTest& t) { ExpectColour(t, platform::QBColor(15)); }},
    {"RgbClamped", {"RGB(300,-5,128)"}, [](MacroTest& t) { ExpectColour(t, QColor(255, 0, 128)); }},
    {"RgbEmptyFields",
     {"QBColor=15", "RGB(,,)"},
     [](MacroTest& t) { ExpectColour(t, QColor(0, 0, 0)); }},
    {"RgbOneComma", {"RGB(10,20)"}, [](MacroTest& t) { ExpectColour(t, QColor(10, 0, 20)); }},
    {"RgbHuge", {"rgb(99999,0,0)"}, [](MacroTest& t) { ExpectColour(t, QColor(255, 0, 0)); }},
    {"FontSizeTooSmall",
     {"FontSize=7"},
     [](MacroTest&) { ExpectBoth([](platform::PictureBox& b) { EXPECT_EQ(b.FontSize(), 24); }); }},
    {"FontSizeEmpty",
     {"FontSize="},
     [](MacroTest&) { ExpectBoth([](platform::PictureBox& b) { EXPECT_EQ(b.FontSize(), 24); }); }},
    {"FontSizeLargest",
     {"FontSize=2048"},
     [](MacroTest&) {
       // A size of 2048 is kept unchanged on both surfaces.
       ExpectBoth([](platform::PictureBox& b) { EXPECT_EQ(b.FontSize(), 2048); });
     }},
    {"FontSizeFraction",
     {"FontSize=10.5"},
     [](MacroTest&) {
       // The font size keeps its fraction, 10.5, and is not rounded the way `QBColor` values are.
       ExpectBoth([](platform::PictureBox& b) { EXPECT_EQ(b.FontSize(), 10.5); });
     }},
    {"FontNoOutOfRange",
     {"FontNo=2", "FontNo=3", "FontNo=1.5"},
     [](MacroTest&) {
       // After `FontNo=2`, the out-of-range 3 and the fraction 1.5 still end with the face ＭＳ 明朝
       // on both surfaces.
       ExpectBoth(
           [](platform::PictureBox& b) { EXPECT_EQ(b.FontName(), QStringLiteral("ＭＳ 明朝")); });
     }},
    {"FontNoSystem",
     {"FontNo=0"},
     [](MacroTest&) {
       // `FontNo=0` selects the face named "System".
       ExpectBoth(
           [](platform::PictureBox& b) { EXPECT_EQ(b.FontName(), QStringLiteral("System")); });
     }},
    {"FontItalicTwo",
     {"FontItalic=1", "FontItalic=2"},
     [](MacroTest&) { ExpectBoth([](platform::PictureBox& b) { EXPECT_TRUE(b.FontItalic()); }); }},
    {"FontItalicWithoutEquals",
     {"FontItalic=1", "FontItalic"},
     [](MacroTest&) { ExpectBoth([](platform::PictureBox& b) { EXPECT_FALSE(b.FontItalic()); }); }},
    {"UnderlineReadsThreeCharacters",
     {"FontUnderline=1", "FontUnderline=   1"},
     [](MacroTest&) {
       // The second line has three blanks before its 1 and turns underline off. The 1 beyond the
       // first three characters after the `=` is therefore not read.
       ExpectBoth([](platform::PictureBox& b) { EXPECT_FALSE(b.FontUnderline()); });
     }},
    {"BoldReadsFiveCharacters",
     {"FontBold=   1"},
     [](MacroTest&) { ExpectBoth([](platform::PictureBox& b) { EXPECT_TRUE(b.FontBold()); }); }},
    {"LineSpaceTooLarge",
     {"LineSpace=25"},
     [](MacroTest&) { EXPECT_EQ(core::Settings().LineSpace, 20); }},
    {"LineSpaceNegative",
     {"LineSpace=-3"},
     [](MacroTest&) { EXPECT_EQ(core::Settings().LineSpace, 0); }},
    {"LineSpaceHalfToEven",
     {"LineSpace=2.5"},
     [](MacroTest&) { EXPECT_EQ(core::Settings().LineSpace, 2); }},
    {"LineSpaceHuge",
     {"LineSpace=99999"},
     [](MacroTest&) { EXPECT_EQ(core::Settings().LineSpace, 20); }},
    {"BorderColorHalf",
     {"BorderColor=15.5"},
     [](MacroTest&) { EXPECT_EQ(core::Settings().BorderColorIndex, 15); }},
    {"TabTooSmall", {"Tab=1"}, [](MacroTest&) { EXPECT_EQ(macro::State().TabWidth, 2); }},
    {"TabTooLarge", {"Tab=12"}, [](MacroTest&) { EXPECT_EQ(macro::State().TabWidth, 10); }},
    {"TabNotRounded", {"Tab=4.5"}, [](MacroTest&) { EXPECT_EQ(macro::State().TabWidth, 4.5); }},
    {"DecorationOffsetIntPlusTenth",
     {"ZureX=2.95", "ZureY=2.85"},
     [](MacroTest&) {
       // Worked numbers consistent with the case name. 2.95 + 0.1 = 3.05 floors to 3, while 2.85 +
       // 0.1 = 2.95 floors to 2.
       EXPECT_EQ(macro::State().DecorationOffsetX, 3);
       EXPECT_EQ(macro::State().DecorationOffsetY, 2);
     }},
    {"DecorationOffsetNegativeHalf",
     {"ZureX=-0.5", "ZureY=-3"},
     [](MacroTest&) {
       // With the same rule, -0.5 + 0.1 = -0.4 floors to -1. -3 + 0.1 = -2.9 floors to -3.
       EXPECT_EQ(macro::State().DecorationOffsetX, -1);
       EXPECT_EQ(macro::State().DecorationOffsetY, -3);
     }},
    {"DecorationOffsetLargeBeforeTextStays",
     {"Kage=2", "ZureX=50"},
     [](MacroTest&) { EXPECT_EQ(macro::State().DecorationOffsetX, 50); }},
    {"DecorationOffsetLargeInTextCapped",
     {"Kage=2", "[テキスト]", "ZureX=50", "ZureY=-4"},
     [](MacroTest&) {
       // Inside a text block, after `Kage=2`, `ZureX=50` ends at 10 and `ZureY=-4` ends at 4. The
       // row before this one shows that 50 is kept unchanged when set before the block.
       EXPECT_EQ(macro::State().DecorationOffsetX, 10);
       EXPECT_EQ(macro::State().DecorationOffsetY, 4);
     }},
    {"CurrentXFiveCharacters",
     {"CurrentX=123456"},
     [](MacroTest&) { EXPECT_EQ(macro::State().TextLeft, 12345); }},
    {"FontNameEmpty",
     {"FontName=\"IPAMincho\"", "FontName=\"\""},
     [](MacroTest&) {
       // An empty quoted name leaves the face set by the previous line in place.
       ExpectBoth(
           [](platform::PictureBox& b) { EXPECT_EQ(b.FontName(), QStringLiteral("IPAMincho")); });
     }},
    {"FontNameWithoutQuotes",
     {"FontName=IPAMincho"},
     [](MacroTest&) {
       // A name without quotes does not become the face. Both surfaces show ＭＳ ゴシック instead.
       ExpectBoth([](platform::PictureBox& b) {
         EXPECT_EQ(b.FontName(), QStringLiteral("ＭＳ ゴシック"));
       });
     }},
    {"FontNameCommentBehind",
     {"FontName=\"IPAMincho\"  //\"明朝\""},
     [](MacroTest&) {
       // The quoted text inside the trailing `//` comment does not replace the first quoted name.
       ExpectBoth(
           [](platform::PictureBox& b) { EXPECT_EQ(b.FontName(), QStringLiteral("IPAMincho")); });
     }},
};

// Each test is named after its row's `name`. googletest requires these names to be unique and to
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, StyleCommands, ::testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The requested name is stored as given. The font Qt actually resolves for both surfaces, however,
// matches what it resolves for ＭＳ ゴシック.
TEST_F(MacroTest, AFaceThatIsNotInstalledFallsBackToTheGothicSubstitution) {
  Run({"FontName=\"No Such Face 42\""});
  QFont gothic;
  gothic.setFamily(QStringLiteral("ＭＳ ゴシック"));
  EXPECT_EQ(ShowSurface().FontName(), QStringLiteral("No Such Face 42"));
  EXPECT_EQ(QFontInfo(ShowSurface().font()).family(), QFontInfo(gothic).family());
  EXPECT_EQ(QFontInfo(Preview().font()).family(), QFontInfo(gothic).family());
}

// With `TextOriginScreen` off, the show surface adds `PictureLeft` and `PictureTop`: 10 + 100 =
// 110 and -5 + 50 = 45. The preview keeps the raw values 10 and -5.
TEST_F(MacroTest, CurrentXAndYWorkFromTheTextOrigin) {
  core::Settings().TextOriginScreen = false;
  core::Surfaces().PictureLeft = 100;
  core::Surfaces().PictureTop = 50;
  Run({"CurrentX=10", "CurrentY=-5", "[テキスト]"});
  EXPECT_EQ(ShowSurface().CurrentX(), 110);
  EXPECT_EQ(Preview().CurrentX(), 10);
  EXPECT_EQ(ShowSurface().CurrentY(), 45);
  EXPECT_EQ(Preview().CurrentY(), -5);
}

// The red ■ stays on the show surface while the preview is cleared. Afterwards the preview's
// `CurrentY` is 0, and the show surface's `CurrentY` equals `PictureTop`, 30.
TEST_F(MacroTest, ClsInTheMainWindowClearsOnlyThePreviewBox) {
  core::Surfaces().PictureTop = 30;
  core::Settings().TextOriginScreen = false;
  Run({"RGB(255,0,0)", "[テキスト]", "■", "CLS"});
  EXPECT_FALSE(Bounds(ShowSurface(), kRed).isEmpty());
  EXPECT_TRUE(Bounds(Preview(), kRed).isEmpty());
  EXPECT_EQ(Preview().CurrentY(), 0);
  EXPECT_EQ(ShowSurface().CurrentY(), 30);
}

// During the full-screen show, `CLS` removes the red text from both the show surface and the
// background copy. Both then show the clean copy's green at pixel (5,5).
TEST_F(MacroTest, ClsOnTheFullScreenBringsBackTheCleanPicture) {
  core::Flags().FullScreenShowActive = true;
  const QColor clean(0, 160, 0);
  CleanCopy().SetBackColor(clean);
  Run({"RGB(255,0,0)", "[テキスト]", "■", "[テキスト]", "CLS"});
  EXPECT_TRUE(Bounds(ShowSurface(), kRed).isEmpty());
  EXPECT_TRUE(Bounds(BackgroundCopy(), kRed).isEmpty());
  EXPECT_EQ(At(ShowSurface(), 5, 5), clean);
  EXPECT_EQ(At(BackgroundCopy(), 5, 5), clean);
}

// A number of more digits than a double holds is clamped like any number out of range,
// and the macro goes on with its next line.
struct TooLongCase {
  // The macro line that carries the over-long numbers.
  QString line;
  QColor colour;  // of the text colour or of the drawn text
};

// Each `TooLongCase` runs as its own test on the `MacroTest` fixture.
class TooLongNumberTest : public MacroTest, public ::testing::WithParamInterface<TooLongCase> {};

// `FontSize=14` comes before the long line, and `Kage=2` comes after it. An `RGB` line is judged
// by the stored text colour. Any other line is judged by finding its colour drawn on the show
// surface.
TEST_P(TooLongNumberTest, IsClampedAndTheMacroGoesOn) {
  const TooLongCase& c = GetParam();
  Run({"FontSize=14", c.line, "Kage=2"});
  if (c.line.startsWith(QLatin1String("RGB")))
    EXPECT_EQ(TextColour(), c.colour);
  else
    EXPECT_FALSE(Bounds(ShowSurface(), c.colour, 2).isEmpty()) << "the gradient text is not drawn";
  // The last line sets the decoration to 2, so reaching 2 proves the over-long number did not end
  // the macro.
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2)
      << "the macro stopped at " << c.line.left(4).toStdString();
}

// 400 nines exceed the largest finite double, which has 309 integer digits. Converting such a
// number is therefore out of range.
const QString kNines(400, QLatin1Char('9'));

// `RGB` clamps the huge value to 255 and the huge negative value to 0, and keeps 7. For `GRAD`,
// the second triple clamps to (255,0,0), which is the colour searched for in the drawn text.
INSTANTIATE_TEST_SUITE_P(
    Macro, TooLongNumberTest,
    ::testing::Values(TooLongCase{"RGB(" + kNines + ",-" + kNines + ",7)", QColor(255, 0, 7)},
                      TooLongCase{"GRAD(0,0,0," + kNines + ",-" + kNines + ",0,\"■\")",
                                  QColor(255, 0, 0)}),
    [](const auto& info) {
      // Names each case by the text before its first '(', so the two cases are named "RGB" and
      // "GRAD".
      return info.param.line.left(info.param.line.indexOf('(')).toStdString();
    });

}  // namespace
}  // namespace macro_test
