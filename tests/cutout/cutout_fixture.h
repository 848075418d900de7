#pragma once
// A fixture for the cut-out window: the main window loaded, one picture made by the test and
// selected in the slide list window, every dialog answered by a script, and the window
// loaded (hidden) on that picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/point_file.h"
#include "core/services.h"
#include "core/startup.h"
#include "core/state.h"
#include "cutout/cutout_window.h"
#include "cutout/cutout_window_support.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/files.h"
#include "tests/support/input.h"
#include "tests/support/pictures.h"
#include "tests/support/show_setup.h"
#include "tests/support/wait.h"

namespace cutout_test {

using platform::DialogKind;

inline const QColor kPictureColour(40, 90, 200);

class CutoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetProgramEndHandler([](core::ProgramEnd) {});
    CloseCutout();
    test_support::MainWindowForShows();
    core::ResetServices();
    cutout::RegisterServices();
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    editor.slideList.Clear();
    editor.scheduleList.Clear();
    ASSERT_TRUE(dir_.isValid());
  }

  void TearDown() override {
    // A slide preview still on its way arrives within the test whose row click asked for it.
    if (listeditor::SlideListWindow* list = listeditor::SlideListWindowIfLoaded())
      EXPECT_TRUE(test_support::WaitFor([list] { return !list->PreviewPending(); }));
    CloseCutout();
    core::ResetServices();
    platform::SetScreenMousePointer(0);
    core::ResetAllState();
  }

  static void CloseCutout() {
    if (cutout::CutoutWindow* w = cutout::CutoutWindowIfLoaded()) {
      w->PlotEdited = false;  // no closing question
      w->Unload();
    }
    platform::DestroyPendingNow();
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A picture of w x h in one colour; "JPEG", "PNG", "BMP", "TIFF". A JPEG with an
  // orientation other than 1 carries it in an EXIF segment.
  QString MakePicture(const QString& name, int w, int h, const char* format = "JPEG",
                      int orientation = 1) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPictureColour);
    const QString path = Path(name);
    if (orientation != 1) {
      test_support::WriteBytes(path, test_support::JpegWithOrientation(image, orientation));
    } else {
      EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    }
    return path;
  }

  // The slide list window holding the one picture, selected, its preview made: the preview
  // reads the picture on the workers, and a test's own folder (a small disk) may be gone
  // before the fixture's end.
  static void SelectSlide(const QString& path) {
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    editor.slideList.Clear();
    editor.scheduleList.Clear();
    editor.slideList.AddItem(path);
    editor.scheduleList.AddItem(QString(30, u' '));
    editor.slideList.SetListIndex(0);
    EXPECT_TRUE(test_support::WaitFor([&editor] { return !editor.PreviewPending(); }));
  }

  static QString SlideEntry() { return listeditor::slideListWindow().slideList.List(0); }

  // Loads the window on the picture; nullptr when the load refused it.
  static cutout::CutoutWindow* Open(const QString& picture) {
    SelectSlide(picture);
    cutout::cutoutWindow();
    return cutout::CutoutWindowIfLoaded();
  }

  // The titles of the dialogs so far, in order.
  QStringList Titles() const {
    QStringList titles;
    for (const auto& call : dialogs_.Calls()) titles << call.title;
    return titles;
  }

  QStringList Names() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

  // The first steps of "マクロ生成" alone: the outline into the slot's point file, which
  // then counts as saved. The generation's patterns and macro file have tests of their own.
  static void SaveOutline(cutout::CutoutWindow& f) {
    if (f.SavePlotToPointFile()) f.PlotEdited = false;
  }

  // A mouse press and release on the picture at (x, y), as the user makes it.
  static void Press(cutout::CutoutWindow& f, int x, int y) {
    test_support::ClickAt(&f.plotPicture, QPointF(x, y));
  }

  static QPolygon Plot(const cutout::CutoutWindow& f) { return f.PlottedPoints(); }

  // A point file written as a user's editor would leave it (code page 932, CR LF).
  QString PointFile(const QString& name, const QStringList& lines) {
    const QString path = Path(name);
    test_support::WriteBytes(
        path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return path;
  }

  platform::ScriptedDialogs dialogs_;
  QTemporaryDir dir_;
};

}  // namespace cutout_test
