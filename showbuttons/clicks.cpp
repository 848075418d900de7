// Clicks on picture buttons, the jump they share with the menu buttons, and the clearing
// of the macro buttons at each slide.
#include "showbuttons/clicks.h"

#include <QFileInfo>

#include "core/main_window.h"
#include "core/state.h"
#include "engine/control_box.h"
#include "engine/movie_window.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "macro/macro_state.h"
#include "platform/effectsound.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/mediaplayer.h"
#include "platform/picturebox.h"
#include "platform/startprogram.h"
#include "showbuttons/button_controls.h"

namespace showbuttons {
namespace {

// Extensions an executable bit says nothing about: files copied from other systems often
// carry it.
bool MediaOrPicture(const QString& link) {
  // Compared with the upper-cased text after the last dot, so "Photo.jpg" matches JPG and an
  // executable picture is never started as a program.
  static const QStringList kKnown = {"JPG", "JPEG", "BMP", "PNG",  "GIF",  "TIF", "TIFF", "TGA",
                                     "PSD", "PCX",  "RAS", "PCT",  "PICT", "WPG", "PCD",  "CAL",
                                     "MAC", "WAV",  "MID", "MIDI", "MP3",  "MP4", "WMV",  "MOV",
                                     "AVI", "TXT",  "DAT", "KVZ",  "USL"};
  return kKnown.contains(QFileInfo(link).suffix().toUpper());
}

// A link that names an existing file starts in that file's folder; any other link starts in the
// current picture's folder.
QString LinkFolder(const QString& link) {
  const QFileInfo info(link);
  return info.isFile() ? info.absolutePath() : CurrentPictureFolder();
}

// The link names the program itself, blanks and all, with no arguments: no shell sees it,
// and a link that names no file is never split into a program and arguments.
void StartLinkedProgram(const QString& link) {
  // Blanks around the link are dropped and those inside are kept; a start that fails is only
  // logged.
  const QString program = link.trimmed();
  if (!platform::StartProgramFile(program, LinkFolder(program)))
    qCWarning(lcButtons) << "picture button: could not start" << program;
}

void PlayLinkedMovie(const QString& link) {
  // A looping movie of the slide gives way to the one clicked.
  if (engine::MovieWindow* looping = engine::MovieWindowIfLoaded()) {
    // Each stage runs in its own Step, so a close that fails still lets the clicked movie open.
    Step("close the open movie", [looping] {
      looping->player.SetLoop(false);
      looping->player.Close();
      looping->Unload();
    });
  }
  engine::SetMovieLoop(false);
  Step("movie window", [&link] {
    engine::MovieWindow& movie = engine::movieWindow();
    movie.player.SetAutoStart(false);
    movie.player.SetUiModeNone();
    movie.player.SetLoop(false);
    movie.player.SetURL(link);
    movie.ShowModal();
  });
}

// Each control is hidden in its own Step, so one failure leaves the rest still to be hidden; a
// window passed as null is skipped.
void HideYesNoAndMenus(core::MainWindow* mainWin, engine::ShowWindow* screen) {
  if (screen) {
    Step("hide Yes", [screen] { screen->yesButton.SetVisible(false); });
    Step("hide No", [screen] { screen->noButton.SetVisible(false); });
  }
  if (mainWin) {
    Step("hide window Yes", [mainWin] { mainWin->yesButton.SetVisible(false); });
    Step("hide window No", [mainWin] { mainWin->noButton.SetVisible(false); });
    for (platform::CommandButton& m : mainWin->menuButtons)
      Step("hide window menu", [&m] { m.SetVisible(false); });
  }
  if (screen) {
    for (platform::CommandButton& m : screen->menuButtons)
      Step("hide show menu", [&m] { m.SetVisible(false); });
  }
}

}  // namespace

LinkKind ClassifyLink(const QString& link) {
  // The last three characters are tested before any file check. "tool.exe" is a program and
  // "song.wav" a sound whether or not the file exists, while "tune.mp3" falls through and, being a
  // listed type, ends as None.
  const QString tail = link.right(3).toUpper();
  if (tail == QLatin1String("WAV")) return LinkKind::Wav;
  if (tail == QLatin1String("EXE")) return LinkKind::Program;
  if (tail == QLatin1String("MP4") || tail == QLatin1String("WMV") ||
      tail == QLatin1String("MOV") || tail == QLatin1String("AVI"))
    return LinkKind::Movie;
  const QFileInfo info(link.trimmed());
  // Past the extension tests, only an existing file with the executable bit and an unlisted
  // extension, such as "run.sh", counts as a program.
  if (!link.trimmed().isEmpty() && info.isFile() && info.isExecutable() && !MediaOrPicture(link))
    return LinkKind::Program;
  return LinkKind::None;
}

void CarryOutLink(const QString& link) {
  switch (ClassifyLink(link)) {
    case LinkKind::Wav:
      Step("effect sound", [&link] {
        // A false result from the sound call is logged and nothing else happens.
        if (!platform::PlayEffectSound(link,
                                       platform::kEffectReturnAtOnce | platform::kEffectNoFallback))
          qCInfo(lcButtons) << "picture button: nothing played of" << link;
      });
      break;
    case LinkKind::Program:
      Step("program", [&link] { StartLinkedProgram(link); });
      break;
    case LinkKind::Movie:
      PlayLinkedMovie(link);
      break;
    case LinkKind::None:
      break;
  }
}

// With the current index 5 and a jump of 3, the target index is 5 + 3 - 1 = 7.
void JumpBy(short jump) {
  core::ListState& lists = core::Lists();
  // Out of the 16-bit range the index stays; the choice still ends.
  engine::JumpToSlideIndex(lists.CurrentSlideIndex + jump - 1);
  // After the jump, the line delay wait is cleared and the macro is told a jump was taken, in that
  // order.
  engine::SetLineDelayWaiting(false);
  macro::TakeJump();
}

void FocusShowSurface() {
  Step("focus to the show surface", [] { engine::showWindow().showSurface.SetFocus(); });
}

void FocusControlBox() {
  // Focus goes to the control box only with the ControlBox setting on, the show screen open, and
  // the box loaded and visible.
  if (!core::Settings().ControlBox || core::Flags().ShowScreenClosed) return;
  Step("focus to the control box", [] {
    if (engine::ControlBox* box = engine::ControlBoxIfLoaded(); box && box->isVisible())
      box->SetFocus();
  });
}

// Slots outside 0 to kLastPicButtonSlot are ignored. The link runs first, then focus goes to the
// show surface, then any nonzero jump is taken, and the control box takes focus last.
void ShowPictureButtonClick(int index) {
  if (index < 0 || index > kLastPicButtonSlot) return;
  CarryOutLink(core::Buttons().PicButtonLinks[index]);
  FocusShowSurface();
  const short jump = core::Buttons().PicButtonJumps[index];
  if (jump != 0) JumpBy(jump);
  FocusControlBox();
}

void WindowPictureButtonClick(int index) {
  if (index < 0 || index > kLastPicButtonSlot) return;
  CarryOutLink(core::Buttons().PicButtonLinks[index]);
  const short jump = core::Buttons().PicButtonJumps[index];
  if (jump != 0) JumpBy(jump);
}

void ClearShowControls() {
  core::MainWindow* mainWin = core::MainWindowIfLoaded();
  // A show window that is not loaded has no buttons up.
  engine::ShowWindow* screen = engine::ShowWindowIfLoaded();
  HideYesNoAndMenus(mainWin, screen);
  const bool full = core::Flags().FullScreenShowActive;
  for (int i = 0; i <= kLastPicButtonSlot; ++i) {
    // A button never made is hidden and clear already.
    if (platform::PictureBox* button = mainWin ? mainWin->picButtonIfMade(i) : nullptr) {
      Step("hide window picture button", [button] {
        button->SetVisible(false);
        button->ClearPicture();
      });
    }
    platform::PictureBox* made = screen ? screen->picButtonIfMade(i) : nullptr;
    if (!made) continue;
    platform::PictureBox& show = *made;
    Step("clear show picture button", [&show] { show.ClearPicture(); });
    // Only a show button flagged shown and visible during a full-screen show has the surface under
    // it repaired. It is hidden first, pending events are handled, and the background is copied
    // over a rectangle at its position one pixel wider and taller than its client area.
    if (core::Buttons().PicButtonsShown[i] == 1 && full && show.Visible()) {
      Step("repair under picture button", [&show] {
        show.SetVisible(false);
        platform::ProcessPendingEvents();
        RepairFromBackground(
            QRect(PixelLeft(show), PixelTop(show), ClientWidth(show) + 1, ClientHeight(show) + 1));
        platform::ProcessPendingEvents();
      });
    }
    Step("hide show picture button", [&show] { show.SetVisible(false); });
  }
}

// True when a menu button 1 to 5 is flagged shown and visible on the window in use (slot n is
// menuButtons[n - 1]). It is also true when a shown picture button that jumps or has a link to
// carry out has its copy in use visible.
bool ChoiceButtonsUp() {
  const core::ButtonSlots& b = core::Buttons();
  const bool full = core::Flags().FullScreenShowActive;
  if (full) {
    engine::ShowWindow* screen = engine::ShowWindowIfLoaded();
    // A missing window makes the answer false before any picture button is looked at.
    if (!screen) return false;
    for (int n = 1; n <= 5; ++n)
      if (b.MenuButtonsShown[n] == 1 && screen->menuButtons[n - 1].Visible()) return true;
  } else {
    core::MainWindow* mainWin = core::MainWindowIfLoaded();
    if (!mainWin) return false;
    for (int n = 1; n <= 5; ++n)
      if (b.MenuButtonsShown[n] == 1 && mainWin->menuButtons[n - 1].Visible()) return true;
  }
  for (int i = 0; i <= kLastPicButtonSlot; ++i) {
    if (b.PicButtonsShown[i] != 1) continue;
    if (b.PicButtonJumps[i] == 0 && ClassifyLink(b.PicButtonLinks[i]) == LinkKind::None) continue;
    bool up = false;
    // A visibility check that throws leaves up false, so that button counts as not up.
    Step("button up", [&up, i] { up = CopyInUse(i).Visible(); });
    if (up) return true;
  }
  return false;
}

}  // namespace showbuttons
