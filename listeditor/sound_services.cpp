// The slide list window's side of the linked sound files: the selected row and the
// deletion of its linked WAV and MP3.
#include "listeditor/sound_services.h"

#include <QFile>
#include <QFileInfo>

#include "core/services.h"
#include "listeditor/slide_list_window.h"
#include "platform/dialogs.h"
#include "sound/linked_sound_window.h"

namespace listeditor {

// Empty while the slide list window is not loaded.
QString SelectedSlidePath() {
  SlideListWindow* list = SlideListWindowIfLoaded();
  if (!list) return {};
  return list->slideList.List(list->slideList.ListIndex());
}

QString SelectedLinkedName(const QString& ext) {
  return sound::LinkedSoundName(SelectedSlidePath(), ext);
}

namespace {

// A missing file and a failed removal both end in the same catch, so the user sees the one
// `failure` message for either. A No answer returns with no message.
void DeleteLinked(const QString& ext, const QString& question, const QString& title,
                  const QString& failure) {
  try {
    const QString name = sound::LinkedSoundName(SelectedSlidePath(), ext);
    // An empty name (no row) or a path that is not a regular file counts as not found.
    if (name.isEmpty() || !QFileInfo(name).isFile())
      throw platform::ProgramError(platform::kErrFileNotFound, QStringLiteral("File not found"));
    if (platform::MsgBox(name + QStringLiteral("\r\n") + question,
                         platform::kButtonsYesNo | platform::kIconQuestion,
                         title) != platform::kAnswerYes)
      return;
    if (!QFile::remove(name))
      throw platform::ProgramError(platform::kErrPathFileAccess,
                                   QStringLiteral("Path/File access error"));
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"delete-linked-sound"}, "delete linked sound", e);
    platform::MsgBox(failure, platform::kIconExclamation, QStringLiteral("音声ファイル削除エラー"));
  }
}

}  // namespace

void DeleteLinkedWav() {
  DeleteLinked(QStringLiteral(".wav"), QStringLiteral("の画像連動効果音(WAV)を削除しますか ?"),
               QStringLiteral("連動音声削除(WAV)"),
               QStringLiteral("ＷＡＶファイルが削除できません。"));
}

void DeleteLinkedMp3() {
  DeleteLinked(
      QStringLiteral(".mp3"), QStringLiteral("の画像連動音声ファイル(MP3)を削除しますか ?"),
      QStringLiteral("連動音声削除(MP3)"), QStringLiteral("MP3ファイルが削除できません。"));
}

// Three entries are the plain functions. The two button entries look up the window each time they
// are called, so they do nothing before it is loaded.
void RegisterSoundServices() {
  core::Services& s = core::TheServices();
  s.SelectedSlidePath = SelectedSlidePath;
  s.DeleteLinkedWav = DeleteLinkedWav;
  s.DeleteLinkedMp3 = DeleteLinkedMp3;
  s.RefreshLinkedSoundDelete = [] {
    if (SlideListWindow* list = SlideListWindowIfLoaded()) list->UpdateDeleteLinkedSoundButton();
  };
  s.EnableLinkedSoundDelete = [](bool on) {
    if (SlideListWindow* list = SlideListWindowIfLoaded())
      list->deleteLinkedSoundButton.SetEnabled(on);
  };
}

}  // namespace listeditor
