// The conversion copy window: its options and the run over the selected slides.
#include "listeditor/conversion_copy_window.h"

#include <QFileInfo>
#include <cmath>

#include "core/common.h"
#include "core/monitors.h"
#include "core/orientation.h"
#include "listeditor/picture_tools.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/filecopy.h"
#include "platform/program_error.h"

namespace listeditor {

namespace {

using platform::TryStep;

// The pointer value given to SetScreenMousePointer when the window is closed and after a run that
// ended on a refused folder or an error.
constexpr int kPointerDefault = 0;

// Named as a JPEG picture: the last three letters JPG or the last four JPEG.
bool NamedAsJpeg(const QString& path) {
  // Only the tail of the path is compared, upper-cased, so "a.jpg", "B.JPEG" and "c.Jpeg" all
  // match.
  return path.right(3).toUpper() == u"JPG" || path.right(4).toUpper() == u"JPEG";
}

// The file name without its folder, but only for a non-empty path to an existing file that is not
// a folder; otherwise empty, which onConvertClicked takes as an entry to skip.
QString ListedName(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && !info.isDir() ? info.fileName() : QString();
}

// What a converted copy is saved as: ConvertedName appends the extension, and the other three go
// to SaveImageFile in this order.
struct OutputFormat {
  QString extension;
  int code;
  int bits;
  int quality;
};

// Hundredths of a degree that turn a picture of this EXIF orientation upright.
int UprightTurn(int orientation) {
  // Any other value, including failures and the mirrored orientations, gives no turn, so the
  // picture is kept as stored.
  switch (orientation) {
    case 3:
      return 18000;
    case 6:
      return 9000;
    case 8:
      return -9000;
    default:
      return 0;
  }
}

// True only for a Yes answer; every caller ends the run on false.
bool AskToContinue(const QString& dest) {
  return platform::MsgBox(
             dest + QStringLiteral("\r\n変換コピーできませんでした。\r\n\r\n継続しますか ?"),
             platform::kButtonsYesNo | platform::kIconQuestion,
             QStringLiteral("変換コピーエラー")) == platform::kAnswerYes;
}

// A destination that is one of the selected pictures: skipped; false ends the run.
bool SkipSelectedSource(const QString& dest) {
  return platform::MsgBox(
             dest + QStringLiteral("\r\nこのファイルは選択された変換元の画像です。"
                                   "\r\n上書きせずに次へ進みます。\r\n\r\n継続しますか ?"),
             platform::kButtonsYesNo | platform::kIconQuestion,
             QStringLiteral("コピー")) == platform::kAnswerYes;
}

}  // namespace

// Sizes that are zero or negative come back unchanged. Example: 4000×3000 into 1920×1080 compares
// 4000·1080 = 4,320,000 with 1920·3000 = 5,760,000, so the height decides, r = 0.36, and the
// result is 1440×1080. The products are taken in long long so large sides do not overflow int. If
// r ≥ 1 the picture is never enlarged. Each side stays at least 1: 10000×1 gives r = 0.128, and
// the height rounds to 0 and becomes 1.
QSize ShrinkToBox(int w, int h, int boxWidth, int boxHeight) {
  if (w <= 0 || h <= 0) return {w, h};
  // Relatively wider than the box: the width decides; otherwise (ties too) the height.
  const double r = static_cast<long long>(w) * boxHeight > static_cast<long long>(boxWidth) * h
                       ? static_cast<double>(boxWidth) / w
                       : static_cast<double>(boxHeight) / h;
  if (r >= 1) return {w, h};
  return {std::max(1, static_cast<int>(platform::RoundHalfEven(r * w))),
          std::max(1, static_cast<int>(platform::RoundHalfEven(r * h)))};
}

// Only a dot after the first character counts, so "a.b.png" becomes "a.b.jpg", "readme" becomes
// "readme.jpg" and ".hidden" becomes ".hidden.jpg".
QString ConvertedName(const QString& name, const QString& extension) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot > 0 ? name.left(dot) : name) + extension;
}

