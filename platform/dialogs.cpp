#include "platform/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTranslator>
#include <QTreeView>
#include <stdexcept>

#include "platform/ending.h"
#include "platform/events.h"
#include "platform/form.h"

namespace platform {

namespace {

DialogResponder& Responder() {
  static DialogResponder responder;
  return responder;
}

bool& RealDialogsOffscreen() {
  static bool on = false;
  return on;
}

QString ShownTitle(const QString& title) { return title.isEmpty() ? AppTitle() : title; }

QString Lines(const QString& text) {
  return QString(text).replace("\r\n", "\n").replace('\r', '\n');
}

// The answers of a button set, in the order shown.
std::vector<int> ButtonAnswers(int buttons) {
  switch (buttons) {
    case kButtonsOkCancel:
      return {kAnswerOk, kAnswerCancel};
    case kButtonsAbortRetryIgnore:
      return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    case kButtonsYesNoCancel:
      return {kAnswerYes, kAnswerNo, kAnswerCancel};
    case kButtonsYesNo:
      return {kAnswerYes, kAnswerNo};
    case kButtonsRetryCancel:
      return {kAnswerRetry, kAnswerCancel};
    default:
      return {kAnswerOk};
  }
}

int DefaultAnswer(int buttons, int defaultButton) {
  const auto answers = ButtonAnswers(buttons);
  const size_t i = static_cast<size_t>(std::clamp(defaultButton, 1, 3) - 1);
  return answers[std::min(i, answers.size() - 1)];
}

QWidget* DialogParent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return MainWindow();
}

// The width a window needs for its whole title: the window manager cuts a title wider
// than the window, beside the frame's icon and its three buttons.
int TitleWidth(const QWidget* window) {
  constexpr int kFrameControls = 120;
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kFrameControls;
}

void MakeRoomForTitle(QDialog* dialog) {
  const int need = TitleWidth(dialog);
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    // A message box fixes its size as it shows, from its layout's least width.
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid || box->property("slideshowTitleRoom").toBool()) return;
    box->setProperty("slideshowTitleRoom", true);
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    return;
  }
  if (dialog->minimumWidth() < need) dialog->setMinimumWidth(need);
  if (dialog->width() < need) dialog->resize(need, dialog->height());
}

// Every dialog as it shows, Qt's own questions inside a file chooser too ("… already
// exists").
class TitleRoom : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
        MakeRoomForTitle(dialog);
    return false;
  }
};

// Dialogs sit in the middle of the main window's monitor, wide enough for their titles and
// at least `width` wide where the monitor has room.
void CentreOnMainMonitor(QDialog* dialog, int width = 0) {
  static TitleRoom* titleRoom = [] {
    auto* filter = new TitleRoom(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    return filter;
  }();
  (void)titleRoom;
  MakeRoomForTitle(dialog);
  QScreen* screen = MainWindow() ? MainWindow()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  dialog->adjustSize();
  const QRect area = screen->availableGeometry();
  if (dialog->width() < width) dialog->resize(std::min(width, area.width()), dialog->height());
  dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

// The answer that changes nothing (platform/ending.h).
int EndingAnswer(int buttons) { return AnswerThatChangesNothing(ButtonAnswers(buttons)); }

// A test that forgot its responder must not hang on a box nobody can see:
// without a screen the box takes its default answer (Cancel for the others).
// While the program ends nobody answers: the box takes the answer that changes nothing,
// and what it would have asked is logged (a failed save names its file so).
std::optional<DialogAnswer> AskResponder(const DialogCall& call) {
  if (ProgramEnding()) {
    QString asked = call.title;
    if (!call.text.isEmpty()) asked += QStringLiteral(": ") + Lines(call.text);
    if (call.kind != DialogKind::kMsgBox && call.kind != DialogKind::kInputBox)
      asked += QStringLiteral(" (") + call.initialDir + call.initialFile + QLatin1Char(')');
    LogNotShownWhileEnding(asked);
    if (call.kind == DialogKind::kMsgBox)
      return DialogAnswer{EndingAnswer(call.buttons), std::nullopt};
    return DialogAnswer{kAnswerCancel, std::nullopt};
  }
  if (Responder()) return Responder()(call);
  if (QGuiApplication::platformName() == QLatin1String("offscreen") && !RealDialogsOffscreen()) {
    qWarning("dialog without a responder on the offscreen platform: %s",
             qUtf8Printable(call.title + QStringLiteral(": ") + call.text));
    if (call.kind == DialogKind::kMsgBox)
      return DialogAnswer{DefaultAnswer(call.buttons, call.defaultButton), std::nullopt};
    return DialogAnswer{kAnswerCancel, std::nullopt};
  }
  return std::nullopt;
}

// The file list of a chooser in Japanese: Qt's own translation leaves the type ("Folder",
// the MIME type's English comment), the size ("KiB") and the date ("12 Dec 2026") of the
// desktop's locale.
class JapaneseFileListModel : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    return FileListText(info, index.column());
  }
};

