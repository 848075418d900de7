#pragma once
// The picture search's type chooser "画像・動画ﾌｧｲﾙ検索": which of the 23 picture and movie
// types the slide list window's folder search looks for. "検索開始" leaves the pattern in
// SearchPattern; cancelling or closing leaves it empty.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"

namespace listeditor {

// The hidden "WINDOWSフォルダ内も検索あり" box as last recorded (0/1); nothing reads it.
short& SearchSystemFolder();

class SearchTypeChooser : public platform::Form {
  Q_OBJECT

 public:
  static constexpr int kTypeCount = 23;

  SearchTypeChooser();

  platform::Label promptLabel{
      this, QStringLiteral("選択されたフォルダ以下を検索し、ｽﾗｲﾄﾞﾘｽﾄに登録します。")};
  platform::Frame typesFrame{this, QStringLiteral("画像・動画ﾌｧｲﾙ形式")};
  // Type boxes 0 "BMP" .. 22 "AVI"; BMP, JPG, PNG and the movies ticked at every opening.
  platform::CheckBox& typeChecks(int index);
  platform::Label moviesLabel{&typesFrame, QStringLiteral("（動画）")};
  platform::CheckBox systemFolderCheck{
      this, QStringLiteral("WINDOWSフォルダ内も検索あり")};                   // never shown
  platform::CommandButton selectAllButton{this, QStringLiteral("全て検索")};  // ticks every type
  platform::CommandButton clearButton{this, QStringLiteral("クリア")};        // unticks every type
  platform::CommandButton searchButton{this, QStringLiteral("検索開始")};
  platform::CommandButton cancelButton{this, QStringLiteral("キャンセル")};

  // Centres the chooser and empties SearchPattern.
  void onLoad() override;
  void onActivate() override;
  void onSelectAllClicked();
  void onClearClicked();
  // SearchPattern = "*." and each ticked type, joined by ";" in box order; closes.
  void onSearchClicked();
  // Empties SearchPattern and closes.
  void onCancelClicked();

 private:
  std::array<std::unique_ptr<platform::CheckBox>, kTypeCount> typeChecks_;
};

SearchTypeChooser& searchTypeChooser();
SearchTypeChooser* SearchTypeChooserIfLoaded();

}  // namespace listeditor
