// The double-click window: its buttons from the double-click options, the indicators of
// the linked WAV and macro text, and its closing.
#include "listeditor/double_click_window.h"

#include <QFile>
#include <QFileInfo>

#include "core/common.h"
#include "core/main_window.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/fullscreen_start.h"
#include "engine/main_window_show.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "listeditor/desktop_wallpaper.h"
#include "listeditor/picture_macro.h"
#include "listeditor/slide_list_window.h"
#include "listeditor/sound_services.h"
#include "platform/dialogs.h"
#include "platform/readguard.h"
#include "platform/wavinfo.h"
#include "sound/linked_wav_recorder.h"

namespace listeditor {

namespace {

// Joins the slide path and the question in the message boxes.
const QString kCrLf = QStringLiteral("\r\n");

// Enabling and showing always go together, so a button that is not offered is both hidden and
// unclickable.
void Offer(platform::CommandButton& b, bool on) {
  b.SetEnabled(on);
  b.SetVisible(on);
}

// The slide list window's current row as the buttons read it.
QString CurrentRow() { return SelectedSlidePath(); }

}  // namespace

DoubleClickWindow::DoubleClickWindow() {
  SetCaption(QStringLiteral("ｽﾗｲﾄﾞﾘｽﾄﾀﾞﾌﾞﾙｸﾘｯｸ"));
  SetBorderless(true);
  recordButton.Move(360, 360, 1455, 615);
  makeTextButton.Move(3480, 360, 1455, 615);
  permanentWallpaperButton.Move(5040, 360, 1455, 615);
  fullScreenShowButton.Move(6600, 360, 1935, 615);
  deleteSoundButton.Move(360, 1080, 1455, 615);
  deleteTextButton.Move(3480, 1080, 1455, 615);
  temporaryWallpaperButton.Move(5040, 1080, 1455, 615);
  windowShowButton.Move(6600, 1080, 1935, 615);
  linkSoundButton.Move(1920, 360, 1455, 615);
  // The link button starts hidden; SetRecordButtons can only hide it again, never offer it.
  linkSoundButton.SetVisible(false);
  // The indicators under their delete buttons, readable on the black window.
  linkedSoundLabel.Move(360, 1740, 1455, 255);
  linkedTextLabel.Move(3480, 1740, 1455, 255);
  // Both indicators stay hidden until a refresh finds their linked file.
  for (platform::Label* l : {&linkedSoundLabel, &linkedTextLabel}) {
    l->SetBackColor(Qt::black);
    l->SetForeColor(Qt::yellow);
    l->SetVisible(false);
  }
  // The buttons stay in front of the picture.
  slidePicture.lower();

  using platform::CommandButton;
  connect(&recordButton, &CommandButton::Click, this, &DoubleClickWindow::onRecordClicked);
  connect(&deleteSoundButton, &CommandButton::Click, this,
          &DoubleClickWindow::onDeleteSoundClicked);
  connect(&temporaryWallpaperButton, &CommandButton::Click, this,
          &DoubleClickWindow::onTemporaryWallpaperClicked);
  connect(&permanentWallpaperButton, &CommandButton::Click, this,
          &DoubleClickWindow::onPermanentWallpaperClicked);
  connect(&makeTextButton, &CommandButton::Click, this, &DoubleClickWindow::onMakeTextClicked);
  connect(&deleteTextButton, &CommandButton::Click, this, &DoubleClickWindow::onDeleteTextClicked);
  connect(&fullScreenShowButton, &CommandButton::Click, this,
          &DoubleClickWindow::onFullScreenShowClicked);
  connect(&windowShowButton, &CommandButton::Click, this, &DoubleClickWindow::onWindowShowClicked);
  connect(&linkSoundButton, &CommandButton::Click, this, &DoubleClickWindow::onLinkSoundClicked);
  connect(&slidePicture, &platform::PictureBox::Click, this,
          &DoubleClickWindow::onSlidePictureClicked);
}

void DoubleClickWindow::SetRecordButtons() {
  // With recording on, the delete button follows whether the linked WAV opens; with it off, all
  // three sound buttons are taken away.
  if (core::Settings().DblClickRecord) {
    Offer(recordButton, true);
    RefreshLinkedSoundState();
  } else {
    Offer(recordButton, false);
    Offer(deleteSoundButton, false);
    Offer(linkSoundButton, false);
  }
}

void DoubleClickWindow::onLoad() {
  const core::ShowSettings& s = core::Settings();
  // The selected row is read once for the bitmap test below.
  const QString path = CurrentRow();
  SetRecordButtons();
  if (s.DblClickText) {
    Offer(makeTextButton, true);
    RefreshLinkedTextState();
  } else {
    Offer(makeTextButton, false);
    Offer(deleteTextButton, false);
  }
  if (s.DblClickWallpaper) {
    Offer(permanentWallpaperButton, true);
    // The temporary wallpaper takes the slide's own file: bitmaps only.
    Offer(temporaryWallpaperButton, path.right(3) == QLatin1String("bmp"));
  } else {
    Offer(temporaryWallpaperButton, false);
    Offer(permanentWallpaperButton, false);
  }
  // Both show buttons follow the one slideshow setting.
  Offer(fullScreenShowButton, s.DblClickSlideshow);
  Offer(windowShowButton, s.DblClickSlideshow);
  SetBackColor(Qt::black);
  // The window and its picture cover the whole screen in black.
  Move(0, 0, platform::ScreenWidth(), platform::ScreenHeight());
  slidePicture.SetBackColor(Qt::black);
  slidePicture.Move(0, 0, platform::ScreenWidth(), platform::ScreenHeight());
}

// Each paint re-checks the linked WAV, so the sound buttons follow a WAV that is made or removed
// while the window is open.
void DoubleClickWindow::onPaint() { SetRecordButtons(); }

// Any click on the window or on its picture closes it.
void DoubleClickWindow::onClick() { Unload(); }

void DoubleClickWindow::onSlidePictureClicked() { Unload(); }

void DoubleClickWindow::RefreshLinkedSoundState() {
  // The WAV counts as linked only when it opens for reading; a file that exists but cannot be
  // opened hides the label and the delete button.
  QFile wav(SelectedLinkedName(QStringLiteral(".wav")));
  const bool opens = platform::OpenForReading(wav);
  linkedSoundLabel.SetVisible(opens);
  Offer(deleteSoundButton, opens);
}

void DoubleClickWindow::RefreshLinkedTextState() {
  const QString text = SelectedLinkedName(QStringLiteral(".txt"));
  // An empty name, or a name that is not a plain file (such as a directory), counts as no text.
  const bool found = !text.isEmpty() && QFileInfo(text).isFile();
  linkedTextLabel.SetVisible(found);
  Offer(deleteTextButton, found);
}

void DoubleClickWindow::onRecordClicked() {
  // Any open sound recorder is dropped first, with failures ignored; the flag is set before the
  // modal recorder opens.
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  core::Sound().RecordFromDblClickWindow = true;
  // ShowModal returns only after the recorder closes, so the refresh sees any newly recorded file.
  sound::linkedWavRecorder().ShowModal();
  RefreshLinkedSoundState();
}

void DoubleClickWindow::onDeleteSoundClicked() {
  platform::TryStep([] { core::ForgetSoundRecorder(); });
  // Deletion is tried only when the last refresh found a WAV.
  if (linkedSoundLabel.Visible()) DeleteLinkedWav();
  RefreshLinkedSoundState();
}

void DoubleClickWindow::onTemporaryWallpaperClicked() {
  const QString path = CurrentRow();
  const QString title = QStringLiteral("壁紙一時変更");
  // Only names ending in "bmp" qualify, compared case-sensitively, so "A.BMP" is refused.
  if (path.right(3) != QLatin1String("bmp")) {
    platform::MsgBox(path + kCrLf + QStringLiteral("このファイルは壁紙にできません。"),
                     platform::kIconExclamation, title);
    return;
  }
  // Any answer other than No goes ahead.
  if (platform::MsgBox(path + kCrLf + QStringLiteral("の壁紙に一時変更しますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       title) != platform::kAnswerNo)
    SetWallpaperTemporary();
}

void DoubleClickWindow::onPermanentWallpaperClicked() {
  if (platform::MsgBox(CurrentRow() + kCrLf + QStringLiteral("の壁紙に定常変更しますか ?"),
                       platform::kButtonsYesNo | platform::kIconQuestion,
                       QStringLiteral("壁紙定常変更")) != platform::kAnswerNo)
    SetWallpaperPermanent();
}

void DoubleClickWindow::onMakeTextClicked() {
  // The text viewer is closed before the macro file is edited, with failures ignored.
  platform::TryStep([] { core::CloseTextViewer(); });
  EditPictureMacroFile();
  RefreshLinkedTextState();
}

void DoubleClickWindow::onDeleteTextClicked() {
  platform::TryStep([] { core::CloseTextViewer(); });
  // Deletion is tried only when the last refresh found the text file.
  if (linkedTextLabel.Visible()) DeletePictureMacroFile();
  RefreshLinkedTextState();
}

void DoubleClickWindow::onFullScreenShowClicked() {
  // The window unloads first; the slide list's OK handler then runs before the start slide is read
  // from its current row.
  Unload();
  SlideListWindow& list = slideListWindow();
  list.onOkClicked();
  core::ListState& lists = core::Lists();
  // The list's current index is used as the start slide unchanged, narrowed to short.
  lists.ChosenStartSlide = static_cast<short>(list.slideList.ListIndex());
  engine::SetStartAtChosenSlide(true);
  core::mainWindow().slideTimer.SetEnabled(false);
  engine::ClearShowStopped();
  engine::ForgetShowScreenPicture();
  // Errors in one step do not stop the remaining ones.
  platform::RunStepsIgnoringErrors({
      [] { engine::ShowFullScreenWindow(); },
      [] {
        if (core::Overlays(core::Settings().OverlayMode))
          engine::ApplyScreenBackColor();
        else
          engine::showWindow().showSurface.SetBackColor(Qt::black);
      },
      [] { engine::SetFullScreenShowActive(); },
  });
}

void DoubleClickWindow::onWindowShowClicked() {
  Unload();
  SlideListWindow& list = slideListWindow();
  list.onOkClicked();
  core::ListState& lists = core::Lists();
  lists.ChosenStartSlide = static_cast<short>(list.slideList.ListIndex());
  engine::SetStartAtChosenSlide(true);
  engine::onStartClicked();
  // The flag is cleared after the start call returns, as in the copy dialog's window show.
  engine::SetStartAtChosenSlide(false);
  engine::ForgetShowScreenPicture();
}

void DoubleClickWindow::onLinkSoundClicked() {}

void DoubleClickWindow::onUnload(int& cancel) {
  // The unload is never refused, and each cleanup step runs with its errors ignored.
  cancel = 0;
  platform::RunStepsIgnoringErrors({
      [] { core::workWindow().holderPicture.ClearPicture(); },
      [this] { slidePicture.ClearPicture(); },
      [] { core::ForgetSoundRecorder(); },
      [] { core::CloseTextViewer(); },
      // Only the empty template goes: a recording, or a file that merely cannot be read
      // now, is the user's.
      [] {
        // A WAV is removed only when it is the narration template; a failed removal is logged, not
        // shown.
        const QString wav = SelectedLinkedName(QStringLiteral(".wav"));
        if (!wav.isEmpty() && platform::IsNarrationWavTemplate(wav) && !QFile::remove(wav))
          platform::LogSwallowed("remove narration template",
                                 std::runtime_error(wav.toStdString()));
      },
      [] {
        // The slide list's text buttons are disabled only when that window is loaded.
        if (SlideListWindow* list = SlideListWindowIfLoaded()) {
          list->editTextButton.SetEnabled(false);
          list->deleteTextButton.SetEnabled(false);
        }
      },
  });
}

namespace {
platform::FormSlot<DoubleClickWindow>& DoubleClickWindowSlot() {
  static platform::FormSlot<DoubleClickWindow> slot;
  return slot;
}
}  // namespace

// Get is for callers that need the window; IfLoaded is for callers that must not load it.
DoubleClickWindow& doubleClickWindow() { return DoubleClickWindowSlot().Get(); }
DoubleClickWindow* DoubleClickWindowIfLoaded() { return DoubleClickWindowSlot().IfLoaded(); }

}  // namespace listeditor