// The chooser's size, type and date columns as wide as their texts, the names taking the
// rest. The width the chooser needs to show all four.
int FitListColumns(QFileDialog& dlg) {
  auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return 0;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  const QFontMetrics fm = view->fontMetrics();
  // The widest texts the columns are made of, for the first size.
  const QString widest[] = {QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMM.jpg"),
                            QStringLiteral("1023.99 KB"), QStringLiteral("JPEG ファイル"),
                            QStringLiteral("2026/12/31 23:59")};
  int total = 0;
  for (int col = 0; col < header->count(); ++col) {
    const int text = fm.horizontalAdvance(widest[std::min(col, 3)]) + 2 * fm.averageCharWidth();
    if (col > 0) header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
    total += std::max(text, header->sectionSizeHint(col));
  }
  int besideList = 0;
  if (auto* side = dlg.findChild<QWidget*>(QStringLiteral("sidebar")))
    besideList = side->sizeHint().width();
  return total + besideList + 8 * fm.averageCharWidth();
}

std::optional<QString> RunFileDialog(DialogKind kind, const QString& title, const QString& filter,
                                     const QString& initialFile, const QString& initialDir,
                                     int filterIndex) {
  DialogCall call;
  call.kind = kind;
  call.title = title;
  call.filter = filter;
  call.initialFile = initialFile;
  call.initialDir = initialDir;
  if (auto answer = AskResponder(call)) return answer->text;

  QFileDialog dlg(DialogParent(), title);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setProxyModel(new JapaneseFileListModel(&dlg));
  // The name box offers no list of completions. That list takes the keyboard each time it
  // opens and gives it back as it closes; keys typed meanwhile (typed ahead, on a busy
  // machine) reach the box while Qt counts it as not having the keyboard, and Qt then
  // leaves selected each file and folder the typed path passed on the way and chooses one
  // of them instead of the typed name: the chooser went into a folder and stayed open,
  // returned another folder, or asked to overwrite a file nobody named.
  if (auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setCompleter(nullptr);
  else
    qWarning("the file chooser has no name box to turn its completions off in");
  if (kind == DialogKind::kFolder) {
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (!initialDir.isEmpty()) dlg.setDirectory(initialDir);
  } else {
    const QStringList filters = ToQtFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      dlg.selectNameFilter(filters.value(std::max(0, filterIndex - 1), filters.first()));
    }
    if (kind == DialogKind::kSaveFile) {
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setFileMode(QFileDialog::AnyFile);
    } else {
      dlg.setFileMode(QFileDialog::ExistingFile);
    }
    const QFileInfo info(initialFile);
    if (!initialDir.isEmpty())
      dlg.setDirectory(initialDir);
    else if (!initialFile.isEmpty() && info.path() != QLatin1String("."))
      dlg.setDirectory(info.path());
    if (!initialFile.isEmpty()) dlg.selectFile(info.fileName());
  }
  CentreOnMainMonitor(&dlg, FitListColumns(dlg));
  LoopScope scope;
  // A chooser closed by the program's end chose nothing.
  if (dlg.exec() != QDialog::Accepted || ProgramEnding() || dlg.selectedFiles().isEmpty())
    return std::nullopt;
  return dlg.selectedFiles().first();
}

}  // namespace

