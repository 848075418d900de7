// The main window's menu tree, the choice mechanism and the show-option menus.
#include <QAction>
#include <QMenuBar>

#include "core/menu_items.h"
#include "engine/control_box.h"
#include "test_startup_fixture.h"

namespace {

using core::MainWindow;
using core::ShowSettings;
using startup_test::StartupTest;

using MenuMember = platform::MenuArray MainWindow::*;
// A setting as the number of the menu item that shows it.
using ValueMember = int (*)();
// Reads a setting through a pointer to a member of the global settings and turns it into the index
// of the menu item that shows it. Items does the mapping: ItemsByType by default, OnOffItems for
// the on/off settings. This lets a choice case compare the stored value with the clicked index
// directly.
template <auto Member, class Items = core::ItemsByType>
int ItemOf() {
  return Items::Item(core::Settings().*Member);
}

// The captions in menu order, for comparing a whole menu with one list.
QStringList Captions(platform::MenuArray& menu) {
  QStringList captions;
  for (int i = 0; i < menu.Count(); ++i) captions << menu[i].Caption();
  return captions;
}

// How many items are ticked; a choice menu must end with exactly one, so a tick left behind on the
// old item shows up as 2.
int TickCount(platform::MenuArray& menu) {
  int n = 0;
  for (int i = 0; i < menu.Count(); ++i) n += menu[i].Checked() ? 1 : 0;
  return n;
}

// Titles are read from the menu bar's actions, so hidden titles drop out of the first list but not
// out of the second.
TEST_F(StartupTest, MenuBarHoldsTheTreeWithItsDeclaredState) {
  MainWindow& f = Start();
  QStringList shown;
  for (QAction* a : f.MenuBar()->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"ファイル(&F)", "設定(&S)", "画面効果(&G)", "KVZリンク(&U)",
                                "CD再生(&C)", "説明(&H)"}));
  // The titles that act by themselves have no drop-down: a click acts at once.
  QStringList plain;
  // The four-up title appears here though it is missing from the visible list: it is a plain title
  // that is also hidden.
  for (QAction* a : f.MenuBar()->actions())
    if (!a->menu()) plain << a->text();
  EXPECT_EQ(plain, (QStringList{"４画面(&M)", "KVZリンク(&U)"}));
  // Never offered.
  EXPECT_FALSE(f.fourUpAction.Visible());
  EXPECT_FALSE(f.fourUpAction.Enabled());
  EXPECT_FALSE(f.pictureLoadModeItem.Visible());
  EXPECT_FALSE(f.soundListAction.Visible());
  EXPECT_FALSE(f.soundListAction.Enabled());
  EXPECT_FALSE(f.overviewAction.Visible());
  EXPECT_TRUE(f.readmeAction.Visible());
  EXPECT_EQ(f.wavSyncItem.Caption(), QStringLiteral("    WAV効果音同期(&D)"));
  EXPECT_EQ(f.displaySpeedAction.Caption(), QStringLiteral("     表示効果スピード"));
  EXPECT_EQ(f.userMacroHeaderItem.Caption(), QStringLiteral("ユーザーマクロヘッダー "));

  EXPECT_EQ(Captions(f.soundModeMenu),
            (QStringList{"共通音再生", "画像連動(WAV)再生", "CD再生", "WAV再生(1ﾌｧｲﾙ繰返し)",
                         "MIDI再生(1ﾌｧｲﾙ繰返し)", "画像連動(MIDI)再生", "BGMリスト再生", "なし",
                         "MP3再生(1ﾌｧｲﾙ繰返し)", "連動(MP3+WAV)再生"}));
  EXPECT_EQ(f.displayEffectMenu.Count(), 12);
  EXPECT_EQ(f.displayEffectMenu[11].Caption(), QStringLiteral("なし"));
  EXPECT_EQ(f.eraseEffectMenu.Count(), 13);
  EXPECT_EQ(f.eraseEffectMenu[11].Caption(), QStringLiteral("表示効果連動"));
  EXPECT_EQ(Captions(f.pictureSizeMenu),
            (QStringList{"画面の１００％", "画面の  ８０％", "画面の  ６０％", "画面の  ４０％",
                         "画面の  ２０％", "おまかせ", "調整なし"}));
  EXPECT_EQ(f.overlayBackgroundMenu.Count(), 10);
  EXPECT_EQ(f.overlayBackgroundMenu[9].Caption(), QStringLiteral("薄ピンク"));
  EXPECT_EQ(Captions(f.pictureLoadModeMenu),
            (QStringList{"互換モード", "読込優先モード （標準）"}));
  EXPECT_EQ(Captions(f.cdTrackOrderMenu), (QStringList{"トラック順", "ランダム", "プログラム"}));
  // Every yes/no menu has あり at index 0 and なし at index 1, which is why the choice cases click 0
  // for yes and 1 for no.
  for (MenuMember yesNo :
       {&MainWindow::alwaysFullScreenMenu, &MainWindow::repeatMenu, &MainWindow::randomOrderMenu,
        &MainWindow::autoStartMenu, &MainWindow::controlBoxMenu, &MainWindow::fullStartConfirmMenu,
        &MainWindow::secondInstanceMenu, &MainWindow::wavSyncMenu, &MainWindow::textMacroMenu,
        &MainWindow::cdRepeatMenu, &MainWindow::cdWithLinkedWavMenu})
    EXPECT_EQ(Captions(f.*yesNo), (QStringList{"あり", "なし"}));
}

