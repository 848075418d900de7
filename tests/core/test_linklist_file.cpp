// The link-list file (".usl") and the link settings file "uautst.dat": the link list and
// the link-list editor's options survive, bare names resolve, bad files change nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/link_settings_file.h"
#include "core/linklist_file.h"
#include "core/main_window.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/appfolder.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "schedule/link_list_editor.h"
#include "tests/support/files.h"
#include "tests/support/list_files.h"
#include "tests/support/program_files.h"

namespace {

using core::Lists;
using core::Paths;
using core::Settings;
using test_support::ReadBytes;
using test_support::ReadLines;
using test_support::WriteLines;

// Every refused open or save shows this notice after the file's path and a CRLF.
const QString kUnsuitable = QStringLiteral("このファイル名は適合しません。");

// ProgramFilesTest supplies Folder(), the scripted dialogs_ and the recorded program ends ends_;
// this fixture adds the editor.
class LinkFilesTest : public test_support::ProgramFilesTest {
 protected:
  schedule::LinkListEditor& Editor() { return schedule::linkListEditor(); }
};

// ---- link-list files ----------------------------------------------------------------------------

TEST_F(LinkFilesTest, SavedLinkListOpensAgain) {
  const QStringList entries = {"/旅行/春.kvz", "/旅行/夏/海.kvz", "/作品/展示.kvz"};
  Editor().linkList.SetItems(entries);
  QString path = Folder() + "連続";
  // The path goes by reference: the save appends ".usl" when it is missing and hands back the name
  // it used.
  core::SaveLinkListFile(path);
  EXPECT_EQ(path, Folder() + "連続.usl");
  EXPECT_TRUE(dialogs_.Calls().empty());
  // Layout: the tag line, the list's own path, the count padded with blanks, then one line per
  // entry, each line ending in CRLF.
  EXPECT_EQ(ReadLines(path), QStringList({"1pic3167", path, " 3 "}) + entries);
  EXPECT_TRUE(ReadBytes(path).startsWith("1pic3167\r\n"));
  EXPECT_EQ(Paths().LinkListFilePath, path);
  EXPECT_EQ(Paths().LinkListFileName, "連続.usl");
  EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - " + path);

  Editor().linkList.Clear();
  // The stored path is cleared so that the load has to set it again.
  Paths().LinkListFilePath.clear();
  core::LoadLinkListFile(path);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(Editor().linkList.Items(), entries);
  // LinkListEntries starts at 1, so entry i of the editor's list sits in slot i + 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lists().LinkListEntries[i + 1], entries[i]);
  EXPECT_EQ(Paths().LinkListFilePath, path);
  EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - " + path);
}

TEST_F(LinkFilesTest, DistributionSaveStoresFileNamesThatOpenBesideTheList) {
  Editor().linkList.SetItems({"/旅行/春.kvz", "/別の/夏.kvz", ""});
  Paths().DistributionSave = true;
  QString path = Folder() + "配布.usl";
  core::SaveLinkListFile(path);
  // A distribution save stores bare names, both for the entries and for the list's own path line;
  // an empty entry stays empty.
  EXPECT_EQ(ReadLines(path), QStringList({"1pic3167", "配布.usl", " 3 ", "春.kvz", "夏.kvz", ""}));

  QTemporaryDir other;
  const QString copy = other.path() + "/配布.usl";
  ASSERT_TRUE(QFile::copy(path, copy));
  // Bare names resolve against OpenedFileFolder, so an empty entry becomes the folder itself.
  Paths().OpenedFileFolder = other.path() + '/';
  core::LoadLinkListFile(copy);
  EXPECT_EQ(Editor().linkList.Items(),
            QStringList({other.path() + "/春.kvz", other.path() + "/夏.kvz", other.path() + '/'}));
}

TEST_F(LinkFilesTest, EveryAcceptedFirstLineOpens) {
  const char* accepted[] = {"1pic3167", "pic2",   "pic3",      "pic3anything",
                            "Xpic2",    "Xpic31", " 1pic3167", "1pic3167,more"};
  for (const char* tag : accepted) {
    SCOPED_TRACE(tag);
    Editor().linkList.Clear();
    const QString path = Folder() + "ok.usl";
    WriteLines(path, {QString::fromLatin1(tag), "/old/ok.usl", " 2 ", "一.kvz", "/絶対/二.kvz"});
    core::LoadLinkListFile(path);
    EXPECT_TRUE(dialogs_.Calls().empty());
    // The bare name resolves against the folder the list sits in; the absolute path stays as
    // written.
    EXPECT_EQ(Editor().linkList.Items(), QStringList({Folder() + "一.kvz", "/絶対/二.kvz"}));
  }
}

TEST_F(LinkFilesTest, RefusedLinkListWarnsAndKeepsWhatWasReadBeforeTheFailure) {
  // A file refused by its tag changes nothing; once the tag is accepted the editor's list
  // starts afresh and keeps the entries read before the failure.
  QStringList full;
  // 1011 entries, one more than the list can hold.
  for (int i = 1; i <= 1011; ++i) full << QStringLiteral("/全/%1.kvz").arg(i);
  const QStringList before = {"/前/a.kvz"};
  struct Case {
    test_support::FileCase file;
    QStringList kept;
    QString storedName;  // the name the file gave, "" when it was not read
  };
  // A missing file or a refused tag leaves the earlier list and name; once the tag is accepted the
  // name from the second line is stored, and the list keeps whatever entries were read before the
  // file ended or overran.
  const Case cases[] = {
      {{"missing", {}, false}, before, ""},
      {{"pic", {"pic", "/x.usl", " 0 "}}, before, ""},
      {{"pic2x", {"pic2x", "/x.usl", " 0 "}}, before, ""},
      {{"slideshow tag", {"21pic3167893", "/x.usl", " 0 "}}, before, ""},
      {{"ends before the count", {"1pic3167", "/x.usl"}}, {}, "/x.usl"},
      {{"ends before the last entry", {"1pic3167", "/x.usl", " 3 ", "/a.kvz", "/b.kvz"}},
       {"/a.kvz", "/b.kvz"},
       "/x.usl"},
      {{"more than 1010 entries", QStringList{"1pic3167", "/x.usl", " 1011 "} + full},
       full.mid(0, 1010),
       "/x.usl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.name);
    Editor().linkList.SetItems(before);
    Editor().SetCaption("ＫＶＺリンク - /前/list.usl");
    Paths().LinkListFilePath = "/前/list.usl";
    Paths().LinkListFileName = "list.usl";
    Lists().LinkListEntries.Erase();
    Lists().LinkListEntries[1] = "/前/a.kvz";
    dialogs_.ClearCalls();
    const QString path = Folder() + c.file.name + ".usl";
    c.file.WriteTo(path);
    core::LoadLinkListFile(path);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルを開く");
    EXPECT_EQ(dialogs_.Calls()[0].text, path + "\r\n" + kUnsuitable);
    EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
    EXPECT_EQ(Editor().linkList.Items(), c.kept);
    EXPECT_EQ(Lists().LinkListEntries[1], c.kept.value(0));
    // Slot kLinkArrayUpper holds the 1010th entry, present only in the over-long case; value()
    // gives "" for the shorter ones.
    EXPECT_EQ(Lists().LinkListEntries[core::kLinkArrayUpper], c.kept.value(1009));
    EXPECT_EQ(Paths().LinkListFileName, c.storedName.isEmpty() ? "list.usl" : c.storedName);
    // The stored path and caption stay those of the earlier list even where the stored name
    // changed.
    EXPECT_EQ(Paths().LinkListFilePath, "/前/list.usl");
    EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - /前/list.usl");
    EXPECT_FALSE(core::Flags().ShowEndRequested);
    EXPECT_TRUE(ends_.empty());
    // The settings file written afterwards holds the entries the editor kept.
    core::SaveLinkSettingsFile();
    // mid(5) skips the tag, three options and the list path, leaving the count and the entries.
    EXPECT_EQ(ReadLines(core::LinkSettingsFilePath()).mid(5),
              QStringList{QStringLiteral(" %1 ").arg(c.kept.size())} + c.kept);
  }

  // Named on the command line, a refused list ends the program after the warning.
  Paths().CmdLineFileOpening = true;
  // Opened from the command line, the refused list also records an immediate program end.
  core::LoadLinkListFile(Folder() + "missing.usl");
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], core::ProgramEnd::kImmediate);
}

