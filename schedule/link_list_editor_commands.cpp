// The link-list editor's runs: "START" (the whole list as a link run), one file alone
// ("選択実行", double-click), and "終了".
#include <algorithm>

#include "core/core_values.h"
#include "core/main_window.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "engine/fullscreen_start.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/editor_flags.h"
#include "listeditor/slide_list_window.h"
#include "macro/macro_state.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "schedule/link_list_editor.h"

namespace schedule {

using platform::TryStep;

namespace {

// The folder of a path with its final separator; "" when it has none.
QString FolderOf(const QString& path) {
  const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  return cut < 0 ? QString() : path.left(cut + 1);
}

void SlideTimerOff() {
  TryStep([] { core::mainWindow().slideTimer.SetEnabled(false); });
}

}  // namespace

void LinkListEditor::onStartClicked() {
  core::CommitLinkList(linkList);
  core::ListState& lists = core::Lists();
  if (lists.LinkListEntries[1].isEmpty()) return;
  if (platform::MsgBox(QStringLiteral("ＫＶＺリンクをスタートしますか ?\r\n"
                                      "（リスト上のkvzファイルをリンクして実行します。）"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("ＫＶＺリンク")) != platform::kAnswerYes) {
    return;
  }
  lists.LinkSingleFileRun = false;
  core::SetLinkRunActive(true);
  Hide();
  listeditor::NoteLinkEditorClosed();
  SlideTimerOff();
  engine::ClearShowStopped();
  // A show paused in the main window would keep the show window from starting afresh.
  engine::RewindStoppedShow();
  engine::ShowFullScreenWindow();
  engine::SetFullScreenShowActive();
}

void LinkListEditor::onRunSelectedClicked() {
  if (SingleSelectedRow() < 0) {
    platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                     platform::kIconExclamation, QStringLiteral("選択実行不可"));
    return;
  }
  onLinkListDoubleClicked();
}

void LinkListEditor::onLinkListDoubleClicked() {
  // No entry has the focus (an empty list): nothing to play.
  const QString p = linkList.Text();
  if (linkList.ListIndex() < 0 || p.isEmpty()) return;
  core::RunFlags& flags = core::Flags();
  core::ListState& lists = core::Lists();
  core::SetOpenedFileFolder(FolderOf(p));

  // A file the reader refuses asks the show to end: it is not started then.
  core::ClearShowEndRequest();
  core::LoadSlideshowFile(p);
  if (flags.ShowEndRequested) {
    core::ClearShowEndRequest();
    return;
  }
  TryStep([] {
    listeditor::SlideListWindow& slides = listeditor::slideListWindow();
    slides.countLabel.SetCaption(QString::number(slides.slideList.ListCount()));
  });
  SlideTimerOff();
  engine::ClearShowStopped();
  engine::RewindStoppedShow();
  TryStep([] {
    if (core::Overlays(core::Settings().OverlayMode))
      engine::ApplyScreenBackColor();
    else
      engine::showWindow().showSurface.SetBackColor(Qt::black);
  });
  engine::ShowFullScreenWindow();
  engine::SetFullScreenShowActive();
  lists.LinkSingleFileRun = true;
  macro::StopAwaitingChoice();
}

void LinkListEditor::onCloseClicked() {
  core::Lists().LinkSingleFileRun = false;
  core::CommitLinkList(linkList);
  TryStep([] { core::mainWindow().Show(); });
  Hide();
  listeditor::NoteLinkEditorClosed();
}

}  // namespace schedule