QString AppTitle() { return QStringLiteral("スライドショー"); }

bool InstallQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
    qWarning("Qt's Japanese texts (qtbase_ja.qm) not found in %s: standard dialogs stay English",
             qUtf8Printable(folder));
    delete translator;
    return false;
  }
  if (!QCoreApplication::installTranslator(translator)) {
    qWarning("Qt's Japanese texts could not be installed: standard dialogs stay English");
    delete translator;
    return false;
  }
  installed = translator;
  return true;
}

int MsgBox(const QString& text, int flags, const QString& title) {
  DialogCall call;
  call.kind = DialogKind::kMsgBox;
  call.title = ShownTitle(title);
  call.text = text;
  call.buttons = flags & 7;
  call.icon = flags & 0x70;
  call.defaultButton = ((flags & 0x300) >> 8) + 1;
  if (auto answer = AskResponder(call)) return answer->button;

  QMessageBox box(DialogParent());
  box.setWindowTitle(call.title);
  box.setText(Lines(text));
  switch (call.icon) {
    case kIconCritical:
      box.setIcon(QMessageBox::Critical);
      break;
    case kIconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case kIconExclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case kIconInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  struct Kind {
    int answer;
    QMessageBox::StandardButton button;
  };
  static const Kind kKinds[] = {
      {kAnswerOk, QMessageBox::Ok},         {kAnswerCancel, QMessageBox::Cancel},
      {kAnswerAbort, QMessageBox::Abort},   {kAnswerRetry, QMessageBox::Retry},
      {kAnswerIgnore, QMessageBox::Ignore}, {kAnswerYes, QMessageBox::Yes},
      {kAnswerNo, QMessageBox::No}};
  auto standard = [&](int answer) {
    for (const auto& k : kKinds)
      if (k.answer == answer) return k.button;
    return QMessageBox::Ok;
  };
  const auto answers = ButtonAnswers(call.buttons);
  for (int a : answers) box.addButton(standard(a));
  box.setDefaultButton(standard(DefaultAnswer(call.buttons, call.defaultButton)));
  // Esc answers Cancel where there is one, OK on a lone OK; Yes/No cannot escape.
  for (int a : answers)
    if (a == kAnswerCancel || (answers.size() == 1 && a == kAnswerOk))
      box.setEscapeButton(box.button(standard(a)));
  CentreOnMainMonitor(&box);
  LoopScope scope;
  box.exec();
  if (ProgramEnding()) return EndingAnswer(call.buttons);  // closed by the program's end
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& k : kKinds)
    if (k.button == clicked) return k.answer;
  return answers.back();
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  DialogCall call;
  call.kind = DialogKind::kInputBox;
  call.title = ShownTitle(title);
  call.text = prompt;
  call.defaultText = defaultText;
  if (auto answer = AskResponder(call)) return answer->text.value_or(QString());

  QInputDialog dlg(DialogParent());
  dlg.setWindowTitle(call.title);
  dlg.setLabelText(Lines(prompt));
  dlg.setTextValue(defaultText);
  dlg.setInputMode(QInputDialog::TextInput);
  CentreOnMainMonitor(&dlg);
  LoopScope scope;
  if (dlg.exec() != QDialog::Accepted || ProgramEnding()) return {};
  return dlg.textValue();
}

std::optional<QString> OpenFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFile, const QString& initialDir,
                                      int filterIndex) {
  return RunFileDialog(DialogKind::kOpenFile, ShownTitle(title), filter, initialFile, initialDir,
                       filterIndex);
}

