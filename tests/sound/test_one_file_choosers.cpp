// The WAV, MIDI and MP3 one-file choosers with a name no list file can hold (a line end, a
// character code page 932 lacks): OK names it and keeps the chooser and the setting, so the
// settings file still saves; a name that can be held is stored.
#include <QFile>
#include <functional>

#include "core/settings_file.h"
#include "platform/listname.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/wav_file_chooser.h"
#include "tests/sound/sound_test_support.h"

namespace {

using soundtest::SoundTest;

struct ChooserCase {
  const char* name;
  std::function<sound::OneFileChooser&()> chooser;
  QString core::ShowSettings::*setting;
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserRefuses : public SoundTest, public ::testing::WithParamInterface<ChooserCase> {
 protected:
  void TearDown() override {
    for (sound::OneFileChooser* w :
         {static_cast<sound::OneFileChooser*>(sound::WavFileChooserIfLoaded()),
          static_cast<sound::OneFileChooser*>(sound::MidiFileChooserIfLoaded()),
          static_cast<sound::OneFileChooser*>(sound::Mp3FileChooserIfLoaded())})
      if (w) w->Unload();
    platform::DestroyPendingNow();
    QFile::remove(core::SettingsFilePath());
    SoundTest::TearDown();
  }
};

TEST_P(ChooserRefuses, ANameNoListFileCanHoldIsNamedAndTheSettingsStillSave) {
  const ChooserCase& c = GetParam();
  const QString kept = File(QStringLiteral("kept.wav"));
  core::Settings().*c.setting = kept;
  sound::OneFileChooser& w = c.chooser();
  w.Show();
  for (const QString& name :
       {QStringLiteral("café.wav"), QStringLiteral("two\nlines.wav"), QStringLiteral("cr\r.wav"),
        QString::fromUtf8("\xF0\x9F\x8E\xB5.wav")}) {
    dialogs_.ClearCalls();
    const QString refused = File(name);
    w.pathBox.SetText(refused);
    w.okButton.DoClick();
    // The choice is a setting, not a list: the message says so.
    ASSERT_EQ(Titles(), QStringList({"設定できないファイル"})) << name.toStdString();
    EXPECT_TRUE(
        dialogs_.Calls()[0].text.startsWith(QStringLiteral("次のファイルは設定できません。")));
    EXPECT_FALSE(dialogs_.Calls()[0].text.contains(QStringLiteral("リスト")));
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains(platform::PathForMessage(refused)));
    EXPECT_EQ(core::Settings().*c.setting, kept);
    EXPECT_TRUE(w.Visible()) << "the chooser stays for another name";
  }
  dialogs_.ClearCalls();
  ASSERT_TRUE(core::SaveSettingsFile());
  EXPECT_TRUE(dialogs_.Calls().empty());

  // A name that can be held is stored, whether or not the file is there.
  const QString chosen = File(QStringLiteral("曲.wav"));
  w.pathBox.SetText(chosen);
  w.okButton.DoClick();
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(core::Settings().*c.setting, chosen);
  EXPECT_TRUE(core::SaveSettingsFile());
}

INSTANTIATE_TEST_SUITE_P(
    Choosers, ChooserRefuses,
    ::testing::Values(
        ChooserCase{"Wav", []() -> sound::OneFileChooser& { return sound::wavFileChooser(); },
                    &core::ShowSettings::RepeatWavFile},
        ChooserCase{"Midi", []() -> sound::OneFileChooser& { return sound::midiFileChooser(); },
                    &core::ShowSettings::RepeatMidiFile},
        ChooserCase{"Mp3", []() -> sound::OneFileChooser& { return sound::mp3FileChooser(); },
                    &core::ShowSettings::RepeatMp3File}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
