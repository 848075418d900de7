#pragma once
// Closing what a test opened: the program's windows, the show windows, and the settings
// files their unload writes into the data folder.
#include <QFile>
#include <QString>

#include "core/main_window.h"
#include "core/state.h"
#include "core/text_settings_window.h"
#include "core/work_window.h"
#include "engine/control_box.h"
#include "engine/show_window.h"
#include "listeditor/slide_list_window.h"
#include "platform/appfolder.h"
#include "platform/events.h"
#include "schedule/date_dialog.h"
#include "schedule/link_list_editor.h"
#include "schedule/schedule_editor.h"
#include "sound/cd_program_window.h"
#include "sound/linked_sound_window.h"
#include "sound/linked_wav_recorder.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/sound_list_editor.h"
#include "sound/sound_search_type_chooser.h"
#include "sound/wav_file_chooser.h"

namespace test_support {

// The three settings files the main window's unload writes.
inline const char* const kSettingsFiles[] = {"uautst.dat", "autstart.dat", "wavlist.dat"};

// A file in the data folder.
inline QString AppFile(const QString& name) { return platform::AppFolderPath() + name; }

inline void RemoveSettingsFiles() {
  for (const char* name : kSettingsFiles) QFile::remove(AppFile(QString::fromLatin1(name)));
}

// The full-screen show window and the control box, fresh for the next case.
inline void CloseShowWindows() {
  engine::ResetControlBox();
  engine::ResetShowWindow();
  platform::DestroyPendingNow();
}

// Every window a test may have opened. The show windows first: their unload may show the
// main window again.
inline void CloseAllWindows() {
  engine::ResetControlBox();
  engine::ResetShowWindow();
  if (auto* w = sound::WavFileChooserIfLoaded()) w->Unload();
  if (auto* w = sound::MidiFileChooserIfLoaded()) w->Unload();
  if (auto* w = sound::Mp3FileChooserIfLoaded()) w->Unload();
  if (auto* w = sound::LinkedSoundWindowIfLoaded()) w->Unload();
  if (auto* w = sound::CdProgramWindowIfLoaded()) w->Unload();
  if (auto* w = sound::SoundSearchTypeChooserIfLoaded()) w->Unload();
  if (auto* w = sound::LinkedWavRecorderIfLoaded()) w->Unload();
  if (auto* w = core::TextSettingsWindowIfLoaded()) w->Unload();
  if (auto* w = schedule::ScheduleEditorIfLoaded()) {
    w->ScheduleChanged = false;  // no close question
    w->Unload();
  }
  if (auto* w = schedule::DateDialogIfLoaded()) w->Unload();
  if (core::MainWindow* f = core::MainWindowIfLoaded()) {
    // A window loaded by another test's fixture writes into the data folder too.
    if (core::Paths().AppFolder.isEmpty()) core::Paths().AppFolder = platform::AppFolderPath();
    f->Unload();
  }
  // Closing the slide list window asks nothing of a test that left it painted.
  core::Flags().SlideListEditorShown = false;
  if (auto* w = listeditor::SlideListWindowIfLoaded()) w->Unload();
  if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
  if (auto* w = sound::SoundListEditorIfLoaded()) w->Unload();
  if (auto* w = core::WorkWindowIfLoaded()) w->Unload();
  platform::DestroyPendingNow();
}

}  // namespace test_support
