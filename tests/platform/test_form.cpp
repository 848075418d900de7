// Windows: load on first reference, activation from the queue, unloading and
// deferred destruction, geometry in twips, modal showing, menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/form.h"

using namespace platform;

namespace {

struct Counts {
  int loads = 0, activates = 0, unloads = 0, resizes = 0, deactivates = 0;
};

class CountingForm : public Form {
 public:
  static inline Counts counts;
  static inline bool cancelUnload = false;
  static inline int queryMode = -1;

  CommandButton okButton{this, "OK"};

  void onLoad() override { ++counts.loads; }
  void onActivate() override { ++counts.activates; }
  void onDeactivate() override { ++counts.deactivates; }
  void onResize() override { ++counts.resizes; }
  void onQueryUnload(int& cancel, int mode) override {
    queryMode = mode;
    if (cancelUnload) cancel = 1;
  }
  void onUnload(int&) override { ++counts.unloads; }
};

FormSlot<CountingForm>& Slot() {
  static FormSlot<CountingForm> slot;
  return slot;
}
CountingForm& countingForm() { return Slot().Get(); }

// Runs a real event loop (no loop of ours on the stack) for `ms`.
void RunMainLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CountingForm::counts = {};
    CountingForm::cancelUnload = false;
    CountingForm::queryMode = -1;
  }
  void TearDown() override {
    CountingForm::cancelUnload = false;
    Slot().Reset();
    DestroyPendingNow();
  }
};

TEST_F(FormTest, FirstReferenceLoadsHiddenOnce) {
  EXPECT_FALSE(Slot().IsLoaded());
  CountingForm& f = countingForm();
  EXPECT_TRUE(Slot().IsLoaded());
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(&countingForm(), &f);
  countingForm().okButton.SetCaption("x");
  EXPECT_EQ(CountingForm::counts.loads, 1);
  EXPECT_EQ(CountingForm::counts.activates, 0);
}

TEST_F(FormTest, UnloadForgetsAndNextReferenceLoadsAfresh) {
  QPointer<CountingForm> first = &countingForm();
  first->okButton.SetCaption("changed");
  EXPECT_TRUE(first->Unload());
  EXPECT_EQ(CountingForm::counts.unloads, 1);
  EXPECT_EQ(CountingForm::queryMode, kClosedByCode);
  EXPECT_FALSE(Slot().IsLoaded());
  EXPECT_TRUE(first->IsClosed());
  EXPECT_FALSE(first->isVisible());
  first->Show();  // a stale reference does not bring the old window back
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(CountingForm::counts.loads, 1);

  CountingForm& second = countingForm();
  EXPECT_NE(&second, first.data());
  EXPECT_EQ(CountingForm::counts.loads, 2);
  EXPECT_EQ(second.okButton.Caption(), "OK");

  // The old window is destroyed from the main loop, not at once.
  ASSERT_FALSE(first.isNull());
  RunMainLoop(30);
  EXPECT_TRUE(first.isNull());
}

TEST_F(FormTest, CancelledUnloadKeepsTheWindow) {
  CountingForm& f = countingForm();
  f.Show();
  CountingForm::cancelUnload = true;
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(Slot().IsLoaded());
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.IsClosed());
  // The close box asks the same handlers, marked as the close box.
  f.close();
  EXPECT_EQ(CountingForm::queryMode, kClosedByUser);
  EXPECT_TRUE(f.isVisible());
  CountingForm::cancelUnload = false;
  f.close();
  EXPECT_FALSE(Slot().IsLoaded());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(CountingForm::counts.unloads, 1);
}

TEST_F(FormTest, ActivationFollowsFromTheQueueOnce) {
  CountingForm& f = countingForm();
  f.Show();
  EXPECT_EQ(CountingForm::counts.loads, 1);
  EXPECT_EQ(CountingForm::counts.activates, 0) << "activation must wait for the event queue";
  ProcessPendingEvents();
  EXPECT_EQ(CountingForm::counts.activates, 1);
  f.Show();  // already shown and active: nothing new
  ProcessPendingEvents();
  EXPECT_EQ(CountingForm::counts.activates, 1);
  f.Hide();
  f.Show();
  ProcessPendingEvents();
  EXPECT_EQ(CountingForm::counts.activates, 2);
}

