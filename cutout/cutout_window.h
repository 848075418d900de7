#pragma once
// The cut-out window "画像切取マクロ生成": the user outlines part of a picture with mouse
// presses, keeps the outline in the point file of a picture-button slot, and generates the
// macro lines that cut that part out on the show screen. It works on upright JPEG or BMP
// pictures of at most 1280 x 720 pixels, so its load prepares the picture first.
#include <QPolygon>
#include <QString>
#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/imaging.h"

namespace cutout {

// Most points an outline holds.
constexpr int kMaxPlotPoints = 5000;
// The box a picture is fitted into.
constexpr int kFitWidth = 1280;
constexpr int kFitHeight = 720;

class CutoutWindow : public platform::Form {
  Q_OBJECT

 public:
  CutoutWindow();

  // ---- controls (design positions in twips) ---------------------------------------------
  platform::Frame pictureFrame{this};               // holds the picture and its scroll bars
  platform::PictureBox plotPicture{&pictureFrame};  // the picture at its pixel size; plotted on
  platform::HScrollBar hScroll{&pictureFrame};  // picture offset while it is wider than the frame
  platform::VScrollBar vScroll{&pictureFrame};  // and while it is taller
  platform::Label plotPromptLabel{this, QStringLiteral("画像切取範囲をプロットしてください")};
  platform::Label generatePromptLabel{this,
                                      QStringLiteral("右のプルダウンを選択しマクロ生成をクリック")};
  platform::Label positionLabel{this};        // mouse position " 120, 45px"
  platform::ComboBox slotCombo{this};         // picture-button slots "PicPb0".."PicPb62"
  platform::ComboBox nameStyleCombo{this};    // "パスあり" / "配布用": how lines name files
  platform::ComboBox patternCombo{this};      // the sixteen animation patterns
  platform::MultiLineTextBox macroBox{this};  // the generated macro text
  platform::CommandButton clearButton{this, QStringLiteral("クリア")};
  platform::CommandButton closeButton{this, QStringLiteral("閉じる")};
  platform::CommandButton generateButton{this, QStringLiteral("マクロ生成")};
  platform::CommandButton copyButton{this, QStringLiteral("コピー")};
  platform::CommandButton openButton{this, QStringLiteral("開く")};
  platform::CommandButton upButton{this, QStringLiteral("↑")};
  platform::CommandButton downButton{this, QStringLiteral("↓")};
  platform::CommandButton rightButton{this, QStringLiteral("→")};
  platform::CommandButton leftButton{this, QStringLiteral("←")};
  platform::CommandButton enlargeButton{this, QStringLiteral("大")};
  platform::CommandButton shrinkButton{this, QStringLiteral("小")};
  platform::CommandButton removeLastButton{this, QStringLiteral("BK")};
  platform::CommandButton rectangleButton{this, QStringLiteral("四角")};
  platform::CommandButton circleButton{this, QStringLiteral("円")};
  platform::ImagingControl imaging;  // loads, turns, fits and saves the picture at load

  // ---- the window and the picture's preparation (cutout_window.cpp) -----------------------------
  void onLoad() override;
  void onActivate() override;
  void onResize() override;
  void onQueryUnload(int& cancel, int unloadMode) override;
  void onUnload(int& cancel) override;
  void onHScrollChanged();
  void onVScrollChanged();
  void onCloseClicked();  // 閉じる

  // ---- plotting and the shape tools (cutout_window_plot.cpp) ------------------------------------
  void onPlotPictureMouseDown(int button, int shift, double x, double y);
  // Plots (NewPointX, NewPointY): the one plotting step of clicks, tools and file readers.
  // False, with nothing plotted, when the outline already holds kMaxPlotPoints.
  bool onPlotPictureClicked();
  void onPlotPictureMouseMove(int button, int shift, double x, double y);
  void onClearClicked();       // クリア
  void onRemoveLastClicked();  // BK
  void onRectangleClicked();   // 四角
  void onCircleClicked();      // 円
  void onEnlargeClicked();     // 大
  void onShrinkClicked();      // 小
  void onUpClicked();          // ↑
  void onDownClicked();        // ↓
  void onRightClicked();       // →
  void onLeftClicked();        // ←

