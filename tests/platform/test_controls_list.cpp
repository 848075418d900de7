// List box: indexes, the current entry across inserts and removals, errors,
// multiple selection and a list of 30000 entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <vector>

#include "platform/form.h"
#include "platform/listbox.h"

using namespace platform;

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  // Appends n entries named "item0" up to "item" followed by n-1, so entry i reads "item" followed
  // by i until inserts or removals shift it.
  void Fill(ListBox& l, int n) {
    for (int i = 0; i < n; ++i) l.AddItem(QStringLiteral("item%1").arg(i));
  }
  // Runs f and returns the number of the ProgramError it throws, or 0 when it throws none; other
  // exception types are not caught.
  int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const ProgramError& e) {
      return e.Number();
    }
    return 0;
  }
  // Each test gets a fresh fixture and so a fresh Form to parent its list boxes.
  Form form;
};

// Trace: Fill gives item0..item2; inserting at 0 puts "front" first; inserting at 4, which equals
// the count, appends "end", so NewIndex is 4.
TEST_F(ListBoxTest, AddInsertReadAndReplace) {
  ListBox l(&form);
  Fill(l, 3);
  l.AddItem("front", 0);
  l.AddItem("end", 4);
  EXPECT_EQ(l.ListCount(), 5);
  EXPECT_EQ(l.Items(), (QStringList{"front", "item0", "item1", "item2", "end"}));
  EXPECT_EQ(l.NewIndex(), 4);
  l.SetList(1, "renamed");
  EXPECT_EQ(l.List(1), "renamed");
  // Reading past the end or at -1 gives an empty string, while List(-2) raises 381 (see the next
  // test).
  EXPECT_EQ(l.List(5), "") << "past the end reads empty";
  EXPECT_EQ(l.List(-1), "");
  EXPECT_EQ(l.ListIndex(), -1);
  EXPECT_EQ(l.Text(), "");
}

// With two entries, removals take 0..1, inserts take 0..2 and ListIndex takes -1..1; the error
// number depends on the call: 5 for removal and insert, 380 for ListIndex, 381 for reading,
// replacing or asking Selected.
TEST_F(ListBoxTest, OutOfRangeErrors) {
  ListBox l(&form);
  Fill(l, 2);
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  } cases[] = {
      {"RemoveItem(2)", [&] { l.RemoveItem(2); }, 5},
      {"RemoveItem(-1)", [&] { l.RemoveItem(-1); }, 5},
      {"AddItem at 3", [&] { l.AddItem("x", 3); }, 5},
      {"ListIndex 2", [&] { l.SetListIndex(2); }, 380},
      {"ListIndex -2", [&] { l.SetListIndex(-2); }, 380},
      {"List(-2)", [&] { (void)l.List(-2); }, 381},
      {"SetList(2)", [&] { l.SetList(2, "x"); }, 381},
      {"Selected(2)", [&] { (void)l.Selected(2); }, 381},
  };
  // The count check afterwards shows that no failing call changed the list.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
  EXPECT_EQ(l.ListCount(), 2);
}

