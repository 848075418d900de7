#pragma once
// The sound search's type chooser "音声ﾌｧｲﾙ検索": which of WAV, MID and MP3 the search of
// the sound list editor looks for. "検索開始" leaves the pattern in SearchPattern.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"

namespace sound {

class SoundSearchTypeChooser : public platform::Form {
  Q_OBJECT

 public:
  SoundSearchTypeChooser();

  platform::Frame typesFrame{this, QStringLiteral("音声ﾌｧｲﾙ形式")};
  // Type boxes 0 "WAV", 1 "MID", 2 "MP3", all ticked at every opening.
  platform::CheckBox& typeChecks(int index);
  platform::Label promptLabel{this,
                              QStringLiteral("選択されたフォルダ以下を検索し、ﾘｽﾄに登録します。")};
  platform::CommandButton searchButton{this, QStringLiteral("検索開始")};
  platform::CommandButton cancelButton{this, QStringLiteral("キャンセル")};

  // Centres the chooser and empties SearchPattern.
  void onLoad() override;
  void onActivate() override;
  // SearchPattern = "*." and each ticked type, joined by ";"; closes.
  void onSearchClicked();
  // Empties SearchPattern and closes.
  void onCancelClicked();

 private:
  std::array<std::unique_ptr<platform::CheckBox>, 3> typeChecks_;
};

SoundSearchTypeChooser& soundSearchTypeChooser();
SoundSearchTypeChooser* SoundSearchTypeChooserIfLoaded();

}  // namespace sound