  // ---- the point file (cutout_window_points.cpp) ------------------------------------------------
  void onSlotComboClicked();
  void onOpenClicked();  // 開く
  // The point file of the chosen slot for the current picture.
  QString PointFilePath() const;
  // The first steps of a generation: the slot read again from slotCombo, the questions about
  // an existing point file, the count check and the atomic write of the outline. True when
  // the outline is in the file and the generation goes on; false when it ends here (the
  // user's answer, too few points, or a failed write, each with its message).
  bool SavePlotToPointFile();

  // ---- macro generation (cutout_window_generate.cpp) --------------------------------------------
  void onGenerateClicked();  // マクロ生成
  void onCopyClicked();      // コピー
  // Asks for a number in min..max; the typed text, or the default with its sign position.
  QString Call_InputBox_IsNumeric(const QString& prompt, const QString& title, int def, int min,
                                  int max);

  // ---- helpers ----------------------------------------------------------------------------
  // Points 1..PlotCount as whole pixels.
  QPolygon PlottedPoints() const;
  // The picture shown, without the marks.
  int PictureWidth() const { return shownPicture_.width(); }
  int PictureHeight() const { return shownPicture_.height(); }

  // ---- form-level state -------------------------------------------------------------------
  QString CutoutPicturePath;  // the picture cut out (the prepared copy once one is made)
  short PlotCount = 0;        // points 1..PlotCount of PlotX, PlotY
  std::array<float, kMaxPlotPoints + 1> PlotX{};  // element 0 unused; free slots hold -1
  std::array<float, kMaxPlotPoints + 1> PlotY{};
  short NewPointX = 0;  // the point the next plotting step adds
  short NewPointY = 0;
  short PlotLeft = 0;  // bounding box of the points plotted since the list was emptied
  short PlotTop = 0;
  short PlotRight = 0;
  short PlotBottom = 0;
  short LastPlotX = -1;  // previous point, where the next red line starts; -1 = none
  short LastPlotY = -1;
  bool PlotEdited = false;                         // the plot changed since opening or saving
  QString ButtonNumberText = QStringLiteral("0");  // slot number "0".."62"
  bool ComboClickSuppressed = false;               // while "開く" moves slotCombo
  bool CloseOnActivate = false;                    // the load refused the picture
  QString PictureExt;                              // last three characters of the picture path
  // The point file the plot was read from and not changed since; "" when none. A generation
  // writes over another file only after asking.
  QString PlotSourceFile;

 private:
  void LayOut();
  // The load's steps; a failure throws to onLoad, which reports it.
  void PreparePicture();
  // Unloads at once: a refused preparation (no message).
  void Refuse();
  // plotPicture shows the picture of CutoutPicturePath again without marks.
  void ReloadPicture();
  // Reload, no previous point, no points (the slots keep their values).
  void ResetScene();
  // Reloads and plots `points` afresh from slot 1.
  void Replot(const QPolygon& points);
  void ShiftBy(int dx, int dy);
  void Scale(float factor);
  // Plots the points of a read file (at most kMaxPlotPoints).
  void PlotPoints(const QPolygon& points);
  // Reads the slot-0 file at load (no question); failures end the load.
  void LoadPointFileAtStart();
  void ShowPointFileInCaption(const QString& path);

  QImage shownPicture_;  // the picture as last loaded into plotPicture
};

CutoutWindow& cutoutWindow();
CutoutWindow* CutoutWindowIfLoaded();

// Fills core's service that the slide list window's "切取ﾏｸﾛ生成" calls.
void RegisterServices();

}  // namespace cutout
