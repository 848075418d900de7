// The CD track programme window.
#include "sound/cd_program_window.h"

#include <algorithm>

#include "core/common.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/state.h"
#include "platform/cdaudio.h"
#include "platform/dialogs.h"

namespace sound {

namespace {

// Shown in two cases: when a click finds the list already holding kCdProgramListLimit (99)
// entries, and at once when a click adds the 99th. So the 99th click warns and the 100th is
// refused with the same text.
void ListFullMessage() {
  platform::MsgBox(QStringLiteral("これ以上登録できません"), platform::kButtonsOkOnly,
                   QStringLiteral("曲順リストエラー"));
}

// Tracks on the disc as the drive reports them; 0 when it does not answer.
int DiscTrackCount() {
  // The reply stays as the drive gave it. Parsing runs inside TryStep, so a reply that fails to
  // convert leaves n at 0.
  QString reply;
  platform::SendCdAudioCommand(QStringLiteral("status cdaudio number of tracks"), &reply);
  double n = 0;
  platform::TryStep([&] { n = core::StandardVal(reply); });
  // Any value outside 1..999 counts as no answer. A fractional count is cut, so 12.7 gives 12 and
  // 0.5 gives 0.
  return n > 0 && n < 1000 ? static_cast<int>(n) : 0;
}

}  // namespace

CdProgramWindow::CdProgramWindow() {
  SetCaption(QStringLiteral("ＣＤプログラム選択"));
  // Room below the ten rows of track buttons (the last ends at 5130) for the check box.
  SetClientSize(9240, 5640);
  for (int n = 1; n <= kCdTrackButtons; ++n) {
    auto button = std::make_unique<platform::CommandButton>(this);
    // Ten columns of ten, numbered down each column.
    button->Move(120 + 480 * ((n - 1) / 10), 360 + 480 * ((n - 1) % 10), 450, 450);
    // n is captured by value, so every button reports its own track number to the one handler.
    connect(button.get(), &platform::CommandButton::Click, this, [this, n] { onTrackClicked(n); });
    // Buttons are stored 0-based; trackButtons(n) takes the 1-based number and subtracts one
    // again.
    trackButtons_[static_cast<size_t>(n - 1)] = std::move(button);
  }
  promptLabel.Move(120, 60, 4800, 255);
  programTitleLabel.Move(5040, 60, 1800, 255);
  programList.Move(5040, 360, 1800, 4080);
  countTitleLabel.Move(5040, 4560, 600, 255);
  countLabel.Move(5700, 4560, 600, 255);
  stopShowAtEndCheck.Move(120, 5250, 4800, 255);
  okButton.Move(7080, 360, 1095, 495);
  cancelButton.Move(7080, 960, 1095, 495);
  removeSelectedButton.Move(7080, 3360, 1095, 495);
  clearAllButton.Move(7080, 3960, 1095, 495);

  connect(&okButton, &platform::CommandButton::Click, this, &CdProgramWindow::onOkClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this, &CdProgramWindow::onCancelClicked);
  connect(&clearAllButton, &platform::CommandButton::Click, this,
          &CdProgramWindow::onClearAllClicked);
  connect(&removeSelectedButton, &platform::CommandButton::Click, this,
          &CdProgramWindow::onRemoveSelectedClicked);
}

// The 1-based accessor for track button n. Any n outside 1..100 throws kErrNoArrayElement instead
// of reaching past the array.
platform::CommandButton& CdProgramWindow::trackButtons(int n) {
  if (n < 1 || n > kCdTrackButtons)
    throw platform::ProgramError(platform::kErrNoArrayElement,
                                 QStringLiteral("Control array element does not exist"));
  return *trackButtons_[static_cast<size_t>(n - 1)];
}

void CdProgramWindow::onLoad() {
  const int tracks = DiscTrackCount();
  // The message does not stop the load. With a count of 0 every track button is disabled below,
  // and with 1 only button 1 stays enabled.
  if (tracks < 2) {
    platform::MsgBox(QStringLiteral("ＣＤが準備できていません。"), platform::kIconExclamation,
                     QStringLiteral("ＣＤ再生"));
  }
  Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  for (auto* button : {&okButton, &cancelButton, &clearAllButton, &removeSelectedButton})
    button->SetEnabled(true);
  for (int n = 1; n <= kCdTrackButtons; ++n) {
    trackButtons(n).SetCaption(QString::number(n));
    trackButtons(n).SetEnabled(n <= tracks);
  }
  const core::ListState& lists = core::Lists();
  // The list shows at most kCdProgramUpper entries, even when CdProgramCount is larger. CdProgram
  // is read from index 1.
  const int count = std::min<int>(lists.CdProgramCount, core::kCdProgramUpper);
  for (int i = 1; i <= count; ++i) programList.AddItem(lists.CdProgram[i]);
  stopShowAtEndCheck.SetValue(core::OnOffNumber(core::Settings().StopShowAtCdProgramEnd));
  ShowCount();
}

void CdProgramWindow::onActivate() {
  platform::TryStep([this] { core::CentreOnMainMonitor(this); });
}

void CdProgramWindow::onPaint() { ShowCount(); }

// Called after each add, removal, load and paint, so the count label always follows programList.
void CdProgramWindow::ShowCount() {
  countLabel.SetCaption(QString::number(programList.ListCount()));
}

void CdProgramWindow::onTrackClicked(int n) {
  if (programList.ListCount() >= kCdProgramListLimit) {
    ListFullMessage();
    return;
  }
  programList.AddItem(QString::number(n));
  ShowCount();
  if (programList.ListCount() == kCdProgramListLimit) {
    ListFullMessage();
  } else if (programList.ListCount() > 1) {
    // Keeps the newest entries in view.
    platform::TryStep([this] { programList.SetTopIndex(programList.TopIndex() + 1); });
  }
}

void CdProgramWindow::onOkClicked() {
  core::ListState& lists = core::Lists();
  // PlayCdTrack in programme order writes each picked entry into this text and refuses a start
  // track beyond the disc. Resetting it to "1" keeps an earlier pick from blocking the new
  // programme.
  core::Settings().CdStartTrack = QStringLiteral("1");
  // Emptied before refilling, so no entry of a longer earlier programme stays behind the new
  // count.
  lists.CdProgram.Erase();
  // The shared programme holds at most 110 entries.
  const int count = std::min(programList.ListCount(), core::kCdProgramUpper);
  lists.CdProgramCount = static_cast<short>(count);
  // The list box is 0-based and CdProgram 1-based: list item 0 becomes CdProgram[1].
  for (int i = 1; i <= count; ++i) lists.CdProgram[i] = programList.List(i - 1);
  core::Settings().StopShowAtCdProgramEnd = core::OnOffOfNumber(stopShowAtEndCheck.Value());
  CloseAndShowMain();
}

void CdProgramWindow::onCancelClicked() { CloseAndShowMain(); }

// Unloads this window, then shows the main window only when it is already loaded.
void CdProgramWindow::CloseAndShowMain() {
  Unload();
  if (core::MainWindow* main = core::MainWindowIfLoaded()) main->Show();
}

void CdProgramWindow::onClearAllClicked() {
  // An empty list returns without asking.
  if (programList.ListCount() == 0) return;
  if (platform::MsgBox(QStringLiteral("曲順リストをすべて消去しますか ?"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("一括取消")) != platform::kAnswerYes) {
    return;
  }
  programList.Clear();
  countLabel.SetCaption(QStringLiteral("0"));
}

void CdProgramWindow::onRemoveSelectedClicked() {
  // Walks from the end, so removing item i leaves the indexes still to be visited unchanged. With
  // items 1 and 2 of three selected, 2 goes first, then 1.
  for (int i = programList.ListCount() - 1; i >= 0; --i) {
    if (programList.Selected(i)) programList.RemoveItem(i);
  }
  ShowCount();
}

namespace {
// A function-local static: the one slot is built on first use and shared by both accessors below.
platform::FormSlot<CdProgramWindow>& CdProgramWindowSlot() {
  static platform::FormSlot<CdProgramWindow> slot;
  return slot;
}
}  // namespace

CdProgramWindow& cdProgramWindow() { return CdProgramWindowSlot().Get(); }
CdProgramWindow* CdProgramWindowIfLoaded() { return CdProgramWindowSlot().IfLoaded(); }

}  // namespace sound
