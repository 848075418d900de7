// Start-up's decisions: whether the link table is built and whether the show starts by
// itself, and the link table it builds.
#include <gtest/gtest.h>

#include "core/startup.h"
#include "core/state.h"
#include "platform/events.h"
#include "schedule/link_list_editor.h"

namespace {

using Kind = core::CmdLineFileKind;

struct AutoStartCase {
  Kind commandLineMode;
  int slides;
  short autoStartOff;
  int links;
  short linkAutoStart;
  bool starts;
};

TEST(StartupDecisions, AutomaticFullScreenStart) {
  const AutoStartCase cases[] = {
      {Kind::None, 0, 1, 0, 0, false},          // nothing to show: the main window
      {Kind::None, 0, 0, 0, 0, false},          // auto start on, but no slides
      {Kind::None, 3, 1, 0, 0, false},          // slides, auto start off
      {Kind::None, 3, 0, 0, 0, true},           // slides and auto start
      {Kind::SlideshowFile, 0, 1, 0, 0, true},  // a slideshow file named, whatever its reader left
      {Kind::LinkList, 0, 1, 0, 0, true},       // a link list named
      {Kind::None, 0, 1, 2, 1, true},           // saved link list that starts by itself
      {Kind::None, 0, 1, 2, 0, false},          // saved link list without auto start
      {Kind::None, 0, 1, 0, 1, false},          // link auto start with an empty link list
  };
  for (const AutoStartCase& c : cases) {
    EXPECT_EQ(core::AutoStartWanted(c.commandLineMode, c.slides,
                                    core::YesNoOfNumber(c.autoStartOff), c.links, c.linkAutoStart),
              c.starts)
        << "mode " << static_cast<int>(c.commandLineMode) << " slides " << c.slides << " off "
        << c.autoStartOff << " links " << c.links << " link auto " << c.linkAutoStart;
  }
}

struct LinkTableCase {
  int links;
  short linkAutoStart;
  Kind commandLineMode;
  bool built;
};

TEST(StartupDecisions, LinkTableIsBuilt) {
  const LinkTableCase cases[] = {
      {2, 1, Kind::None, true},            // the saved list starts by itself
      {2, 1, Kind::SlideshowFile, false},  // a slideshow file on the command line takes precedence
      {2, 0, Kind::None, false},           // no auto start
      {0, 1, Kind::None, false},           // nothing saved
      {0, 0, Kind::LinkList, true},        // a link list on the command line, even an empty one
      {3, 0, Kind::LinkList, true},
  };
  for (const LinkTableCase& c : cases) {
    EXPECT_EQ(core::LinkTableWanted(c.links, c.linkAutoStart, c.commandLineMode), c.built)
        << "links " << c.links << " auto " << c.linkAutoStart << " mode "
        << static_cast<int>(c.commandLineMode);
  }
}

class LinkTableTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetAllState(); }
  void TearDown() override {
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    core::ResetAllState();
  }
};

TEST_F(LinkTableTest, CopiesTheEditorsListAndReplacesTheOldTable) {
  core::ListState& lists = core::Lists();
  lists.LinkListEntries[3] = QStringLiteral("/old/c.kvz");  // left from an earlier table
  schedule::linkListEditor().linkList.AddItem(QStringLiteral("/shows/a.kvz"));
  schedule::linkListEditor().linkList.AddItem(QStringLiteral("/shows/b.kvz"));

  core::BuildLinkTable();

  EXPECT_EQ(lists.LinkListEntries[1], QStringLiteral("/shows/a.kvz"));
  EXPECT_EQ(lists.LinkListEntries[2], QStringLiteral("/shows/b.kvz"));
  EXPECT_EQ(lists.LinkListEntries[3], QString());
  EXPECT_EQ(lists.LinkEndIndex, 3);
  EXPECT_TRUE(lists.LinkRunActive);
}

TEST_F(LinkTableTest, EmptyListLeavesTheRunOff) {
  core::BuildLinkTable();
  EXPECT_EQ(core::Lists().LinkEndIndex, 1);
  EXPECT_FALSE(core::Lists().LinkRunActive);
}

}  // namespace