TEST_F(FormTest, ClosedDuringItsOwnLoopLivesUntilTheLoopLeaves) {
  QPointer<CountingForm> f = &countingForm();
  f->Show();
  QTimer::singleShot(20, f.data(), [&] { f->close(); });
  int rounds = 0;
  // The window's own polling loop, as the show loops are written.
  while (!f->IsClosed() && rounds < 500) {
    ProcessPendingEvents();
    Sleep(2);
    ASSERT_FALSE(f.isNull()) << "destroyed while its loop still runs";
    ++rounds;
  }
  EXPECT_TRUE(f->IsClosed());
  EXPECT_FALSE(f->isVisible());
  // More waiting inside loops of ours still keeps it.
  for (int i = 0; i < 5; ++i) ProcessPendingEvents();
  ASSERT_FALSE(f.isNull());
  RunMainLoop(30);
  EXPECT_TRUE(f.isNull());
}

TEST_F(FormTest, UnloadStopsTheWindowsTimers) {
  struct WithTimer : Form {
    Timer timer{this, 5, true};
    int ticks = 0;
    WithTimer() {
      connect(&timer, &Timer::Tick, this, [this] { ++ticks; });
    }
  } f;
  f.Load();
  f.Unload();
  EXPECT_FALSE(f.timer.Enabled());
  RunMainLoop(40);
  EXPECT_EQ(f.ticks, 0);
}

TEST_F(FormTest, ShowModalReturnsWhenHiddenOrUnloaded) {
  for (bool unload : {false, true}) {
    CountingForm& f = countingForm();
    QTimer::singleShot(20, &f, [&f, unload] { unload ? (void)f.Unload() : f.Hide(); });
    f.ShowModal();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Slot().IsLoaded(), !unload);
  }
}

struct TwipsCase {
  double twips;
  int pixels;
  int readBack;
};

class FormTwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(FormTwipsTest, GeometryRoundTrip) {
  const auto& c = GetParam();
  Form f;
  f.Move(c.twips, c.twips, c.twips, c.twips);
  EXPECT_EQ(f.width(), c.pixels);
  EXPECT_EQ(f.x(), c.pixels);
  EXPECT_EQ(f.Width(), c.readBack);
  EXPECT_EQ(f.Height(), c.readBack);
  EXPECT_EQ(f.Left(), c.readBack);
  EXPECT_EQ(f.Top(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Twips, FormTwipsTest,
                         ::testing::Values(TwipsCase{9000, 600, 9000}, TwipsCase{15, 1, 15},
                                           TwipsCase{875, 58, 870},
                                           TwipsCase{37.5, 2, 30},  // 2.5 px: even
                                           TwipsCase{22.5, 2, 30},  // 1.5 px: even
                                           TwipsCase{7524, 502, 7530}));

// The menu bar's overflow button, shown when the titles do not fit, has the style's own
// picture (it is read only when the button first needs it).
TEST(FormMenuBar, TheOverflowButtonOfANarrowWindowShowsTheStylesPicture) {
  struct ManyTitles : Form {
    std::vector<std::unique_ptr<MenuItem>> titles;
  } f;
  for (int i = 0; i < 12; ++i)
    f.titles.push_back(std::make_unique<MenuItem>(&f, QStringLiteral("表示の設定%1").arg(i)));
  f.resize(160, 120);
  f.show();
  QCoreApplication::processEvents();
  auto* overflow = f.MenuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(overflow, nullptr);
  EXPECT_TRUE(overflow->isVisible());
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  const QIcon expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  EXPECT_FALSE(overflow->icon().isNull());
  EXPECT_EQ(overflow->icon().pixmap(16, 16).toImage(), expected.pixmap(16, 16).toImage());
  EXPECT_EQ(overflow->icon().actualSize(QSize(64, 64)), expected.actualSize(QSize(64, 64)));
}

// A hidden form lays out its menu bar when shown; titles added or hidden before that count.
TEST(FormGeometry, ClientAreaOfAFormShownAfterItsMenusLiesBelowTheMenuBar) {
  struct WithMenus : Form {
    MenuItem fileMenu{this, "ファイル(&F)"};
    MenuItem helpMenu{this, "ヘルプ(&H)"};
  };
  for (const bool allHidden : {false, true}) {
    SCOPED_TRACE(allHidden);
    WithMenus f;
    f.resize(400, 300);
    if (allHidden) {
      f.fileMenu.SetVisible(false);
      f.helpMenu.SetVisible(false);
    }
    f.show();
    QCoreApplication::processEvents();
    const int bar = allHidden ? 0 : f.MenuBar()->height();
    EXPECT_EQ(f.MenuBar()->isVisible(), !allHidden);
    if (!allHidden) EXPECT_GT(bar, 0);
    EXPECT_EQ(f.Client()->geometry(), QRect(0, bar, f.width(), f.height() - bar));
  }
}

TEST(FormGeometry, ClientAreaLiesBelowTheMenuBar) {
  struct WithMenu : Form {
    MenuItem fileMenu{this, "ファイル(&F)"};
    MenuItem newAction{&fileMenu, "新規作成(&N)"};
  } f;
  f.SetClientSize(9420, 7524);
  EXPECT_EQ(f.ScaleWidth(), 9420);
  EXPECT_EQ(f.ScaleHeight(), 7530);
  const int menuPixels = f.MenuBar()->height();
  EXPECT_GT(menuPixels, 0);
  EXPECT_EQ(f.Height(), 7530 + menuPixels * 15);
  EXPECT_EQ(f.Client()->y(), menuPixels);

  // Controls count from the client area's corner.
  CommandButton b(&f, "START");
  b.Move(1440, 0, 875, 495);
  EXPECT_EQ(b.parentWidget(), f.Client());
  EXPECT_EQ(b.geometry(), QRect(96, 0, 58, 33));
  EXPECT_EQ(b.Left(), 1440);
  EXPECT_EQ(b.Width(), 870);

  // Hiding the only menu gives its height back.
  f.fileMenu.SetVisible(false);
  EXPECT_EQ(f.ScaleHeight(), 7530 + menuPixels * 15);
}

TEST(FormGeometry, ResizeRunsTheHandlerWhileShown) {
  CountingForm::counts = {};
  CountingForm f;
  f.Load();
  f.Show();
  const int before = CountingForm::counts.resizes;
  f.SetWidth(6000);
  ProcessPendingEvents();
  EXPECT_GT(CountingForm::counts.resizes, before);
  EXPECT_EQ(f.Width(), 6000);
  f.Unload();
}

// ---- menus ----------------------------------------------------------------------

struct MenuForm : Form {
  MenuItem settingsMenu{this, "設定(&S)"};
  MenuItem repeatItem{&settingsMenu, "繰り返し(&K)"};
  MenuArray repeatMenu{&repeatItem, {"あり", "なし"}};
  MenuItem timeSettingsAction{&settingsMenu, "時間設定(&J)"};
  MenuItem linkListAction{this, "KVZリンク(&U)"};  // a title that acts by itself
};

// A click on a menu bar title, as the mouse gives it.
void ClickTitle(QMenuBar* bar, QAction* title) {
  const QPointF at = bar->actionGeometry(title).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &release);
}

// A title without entries acts on its click and leaves no drop-down open, which would take
// the next click in the window the title opens; a title with entries acts as it opens.
TEST(Menus, ATitleWithoutEntriesActsOnItsClickAndOpensNoDropDown) {
  MenuForm f;
  f.Show();
  int linkClicks = 0, settingsClicks = 0;
  QObject::connect(&f.linkListAction, &MenuItem::Click, [&] { ++linkClicks; });
  QObject::connect(&f.settingsMenu, &MenuItem::Click, [&] { ++settingsClicks; });

  ClickTitle(f.MenuBar(), f.linkListAction.Action());
  EXPECT_EQ(linkClicks, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(f.linkListAction.Action()->menu(), nullptr);

  ClickTitle(f.MenuBar(), f.settingsMenu.Action());
  EXPECT_EQ(settingsClicks, 1);
  QWidget* popup = QApplication::activePopupWidget();
  EXPECT_EQ(popup, f.settingsMenu.SubMenu());
  if (popup) popup->close();
  EXPECT_EQ(linkClicks, 1);
}

// A list inside a drop-down, however deep, shows its entries (separators included) when
// the drop-down above it opens, and an entry added later shows there too.
TEST(Menus, ANestedListShowsItsEntriesWhenTheDropDownAboveOpens) {
  struct NestedForm : Form {
    MenuItem settingsMenu{this, "設定(&S)"};
    MenuItem showItem{&settingsMenu, "表示(&H)"};
    MenuItem effectItem{&showItem, "効果(&E)"};
    MenuArray effectMenu{&effectItem, {"なし", "-", "ワイプ"}};
    MenuItem speedItem{&showItem, "速さ(&P)"};
  } f;
  f.Show();
  auto captions = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions())
      out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
  };

