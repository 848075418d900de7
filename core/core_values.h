#pragma once
// Values core owns (core/state.h) that the folders above change: each through its routine
// here, as a menu of the main window would.
#include <QString>
#include <cstdint>

#include "core/state.h"

namespace platform {
class ListBox;
}

namespace core {

enum class ShowSound : std::int16_t;
enum class Overlay : std::int16_t;
enum class PicturePlace : std::int16_t;

// The four-up view is open (true) or was closed or unloaded (false).
void SetFourUpViewOpen(OnOff open);

// Settings a macro or an editor chooses.
void SetPicturePosition(PicturePlace place);
void SetPictureSizeMode(short mode);
void SetTextOriginScreen(OnOff onScreen);
void SetOverlayMode(Overlay mode);
void SetEffectSpeedFixed(OnOff fixed);
void SetSoundMode(ShowSound mode);
void SetWavSync(OnOff sync);

// The link list becomes the entries of the link-list editor's list (at most
// kLinkArrayUpper).
void CommitLinkList(const platform::ListBox& list);
// A link run goes on (true) or ended (false).
void SetLinkRunActive(OnOff active);
// The built-in text viewer was opened with this task id, showing `path` when a macro file.
void NoteTextViewerOpened(short taskId);
void SetTextViewerPath(const QString& path);
// The WAV handed to the sound recorder.
void SetRecordingWavPath(const QString& path);

// Empties button slot i (0 … 62): its jumps, links and shown marks. The macro's exit path
// empties the slots one by one as it hides their buttons.
void ClearButtonSlot(int i);

// At shutdown (a reset of the editors' flags): neither editor counts as shown.
void ForgetShownEditors();

}  // namespace core
