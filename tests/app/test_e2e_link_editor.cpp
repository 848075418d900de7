// End to end: the link-list editor under a window manager, opened by a click on its menu
// title "KVZリンク(U)". The first click in it acts; a one-file run from it covers it with
// the show, which takes the keyboard, so that Esc ends the show and brings the editor back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "core/link_settings_file.h"
#include "core/lists.h"
#include "core/services.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "schedule/link_list_editor.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::ClickIn;
using test_support::FindWindow;
using test_support::KeysIn;
using test_support::MissingTool;
using test_support::PollUntil;
using test_support::ProgramEnvironment;
using test_support::Px;
using test_support::ScreenArea;
using test_support::StartProgram;
using test_support::VirtualDisplay;
using test_support::XDo;

constexpr int kHangMs = test_support::kHangMs;
const QRgb kSlide = qRgb(30, 200, 60);
// The editor's title, with or without a link-list file.
const QString kEditorTitle = QStringLiteral("^ＫＶＺリンク");

// The program on a virtual display with a window manager.
class Desktop {
 public:
  explicit Desktop(const QTemporaryDir& dataHome) : dataHome_(dataHome) {}

  bool Start() {
    if (!x_.Start()) return Failed("the virtual X server");
    if (!x_.StartWindowManager()) {
      ADD_FAILURE() << "the window manager did not start: " << qUtf8Printable(x_.Why());
      return false;
    }
    env_ = ProgramEnvironment(x_.Display(), dataHome_.path());
    if (!StartProgram(program_, QStringLiteral(SLIDESHOW_BIN), env_, {}))
      return Failed("the program");
    return true;
  }
  // The main window, once its title panel has come and gone.
  QString MainWindow() {
    const QString main = FindWindow(env_, QStringLiteral("スライドショー Ver"), Ended());
    if (main.isEmpty() || !test_support::WaitForTitlePanelToPass(x_, ShotPath(), program_, kHangMs))
      return {};
    return main;
  }
  std::function<bool()> Ended() {
    return [this] { return program_.state() != QProcess::Running || program_.waitForFinished(0); };
  }
  QImage Screen() const { return x_.Screenshot(ShotPath()); }
  // The name of the window that has the keyboard.
  QString Focused() const {
    QByteArray out;
    if (!XDo(env_, {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}, &out))
      return {};
    return QString::fromUtf8(out).trimmed();
  }
  bool Terminate() {
    program_.terminate();
    return program_.waitForFinished(kHangMs) && program_.exitCode() == 0;
  }
  const QProcessEnvironment& Env() const { return env_; }

 private:
  static bool Failed(const char* what) {
    ADD_FAILURE() << what << " did not start";
    return false;
  }
  QString ShotPath() const { return dataHome_.path() + QStringLiteral("/screen.png"); }

  const QTemporaryDir& dataHome_;
  VirtualDisplay x_;
  QProcessEnvironment env_;
  QProcess program_;
};

// The centre of every menu title on the main window's menu bar, left to right: runs of
// columns holding text, split where the gap between them is wider than a title's own.
std::vector<int> MenuTitleCentres(const QImage& bar) {
  std::vector<int> centres;
  int start = -1, last = -1;
  for (int x = 0; x < bar.width(); ++x) {
    bool text = false;
    for (int y = 0; y < bar.height() && !text; ++y) text = qGray(bar.pixel(x, y)) < 110;
    if (!text) continue;
    if (start >= 0 && x - last > 8) {
      centres.push_back((start + last) / 2);
      start = -1;
    }
    if (start < 0) start = x;
    last = x;
  }
  if (start >= 0) centres.push_back((start + last) / 2);
  return centres;
}

// A click on the main window's menu title "KVZリンク(U)", the fourth one shown (ファイル,
// 設定, 画面効果, KVZリンク, CD再生, 説明); the editor it opens, "" when none opened.
QString OpenLinkEditorByItsTitle(Desktop& d, const QString& main) {
  const QRect area = ScreenArea(d.Env(), main);
  // The menu bar takes what the window has above its designed inner height of 7524 twips.
  const int menuBar = area.height() - (7524 * 2 + 15) / 30;
  if (area.isEmpty() || menuBar < 10 || menuBar > 60) {
    ADD_FAILURE() << "no menu bar on the main window";
    return {};
  }
  // CD再生 is greyed out outside the CD sound mode: its text is not dark.
  const std::vector<int> titles =
      MenuTitleCentres(d.Screen().copy(area.x(), area.y(), area.width(), menuBar));
  if (titles.size() != 5 && titles.size() != 6) {
    ADD_FAILURE() << titles.size() << " menu titles found, not 5 or 6";
    return {};
  }
  if (!ClickIn(d.Env(), main, titles[3], menuBar / 2)) return {};
  return FindWindow(d.Env(), kEditorTitle, d.Ended());
}

