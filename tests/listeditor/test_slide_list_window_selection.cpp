// The slide list's selection, its current row, the preview and the per-row buttons stay in
// step whichever way the selection changes: the mouse (a click below the last row, Ctrl,
// Shift, a drag), the keys, removals, drops, a list read anew, the moves, a cancel.
#include <QItemSelectionModel>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/slideshow_file.h"
#include "engine/show_state.h"
#include "platform/form.h"
#include "slide_list_window_fixture.h"
#include "tests/support/input.h"

namespace slide_list_window_test {
namespace {

class SelectionFollowTest : public SlideListWindowTest {
 protected:
  void SetUp() override {
    SlideListWindowTest::SetUp();
    core::Settings().DblClickPicture = true;  // "画像表示" on, as the default settings have it
  }

  // A mouse button pressed or let go on the slide list at `at`, with `keys` held.
  static void Mouse(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers keys) {
    QWidget* v = Editor().slideList.viewport();
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
    QCoreApplication::sendEvent(v, &e);
  }
  static void ClickAt(const QPoint& at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, at, keys);
    Mouse(QEvent::MouseButtonRelease, at, keys);
  }
  static QPoint RowCentre(int row) {
    const platform::ListBox& l = Editor().slideList;
    return l.visualRect(l.model()->index(row, 0)).center();
  }
  static QPoint BelowLastRow() {
    const platform::ListBox& l = Editor().slideList;
    const QRect last = l.visualRect(l.model()->index(l.ListCount() - 1, 0));
    return QPoint(last.center().x(), last.bottom() + 2 * last.height());
  }
  static void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // With its text, as the window system sends it: the list searches rows by it.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, keys, text);
    QCoreApplication::sendEvent(&Editor().slideList, &press);
  }
  // What the change left queued has run and the picture it asked for has come.
  static void Settle() {
    platform::ProcessPendingEvents();
    ASSERT_TRUE(WaitFor([] { return !Editor().PreviewPending(); }, 600000));
    platform::ProcessPendingEvents();
  }
};

