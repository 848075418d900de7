// The picture macro interpreter on any macro file, drawing on the offscreen show surface
// and the preview box.
#include "core/services.h"
#include "engine/control_box.h"
#include "engine/main_window_show.h"
#include "engine/show_window.h"
#include "fuzz/fuzz_support.h"
#include "macro/macro.h"
#include "platform/picturebox.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartProgram(argc, argv);
  engine::ConnectShowHandlers(core::mainWindow());
  macro::RegisterServices();
  // The show windows are made once; remaking them for every input would cost more than
  // the run of a macro.
  engine::ResetControlBox();
  engine::ResetShowWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshState();
  core::MainWindow& mainWin = core::mainWindow();
  mainWin.slideTimer.SetEnabled(false);
  core::Monitors().MainWidget = &mainWin;
  core::Settings().TextMacro = true;
  core::Settings().TextOriginScreen = true;
  core::Lists().SlidePaths[1] = fuzz::Dirs().Docs() + QStringLiteral("slide.jpg");
  core::Lists().CurrentSlideIndex = 1;
  core::Lists().SlideEndIndex = 2;

  engine::ShowWindow& screen = engine::showWindow();
  for (platform::PictureBox* box :
       {&screen.showSurface, &screen.backgroundCopy, &screen.cleanCopy}) {
    box->resize(320, 160);
    box->ClearPicture();
  }
  mainWin.previewBox.SetScaleMode(platform::ScaleMode::kTwips);
  mainWin.previewBox.resize(240, 120);
  mainWin.previewBox.ClearPicture();

  fuzz::WriteFile(fuzz::Dirs().Docs() + QStringLiteral("slide.txt"), fuzz::Bytes(data, size));
  macro::RunPictureMacro();
  return 0;
}