// A list file named with a character code page 932 cannot hold: the file holds its own
// path, so nothing of it can be written, and the old one stays.
TEST_F(LinkFilesTest, FailedLinkListSaveKeepsTheOldFile) {
  QString path = Folder() + QString::fromUtf8("\xF0\x9F\x8C\xB8.usl");
  const QByteArray old("1pic3167\r\nold.usl\r\n 0 \r\n");
  test_support::WriteBytes(path, old);
  Paths().LinkListFilePath = "/前/list.usl";
  Editor().linkList.SetItems({"/旅行/春.kvz"});
  core::SaveLinkListFile(path);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, "ファイルの保存");
  EXPECT_EQ(dialogs_.Calls()[0].text, path + "\r\n" + kUnsuitable);
  // The refused save leaves the old file's bytes and the stored path untouched.
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(Paths().LinkListFilePath, "/前/list.usl");
}

// ---- the link settings file ---------------------------------------------------------------------

TEST_F(LinkFilesTest, LinkOptionsAndListSurviveASaveAndALoad) {
  // Options alternate so that a swap of any two in the file would show.
  Settings().LinkAutoStart = true;
  Settings().LinkRepeat = false;
  Settings().LinkKeepAtEnd = true;
  Paths().LinkListFilePath = "/リンク/いつもの.usl";
  Editor().linkList.SetItems({"/旅行/春.kvz", "/旅行/夏.kvz"});
  core::SaveLinkSettingsFile();
  EXPECT_TRUE(dialogs_.Calls().empty());
  // Layout: the "KVZV3" tag, auto start, repeat and keep-at-end as padded 1 or 0, the list path,
  // the count, then the entries.
  EXPECT_EQ(ReadLines(core::LinkSettingsFilePath()),
            QStringList({"KVZV3", " 1 ", " 0 ", " 1 ", "/リンク/いつもの.usl", " 2 ",
                         "/旅行/春.kvz", "/旅行/夏.kvz"}));
  EXPECT_TRUE(core::LinkSettingsFilePath().endsWith("/uautst.dat"));

  // Read at start-up into a fresh editor.
  Editor().Unload();
  platform::DestroyPendingNow();
  core::ResetAllState();
  Paths().AppFolder = app_.path() + '/';
  // Each option other than saved before the read: one the reader drops shows.
  Settings().LinkAutoStart = false;
  Settings().LinkRepeat = true;
  Settings().LinkKeepAtEnd = false;
  core::LoadLinkSettingsFile();
  EXPECT_TRUE(Settings().LinkAutoStart);
  EXPECT_FALSE(Settings().LinkRepeat);
  EXPECT_TRUE(Settings().LinkKeepAtEnd);
  // The loaded options also reach the editor's check boxes.
  EXPECT_EQ(Editor().autoStartCheck.Value(), 1);
  EXPECT_EQ(Editor().repeatCheck.Value(), 0);
  EXPECT_EQ(Editor().keepAtEndCheck.Value(), 1);
  EXPECT_EQ(Paths().LinkListFilePath, "/リンク/いつもの.usl");
  EXPECT_EQ(Editor().Caption(), "ＫＶＺリンク - /リンク/いつもの.usl");
  EXPECT_EQ(Editor().linkList.Items(), QStringList({"/旅行/春.kvz", "/旅行/夏.kvz"}));
  EXPECT_EQ(Lists().LinkListEntries[2], "/旅行/夏.kvz");
  EXPECT_TRUE(dialogs_.Calls().empty());  // no notice for the auto-start box at start-up
}