std::optional<QString> SaveFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFile, const QString& initialDir,
                                      int filterIndex) {
  return RunFileDialog(DialogKind::kSaveFile, ShownTitle(title), filter, initialFile, initialDir,
                       filterIndex);
}

std::optional<QString> FolderDialog(const QString& title, const QString& initialDir) {
  return RunFileDialog(DialogKind::kFolder, ShownTitle(title), {}, {}, initialDir, 1);
}

QString FileListText(const QFileInfo& info, int column) {
  static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  switch (column) {
    case 1:  // size: "500 バイト", "4.88 KB"; none for a folder
      if (info.isDir()) return {};
      return japanese.formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
    case 2: {  // type, as the desktop names a type it does not know: "KVZ ファイル"
      if (info.isDir()) return QStringLiteral("フォルダー");
      const QString suffix = info.suffix().toUpper();
      return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix + QStringLiteral(" ファイル");
    }
    case 3:  // "2026/12/12 11:50"
      return japanese.toString(info.lastModified(), QLocale::ShortFormat);
    default:
      return info.fileName();
  }
}

QString ToQtFilter(const QString& filterSpec) {
  // A description that ends with its patterns in parentheses, "ｽﾗｲﾄﾞFiles (*.kvz)", is shown
  // as it is; Qt reads the patterns from those parentheses (separated by blanks).
  static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
  const QStringList parts = filterSpec.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(';', ' ');
    patterns = patterns.simplified();
    const QString description = parts[i].trimmed();
    const QRegularExpressionMatch m = named.match(description);
    if (m.hasMatch() && QString(m.captured(2)).replace(';', ' ').simplified() == patterns) {
      out << m.captured(1) + '(' + patterns + ')';
      continue;
    }
    out << description + QStringLiteral(" (") + patterns + ')';
  }
  return out.join(QStringLiteral(";;"));
}

// ---- responder ------------------------------------------------------------------

void SetDialogResponder(DialogResponder responder) { Responder() = std::move(responder); }
void ClearDialogResponder() { Responder() = nullptr; }

void ShowRealDialogsOffscreen(bool on) { RealDialogsOffscreen() = on; }

ScriptedDialogs::ScriptedDialogs() {
  SetDialogResponder([this](const DialogCall& call) { return Respond(call); });
}

ScriptedDialogs::~ScriptedDialogs() { ClearDialogResponder(); }

void ScriptedDialogs::Answer(int button) { answers_.push_back(DialogAnswer{button, std::nullopt}); }

void ScriptedDialogs::AnswerText(const QString& text) {
  answers_.push_back(DialogAnswer{kAnswerOk, text});
}

void ScriptedDialogs::AnswerCancel() {
  answers_.push_back(DialogAnswer{kAnswerCancel, std::nullopt});
}

void ScriptedDialogs::OnNextCall(std::function<void(const DialogCall&)> action) {
  actions_.push_back(std::move(action));
}

std::vector<DialogCall> ScriptedDialogs::CallsOf(DialogKind kind) const {
  std::vector<DialogCall> out;
  for (const auto& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

DialogAnswer ScriptedDialogs::Respond(const DialogCall& call) {
  calls_.push_back(call);
  if (!actions_.empty()) {
    auto action = std::move(actions_.front());
    actions_.pop_front();
    action(call);
  }
  if (answers_.empty()) {
    if (call.kind == DialogKind::kMsgBox)
      return DialogAnswer{DefaultAnswer(call.buttons, call.defaultButton), std::nullopt};
    return DialogAnswer{kAnswerCancel, std::nullopt};
  }
  DialogAnswer a = answers_.front();
  answers_.pop_front();
  if (call.kind == DialogKind::kMsgBox) {
    const auto allowed = ButtonAnswers(call.buttons);
    if (std::find(allowed.begin(), allowed.end(), a.button) == allowed.end())
      throw std::logic_error("scripted answer is not a button of this message box: " +
                             call.text.toStdString());
  }
  return a;
}

}  // namespace platform