ConversionCopyWindow::ConversionCopyWindow() {
  SetCaption(QStringLiteral("選択画像の一括変換コピー"));
  SetClientSize(7320, 4920);
  // The two shrink checks are made here and reached only through shrinkChecks(i), where index 0 is
  // 1280×720 and 1 is 1920×1080, as PreparePicture reads them.
  shrinkChecks_[0] = std::make_unique<platform::CheckBox>(this, QStringLiteral("縮小（1280×720）"));
  shrinkChecks_[1] =
      std::make_unique<platform::CheckBox>(this, QStringLiteral("縮小（1920×1080）"));

  promptLabel.Move(120, 120, 7000, 255);
  destinationBox.Move(120, 420, 5000, 300);
  folderList.Move(120, 780, 3000, 2040);
  driveList.Move(120, 2880, 3000, 300);
  selectedTitleLabel.Move(3360, 840, 1440, 255);
  selectedCountLabel.Move(4860, 840, 720, 255);
  formatFrame.Move(3360, 1200, 1800, 1560);
  bmpOption.Move(150, 300, 1500, 255);
  jpegOption.Move(150, 600, 1500, 255);
  pngOption.Move(150, 900, 1500, 255);
  noConversionOption.Move(150, 1200, 1500, 255);
  // Wide enough for "縮小（1920×1080）" in today's fonts.
  shrinkChecks(0).Move(5200, 1260, 2100, 255);
  shrinkChecks(1).Move(5200, 1620, 2100, 255);
  overwriteAllCheck.Move(5200, 2040, 2100, 255);
  movieNoteLabel.Move(3360, 2880, 3900, 255);
  convertButton.Move(120, 3360, 1800, 495);
  stopButton.Move(2040, 3360, 1200, 495);
  closeButton.Move(5460, 3360, 1695, 495);
  runningLabel.Move(120, 4020, 840, 255);
  sourceTitleLabel.Move(1020, 4020, 840, 255);
  sourceBox.Move(1920, 3990, 5235, 300);
  progressLabel.Move(120, 4440, 5000, 255);

  connect(&folderList, &platform::FolderChooser::Change, this,
          &ConversionCopyWindow::onFolderListChanged);
  connect(&driveList, &platform::DriveChooser::Change, this,
          &ConversionCopyWindow::onDriveListChanged);
  connect(&bmpOption, &platform::OptionButton::Click, this,
          &ConversionCopyWindow::onBmpOptionClicked);
  connect(&jpegOption, &platform::OptionButton::Click, this,
          &ConversionCopyWindow::onJpegOptionClicked);
  connect(&pngOption, &platform::OptionButton::Click, this,
          &ConversionCopyWindow::onPngOptionClicked);
  connect(&noConversionOption, &platform::OptionButton::Click, this,
          &ConversionCopyWindow::onNoConversionOptionClicked);
  // The index is captured, so one handler serves both checks and knows which one was clicked.
  for (int i = 0; i < 2; ++i)
    connect(&shrinkChecks(i), &platform::CheckBox::Click, this,
            [this, i] { onShrinkCheckClicked(i); });
  connect(&convertButton, &platform::CommandButton::Click, this,
          &ConversionCopyWindow::onConvertClicked);
  connect(&closeButton, &platform::CommandButton::Click, this,
          &ConversionCopyWindow::onCloseClicked);
  connect(&stopButton, &platform::CommandButton::Click, this, &ConversionCopyWindow::onStopClicked);
}

// Each load starts from the same options: JPEG chosen, no run shown, overwrite and both shrinks
// off, and the folder list at FirstDestinationFolder. The drive list is then set from that folder.
// The window is centred by halving the space left on the screen.
void ConversionCopyWindow::onLoad() {
  platform::RunStepsIgnoringErrors({
      [this] {
        Move((platform::ScreenWidth() - Width()) / 2.0,
             (platform::ScreenHeight() - Height()) / 2.0);
      },
      [this] { jpegOption.SetValue(true); },
      [this] { ChooseFormat(jpegOption); },
      [this] { ShowNoRun(); },
      [this] { overwriteAllCheck.SetValue(0); },
      [this] { shrinkChecks(0).SetValue(0); },
      [this] { shrinkChecks(1).SetValue(0); },
      [this] { folderList.SetPath(FirstDestinationFolder()); },
      [this] { driveList.SetDrive(folderList.Path()); },
  });
}

// Refreshed on every activation, since the selection in the slide list can change while this
// window is hidden.
void ConversionCopyWindow::onActivate() {
  platform::RunStepsIgnoringErrors({
      [this] {
        selectedCountLabel.SetCaption(QString::number(slideListWindow().slideList.SelCount()));
      },
      [this] { destinationBox.SetText(folderList.Path()); },
      [this] { core::CentreOnMainMonitor(this); },
  });
}

