/*
 * Runs the cut-out window's macro generation, from the saved point file to a started slide, and
 * supplies the macro-file helpers it uses. RunMacroGeneration fills any empty service with the
 * program's defaults and gathers the window's values into GenerationInputs. It turns those into
 * GenerationValues and lets BuildPatternText ask its questions and build the text. The text is
 * shown, then written either by the create service or by AppendToMacroFile, and the window unloads
 * and the slide starts only once the write is confirmed. GeneratedMacroText in the shared path
 * state carries the text to the create service only for the length of that call.
 */
#include "cutout/cutout_generate.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "core/common.h"
#include "core/monitors.h"
#include "core/point_file.h"
#include "core/services.h"
#include "core/state.h"
#include "listeditor/picture_macro.h"
#include "listeditor/slide_list_window.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"
#include "platform/readguard.h"
#include "platform/textfile.h"
#include "platform/twips.h"

namespace cutout {
namespace {

Q_LOGGING_CATEGORY(lcGenerate, "slideshow.cutout")

using platform::MsgBox;

const QString kWriteErrorTitle = QStringLiteral("書き込みエラー");

void ShowWriteError() {
  MsgBox(QStringLiteral("切取座標データが保存できません。保存先フォルダを変更してください。"),
         platform::kIconExclamation, kWriteErrorTitle);
}

bool AskYesNo(const QString& text, const QString& title) {
  return MsgBox(text, platform::kButtonsYesNo | platform::kIconQuestion, title) ==
         platform::kAnswerYes;
}

// Converts the main monitor's twips rectangle to pixels with the platform's twips-per-pixel
// factors; a 28800 by 16200 twips rectangle at 15 twips per pixel gives 1920 by 1080.
std::array<double, 2> MainMonitorSizePx() {
  const core::TwipsRect r = core::MonitorRectTwips(core::MainMonitorIndex());
  return {static_cast<double>(r.Width) / platform::TwipsPerPixelX,
          static_cast<double>(r.Height) / platform::TwipsPerPixelY};
}

// Without a loaded slide list window, the selection comes from the program services instead of the
// list's current row.
QString SlideListSelection() {
  listeditor::SlideListWindow* list = listeditor::SlideListWindowIfLoaded();
  if (!list) return core::TheServices().SelectedSlidePath();
  return list->slideList.List(list->slideList.ListIndex());
}

void StartFromSlideList() { listeditor::slideListWindow().onFullScreenClicked(); }

// The macro text is in the file when its bytes are there; the routine that writes it
// reports its own failures and returns normally.
bool FileHolds(const QString& path, const QString& text) {
  // The text is compared as CP932 bytes, the encoding AppendToMacroFile writes. A text with no
  // CP932 form, or a file that cannot be opened, counts as not written.
  bool ok = false;
  const QByteArray want = platform::ToCp932(text, &ok);
  if (!ok) return false;
  QFile file(path);
  if (!platform::OpenForReading(file)) return false;
  return file.readAll().contains(want);
}

}  // namespace

QString MacroFilePathOf(const QString& slidePath) {
  const QString linked = core::LinkedPicturePath(slidePath);
  // Replaces the last four characters of the linked picture path with .txt, whatever they are, so
  // picture.jpg gives picture.txt.
  return linked.left(linked.size() - 4) + QStringLiteral(".txt");
}

bool AppendToMacroFile(const QString& path, const QString& text) {
  // The old contents are read in full first. A file that exists but cannot be opened, or reports
  // an error after reading, fails the call before anything is written. A missing file starts as
  // empty.
  QByteArray bytes;
  {
    QFile old(path);
    if (old.exists()) {
      if (!platform::OpenForReading(old)) return false;
      bytes = old.readAll();
      if (old.error() != QFileDevice::NoError) return false;
    }
  }
  bool ok = false;
  const QByteArray added = platform::ToCp932(text + kCrLf, &ok);
  if (!ok) return false;
  // Only a non-empty file that lacks a final CR or LF gets CR LF added. An empty or missing file
  // gets no extra break before the text.
  if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += "\r\n";
  return platform::SaveFileAtomically(path, bytes + added);
}

void CopyTextToClipboard(const QString& text) { platform::SetClipboardText(text); }

GenerationEnd RunMacroGeneration(GenerationWindow& window, CutoutQuestions& questions,
                                 const GenerationServices& given) {
  // The services are copied, so the defaults filled in here never reach the caller's struct.
  GenerationServices services = given;
  if (!services.ScreenSizePx) services.ScreenSizePx = MainMonitorSizePx;
  if (!services.SelectedSlidePath) services.SelectedSlidePath = SlideListSelection;
  if (!services.CreateMacroFile)
    services.CreateMacroFile = [](const QString&) { listeditor::EditPictureMacroFile(); };
  if (!services.StartSlideFullScreen) services.StartSlideFullScreen = StartFromSlideList;

  core::PathState& paths = core::Paths();
  QString macroPath;
  // A std::exception thrown anywhere below, from the point file through the write, ends the run as
  // kWriteError with GeneratedMacroText cleared.
  try {
    // The slot and the outline in its point file: the window's own steps.
    if (!window.SavePointFile()) return GenerationEnd::kStopped;
    const QString buttonNumber = window.ButtonNumberText();

    // The values every pattern uses.
    GenerationInputs in;
    in.ButtonNumberText = buttonNumber;
    in.CutoutPicturePath = window.PicturePath();
    in.NameChoice = window.NameChoice();
    in.AppFolder = paths.AppFolder;
    const std::array<double, 2> screen = services.ScreenSizePx();
    in.ScreenWidthPx = screen[0];
    in.ScreenHeightPx = screen[1];
    const std::array<int, 4> box = window.PlotBox();
    in.PlotLeft = box[0];
    in.PlotTop = box[1];
    in.PlotRight = box[2];
    in.PlotBottom = box[3];
    const GenerationValues values = ComputeGenerationValues(in);

    // The chosen pattern asks its questions and builds the text.
    const std::optional<QString> text = BuildPatternText(window.PatternIndex(), values, questions);
    // An empty optional means a pattern stopped on a declined choice, such as no video for pattern
    // 15. No text is shown and nothing is written.
    if (!text) return GenerationEnd::kStopped;

    // Shown, then offered for the picture's macro file.
    window.ShowText(*text);
    window.SetPlotEdited(0);
    if (!AskYesNo(
            QStringLiteral("この画像のテキストマクロに書き込み、画面全体を実行しますか？") + kCrLf +
                QStringLiteral("他画面のテキストに貼付ける場合は「いいえ」を選択し、") + kCrLf +
                QStringLiteral("上の「コピー」をクリックしてテキスト編集で貼付けてください。"),
            QStringLiteral("切取マクロ実行")))
      return GenerationEnd::kTextShown;

    // Rewritten with the header, or appended to.
    macroPath = MacroFilePathOf(services.SelectedSlidePath());
    bool written = false;
    // The create service finds the text in GeneratedMacroText, which is set only around this call.
    // Success is then decided by looking for the text's bytes in the file, not by the service.
    const auto create = [&] {
      paths.GeneratedMacroText = *text;
      services.CreateMacroFile(*text);
      paths.GeneratedMacroText.clear();
      written = FileHolds(macroPath, *text);
    };
    // An existing file asks the user: yes overwrites it through the create service, and no appends
    // to it. A missing file is always created.
    if (QFileInfo(macroPath).isFile()) {
      if (AskYesNo(
              QStringLiteral("すでにテキストマクロファイルが存在しますが上書きしますか？") + kCrLf +
                  macroPath + kCrLf +
                  QStringLiteral("末尾にマクロを追加する場合は「いいえ」をクリックしてください。"),
              QStringLiteral("テキスト上書きまたは追加")))
        create();
      else
        written = AppendToMacroFile(macroPath, *text);
    } else {
      create();
    }
    paths.GeneratedMacroText.clear();
    if (!written) {
      // The text is still in the window for "コピー"; nothing is started.
      qCWarning(lcGenerate) << "macro file not written:" << macroPath;
      MsgBox(QStringLiteral("テキストマクロファイルに書き込めませんでした。") + kCrLf + macroPath +
                 kCrLf +
                 QStringLiteral("生成したマクロは画面のテキストに残っています。"
                                "「コピー」で貼付けてください。"),
             platform::kIconExclamation, kWriteErrorTitle);
      return GenerationEnd::kMacroWriteFailed;
    }

    // The slide with its new macro, full screen.
    window.UnloadWindow();
    services.StartSlideFullScreen();
    return GenerationEnd::kStarted;
  } catch (const std::exception& e) {
    paths.GeneratedMacroText.clear();
    qCWarning(lcGenerate) << "generation failed:" << e.what();
    ShowWriteError();
    return GenerationEnd::kWriteError;
  }
}

}  // namespace cutout