// One menu click: the menu, found by pointer to member so one table can reach every menu of a
// window; the index clicked; a reader for the stored value; and the message box expected, if any.
struct ChoiceCase {
  const char* name;
  MenuMember menu;
  int index;
  ValueMember value;
  const char* title;  // nullptr: no message
  const char* text;
};

// Only some choices explain themselves. Repeat, random order, auto start and the size adjustment
// explain on their yes side, while their no side stays silent. The control box explains both ways,
// with a shorter text when it is turned off. The error removal and start options explain at index
// 1, where the setting is on.
const ChoiceCase kChoices[] = {
    {"RepeatYes", &MainWindow::repeatMenu, 0, &ItemOf<&ShowSettings::Repeat>, "繰り返し",
     "スライド表示が最終になると再び最初から繰り返します。\r\n（ＫＶＺリンクは除く）"},
    {"RepeatNo", &MainWindow::repeatMenu, 1, &ItemOf<&ShowSettings::Repeat>, nullptr, nullptr},
    {"RandomYes", &MainWindow::randomOrderMenu, 0, &ItemOf<&ShowSettings::RandomOrder>,
     "ランダム実行",
     "スライドリストをランダムに実行します。\r\n（ＫＶＺリンクでは実行されません。）"},
    {"RandomNo", &MainWindow::randomOrderMenu, 1, &ItemOf<&ShowSettings::RandomOrder>, nullptr,
     nullptr},
    {"AlwaysFullScreen", &MainWindow::alwaysFullScreenMenu, 0,
     &ItemOf<&ShowSettings::AlwaysFullScreen>, nullptr, nullptr},
    {"LoadMode", &MainWindow::pictureLoadModeMenu, 1, &ItemOf<&ShowSettings::PictureLoadMode>,
     nullptr, nullptr},
    {"Position", &MainWindow::picturePositionMenu, 1, &ItemOf<&ShowSettings::PicturePosition>,
     nullptr, nullptr},
    {"Size", &MainWindow::pictureSizeMenu, 6, &ItemOf<&ShowSettings::PictureSizeMode>, nullptr,
     nullptr},
    {"OverlayColour", &MainWindow::overlayBackgroundMenu, 7,
     &ItemOf<&ShowSettings::OverlayBackColorIndex>, nullptr, nullptr},
    {"AdjustShrink", &MainWindow::sizeAdjustMenu, 0, &ItemOf<&ShowSettings::SizeAdjustMode>,
     "全画面サイズ調整",
     "画面サイズに収まるように縮小調整が行われます。\r\n"
     "（この設定はＫＶＺファイルには保存されません）"},
    {"AdjustFit", &MainWindow::sizeAdjustMenu, 1, &ItemOf<&ShowSettings::SizeAdjustMode>,
     "全画面サイズ調整",
     "画面サイズに合わせた最適な縮小調整が行われます。\r\n"
     "（この設定はＫＶＺファイルには保存されません）"},
    {"AdjustNone", &MainWindow::sizeAdjustMenu, 2, &ItemOf<&ShowSettings::SizeAdjustMode>, nullptr,
     nullptr},
    {"ErrorRemoveAuto", &MainWindow::errorEntryRemovalMenu, 1,
     &ItemOf<&ShowSettings::ErrorEntryAutoRemove, core::OnOffItems>, "リスト（エラー）削除",
     "スライド実行中に読込みエラーが発生した場合、エラーファイルはリストより自動的に削除されます。"
     "\r\n（この設定はＫＶＺファイルには保存されません）"},
    {"ErrorRemoveManual", &MainWindow::errorEntryRemovalMenu, 0,
     &ItemOf<&ShowSettings::ErrorEntryAutoRemove, core::OnOffItems>, nullptr, nullptr},
    {"ContinueStart", &MainWindow::startOptionMenu, 1,
     &ItemOf<&ShowSettings::ContinueStart, core::OnOffItems>, "スタートオプション",
     "スライドショーを前回終了位置より継続スタートします。\r\n"
     "（この設定はＫＶＺファイルに保存されません）"},
    {"FullStartConfirmNo", &MainWindow::fullStartConfirmMenu, 1,
     &ItemOf<&ShowSettings::FullStartConfirm>, nullptr, nullptr},
    {"SecondCopyNo", &MainWindow::secondInstanceMenu, 1, &ItemOf<&ShowSettings::SecondInstance>,
     nullptr, nullptr},
    {"AutoStartYes", &MainWindow::autoStartMenu, 0, &ItemOf<&ShowSettings::AutoStart>,
     "オートスタート",
     "スライドショー再立ち上げ時に自動的にスライド画面全体表示スタート待ちになります。\r\n"
     "（この設定はＫＶＺファイルに保存されません）"},
    {"AutoStartNo", &MainWindow::autoStartMenu, 1, &ItemOf<&ShowSettings::AutoStart>, nullptr,
     nullptr},
    {"ControlBoxYes", &MainWindow::controlBoxMenu, 0, &ItemOf<&ShowSettings::ControlBox>,
     "コントロールＢＯＸ",
     "画面全体表示において、ｺﾝﾄﾛｰﾙBOXが表示されます。\r\n"
     "（この設定はＫＶＺファイルには保存されません）"},
    {"ControlBoxNo", &MainWindow::controlBoxMenu, 1, &ItemOf<&ShowSettings::ControlBox>,
     "コントロールＢＯＸ", "画面全体表示において、ｺﾝﾄﾛｰﾙBOXが消去されます。"},
    {"ControlBoxBottom", &MainWindow::controlBoxPositionMenu, 1,
     &ItemOf<&ShowSettings::ControlBoxAtBottom, core::OnOffItems>, nullptr, nullptr},
};