// Closing the window by its close box during a run asks to stop, as "中止" does.
void ConversionCopyWindow::onQueryUnload(int& cancel, int unloadMode) {
  // The convert button is disabled only during a run, so this catches a close by the user mid-run.
  // It only clears the flag, which makes the loop ask whether to stop at its next entry, and keeps
  // the window open.
  if (unloadMode == platform::kClosedByUser && !convertButton.Enabled()) {
    ConversionActive = false;
    cancel = 1;
  }
}

// Always lets the unload proceed, stops any run and drops the image the run may hold.
void ConversionCopyWindow::onUnload(int& cancel) {
  cancel = 0;
  ConversionActive = false;
  imaging.ReleaseImage();
}

void ConversionCopyWindow::onFolderListChanged() { destinationBox.SetText(folderList.Path()); }

void ConversionCopyWindow::onDriveListChanged() {
  if (restoringDrive_) return;
  try {
    folderList.SetPath(driveList.Drive());
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"drive"}, "conversion copy: drive", e);
    restoringDrive_ = true;
    // On failure the drive list goes back to the drive of the folder the folder list still shows.
    TryStep([this] { driveList.SetDrive(folderList.Path()); });
    restoringDrive_ = false;
  }
}

// Keeps the four options exclusive by hand. The shrink checks are hidden for a plain copy, since
// such a copy is never decoded.
void ConversionCopyWindow::ChooseFormat(platform::OptionButton& chosen) {
  for (platform::OptionButton* option :
       {&bmpOption, &jpegOption, &pngOption, &noConversionOption}) {
    if (option != &chosen) option->SetValue(false);
  }
  // Set only when not already on, so an option that has just turned itself on by a click is not
  // set twice.
  if (!chosen.Value()) chosen.SetValue(true);
  const bool converting = &chosen != &noConversionOption;
  shrinkChecks(0).SetVisible(converting);
  shrinkChecks(1).SetVisible(converting);
}

void ConversionCopyWindow::onBmpOptionClicked() { ChooseFormat(bmpOption); }
void ConversionCopyWindow::onJpegOptionClicked() { ChooseFormat(jpegOption); }
void ConversionCopyWindow::onPngOptionClicked() { ChooseFormat(pngOption); }
void ConversionCopyWindow::onNoConversionOptionClicked() { ChooseFormat(noConversionOption); }

void ConversionCopyWindow::onShrinkCheckClicked(int index) {
  // Checking one shrink check clears the other; unchecking leaves the other as it is.
  if (shrinkChecks(index).Value() == 1) shrinkChecks(1 - index).SetValue(0);
}

// Hides the window rather than unloading it, so its options stay for the next showing.
void ConversionCopyWindow::onCloseClicked() {
  platform::SetScreenMousePointer(kPointerDefault);
  progressLabel.SetCaption(QString());
  Hide();
}

// Only clears the flag. The loop in onConvertClicked sees it after its next ProcessPendingEvents
// and asks before it stops.
void ConversionCopyWindow::onStopClicked() { ConversionActive = false; }

void ConversionCopyWindow::ShowNoRun() {
  sourceBox.SetText(QString());
  sourceBox.SetVisible(false);
  runningLabel.SetVisible(false);
  sourceTitleLabel.SetVisible(false);
  convertButton.SetEnabled(true);
  closeButton.SetEnabled(true);
  stopButton.SetVisible(false);
}

// Beyond ShowNoRun, this re-enables the destination box and the format options that
// onConvertClicked disabled, and clears the run flag.
void ConversionCopyWindow::RestoreWindow() {
  ShowNoRun();
  TryStep([this] { closeButton.SetFocus(); });
  destinationBox.SetEnabled(true);
  for (platform::OptionButton* option : {&bmpOption, &jpegOption, &pngOption, &noConversionOption})
    option->SetEnabled(true);
  ConversionActive = false;
}

