// Dialogs answered by the test responder: what was asked and what comes back; and the
// real boxes and choosers, which speak Japanese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "tests/support/hang.h"
#include "tests/support/wait.h"

using namespace platform;

namespace {

TEST(Dialogs, MessageBoxIsRecordedAndAnsweredInOrder) {
  ScriptedDialogs dialogs;
  dialogs.Answer(kAnswerNo);
  dialogs.Answer(kAnswerYes);
  EXPECT_EQ(MsgBox("削除しますか？", kButtonsYesNo + kIconQuestion + kDefaultButton2, "削除"),
            kAnswerNo);
  EXPECT_EQ(MsgBox("path\r\nこのファイル名は適合しません。", kButtonsYesNoCancel + kIconExclamation,
                   "ファイルを開く"),
            kAnswerYes);
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  const DialogCall& first = dialogs.Calls()[0];
  EXPECT_EQ(first.kind, DialogKind::kMsgBox);
  EXPECT_EQ(first.title, "削除");
  EXPECT_EQ(first.text, "削除しますか？");
  EXPECT_EQ(first.buttons, kButtonsYesNo);
  EXPECT_EQ(first.icon, kIconQuestion);
  EXPECT_EQ(first.defaultButton, 2);
  EXPECT_EQ(dialogs.Calls()[1].icon, kIconExclamation);
  EXPECT_EQ(dialogs.Calls()[1].buttons, kButtonsYesNoCancel);
}

TEST(Dialogs, EmptyTitleShowsTheProgramName) {
  ScriptedDialogs dialogs;
  MsgBox("２５６色以下の環境では使用できません。", kIconCritical);
  InputBox("スライド間隔（秒）を設定してください。");
  EXPECT_EQ(dialogs.Calls()[0].title, "スライドショー");
  EXPECT_EQ(dialogs.Calls()[0].icon, kIconCritical);
  EXPECT_EQ(dialogs.Calls()[1].title, "スライドショー");
}

struct DefaultCase {
  int flags;
  int answer;
};

class MsgBoxDefaultTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(MsgBoxDefaultTest, UnscriptedBoxTakesItsDefaultButton) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(MsgBox("?", GetParam().flags), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, MsgBoxDefaultTest,
    ::testing::Values(DefaultCase{kButtonsOkOnly, kAnswerOk},
                      DefaultCase{kButtonsYesNo, kAnswerYes},
                      DefaultCase{kButtonsYesNo + kDefaultButton2, kAnswerNo},
                      DefaultCase{kButtonsYesNoCancel + kDefaultButton3, kAnswerCancel},
                      DefaultCase{kButtonsOkCancel + kDefaultButton2, kAnswerCancel},
                      DefaultCase{kButtonsOkOnly + kDefaultButton2, kAnswerOk}));

TEST(Dialogs, AnAnswerThatIsNotOneOfTheButtonsIsAScriptError) {
  ScriptedDialogs dialogs;
  dialogs.Answer(kAnswerYes);
  EXPECT_THROW(MsgBox("ok only"), std::logic_error);
}

TEST(Dialogs, InputBoxGivesTextAndCancelGivesEmpty) {
  ScriptedDialogs dialogs;
  dialogs.AnswerText("5秒");
  dialogs.AnswerCancel();
  EXPECT_EQ(InputBox("prompt", "スライド間隔", "3"), "5秒");
  EXPECT_EQ(InputBox("prompt", "スライド間隔", "3"), "");
  EXPECT_EQ(InputBox("prompt", "スライド間隔", "3"), "") << "nothing scripted: Cancel";
  EXPECT_EQ(dialogs.Calls()[0].defaultText, "3");
  EXPECT_EQ(dialogs.Calls()[0].kind, DialogKind::kInputBox);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(Dialogs, FileChoosersRecordTheirFilterAndMayBeCancelled) {
  ScriptedDialogs dialogs;
  dialogs.AnswerText("/tmp/show.kvz");
  dialogs.AnswerCancel();
  auto opened = OpenFileDialog("ファイルを開く", "KVZ (*.kvz)|*.kvz", "last.kvz", "/tmp");
  auto saved = SaveFileDialog("ファイルの保存", "KVZ (*.kvz)|*.kvz");
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(*opened, "/tmp/show.kvz");
  EXPECT_FALSE(saved.has_value());
  const auto calls = dialogs.CallsOf(DialogKind::kOpenFile);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].filter, "KVZ (*.kvz)|*.kvz");
  EXPECT_EQ(calls[0].initialFile, "last.kvz");
  EXPECT_EQ(calls[0].initialDir, "/tmp");
  EXPECT_EQ(dialogs.CallsOf(DialogKind::kSaveFile)[0].title, "ファイルの保存");
}