// Each row of kChoices runs as its own test, named by the row's name.
class ChoiceMenu : public StartupTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The start-up dialogs are cleared first, so only the dialogs of the click are counted. The click
// goes through DoClick, so the menu's own connection is tested along with the handler.
TEST_P(ChoiceMenu, StoresTicksAndExplains) {
  const ChoiceCase& c = GetParam();
  MainWindow& f = Start();
  platform::MenuArray& menu = f.*(c.menu);
  dialogs_.ClearCalls();

  menu[c.index].DoClick();

  // The stored setting must equal the clicked index, read through the same mapping the menu uses.
  EXPECT_EQ(c.value(), c.index);
  EXPECT_EQ(menu.CheckedIndex(), c.index);
  EXPECT_EQ(TickCount(menu), 1);
  const auto boxes = dialogs_.CallsOf(platform::DialogKind::kMsgBox);
  if (!c.title) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title));
  EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
  // An explanation is a plain box with OK alone and no icon, unlike the warnings elsewhere, which
  // carry an exclamation icon.
  EXPECT_EQ(boxes[0].buttons, platform::kButtonsOkOnly);
  EXPECT_EQ(boxes[0].icon, 0);
}

INSTANTIATE_TEST_SUITE_P(Items, ChoiceMenu, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The two settings are coupled both ways. Turning random order on also turns repetition on and
// ticks it, but shows only the random message.
TEST_F(StartupTest, RepeatAndRandomOrderAreCoupled) {
  MainWindow& f = Start();
  f.randomOrderMenu[0].DoClick();  // random on: repetition on, only the random message
  EXPECT_TRUE(core::Settings().Repeat);
  EXPECT_EQ(f.repeatMenu.CheckedIndex(), 0);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("ランダム実行"));

  dialogs_.ClearCalls();
  // Turning repetition off turns random order off with no dialog, and moves that menu's tick too,
  // leaving a single tick.
  f.repeatMenu[1].DoClick();  // no repetition: random order off, silently
  EXPECT_FALSE(core::Settings().RandomOrder);
  EXPECT_EQ(f.randomOrderMenu.CheckedIndex(), 1);
  EXPECT_EQ(TickCount(f.randomOrderMenu), 1);
  EXPECT_TRUE(dialogs_.Calls().empty());

  // The first click turns repetition on and explains. Clicking the already ticked item again is
  // not skipped and explains once more, which gives two boxes in all.
  f.repeatMenu[0].DoClick();
  f.repeatMenu[0].DoClick();  // the ticked item again explains again
  EXPECT_EQ(dialogs_.CallsOf(platform::DialogKind::kMsgBox).size(), 2u);
}