  ClickTitle(f.MenuBar(), f.settingsMenu.Action());
  auto* settings = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(captions(settings), std::vector<std::string>{"表示(&H)"});
  QMenu* show = settings->actions()[0]->menu();
  ASSERT_NE(show, nullptr) << "the entry opens a list of its own";
  EXPECT_EQ(captions(show), (std::vector<std::string>{"効果(&E)", "速さ(&P)"}));

  show->popup(settings->geometry().topRight());
  QMenu* effects = show->actions()[0]->menu();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(captions(effects), (std::vector<std::string>{"なし", "-", "ワイプ"}));
  EXPECT_EQ(show->actions()[1]->menu(), nullptr) << "an entry without entries acts by itself";

  f.effectMenu.Add("モザイク");
  EXPECT_EQ(captions(effects), (std::vector<std::string>{"なし", "-", "ワイプ", "モザイク"}));
  show->close();
  settings->close();
}

// A choice moved from one item to another leaves the first looking like every item never
// ticked; only the ticked one differs. The rows compared lie inside the drop-down: the first
// and the last also show its frame.
TEST(Menus, AnItemTickedOnceLooksLikeItsNeighboursWhenAnotherIsChosen) {
  const QString same = QStringLiteral("ランダム");
  struct ChoiceForm : Form {
    explicit ChoiceForm(const QString& caption)
        : effectMenu{&effectItem, QStringList(7, caption)} {}
    MenuItem settingsMenu{this, "設定(&S)"};
    MenuItem effectItem{&settingsMenu, "効果(&E)"};
    MenuArray effectMenu;
  } f(same);
  f.Show();
  QMenu* menu = f.effectItem.SubMenu();
  for (int choice : {1, 2, 3}) {
    for (int i = 0; i < f.effectMenu.Count(); ++i) f.effectMenu[i].SetChecked(i == choice);
  }
  menu->popup(f.geometry().topLeft());
  QApplication::processEvents();
  const QImage shown = menu->grab().toImage();
  auto row = [&](int i) { return shown.copy(menu->actionGeometry(f.effectMenu[i].Action())); };
  // Rows 4 and 5 were never ticked.
  ASSERT_EQ(row(5), row(4)) << "two items never ticked";
  EXPECT_EQ(row(1), row(4)) << "the item ticked first";
  EXPECT_EQ(row(2), row(4)) << "the item ticked second";
  EXPECT_NE(row(3), row(4)) << "the ticked item shows its tick";
  menu->close();
}

TEST(Menus, ArrayClickCarriesTheIndexAndNeverTicksByItself) {
  MenuForm f;
  std::vector<int> clicked;
  QObject::connect(&f.repeatMenu, &MenuArray::Click, [&](int i) { clicked.push_back(i); });
  int timeClicks = 0;
  QObject::connect(&f.timeSettingsAction, &MenuItem::Click, [&] { ++timeClicks; });

  f.repeatMenu[1].Action()->trigger();
  f.repeatMenu[0].DoClick();
  f.timeSettingsAction.DoClick();
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
  EXPECT_EQ(timeClicks, 1);
  EXPECT_FALSE(f.repeatMenu[1].Checked());
  EXPECT_FALSE(f.repeatMenu[1].Action()->isChecked());

  f.repeatMenu[0].SetChecked(true);
  f.repeatMenu[0].Action()->trigger();  // a user's choice does not untick it
  EXPECT_TRUE(f.repeatMenu[0].Action()->isChecked());
  EXPECT_EQ(f.repeatMenu.CheckedIndex(), 0);

  f.repeatMenu[1].SetEnabled(false);
  f.repeatMenu[1].DoClick();
  EXPECT_EQ(clicked.size(), 3u);

  try {
    f.repeatMenu[2];
    FAIL() << "no element 2";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.Number(), 340);
  }
  EXPECT_EQ(f.repeatItem.SubMenu()->actions().size(), 2);
}

}  // namespace
