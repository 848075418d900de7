// The shared show state: array bounds, zero values, the option reset and the
// schedule record's two moments.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <type_traits>

#include "core/sound_modes.h"
#include "core/state.h"
#include "platform/menu.h"

namespace {

using core::Buttons;
using core::Flags;
using core::Lists;
using core::Monitors;
using core::Paths;
using core::Settings;
using core::Sound;

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetAllState(); }
  void TearDown() override { core::ResetAllState(); }
};

int SubscriptError(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ProgramError& e) {
    return e.Number();
  }
  return 0;
}

TEST_F(StateTest, ArraysKeepTheirBoundsAndRaiseError9Outside) {
  auto& l = Lists();
  l.SlidePaths[30010] = "/p/last.jpg";
  l.LinkListEntries[1010] = "/p/last.kvz";
  l.CdProgram[110] = "9";
  Buttons().PicButtonLinks[63] = "x";
  EXPECT_EQ(l.SlidePaths[30010], "/p/last.jpg");

  EXPECT_EQ(SubscriptError([&] { l.SlidePaths[30011] = "x"; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)l.SlidePaths[-1]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)l.SlideAddDateTimes[30011]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)l.SoundListEntries[30011]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)l.LinkListEntries[1011]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)l.CdProgram[111]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)Buttons().MenuJumps[64]; }), platform::kErrSubscript);
  EXPECT_EQ(SubscriptError([&] { (void)Monitors().MonitorLefts[11]; }), platform::kErrSubscript);
}

// Every mode's number converts back to the value it names, both ends of its menu included,
// and a number one beyond either end is refused as a menu without that item refuses it, so
// that no mode holds a value it does not declare.
TEST(SettingNumbers, ModesTakeTheirMenusNumbersAndRefuseAnyOther) {
  struct Row {
    const char* name;
    int last;
    std::function<int(int)> roundTrip;
  };
  const Row rows[] = {
      {"sound", 9, [](int n) { return core::SoundModeNumber(core::SoundModeOfNumber(n)); }},
      {"overlay", 4, [](int n) { return core::OverlayModeNumber(core::OverlayModeOfNumber(n)); }},
      {"size adjust", 2,
       [](int n) { return core::SizeAdjustModeNumber(core::SizeAdjustModeOfNumber(n)); }},
      {"picture size", 6,
       [](int n) { return core::PictureSizeModeNumber(core::PictureSizeModeOfNumber(n)); }},
      {"picture load", 1,
       [](int n) { return core::PictureLoadModeNumber(core::PictureLoadModeOfNumber(n)); }},
      {"display effect", 11,
       [](int n) { return core::DisplayEffectNumber(core::DisplayEffectOfNumber(n)); }},
      {"erase effect", 12,
       [](int n) { return core::EraseEffectNumber(core::EraseEffectOfNumber(n)); }},
      {"CD order", 2, [](int n) { return core::CdOrderNumber(core::CdOrderOfNumber(n)); }},
      {"picture place", 1,
       [](int n) { return core::PicturePlaceNumber(core::PicturePlaceOfNumber(n)); }},
      // The macro's -1, 0 and 1, counted here from 0.
      {"button move limit", 2,
       [](int n) { return static_cast<int>(core::ButtonMoveLimitOfNumber(n - 1)) + 1; }},
  };
  for (const Row& r : rows) {
    for (int n = 0; n <= r.last; ++n) EXPECT_EQ(r.roundTrip(n), n) << r.name;
    for (int n : {-1, r.last + 1})
      EXPECT_EQ(SubscriptError([&] { r.roundTrip(n); }), platform::kErrNoArrayElement)
          << r.name << " " << n;
  }
  // The display menu's last item is no effect; the erase menu has the display's undone
  // before it.
  EXPECT_EQ(core::DisplayEffectOfNumber(11), core::Effect::None);
  EXPECT_EQ(core::EraseEffectOfNumber(11), core::Effect::LinkedToDisplay);
  EXPECT_EQ(core::EraseEffectOfNumber(12), core::Effect::None);
}

