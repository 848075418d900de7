// The sixteen cut-out patterns: answers to their questions and a plotted outline give the
// macro text byte for byte, as it lands in the picture's macro file (code page 932, CR LF).
#include <gtest/gtest.h>

#include <QStringList>
#include <variant>
#include <vector>

#include "cutout/cutout_patterns.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"

namespace {

using cutout::BuildPatternText;
using cutout::ComputeGenerationValues;
using cutout::GenerationInputs;
using platform::DialogCall;
using platform::DialogKind;

// One answer to a dialog: typed text (input box or chosen file), Cancel, Yes or No.
struct Typed {
  // Text is read as UTF-8 and queued as typed. A number question gets the padded or fractional
  // text as it stands, such as "  7" or "2.5", and a file question gets a path such as
  // "/snd/bell.wav".
  const char* text;
};
// Queued with AnswerCancel. In the table, cancelling a number question leaves a default that is
// written with a leading space, as in Loop= 5 and MovPB5(RND,RND, 10) of spread_defaults.
struct Cancel {};
// Queued as kAnswerYes. Like No and Ok, it is an empty tag that only selects which button answer
// Script queues.
struct Yes {};
// Queued as kAnswerNo. It is also the fallback of Script's last branch.
struct No {};
// Queued as kAnswerOk. Among the cases, only sound_button_default_sound uses it, right after its
// Cancel.
struct Ok {};
using Answer = std::variant<Typed, Cancel, Yes, No, Ok>;

// Queues every answer on the scripted dialogs in list order, so the list must follow the order in
// which BuildPatternText asks its questions. The test then checks that the queue is empty, so any
// extra answer fails the case.
void Script(platform::ScriptedDialogs& d, const std::vector<Answer>& answers) {
  // Each answer is queued exactly once, front to back. Nothing is reordered or skipped.
  for (const Answer& a : answers) {
    // Typed is the only alternative that carries data, so get_if is used to reach its text. The
    // other alternatives are tested with holds_alternative. Any alternative that is not Typed,
    // Cancel or Ok lands in the final branch and is queued as No unless it is Yes, so a new
    // alternative needs its own branch here.
    if (auto* t = std::get_if<Typed>(&a))
      d.AnswerText(QString::fromUtf8(t->text));
    else if (std::holds_alternative<Cancel>(a))
      d.AnswerCancel();
    else if (std::holds_alternative<Ok>(a))
      d.Answer(platform::kAnswerOk);
    else
      d.Answer(std::holds_alternative<Yes>(a) ? platform::kAnswerYes : platform::kAnswerNo);
  }
}

// Splits a text at each CR LF for the readable diff. Because Lines ends every line with CR LF,
// both the generated and the expected text yield a final empty element, and the sizes still
// compare equal.
std::vector<std::string> Split(const QString& text) {
  // One entry per line, terminators removed.
  std::vector<std::string> out;
  // toStdString gives UTF-8, so the Japanese lines print readably in failure messages.
  for (const QString& l : text.split(QStringLiteral("\r\n"))) out.push_back(l.toStdString());
  // For "a\r\nb\r\n" this returns {"a", "b", ""}.
  return out;
}

// Builds the expected text by ending every line with CR LF, the last one included, which is the
// terminator the generated text uses. For example, {"a", ""} gives "a\r\n\r\n". That is how the
// button cases expect an empty last line.
QString Lines(const std::vector<const char*>& lines) {
  // Starts empty, so an empty list gives an empty text.
  QString s;
  // fromUtf8 reads the source literals, including the Japanese comments.
  for (const char* l : lines) s += QString::fromUtf8(l) + QStringLiteral("\r\n");
  // Returned as a QString and encoded to code page 932 only at comparison time.
  return s;
}

// A 1920 x 1080 screen and a 200 x 100 outline at (100, 50) of button 5.
GenerationInputs Inputs(int nameChoice = 0) {
  // The fields below are the only inputs; every number and name in the expected lines comes from
  // them.
  GenerationInputs in;
  // Button 5 appears as "Pb5" and "PicPB5"/"MovPB5", and zero-padded to two digits in the data
  // file name "cat_Pb05.dat".
  in.ButtonNumberText = QStringLiteral("5");
  // The data file name is derived from the picture path. "/pics/cat.jpg" gives
  // "/pics/cat_Pb05.dat" beside it, or "cat_Pb05.dat" with bare names.
  in.CutoutPicturePath = QStringLiteral("/pics/cat.jpg");
  // In the table, 0 writes full paths ("/pics/cat.jpg") and 1 writes bare file names ("cat.jpg").
  // The default sound path is the exception.
  in.NameChoice = nameChoice;
  // Ends with a slash, so joining it with "PB.wav" gives "/app/PB.wav" in
  // sound_button_default_sound.
  in.AppFolder = QStringLiteral("/app/");
  // With the outline width 200, the centred X is (1920 - 200) / 2 = 860. A right-edge start at
  // 1920 then moves -1060 to reach it, or -2120 to reach -200, which is off the left edge.
  in.ScreenWidthPx = 1920;
  // With the outline height 100, the centred Y is (1080 - 100) / 2 = 490. A start at -100 moves
  // 590 down to the centre, or 1180 to 1080, which is past the bottom.
  in.ScreenHeightPx = 1080;
  // Left and top give the origin shift written by SHIFT: MovX=-100 and MovY=-50. They also give
  // the picture-coordinate start, CurrentX=100 and CurrentY=50.
  in.PlotLeft = 100;
  in.PlotTop = 50;
  // Right minus left gives the width of 200 used in the screen arithmetic above.
  in.PlotRight = 300;
  // Bottom minus top gives the height of 100.
  in.PlotBottom = 150;
  return in;
}

// One row of the table. It holds a pattern number, the name choice passed to Inputs, the answers
// in the order they are asked, and the expected lines without terminators.
struct PatternCase {
  // Becomes the gtest parameter name, so it must be unique and made only of letters, digits and
  // underscores.
  const char* name;
  // Patterns 13 and 14 each appear in two rows that take different answers, so the eighteen rows
  // cover sixteen patterns.
  int pattern;
  // Passed to Inputs(nameChoice). Only the two rows of pattern 14 and
  // move_bare_names_padded_answers use 1.
  int nameChoice;
  // Each answer must be asked for exactly once; see the Pending check in the test.
  std::vector<Answer> answers;
  // Compared byte for byte after encoding, so the spacing inside each literal is part of the
  // expectation. Examples are the single space in "ScreenXY=0 //" against the double space
  // elsewhere, and "OverPic=0   //" in top_to_bottom.
  std::vector<const char*> expected;
};

// Expands to two separate string literals, so it fills two elements of an expected list. The
// values are minus PlotLeft and minus PlotTop.
#define SHIFT "MovX=-100  //切取画像原点補正値X", "MovY=-50  //切取画像原点補正値Y"
// The data-file line with the full path and two spaces before its comment. Patterns 0 and 1 write
// their own variant with one space instead.
#define DATA2 "PicPBData(5,\"/pics/cat_Pb05.dat\")  //画像切取座標データ"
// Shows the cut-out from the full picture path with first argument 0. The four_sides row spells
// the same line out before its last position and uses SHOW only there.
#define SHOW "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示"
// Three literals that restore the picture type and the current X and Y. Most patterns end with
// them.
#define RESETS                                                                      \
  "PicPBType=0  //ピクチャータイプを初期に戻す", "CurrentX=0  //X座標を原点に戻す", \
      "CurrentY=0  //Y座標を原点に戻す"
// Adjacent-literal concatenation joins this with a preceding move literal such as
// "MovPB5(860,490,20)  ", so the move and its comment form a single element.
#define COMMENT "//切取り画像の移動(\uff38移動数,\uff39移動数,移動時間)"

// Built on first call and returned by reference, so every later call sees the same table.
const std::vector<PatternCase>& Cases() {
  // A function-local static, initialized once. The shorthand macros are expanded inside this
  // initializer.
  static const std::vector<PatternCase> cases = {
      {"spread_defaults",
       0,
       0,
       {Cancel{}, Cancel{}},
       {"//Pb5:切取画像位置からランダムに発散", "SavePic  //現時点の画像を保存する",
        "ScreenXY=0 //ピクチャー座標", "PicPBData(5,\"/pics/cat_Pb05.dat\") //画像切取座標データ",
        "Loop= 5  //EndLoopまでを 5回繰り返す", "CurrentX=100  //表示開始座標X",
        "CurrentY=50  //表示開始座標Y", SHIFT, SHOW,
        "MovPB5(RND,RND, 10)  //切取り画像の移動（ランダムに移動）",
        "SavePic  //現時点の画像を保存する", "EndLoop  //Loop終了",
        "PicPB5(0,\"\")  //切取り画像消去", RESETS}},
      // Typed blanks and fractions are written as the tested whole number.
      {"move_bare_names_padded_answers",
       1,
       1,
       {Typed{"  7"}, Typed{"2.5"}},
       {"//Pb5:切取画像位置からランダムに移動", "SavePic  //現時点の画像を保存する",
        "ScreenXY=0 //ピクチャー座標", "PicPBData(5,\"cat_Pb05.dat\") //画像切取座標データ",
        "CurrentX=100  //表示開始座標X", "CurrentY=50  //表示開始座標Y", SHIFT,
        "PicPB5(0,\"cat.jpg\")  //切取り画像表示", "Loop=7  //EndLoopまでを7回繰り返す",
        "MovPB5(RND,RND,2)  //切取り画像の移動（ランダムに移動）", "EndLoop  //Loop終了",
        "SavePic  //現時点の画像を保存する", "PicPB5(0,\"\")  //切取り画像消去", RESETS}},
      {"square",
       2,
       0,
       {Typed{"2"}, Typed{"0"}},
       {"//Pb5:切取画像位置から□に移動", "SavePic  //現時点の画像を保存する",
        "ScreenXY=0  //ピクチャー座標", DATA2, "CurrentX=100  //表示開始座標X",
        "CurrentY=50  //表示開始座標Y", SHIFT, SHOW, "Loop=2  //EndLoopまでを2回繰り返す",
        "MovPB5(100,0,0)  //切取り画像の右移動", "MovPB5(0,100,0)  //切取り画像の下移動",
        "MovPB5(-100,0,0)  //切取り画像の左移動", "MovPB5(0,-100,0)  //切取り画像の上移動",
        "EndLoop  //Loop終了", "PicPB5(0,\"\")  //切取り画像消去", RESETS}},
      {"top_left_to_centre",
       3,
       0,
       {Typed{"20"}},
       {"//Pb5:切取画像を左上から中央へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "CurrentX=0  //表示開始座標X",
        "CurrentY=0  //表示開始座標Y", SHIFT, DATA2, SHOW, "MovPB5(860,490,20)  " COMMENT, RESETS}},
      {"right_to_centre",
       4,
       0,
       {Cancel{}},
       {"//Pb5:切取画像を右から中央へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "CurrentX=1920  //表示開始座標X",
        "CurrentY=490  //表示開始座標Y", SHIFT, DATA2, SHOW, "MovPB5(-1060,0, 10)  " COMMENT,
        RESETS}},
      {"centre_to_left",
       5,
       0,
       {Typed{"1"}},
       {"//Pb5:切取画像を中央から左へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "OverPic=1  //MOVPBは移動制限なし",
        "CurrentX=860  //表示開始座標X", "CurrentY=490  //表示開始座標Y", SHIFT, DATA2, SHOW,
        "MovPB5(-1060,0,1)  " COMMENT, "OverPic=0  //MOVPBはスクリーン以外を移動しない", RESETS}},
      {"right_to_left",
       6,
       0,
       {Cancel{}},
       {"//Pb5:切取画像を右から左へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "OverPic=1  //MOVPBは移動制限なし",
        "CurrentX=1920  //表示開始座標X", "CurrentY=490  //表示開始座標Y", SHIFT, DATA2, SHOW,
        "MovPB5(-2120,0, 10)  " COMMENT, "OverPic=0  //MOVPBはスクリーン以外を移動しない", RESETS}},
      {"right_to_left_ticker",
       7,
       0,
       {Typed{"春のお知らせ"}, Typed{"100"}, Cancel{}, Typed{"5"}},
       {"//Pb5:切取画像を右から左へ移動してテロップを流す", "ScreenXY=1 //スクリーン座標",
        "Cls  //テキスト画面消去", "RGB(255,255,255)  //テキストカラー白",
        "CurrentY=100  //表示開始座標Y",
        "Telop2(100,100,\"春のお知らせ\")  //ここにいテロップを記述する。",
        "OverPic=1  //MOVPBは移動制限なし", DATA2, "Loop= 3  //EndLoopまでを 3回繰り返す",
        "CurrentX=1920  //表示開始座標X", "CurrentY=490  //表示開始座標Y", SHIFT, SHOW,
        "MovPB5(-2120,0,5)  " COMMENT, "EndLoop  //Loop終了",
        "Telop2(\"\")\u3000//テロップ終了（消去）",
        "OverPic=0  //MOVPBはスクリーン以外を移動しない", RESETS}},
      {"top_to_centre",
       8,
       0,
       {Typed{"3"}},
       {"//Pb5:切取画像を上から中央へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "CurrentX=860  //表示開始座標X",
        "CurrentY=-100  //表示開始座標Y", SHIFT, DATA2, SHOW, "MovPB5(0,590,3)  " COMMENT, RESETS}},
      {"centre_down",
       9,
       0,
       {Typed{"3"}},
       {"//Pb5:切取画像を中央から下へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "OverPic=1  //MOVPBは移動制限なし",
        "CurrentX=860  //表示開始座標X", "CurrentY=490  //表示開始座標Y", SHIFT, DATA2, SHOW,
        "MovPB5(0,590,3)  " COMMENT, "OverPic=0  //MOVPBはスクリーン以外を移動しない", RESETS}},
      {"top_to_bottom",
       10,
       0,
       {Typed{"3"}},
       {"//Pb5:切取画像を上から下へ移動", "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する", "OverPic=1  //MOVPBは移動制限なし",
        "CurrentX=860  //表示開始座標X", "CurrentY=-100  //表示開始座標Y", SHIFT, DATA2, SHOW,
        "MovPB5(0,1180,3)  " COMMENT, "OverPic=0   //MOVPBはスクリーン以外を移動しない", RESETS}},
      {"rise_and_rotating_text",
       11,
       0,
       {Cancel{}, Cancel{}, Cancel{}, Typed{"ようこそ"}},
       {"//Pb5:切取画像を下から中央へ移動＋回転文字",
        "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する",
        "CurrentX=860  //表示開始座標X",
        "CurrentY=1080  //表示開始座標Y",
        SHIFT,
        DATA2,
        SHOW,
        "MovPB5(0,-590, 10)  " COMMENT,
        "PicPBType=0  //ピクチャータイプを初期に戻す",
        "CurrentX=1065  //X座標",
        "CurrentY=502  //Y座標",
        "TextOut(12,6,20,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1052  //X座標",
        "CurrentY=476  //Y座標",
        "TextOut(12,6,35,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1032  //X座標",
        "CurrentY=454  //Y座標",
        "TextOut(13,6,50,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1007  //X座標",
        "CurrentY=439  //Y座標",
        "TextOut(14,7,65,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=979  //X座標",
        "CurrentY=430  //Y座標",
        "TextOut(14,7,80,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=950  //X座標",
        "CurrentY=429  //Y座標",
        "TextOut(14,7,95,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=922  //X座標",
        "CurrentY=435  //Y座標",
        "TextOut(15,8,110,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=896  //X座標",
        "CurrentY=448  //Y座標",
        "TextOut(16,8,125,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=874  //X座標",
        "CurrentY=468  //Y座標",
        "TextOut(16,8,140,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=859  //X座標",
        "CurrentY=493  //Y座標",
        "TextOut(16,8,155,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=850  //X座標",
        "CurrentY=520  //Y座標",
        "TextOut(17,8,170,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=849  //X座標",
        "CurrentY=550  //Y座標",
        "TextOut(18,9,185,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=855  //X座標",
        "CurrentY=578  //Y座標",
        "TextOut(18,9,200,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=868  //X座標",
        "CurrentY=604  //Y座標",
        "TextOut(18,9,215,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=888  //X座標",
        "CurrentY=625  //Y座標",
        "TextOut(19,10,230,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=913  //X座標",
        "CurrentY=641  //Y座標",
        "TextOut(20,10,245,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=940  //X座標",
        "CurrentY=650  //Y座標",
        "TextOut(20,10,260,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=969  //X座標",
        "CurrentY=651  //Y座標",
        "TextOut(20,10,275,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=998  //X座標",
        "CurrentY=645  //Y座標",
        "TextOut(21,10,290,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1024  //X座標",
        "CurrentY=632  //Y座標",
        "TextOut(22,11,305,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1045  //X座標",
        "CurrentY=612  //Y座標",
        "TextOut(22,11,320,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1061  //X座標",
        "CurrentY=588  //Y座標",
        "TextOut(22,11,335,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1070  //X座標",
        "CurrentY=560  //Y座標",
        "TextOut(23,12,350,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "CurrentX=1071  //X座標",
        "CurrentY=531  //Y座標",
        "TextOut(24,12,365,\"ようこそ\")  //(文字高さ,文字幅,回転角度,文字列)",
        "Sleep=5  //時間待ち5秒"}},
      {"four_sides",
       12,
       0,
       {Typed{"5"}},
       {"//Pb5:切取画像を四方から中央へ移動",
        "ScreenXY=1  //スクリーン座標",
        "SavePic  //現時点の画像を保存する",
        DATA2,
        "CurrentX=-100  //表示開始座標X",
        "CurrentY=-50  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=-100  //表示開始座標X",
        "CurrentY=930  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1620  //表示開始座標X",
        "CurrentY=930  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1620  //表示開始座標X",
        "CurrentY=-50  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=0  //表示開始座標X",
        "CurrentY=6  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=0  //表示開始座標X",
        "CurrentY=874  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1520  //表示開始座標X",
        "CurrentY=874  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1520  //表示開始座標X",
        "CurrentY=6  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=100  //表示開始座標X",
        "CurrentY=62  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=100  //表示開始座標X",
        "CurrentY=818  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1420  //表示開始座標X",
        "CurrentY=818  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1420  //表示開始座標X",
        "CurrentY=62  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=200  //表示開始座標X",
        "CurrentY=118  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=200  //表示開始座標X",
        "CurrentY=762  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1320  //表示開始座標X",
        "CurrentY=762  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1320  //表示開始座標X",
        "CurrentY=118  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=300  //表示開始座標X",
        "CurrentY=174  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=300  //表示開始座標X",
        "CurrentY=706  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1220  //表示開始座標X",
        "CurrentY=706  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1220  //表示開始座標X",
        "CurrentY=174  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=400  //表示開始座標X",
        "CurrentY=230  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=400  //表示開始座標X",
        "CurrentY=650  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1120  //表示開始座標X",
        "CurrentY=650  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1120  //表示開始座標X",
        "CurrentY=230  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=500  //表示開始座標X",
        "CurrentY=286  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=500  //表示開始座標X",
        "CurrentY=594  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1020  //表示開始座標X",
        "CurrentY=594  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=1020  //表示開始座標X",
        "CurrentY=286  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=600  //表示開始座標X",
        "CurrentY=342  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=600  //表示開始座標X",
        "CurrentY=538  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=920  //表示開始座標X",
        "CurrentY=538  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=920  //表示開始座標X",
        "CurrentY=342  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=700  //表示開始座標X",
        "CurrentY=398  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=700  //表示開始座標X",
        "CurrentY=482  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=820  //表示開始座標X",
        "CurrentY=482  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=820  //表示開始座標X",
        "CurrentY=398  //表示開始座標Y",
        "PicPB5(0,\"/pics/cat.jpg\")  //切取り画像表示",
        "Sleep= .5  //時間待ち（秒）",
        "CurrentX=760  //表示開始座標X",
        "CurrentY=440  //表示開始座標Y",
        SHOW,
        "Sleep=0.1  //時間待ち0.1秒",
        RESETS}},
      {"jump_button_at_place_no_comment",
       13,
       0,
       {Yes{}, Cancel{}, Cancel{}},
       {"//Pb5:切取画像を画面遷移ボタンにします", "ScreenXY=0  //ピクチャー座標",
        "Menu1(1,\"スキップ\")  //メニュー番号(画面移動数，ボタン名称）",
        "CurrentX=100  //表示開始座標X", "CurrentY=50  //表示開始座標Y", SHIFT, DATA2,
        "PicPB5( 1,\"/pics/cat.jpg\")  //切取り画像表示", "MovPB5(-10,-10,1)  //切取り画像の移動",
        "MovPB5(10,10,1)    //切取り画像の移動", "PicPBType=0  //ピクチャータイプを初期に戻す",
        "CurrentX= 120  //X座標", "CurrentY=160  //Y座標", ""}},
      {"jump_button_on_screen_gradient",
       13,
       0,
       {No{}, Cancel{}, Cancel{}, Typed{"-3"}, Typed{"次へ"}, Yes{}},
       {"//Pb5:切取画像を画面遷移ボタンにします", "ScreenXY=1  //スクリーン座標",
        "Menu1(1,\"スキップ\")  //メニュー番号(画面移動数，ボタン名称）",
        "CurrentX= 100  //表示開始座標X", "CurrentY= 100  //表示開始座標Y", SHIFT, DATA2,
        "PicPB5(-3,\"/pics/cat.jpg\")  //切取り画像表示", "MovPB5(-10,-10,1)  //切取り画像の移動",
        "MovPB5(10,10,1)    //切取り画像の移動", "PicPBType=0  //ピクチャータイプを初期に戻す",
        "CurrentX= 120  //X座標", "CurrentY=210  //Y座標",
        "Grad(255,0,0,255,255,255,\"次へ\")  //グラデーションテキスト"}},
      // No file chosen: the program's own sound, named with its folder even for "配布用".
      {"sound_button_default_sound",
       14,
       1,
       {Cancel{}, Ok{}, Yes{}, Typed{"↑Pb5音声再生"}, No{}},
       {"//Pb5:切取画像をクリックすると音声(wav)が再生されます", "ScreenXY=0  //ピクチャー座標",
        "Menu1(1,\"スキップ\")  //メニュー番号(画面移動数，ボタン名称）",
        "CurrentX=100  //表示開始座標X", "CurrentY=50  //表示開始座標Y", SHIFT,
        "PicPBData(5,\"cat_Pb05.dat\")  //画像切取座標データ",
        "PicPB5(0,\"cat.jpg\",\"/app/PB.wav\")  //切取り画像表示+再生",
        "MovPB5(-10,-10,1)  //切取り画像の移動", "MovPB5(10,10,1)    //切取り画像の移動",
        "PicPBType=0  //ピクチャータイプを初期に戻す", "CurrentX= 120 //X座標",
        "CurrentY=160 //Y座標", "↑Pb5音声再生"}},
      {"sound_button_chosen_bare",
       14,
       1,
       {Typed{"/snd/bell.wav"}, Yes{}, Cancel{}},
       {"//Pb5:切取画像をクリックすると音声(wav)が再生されます", "ScreenXY=0  //ピクチャー座標",
        "Menu1(1,\"スキップ\")  //メニュー番号(画面移動数，ボタン名称）",
        "CurrentX=100  //表示開始座標X", "CurrentY=50  //表示開始座標Y", SHIFT,
        "PicPBData(5,\"cat_Pb05.dat\")  //画像切取座標データ",
        "PicPB5(0,\"cat.jpg\",\"bell.wav\")  //切取り画像表示+再生",
        "MovPB5(-10,-10,1)  //切取り画像の移動", "MovPB5(10,10,1)    //切取り画像の移動",
        "PicPBType=0  //ピクチャータイプを初期に戻す", "CurrentX= 120 //X座標",
        "CurrentY=160 //Y座標", ""}},
      {"movie_button",
       15,
       0,
       {Typed{"/mov/clip.mp4"}, Yes{}, Typed{"動画"}, Yes{}},
       {"//Pb5:切取画像をクリックすると動画が再生されます", "ScreenXY=0  //ピクチャー座標",
        "Menu1(1,\"スキップ\")  //メニュー番号(画面移動数，ボタン名称）",
        "CurrentX=100  //表示開始座標X", "CurrentY=50  //表示開始座標Y", SHIFT, DATA2,
        "PicPB5(0,\"/pics/cat.jpg\",\"/mov/clip.mp4\")  //切取り画像表示+再生",
        "MovPB5(-10,-10,1)  //切取り画像の移動", "MovPB5(10,10,1)    //切取り画像の移動",
        "PicPBType=0  //ピクチャータイプを初期に戻す", "CurrentX= 120 //X座標",
        "CurrentY=160 //Y座標", "Grad(0,255,0,255,255,255,\"動画\")  //グラデーションテキスト"}},
  };
  // The reference stays valid for the whole run, as the table is static.
  return cases;
}
// The table's shorthands end here: the test files of a batch share one translation unit.
#undef SHIFT
#undef DATA2
#undef SHOW
#undef RESETS
#undef COMMENT

// Has no state of its own; each case builds its own dialogs and questions.
class PatternTable : public ::testing::TestWithParam<PatternCase> {};

// Scripts the answers, builds the pattern text, and checks that every answer was used and that the
// encoded bytes match. It then reports the first differing line in readable form.
TEST_P(PatternTable, BuildsTheLinesByteForByte) {
  // One row of Cases().
  const PatternCase& c = GetParam();
  // Answers are queued here before BuildPatternText runs, so each question finds its answer
  // waiting.
  platform::ScriptedDialogs dialogs;
  Script(dialogs, c.answers);
  // The question-asking object that BuildPatternText receives.
  cutout::DialogQuestions questions;
  // ComputeGenerationValues turns the fixed inputs, with this row's name choice, into the values
  // that BuildPatternText fills into the lines of the given pattern.
  const auto text =
      BuildPatternText(c.pattern, ComputeGenerationValues(Inputs(c.nameChoice)), questions);
  // An empty result would leave nothing to compare. ASSERT stops the case before *text is read.
  ASSERT_TRUE(text.has_value());
  // Fails when fewer questions were asked than answers were scripted.
  EXPECT_EQ(dialogs.Pending(), 0) << "every scripted answer was asked for";
  const QString expected = Lines(c.expected);
  // Set by ToCp932 to report whether every character converted.
  bool ok = false;
  // The encoding the macro file uses.
  const QByteArray bytes = platform::ToCp932(*text, &ok);
  // Stops the case if any generated character has no code page 932 form, since the byte comparison
  // would then mean nothing.
  ASSERT_TRUE(ok) << "every character fits code page 932";
  // Encodes the expected text the same way, so full-width characters and spacing must match
  // exactly.
  EXPECT_TRUE(bytes == platform::ToCp932(expected));
  // Readable diff on failure.
  const auto got = Split(*text), want = Split(expected);
  // Stops at the shorter list; the size check below covers extra or missing lines.
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    // Lines are compared as UTF-8 strings.
    if (got[i] != want[i]) {
      // Reports a 1-based line number with both versions.
      ADD_FAILURE() << "line " << i + 1 << "\n  got:  " << got[i] << "\n  want: " << want[i];
      // Only the first mismatch is reported, since one inserted or missing line shifts all later
      // lines.
      break;
    }
  }
  // Catches a text that matches line for line but has lines added or missing at its end.
  EXPECT_EQ(got.size(), want.size());
}

// Runs one instance per table row, named by the row's name field rather than its index.
INSTANTIATE_TEST_SUITE_P(Cutout, PatternTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