// Settings of an earlier run in the program's folder; `links` in the link list.
void SaveEarlierRun(const QString& appFolder, const QStringList& links) {
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.FullStartConfirm = true;  // the notice before a full-screen start
  ASSERT_TRUE(core::SaveSettingsFile());
  core::Windows().LoadLinkList();
  core::LinkEditorList().Reset(links);
  core::SaveLinkSettingsFile();
  if (auto* editor = schedule::LinkListEditorIfLoaded()) editor->Unload();
  test_support::ForgetSharedState();
}

#define SKIP_WITHOUT_DESKTOP()                                                              \
  if (const char* tool = MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"})) \
  GTEST_SKIP() << tool << " is not installed"

// The editor opened from its menu title takes the first click: "終了" closes it at once.
TEST(EndToEnd, TheFirstClickInTheLinkEditorOpenedByItsMenuTitleActs) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(SaveEarlierRun(appFolder, {}));

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  const QString editor = OpenLinkEditorByItsTitle(d, main);
  ASSERT_FALSE(editor.isEmpty()) << "the link-list editor did not open";
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(7920 + 1215 / 2), Px(720 + 495 / 2)));  // "終了"
  EXPECT_TRUE(test_support::WaitGone(d.Env(), editor, d.Ended()))
      << "one click on 終了 did not close the editor";
  EXPECT_FALSE(FindWindow(d.Env(), QStringLiteral("スライドショー Ver"), d.Ended()).isEmpty())
      << "the main window did not come back";
  EXPECT_TRUE(d.Terminate());
}

// A double-click on the one entry, the notice answered: the show covers the whole screen,
// the editor included, and has the keyboard; Esc ends it and the editor is back.
TEST(EndToEnd, AOneFileRunFromTheLinkEditorCoversItAndEndsWithEsc) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  QStringList slides;
  for (const char* name : {"/a.png", "/b.png"}) {
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(kSlide);
    slides << dataHome.path() + QLatin1String(name);
    ASSERT_TRUE(picture.save(slides.last()));
  }
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.FullStartConfirm = true;
  s.SlideIntervalSeconds = 60;
  const QString show =
      test_support::SaveShowOf(dataHome.path() + QStringLiteral("/one.kvz"), slides);
  ASSERT_NO_FATAL_FAILURE(SaveEarlierRun(appFolder, {show}));

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  const QString editor = OpenLinkEditorByItsTitle(d, main);
  ASSERT_FALSE(editor.isEmpty()) << "the link-list editor did not open";
  // The entry: the list's first row (2640, 480 twips).
  ASSERT_TRUE(
      XDo(d.Env(), {QStringLiteral("mousemove"), QStringLiteral("--window"), editor,
                    QString::number(Px(2640) + 40), QString::number(Px(480) + 7),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
  const QString notice = FindWindow(d.Env(), QStringLiteral("^スライドショー$"), d.Ended());
  ASSERT_FALSE(notice.isEmpty()) << "no notice before the show";
  ASSERT_TRUE(KeysIn(d.Env(), notice, {QStringLiteral("Return")}));

  // The slide and the show's black around it cover the whole screen.
  const bool covered = PollUntil(
      [&] {
        const QImage screen = d.Screen();
        return !screen.isNull() && test_support::Covered(screen, kSlide, 6) +
                                           test_support::Covered(screen, qRgb(0, 0, 0), 6) >
                                       0.99;
      },
      kHangMs);
  EXPECT_TRUE(covered) << "the show does not cover the screen";
  QString focused;
  EXPECT_TRUE(PollUntil([&] { return (focused = d.Focused()) == "Slide Screen"; }, kHangMs))
      << "the keyboard is with " << focused.toStdString();
  const QString screen = FindWindow(d.Env(), QStringLiteral("^Slide Screen$"), d.Ended());
  ASSERT_FALSE(screen.isEmpty());

  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(test_support::WaitGone(d.Env(), screen, d.Ended())) << "Esc did not end the show";
  EXPECT_FALSE(FindWindow(d.Env(), kEditorTitle, d.Ended()).isEmpty())
      << "the editor did not come back";
  EXPECT_TRUE(d.Terminate());
}

}  // namespace
