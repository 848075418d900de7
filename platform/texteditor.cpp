/*
 * Built-in text editor windows, each known by a task id in a static map whose QPointer entries
 * turn null once a window is deleted. OpenTextEditor reuses the window already open on the same
 * absolute path; otherwise it reads the file through the regular-file guard, decodes code page 932
 * and opens a new window under a fresh id. A window edits "\n" lines and saves them back as CR LF
 * code page 932 through SaveFileAtomically. An accepted close removes the id from the map and the
 * window deletes itself.
 */
#include "platform/texteditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/textfile.h"

namespace platform {

namespace {

const QString kEditorName = QStringLiteral("テキストエディタ");

QMap<int, QPointer<TextEditorWindow>>& OpenEditors() {
  static QMap<int, QPointer<TextEditorWindow>> editors;
  return editors;
}

int NextTaskId() {
  static int last = 0;
  // Task ids stay positive 16-bit values, the width the program keeps them in.
  do {
    // Ids run 1..32767 and wrap to 1, so 0 is never handed out; an id held by a live editor is
    // skipped, while one whose entry is null is reused and overwritten by the insert.
    last = last >= 32767 ? 1 : last + 1;
  } while (OpenEditors().contains(last) && OpenEditors().value(last));
  return last;
}

// Line ends become "\n" for editing; any of CR LF, LF and a lone CR counts as one.
QString ToEditorText(const QString& fileText) {
  QString text = fileText;
  // CR LF is replaced first, otherwise each of its CRs would become a second line end: "a\r\nb\rc"
  // becomes "a\nb\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

QString ToFileText(const QString& editorText) {
  QString text = editorText;
  // Every line end is written as CR LF, whatever the file held when it was read.
  text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return text;
}

void Activate(QWidget* w) {
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

TextEditorWindow::TextEditorWindow(const QString& path, const QString& text, int taskId)
    : QWidget(nullptr, Qt::Window), path_(path), taskId_(taskId) {
  // Deleted after an accepted close, which nulls its QPointer in OpenEditors.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  QAction* save = file->addAction(QStringLiteral("上書き保存(&S)"));
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [this] { Save(); });
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("閉じる(&X)"));
  connect(close, &QAction::triggered, this, &QWidget::close);
  layout->setMenuBar(bar);

  edit_ = new QPlainTextEdit(this);
  edit_->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 11));
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setPlainText(ToEditorText(text));
  // The loaded text counts as unchanged, so the title has no "*" and closing asks nothing.
  edit_->document()->setModified(false);
  layout->addWidget(edit_);
  connect(edit_->document(), &QTextDocument::modificationChanged, this,
          [this](bool) { UpdateTitle(); });

  resize(800, 600);
  UpdateTitle();
}

QString TextEditorWindow::Text() const { return edit_->toPlainText(); }

void TextEditorWindow::SetText(const QString& text) {
  edit_->setPlainText(ToEditorText(text));
  edit_->document()->setModified(true);
}

bool TextEditorWindow::IsModified() const { return edit_->document()->isModified(); }

bool TextEditorWindow::Save() {
  const QString text = ToFileText(Text());
  bool ok = false;
  // Encoding comes before any write, so a character outside code page 932 refuses the whole save
  // and leaves the file untouched.
  const QByteArray bytes = ToCp932(text, &ok);
  if (!ok) {
    MsgBox(path_ + QStringLiteral(
                       "\r\nシフトJISで保存できない文字が含まれているため、保存できません。"),
           kIconExclamation, kEditorName);
    return false;
  }
  if (!SaveFileAtomically(path_, bytes)) {
    MsgBox(path_ + QStringLiteral("\r\nファイルを保存できません。"), kIconExclamation, kEditorName);
    return false;
  }
  // Cleared only after the file is saved; modificationChanged then drops the "*" from the title.
  edit_->document()->setModified(false);
  return true;
}

void TextEditorWindow::closeEvent(QCloseEvent* e) {
  if (IsModified()) {
    const int answer = MsgBox(path_ + QStringLiteral("\r\n変更を保存しますか ?"),
                              kButtonsYesNoCancel | kIconQuestion, kEditorName);
    // No closes without saving; Yes closes only when the save succeeded.
    if (answer == kAnswerCancel || (answer == kAnswerYes && !Save())) {
      e->ignore();
      return;
    }
  }
  OpenEditors().remove(taskId_);
  e->accept();
}

void TextEditorWindow::UpdateTitle() {
  setWindowTitle((IsModified() ? QStringLiteral("*") : QString()) + QFileInfo(path_).fileName() +
                 QStringLiteral(" - ") + kEditorName);
}

int OpenTextEditor(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (const auto& editor : OpenEditors()) {
    // Paths are compared as absolute paths, not canonical ones, so two spellings of one file
    // through a link open two editors.
    if (editor && editor->Path() == absolute) {
      Activate(editor);
      return editor->TaskId();
    }
  }
  QFileInfo info(absolute);
  if (!info.exists() || info.isDir())
    throw ProgramError(kErrFileNotFound, QStringLiteral("File not found"));
  QFile file(absolute);
  // A name that is no regular file, such as a FIFO, is refused here as an access error.
  if (!OpenForReading(file))
    throw ProgramError(kErrPathFileAccess, QStringLiteral("Path/File access error"));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw ProgramError(kErrPathFileAccess, QStringLiteral("Path/File access error"));

  const int id = NextTaskId();
  auto* editor = new TextEditorWindow(absolute, FromCp932(bytes), id);
  OpenEditors().insert(id, editor);
  Activate(editor);
  return id;
}

TextEditorWindow* FindTextEditor(int taskId) {
  auto it = OpenEditors().find(taskId);
  // An id whose window was deleted still has an entry, holding null.
  if (it == OpenEditors().end() || !*it) return nullptr;
  return it->data();
}

void CloseTextEditor(int taskId) {
  TextEditorWindow* editor = FindTextEditor(taskId);
  if (!editor)
    throw ProgramError(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
  // Shown first, so the save question appears over the editor it concerns; a Cancel keeps the
  // window open and this returns normally.
  Activate(editor);
  editor->close();
}

}  // namespace platform
