// The slide list window's picture-linked files: the macro text buttons, the recorder and
// linked-sound buttons, their enabling, and the start of the recorder on a new linked WAV.
#include <QFile>
#include <QFileInfo>

#include "core/common.h"
#include "core/core_values.h"
#include "core/state.h"
#include "listeditor/picture_macro.h"
#include "listeditor/slide_list_window.h"
#include "listeditor/sound_services.h"
#include "platform/dialogs.h"
#include "platform/readguard.h"
#include "platform/textfile.h"
#include "platform/wavinfo.h"
#include "sound/linked_sound_window.h"
#include "sound/linked_wav_recorder.h"

namespace listeditor {

namespace {

// Line break put between a file name and the question below it in the message boxes.
const QString kCrLf = QStringLiteral("\r\n");

// A directory search finds a file of that name.
bool FileFound(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Unless exactly one row is selected: the warning under `title`, and false.
bool OneRowChosen(const platform::ListBox& list, const QString& title) {
  // Zero rows and several rows are both refused, with the same warning.
  if (list.SelCount() == 1) return true;
  platform::MsgBox(QStringLiteral("リストから１項目だけ選んで行ってください。"),
                   platform::kIconExclamation, title);
  return false;
}

}  // namespace

// The recording path is set from the selected row's ".wav" name before it is read back through
// `paths`. Existence is tested first, so an existing file is kept as it is. An empty name (no row)
// skips the write and counts as not made.
void StartSoundRecorder() {
  const core::PathState& paths = core::Paths();
  core::SetRecordingWavPath(SelectedLinkedName(QStringLiteral(".wav")));
  // Only a name no file has gets the template: whatever a file holds, it stays.
  const bool made =
      QFileInfo::exists(paths.RecordingWavPath) ||
      (!paths.RecordingWavPath.isEmpty() &&
       platform::SaveFileAtomically(paths.RecordingWavPath, platform::NarrationWavTemplate()));
  // The path goes to the log as the error's text. The user gets the warning and the recorder does
  // not open.
  if (!made) {
    platform::LogSwallowed(platform::SwallowLabel{"narration-template"}, "narration template",
                           std::runtime_error(paths.RecordingWavPath.toStdString()));
    platform::MsgBox(QStringLiteral("ＷＡＶファイルが作成できんません。"),
                     platform::kIconExclamation, QStringLiteral("効果音ファイル作成エラー"));
    return;
  }
  // Cleared before the modal recorder opens, as onRecordLinkedWavClicked also does.
  core::Sound().RecordFromDblClickWindow = false;
  sound::linkedWavRecorder().ShowModal();
}

// Each connect adds one more connection, so calling this twice would run every slot twice per
// click.
void SlideListWindow::ConnectLinkedFileControls() {
  using platform::CommandButton;
  connect(&editTextButton, &CommandButton::Click, this, &SlideListWindow::onEditTextClicked);
  connect(&deleteTextButton, &CommandButton::Click, this, &SlideListWindow::onDeleteTextClicked);
  connect(&recordLinkedWavButton, &CommandButton::Click, this,
          &SlideListWindow::onRecordLinkedWavClicked);
  connect(&deleteLinkedSoundButton, &CommandButton::Click, this,
          &SlideListWindow::onDeleteLinkedSoundClicked);
  connect(&linkedSoundButton, &CommandButton::Click, this, &SlideListWindow::onLinkedSoundClicked);
  connect(&slideList, &platform::ListBox::DblClick, this,
          &SlideListWindow::onSlideListDoubleClicked);
  connect(&previewImage, &platform::ImageBox::Click, this, &SlideListWindow::onPreviewImageClicked);
}

// A click during a search only ends the search. An existing text file is edited without a
// question. A missing one is created only after a Yes.
void SlideListWindow::onEditTextClicked() {
  if (StopSearchInstead()) return;
  if (!OneRowChosen(slideList, QStringLiteral("テキスト編集"))) return;
  const QString name = SelectedLinkedName(QStringLiteral(".txt"));
  if (!FileFound(name) &&
      platform::MsgBox(name + kCrLf + QStringLiteral("のテキストファイルを作成しますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("テキスト作成")) != platform::kAnswerYes)
    return;
  EditPictureMacroFile();
}

void SlideListWindow::onDeleteTextClicked() {
  if (StopSearchInstead()) return;
  if (!OneRowChosen(slideList, QStringLiteral("テキスト削除"))) return;
  // With no linked text file this does nothing at all.
  if (FileFound(SelectedLinkedName(QStringLiteral(".txt")))) DeletePictureMacroFile();
}

void SlideListWindow::onRecordLinkedWavClicked() {
  // Failure here is swallowed, so the recorder still opens.
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  core::Sound().RecordFromDblClickWindow = false;
  sound::linkedWavRecorder().ShowModal();
  // The recording may have made or removed the WAV, so the delete button and the row state are
  // brought up to date after the modal window closes.
  UpdateDeleteLinkedSoundButton();
  onSlideListClicked();
}

void SlideListWindow::onDeleteLinkedSoundClicked() {
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  // A row holding an empty path has no linked files to delete.
  if (slideList.List(slideList.ListIndex()).isEmpty()) return;
  // WAV and MP3 are each deleted through their own Yes/No question; a missing one is passed over.
  if (FileFound(SelectedLinkedName(QStringLiteral(".wav")))) DeleteLinkedWav();
  if (FileFound(SelectedLinkedName(QStringLiteral(".mp3")))) DeleteLinkedMp3();
  onSlideListClicked();
}

void SlideListWindow::onLinkedSoundClicked() { sound::linkedSoundWindow().ShowModal(); }

void SlideListWindow::UpdateDeleteLinkedSoundButton() {
  // Only the WAV counts here; SetRowButtons also enables the button for an MP3.
  QFile wav(SelectedLinkedName(QStringLiteral(".wav")));
  deleteLinkedSoundButton.SetEnabled(platform::OpenForReading(wav));
}

void SlideListWindow::SetRowButtons() {
  // With the picture box unchecked the buttons keep whatever state they had.
  if (showPictureCheck.Value() != 1) return;
  platform::RunStepsIgnoringErrors({
      [this] {
        const QString path = slideList.List(slideList.ListIndex());
        const bool one = slideList.SelCount() == 1;
        // Text and cut-out buttons need exactly one selected row that is not a movie. Recording
        // and linked sound need just one row, a movie included.
        const bool picture = one && !core::IsMovieName(path);
        cutoutMacroButton.SetEnabled(picture);
        editTextButton.SetEnabled(picture);
        deleteTextButton.SetEnabled(picture &&
                                    FileFound(SelectedLinkedName(QStringLiteral(".txt"))));
        recordLinkedWavButton.SetEnabled(one);
        linkedSoundButton.SetEnabled(one);
        deleteLinkedSoundButton.SetEnabled(one &&
                                           (FileFound(SelectedLinkedName(QStringLiteral(".wav"))) ||
                                            FileFound(SelectedLinkedName(QStringLiteral(".mp3")))));
      },
  });
}

}  // namespace listeditor
