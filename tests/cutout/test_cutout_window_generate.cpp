// "マクロ生成" and "コピー" in the cut-out window: the text shown and copied, and, when the
// user agrees, the picture's macro file made through the slide list window's routine and
// the slide started full screen.
#include "engine/show_window.h"
#include "listeditor/picture_macro.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "tests/cutout/cutout_fixture.h"
#include "tests/support/wait.h"

namespace cutout_test {
namespace {

using platform::kAnswerNo;
using platform::kAnswerYes;

class GenerateWindowTest : public CutoutTest {
 protected:
  // A traced triangle on a 400 x 300 picture, slot 5, "右から左へ".
  cutout::CutoutWindow& Traced() {
    picture_ = MakePicture(QStringLiteral("pic.bmp"), 400, 300, "BMP");
    cutout::CutoutWindow* f = Open(picture_);
    EXPECT_NE(f, nullptr);
    f->slotCombo.SetListIndex(5);
    Press(*f, 100, 50);
    Press(*f, 200, 50);
    Press(*f, 150, 150);
    f->patternCombo.SetListIndex(6);
    // Clearing the recorded calls leaves only the dialogs of the generation and copy steps for the
    // tests to count.
    dialogs_.ClearCalls();
    return *f;
  }
  QString picture_;
};

TEST_F(GenerateWindowTest, TheTextStaysInTheWindowAndCopiesWithItsLineEnds) {
  cutout::CutoutWindow& f = Traced();
  // The speed answer " 3" reaches the MovPB5 line as ",0,3)"; the No that follows leaves pic.txt
  // unwritten and the window open.
  dialogs_.AnswerText(QStringLiteral(" 3"));
  dialogs_.Answer(kAnswerNo);
  f.generateButton.DoClick();
  ASSERT_EQ(cutout::CutoutWindowIfLoaded(), &f) << "the window stays";
  // Generating saves the slot's point file first, pic_Pb05.dat here, and clears PlotEdited, which
  // is why closing below asks nothing.
  EXPECT_FALSE(f.PlotEdited);
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("pic_Pb05.dat"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("pic.txt"))));
  const auto inputs = dialogs_.CallsOf(DialogKind::kInputBox);
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_TRUE(inputs[0].text.endsWith(QStringLiteral("( 0\uFF5E 100)")));
  EXPECT_TRUE(f.macroBox.Text().contains(QStringLiteral("MovPB5(")));
  EXPECT_TRUE(f.macroBox.Text().contains(QStringLiteral(",0,3)  //")));

  f.copyButton.DoClick();
  const QString copied = platform::ClipboardText();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("//Pb5:切取画像を右から左へ移動\r\nScreenXY=1")));
  EXPECT_TRUE(copied.endsWith(QStringLiteral("CurrentY=0  //Y座標を原点に戻す\r\n")));
  // Every line feed in the copied text has a carriage return before it.
  EXPECT_FALSE(copied.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

  // Closing asks nothing: the plot counts as saved.
  dialogs_.ClearCalls();
  f.closeButton.DoClick();
  platform::DestroyPendingNow();
  EXPECT_EQ(cutout::CutoutWindowIfLoaded(), nullptr);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(GenerateWindowTest, YesWritesHeaderAndTextThenStartsTheSlide) {
  test_support::QuietShow(/*controlBoxOff=*/1, /*sizeAdjustMode=*/0);
  cutout::CutoutWindow& f = Traced();
  (void)f;
  // With Yes the window unloads, no text is left in GeneratedMacroText, and pic.txt starts with
  // the first default header line in CP932 before the macro.
  dialogs_.AnswerCancel();  // speed: the offered 10
  dialogs_.Answer(kAnswerYes);
  cutout::cutoutWindow().generateButton.DoClick();
  platform::DestroyPendingNow();
  EXPECT_EQ(cutout::CutoutWindowIfLoaded(), nullptr);
  EXPECT_TRUE(core::Paths().GeneratedMacroText.isEmpty());

  const QByteArray file = test_support::ReadBytes(Path(QStringLiteral("pic.txt")));
  const QStringList header = listeditor::DefaultMacroHeader();
  ASSERT_FALSE(header.isEmpty());
  EXPECT_TRUE(file.startsWith(platform::ToCp932(header.first() + QStringLiteral("\r\n"))));
  EXPECT_TRUE(file.contains(platform::ToCp932(
      QStringLiteral("//Pb5:切取画像を右から左へ移動\r\nScreenXY=1  //スクリーン座標\r\n"))));
  EXPECT_TRUE(file.contains("MovPB5(-"));

  EXPECT_TRUE(core::Flags().StartedFromListEditor);
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  // The slide runs in the show window; unloading it keeps it from carrying into later tests.
  engine::ShowWindow* screen = engine::ShowWindowIfLoaded();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  screen->Unload();
  platform::DestroyPendingNow();
}

}  // namespace
}  // namespace cutout_test