// Leaves the prepared picture in imaging; onConvertClicked saves it and then releases it.
void ConversionCopyWindow::PreparePicture(const QString& src) {
  const int turn = UprightTurn(core::GetExifOrientation(src));
  // Turns of ±90° swap width and height, so the box is fitted against the upright picture.
  const bool quarter = turn == 9000 || turn == -9000;
  QSize box;
  // With neither check set, box stays a default QSize, which isEmpty, and no shrinking happens.
  if (shrinkChecks(0).Value() == 1) {
    box = QSize(1280, 720);
  } else if (shrinkChecks(1).Value() == 1) {
    box = QSize(1920, 1080);
  }
  auto turnUpright = [this, turn] {
    if (turn != 0) imaging.RotateImage(turn, true, Qt::white);
  };
  // The shrunk size as the picture stands once turned, given as the file stores it.
  auto storedTarget = [&](int storedW, int storedH) {
    // Example: stored 3000×4000 with orientation 6 stands upright as 4000×3000, fits 1920×1080 as
    // 1440×1080, and is given back as 1080×1440 in stored terms.
    const QSize upright = quarter ? QSize(storedH, storedW) : QSize(storedW, storedH);
    const QSize target = ShrinkToBox(upright.width(), upright.height(), box.width(), box.height());
    return quarter ? target.transposed() : target;
  };

  QSize stored;
  if (!box.isEmpty()) {
    try {
      // If the size query fails, stored stays invalid and the full decode below is used instead.
      const platform::ImageFileInfo info = imaging.QueryImageFile(src);
      stored = QSize(info.width, info.height);
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"size"}, "conversion copy: size", e);
    }
  }
  // Full decode when there is no box, the size is unknown, or the picture already fits.
  if (box.isEmpty() || !stored.isValid() || stored.isEmpty() ||
      storedTarget(stored.width(), stored.height()) == stored) {
    imaging.LoadImageFile(src, 0, 0);
    if (!box.isEmpty()) {
      // Recomputed from the decoded size rather than the queried one, so the resize matches what
      // was actually loaded.
      const QSize target = storedTarget(imaging.ImageWidth(), imaging.ImageHeight());
      if (target != QSize(imaging.ImageWidth(), imaging.ImageHeight()))
        imaging.ResizeImage(target.width(), target.height(), 0);
    }
    turnUpright();
    return;
  }
  // Shrinking: the file is decoded no larger than needed (a JPEG at a reduced scale) and
  // turned after it has been shrunk, which moves far fewer pixels. Quarter turns move
  // pixels exactly, so the order does not change the result.
  const QSize wanted = storedTarget(stored.width(), stored.height());
  imaging.LoadImageFileScaled(src, wanted.width(), wanted.height());
  // The target comes from the source size imaging reports after the scaled load. A resize happens
  // only if the decode did not land on it exactly.
  const QSize target = storedTarget(imaging.SourceWidth(), imaging.SourceHeight());
  if (target != QSize(imaging.ImageWidth(), imaging.ImageHeight()))
    imaging.ResizeImage(target.width(), target.height(), 0);
  turnUpright();
}

