// End to end: the slide list's selection, its preview and its per-row buttons agree. A click
// on a row previews its picture and turns the row's buttons on; a click on the empty part
// of the list below its last row takes the highlight away, and with it the picture and the
// buttons. The real program under a virtual X server with a window manager; each step waits
// for what the screen shows of the one before.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "tests/support/desktop.h"
#include "tests/support/earlier_run.h"
#include "tests/support/files.h"
#include "tests/support/slide_list_steps.h"
#include "tests/support/virtual_display.h"

namespace {

using test_support::SlideListSteps;
using test_support::VirtualDisplay;

const QRgb kRowPicture = qRgb(200, 40, 160);

// A button's caption drawn in the text colour: the button is on (an off button greys it).
bool CaptionDark(const QImage& button) {
  for (int y = 0; y < button.height(); ++y)
    for (int x = 0; x < button.width(); ++x)
      if (qGray(button.pixel(x, y)) < 80) return true;
  return false;
}

TEST(SlideSelectionEndToEnd, AClickBelowTheLastRowTakesThePreviewAndTheRowButtonsAway) {
  if (const char* tool =
          test_support::MissingTool({"Xvfb", "xdotool", "xwininfo", "import", "openbox"}))
    GTEST_SKIP() << tool << " is not installed";
  QTemporaryDir dataHome;
  QTemporaryDir shots;
  const QString appFolder = test_support::AppFolderIn(dataHome);
  ASSERT_FALSE(appFolder.isEmpty());
  const QString pictures = QDir::cleanPath(dataHome.path() + QStringLiteral("/pictures"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  const QStringList slides = {pictures + QStringLiteral("/first.png"),
                              pictures + QStringLiteral("/second.png")};
  for (const QString& path : slides) {
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(kRowPicture);
    ASSERT_TRUE(picture.save(path));
  }
  // The list of an earlier run; a clicked row is previewed.
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.DblClickPicture = true;
  test_support::ListSlides(slides);
  ASSERT_TRUE(core::SaveSettingsFile());
  test_support::ForgetSharedState();

  VirtualDisplay x;
  ASSERT_TRUE(x.Start());
  ASSERT_TRUE(x.StartWindowManager()) << qUtf8Printable(x.Why());
  const QProcessEnvironment env = test_support::ProgramEnvironment(x.Display(), dataHome.path());
  SlideListSteps steps{x, env, shots.filePath(QStringLiteral("shot.png"))};
  QProcess program;
  steps.ended = [&program] { return program.state() == QProcess::NotRunning; };
  ASSERT_TRUE(steps.StartAndOpen(program));

  // The buttons of a picture row ("ﾃｷｽﾄ編集", "切取ﾏｸﾛ生成", "連動録音", "連動音設定") and,
  // to tell an on button's look, "ﾃｷｽﾄ設定", which is always on.
  const QRect& w = steps.editorArea;
  const std::vector<std::pair<const char*, QRect>> rowButtons = {
      {"ﾃｷｽﾄ編集", test_support::OnScreen(w, 6480, 120, 1215, 495)},
      {"切取ﾏｸﾛ生成", test_support::OnScreen(w, 6480, 1920, 1215, 495)},
      {"連動録音", test_support::OnScreen(w, 7800, 120, 1215, 495)},
      {"連動音設定", test_support::OnScreen(w, 7800, 1320, 1215, 495)},
  };
  const QRect alwaysOn = test_support::OnScreen(w, 6480, 1320, 1215, 495);
  const QRect screen(0, 0, VirtualDisplay::kWidth, VirtualDisplay::kHeight);
  const auto rowButtonsOn = [&](const QImage& shot, bool on) {
    for (const auto& [name, area] : rowButtons)
      if (CaptionDark(shot.copy(area)) != on) return false;
    return true;
  };
  const auto previewed = [](const QImage& shot) {
    return test_support::Covered(shot, kRowPicture, 6) > 0.004;
  };
  // Nothing chosen yet: the row buttons are off beside an on button.
  ASSERT_TRUE(steps.Shows(screen, [&](const QImage& shot) {
    return CaptionDark(shot.copy(alwaysOn)) && rowButtonsOn(shot, false);
  })) << "the row buttons were not off beside an on button at the start";

  const int listLeft = steps.slides.x() - w.x() + 60;
  const int listTop = steps.slides.y() - w.y();
  ASSERT_TRUE(test_support::ClickIn(env, steps.editor, listLeft, listTop + 5));
  ASSERT_TRUE(steps.Shows(screen, [&](const QImage& shot) {
    return previewed(shot) && rowButtonsOn(shot, true) &&
           test_support::SelectedRows(shot.copy(steps.slides)).first >= 0;
  })) << "the clicked row was not selected, previewed and given its buttons";

  // Far below the two rows, inside the list.
  ASSERT_TRUE(
      test_support::ClickIn(env, steps.editor, listLeft, listTop + steps.slides.height() - 20));
  EXPECT_TRUE(steps.Shows(screen, [&](const QImage& shot) {
    return !previewed(shot) && rowButtonsOn(shot, false) &&
           test_support::SelectedRows(shot.copy(steps.slides)).first < 0;
  })) << "the highlight went but the preview or a row button stayed";

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(test_support::kHangMs)) << "the program did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

}  // namespace