// Index 1 (continue from the last position) keeps the remembered slide at 7. Index 0 starts from
// the first slide and resets it to 0.
TEST_F(StartupTest, StartOptionFromTheFirstSlideForgetsTheLastShownSlide) {
  MainWindow& f = Start();
  core::Lists().LastShownSlideIndex = 7;
  f.startOptionMenu[1].DoClick();
  EXPECT_EQ(core::Lists().LastShownSlideIndex, 7);
  f.startOptionMenu[0].DoClick();
  EXPECT_EQ(core::Lists().LastShownSlideIndex, 0);
}

// Overlay index 2 enables the colour item, and the show surface sits at the screen's origin.
// Colour 4 is then chosen.
TEST_F(StartupTest, OverlayOffDisablesItsColourButKeepsTheColourChosen) {
  MainWindow& f = Start();
  f.overlayMenu[2].DoClick();
  EXPECT_TRUE(f.overlayBackgroundItem.Enabled());
  engine::ShowWindow& screen = engine::showWindow();
  EXPECT_EQ(screen.showSurface.Left(), 0);
  EXPECT_EQ(screen.showSurface.Top(), 0);
  f.overlayBackgroundMenu[4].DoClick();

  // Turning the overlay off greys the colour item and paints the surface black. The chosen colour
  // index and its tick both stay at 4, so turning the overlay on again at index 1 shows the same
  // colour ticked.
  f.overlayMenu[0].DoClick();
  EXPECT_FALSE(f.overlayBackgroundItem.Enabled());
  EXPECT_EQ(screen.showSurface.BackColor(), QColor(0, 0, 0));
  EXPECT_EQ(core::Settings().OverlayBackColorIndex, 4);
  EXPECT_EQ(f.overlayBackgroundMenu.CheckedIndex(), 4);

  f.overlayMenu[1].DoClick();
  EXPECT_TRUE(f.overlayBackgroundItem.Enabled());
  EXPECT_EQ(f.overlayBackgroundMenu.CheckedIndex(), 4);
}

// The control box is created only on demand, so the test first checks that none exists. Choosing a
// position before any show loads the box hidden and places it at once.
TEST_F(StartupTest, ControlBoxPositionPlacesTheBoxAtTheRightOfThePrimaryScreen) {
  MainWindow& f = Start();
  ASSERT_EQ(engine::ControlBoxIfLoaded(), nullptr);
  f.controlBoxPositionMenu[1]
      .DoClick();  // 右下, before any show: the box is loaded hidden and placed
  engine::ControlBox* box = engine::ControlBoxIfLoaded();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  // The box is placed flush with the right and bottom edges of the primary screen, and at the top
  // for 右上. The 15 allows for twip-to-pixel rounding.
  EXPECT_NEAR(box->Left(), platform::ScreenWidth() - box->Width(), 15);
  EXPECT_NEAR(box->Top(), platform::ScreenHeight() - box->Height(), 15);

  f.controlBoxPositionMenu[0].DoClick();  // 右上
  EXPECT_NEAR(box->Top(), 0, 15);
  EXPECT_NEAR(box->Left(), platform::ScreenWidth() - box->Width(), 15);
  // The box is dropped so the next test again starts with none loaded.
  engine::ResetControlBox();
}

