// The picture search's type chooser.
#include "listeditor/search_type_chooser.h"

#include "core/monitors.h"
#include "core/state.h"
#include "sound/sound_state.h"

namespace listeditor {

namespace {

// Box order is this order, and so is the order of the search pattern. Entries 19 to 22 are the
// four movies the layout puts after the "（動画）" mark.
const char* const kTypes[SearchTypeChooser::kTypeCount] = {
    "BMP", "JPG", "JFF", "JTF", "TIF", "TGA", "PCX", "CAL", "MAC", "IMG", "MSP", "WPG",
    "RAS", "PCT", "PCD", "EPS", "PSD", "CMP", "PNG", "MP4", "WMV", "MOV", "AVI"};

// Ticked at every opening: the usual pictures and every movie.
bool TickedAtOpening(const QString& type) {
  // Matched against each box's caption, case-sensitively, so these must keep the upper-case
  // spelling used in kTypes.
  static const QStringList ticked{
      QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("MP4"),
      QStringLiteral("WMV"), QStringLiteral("MOV"), QStringLiteral("AVI")};
  return ticked.contains(type);
}

}  // namespace

// Function-local static. It stays 0 until a search records the hidden box.
short& SearchSystemFolder() {
  static short value = 0;
  return value;
}

SearchTypeChooser::SearchTypeChooser() {
  SetCaption(QStringLiteral("画像・動画ﾌｧｲﾙ検索"));
  SetClientSize(6480, 3960);
  promptLabel.SetWordWrap(true);
  promptLabel.Move(120, 120, 6240, 255);
  typesFrame.Move(120, 480, 6240, 2175);
  // Six boxes to a row; PNG opens the last row, the four movies end it after their mark.
  for (int i = 0; i < kTypeCount; ++i) {
    auto box = std::make_unique<platform::CheckBox>(&typesFrame, QString::fromLatin1(kTypes[i]));
    // The first 19 boxes fill rows of six: 0–5 on row 0, 6–11 on row 1, 12–17 on row 2, and 18
    // (PNG) at row 3, column 0. The movies take row 3, columns 2 to 5. For example, i=20 (WMV)
    // lands at column 3, x=3240, y=1620.
    const int row = i < 19 ? i / 6 : 3;
    const int column = i < 19 ? i % 6 : 2 + (i - 19);
    box->Move(240 + 1000 * column, 360 + 420 * row, 900, 315);
    typeChecks_[static_cast<size_t>(i)] = std::move(box);
  }
  // Sits in column 1 of row 3, the gap the movie boxes leave, 30 twips lower than the boxes.
  moviesLabel.Move(1140, 360 + 420 * 3 + 30, 900, 255);
  systemFolderCheck.Move(120, 2760, 3000, 255);
  systemFolderCheck.SetVisible(false);
  selectAllButton.Move(120, 3300, 1455, 495);
  clearButton.Move(1680, 3300, 1215, 495);
  searchButton.Move(3780, 3300, 1215, 495);
  cancelButton.Move(5100, 3300, 1215, 495);
  connect(&selectAllButton, &platform::CommandButton::Click, this,
          &SearchTypeChooser::onSelectAllClicked);
  connect(&clearButton, &platform::CommandButton::Click, this, &SearchTypeChooser::onClearClicked);
  connect(&searchButton, &platform::CommandButton::Click, this,
          &SearchTypeChooser::onSearchClicked);
  connect(&cancelButton, &platform::CommandButton::Click, this,
          &SearchTypeChooser::onCancelClicked);
  // Runs after every box exists. It goes through typeChecks, which checks the index.
  for (int i = 0; i < kTypeCount; ++i)
    typeChecks(i).SetValue(TickedAtOpening(typeChecks(i).Caption()) ? 1 : 0);
}

// An index outside 0..22 throws ProgramError instead of reaching the array.
platform::CheckBox& SearchTypeChooser::typeChecks(int index) {
  if (index < 0 || index >= kTypeCount)
    throw platform::ProgramError(platform::kErrNoArrayElement,
                                 QStringLiteral("Control array element does not exist"));
  return *typeChecks_[static_cast<size_t>(index)];
}

void SearchTypeChooser::onLoad() {
  platform::TryStep([this] {
    Move((platform::ScreenWidth() - Width()) / 2.0, (platform::ScreenHeight() - Height()) / 2.0);
  });
  // Clears the pattern at load, so a chooser closed without "検索開始" leaves it empty.
  sound::ClearSearchPattern();
}

void SearchTypeChooser::onActivate() {
  // Re-centres on the main monitor at each activation, not only at load.
  platform::TryStep([this] { core::CentreOnMainMonitor(this); });
}

void SearchTypeChooser::onSelectAllClicked() {
  for (int i = 0; i < kTypeCount; ++i) typeChecks(i).SetValue(1);
}

void SearchTypeChooser::onClearClicked() {
  for (int i = 0; i < kTypeCount; ++i) typeChecks(i).SetValue(0);
}

// Only a value of exactly 1 counts as ticked. For example, BMP, PNG and MP4 ticked give
// "*.BMP;*.PNG;*.MP4". With nothing ticked the pattern is empty, as after cancel.
void SearchTypeChooser::onSearchClicked() {
  QString pattern;
  for (int i = 0; i < kTypeCount; ++i) {
    if (typeChecks(i).Value() != 1) continue;
    if (!pattern.isEmpty()) pattern += QLatin1Char(';');
    pattern += QStringLiteral("*.") + typeChecks(i).Caption();
  }
  sound::SetSearchPattern(pattern);
  // Any value but 1 is recorded as 0.
  SearchSystemFolder() = systemFolderCheck.Value() == 1 ? 1 : 0;
  Unload();
}

void SearchTypeChooser::onCancelClicked() {
  sound::ClearSearchPattern();
  Unload();
}

namespace {
// One slot backs both accessors below: searchTypeChooser() goes through Get and
// SearchTypeChooserIfLoaded through IfLoaded.
platform::FormSlot<SearchTypeChooser>& SearchTypeChooserSlot() {
  static platform::FormSlot<SearchTypeChooser> slot;
  return slot;
}
}  // namespace

SearchTypeChooser& searchTypeChooser() { return SearchTypeChooserSlot().Get(); }
SearchTypeChooser* SearchTypeChooserIfLoaded() { return SearchTypeChooserSlot().IfLoaded(); }

}  // namespace listeditor