TEST(Dialogs, ActionRunsWhenTheDialogOpens) {
  ScriptedDialogs dialogs;
  QString seen;
  dialogs.OnNextCall([&](const DialogCall& c) { seen = c.text; });
  MsgBox("hello");
  EXPECT_EQ(seen, "hello");
}

TEST(Dialogs, WithoutAResponderOffscreenNothingBlocks) {
  EXPECT_EQ(MsgBox("x", kButtonsYesNo + kDefaultButton2), kAnswerNo);
  EXPECT_EQ(InputBox("p"), "");
  EXPECT_FALSE(OpenFileDialog("t", "All|*.*").has_value());
}

TEST(Dialogs, FilterConversion) {
  struct {
    const char* barSeparated;
    const char* qt;
  } cases[] = {
      {"KVZ (*.kvz)|*.kvz", "KVZ (*.kvz)"},
      {"画像|*.jpg;*.bmp|全て|*.*", "画像 (*.jpg *.bmp);;全て (*.*)"},
      // The program's own filters name their patterns once.
      {"ｽﾗｲﾄﾞFiles (*.kvz)|*.kvz|すべてのﾌｧｲﾙ(*.*)|*.*", "ｽﾗｲﾄﾞFiles (*.kvz);;すべてのﾌｧｲﾙ(*.*)"},
      {"画像(*.jpg;*.bmp)|*.jpg;*.bmp", "画像(*.jpg *.bmp)"},
      // Parentheses that do not hold the patterns: Qt would read them as patterns.
      {"KVZ (v2)|*.kvz", "KVZ (v2) (*.kvz)"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToQtFilter(QString::fromUtf8(c.barSeparated)), QString::fromUtf8(c.qt));
}

// ---- real dialogs ---------------------------------------------------------------------

// Real dialogs open for the test's lifetime; `inspect` runs on the first modal dialog that
// appears and answers it.
class RealDialogs {
 public:
  explicit RealDialogs(std::function<void(QWidget*)> inspect) : inspect_(std::move(inspect)) {
    ShowRealDialogsOffscreen(true);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || !dialog->isVisible()) return;
      poll_.stop();
      inspect_(dialog);
      ++seen_;
      // A failed check above must not leave the test waiting on the dialog.
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    poll_.start(10);
  }
  ~RealDialogs() { ShowRealDialogsOffscreen(false); }
  int Seen() const { return seen_; }

 private:
  std::function<void(QWidget*)> inspect_;
  QTimer poll_;
  int seen_ = 0;
};

struct ButtonsCase {
  int flags;
  std::vector<std::pair<QMessageBox::StandardButton, const char*>> texts;
  QMessageBox::StandardButton click;
  int answer;
};

class MsgBoxButtonsTest : public ::testing::TestWithParam<ButtonsCase> {};

// The mnemonic in "はい(&Y)" shows as はい(Y) with Y as its key, as in the system's own
// Japanese message boxes.
TEST_P(MsgBoxButtonsTest, RealBoxButtonsReadJapanese) {
  const ButtonsCase& c = GetParam();
  RealDialogs real([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.texts.size()));
    for (const auto& [button, text] : c.texts) {
      ASSERT_NE(box->button(button), nullptr) << text;
      EXPECT_EQ(box->button(button)->text().toStdString(), text);
    }
    box->button(c.click)->click();
  });
  EXPECT_EQ(MsgBox("上書きしますか？", c.flags), c.answer);
  EXPECT_EQ(real.Seen(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MsgBoxButtonsTest,
    ::testing::Values(ButtonsCase{kButtonsYesNo + kIconQuestion,
                                  {{QMessageBox::Yes, "はい(&Y)"}, {QMessageBox::No, "いいえ(&N)"}},
                                  QMessageBox::No,
                                  kAnswerNo},
                      ButtonsCase{kButtonsYesNoCancel + kIconExclamation,
                                  {{QMessageBox::Yes, "はい(&Y)"},
                                   {QMessageBox::No, "いいえ(&N)"},
                                   {QMessageBox::Cancel, "キャンセル"}},
                                  QMessageBox::Cancel,
                                  kAnswerCancel},
                      ButtonsCase{kButtonsOkCancel,
                                  {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "キャンセル"}},
                                  QMessageBox::Ok,
                                  kAnswerOk},
                      ButtonsCase{kButtonsAbortRetryIgnore + kIconCritical,
                                  {{QMessageBox::Abort, "中止"},
                                   {QMessageBox::Retry, "再試行"},
                                   {QMessageBox::Ignore, "無視"}},
                                  QMessageBox::Retry,
                                  kAnswerRetry}));

