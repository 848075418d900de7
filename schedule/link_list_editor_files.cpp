// The link-list editor's file commands: open, save and distribution save of link-list
// files.
#include <QFileInfo>
#include <optional>

#include "core/linklist_file.h"
#include "core/list_file.h"
#include "core/state.h"
#include "listeditor/editor_flags.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "schedule/link_list_editor.h"

namespace schedule {

using platform::TryStep;

namespace {

// Label and pattern pairs joined by "|": one pair for .usl files and one for every file. Both the
// open dialog and the save dialog use this filter.
const QString kLinkListFilter =
    QStringLiteral("ＫＶＺリンクFiles (*.usl)|*.usl|すべてのﾌｧｲﾙ(*.*)|*.*");

// Returns true after a warning box when the link list has no entries, and the save commands then
// stop before any dialog opens. A list with entries returns false and shows no message.
bool EmptyListRefusesSave(const platform::ListBox& list) {
  if (list.ListCount() != 0) return false;
  platform::MsgBox(QStringLiteral("ＫＶＺリンクリストがないので保存できんません。"),
                   platform::kIconExclamation, QStringLiteral("ファイルの保存"));
  return true;
}

// The save dialog, proposing the current link-list file or "*.usl". Returns the name the
// file will really get: the dialog asked about the name as typed, so when ".usl" is still
// to be added and that file exists, the question is asked about it here.
std::optional<QString> AskLinkListSavePath(const QString& title) {
  const core::PathState& paths = core::Paths();
  // With no link-list file name yet, as after Clear All, the dialog offers the bare "*.usl"
  // pattern instead of a path.
  const QString proposed =
      paths.LinkListFileName.isEmpty() ? QStringLiteral("*.usl") : paths.LinkListFilePath;
  const std::optional<QString> chosen = platform::SaveFileDialog(title, kLinkListFilter, proposed);
  // Cancel and an empty name both end the save with nothing written.
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  const QString finalPath =
      core::WithDefaultExtension(*chosen, QLatin1String(core::kLinkListExtension));
  // Only a name that the extension was added to is checked here. For "show" the file "show.usl" is
  // asked about, while a typed "show.usl" is left to the dialog's own question.
  if (finalPath != *chosen && QFileInfo::exists(finalPath)) {
    if (platform::MsgBox(finalPath + QStringLiteral(" は既に存在します。\r\n上書きしますか?"),
                         platform::kIconExclamation | platform::kButtonsYesNo,
                         title) != platform::kAnswerYes) {
      return std::nullopt;
    }
  }
  return finalPath;
}

void SaveWithDialog(const QString& title, bool distribution) {
  const std::optional<QString> chosen = AskLinkListSavePath(title);
  if (!chosen) return;
  // Set only after a name is chosen, so a cancelled dialog leaves the distribution setting as it
  // was.
  listeditor::SetDistributionSave(core::OnOff::When(distribution));
  QString path = *chosen;
  TryStep([&path] { core::SaveLinkListFile(path); });
}

}  // namespace

void LinkListEditor::onOpenClicked() {
  const std::optional<QString> chosen = platform::OpenFileDialog(
      QStringLiteral("ＫＶＺリンク　ファイルを開く"), kLinkListFilter, QStringLiteral("*.usl"));
  if (!chosen || chosen->isEmpty()) return;
  const QString path = *chosen;
  TryStep([&path] {
    // The folder part keeps its trailing slash: "/a/b/x.usl" gives "/a/b/", and a name with no
    // slash gives the empty folder.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    core::SetOpenedFileFolder(cut < 0 ? QString() : path.left(cut + 1));
  });
  // The folder step and the load run as separate TryStep calls, and the count is refreshed after
  // them whatever they did.
  TryStep([&path] { core::LoadLinkListFile(path); });
  RefreshCount();
}

void LinkListEditor::onSaveClicked() {
  if (EmptyListRefusesSave(linkList)) return;
  SaveWithDialog(QStringLiteral("ＫＶＺリンク　ファイルの保存"), false);
}

void LinkListEditor::onDistributionSaveClicked() {
  if (EmptyListRefusesSave(linkList)) return;
  // The explanation's lines are joined with CR LF into one message.
  const QString question =
      QStringList{
          QStringLiteral("配布用ＵＳＬファイルを作成しますか？"),
          QStringLiteral("配布用ＵＳＬファイルはＫＶＺリンクのパスが消去され、"),
          QStringLiteral("ＵＳＬファイルを開いた時にＫＶＺリンクの画像パスが"),
          QStringLiteral("ＵＳＬファイルのパスに変換されます。"),
          QStringLiteral("ＵＳＬとＫＶＺファイルは同一フォルダに保存して下さい。"),
      }
          .join(QStringLiteral("\r\n"));
  // Any answer but Yes ends the command before the save dialog opens.
  if (platform::MsgBox(question, platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("配布用ＵＳＬファイルの保存")) != platform::kAnswerYes) {
    return;
  }
  SaveWithDialog(QStringLiteral("ＫＶＺリンク　配布用ＵＳＬファイルの保存"), true);
}

}  // namespace schedule
