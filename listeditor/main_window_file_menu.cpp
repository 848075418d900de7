// The file menu, the user macro header choice, the link-list and linked-folder items and
// the help texts.
#include "listeditor/main_window_file_menu.h"

#include <QFile>
#include <QFileInfo>

#include "core/core_values.h"
#include "core/list_file.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/menu.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/texteditor.h"
#include "platform/textfile.h"
#include "sound/sound_list_editor.h"

namespace listeditor {

using namespace core;

namespace {

void CloseFourUpView() {
  if (Flags().FourUpViewOpen) TheServices().CloseFourUpView();
}

// The two paths denote one file: the same path, letter case not counting, or the same
// file once links and relative parts are resolved.
bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0) return true;
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

// Every line of the file, each ended by CR LF (a last line without a line break gets
// one). The bytes of a line are copied as they are.
QByteArray WithCrLfLines(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() + bytes.size() / 16 + 2);
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  while (start < n) {
    qsizetype end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    out.append(bytes.constData() + start, end - start);
    out.append("\r\n");
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return out;
}

// Copies the chosen header file line by line over AppFolder's "header.txt". The copy is
// written to a temporary file first: a file that cannot be read or written leaves
// "header.txt" as it was.
void CopyHeaderFile(const QString& chosen, const QString& target) {
  if (SameFile(chosen, target)) return;
  QFile in(chosen);
  if (!platform::OpenForReading(in)) return;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return;
  in.close();
  platform::SaveFileAtomically(target, WithCrLfLines(bytes));
}

}  // namespace

// ---- file menu ------------------------------------------------------------------------------

void onNewClicked(MainWindow&) {
  CloseFourUpView();
  slideListWindow().onNewClicked();
  slideListWindow().onOkClicked();
  sound::soundListEditor().onClearAllClicked();
  sound::soundListEditor().onOkClicked();
  Windows().NewLinkList();
}

void onOpenClicked(MainWindow&) {
  CloseFourUpView();
  slideListWindow().onOpenClicked();
  slideListWindow().onOkClicked();
}

void onSaveClicked(MainWindow&) {
  slideListWindow().onSaveClicked();
  slideListWindow().onOkClicked();
}

void onSaveForDistributionClicked(MainWindow&) {
  slideListWindow().onDistributionSaveClicked();
  slideListWindow().onOkClicked();
}

// ---- user macro header ------------------------------------------------------------------------

void onUserMacroHeaderMenuClicked(MainWindow& f, int index) {
  ChooseSetting(f, f.userMacroHeaderMenu, index);
  if (index != 0) return;

  std::optional<QString> chosen;
  platform::TryStep([&chosen] {
    chosen = platform::OpenFileDialog(
        QStringLiteral("ユーザマクロヘッダーファイルを選択してください"),
        QStringLiteral("ヘッダーFiles (header*.txt)|header*.txt|すべてのﾌｧｲﾙ(*.*)|*.*"), QString(),
        AppDataFolder());
  });
  // The program's own header counts as existing also when named in other letter case.
  const QString target = AppDataFolder() + QStringLiteral("header.txt");
  const bool exists =
      chosen && !chosen->isEmpty() &&
      (QFileInfo(*chosen).isFile() || (SameFile(*chosen, target) && QFileInfo(target).isFile()));
  if (!exists) {
    platform::MsgBox(
        QStringLiteral(
            "ヘッダーファイルが選択されていません。正しいファイル名を選択してください。"),
        platform::kIconExclamation, QStringLiteral("ファイル選択エラー"));
    ChooseSetting(f, f.userMacroHeaderMenu, 1);
    return;
  }
  platform::TryStep([&chosen, &target] { CopyHeaderFile(*chosen, target); });
}

// ---- link list, linked folder ------------------------------------------------------------------

void onLinkListClicked(MainWindow& f) {
  if (Flags().FourUpViewOpen) TheServices().UnloadFourUpView();
  if (f.slideListButton.Enabled() && !Flags().ShowRunning) {
    Windows().ShowLinkList();
    f.Hide();
    Flags().LinkEditorOpen = true;
  }
}

void onLinkedFolderClicked(MainWindow&) { TheServices().ShowLinkedFilesFolderWindow(); }

// ---- help texts
// ----------------------------------------------------------------------------------

void OpenHelpText(const QString& name) {
  const QString path = AppDataFolder() + name;
  const bool opened = platform::TryStep(platform::SwallowLabel{"open-help-text"}, [&path] {
    if (!QFileInfo(path).isFile())
      throw platform::ProgramError(platform::kErrFileNotFound, QStringLiteral("File not found"));
    core::NoteTextViewerOpened(static_cast<short>(platform::OpenTextEditor(path)));
  });
  if (!opened) {
    platform::MsgBox(name + QStringLiteral("が読込めません。"), platform::kIconExclamation,
                     QStringLiteral("読込みエラー"));
  }
}

void onReadmeClicked(MainWindow&) { OpenHelpText(QStringLiteral("Readme.txt")); }

void onMacroHelpClicked(MainWindow&) { OpenHelpText(QStringLiteral("マクロ.txt")); }

void ConnectFileMenus(MainWindow& f) {
  ConnectMenu(f, f.newAction, onNewClicked);
  ConnectMenu(f, f.openAction, onOpenClicked);
  ConnectMenu(f, f.saveAction, onSaveClicked);
  ConnectMenu(f, f.saveForDistributionAction, onSaveForDistributionClicked);
  ConnectMenu(f, f.userMacroHeaderMenu, onUserMacroHeaderMenuClicked);
  ConnectMenu(f, f.linkListAction, onLinkListClicked);
  ConnectMenu(f, f.linkedFolderAction, onLinkedFolderClicked);
  QObject::connect(&f.fourUpAction, &platform::MenuItem::Click, &f,
                   [] { TheServices().OpenFourUpView(); });
  ConnectMenu(f, f.readmeAction, onReadmeClicked);
  ConnectMenu(f, f.macroHelpAction, onMacroHelpClicked);
}

}  // namespace listeditor
