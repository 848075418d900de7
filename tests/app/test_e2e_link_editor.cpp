// End to end: the link-list editor under a window manager, opened by a click on its menu
// title "KVZリンク(U)". The first click in it acts; a one-file run from it covers it with
// the show, which takes the keyboard, so that Esc ends the show and brings the editor back.
// A name no list file can hold is refused by each way into its list (a click, "一括選択",
// a drop from another program), and the rest is saved and read back by the next run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/link_settings_file.h"
#include "core/lists.h"
#include "core/services.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "schedule/link_list_editor.h"
#include "tests/support/desktop.h"
#include "tests/support/desktop_hand.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/program_desktop.h"
#include "tests/support/slide_list_steps.h"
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

using Desktop = test_support::ProgramDesktop;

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
  const int menuBar = test_support::MenuBarHeight(area);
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

// ---- names no list file can hold, by each way into the link list ----------------------------

// The ways a user adds the folder's files: both rows clicked, "一括選択", or both dropped on
// the list from another program.
using AddLinks =
    std::function<void(Desktop&, const test_support::SlideListSteps&, const QStringList& files)>;

// A click on the first file (a.kvz), then on the row below it (café.kvz).
void ClickBothFiles(Desktop&, const test_support::SlideListSteps& steps, const QStringList&) {
  int firstText = -1;
  const QImage listed = steps.Shot(steps.files);
  firstText = test_support::FirstRowWith(listed, test_support::Dark);
  ASSERT_GE(firstText, 0) << "the file list shows no file";
  ASSERT_TRUE(steps.ClickFileRow(firstText + 3));
  const auto [top, bottom] = test_support::SelectedRows(steps.Changed(steps.files, listed));
  ASSERT_GE(top, 0) << "the file list marks no row";
  ASSERT_TRUE(steps.ClickFileRow(bottom + (bottom - top) / 2 + 1));
}

// "一括選択" (600, 1220 twips above the window's bottom, 1335 x 495): the lowest dark row
// of its column is its caption, nothing else lies under it.
void AddAllFiles(Desktop& d, const test_support::SlideListSteps& steps, const QStringList&) {
  const QRect column(steps.editorArea.x() + Px(600) + 8, steps.editorArea.y() + Px(4000),
                     Px(1335) - 16, steps.editorArea.height() - Px(4000));
  const QImage strip = steps.Shot(column);
  int caption = -1;
  for (int y = strip.height() - 1; y >= 0 && caption < 0; --y)
    for (int x = 0; x < strip.width() && caption < 0; ++x)
      if (test_support::Dark(strip.pixel(x, y))) caption = y;
  ASSERT_GE(caption, 0) << "no button caption under the file list";
  ASSERT_TRUE(ClickIn(d.Env(), steps.editor, Px(600) + Px(1335) / 2, Px(4000) + caption - 5));
}

// Both files dragged from another program and dropped on the list (2640, 480 twips).
void DropBothFiles(Desktop& d, const test_support::SlideListSteps& steps,
                   const QStringList& files) {
  ASSERT_TRUE(d.Drag(files).DropOn(steps.editor, Px(2640) + 60, Px(480) + 60));
}

class LinkEditorWays : public ::testing::TestWithParam<std::pair<const char*, AddLinks>> {};

