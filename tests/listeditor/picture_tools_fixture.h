#pragma once
// A fixture for the picture tools: the main window loaded, the slide list committed and held
// by the slide list window, pictures made by the test in folders of the case's own, and
// every dialog answered by a script.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "listeditor/conversion_copy_window.h"
#include "listeditor/copy_move_dialog.h"
#include "listeditor/four_up_view.h"
#include "listeditor/picture_tools.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/files.h"
#include "tests/support/show_setup.h"
#include "tests/support/wait.h"
#include "tests/support/windows.h"

namespace picture_tools_test {

using test_support::ReadBytes;
using test_support::WaitFor;

// A tmpfs mounted over a folder of its own: small enough to fill, or made read-only after
// the case has put its files in. Only root can mount; cases skip otherwise.
class Mount {
 public:
  explicit Mount(int kilobytes) {
    if (geteuid() != 0) return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = mount("tmpfs", Native(), "tmpfs", 0, options.constData()) == 0;
  }
  ~Mount() {
    if (mounted_) umount2(Native(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  bool Mounted() const { return mounted_; }
  QString Path() const { return dir_.path(); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  bool MakeReadOnly() {
    return mounted_ && mount("tmpfs", Native(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  void Fill() const {
    QFile f(Path(QStringLiteral("filler")));
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
  }

 private:
  const char* Native() const {
    native_ = QFile::encodeName(dir_.path());
    return native_.constData();
  }
  QTemporaryDir dir_;
  mutable QByteArray native_;
  bool mounted_ = false;
};

class PictureToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetProgramEndHandler([](core::ProgramEnd) {});
    CloseTools();
    core::MainWindow& main = test_support::MainWindowForShows();
    test_support::QuietShow(/*controlBoxOff=*/1, /*sizeAdjustMode=*/1);
    core::Paths().AppFolder = appFolder_.path() + QStringLiteral("/");
    core::ResetServices();
    listeditor::RegisterPictureToolServices();
    listeditor::ResetFourUpState();
    main.slideListButton.SetEnabled(true);
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    editor.slideList.Clear();
    editor.scheduleList.Clear();
    editor.clickGuardTimer.SetEnabled(false);
    ASSERT_TRUE(src_.isValid() && dst_.isValid());
  }

  void TearDown() override {
    CloseTools();
    test_support::CloseShowWindows();
    if (core::MainWindow* mainWin = core::MainWindowIfLoaded())
      mainWin->slideTimer.SetEnabled(false);
    core::ResetServices();
    platform::SetScreenMousePointer(0);
    core::ResetAllState();
  }

  static void CloseTools() {
    if (auto* w = listeditor::CopyMoveDialogIfLoaded()) w->Unload();
    if (auto* w = listeditor::ConversionCopyWindowIfLoaded()) w->Unload();
    if (auto* w = listeditor::FourUpViewIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
  }

  // A picture file of w x h in one colour; `format` as Qt names it ("JPEG", "PNG", "BMP").
  static QString MakePicture(const QString& path, int w, int h, const char* format = "JPEG",
                             QColor colour = QColor(200, 40, 40)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
  }

  // The slide list committed and held by the slide list window; records default to blanks.
  static void SetSlides(const QStringList& paths, const QStringList& records = {}) {
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    editor.slideList.Clear();
    editor.scheduleList.Clear();
    core::ListState& lists = core::Lists();
    lists.SlidePaths.Erase();
    lists.SlideAddDateTimes.Erase();
    lists.SlideDeleteDateTimes.Erase();
    for (int i = 0; i < paths.size(); ++i) {
      const QString record = i < records.size() ? records[i] : QString(30, u' ');
      editor.slideList.AddItem(paths[i]);
      editor.scheduleList.AddItem(record);
      lists.SlidePaths[i + 1] = paths[i];
      lists.SlideAddDateTimes[i + 1] = core::ScheduleAddMoment(record);
      lists.SlideDeleteDateTimes[i + 1] = core::ScheduleDeleteMoment(record);
    }
    lists.SlideEndIndex = static_cast<short>(paths.size() + 1);
  }

  static QStringList EditorPaths() { return listeditor::slideListWindow().slideList.Items(); }
  static QStringList CommittedPaths() {
    QStringList paths;
    const core::ListState& lists = core::Lists();
    for (int i = 1; i < lists.SlideEndIndex; ++i) paths << lists.SlidePaths[i];
    return paths;
  }

  // The names in a folder, sorted.
  static QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

  // Opens the four-up view from the menu and waits until its first page is drawn.
  static listeditor::FourUpView& OpenView() {
    listeditor::OpenFourUpView();
    listeditor::FourUpView& view = listeditor::fourUpView();
    EXPECT_TRUE(WaitForPage(view));
    return view;
  }

  static bool WaitForPage(listeditor::FourUpView& view) {
    return WaitFor([&view] {
      return core::Flags().FourUpViewOpen && view.CellsDrawn == 4 && !view.drawTimer.Enabled();
    });
  }

  // A left click on a cell, with `act` run on the copy dialog once it is up and activated.
  static void LeftClickThen(listeditor::FourUpView& view, int cell,
                            const std::function<void(listeditor::CopyMoveDialog&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      listeditor::CopyMoveDialog& dialog = listeditor::copyMoveDialog();
      EXPECT_TRUE(WaitFor([&dialog] { return dialog.isVisible(); }, 3000));
      platform::ProcessPendingEvents();
      platform::ProcessPendingEvents();
      act(dialog);
      ran = true;
      if (dialog.isVisible()) dialog.Hide();
    });
    view.onCellImageMouseDown(cell, 1, 0, 0, 0);
    EXPECT_TRUE(ran);
  }

  QStringList Titles() const {
    QStringList titles;
    for (const auto& call : dialogs_.Calls()) titles << call.title;
    return titles;
  }

  platform::ScriptedDialogs dialogs_;
  QTemporaryDir src_;
  QTemporaryDir dst_;
  QTemporaryDir appFolder_;
};

}  // namespace picture_tools_test