// Setting the same index twice raises Click once; going back to -1 is a change too, so it clicks
// and clears the selection.
TEST_F(ListBoxTest, ListIndexFromCodeClicksOnChangeOnly) {
  ListBox l(&form);
  Fill(l, 3);
  int clicks = 0;
  QObject::connect(&l, &ListBox::Click, [&] { ++clicks; });
  l.SetListIndex(1);
  l.SetListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(l.Text(), "item1");
  EXPECT_TRUE(l.Selected(1));
  l.SetListIndex(-1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(l.SelCount(), 0);
}

// Trace: current 2 (item2); an insert at 1 pushes it to 3, an insert at 4 leaves it, removing 0
// pulls it back to 2, and removing 2 itself leaves no current entry.
TEST_F(ListBoxTest, CurrentEntryFollowsInsertsAndIsForgottenWhenRemoved) {
  ListBox l(&form);
  Fill(l, 4);
  l.SetListIndex(2);
  l.AddItem("new", 1);  // in front of the current entry
  EXPECT_EQ(l.ListIndex(), 3);
  EXPECT_EQ(l.Text(), "item2");
  l.AddItem("after", 4);  // behind it
  EXPECT_EQ(l.ListIndex(), 3);
  l.RemoveItem(0);
  EXPECT_EQ(l.ListIndex(), 2);
  EXPECT_EQ(l.Text(), "item2");
  l.RemoveItem(2);
  EXPECT_EQ(l.ListIndex(), -1) << "no neighbour becomes current";
  EXPECT_EQ(l.SelCount(), 0);
  l.Clear();
  EXPECT_EQ(l.ListCount(), 0);
  EXPECT_EQ(l.ListIndex(), -1);
}

// Mode 2 is the multiple selection the later SCOPED_TRACE calls "extended"; rows 1, 3 and 4 are
// selected.
TEST_F(ListBoxTest, MultiSelectRemovingSelectedEntriesEnds) {
  ListBox l(&form, 2);
  Fill(l, 6);
  for (int i : {1, 3, 4}) l.SetSelected(i, true);
  EXPECT_EQ(l.SelCount(), 3);
  // The editor's "remove selected": the first selected entry, again and again.
  int removed = 0;
  // The scan restarts from 0 after each removal because later indexes shift; the cap of 10 ends
  // the loop if a removal ever failed to clear a selected row.
  for (bool found = true; found && removed < 10;) {
    found = false;
    for (int i = 0; i < l.ListCount(); ++i) {
      if (l.Selected(i)) {
        l.RemoveItem(i);
        ++removed;
        found = true;
        break;
      }
    }
  }
  // item1, item3 and item4 went, leaving item0, item2 and item5.
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(l.Items(), (QStringList{"item0", "item2", "item5"}));
}

// A list scrolled down keeps its place whatever its rows go through: the row at the top of
// the view stays there after removals (one or many at once, above the view or in it),
// insertions and replaced texts, and the current entry follows its row.
TEST_F(ListBoxTest, TheViewKeepsItsTopRowThroughRemovalsInsertionsAndReplacements) {
  struct Case {
    const char* what;
    std::function<void(ListBox&)> act;
    int current;        // the current entry afterwards
    const char* row23;  // the text of row 23 afterwards
  };
  // Each case starts from 60 entries with row 20 at the top and row 23 current and selected.
  const Case cases[] = {
      {"the current row removed", [](ListBox& l) { l.RemoveItem(23); }, -1, "item24"},
      {"the current row removed with others at once",
       [](ListBox& l) {
         // Indexes come in any order; trace: without 5 and 23, row 22 holds item24 and row 23
         // holds item25, and the top index stays 20 although a row above the view went.
         l.RemoveItems({40, 23, 5});
       },
       -1, "item25"},
      {"rows below and above the current row removed at once",
       [](ListBox& l) {
         // One row above the current one went, so the current entry moves from 23 to 22 and row 23
         // now holds item24.
         l.RemoveItems({30, 5});
       },
       22, "item24"},
      {"a row inserted in front of the current row", [](ListBox& l) { l.AddItem("new", 23); }, 24,
       "new"},
      {"two rows swapped and the current entry moved",
       [](ListBox& l) {
         l.SetList(22, "item23");
         l.SetList(23, "item22");
         l.SetListIndex(22);
       },
       22, "item22"},
  };
  // The list is on a shown form so that the view lays out rows and indexAt gives real answers.
  Form shown;
  ListBox l(&shown, 2);
  l.Move(0, 0, 3000, 3000);
  shown.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same shown list is cleared and refilled for every case.
    l.Clear();
    Fill(l, 60);
    l.SetTopIndex(20);
    l.SetListIndex(23);
    l.SetSelected(23, true);
    // Lets the view apply the scroll before the top row is checked.
    QApplication::processEvents();
    // The row under the viewport's top-left corner is the row shown at the top.
    ASSERT_EQ(l.indexAt(QPoint(2, 2)).row(), 20);
    c.act(l);
    QApplication::processEvents();
    EXPECT_EQ(l.TopIndex(), 20);
    EXPECT_EQ(l.indexAt(QPoint(2, 2)).row(), 20) << "the row shown at the top";
    EXPECT_EQ(l.ListIndex(), c.current);
    EXPECT_EQ(l.List(23), c.row23);
  }
  // A new list starts at the top.
  l.SetItems({"a", "b", "c"});
  // After a whole new list the view returns to the top and no entry is current.
  QApplication::processEvents();
  EXPECT_EQ(l.TopIndex(), 0);
  EXPECT_EQ(l.ListIndex(), -1);
}

// Trace: 200 inserts at 15000 make 30200 entries with "ins" at 15000..15199; index 29999 then
// holds item29799; removing 200 at 100 takes item100..item299, moving everything after them, the
// current entry included, down by 200.
TEST_F(ListBoxTest, ThirtyThousandEntriesKeepTheirPlaces) {
  ListBox l(&form, 2);
  Fill(l, 30000);
  for (int i = 0; i < 200; ++i) l.AddItem("ins", 15000);
  l.SetListIndex(29999);
  for (int i = 0; i < 200; ++i) l.RemoveItem(100);
  EXPECT_EQ(l.ListCount(), 30000);
  const struct {
    int index;
    const char* text;
  } places[] = {{99, "item99"}, {100, "item300"},     {14799, "item14999"}, {14800, "ins"},
                {14999, "ins"}, {15000, "item15000"}, {29999, "item29999"}};
  for (const auto& p : places) EXPECT_EQ(l.List(p.index), p.text) << p.index;
  EXPECT_EQ(l.ListIndex(), 29799);
  EXPECT_EQ(l.Text(), "item29799");
}

