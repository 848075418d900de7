#pragma once
// The master copies of the lists the program's files fill, named after the list boxes that
// show them. They live here, below the windows, so that the files' readers and writers
// work on them without a window; a window's list box shows its list and empties it when
// the window unloads, as the list box's own list would go with it.
#include "platform/listbox.h"

namespace core {

// The slide paths in show order: SlideListWindow.slideList ("スライドリスト") shows them.
platform::ListBoxModel& SlideListPaths();
// The schedule record of each slide: the slide list window's hidden scheduleList.
platform::ListBoxModel& SlideListSchedules();
// LinkListEditor.linkList: the slideshow files in play order; "ＫＶＺリンク" shows it.
platform::ListBoxModel& LinkEditorList();
// SoundListEditor.soundList: the WAV, MIDI and MP3 paths; the sound list editor "BGMリスト"
// shows it.
platform::ListBoxModel& SoundEditorList();

// Empties them all (the state's reset, ResetAllState).
void ClearMasterLists();

}  // namespace core