// One answer to the slide interval question, with the expected result.
struct IntervalCase {
  const char* answer;  // nullptr: Cancel
  bool warns;
  int seconds;  // SlideIntervalSeconds after the answer
  int timerMs;  // the slide timer's interval after the answer
};

class IntervalMenu : public StartupTest, public ::testing::WithParamInterface<IntervalCase> {};

// The interval question is asked once whatever the answer: a refused answer warns and keeps the
// old value rather than asking again.
TEST_P(IntervalMenu, AcceptsOneToSixtySeconds) {
  const IntervalCase& c = GetParam();
  MainWindow& f = Start();
  dialogs_.ClearCalls();
  if (c.answer)
    dialogs_.AnswerText(QString::fromUtf8(c.answer));
  else
    dialogs_.AnswerCancel();

  // The question is opened through the menu action, so the action's connection is tested as well.
  f.timeSettingsAction.DoClick();

  const auto inputs = dialogs_.CallsOf(platform::DialogKind::kInputBox);
  ASSERT_EQ(inputs.size(), 1u);  // asked once, also after a bad answer
  EXPECT_EQ(inputs[0].title, QStringLiteral("スライド間隔"));
  EXPECT_EQ(inputs[0].text,
            QStringLiteral("スライド間隔（秒）を設定してください。\r\n(１～６０秒）"));
  // The default text is the current setting of 3 seconds.
  EXPECT_EQ(inputs[0].defaultText, QStringLiteral("3"));
  const auto boxes = dialogs_.CallsOf(platform::DialogKind::kMsgBox);
  if (c.warns) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("設定が不適切です"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("ｽﾗｲﾄﾞ間隔"));
    EXPECT_EQ(boxes[0].icon, platform::kIconExclamation);
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(core::Settings().SlideIntervalSeconds, c.seconds);
  EXPECT_EQ(f.slideTimer.Interval(), c.timerMs);
}

// From the rows: Cancel and an empty answer leave 3 s and 3000 ms with no warning. 0, 61, 0.5 and
// abc are refused with a warning, so the range is 1 to 60 and 0.5 falls below it. 60 gives 60000
// ms, and 5秒 is read as 5. 1.5 and 2.5 both store 2 seconds, yet the timer keeps the exact 1500
// and 2500 ms.
INSTANTIATE_TEST_SUITE_P(
    Answers, IntervalMenu,
    ::testing::Values(IntervalCase{nullptr, false, 3, 3000}, IntervalCase{"", false, 3, 3000},
                      IntervalCase{"0", true, 3, 3000}, IntervalCase{"61", true, 3, 3000},
                      IntervalCase{"0.5", true, 3, 3000}, IntervalCase{"abc", true, 3, 3000},
                      IntervalCase{"60", false, 60, 60000}, IntervalCase{"1.5", false, 2, 1500},
                      IntervalCase{"2.5", false, 2, 2500}, IntervalCase{"5秒", false, 5, 5000}));

// Built without a main window, on a bare form, to test the choice helpers alone.
TEST(ChoiceMechanism, StoredValueOutsideTheArrayHasNoTickToRemove) {
  platform::Form form;
  platform::MenuItem parent(&form, QStringLiteral("p"));
  platform::MenuArray menu(&parent, {QStringLiteral("あり"), QStringLiteral("なし")});
  // The stored 9 points past both items, so choosing index 1 must not try to untick item 9. It
  // only stores 1 and ticks item 1.
  short value = 9;  // as a damaged file could leave it
  core::ChooseMenuItem(menu, value, 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(menu.CheckedIndex(), 1);

  // Item 0 is ticked by hand, so two items are ticked.
  menu[0].SetChecked(true);
  // Ticking an index past the end leaves CheckedIndex at -1. Ticking 0 then leaves item 0 ticked
  // and item 1 unticked.
  core::TickMenuItem(menu, 5);
  EXPECT_EQ(menu.CheckedIndex(), -1);
  core::TickMenuItem(menu, 0);
  EXPECT_EQ(menu.CheckedIndex(), 0);
  EXPECT_FALSE(menu[1].Checked());
}

}  // namespace
