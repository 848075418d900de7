#pragma once
// The CD track programme window "ＣＤプログラム選択": track buttons append tracks to the
// programme list, OK stores it in CdProgram for the programme order of the CD.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"

namespace sound {

constexpr int kCdTrackButtons = 100;
constexpr int kCdProgramListLimit = 99;  // entries the window accepts

class CdProgramWindow : public platform::Form {
  Q_OBJECT

 public:
  CdProgramWindow();

  // Track button n (1..100), captioned with its number; a click appends the track.
  platform::CommandButton& trackButtons(int n);
  platform::ListBox programList{this, 2};  // the programme, track numbers as text, in play order
  platform::Label programTitleLabel{this, QStringLiteral("曲順 リスト")};
  platform::Label promptLabel{this, QStringLiteral("トラック番号を選択してください")};
  platform::Label countTitleLabel{this, QStringLiteral("個数")};
  platform::Label countLabel{this};  // number of entries
  platform::CheckBox stopShowAtEndCheck{this,
                                        QStringLiteral("プログラム再生終了でスライドショー停止")};
  platform::CommandButton okButton{this, QStringLiteral("OK")};
  platform::CommandButton cancelButton{this, QStringLiteral("ｷｬﾝｾﾙ")};
  platform::CommandButton clearAllButton{this, QStringLiteral("一括取消")};
  platform::CommandButton removeSelectedButton{this, QStringLiteral("選択取消")};

  // Reads the disc's track count, enables its track buttons, shows the programme.
  void onLoad() override;
  void onActivate() override;
  void onPaint() override;
  void onTrackClicked(int n);
  // OK: CdStartTrack = "1", the list into CdProgram and CdProgramCount, the stop option.
  void onOkClicked();
  void onCancelClicked();
  void onClearAllClicked();        // remove all entries, after asking
  void onRemoveSelectedClicked();  // remove the selected entries

 private:
  void ShowCount();
  void CloseAndShowMain();

  std::array<std::unique_ptr<platform::CommandButton>, kCdTrackButtons> trackButtons_;
};

CdProgramWindow& cdProgramWindow();
CdProgramWindow* CdProgramWindowIfLoaded();

}  // namespace sound