TEST(RealDialogs, InputBoxButtonsReadJapanese) {
  RealDialogs real([](QWidget* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(), "OK");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
    buttons->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(InputBox("スライド間隔（秒）を設定してください。", {}, "3"), "");
  EXPECT_EQ(real.Seen(), 1);
}

TEST(RealDialogs, FileChoosersReadJapanese) {
  struct {
    const char* accept;
    std::function<std::optional<QString>()> open;
  } cases[] = {
      {"開く(&O)", [] { return OpenFileDialog("ファイルを開く", "KVZ|*.kvz", {}, "/tmp"); }},
      {"保存(&S)", [] { return SaveFileDialog("ファイルの保存", "KVZ|*.kvz", {}, "/tmp"); }},
  };
  for (const auto& c : cases) {
    RealDialogs real([&](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(chooser, nullptr);
      auto label = [&](const char* name) {
        auto* l = chooser->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text().toStdString() : std::string("(none)");
      };
      EXPECT_EQ(label("lookInLabel"), "アドレス:");
      EXPECT_EQ(label("fileNameLabel"), "ファイル名(&N):");
      EXPECT_EQ(label("fileTypeLabel"), "ファイルの種類:");
      auto* buttons = chooser->findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      const auto accept = chooser->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                           : QDialogButtonBox::Save;
      ASSERT_NE(buttons->button(accept), nullptr);
      EXPECT_EQ(buttons->button(accept)->text().toStdString(), c.accept);
      EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "キャンセル");
      chooser->reject();
    });
    EXPECT_FALSE(c.open().has_value()) << c.accept;
    EXPECT_EQ(real.Seen(), 1) << c.accept;
  }
}

// The list of a chooser once it holds `rows` rows: the folder is read in the background,
// and its rows come after the dialog shows.
QTreeView* ListOfChooser(QWidget* dialog, int rows) {
  auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return nullptr;
  QElapsedTimer hang;
  hang.start();
  while (view->model()->rowCount(view->rootIndex()) < rows &&
         hang.elapsed() < test_support::kHangMs)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  QApplication::processEvents();
  return view;
}

// The list of a chooser reads Japanese: its type, size and date columns as well as Qt's
// translated headers, for a folder and a file, in the file chooser and the folder chooser.
TEST(RealDialogs, FileChooserListsReadJapanese) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  QFile file(dir.filePath(QStringLiteral("a.kvz")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray(5000, 'x')), 5000);
  file.close();
  // A morning time: the hour has one digit in the Japanese short format.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 5), QTime(3, 7)),
                               QFileDevice::FileModificationTime));
  file.close();
  const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
  struct {
    const char* name;
    std::function<std::optional<QString>()> open;
    int rows;  // the folder chooser lists folders only
  } cases[] = {
      {"file",
       [&] {
         return OpenFileDialog("ファイルを開く", "ｽﾗｲﾄﾞFiles (*.kvz)|*.kvz|すべてのﾌｧｲﾙ(*.*)|*.*",
                               {}, dir.path());
       },
       2},
      {"folder", [&] { return FolderDialog("フォルダの選択", dir.path()); }, 1},
  };
  for (const auto& c : cases) {
    RealDialogs real([&](QWidget* dialog) {
      QTreeView* view = ListOfChooser(dialog, c.rows);
      ASSERT_NE(view, nullptr);
      const QAbstractItemModel* m = view->model();
      const QModelIndex root = view->rootIndex();
      ASSERT_EQ(m->rowCount(root), c.rows) << c.name;
      for (int col = 0; col < 4; ++col) {
        const QString header = m->headerData(col, Qt::Horizontal).toString();
        EXPECT_FALSE(header.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << c.name << ": " << header.toStdString();
      }
      for (int row = 0; row < m->rowCount(root); ++row) {
        auto cell = [&](int col) { return m->index(row, col, root).data().toString(); };
        const QString name = cell(0);
        if (name == QLatin1String("sub")) {
          EXPECT_EQ(cell(1), QString());
          EXPECT_EQ(cell(2).toStdString(), "フォルダー");
        } else {
          EXPECT_EQ(name, QStringLiteral("a.kvz"));
          EXPECT_EQ(cell(1).toStdString(), "4.88 KB");
          EXPECT_EQ(cell(2).toStdString(), "KVZ ファイル");
          EXPECT_EQ(cell(3).toStdString(), "2024/01/05 3:07");
        }
        EXPECT_TRUE(date.match(cell(3)).hasMatch()) << cell(3).toStdString();
      }
      if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          types && c.rows == 2) {
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0).toStdString(), "ｽﾗｲﾄﾞFiles (*.kvz)");
        EXPECT_EQ(types->itemText(1).toStdString(), "すべてのﾌｧｲﾙ(*.*)");
      }
    });
    EXPECT_FALSE(c.open().has_value()) << c.name;
    EXPECT_EQ(real.Seen(), 1) << c.name;
  }
}