TEST_F(LinkFilesTest, EmptyLinkSettingsAndBareNames) {
  Editor().linkList.Clear();
  core::SaveLinkSettingsFile();
  // With no list path the line is empty, and an empty list writes a zero count with no entries.
  EXPECT_EQ(ReadLines(core::LinkSettingsFilePath()),
            QStringList({"KVZV3", " 0 ", " 0 ", " 0 ", "", " 0 "}));

  const QString captionBefore = Editor().Caption();
  WriteLines(core::LinkSettingsFilePath(),
             {"KVZV3", " 0 ", " 1 ", " 0 ", "", " 1 ", "名前だけ.kvz"});
  core::LoadLinkSettingsFile();
  // A bare name in the settings file resolves against the program's folder, and an empty list path
  // leaves the editor's caption alone.
  EXPECT_EQ(Editor().linkList.Items(), QStringList({Paths().AppFolder + "名前だけ.kvz"}));
  EXPECT_EQ(Lists().LinkListEntries[1], Paths().AppFolder + "名前だけ.kvz");
  EXPECT_EQ(Editor().Caption(), captionBefore);
  EXPECT_TRUE(Settings().LinkRepeat);
}

TEST_F(LinkFilesTest, LinkSettingsFileThatIsNotOursIsIgnored) {
  const struct {
    const char* name;
    QStringList lines;
  } cases[] = {
      {"tag with a blank", {"KVZV3 ", " 1 ", " 1 ", " 1 ", "/x.usl", " 1 ", "/a.kvz"}},
      {"other tag", {"WAV3.4", " 1 ", " 1 ", " 1 ", "/x.usl", " 1 ", "/a.kvz"}},
      {"ends early", {"KVZV3", " 1 ", " 1 ", " 1 ", "/x.usl", " 2 ", "/a.kvz"}},
      {"too many entries", {"KVZV3", " 1 ", " 1 ", " 1 ", "/x.usl", " 1011 "}},
  };
  // Each bad file is dropped without a notice: none of its options, its path or its entries are
  // applied.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor().linkList.Clear();
    WriteLines(core::LinkSettingsFilePath(), c.lines);
    core::LoadLinkSettingsFile();
    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_FALSE(Settings().LinkAutoStart);
    EXPECT_EQ(Editor().autoStartCheck.Value(), 0);
    EXPECT_EQ(Paths().LinkListFilePath, "");
    EXPECT_EQ(Editor().linkList.ListCount(), 0);
  }
}

}  // namespace