// A yes/no value takes no number, and no bool worked out at run time (a consteval constructor
// refuses that; scripts/test-checks.py --build plants each shape): only the readers decide
// which numbers mean yes, each its own way, as the files and boxes hold them.
static_assert(!std::is_constructible_v<core::OnOff, int>);
static_assert(!std::is_constructible_v<core::OnOff, short>);
static_assert(!std::is_constructible_v<core::OnOff, double>);
static_assert(!std::is_constructible_v<core::OnOff, core::Effect>);
static_assert(!std::is_constructible_v<core::OnOff, const int*>);
static_assert(!std::is_assignable_v<core::OnOff&, int>);
TEST_F(StateTest, EachYesNoReaderDecidesWhichNumbersMeanYes) {
  struct Row {
    int number;
    bool yesNo, onOff, nonZero;
  };
  // 0 is yes in the files' yes/no values, 1 in their on/off values and a ticked box; a grey
  // box (2) and a number off the menu are no and off, and yes only where any number but 0 is.
  for (const Row& r : {Row{0, true, false, false}, Row{1, false, true, true},
                       Row{2, false, false, true}, Row{-1, false, false, true}}) {
    EXPECT_EQ(static_cast<bool>(core::YesNoOfNumber(r.number)), r.yesNo) << r.number;
    EXPECT_EQ(static_cast<bool>(core::OnOffOfNumber(r.number)), r.onOff) << r.number;
    EXPECT_EQ(static_cast<bool>(core::NonZeroOfNumber(r.number)), r.nonZero) << r.number;
  }
  // Written back, each reads as it was.
  for (bool yes : {false, true}) {
    EXPECT_EQ(static_cast<bool>(core::YesNoOfNumber(core::YesNoNumber(yes))), yes);
    EXPECT_EQ(static_cast<bool>(core::OnOffOfNumber(core::OnOffNumber(yes))), yes);
  }
  // A condition and its negation keep their type.
  constexpr core::OnOff on = core::OnOff::When(true);
  static_assert(std::is_same_v<decltype(!on), core::OnOff> && !(!on) && on);
}

// The elements are made when first reached: one held while a later one is made keeps its
// place and value, an element never written reads empty, and a copy keeps every value.
TEST_F(StateTest, ElementsMadeOnFirstUseKeepTheirPlaceAndCopy) {
  auto& l = Lists();
  QString& first = l.SlidePaths[1];
  first = "/p/first.jpg";
  l.SlidePaths[30010] = "/p/last.jpg";
  EXPECT_EQ(&first, &l.SlidePaths[1]);
  EXPECT_EQ(first, "/p/first.jpg");
  const core::ListState& read = l;
  EXPECT_TRUE(read.SoundListEntries[20000].isEmpty());
  EXPECT_TRUE(read.SlidePaths[15000].isEmpty());

  const core::ListState copy = l;
  EXPECT_EQ(copy.SlidePaths[1], "/p/first.jpg");
  EXPECT_EQ(copy.SlidePaths[30010], "/p/last.jpg");
  core::ResetAllState();
  EXPECT_TRUE(Lists().SlidePaths[30010].isEmpty());
  Lists().SlidePaths[2] = "/p/again.jpg";
  EXPECT_EQ(Lists().SlidePaths[2], "/p/again.jpg");
}

TEST_F(StateTest, ResetAllStateGivesZeroValuesEverywhere) {
  Lists().SlidePaths[5] = "/p/a.jpg";
  Lists().SlideEndIndex = 6;
  Settings().DefaultSoundFile = "*.wav";
  Settings().SlideIntervalSeconds = 3;
  Flags().ShowRunning = true;
  Sound().SlideWavFile = "/p/a.wav";
  Paths().AppFolder = "/data/";
  Buttons().PicButtonsShown[62] = 1;
  Monitors().MonitorCount = 2;

  core::ResetAllState();

  EXPECT_TRUE(Lists().SlidePaths[5].isEmpty());
  EXPECT_EQ(Lists().SlideEndIndex, 0);
  EXPECT_TRUE(Settings().DefaultSoundFile.isEmpty());
  EXPECT_EQ(Settings().SlideIntervalSeconds, 0);
  EXPECT_FALSE(Flags().ShowRunning);
  EXPECT_TRUE(Sound().SlideWavFile.isEmpty());
  EXPECT_TRUE(Paths().AppFolder.isEmpty());
  EXPECT_EQ(Buttons().PicButtonsShown[62], 0);
  EXPECT_EQ(Monitors().MonitorCount, 0);
  EXPECT_EQ(Monitors().MainWidget, nullptr);
  EXPECT_EQ(Sound().CdReply.size(), 255);
}

