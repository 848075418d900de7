// The sound-list file "wavlist.dat": written and read back, bare names in AppFolder, files
// that are not ours or end early.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/main_window.h"
#include "core/soundlist_file.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/appfolder.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "sound/sound_list_editor.h"
#include "tests/support/list_files.h"
#include "tests/support/program_files.h"

namespace {

using core::Lists;
using core::Paths;
using test_support::ReadBytes;
using test_support::WriteLines;

class SoundListFileTest : public test_support::ProgramFilesTest {
 protected:
  // Collects the live entries, which sit at indices 1 through SoundListCount, so comparisons
  // ignore any stale slots past the count.
  static QStringList Entries() {
    QStringList l;
    for (int i = 1; i <= Lists().SoundListCount; ++i) l << Lists().SoundListEntries[i];
    return l;
  }
};

TEST_F(SoundListFileTest, SoundListSurvivesASaveAndALoad) {
  const QStringList sounds = {"/音楽/一曲目.mp3", "/音楽/効果音.wav", "/音楽/古い.mid"};
  // The entry array starts at index 1, so sounds[0] goes into slot 1.
  for (int i = 0; i < sounds.size(); ++i) Lists().SoundListEntries[i + 1] = sounds[i];
  Lists().SoundListCount = 3;
  core::SaveSoundListFile();
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_TRUE(core::SoundListFilePath().endsWith("/wavlist.dat"));
  // The expected bytes are the tag line, the count with one space on each side, then one path per
  // line, each line ended by CRLF, all encoded as code page 932.
  EXPECT_EQ(ReadBytes(core::SoundListFilePath()),
            platform::ToCp932("WAV3.4\r\n 3 \r\n" + sounds.join("\r\n") + "\r\n"));

  // Resetting clears AppFolder as well, so it is set again before the load, because bare names are
  // resolved against it.
  core::ResetAllState();
  Paths().AppFolder = app_.path() + '/';
  Lists().SoundListLoading = true;  // as start-up reads it
  core::LoadSoundListFile();
  Lists().SoundListLoading = false;
  EXPECT_EQ(Lists().SoundListCount, 3);
  EXPECT_EQ(Entries(), sounds);
  // Loading fills the sound-list editor as well as Lists(), and both must agree.
  EXPECT_EQ(sound::soundListEditor().soundList.Items(), sounds);
}

// A path holding bytes that are not code page 932 (written by another program) is saved
// back as it was read, and later saves keep working.
TEST_F(SoundListFileTest, BytesThatDoNotDecodeSurviveALoadAndASave) {
  const QByteArray bytes(
      "WAV3.4\r\n 2 \r\n/\x89\xB9\x81\x20"
      "a.wav\r\n/b\xFF.mp3\r\n");
  // These bytes are written raw, bypassing the encoder, so the loader sees path bytes exactly as
  // another program left them.
  test_support::WriteBytes(core::SoundListFilePath(), bytes);
  Lists().SoundListLoading = true;
  core::LoadSoundListFile();
  Lists().SoundListLoading = false;
  ASSERT_EQ(Lists().SoundListCount, 2);
  core::SaveSoundListFile();
  EXPECT_TRUE(dialogs_.Calls().empty());
  // Byte-for-byte equality means the load and save pair must carry undecodable bytes through
  // unchanged rather than substitute characters.
  EXPECT_EQ(ReadBytes(core::SoundListFilePath()), bytes);
}

// A zero count leaves only the tag and count lines; loading that file then clears entries left
// over from before, in both Lists() and the editor.
TEST_F(SoundListFileTest, EmptyListIsTwoLines) {
  core::SaveSoundListFile();
  EXPECT_EQ(ReadBytes(core::SoundListFilePath()), QByteArray("WAV3.4\r\n 0 \r\n"));
  Lists().SoundListCount = 1;
  Lists().SoundListEntries[1] = "/x.wav";
  core::LoadSoundListFile();
  EXPECT_EQ(Lists().SoundListCount, 0);
  EXPECT_EQ(Lists().SoundListEntries[1], "");
  EXPECT_EQ(sound::soundListEditor().soundList.ListCount(), 0);
}

// A tag that begins with WAV3.4 is accepted, bare names get AppFolder prefixed while paths
// starting with a slash are kept, and a negative count loads nothing.
TEST_F(SoundListFileTest, FilesAsStoredAreReadAsFarAsTheyGo) {
  const QString app = app_.path() + '/';
  const struct {
    const char* name;
    QStringList lines;
    QStringList expected;
  } cases[] = {
      {"bare names", {"WAV3.4", " 2 ", "鐘.wav", "/絶対/鈴.mp3"}, {app + "鐘.wav", "/絶対/鈴.mp3"}},
      {"longer tag", {"WAV3.4b", " 1 ", "/a.wav"}, {"/a.wav"}},
      // The count is what was read, not what the file promised.
      {"ends early", {"WAV3.4", " 3 ", "/a.wav", "/b.wav"}, {"/a.wav", "/b.wav"}},
      {"negative count", {"WAV3.4", "-2 ", "/a.wav"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(core::SoundListFilePath(), c.lines);
    core::LoadSoundListFile();
    // The count is taken from the lines actually read, so a file promising 3 with only 2 paths
    // gives 2.
    EXPECT_EQ(Lists().SoundListCount, c.expected.size());
    EXPECT_EQ(Entries(), c.expected);
    EXPECT_EQ(sound::soundListEditor().soundList.Items(), c.expected);
  }
}

// Each case starts from the same one-entry state in Lists() and the editor, so a rejected file can
// be seen to leave both untouched and to show no dialog.
TEST_F(SoundListFileTest, FileThatIsNotOursChangesNothing) {
  const test_support::FileCase cases[] = {
      {"missing", {}, false},
      {"other tag", {"WAV3.3", " 1 ", "/a.wav"}},
      {"link settings", {"KVZV3", " 1 ", "/a.wav"}},
      {"no count", {"WAV3.4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lists().SoundListEntries[1] = "/元.wav";
    Lists().SoundListCount = 1;
    sound::soundListEditor().soundList.SetItems({"/元.wav"});
    c.WriteTo(core::SoundListFilePath());
    core::LoadSoundListFile();
    EXPECT_EQ(Lists().SoundListCount, 1);
    EXPECT_EQ(Entries(), QStringList({"/元.wav"}));
    EXPECT_EQ(sound::soundListEditor().soundList.Items(), QStringList({"/元.wav"}));
    EXPECT_TRUE(dialogs_.Calls().empty());
  }
}

// The second save holds a path the save refuses: one dialog names the file, and the bytes on disk
// stay as the first save wrote them.
TEST_F(SoundListFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  Lists().SoundListEntries[1] = "/音/一.wav";
  Lists().SoundListCount = 1;
  core::SaveSoundListFile();
  const QByteArray old = ReadBytes(core::SoundListFilePath());
  Lists().SoundListEntries[2] = QString::fromUtf8("/音/\xF0\x9F\x8E\xB5.wav");
  Lists().SoundListCount = 2;
  core::SaveSoundListFile();
  // ASSERT ends the test before Calls()[0] is read if no dialog was shown.
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルの保存");
  EXPECT_EQ(dialogs_.Calls()[0].text,
            core::SoundListFilePath() + "\r\nこのファイル名は適合しません。");
  EXPECT_EQ(ReadBytes(core::SoundListFilePath()), old);
}

}  // namespace
