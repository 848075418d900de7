// The main window's activation: menu enabling by the sound, CD and overlay settings.
#include "core/sound_modes.h"
#include "test_startup_fixture.h"

namespace {

using startup_test::StartupTest;

// One row of the table below: the sound mode and the CD switch as the numbers the settings
// converters take, then the MIDI, MP3 and sound list switches, then whether the WAV sync and
// linked sound position items should end up enabled.
struct LinkedWavCase {
  short soundMode;
  short cdWithLinkedWavOff;
  bool midiWithLinkedWav, mp3WithLinkedWav, soundListWithLinkedWav;
  bool wavSyncEnabled, linkedSoundPositionEnabled;
};

class LinkedWavMenus : public StartupTest, public ::testing::WithParamInterface<LinkedWavCase> {};

// The settings are written only after Start, and onActivate is then called directly. The enabling
// must therefore come from reading the settings at activation, not from anything done while
// loading.
TEST_P(LinkedWavMenus, FollowTheSoundMode) {
  core::MainWindow& f = Start();
  const LinkedWavCase& c = GetParam();
  core::ShowSettings& s = core::Settings();
  s.SoundMode = core::SoundModeOfNumber(c.soundMode);
  s.CdWithLinkedWav = core::YesNoOfNumber(c.cdWithLinkedWavOff);
  s.MidiWithLinkedWav = core::OnOff::When(c.midiWithLinkedWav);
  s.Mp3WithLinkedWav = core::OnOff::When(c.mp3WithLinkedWav);
  s.SoundListWithLinkedWav = core::OnOff::When(c.soundListWithLinkedWav);
  f.onActivate();
  EXPECT_EQ(f.wavSyncItem.Enabled(), c.wavSyncEnabled);
  EXPECT_EQ(f.linkedSoundPositionItem.Enabled(), c.linkedSoundPositionEnabled);
}

// From the rows: modes 0, 1 and 9 enable both items whatever the switches. Modes 2, 4, 8 and 6
// enable both only when their own switch is set (CD value 0, then MIDI, MP3 and sound list) and
// neither otherwise. Mode 5 enables only the position item even with every switch set, and modes 3
// and 7 enable neither.
INSTANTIATE_TEST_SUITE_P(
    Modes, LinkedWavMenus,
    ::testing::Values(
        LinkedWavCase{0, 1, false, false, false, true, true},
        LinkedWavCase{1, 1, false, false, false, true, true},
        LinkedWavCase{9, 1, false, false, false, true, true},
        LinkedWavCase{2, 0, false, false, false, true, true},  // CD with linked WAV
        LinkedWavCase{2, 1, false, false, false, false, false},
        LinkedWavCase{4, 1, true, false, false, true, true},  // MIDI with linked WAV
        LinkedWavCase{4, 1, false, false, false, false, false},
        LinkedWavCase{8, 1, false, true, false, true, true},  // MP3 with linked WAV
        LinkedWavCase{8, 1, false, false, false, false, false},
        LinkedWavCase{6, 1, false, false, true, true, true},  // sound list with linked WAV
        LinkedWavCase{6, 1, false, false, false, false, false},
        LinkedWavCase{5, 0, true, true, true, false, true},  // linked MIDI: position only
        LinkedWavCase{3, 0, true, true, true, false, false},
        LinkedWavCase{7, 0, true, true, true, false, false}));

// The four cases run in turn on one window, and each sets both settings, so no case can pass on
// what the last one left. The streamed number names the case that fails. Track order 0 enables the
// track and repeat items while 1 and 2 grey them; overlay mode 0 greys the colour item while 3 and
// 4 enable it.
TEST_F(StartupTest, ActivationEnablesTrackItemsOnlyInTrackOrderAndOverlayColourWithOverlay) {
  core::MainWindow& f = Start();
  const struct {
    short cdTrackOrder, overlayMode;
    bool trackItems, overlayColour;
  } cases[] = {{0, 0, true, false}, {1, 3, false, true}, {2, 0, false, false}, {0, 4, true, true}};
  for (const auto& c : cases) {
    core::Settings().CdTrackOrder = core::CdOrderOfNumber(c.cdTrackOrder);
    core::Settings().OverlayMode = core::OverlayModeOfNumber(c.overlayMode);
    f.onActivate();
    EXPECT_EQ(f.cdTrackAction.Enabled(), c.trackItems) << c.cdTrackOrder;
    EXPECT_EQ(f.cdRepeatItem.Enabled(), c.trackItems) << c.cdTrackOrder;
    EXPECT_EQ(f.overlayBackgroundItem.Enabled(), c.overlayColour) << c.overlayMode;
  }
}

}  // namespace
