#pragma once
// The four-up view: the committed slide list four pictures at a time, with page buttons;
// a left click on a picture opens the copy and move dialog, a right click deletes the
// slide's file and takes the slide out of the lists.
#include <QImage>
#include <QSize>
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"

namespace listeditor {

// Where a picture of natural size W x H (twips) is shown in cell k (1..4): anchored at the
// cell's top-left corner, fitted into 3560 x 2670 twips, 3 twips trimmed off the left.
struct CellPlacement {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
CellPlacement FitCell(int cell, long long widthTwips, long long heightTwips);

class FourUpView : public platform::Form {
  Q_OBJECT

 public:
  FourUpView();

  platform::CommandButton closeButton{this, QStringLiteral("終了")};
  platform::CommandButton firstPageButton{this, QStringLiteral("先頭")};
  platform::CommandButton previousPageButton{this, QStringLiteral("前ページ")};
  platform::CommandButton nextPageButton{this, QStringLiteral("次ページ")};
  platform::CommandButton lastPageButton{this, QStringLiteral("最後")};
  platform::Label pageLabel{this};  // " 1/10～ 4/10"
  // cellImages(1..4): the cells; failureLabels(1..4): a cell's failure label.
  platform::ImageBox& cellImages(int k) { return *cellImages_.at(static_cast<size_t>(k)); }
  platform::Label& failureLabels(int k) { return *failureLabels_.at(static_cast<size_t>(k)); }
  platform::Timer drawTimer{this, 100, false};  // draws one cell per tick

  void onLoad() override;
  void onPaint() override;
  void onUnload(int& cancel) override;
  void onNextPageClicked();      // 次ページ
  void onCloseClicked();         // 終了
  void onPreviousPageClicked();  // 前ページ
  void onFirstPageClicked();     // 先頭
  void onLastPageClicked();      // 最後
  void onTick();
  void onCellImageMouseDown(int index, int button, int shift, double x, double y);
  void onFailureLabelClicked(int index) { (void)index; }
  // Releases and empties the four cell pictures and the buffer.
  void imgcls();

  // The cell's picture at the size of its file (the cells show a reduced decode): what the
  // clipboard and the wallpaper take. The shown picture when the file cannot be read again.
  QImage CellFullPicture(int k) const;

  int CellsDrawn = 0;  // cells drawn for the page shown (0..4)

 private:
  void UpdatePageLabel();
  // What every page button does once the offset is set: the new page is drawn from cell 1.
  void ShowNewPage();
  void ClearCellPictures();
  void DrawCell(int k, const QString& path);
  void PlaceCell(int k, const QImage& picture, QSize natural);
  void MarkCellFailed(int k, const QString& path);
  void DeleteSlide(int k);
  void DrawFrames();

  std::array<std::unique_ptr<platform::Label>, 16> frameLines_;  // the cells' sunken frames
  std::array<std::unique_ptr<platform::ImageBox>, 5> cellImages_;
  std::array<std::unique_ptr<platform::Label>, 5> failureLabels_;
  // CellPictures(1..4): a cell's picture when it came through the imaging control.
  std::array<QImage, 6> CellPictures;
  // The picture in hand, and the file's own size.
  QImage buffer_;
  QSize bufferSize_;
};

FourUpView& fourUpView();
FourUpView* FourUpViewIfLoaded();

// Slide count N of the view: the rows of the slide list window's path list.
int FourUpSlideCount();

}  // namespace listeditor
