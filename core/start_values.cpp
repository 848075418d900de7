#include "core/start_values.h"

#include <limits>

#include "core/main_window.h"
#include "core/menu_items.h"
#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/clock.h"

namespace core {

void TakeScheduleMoment() {
  ListState& lists = Lists();
  QDateTime now = platform::Now();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  lists.ScheduleDateText = now.date().toString(QStringLiteral("yyyy/MM/dd"));
  lists.ScheduleNow = now;
}

void GiveShowStartValues(const ShowStartOptions& options) {
  ShowSettings& s = Settings();
  RunFlags& flags = Flags();
  SoundState& sound = Sound();
  ListState& lists = Lists();

  sound.SlideMusicFile.clear();
  sound.VolumeAttenuation = s.VolumeAttenuationSetting;
  s.PictureScale = 0;
  s.OverlayBackColorHex.clear();
  s.Borderless = false;
  sound.FadeOutRestartPending = false;
  sound.SoundFadedOut = false;
  flags.SkipEraseEffect = OnOff::When(options.beginsWithMovie);

  if (options.beginsShow) {
    TakeScheduleMoment();
    s.LineSpace = 0;
    lists.SoundListStartTaken = false;
    flags.ShowStopped = false;
  }
  if (options.forgetsChoiceAndSlideWav) {
    flags.WaitingForChoice = false;
    sound.SlideWavFile.clear();
  }
  if (options.resetsBorderColor) s.BorderColorIndex = 0;
  if (options.releasesPicturePosition) s.PicturePositionFixed = false;
  if (options.clearsSlideOnScreen) {
    flags.SlideInProgress = false;
    flags.ShowScreenHasPicture = false;
  }
}

namespace {

constexpr short kLeave = std::numeric_limits<short>::min();  // this caller leaves it

// A setting (its address, and how it takes the value of a menu item) with its defaults,
// each the number of the menu item that shows it.
struct DefaultRow {
  const void* (*setting)();
  void (*give)(short item);
  short loadReset;
  short startUp;
  short newList;
};

template <auto Member, class Items = ItemsByType>
DefaultRow Row(short loadReset, short startUp, short newList) {
  return {[]() -> const void* { return &(Settings().*Member); },
          [](short item) { Items::Set(Settings().*Member, item); }, loadReset, startUp, newList};
}

// An on/off setting's row: 1 on, 0 off.
template <auto Member>
DefaultRow FlagRow(short loadReset, short startUp, short newList) {
  return Row<Member, OnOffItems>(loadReset, startUp, newList);
}

using S = ShowSettings;

// Each caller's value in one row: where the columns differ, the difference is meant.
// The load's reset is undone by the start-up defaults except where start-up leaves the
// setting (the double-click options, MosaicDelayAdjust and the three link options).
// A new list brings the mosaic counts to 20 where start-up gives 10.
const DefaultRow kDefaultRows[] = {
    // setting, then its value at the load's reset, at start-up, for a new list
    Row<&S::PictureLoadMode>(kLeave, PictureLoadModeNumber(PictureLoad::Compatible),
                             PictureLoadModeNumber(PictureLoad::Compatible)),
    FlagRow<&S::EffectSpeedFixed>(kLeave, 0, 0),
    Row<&S::AlwaysFullScreen>(kLeave, 1, 1),
    Row<&S::PicturePosition>(kLeave, 0, 0),
    Row<&S::OverlayBackColorIndex>(kLeave, 0, 0),
    FlagRow<&S::ContinueStart>(kLeave, 0, 0),
    Row<&S::SecondInstance>(kLeave, 0, 0),
    Row<&S::FullStartConfirm>(kLeave, 0, 1),  // a new list: no full-screen start notice
    Row<&S::CdWithLinkedWav>(kLeave, 1, 1),
    Row<&S::Repeat>(0, 0, 0),
    Row<&S::SoundMode>(SoundModeNumber(ShowSound::CommonSound), SoundModeNumber(ShowSound::Silent),
                       SoundModeNumber(ShowSound::SoundList)),
    Row<&S::AutoStart>(0, 1, 1),
    Row<&S::ControlBox>(kLeave, 1, 0),  // a new list shows the control box
    Row<&S::SizeAdjustMode>(kLeave, SizeAdjustModeNumber(SizeAdjust::Cover),
                            SizeAdjustModeNumber(SizeAdjust::ShrinkToFit)),
    Row<&S::DisplayEffect, DisplayEffectItems>(0, 9, 9),
    FlagRow<&S::LinkedSoundAfterText>(kLeave, 1, 0),
    FlagRow<&S::ErrorEntryAutoRemove>(kLeave, 0, 0),
    Row<&S::RandomOrder>(kLeave, 1, 1),
    Row<&S::CdTrackOrder>(kLeave, 0, 0),
    Row<&S::OverlayMode>(kLeave, 0, 0),
    Row<&S::PictureSizeMode>(kLeave, 0, 0),
    Row<&S::EraseEffect, EraseEffectItems>(0, 9, 9),
    Row<&S::CdTrackRepeat>(0, 1, 1),
    Row<&S::TextMacro>(0, 1, 0),  // start-up: text macros off; a new list runs them
    Row<&S::WavSync>(0, 1, 0),
    Row<&S::DisplayEffectSpeed>(-30, -30, -30),
    Row<&S::EraseEffectSpeed>(-30, -30, -30),
    Row<&S::DisplaySlitCount>(0, 10, 10),
    Row<&S::EraseSlitCount>(0, 10, 10),
    Row<&S::EffectSpeedCorrection>(0, 5, 5),
    Row<&S::DisplayMosaicCount>(0, 10, 20),
    Row<&S::EraseMosaicCount>(0, 10, 20),
    Row<&S::MosaicDelayAdjust>(0, kLeave, kLeave),
    FlagRow<&S::TextOriginScreen>(kLeave, kLeave, 0),
    FlagRow<&S::StopShowAtCdProgramEnd>(kLeave, kLeave, 0),
    FlagRow<&S::MidiWithLinkedWav>(kLeave, kLeave, 0),
    FlagRow<&S::Mp3WithLinkedWav>(kLeave, kLeave, 0),
    FlagRow<&S::SoundListInSlideshowFile>(kLeave, kLeave, 1),
    FlagRow<&S::SoundListWithLinkedWav>(kLeave, kLeave, 1),
    Row<&S::VolumeAttenuationSetting>(kLeave, kLeave, 0),
    Row<&S::UserMacroHeader>(kLeave, kLeave, 1),
    FlagRow<&S::LinkAutoStart>(0, kLeave, 0),
    FlagRow<&S::LinkRepeat>(0, kLeave, 1),
    FlagRow<&S::LinkKeepAtEnd>(0, kLeave, kLeave),
    FlagRow<&S::DblClickPicture>(1, kLeave, 1),
    FlagRow<&S::DblClickRecord>(0, kLeave, 1),
    FlagRow<&S::DblClickWallpaper>(0, kLeave, 0),
    FlagRow<&S::DblClickText>(0, kLeave, 0),
    FlagRow<&S::DblClickSlideshow>(kLeave, kLeave, 0),
};

short DefaultOf(const DefaultRow& row, Defaults which) {
  switch (which) {
    case Defaults::LoadReset:
      return row.loadReset;
    case Defaults::StartUp:
      return row.startUp;
    case Defaults::NewList:
      return row.newList;
  }
  return kLeave;
}

}  // namespace

void GiveSettingDefaults(Defaults which, MainWindow* tickMenusOf) {
  ShowSettings& s = Settings();
  for (const DefaultRow& row : kDefaultRows) {
    const short value = DefaultOf(row, which);
    if (value != kLeave) row.give(value);
  }
  // The values that are no 16-bit option: start-up and a new list give the same.
  if (which != Defaults::LoadReset) {
    s.SlideIntervalSeconds = 3;
    s.DefaultSoundFile = QStringLiteral("*.wav");
    s.CdStartTrack = QStringLiteral("1");
  }
  if (which == Defaults::NewList) {
    s.RepeatWavFile.clear();
    s.RepeatMidiFile.clear();
    s.RepeatMp3File.clear();
  }

  if (!tickMenusOf) return;
  for (const SettingMenu& menu : SettingMenus()) {
    for (const DefaultRow& row : kDefaultRows) {
      if (row.setting() != menu.setting()) continue;
      const short value = DefaultOf(row, which);
      if (value != kLeave) (tickMenusOf->*menu.menu)[value].SetChecked(true);
    }
  }
}

}  // namespace core