// Each case starts with three pictures and the middle one clicked: its picture shown and
// the buttons of one picture row on.
TEST_F(SelectionFollowTest, PreviewAndRowButtonsFollowEveryWayTheSelectionChanges) {
  listeditor::SlideListWindow& w = OpenEditor();
  const QStringList paths = {Picture(QStringLiteral("a.png"), 0),
                             Picture(QStringLiteral("b.png"), 1),
                             Picture(QStringLiteral("c.png"), 2)};
  const QString dropped = Picture(QStringLiteral("d.png"), 3);
  QString kvz = pictures_.filePath(QStringLiteral("show.kvz"));
  SetRows(paths);
  ASSERT_TRUE(core::SaveSlideshowFile(kvz));

  struct Case {
    const char* what;
    std::function<void()> act;
    int current;   // ListIndex afterwards
    int shown;     // the slide whose colour the preview shows; -1 for an empty preview
    bool buttons;  // the buttons of one picture row on; otherwise all six off
  };
  const Case cases[] = {
      {"a click below the last row", [] { ClickAt(BelowLastRow()); }, -1, -1, false},
      {"Ctrl and a click on the selected row", [] { ClickAt(RowCentre(1), Qt::ControlModifier); },
       -1, -1, false},
      {"Ctrl and the space bar", [] { Key(Qt::Key_Space, Qt::ControlModifier); }, -1, -1, false},
      {"Ctrl and a click on another row, then on the first again",
       [] {
         ClickAt(RowCentre(2), Qt::ControlModifier);
         ClickAt(RowCentre(2), Qt::ControlModifier);
       },
       1, 1, true},
      {"the Down key", [] { Key(Qt::Key_Down); }, 2, 2, true},
      {"Ctrl+A", [] { Key(Qt::Key_A, Qt::ControlModifier); }, 1, 1, false},
      {"Shift and a click on the last row", [] { ClickAt(RowCentre(2), Qt::ShiftModifier); }, 2, 2,
       false},
      {"a drag from the first row to the last",
       [] {
         Mouse(QEvent::MouseButtonPress, RowCentre(0), Qt::NoModifier);
         Mouse(QEvent::MouseMove, RowCentre(1), Qt::NoModifier);
         Mouse(QEvent::MouseMove, RowCentre(2), Qt::NoModifier);
         Mouse(QEvent::MouseButtonRelease, RowCentre(2), Qt::NoModifier);
       },
       2, 2, false},
      {"the Delete key", [] { Key(Qt::Key_Delete); }, -1, -1, false},
      {"the row removed by a show", [] { engine::RemoveSlide(2); }, -1, -1, false},
      {"another row removed by a show", [] { engine::RemoveSlide(1); }, 0, 1, true},
      {"a drop in insert mode",
       [&] {
         w.insertModeCheck.SetValue(1);
         w.onSlideListDropped({dropped});
       },
       2, 1, true},
      {"a drop at the end", [&] { w.onSlideListDropped({dropped}); }, 1, 1, true},
      {"↑", [&] { w.upButton.DoClick(); }, 0, 1, true},
      {"↓", [&] { w.downButton.DoClick(); }, 2, 1, true},
      {"開く",
       [&] {
         Choose(kvz);
         w.openButton.DoClick();
       },
       -1, -1, false},
      {"the list read anew outside the window", [&] { core::LoadSlideshowFile(kvz); }, -1, -1,
       false},
      {"ｷｬﾝｾﾙ and the window again",
       [&] {
         w.cancelButton.DoClick();
         OpenEditor();
       },
       -1, -1, false},
      {"新規作成",
       [&] {
         Answer(platform::kAnswerYes);
         w.newButton.DoClick();
       },
       -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.insertModeCheck.SetValue(0);
    w.showPictureCheck.SetValue(1);
    if (!w.isVisible()) OpenEditor();
    SetRows(paths);
    Settle();
    ClickAt(RowCentre(1));
    Settle();
    ASSERT_EQ(w.slideList.ListIndex(), 1);
    ASSERT_TRUE(w.editTextButton.Enabled());
    ASSERT_TRUE(Near(w.previewImage.Picture().pixelColor(0, 0), SlideColour(1)));

    c.act();
    Settle();
    EXPECT_EQ(w.slideList.ListIndex(), c.current);
    const std::vector<int> selected = w.slideList.SelectedRows();
    if (c.current < 0)
      EXPECT_TRUE(selected.empty()) << "no current row while a row is highlighted";
    else
      EXPECT_NE(std::find(selected.begin(), selected.end(), c.current), selected.end())
          << "the current row is not highlighted";
    if (c.shown < 0) {
      EXPECT_TRUE(w.previewImage.Picture().isNull());
      EXPECT_TRUE(w.PreviewedPath.isEmpty());
    } else {
      ASSERT_FALSE(w.previewImage.Picture().isNull());
      EXPECT_TRUE(Near(w.previewImage.Picture().pixelColor(0, 0), SlideColour(c.shown)));
    }
    for (platform::CommandButton* b :
         {&w.editTextButton, &w.cutoutMacroButton, &w.recordLinkedWavButton, &w.linkedSoundButton})
      EXPECT_EQ(b->Enabled(), c.buttons) << b->Caption().toStdString();
    // No row has its macro text or sound: their delete buttons stay off.
    EXPECT_FALSE(w.deleteTextButton.Enabled());
    EXPECT_FALSE(w.deleteLinkedSoundButton.Enabled());
  }
}

// The double-click takes its row out of the selection but keeps it as the current row, for
// the double-click window's buttons act on it: the preview keeps its picture, and every
// per-row button goes off, as nothing is selected.
TEST_F(SelectionFollowTest, ADoubleClickKeepsItsRowCurrentWithTheRowButtonsOff) {
  listeditor::SlideListWindow& w = OpenEditor();
  core::Settings().DblClickRecord = false;
  core::Settings().DblClickSlideshow = true;
  core::Settings().DblClickPicture = false;
  SetRows({Picture(QStringLiteral("a.png"), 0), Picture(QStringLiteral("b.png"), 1)});
  ClickAt(RowCentre(1));
  Settle();
  ASSERT_TRUE(w.cutoutMacroButton.Enabled());
  w.onSlideListDoubleClicked();
  Settle();
  EXPECT_EQ(w.slideList.ListIndex(), 1);
  EXPECT_EQ(w.slideList.SelCount(), 0);
  EXPECT_TRUE(Near(w.previewImage.Picture().pixelColor(0, 0), SlideColour(1)));
  for (platform::CommandButton* b :
       {&w.editTextButton, &w.deleteTextButton, &w.recordLinkedWavButton,
        &w.deleteLinkedSoundButton, &w.linkedSoundButton, &w.cutoutMacroButton})
    EXPECT_FALSE(b->Enabled()) << b->Caption().toStdString();
}

}  // namespace
}  // namespace slide_list_window_test
