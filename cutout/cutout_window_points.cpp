// The point file in the cut-out window: the slot-0 file read at load, another slot's file
// read when the slot is picked, any point file opened by "開く", and the write that starts
// a generation.
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/point_file.h"
#include "cutout/cutout_window.h"
#include "cutout/cutout_window_support.h"
#include "platform/dialogs.h"
#include "platform/program_error.h"

namespace cutout {

namespace {

void NotAPointFile() {
  platform::MsgBox(
      QStringLiteral("座標データファイルではありません。正しいファイル名を選択してください。"),
      platform::kIconExclamation, QStringLiteral("ファイル選択エラー"));
}

void CannotSave() {
  platform::MsgBox(
      QStringLiteral("切取座標データが保存できません。保存先フォルダを変更してください。"),
      platform::kIconExclamation, QStringLiteral("書き込みエラー"));
}

}  // namespace

QString CutoutWindow::PointFilePath() const {
  return core::CutoutPointFilePath(CutoutPicturePath, ButtonNumberText.toInt());
}

void CutoutWindow::ShowPointFileInCaption(const QString& path) {
  SetCaption(WindowCaption() + u'-' + path);
}

void CutoutWindow::LoadPointFileAtStart() {
  ButtonNumberText = slotCombo.Text().mid(5);
  const QString path = PointFilePath();
  if (QFileInfo::exists(path)) {
    const core::CutoutPoints file = core::ReadCutoutPointFile(path);
    if (!file.opened)
      throw platform::ProgramError(platform::kErrPathFileAccess,
                                   QStringLiteral("point file: ") + path);
    // A file of another kind is passed over without a word; the caption stays.
    if (!file.tagged) return;
    PlotPoints(file.points);
    PlotSourceFile = path;
  }
  ShowPointFileInCaption(path);
}

void CutoutWindow::onSlotComboClicked() {
  if (CutoutPicturePath.isEmpty() || ComboClickSuppressed) return;
  const QString number = slotCombo.Text().mid(5);
  const QString path = core::CutoutPointFilePath(CutoutPicturePath, number.toInt());
  ShowPointFileInCaption(path);
  if (!QFileInfo::exists(path)) return;
  if (platform::MsgBox(
          QStringLiteral("すでに切取座標データファイルが存在します。読込みますか？\r\n") + path,
          platform::kButtonsYesNo | platform::kIconQuestion,
          QStringLiteral("切取座標データ")) != platform::kAnswerYes)
    return;
  ButtonNumberText = number;
  const core::CutoutPoints file = core::ReadCutoutPointFile(path);
  if (!file.tagged) {
    NotAPointFile();
    return;
  }
  onClearClicked();
  PlotPoints(file.points);
  PlotSourceFile = path;
}

void CutoutWindow::onOpenClicked() {
  const QString linked = core::LinkedPicturePath(CutoutPicturePath);
  const std::optional<QString> chosen = platform::OpenFileDialog(
      QStringLiteral("切取座標データファイルを選択してください"),
      QStringLiteral("データFiles (*.dat)|*.dat|すべてのﾌｧｲﾙ(*.*)|*.*"), QString(),
      linked.left(std::max<qsizetype>(0, linked.lastIndexOf(u'/'))));
  if (!chosen) return;
  if (chosen->isEmpty() || !QFileInfo(*chosen).isFile()) {
    platform::MsgBox(
        QStringLiteral("ファイルが選択されていません。正しいファイル名を選択してください。"),
        platform::kIconExclamation, QStringLiteral("ファイル選択エラー"));
    return;
  }
  // Test pass: a point file with at least one point on the picture (negative counts as on it).
  const core::CutoutPoints file = core::ReadCutoutPointFile(*chosen);
  if (!file.tagged) {
    NotAPointFile();
    return;
  }
  const int w = PictureWidth(), h = PictureHeight();
  if (std::none_of(file.points.begin(), file.points.end(),
                   [w, h](const QPoint& p) { return p.x() <= w && p.y() <= h; })) {
    platform::MsgBox(
        QStringLiteral("座標データが画像範囲外にあります。\r\n座標は読み込まれません。"),
        platform::kIconExclamation, QStringLiteral("座標範囲外"));
    return;
  }
  onClearClicked();
  PlotEdited = true;
  // The slot follows the file's name (cat_Pb05.dat: slot 5) when it names one.
  ComboClickSuppressed = true;
  platform::TryStep([&] {
    bool ok = false;
    const int slot = chosen->mid(chosen->size() - 6, 2).toInt(&ok);
    if (ok && slot >= 0 && slot < slotCombo.ListCount()) slotCombo.SetListIndex(slot);
  });
  ComboClickSuppressed = false;
  ButtonNumberText = slotCombo.Text().mid(5);
  PlotPoints(file.points);
  ShowPointFileInCaption(*chosen);
}

bool CutoutWindow::SavePlotToPointFile() {
  ButtonNumberText = slotCombo.Text().mid(5);
  const QString path = PointFilePath();
  if (QFileInfo::exists(path)) {
    if (PlotCount == 0) {
      if (platform::MsgBox(
              QStringLiteral("すでに切取座標データファイルが存在します。消去しますか？\r\n") + path,
              platform::kButtonsYesNo | platform::kIconQuestion,
              QStringLiteral("切取座標データ　消去確認")) == platform::kAnswerYes &&
          !QFile::remove(path))
        CannotSave();
      return false;
    }
    // Only the very outline read from this file, unchanged, is written over it unasked.
    if ((PlotEdited || PlotSourceFile != path) &&
        platform::MsgBox(
            QStringLiteral("すでに切取座標データファイルが存在します。上書きしますか？\r\n") + path,
            platform::kButtonsYesNo | platform::kIconQuestion,
            QStringLiteral("切取座標データ　上書き確認")) != platform::kAnswerYes)
      return false;
  }
  if (PlotCount < 3) {
    platform::MsgBox(
        QStringLiteral("切取座標データが不足です。画像を３点以上プロットしてください。"),
        platform::kIconExclamation, QStringLiteral("プロット不足"));
    return false;
  }
  if (!core::WriteCutoutPointFile(path, PlottedPoints())) {
    CannotSave();
    return false;
  }
  PlotSourceFile = path;
  return true;
}

}  // namespace cutout