// Every column of a chooser's list reads whole at the chooser's first size: each as wide as
// its widest text and its heading, all four side by side in the list.
TEST(RealDialogs, ChooserColumnsShowTheirWholeTextsAtTheFirstSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("フォルダー一")));
  QFile file(dir.filePath(QStringLiteral("商品_21.jpeg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(QByteArray(1048000, 'x')), 1048000);
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(15, 22)),
                               QFileDevice::FileModificationTime));
  file.close();
  struct {
    const char* name;
    std::function<std::optional<QString>()> open;
    int rows;
  } cases[] = {
      {"open",
       [&] { return OpenFileDialog("ファイルを開く", "すべてのﾌｧｲﾙ(*.*)|*.*", {}, dir.path()); },
       2},
      {"save",
       [&] {
         return SaveFileDialog("スライドショー　ファイルの保存", "すべてのﾌｧｲﾙ(*.*)|*.*", {},
                               dir.path());
       },
       2},
      {"folder", [&] { return FolderDialog("フォルダの選択", dir.path()); }, 1},
  };
  for (const auto& c : cases) {
    RealDialogs real([&](QWidget* dialog) {
      QTreeView* view = ListOfChooser(dialog, c.rows);
      ASSERT_NE(view, nullptr);
      const QAbstractItemModel* m = view->model();
      const QModelIndex root = view->rootIndex();
      ASSERT_EQ(m->rowCount(root), c.rows) << c.name;
      const QHeaderView* header = view->header();
      const QFontMetrics cells = view->fontMetrics();
      const QFontMetrics headings = header->fontMetrics();
      for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(std::string(c.name) + " column " + std::to_string(col));
        const int width = header->sectionSize(col);
        EXPECT_LT(headings.horizontalAdvance(m->headerData(col, Qt::Horizontal).toString()), width);
        for (int row = 0; row < m->rowCount(root); ++row) {
          const QString text = m->index(row, col, root).data().toString();
          // The name column's cells begin with an icon.
          const int room = col == 0 ? width - view->iconSize().width() : width;
          EXPECT_LT(cells.horizontalAdvance(text), room) << text.toStdString();
        }
        EXPECT_LE(header->sectionViewportPosition(col) + width, view->viewport()->width())
            << "the column lies inside the list";
      }
    });
    EXPECT_FALSE(c.open().has_value()) << c.name;
    EXPECT_EQ(real.Seen(), 1) << c.name;
  }
}

