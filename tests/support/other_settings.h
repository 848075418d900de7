#pragma once
// For the round trips of the program's files: before a file is read back, every setting is
// given a value other than the one saved, so that a field the reader drops keeps a value
// the test sees as wrong (a reader that keeps what was there would pass with the defaults).
#include <QString>

#include "core/mirrors.h"
#include "core/sound_modes.h"
#include "core/state.h"

namespace test_support {

// Another value that every menu of the setting still has an item for.
inline short OtherThan(short saved) { return saved == 0 ? 1 : 0; }
inline QString OtherThan(const QString& saved) {
  return saved == QLatin1String("/before") ? QStringLiteral("/earlier") : QStringLiteral("/before");
}

// Every setting the settings and slideshow files hold, set to another value than in `saved`,
// and the menus and boxes that show them made to show it.
inline void SetEveryFileSettingOtherThan(const core::ShowSettings& saved) {
  core::ShowSettings& s = core::Settings();
  s.SlideIntervalSeconds = saved.SlideIntervalSeconds == 1 ? 2 : 1;
  s.SlideIntervalMs = s.SlideIntervalSeconds * 1000;
  for (short core::ShowSettings::*f : {
           &core::ShowSettings::OverlayBackColorIndex,
           &core::ShowSettings::DisplayEffectSpeed,
           &core::ShowSettings::EraseEffectSpeed,
           &core::ShowSettings::DisplaySlitCount,
           &core::ShowSettings::EraseSlitCount,
           &core::ShowSettings::DisplayMosaicCount,
           &core::ShowSettings::EraseMosaicCount,
           &core::ShowSettings::EffectSpeedCorrection,
           &core::ShowSettings::MosaicDelayAdjust,
           &core::ShowSettings::VolumeAttenuationSetting,
       }) {
    s.*f = OtherThan(saved.*f);
    core::RefreshMirror(&(s.*f));
  }
  for (core::OnOff core::ShowSettings::*f : {
           &core::ShowSettings::Repeat,
           &core::ShowSettings::RandomOrder,
           &core::ShowSettings::AlwaysFullScreen,
           &core::ShowSettings::TextMacro,
           &core::ShowSettings::FullStartConfirm,
           &core::ShowSettings::SecondInstance,
           &core::ShowSettings::AutoStart,
           &core::ShowSettings::ControlBox,
           &core::ShowSettings::UserMacroHeader,
           &core::ShowSettings::WavSync,
           &core::ShowSettings::CdTrackRepeat,
           &core::ShowSettings::CdWithLinkedWav,
           &core::ShowSettings::TextOriginScreen,
           &core::ShowSettings::ErrorEntryAutoRemove,
           &core::ShowSettings::ContinueStart,
           &core::ShowSettings::ControlBoxAtBottom,
           &core::ShowSettings::EffectSpeedFixed,
           &core::ShowSettings::LinkedSoundAfterText,
           &core::ShowSettings::MidiWithLinkedWav,
           &core::ShowSettings::Mp3WithLinkedWav,
           &core::ShowSettings::StopShowAtCdProgramEnd,
           &core::ShowSettings::SoundListInSlideshowFile,
           &core::ShowSettings::SoundListFromSelection,
           &core::ShowSettings::SoundListWithLinkedWav,
           &core::ShowSettings::DblClickPicture,
           &core::ShowSettings::DblClickRecord,
           &core::ShowSettings::DblClickWallpaper,
           &core::ShowSettings::DblClickText,
           &core::ShowSettings::DblClickSlideshow,
       }) {
    s.*f = !(saved.*f);
    core::RefreshMirror(&(s.*f));
  }
  s.SoundMode = core::SoundModeOfNumber(OtherThan(core::SoundModeNumber(saved.SoundMode)));
  core::RefreshMirror(&s.SoundMode);
  s.OverlayMode = core::OverlayModeOfNumber(OtherThan(core::OverlayModeNumber(saved.OverlayMode)));
  core::RefreshMirror(&s.OverlayMode);
  s.SizeAdjustMode =
      core::SizeAdjustModeOfNumber(OtherThan(core::SizeAdjustModeNumber(saved.SizeAdjustMode)));
  core::RefreshMirror(&s.SizeAdjustMode);
  s.PictureLoadMode =
      core::PictureLoadModeOfNumber(OtherThan(core::PictureLoadModeNumber(saved.PictureLoadMode)));
  core::RefreshMirror(&s.PictureLoadMode);
  s.PictureSizeMode =
      core::PictureSizeModeOfNumber(OtherThan(core::PictureSizeModeNumber(saved.PictureSizeMode)));
  core::RefreshMirror(&s.PictureSizeMode);
  s.PicturePosition =
      core::PicturePlaceOfNumber(OtherThan(core::PicturePlaceNumber(saved.PicturePosition)));
  core::RefreshMirror(&s.PicturePosition);
  s.CdTrackOrder = core::CdOrderOfNumber(OtherThan(core::CdOrderNumber(saved.CdTrackOrder)));
  core::RefreshMirror(&s.CdTrackOrder);
  s.DisplayEffect =
      core::DisplayEffectOfNumber(OtherThan(core::DisplayEffectNumber(saved.DisplayEffect)));
  core::RefreshMirror(&s.DisplayEffect);
  s.EraseEffect = core::EraseEffectOfNumber(OtherThan(core::EraseEffectNumber(saved.EraseEffect)));
  core::RefreshMirror(&s.EraseEffect);
  for (QString core::ShowSettings::*f :
       {&core::ShowSettings::DefaultSoundFile, &core::ShowSettings::RepeatWavFile,
        &core::ShowSettings::RepeatMidiFile, &core::ShowSettings::RepeatMp3File,
        &core::ShowSettings::CdStartTrack}) {
    s.*f = OtherThan(saved.*f);
    core::RefreshMirror(&(s.*f));
  }
}

}  // namespace test_support
