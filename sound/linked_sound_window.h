#pragma once
// The linked-sound window "連動音設定(WAV,MP3)": a WAV or MP3 dropped on it is copied to
// the selected slide's linked name; the slide's linked WAV and MP3 are test-played and
// deleted here; the two sound modes that play the picture-linked WAV beside another sound,
// and the common MP3 volume.
#include <array>
#include <memory>

#include "core/state.h"
#include "platform/controls.h"
#include "platform/droptextbox.h"
#include "platform/form.h"

namespace sound {

class LinkedSoundWindow : public platform::Form {
  Q_OBJECT

 public:
  LinkedSoundWindow();

  platform::Label promptLabel{this};
  platform::OptionButton linkedMp3WithWavOption{
      this, QStringLiteral("連動MP3＋連動WAV")};  // sound mode 9
  platform::OptionButton soundListWithWavOption{
      this, QStringLiteral(" BGMリスト＋連動WAV")};  // mode 6 + WAV
  platform::Label dropHintLabel{this};
  platform::DropTextBox sourceBox{this};  // the copy's source: the dropped file
  platform::CommandButton clearSourceButton{this, QStringLiteral("×")};  // clear the source
  // Index 0 the WAV row, 1 the MP3 row.
  platform::TextBox& linkedNameBoxes(int i);      // the slide's linked name
  platform::CommandButton& copyButtons(int i);    // copy the source to the linked name
  platform::CommandButton& deleteButtons(int i);  // "削除"
  platform::CommandButton& playButtons(int i);    // "再生"
  platform::CommandButton& stopButtons(int i);    // "停止"
  platform::Label volumeTitleLabel{this, QStringLiteral("MP3音量初期値（共通設定）")};
  platform::HScrollBar volumeScroll{this};  // volume 0 (silent) .. 100 (full)
  platform::Label volumeLabel{this};        // the slider's value beside its thumb
  platform::CommandButton closeButton{this, QStringLiteral("閉じる")};

  // Places the window and restarts the attenuation in effect from the configured one.
  void onLoad() override;
  void onActivate() override;
  void onUnload(int& cancel) override;
  // Asks whether to play linked MP3 with linked WAV (mode 9); Yes sets the mode and menus.
  void onLinkedMp3WithWavOptionClicked();
  // Asks whether the sound list is to play with the linked WAV (mode 6 with
  // SoundListWithLinkedWav = true); Yes sets the mode, the menus and the sound list's box.
  void onSoundListWithWavOptionClicked();
  // A WAV or MP3 dropped on the source box: its linked name and copy button.
  void onSourceBoxDropped(const QStringList& paths);
  // Copies the source to the linked name of row i, asking before replacing a file.
  void onCopyClicked(int i);
  // Deletes the linked file of row i (after the slide list's question).
  void onDeleteClicked(int i);
  // Test-plays the linked file of row i on the main window's background player.
  void onPlayClicked(int i);
  void onStopClicked(int i);
  void onClearSourceClicked();
  void onVolumeScrollChanged();
  // "閉じる": asks first when a dropped file was not copied.
  void onCloseClicked();

  // Caption from the slide selected in the slide list, its linked files, the options from
  // the sound mode.
  void RefreshLinkedSoundDialog();
  // volumeLabel beside the thumb; VolumeAttenuationSetting = 1000 - 10 x value.
  void ApplyVolumeSlider();
  bool TestPlayRunning() const { return testPlayDepth_ > 0; }

 private:
  // The main window's sound-mode menu set to `mode`, the CD menu off and the linked-WAV
  // items on.
  static void SetSoundModeWithMenus(core::ShowSound mode);
  static void CopyFailed();

  std::array<std::unique_ptr<platform::TextBox>, 2> linkedNameBoxes_;
  std::array<std::unique_ptr<platform::CommandButton>, 2> copyButtons_, deleteButtons_,
      playButtons_, stopButtons_;
  int testPlayDepth_ = 0;
};

LinkedSoundWindow& linkedSoundWindow();
LinkedSoundWindow* LinkedSoundWindowIfLoaded();

// The slide's linked sound name: the picture-linked file rule (the folder replaced by
// LinkedFilesFolder when LinkedFilesInFolder is set, the last four characters by `ext`,
// ".wav" or ".mp3"). "" for no slide.
QString LinkedSoundName(const QString& slidePath, const QString& ext);

}  // namespace sound
