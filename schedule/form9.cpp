// The link-list editor's window: its controls, options, browser, placement, layout and
// closing.
#include "schedule/form9.h"

#include <QDir>
#include <QEvent>

#include "core/form1.h"
#include "core/monitors.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/vberror.h"

namespace schedule {

using platform::TryStep;

namespace {
// These are the smallest outer sizes Form_Resize allows. At exactly these sizes its offsets give
// back the constructor's layout.
constexpr int kMinWidth = 9590;
constexpr int kMinHeight = 5660;
}  // namespace

QString LinkEditorCaptionNoFile() {
  return QStringLiteral("ＫＶＺリンク（＊．ｋｖｚ ファイルを選択して下さい）");
}

QString LinkEditorCaption(const QString& linkListPath) {
  return QStringLiteral("ＫＶＺリンク - ") + linkListPath;
}

// Controls are placed before any handler is connected, and JoinSettingMirrors runs last, once
// every control exists.
Form9::Form9() {
  SetCaption(LinkEditorCaptionNoFile());
  SetClientSize(9470, 5160);
  Dir1.Move(120, 120, 2415, 2130);
  Drive1.Move(120, 2280, 2415, 300);
  File1.Move(120, 2640, 2415, 1680);
  // The heading takes its whole text; "挿入" and the count make room beside it.
  Label1.Move(2640, 150, 3420, 255);
  Check4.Move(6090, 110, 690, 255);
  Label5.Move(6780, 150, 420, 255);
  Label4.Move(7200, 150, 600, 255);
  List1.Move(2640, 480, 5115, 3840);
  Command1.Move(7920, 120, 1215, 495);
  Command2.Move(7920, 720, 1215, 495);
  Command6.Move(7920, 1320, 1215, 495);
  Command7.Move(7920, 1920, 1215, 495);
  Command8.Move(7920, 2520, 1215, 495);
  Check2.Move(8100, 3600, 1335, 255);
  Check1.Move(8100, 3960, 1335, 255);
  Check3.Move(8100, 4320, 1335, 255);
  // Check3 stays hidden, yet it keeps its place, its handler and its share of Form_Resize.
  Check3.SetVisible(false);
  Command3.Move(600, 4440, 1335, 495);
  Command4.Move(2640, 4440, 1335, 495);
  Command5.Move(4080, 4440, 1335, 495);
  Command11.Move(5520, 4440, 375, 495);
  Command12.Move(6000, 4440, 375, 495);
  Command13.Move(6480, 4440, 1335, 495);
  List1.SetOLEDropMode(1);

  connect(&File1, &platform::FileListBox::Click, this, &Form9::File1_Click);
  connect(&Command3, &platform::CommandButton::Click, this, &Form9::Command3_Click);
  connect(&List1, &platform::ListBox::OLEDragDrop, this, &Form9::List1_OLEDragDrop);
  connect(&List1, &platform::ListBox::KeyDown, this, &Form9::List1_KeyDown);
  connect(&List1, &platform::ListBox::DblClick, this, &Form9::List1_DblClick);
  connect(&Command11, &platform::CommandButton::Click, this, &Form9::Command11_Click);
  connect(&Command12, &platform::CommandButton::Click, this, &Form9::Command12_Click);
  connect(&Command5, &platform::CommandButton::Click, this, &Form9::Command5_Click);
  connect(&Command4, &platform::CommandButton::Click, this, &Form9::Command4_Click);
  connect(&Check1, &platform::CheckBox::Click, this, &Form9::Check1_Click);
  connect(&Check2, &platform::CheckBox::Click, this, &Form9::Check2_Click);
  connect(&Check3, &platform::CheckBox::Click, this, &Form9::Check3_Click);
  connect(&Drive1, &platform::DriveListBox::Change, this, &Form9::Drive1_Change);
  connect(&Dir1, &platform::DirListBox::Change, this, &Form9::Dir1_Change);
  connect(&Command1, &platform::CommandButton::Click, this, &Form9::Command1_Click);
  connect(&Command13, &platform::CommandButton::Click, this, &Form9::Command13_Click);
  connect(&Command2, &platform::CommandButton::Click, this, &Form9::Command2_Click);
  connect(&Command6, &platform::CommandButton::Click, this, &Form9::Command6_Click);
  connect(&Command7, &platform::CommandButton::Click, this, &Form9::Command7_Click);
  connect(&Command8, &platform::CommandButton::Click, this, &Form9::Command8_Click);
  JoinSettingMirrors();
}

// ---- window events ------------------------------------------------------------------------

void Form9::Form_Load() {
  const core::ShowSettings& s = core::Settings();
  // Each step is its own lambda, so one that fails does not stop those after it; the settings
  // reference s is fetched once and read inside the steps.
  platform::RunStepsIgnoringErrors({
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { File1.SetPattern(QStringLiteral("*.kvz")); },
      [this] { LinkEntryLimit = 999; },
      [this, &s] { Check1.SetValue(s.LinkAutoStart == 1 ? 1 : 0); },
      [this, &s] { Check2.SetValue(s.LinkRepeat == 1 ? 1 : 0); },
      // The user's own folder stands where the Windows program began at "C:\Users".
      // The drive first: its change moves the folder list to that drive.
      [this] { Drive1.SetDrive(QDir::homePath()); },
      [this] { Dir1.SetPath(QDir::homePath()); },
      [this] { File1.SetPath(Dir1.Path()); },
  });
  // Insert mode is switched off on every load, outside the guarded steps.
  Check4.SetValue(0);
  RefreshCount();
}

// Each activation re-reads the file list so new .kvz files appear, sets the two boxes from the
// settings again, and centres on the main monitor rather than on the whole screen as at load.
void Form9::Form_Activate() {
  const core::ShowSettings& s = core::Settings();
  platform::RunStepsIgnoringErrors({
      [this] { File1.Refresh(); },
      [this, &s] { Check1.SetValue(s.LinkAutoStart == 1 ? 1 : 0); },
      [this, &s] { Check2.SetValue(s.LinkRepeat == 1 ? 1 : 0); },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

// LinkEditorShown is 1 from each paint until Form_LostFocus, which the hide and minimise events
// below also call; Form_Unload's save question depends on it.
void Form9::Form_Paint() {
  RefreshCount();
  core::Flags().LinkEditorShown = 1;
}

void Form9::Form_LostFocus() { core::Flags().LinkEditorShown = 0; }

void Form9::hideEvent(QHideEvent* e) {
  platform::Form::hideEvent(e);
  Form_LostFocus();
}

void Form9::changeEvent(QEvent* e) {
  platform::Form::changeEvent(e);
  // Only a state change that leaves the window minimised counts; restoring it sets the flag again
  // at the next paint.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
    Form_LostFocus();
}

void Form9::Form_QueryUnload(int& cancel, int unloadMode) {
  // The close box keeps the list: it closes the editor as "終了" does, so the list is
  // there for the next opening and for the settings written at exit.
  if (unloadMode == platform::vbFormControlMenu) {
    // Other unload modes leave cancel untouched and go on to Form_Unload.
    cancel = 1;
    Command2_Click();
  }
}

void Form9::Form_Unload(int& cancel) {
  cancel = 0;
  core::RunFlags& flags = core::Flags();
  // The question comes only while the window counts as shown and the list holds at least one
  // entry. A hidden or minimised editor, or an empty list, unloads silently and keeps the current
  // file name and path.
  if (flags.LinkEditorShown == 1 && List1.ListCount() >= 1) {
    if (platform::MsgBox(QStringLiteral("ＫＶＺリンクリストを保存しますか ?"),
                         platform::vbQuestion | platform::vbYesNo,
                         QStringLiteral("ＫＶＺリンク")) == platform::vbYes) {
      Command7_Click();
    }
    // Whatever the answer, no link-list file is current afterwards: the caption returns to the
    // no-file text and both stored names are cleared.
    SetCaption(LinkEditorCaptionNoFile());
    core::Paths().LinkListFileName.clear();
    core::Paths().LinkListFilePath.clear();
  }
  // The flags are cleared only after the question, since the question reads LinkEditorShown.
  flags.LinkEditorShown = 0;
  flags.LinkEditorOpen = 0;
  core::Lists().LinkSingleFileRun = 0;
  // At program exit the main window is the one unloading.
  core::Form1* main = core::Form1IfLoaded();
  if (main && !main->ShuttingDown()) main->Show();
}

void Form9::Form_Resize() {
  // Each step on its own: a minimised window refuses some of them.
  int w = Width();
  int h = Height();
  // w and h keep the clamped size even when SetWidth or SetHeight fails, so the layout below uses
  // at least the minimums. At 9590 × 5660 the right buttons sit at 7920 and the boxes at 8100. The
  // bottom row's top is 4440, List1 is 5115 × 3840 and File1 is 1680 high, the constructor's own
  // figures.
  if (w < kMinWidth) {
    TryStep([this] { SetWidth(kMinWidth); });
    w = kMinWidth;
  }
  if (h < kMinHeight) {
    TryStep([this] { SetHeight(kMinHeight); });
    h = kMinHeight;
  }
  for (platform::CommandButton* b : {&Command1, &Command2, &Command6, &Command7, &Command8})
    TryStep([b, w] { b->SetLeft(w - 1670); });
  for (platform::CheckBox* c : {&Check1, &Check2, &Check3})
    TryStep([c, w] { c->SetLeft(w - 1490); });
  for (platform::CommandButton* b :
       {&Command3, &Command4, &Command5, &Command11, &Command12, &Command13})
    TryStep([b, h] { b->SetTop(h - 1220); });
  TryStep([this, w] { List1.SetWidth(w - 4475); });
  TryStep([this, h] { List1.SetHeight(h - 1820); });
  TryStep([this, h] { File1.SetHeight(h - 3980); });
}

// ---- options --------------------------------------------------------------------------------

void Form9::Check1_Click() {
  // The notice appears only while the editor counts as shown; otherwise ticking just stores the
  // setting.
  if (Check1.Value() == 1) {
    core::Settings().LinkAutoStart = 1;
    if (core::Flags().LinkEditorShown == 1) {
      platform::MsgBox(
          QStringLiteral("スライドショー再立ち上げ時に自動的にＫＶＺリンクをスタートします。"),
          platform::vbOKOnly, QStringLiteral("ＫＶＺリンクオートスタートあり"));
    }
  } else {
    core::Settings().LinkAutoStart = 0;
  }
}

// A box value of 1 stores 1; any other value stores 0.
void Form9::Check2_Click() { core::Settings().LinkRepeat = Check2.Value() == 1 ? 1 : 0; }

void Form9::Check3_Click() { core::Settings().LinkKeepAtEnd = Check3.Value() == 1 ? 1 : 0; }

// ---- browser --------------------------------------------------------------------------------

void Form9::Drive1_Change() {
  // moved is TryStep's result. When the folder list cannot be moved, the drive list is set back
  // from the folder still shown, so the two lists keep naming the same drive.
  const bool moved = TryStep([this] {
    // The drive's current folder: the working folder when it lies on that drive.
    const QString drive = Drive1.Drive();
    const QString current = QDir::currentPath();
    Dir1.SetPath(platform::DriveOfPath(current) == drive ? current : drive);
  });
  if (!moved) TryStep([this] { Drive1.SetDrive(Dir1.Path()); });
}

void Form9::Dir1_Change() {
  // Every folder change re-points the file list, which keeps the *.kvz pattern set at load.
  TryStep([this] { File1.SetPath(Dir1.Path()); });
}

namespace {
// There is one slot for the program, built on first call; form9() and Form9IfLoaded both go
// through it.
platform::FormSlot<Form9>& Form9Slot() {
  static platform::FormSlot<Form9> slot;
  return slot;
}
}  // namespace

Form9& form9() { return Form9Slot().Get(); }
Form9* Form9IfLoaded() { return Form9Slot().IfLoaded(); }

}  // namespace schedule
