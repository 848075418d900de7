// End to end: the slide list window's preview of a large picture, made while the list goes
// on answering. The real program under a virtual X server with a window manager; each step
// waits for what the screen shows of the one before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>

#include "core/settings_file.h"
#include "core/state.h"
#include "platform/cp932.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::AppFolderIn;
using test_support::ClickIn;
using test_support::MissingTool;
using test_support::ProgramEnvironment;
using test_support::SelectedRows;
using test_support::SlideListSteps;
using test_support::VirtualDisplay;
using test_support::XDo;

const QRgb kSmall = qRgb(30, 200, 60);

// A 24-megapixel picture of noise stored without compression: about a hundred megabytes
// that take the workers a while to decode.
bool SaveNoise(const QString& path) {
  QImage image(6000, 4000, QImage::Format_RGB32);
  quint32 noise = 2024;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = 0xff000000u | ((noise = noise * 1664525u + 1013904223u) >> 8);
  }
  return image.save(path, "PNG", 100);
}

class PreviewEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tool = MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"}))
      GTEST_SKIP() << tool << " is not installed";
    appFolder_ = AppFolderIn(dataHome_);
    ASSERT_FALSE(appFolder_.isEmpty());
    const QString pictures = QDir::cleanPath(dataHome_.path() + QStringLiteral("/pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    slides_ = {pictures + QStringLiteral("/large.png"), pictures + QStringLiteral("/small.png")};
    ASSERT_TRUE(SaveNoise(slides_[0]));
    QImage small(320, 240, QImage::Format_RGB32);
    small.fill(kSmall);
    ASSERT_TRUE(small.save(slides_[1]));
    // The list from an earlier run; a clicked row is previewed.
    core::ShowSettings& s = test_support::EarlierRunSettings(appFolder_);
    s.DblClickPicture = true;
    test_support::ListSlides(slides_);
    ASSERT_TRUE(core::SaveSettingsFile());
    test_support::ForgetSharedState();
    ASSERT_TRUE(x_.Start());
    ASSERT_TRUE(x_.StartWindowManager()) << qUtf8Printable(x_.Why());
    env_ = ProgramEnvironment(x_.Display(), dataHome_.path());
  }

  // The program ended by itself at the SIGTERM of a log-off (not by the alarm that ends a
  // held exit, status 1), its settings file whole with both rows.
  void ExpectEndedWithBothRows(QProcess& program) {
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(test_support::kHangMs)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << "the program ended by its alarm";
    const QString settings =
        platform::FromCp932(test_support::ReadBytes(appFolder_ + QStringLiteral("autstart.dat")));
    for (const QString& slide : slides_)
      EXPECT_TRUE(settings.contains(slide + QStringLiteral("\r\n"))) << slide.toStdString();
  }

  QTemporaryDir dataHome_;
  QTemporaryDir shots_;
  QString appFolder_;
  QStringList slides_;
  VirtualDisplay x_;
  QProcessEnvironment env_;
};

// A click on the large picture's row and, at once, the arrow key down to the small one: the
// list follows the key, and the preview ends showing the small picture.
TEST_F(PreviewEndToEnd, ALaterRowsPreviewReplacesALargePictureStillToCome) {
  SlideListSteps steps{x_, env_, shots_.filePath(QStringLiteral("shot.png"))};
  QProcess program;
  steps.ended = [&program] { return program.state() == QProcess::NotRunning; };
  ASSERT_TRUE(steps.StartAndOpen(program));
  const int listLeft = steps.slides.x() - steps.editorArea.x() + 60;
  const int listTop = steps.slides.y() - steps.editorArea.y();
  ASSERT_TRUE(ClickIn(env_, steps.editor, listLeft, listTop + 5));
  // The list shows the click's selection while the large picture is made.
  std::pair<int, int> clicked{-1, -1};
  ASSERT_TRUE(steps.Shows(steps.slides, [&clicked](const QImage& shot) {
    clicked = SelectedRows(shot);
    return clicked.first >= 0;
  })) << "the first row was not selected";
  ASSERT_TRUE(XDo(env_, {QStringLiteral("key"), QStringLiteral("Down")}));

  const QRect screen(0, 0, VirtualDisplay::kWidth, VirtualDisplay::kHeight);
  ASSERT_TRUE(steps.Shows(screen, [](const QImage& shot) {
    return test_support::Covered(shot, kSmall, 6) > 0.004;
  })) << "the small picture was not previewed";
  // The second row is the one selected: its selection lies below the first row's.
  const auto [first, last] = SelectedRows(steps.Shot(steps.slides));
  EXPECT_GE(first, clicked.second - 1) << "the selection is below the first row";
  EXPECT_GT(last, clicked.second);
  ExpectEndedWithBothRows(program);
}

// A log-off while the large picture's preview is made: the decode is held from its start
// until the program has gone, so the signal comes while it is made; the program ends by
// itself and its files are whole.
TEST_F(PreviewEndToEnd, ALogOffWhileAPreviewIsMadeEndsTheProgram) {
  const QString gate = shots_.filePath(QStringLiteral("decode-gate"));
  const QString reached = gate + QStringLiteral(".reached");
  env_.insert(QStringLiteral("SLIDESHOW_TEST_DECODE_GATE"), gate);
  SlideListSteps steps{x_, env_, shots_.filePath(QStringLiteral("shot.png"))};
  QProcess program;
  steps.ended = [&program] { return program.state() == QProcess::NotRunning; };
  ASSERT_TRUE(steps.StartAndOpen(program));
  ASSERT_FALSE(QFileInfo::exists(reached)) << "a picture was decoded before the row's click";
  const int listLeft = steps.slides.x() - steps.editorArea.x() + 60;
  const int listTop = steps.slides.y() - steps.editorArea.y();
  ASSERT_TRUE(ClickIn(env_, steps.editor, listLeft, listTop + 5));
  ASSERT_TRUE(test_support::PollUntil([&] { return QFileInfo::exists(reached) || steps.ended(); },
                                      test_support::kHangMs));
  ASSERT_TRUE(QFileInfo::exists(reached)) << "the preview's decode did not begin";
  ExpectEndedWithBothRows(program);  // the gate never opens: the decode is still held
}

}  // namespace