// What the user sees selected is the current entry: the focused row when it is highlighted,
// else the first highlighted row, else none; SelectionChanged comes once for each of the
// user's actions and once for a batch of the program's changes.
TEST_F(ListBoxTest, TheCurrentEntryFollowsWhatTheUserSelects) {
  // multiSelect is the list's mode, told counts SelectionChanged, selected lists the highlighted
  // rows.
  struct Case {
    const char* what;
    int multiSelect;
    std::function<void(ListBox&)> act;
    int current;
    std::vector<int> selected;
    int told;  // SelectionChanged raised
  };
  // A negative row clicks 20 pixels below the last row, on empty space; press and release go
  // straight to the viewport with the given modifiers.
  const auto click = [](ListBox& l, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* v = l.viewport();
    const QPoint at =
        row < 0 ? QPoint(5, l.visualRect(l.model()->index(l.ListCount() - 1, 0)).bottom() + 20)
                : l.visualRect(l.model()->index(row, 0)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, keys);
      QApplication::sendEvent(v, &e);
    }
  };
  // Keys go to the list itself, not its viewport.
  const auto key = [](ListBox& l, int k, Qt::KeyboardModifiers keys, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, k, keys, text);
    QApplication::sendEvent(&l, &e);
  };
  const Case cases[] = {
      {"a click below the last row", 2, [&](ListBox& l) { click(l, -1); }, -1, {}, 1},
      {"Ctrl and a click on the selected row",
       2,
       [&](ListBox& l) { click(l, 2, Qt::ControlModifier); },
       -1,
       {},
       1},
      {"Ctrl and a click on the selected row, one at a time",
       0,
       [&](ListBox& l) { click(l, 2, Qt::ControlModifier); },
       -1,
       {},
       1},
      {"Ctrl and the space bar",
       2,
       [&](ListBox& l) { key(l, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" ")); },
       -1,
       {},
       1},
      {"Ctrl and a click on row 4, then on it again",
       2,
       [&](ListBox& l) {
         // The first Ctrl-click adds row 4 and the second removes it again, so only row 2 remains
         // and stays current, with one signal per click.
         click(l, 4, Qt::ControlModifier);
         click(l, 4, Qt::ControlModifier);
       },
       2,
       {2},
       2},
      {"Ctrl and a click on row 0, then on row 2",
       2,
       [&](ListBox& l) {
         // Row 0 is added, then row 2 is taken out; the focused row is no longer highlighted, so
         // the first highlighted row, 0, is current.
         click(l, 0, Qt::ControlModifier);
         click(l, 2, Qt::ControlModifier);
       },
       0,
       {0},
       2},
      {"Ctrl+A",
       2,
       [&](ListBox& l) { key(l, Qt::Key_A, Qt::ControlModifier); },
       2,
       {0, 1, 2, 3, 4, 5},
       1},
      {"Ctrl and Down: the focus moves, the selection stays",
       2,
       [&](ListBox& l) { key(l, Qt::Key_Down, Qt::ControlModifier); },
       2,
       {2},
       0},
      {"Shift and Down",
       2,
       [&](ListBox& l) { key(l, Qt::Key_Down, Qt::ShiftModifier); },
       3,
       {2, 3},
       1},
      {"a click below the last row, one at a time",
       0,
       [&](ListBox& l) { click(l, -1); },
       -1,
       {},
       1},
      {"the program takes the current row out of the selection",
       2,
       [](ListBox& l) { l.SetSelected(2, false); },
       2,
       {},
       1},
      {"the program selects three rows and moves the current entry: told once",
       2,
       [](ListBox& l) {
         // Four program changes before the events run give one signal.
         l.SetSelected(2, false);
         l.SetSelected(4, true);
         l.SetSelected(5, true);
         l.SetListIndex(4);
       },
       4,
       {4, 5},
       1},
      {"rows removed around a selection",
       2,
       [](ListBox& l) {
         // Rows 2, 3 and 5 are selected; removing 0 and 4 shifts them to 1, 2 and 3, and the
         // current entry from 2 to 1.
         l.SetSelected(3, true);
         l.SetSelected(5, true);
         l.RemoveItems({0, 4});
       },
       1,
       {1, 2, 3},
       1},
      {"the current row's text replaced", 2, [](ListBox& l) { l.SetList(2, "new"); }, 2, {2}, 1},
      {"a row replaced elsewhere", 2, [](ListBox& l) { l.SetList(4, "new"); }, 2, {2}, 0},
      {"a new list",
       2,
       [](ListBox& l) {
         l.SetItems({"x", "y"});
       },
       -1,
       {},
       1},
  };
  // Each case gets its own shown form and list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form shown;
    ListBox l(&shown, c.multiSelect);
    l.Move(0, 0, 3000, 3000);
    shown.Show();
    Fill(l, 6);
    // The starting click happens before the counter is connected, so it is not counted.
    click(l, 2);
    QApplication::processEvents();
    ASSERT_EQ(l.ListIndex(), 2);
    int told = 0;
    QObject::connect(&l, &ListBox::SelectionChanged, [&told] { ++told; });
    c.act(l);
    QApplication::processEvents();
    EXPECT_EQ(l.ListIndex(), c.current);
    EXPECT_EQ(l.SelectedRows(), c.selected);
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace

// After the current entry went, the list has none, and taking the focus back (the window
// activated again, Tab) leaves it so, with the view where it was: no first row made current
// behind the program's back. The arrow keys then go on from where the removed entry stood,
// in view, not from the list's top.
TEST_F(ListBoxTest, AfterTheCurrentEntryWentTheFocusAndTheKeysGoOnFromItsPlace) {
  // remove takes the current entry away, reason is the focus reason sent, key is the arrow pressed
  // afterwards.
  struct Case {
    const char* what;
    std::function<void(ListBox&)> remove;
    Qt::FocusReason reason;
    Qt::Key key;
    int current;  // the current entry after the key
  };
  // Expected entries follow from where the removed entry stood: one removed at 23 gives 24 down or
  // 22 up; with 5 also gone its place is 22, giving 23 or 21; an insert at 21 moves its place to
  // 24, giving 25.
  const Case cases[] = {
      {"one removed, the window active again, Down", [](ListBox& l) { l.RemoveItem(23); },
       Qt::ActiveWindowFocusReason, Qt::Key_Down, 24},
      {"one removed, Tab, Up", [](ListBox& l) { l.RemoveItem(23); }, Qt::TabFocusReason, Qt::Key_Up,
       22},
      {"three removed at once, Down",
       [](ListBox& l) {
         l.RemoveItems({5, 23, 24});
       },
       Qt::ActiveWindowFocusReason, Qt::Key_Down, 23},
      {"three removed at once, Up",
       [](ListBox& l) {
         l.RemoveItems({5, 23, 24});
       },
       Qt::OtherFocusReason, Qt::Key_Up, 21},
      {"removed, then a row inserted above, Down",
       [](ListBox& l) {
         l.RemoveItem(23);
         l.AddItem("new", 21);
       },
       Qt::ActiveWindowFocusReason, Qt::Key_Down, 25},
  };
  // Every case runs in single mode 0 and in extended mode 2.
  for (int multiSelect : {0, 2}) {
    Form shown;
    ListBox l(&shown, multiSelect);
    l.Move(0, 0, 3000, 3000);
    shown.Show();
    int clicks = 0;
    QObject::connect(&l, &ListBox::Click, [&clicks] { ++clicks; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (multiSelect ? ", extended" : ", single"));
      l.Clear();
      Fill(l, 60);
      l.SetTopIndex(20);
      l.SetListIndex(23);
      QApplication::processEvents();
      ASSERT_EQ(l.indexAt(QPoint(2, 2)).row(), 20);
      c.remove(l);
      // The texts are kept to show that the focus and the key move only the current entry.
      const QStringList texts = l.Items();
      clicks = 0;
      // A focus-out then a focus-in with the case's reason stands for the window being activated
      // again or for Tab.
      QFocusEvent out(QEvent::FocusOut, c.reason);
      QApplication::sendEvent(&l, &out);
      QFocusEvent in(QEvent::FocusIn, c.reason);
      QApplication::sendEvent(&l, &in);
      QApplication::processEvents();
      EXPECT_EQ(l.ListIndex(), -1) << "no entry made current by the focus";
      EXPECT_EQ(l.SelCount(), 0);
      EXPECT_EQ(l.indexAt(QPoint(2, 2)).row(), 20) << "the row at the top after the focus";
      EXPECT_EQ(clicks, 0);
      QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
      QApplication::sendEvent(&l, &key);
      QApplication::processEvents();
      EXPECT_EQ(l.indexAt(QPoint(2, 2)).row(), 20) << "the row at the top after the key";
      EXPECT_EQ(l.ListIndex(), c.current);
      // The key makes exactly the new current row selected and raises Click once.
      EXPECT_EQ(l.SelectedRows(), std::vector<int>{c.current});
      EXPECT_EQ(clicks, 1);
      EXPECT_EQ(l.Items(), texts);
    }
  }
}
