// The text display settings window: its check box follows and moves the main window's
// text macro menu, its options set the text origin, and "戻る" closes it.
#include "core/mirrors.h"
#include "core/slideshow_file.h"
#include "test_menus_fixture.h"

namespace {

using namespace menus_test;

TEST_F(MenusTest, TextDisplayWindowShowsTheValues) {
  struct Case {
    short textMacroOff;
    bool origin;
    int check;
    bool pictureOrigin, screenOrigin;
  };
  for (const Case& c :
       {Case{0, 0, 1, true, false}, Case{1, 1, 0, false, true}, Case{1, 0, 0, true, false}}) {
    // YesNoOfNumber reads 0 as yes, so textMacroOff 0 gives a ticked box (1) and 1 gives a clear
    // one; origin true selects the screen option and false the picture option.
    core::Settings().TextMacro = core::YesNoOfNumber(c.textMacroOff);
    core::Settings().TextOriginScreen = core::OnOff::When(c.origin);
    core::TextSettingsWindow& w = core::textSettingsWindow();
    EXPECT_EQ(w.Caption(), QStringLiteral("テキスト表示設定"));
    EXPECT_EQ(w.runMacrosCheck.Value(), c.check);
    EXPECT_EQ(w.pictureOriginOption.Value(), c.pictureOrigin);
    EXPECT_EQ(w.screenOriginOption.Value(), c.screenOrigin);
    // Showing the values writes back the same values.
    EXPECT_EQ(core::Settings().TextMacro, core::YesNoOfNumber(c.textMacroOff));
    EXPECT_EQ(core::Settings().TextOriginScreen, c.origin);
    // The close button unloads the window, and DestroyPendingNow finishes the destruction so the
    // next case loads a fresh window from the new values.
    w.closeButton.DoClick();
    EXPECT_EQ(core::TextSettingsWindowIfLoaded(), nullptr);
    platform::DestroyPendingNow();
  }
  EXPECT_TRUE(dialogs_.Calls().empty());
}

TEST_F(MenusTest, TextMacroBoxMovesTheMainMenuTick) {
  core::MainWindow& f = Main();
  // Menu item 0 leaves the box ticked; each box change below moves the tick to the other item, and
  // the menu always ends with exactly one ticked item.
  sound::onTextMacroMenuClicked(f, 0);
  core::TextSettingsWindow& w = core::textSettingsWindow();
  ASSERT_EQ(w.runMacrosCheck.Value(), 1);
  w.runMacrosCheck.SetValue(0);
  EXPECT_FALSE(core::Settings().TextMacro);
  EXPECT_EQ(Ticked(f.textMacroMenu), 1);
  EXPECT_EQ(TickCount(f.textMacroMenu), 1);
  w.runMacrosCheck.SetValue(1);
  EXPECT_TRUE(core::Settings().TextMacro);
  EXPECT_EQ(Ticked(f.textMacroMenu), 0);
  EXPECT_EQ(TickCount(f.textMacroMenu), 1);
}

TEST_F(MenusTest, TextDisplayWindowAfterTheMenuChoseNoneShowsTheBoxClear) {
  core::MainWindow& f = Main();
  sound::onTextMacroMenuClicked(f, 1);
  core::TextSettingsWindow& w = core::textSettingsWindow();
  // The box is checked only after the window is shown and pending events have run, so anything set
  // during showing has already taken effect.
  w.Show();
  EXPECT_TRUE(WaitFor([&w] { return w.Visible(); }, 1000));
  platform::ProcessPendingEvents();
  EXPECT_EQ(w.runMacrosCheck.Value(), 0);
  EXPECT_EQ(Ticked(f.textMacroMenu), 1);
}

TEST_F(MenusTest, OriginOptionsSetTheOrigin) {
  core::TextSettingsWindow& w = core::textSettingsWindow();
  // The two options exclude each other: selecting one clears the other and sets TextOriginScreen
  // to match.
  w.screenOriginOption.SetValue(true);
  EXPECT_TRUE(core::Settings().TextOriginScreen);
  EXPECT_FALSE(w.pictureOriginOption.Value());
  w.pictureOriginOption.SetValue(true);
  EXPECT_FALSE(core::Settings().TextOriginScreen);
  EXPECT_FALSE(w.screenOriginOption.Value());

  // A file reader sets the options to the value it read.
  core::Settings().TextOriginScreen = true;
  // RefreshMirror pushes the stored value out to both options without changing the value itself.
  core::RefreshMirror(&core::Settings().TextOriginScreen);
  EXPECT_TRUE(w.screenOriginOption.Value());
  EXPECT_FALSE(w.pictureOriginOption.Value());
  EXPECT_TRUE(core::Settings().TextOriginScreen);
}

}  // namespace