// "a.kvz" and "café.kvz" (é is not in code page 932) come in: the refusal's message comes
// (what it says the unit tests read), a.kvz goes in. "繰り返し" and "ｵｰﾄｽﾀｰﾄ" ticked, "保存" to a
// link-list file, "終了" and the exit: the link settings file holds them and a.kvz. The next start
// reads them back: the link run starts by itself with a.kvz's slide, and its exit writes the same
// file.
TEST_P(LinkEditorWays, RefuseANameNoListFileCanHoldAndTheRestSavesAndComesBack) {
  SKIP_WITHOUT_DESKTOP();
  QTemporaryDir dataHome;
  const QString appFolder = AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString shows = QDir::cleanPath(dataHome.path() + QStringLiteral("/shows"));
  ASSERT_TRUE(QDir().mkpath(shows));
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(kSlide);
  const QString slide = dataHome.path() + QStringLiteral("/a.png");
  ASSERT_TRUE(picture.save(slide));
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 60;
  const QString good = test_support::SaveShowOf(shows + QStringLiteral("/a.kvz"), {slide});
  const QString refused = shows + QStringLiteral("/café.kvz");
  ASSERT_TRUE(QFile::copy(good, refused));
  // No notice before the full-screen start.
  test_support::EarlierRunSettings(appFolder);
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();

  Desktop d(dataHome);
  ASSERT_TRUE(d.Start());
  const QString main = d.MainWindow();
  ASSERT_FALSE(main.isEmpty()) << "no main window";
  const QString editor = OpenLinkEditorByItsTitle(d, main);
  ASSERT_FALSE(editor.isEmpty()) << "the link-list editor did not open";
  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), editor}));
  // "繰り返し" (8100, 3600) and "ｵｰﾄｽﾀｰﾄ" (8100, 3960), whose tick says when it will act
  // (the editor shown and not left since).
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(8100) + 30, Px(3600) + 8));
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(8100) + 30, Px(3960) + 8));
  ASSERT_TRUE(d.Answer(QStringLiteral("ＫＶＺリンクオートスタートあり")));
  const test_support::SlideListSteps steps = d.Steps(editor);
  ASSERT_FALSE(steps.WalkTo(shows).isNull()) << "the file list did not show the folder";
  GetParam().second(d, steps, {good, refused});
  EXPECT_TRUE(d.Refused()) << "no refusal of " << refused.toStdString();

  // "保存" (7920, 1920, 1215 x 495): the file dialog takes a whole path.
  const QString usl = dataHome.path() + QStringLiteral("/links.usl");
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(7920 + 1215 / 2), Px(1920 + 495 / 2)));
  const QString dialog =
      FindWindow(d.Env(), QStringLiteral("^ＫＶＺリンク　ファイルの保存$"), d.Ended());
  ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
  ASSERT_TRUE(test_support::TypeInto(d.Env(), dialog, usl, d.Ended()));
  ASSERT_TRUE(XDo(d.Env(), {QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(test_support::WaitGone(d.Env(), dialog, d.Ended())) << "the dialog stayed";
  ASSERT_TRUE(PollUntil([&] { return QFile::exists(usl); }, kHangMs)) << "no link-list file";
  ASSERT_TRUE(ClickIn(d.Env(), editor, Px(7920 + 1215 / 2), Px(720 + 495 / 2)));  // "終了"
  ASSERT_TRUE(test_support::WaitGone(d.Env(), editor, d.Ended())) << "終了 did not close it";
  ASSERT_TRUE(d.Terminate()) << "the exit did not save the link settings";

  const QString settings = appFolder + QStringLiteral("uautst.dat");
  const QByteArray saved = test_support::ReadBytes(settings);
  EXPECT_EQ(saved, "KVZV3\r\n 1 \r\n 1 \r\n 0 \r\n" + QFile::encodeName(usl) + "\r\n 1 \r\n" +
                       QFile::encodeName(good) + "\r\n");

  // The next start: the link run starts by itself with a.kvz's slide over the screen.
  ASSERT_TRUE(d.StartAgain());
  const bool shown = PollUntil(
      [&] {
        const QImage screen = d.Screen();
        return !screen.isNull() && test_support::Covered(screen, kSlide, 6) > 0.02 &&
               test_support::Covered(screen, kSlide, 6) +
                       test_support::Covered(screen, qRgb(0, 0, 0), 6) >
                   0.99;
      },
      kHangMs);
  EXPECT_TRUE(shown) << "the link run did not start by itself with a.kvz";
  const QString screen = FindWindow(d.Env(), QStringLiteral("^Slide Screen$"), d.Ended());
  ASSERT_FALSE(screen.isEmpty()) << "no show window";
  ASSERT_TRUE(KeysIn(d.Env(), screen, {QStringLiteral("Escape")}));
  ASSERT_TRUE(test_support::WaitGone(d.Env(), screen, d.Ended())) << "Esc did not end the show";
  ASSERT_TRUE(d.Terminate());
  EXPECT_EQ(test_support::ReadBytes(settings), saved)
      << "the options or the list did not come back";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, LinkEditorWays,
                         ::testing::Values(std::pair<const char*, AddLinks>{"Click",
                                                                            ClickBothFiles},
                                           std::pair<const char*, AddLinks>{"AddAll", AddAllFiles},
                                           std::pair<const char*, AddLinks>{"Drop", DropBothFiles}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
