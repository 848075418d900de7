#pragma once
// The values a show start gives and the defaults of the show settings, each written once.
// What the callers give differently is named here, so each difference shows at its call.

namespace core {

class MainWindow;

// Takes the moment the schedule compares with from one reading of the clock:
// ScheduleDateText = today "YYYY/MM/DD", ScheduleNow = now, to the second.
void TakeScheduleMoment();

// Every start gives back what a slide's macro may change for one show (the slide's music,
// the volume from VolumeAttenuationSetting, the picture scale, the overlay colour, the
// borderless frame), ends a pending fade-out and sets SkipEraseEffect. The rest is named.
struct ShowStartOptions {
  // A show begins: the schedule moment is taken; LineSpace, SoundListStartTaken and
  // ShowStopped go back to 0. Off for what START's first slide is undone of afterwards.
  bool beginsShow = false;
  // WaitingForChoice 0 and the slide's WAV forgotten (the main window's starts; the
  // slide list window's full-screen start leaves them to the show window's activation).
  bool forgetsChoiceAndSlideWav = false;
  // BorderColorIndex back to 0 (all but the slide list window's full-screen start).
  bool resetsBorderColor = false;
  // PicturePositionFixed 0 (the full-screen starts; the main window's START keeps it).
  bool releasesPicturePosition = false;
  // SlideInProgress and ShowScreenHasPicture 0 (the slide list window's starts).
  bool clearsSlideOnScreen = false;
  // The show begins with a movie: SkipEraseEffect 1, so no erase effect comes first.
  bool beginsWithMovie = false;
};
void GiveShowStartValues(const ShowStartOptions& options);

// Who gives the show settings their defaults. The table in start_values.cpp holds each
// setting's value for all three side by side; a setting one of them leaves keeps its value.
enum class Defaults {
  LoadReset,  // the main window's load resets its options first (ResetShowOptions)
  StartUp,    // then gives the start-up defaults
  NewList,    // the slide list window's "新規作成"
};
// Gives the settings the defaults of `which`. With `tickMenusOf`, the item of each value
// given to a setting with a choice menu is ticked there (the other items keep their tick).
void GiveSettingDefaults(Defaults which, MainWindow* tickMenusOf = nullptr);

}  // namespace core
