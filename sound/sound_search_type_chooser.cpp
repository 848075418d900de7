// The sound search's type chooser.
#include "sound/sound_search_type_chooser.h"

#include "core/monitors.h"
#include "core/state.h"

namespace sound {

// Builds the three type boxes inside typesFrame, 1320 apart from x = 240 (at 240, 1560 and 2880);
// their captions WAV, MID and MP3 later become the pattern's extensions.
SoundSearchTypeChooser::SoundSearchTypeChooser() {
  SetCaption(QStringLiteral("音声ﾌｧｲﾙ検索"));
  SetClientSize(4560, 2400);
  typesFrame.Move(120, 120, 4320, 855);
  const char* types[] = {"WAV", "MID", "MP3"};
  for (int i = 0; i < 3; ++i) {
    auto box = std::make_unique<platform::CheckBox>(&typesFrame, QString::fromLatin1(types[i]));
    box->Move(240 + 1320 * i, 360, 1080, 315);
    typeChecks_[static_cast<size_t>(i)] = std::move(box);
  }
  promptLabel.SetWordWrap(true);
  promptLabel.Move(120, 1080, 4320, 495);
  searchButton.Move(1920, 1740, 1215, 495);
  cancelButton.Move(3225, 1740, 1215, 495);
  connect(&searchButton, &platform::CommandButton::Click, this,
          &SoundSearchTypeChooser::onSearchClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this,
          &SoundSearchTypeChooser::onCancelClicked);
}

platform::CheckBox& SoundSearchTypeChooser::typeChecks(int index) {
  // Only indices 0 to 2 exist; any other throws kErrNoArrayElement instead of reading past
  // typeChecks_.
  if (index < 0 || index > 2)
    throw platform::ProgramError(platform::kErrNoArrayElement,
                                 QStringLiteral("Control array element does not exist"));
  return *typeChecks_[static_cast<size_t>(index)];
}

void SoundSearchTypeChooser::onLoad() {
  platform::TryStep([this] {
    // Centres on the whole screen here; onActivate then centres on the main monitor.
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });
  // Every opening starts with all three types ticked and no pattern, so a chooser closed without
  // its buttons leaves no pattern from an earlier search.
  for (int i = 0; i < 3; ++i) typeChecks(i).SetValue(1);
  core::Paths().SearchPattern.clear();
}

void SoundSearchTypeChooser::onActivate() {
  platform::TryStep([this] { core::CentreOnMainMonitor(this); });
}

// The separator goes only before the second and later types, so ticks on WAV and MP3 give
// "*.WAV;*.MP3", and no tick leaves the pattern empty, as cancelling does.
void SoundSearchTypeChooser::onSearchClicked() {
  QString& pattern = core::Paths().SearchPattern;
  pattern.clear();
  for (int i = 0; i < 3; ++i) {
    if (typeChecks(i).Value() != 1) continue;
    if (!pattern.isEmpty()) pattern += QLatin1Char(';');
    pattern += QStringLiteral("*.") + typeChecks(i).Caption();
  }
  Unload();
}

void SoundSearchTypeChooser::onCancelClicked() {
  // The editor's search reads SearchPattern once the modal chooser closes, so an empty pattern is
  // what it gets here.
  core::Paths().SearchPattern.clear();
  Unload();
}

namespace {
platform::FormSlot<SoundSearchTypeChooser>& SoundSearchTypeChooserSlot() {
  // A single chooser slot for the whole program, built on first use; both accessors below share
  // it.
  static platform::FormSlot<SoundSearchTypeChooser> slot;
  return slot;
}
}  // namespace

SoundSearchTypeChooser& soundSearchTypeChooser() { return SoundSearchTypeChooserSlot().Get(); }
SoundSearchTypeChooser* SoundSearchTypeChooserIfLoaded() {
  return SoundSearchTypeChooserSlot().IfLoaded();
}

}  // namespace sound