void ConversionCopyWindow::onConvertClicked() {
  ConversionActive = true;
  // The disabled convert button is what onQueryUnload takes as a run in progress.
  convertButton.SetEnabled(false);
  closeButton.SetEnabled(false);
  stopButton.SetVisible(true);
  runningLabel.SetVisible(true);
  sourceTitleLabel.SetVisible(true);
  sourceBox.SetVisible(true);
  destinationBox.SetEnabled(false);
  for (platform::OptionButton* option : {&bmpOption, &jpegOption, &pngOption, &noConversionOption})
    option->SetEnabled(false);

  // Declared outside the try so the error message can name the last destination tried.
  QString dest;
  try {
    const QString folder = destinationBox.Text();
    if (IsRefusedDestination(folder)) {
      platform::MsgBox(QStringLiteral("\r\nこのフォルダ直下へは変換コピーできません。\r\n"
                                      "コピー先フォルダを選択してください。"),
                       platform::kIconExclamation, QStringLiteral("コピー先フォルダ未選択"));
      RestoreWindow();
      platform::SetScreenMousePointer(kPointerDefault);
      return;
    }
    const bool unchanged = noConversionOption.Value();
    // JPEG is the default. BMP or PNG replaces it when its option is on, and PNG is saved at 8
    // bits.
    OutputFormat format{QStringLiteral(".jpg"), platform::kImageFileJpeg, 24, 10};
    if (bmpOption.Value()) format = {QStringLiteral(".bmp"), platform::kImageFileBmp, 24, 1};
    if (pngOption.Value()) format = {QStringLiteral(".png"), platform::kImageFilePng, 8, 1};

    int count = 0;
    SlideListWindow& editor = slideListWindow();
    const int entries = editor.slideList.ListCount();
    // The selected pictures as they are before the run: none of them is ever written over.
    platform::FileIdentitySet sources;
    for (int i = 0; i < entries; ++i)
      if (editor.slideList.Selected(i)) sources.Add(editor.slideList.List(i));
    for (int i = 0; i < entries; ++i) {
      // Lets clicks on "中止" and the close box take effect between entries.
      platform::ProcessPendingEvents();
      if (IsClosed()) break;
      if (!ConversionActive) {
        if (platform::MsgBox(QStringLiteral("変換コピーを中止しますか ?"),
                             platform::kButtonsYesNo | platform::kIconQuestion,
                             QStringLiteral("変換コピー中止")) == platform::kAnswerYes)
          break;
      }
      // Reached when the user answers No to stopping, and the run goes on.
      ConversionActive = true;
      // The list may have shrunk while events were processed.
      if (i >= editor.slideList.ListCount()) break;
      if (!editor.slideList.Selected(i)) continue;
      const QString src = editor.slideList.List(i);
      if (core::IsMovieName(src)) continue;
      const QString name = ListedName(src);
      if (name.isEmpty()) continue;
      sourceBox.SetText(name);
      platform::ProcessPendingEvents();

      dest = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) +
             (unchanged ? name : ConvertedName(name, format.extension));
      // A picture is never written over itself, in any format and under any spelling.
      if (src == dest || platform::IsSameFile(src, dest)) continue;
      // Another selected picture is kept, whatever "すべて上書き" says.
      if (sources.Contains(dest)) {
        if (!SkipSelectedSource(dest)) break;
        continue;
      }
      // Counts every entry that reaches this point, including ones that the overwrite prompt or a
      // failure then skips.
      ++count;
      progressLabel.SetCaption(QStringLiteral("コピー進捗： %1").arg(count));
      // An unwritable folder is thrown, not asked about: the outer catch ends the whole run with
      // the change-folder message.
      if (!platform::FolderWritable(folder)) {
        throw platform::ProgramError(platform::kErrPathFileAccess,
                                     QStringLiteral("No folder to write in: %1").arg(folder));
      }
      if (overwriteAllCheck.Value() != 1 && QFileInfo::exists(dest)) {
        const int answer = platform::MsgBox(
            dest + QStringLiteral("\r\nこのファイルはすでに存在します。\r\n\r\n上書きしますか ?"),
            platform::kButtonsYesNo | platform::kIconQuestion, QStringLiteral("コピー"));
        if (answer != platform::kAnswerYes) continue;
      }
      // A file named as JPEG whose contents are not JPEG is not converted; the user is asked
      // whether to go on.
      if (!unchanged && NamedAsJpeg(src) && !core::IsJpegFile(src)) {
        if (!AskToContinue(dest)) break;
        continue;
      }
      bool written = false;
      if (unchanged) {
        // Success is 1 from CopyFileReplacing but 0 from SaveImageFile.
        written = platform::CopyFileReplacing(src, dest) == 1;
      } else {
        try {
          PreparePicture(src);
          written =
              imaging.SaveImageFile(dest, format.code, format.bits, format.quality, false) == 0;
        } catch (const platform::ProgramError& e) {
          // A picture that cannot be read is one failed entry, not a fault of the folder.
          if (e.Number() != platform::kErrImageFormat && e.Number() != platform::kErrFileNotFound &&
              e.Number() != platform::kErrImageNone)
            throw;
          platform::LogSwallowed(platform::SwallowLabel{"picture"}, "conversion copy: picture", e);
        }
        // Released after every converted entry, whether or not it was written, so no picture
        // carries over to the next one.
        imaging.ReleaseImage();
      }
      if (!written && !AskToContinue(dest)) break;
      platform::ProcessPendingEvents();
    }
  } catch (const std::exception& e) {
    // Any error that escapes ends the whole run, releases the image and restores the controls.
    platform::LogSwallowed(platform::SwallowLabel{"copy"}, "conversion copy", e);
    imaging.ReleaseImage();
    platform::MsgBox(
        dest + QStringLiteral(
                   "\r\n変換コピーできません。\r\n\r\nコピー先フォルダを変更してください。"),
        platform::kIconExclamation, QStringLiteral("変換コピーエラー"));
    RestoreWindow();
    platform::SetScreenMousePointer(kPointerDefault);
    return;
  }
  RestoreWindow();
}

namespace {
platform::FormSlot<ConversionCopyWindow>& ConversionCopyWindowSlot() {
  // One slot for the process, shared by both accessors below.
  static platform::FormSlot<ConversionCopyWindow> slot;
  return slot;
}
}  // namespace

ConversionCopyWindow& conversionCopyWindow() { return ConversionCopyWindowSlot().Get(); }
ConversionCopyWindow* ConversionCopyWindowIfLoaded() {
  return ConversionCopyWindowSlot().IfLoaded();
}

}  // namespace listeditor