// The window manager cuts a title wider than its window: a box is as wide as its title and
// the frame's icon and buttons beside it, the chooser's own question before overwriting a
// file too.
TEST(RealDialogs, BoxesAreWideEnoughForTheirTitles) {
  const QString title = QStringLiteral("スライドショー　ファイルの保存");
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + 100;

  {
    RealDialogs real([&](QWidget* dialog) {
      EXPECT_GE(dialog->width(), titleWidth);
      ASSERT_NE(qobject_cast<QMessageBox*>(dialog), nullptr);
      static_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox("上書き?", kButtonsYesNo, title), kAnswerNo);
    EXPECT_EQ(real.Seen(), 1);
  }

  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("a.kvz")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  int questions = 0;
  RealDialogs real([&](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      poll.stop();
      ++questions;
      EXPECT_EQ(box->windowTitle(), title);
      EXPECT_GE(box->width(), titleWidth);
      box->reject();
      if (box->isVisible()) box->button(QMessageBox::No)->click();
    });
    poll.start(10);
    // The name typed into the name box once the chooser is the active window, as a user
    // finds it. Not selectFile(): it leaves a name box that has the keyboard as it is, and
    // whether the chooser's activation (which gives the name box the keyboard) has come by
    // then depends on the machine's load; the chooser then reads its folder as the name.
    ASSERT_TRUE(test_support::WaitFor([&] { return chooser->isActiveWindow(); }))
        << "the chooser never became the active window";
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    name->insert(QStringLiteral("a.kvz"));
    // What the chooser's accept reads: a.kvz in the folder shown, whether the list the
    // chooser fills on another thread has its row yet or not.
    const QStringList chosen = chooser->selectedFiles();
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_EQ(QFileInfo(chosen.first()).canonicalFilePath().toStdString(),
              QFileInfo(file.fileName()).canonicalFilePath().toStdString());
    static_cast<QDialog*>(chooser)->accept();  // the chooser's own accept, public on QDialog
    poll.stop();
    chooser->reject();
  });
  EXPECT_FALSE(SaveFileDialog(title, "KVZ|*.kvz", {}, dir.path()).has_value());
  EXPECT_EQ(real.Seen(), 1);
  EXPECT_EQ(questions, 1) << "the chooser asked before overwriting";
}

// A path typed into a chooser's name box opens no list of completions over the chooser, in
// every kind of chooser, and the chooser takes the typed name. On a desktop that list takes
// the keyboard as it opens and gives it back as it closes; keys typed ahead on a busy
// machine then reached the box while it counted as not having the keyboard, and the
// chooser took a file or folder the path passed on the way instead of the name.
TEST(RealDialogs, APathTypedIntoTheNameBoxOpensNoListAndIsTaken) {
  QTemporaryDir dir;
  const QString d = dir.path();
  ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("ab/cd")));
  for (const char* name : {"a.kvz", "ab.kvz"}) {
    QFile file(d + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct {
    const char* what;
    std::function<std::optional<QString>()> open;
    int rows;  // what the chooser lists of the folder once it has read it
    QString typed;
  } cases[] = {
      {"save", [&] { return SaveFileDialog("ファイルの保存", "KVZ|*.kvz", {}, d); }, 3,
       d + QStringLiteral("/ab/new.kvz")},
      {"open", [&] { return OpenFileDialog("ファイルを開く", "KVZ|*.kvz", {}, d); }, 3,
       d + QStringLiteral("/ab.kvz")},
      {"folder", [&] { return FolderDialog("フォルダの選択", d); }, 1,
       d + QStringLiteral("/ab/cd")},
  };
  for (const auto& c : cases) {
    bool listOpened = false;
    RealDialogs real([&](QWidget* dialog) {
      // The folder read first: a list of completions would open as soon as the typed path
      // names some of its rows.
      ASSERT_NE(ListOfChooser(dialog, c.rows), nullptr);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->clear();
      auto key = [&](int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(name, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(name, &release);
      };
      for (const QChar ch : c.typed) {
        key(Qt::Key_unknown, QString(ch));
        listOpened = listOpened || QApplication::activePopupWidget() != nullptr;
      }
      ASSERT_EQ(name->text(), c.typed) << c.what;
      key(Qt::Key_Return, QStringLiteral("\r"));
    });
    const std::optional<QString> chosen = c.open();
    EXPECT_EQ(real.Seen(), 1) << c.what;
    EXPECT_FALSE(listOpened) << c.what << ": a list of completions opened";
    ASSERT_TRUE(chosen.has_value()) << c.what << ": the chooser stayed open";
    EXPECT_EQ(QDir::cleanPath(*chosen).toStdString(), c.typed.toStdString()) << c.what;
  }
}

TEST(FileListText, ReadsJapanese) {
  QTemporaryDir dir;
  QFile small(dir.filePath(QStringLiteral("note")));
  ASSERT_TRUE(small.open(QIODevice::WriteOnly));
  ASSERT_EQ(small.write("12345"), 5);
  small.close();
  const QFileInfo info(small.fileName());
  EXPECT_EQ(FileListText(info, 1).toStdString(), "5 バイト");
  EXPECT_EQ(FileListText(info, 2).toStdString(), "ファイル");
}

}  // namespace