TEST_F(StateTest, ResetShowOptionsSetsItsValuesAndLeavesTheOthers) {
  auto& s = Settings();
  // Every value the reset touches, and one it must leave alone, start away from the reset's
  // values: the numbers at 7, the effects at the mosaic, the on/off values the other way.
  for (short* v : {&s.DisplayEffectSpeed, &s.EraseEffectSpeed, &s.DisplaySlitCount,
                   &s.EraseSlitCount, &s.EffectSpeedCorrection, &s.DisplayMosaicCount,
                   &s.EraseMosaicCount, &s.MosaicDelayAdjust}) {
    *v = 7;
  }
  s.DisplayEffect = s.EraseEffect = core::Effect::Mosaic;
  s.DblClickPicture = false;
  for (core::OnOff* v : {&s.DblClickRecord, &s.DblClickWallpaper, &s.DblClickText, &s.LinkAutoStart,
                         &s.LinkRepeat, &s.LinkKeepAtEnd, &s.DblClickSlideshow}) {
    *v = true;
  }
  // The yes/no values start at no.
  for (core::OnOff* v : {&s.AutoStart, &s.CdTrackRepeat, &s.TextMacro, &s.WavSync, &s.Repeat,
                         &s.RandomOrder, &s.ControlBox}) {
    *v = false;
  }
  s.SoundMode = core::SoundModeOfNumber(7);

  core::ResetShowOptions();

  const std::pair<const char*, std::pair<short, short>> expected[] = {
      {"AutoStart", {core::YesNoNumber(s.AutoStart), 0}},
      {"DisplayEffect", {core::DisplayEffectNumber(s.DisplayEffect), 0}},
      {"DisplayEffectSpeed", {s.DisplayEffectSpeed, -30}},
      {"EraseEffect", {core::EraseEffectNumber(s.EraseEffect), 0}},
      {"EraseEffectSpeed", {s.EraseEffectSpeed, -30}},
      {"DisplaySlitCount", {s.DisplaySlitCount, 0}},
      {"EraseSlitCount", {s.EraseSlitCount, 0}},
      {"EffectSpeedCorrection", {s.EffectSpeedCorrection, 0}},
      {"CdTrackRepeat", {core::YesNoNumber(s.CdTrackRepeat), 0}},
      {"DisplayMosaicCount", {s.DisplayMosaicCount, 0}},
      {"EraseMosaicCount", {s.EraseMosaicCount, 0}},
      {"DblClickPicture", {core::OnOffNumber(s.DblClickPicture), 1}},
      {"MosaicDelayAdjust", {s.MosaicDelayAdjust, 0}},
      {"DblClickRecord", {core::OnOffNumber(s.DblClickRecord), 0}},
      {"DblClickWallpaper", {core::OnOffNumber(s.DblClickWallpaper), 0}},
      {"DblClickText", {core::OnOffNumber(s.DblClickText), 0}},
      {"TextMacro", {core::YesNoNumber(s.TextMacro), 0}},
      {"WavSync", {core::YesNoNumber(s.WavSync), 0}},
      {"Repeat", {core::YesNoNumber(s.Repeat), 0}},
      {"SoundMode", {core::SoundModeNumber(s.SoundMode), 0}},
      {"LinkAutoStart", {core::OnOffNumber(s.LinkAutoStart), 0}},
      {"LinkRepeat", {core::OnOffNumber(s.LinkRepeat), 0}},
      {"LinkKeepAtEnd", {core::OnOffNumber(s.LinkKeepAtEnd), 0}},
      // Not the reset's business.
      {"RandomOrder", {core::YesNoNumber(s.RandomOrder), 1}},
      {"DblClickSlideshow", {core::OnOffNumber(s.DblClickSlideshow), 1}},
      {"ControlBox", {core::YesNoNumber(s.ControlBox), 1}},
  };
  for (const auto& [name, values] : expected) EXPECT_EQ(values.first, values.second) << name;
}

struct RecordCase {
  const char* record;
  const char* add;
  const char* del;
};

class ScheduleRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ScheduleRecordTest, SplitsIntoTheTwoMoments) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(core::ScheduleAddMoment(QString::fromUtf8(c.record)), QString::fromUtf8(c.add));
  EXPECT_EQ(core::ScheduleDeleteMoment(QString::fromUtf8(c.record)), QString::fromUtf8(c.del));
}

INSTANTIATE_TEST_SUITE_P(
    Records, ScheduleRecordTest,
    ::testing::Values(
        // Both moments set.
        RecordCase{"2024/03/0109:302024/12/3118:00", "2024/03/01 09:30", "2024/12/31 18:00"},
        // Nothing set: 30 blanks give two moments of 16 blanks.
        RecordCase{"                              ", "                ", "                "},
        // A time without a date (every day), no end.
        RecordCase{"          07:00               ", "           07:00", "                "},
        // Characters beyond the end of a short record count as nothing.
        RecordCase{"", " ", " "}, RecordCase{"2024/03/01", "2024/03/01 ", " "}));

TEST(ScheduleRecordJoin, JoinsMomentsBackIntoThirtyCharacters) {
  const QString record = "2024/03/0109:302024/12/3118:00";
  EXPECT_EQ(
      core::JoinScheduleRecord(core::ScheduleAddMoment(record), core::ScheduleDeleteMoment(record)),
      record);
  // The moments of an empty record (one blank each) give a blank record.
  EXPECT_EQ(core::JoinScheduleRecord(" ", " "), QString(30, ' '));
  EXPECT_EQ(core::JoinScheduleRecord("           07:00", ""), "          07:00" + QString(15, ' '));
}

}  // namespace
