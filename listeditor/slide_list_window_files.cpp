// The slide list window's file commands: new, open, save and distribution save.
#include <optional>

#include "core/main_window.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/start_values.h"
#include "core/startup.h"
#include "core/state.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "sound/sound_list_editor.h"

namespace listeditor {

using core::Flags;
using core::ListState;
using core::MainWindow;
using core::Paths;
using core::PathState;
using core::RunFlags;
using core::Sound;

namespace {

constexpr int kHourglass = 11;
constexpr int kDefaultPointer = 0;

const QString kSlideshowFilter = QStringLiteral("ｽﾗｲﾄﾞFiles (*.kvz)|*.kvz|すべてのﾌｧｲﾙ(*.*)|*.*");

// The save dialog proposes the current slideshow file, or "*.kvz" when there is none.
std::optional<QString> AskSlideshowSavePath(const QString& title) {
  const PathState& paths = Paths();
  const QString proposed =
      paths.SlideshowFileName.isEmpty() ? QStringLiteral("*.kvz") : paths.SlideshowFilePath;
  return platform::SaveFileDialog(title, kSlideshowFilter, proposed);
}

// Every setting back to the value of a new slide list.
void ResetSettingsForNewList() {
  core::GiveSettingDefaults(core::Defaults::NewList);
  core::ClearForNewList();
}

}  // namespace

void SlideListWindow::onNewClicked() {
  if (StopSearchInstead()) return;
  if (platform::MsgBox(QStringLiteral("スライドリストとすべての設定を初期状態にしますか ?"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("新規作成")) != platform::kAnswerYes) {
    return;
  }
  platform::SetScreenMousePointer(kHourglass);
  ClearLists();
  PreviewedPath.clear();
  countLabel.SetCaption(QString::number(slideList.ListCount()));
  MainWindow& main = core::mainWindow();
  main.SetCaption(core::ProgramTitle());
  ResetSettingsForNewList();
  main.slideTimer.SetInterval(3000);
  DisableRowButtons();
  ClearPreview();
  // Read back, the file sets every menu and box. A file that could not be written (the
  // writer has said so) would bring the old list back: what is in memory is applied.
  if (core::SaveSettingsFile())
    core::LoadSettingsFile();
  else
    core::ApplySettingsInMemory();
  sound::SoundListEditor& sounds = sound::soundListEditor();
  sounds.soundList.Clear();
  sounds.countLabel.SetCaption(QString::number(slideList.ListCount()));
  sounds.playButton.SetEnabled(false);
  sounds.stopButton.SetEnabled(false);
  sounds.onOkClicked();
  platform::SetScreenMousePointer(kDefaultPointer);
}

void SlideListWindow::onOpenClicked() {
  if (StopSearchInstead()) return;
  std::optional<QString> chosen;
  platform::TryStep([&chosen] {
    chosen = platform::OpenFileDialog(QStringLiteral("スライドショー　ファイルを開く"),
                                      kSlideshowFilter, QStringLiteral("*.kvz"));
  });
  if (!chosen) return;
  const QString path = *chosen;
  PreviewedPath.clear();
  core::SetOpenedFileFolder(core::FolderOfPath(path));
  for (platform::CommandButton* b : {&editTextButton, &deleteTextButton, &recordLinkedWavButton,
                                     &deleteLinkedSoundButton, &linkedSoundButton})
    b->SetEnabled(false);
  platform::TryStep([&path] { core::LoadSlideshowFile(path); });
  // A list read anew is no longer the batch that met the limit.
  if (!ListIsFull()) ListFullStop = false;
  countLabel.SetCaption(QString::number(slideList.ListCount()));
  ClearPreview();
}

void SlideListWindow::onSaveClicked() { SaveList(false); }

void SlideListWindow::onDistributionSaveClicked() { SaveList(true); }

SlideListWindow::SaveOutcome SlideListWindow::SaveList(bool distribution) {
  if (StopSearchInstead()) return SaveOutcome::kCancelled;
  if (slideList.ListCount() == 0) {
    platform::MsgBox(QStringLiteral("スライドリストがないので保存できんません。"),
                     platform::kIconExclamation, QStringLiteral("ファイルの保存"));
    return SaveOutcome::kRefused;
  }
  if (distribution &&
      platform::MsgBox(QStringLiteral("配布用ＫＶＺファイルを作成しますか？\r\n"
                                      "配布用ＫＶＺファイルはスライドリストのパスが消去され、\r\n"
                                      "ＫＶＺファイルを開いた時にスライドリストの画像パスが\r\n"
                                      "ＫＶＺファイルのパスに変換されます。\r\n"
                                      "ＫＶＺファイルと画像は同一フォルダに保存して下さい。"),
                       platform::kIconQuestion | platform::kButtonsYesNo,
                       QStringLiteral("配布用ＫＶＺファイルの保存")) != platform::kAnswerYes) {
    return SaveOutcome::kCancelled;
  }
  const QString title = distribution ? QStringLiteral("スライドショー　配布用ＫＶＺファイルの保存")
                                     : QStringLiteral("スライドショー　ファイルの保存");
  std::optional<QString> chosen;
  platform::TryStep([&chosen, &title] { chosen = AskSlideshowSavePath(title); });
  if (!chosen) return SaveOutcome::kCancelled;
  PathState& paths = Paths();
  paths.DistributionSave = core::OnOff::When(distribution);
  // The distribution copy carries no linked-files folder; the user's own setting stays.
  const core::OnOff linkedInFolder = paths.LinkedFilesInFolder;
  const QString linkedFolder = paths.LinkedFilesFolder;
  QString path = *chosen;
  bool saved = false;
  platform::TryStep([&path, &saved] { saved = core::SaveSlideshowFile(path); });
  if (distribution) {
    paths.LinkedFilesInFolder = linkedInFolder;
    paths.LinkedFilesFolder = linkedFolder;
  }
  return saved ? SaveOutcome::kSaved : SaveOutcome::kFailed;
}

}  // namespace listeditor
