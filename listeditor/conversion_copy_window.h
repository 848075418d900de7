#pragma once
// The conversion copy: the pictures selected in the slide list are copied into one folder as
// BMP, JPEG or PNG files (turned upright by their EXIF orientation and, when asked, shrunk
// to fit 1280x720 or 1920x1080) or copied unchanged. Movies are passed over.
#include <QSize>
#include <QString>
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/folderchooser.h"
#include "platform/form.h"
#include "platform/imaging.h"

namespace listeditor {

// The size a w x h picture is shrunk to within the box; the same size when it fits already
// (pictures are never enlarged). Halves round to the even neighbour.
QSize ShrinkToBox(int w, int h, int boxWidth, int boxHeight);

// The destination name of a picture file for a converting format: its extension (the text
// after the last ".") replaced by `extension` (".bmp", ".jpg", ".png"), or added when the
// name has none.
QString ConvertedName(const QString& name, const QString& extension);

class ConversionCopyWindow : public platform::Form {
  Q_OBJECT

 public:
  ConversionCopyWindow();

  platform::Label promptLabel{this,
                              QStringLiteral("変換コピー：貼り付け先フォルダを指定して下さい。")};
  platform::DriveChooser driveList{this};
  platform::FolderChooser folderList{this};
  platform::TextBox destinationBox{this};  // destination folder
  platform::Label selectedTitleLabel{this, QStringLiteral("選択ファイル数")};
  platform::Label selectedCountLabel{this};  // number of selected slides
  platform::Frame formatFrame{this, QStringLiteral("変換形式")};
  platform::OptionButton bmpOption{&formatFrame, QStringLiteral("BMP")};
  platform::OptionButton jpegOption{&formatFrame, QStringLiteral("JPG")};
  platform::OptionButton pngOption{&formatFrame, QStringLiteral("PNG")};
  platform::OptionButton noConversionOption{&formatFrame, QStringLiteral("変換なし")};
  // shrinkChecks(0) "縮小（1280×720）", shrinkChecks(1) "縮小（1920×1080）".
  platform::CheckBox& shrinkChecks(int index) {
    return *shrinkChecks_.at(static_cast<size_t>(index));
  }
  platform::CheckBox overwriteAllCheck{this, QStringLiteral("すべて上書き")};
  platform::Label movieNoteLabel{this, QStringLiteral("※動画はコピーされません")};
  platform::CommandButton convertButton{this, QStringLiteral("変換コピー実行")};
  platform::CommandButton stopButton{this, QStringLiteral("中止")};
  platform::CommandButton closeButton{this, QStringLiteral("終   了")};
  platform::Label runningLabel{this, QStringLiteral("実行中")};
  platform::Label sourceTitleLabel{this, QStringLiteral("変換元")};
  platform::TextBox sourceBox{this};    // the file being converted
  platform::Label progressLabel{this};  // progress "コピー進捗： 3"
  platform::ImagingControl imaging;

  void onLoad() override;
  void onActivate() override;
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;
  void onFolderListChanged();
  void onDriveListChanged();
  void onBmpOptionClicked();
  void onJpegOptionClicked();
  void onPngOptionClicked();
  void onNoConversionOptionClicked();
  void onShrinkCheckClicked(int index);
  void onConvertClicked();  // 変換コピー実行
  void onCloseClicked();    // 終   了
  void onStopClicked();     // 中止

  bool ConversionActive = false;  // while a run goes on and no stop was asked for

 private:
  void ChooseFormat(platform::OptionButton& chosen);
  // The source hidden, the buttons for a new run: at load and after a run.
  void ShowNoRun();
  void RestoreWindow();
  // Loads, turns and shrinks src in imaging as the chosen options ask.
  void PreparePicture(const QString& src);

  std::array<std::unique_ptr<platform::CheckBox>, 2> shrinkChecks_;
  bool restoringDrive_ = false;
};

ConversionCopyWindow& conversionCopyWindow();
ConversionCopyWindow* ConversionCopyWindowIfLoaded();

}  // namespace listeditor
