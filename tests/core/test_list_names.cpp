// The gate in front of the master lists: a name no list file can hold (a line end, a
// character code page 932 lacks) is refused by whatever puts it there, with one message
// naming each, and a list file read from a folder whose name cannot be held yields a list
// that still saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/link_settings_file.h"
#include "core/linklist_file.h"
#include "core/lists.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/state.h"
#include "tests/support/list_files.h"
#include "tests/support/program_files.h"

namespace {

using test_support::ReadLines;
using test_support::WriteLines;

const QString kTitle = QStringLiteral("登録できないファイル");

struct GateCase {
  const char* name;
  std::function<platform::ListBoxModel&()> list;
  std::function<void(platform::ListBoxModel&, const QStringList&)> put;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class MasterListGate : public test_support::ProgramFilesTest,
                       public ::testing::WithParamInterface<GateCase> {};

TEST_P(MasterListGate, RefusesWhatAListFileCannotHoldAndNamesEach) {
  const GateCase& c = GetParam();
  platform::ListBoxModel& list = c.list();
  list.Reset({QStringLiteral("/old.x")});
  const QStringList given = {"/a/first.x", "/a/café.x", "/a/two\nlines.x", "/a/写真.x"};
  c.put(list, given);

  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  const platform::DialogCall& box = dialogs_.Calls()[0];
  EXPECT_EQ(box.title, kTitle);
  EXPECT_EQ(box.text,
            QStringLiteral("次のファイルはリストに登録できません。\r\n\r\n"
                           "/a/café.x（リストファイルに保存できない文字が含まれています）\r\n"
                           "/a/two\\x0Alines.x（ファイル名に改行が含まれています）"));
  for (const QString& item : list.Items()) {
    EXPECT_FALSE(item.contains(u'é')) << item.toStdString();
    EXPECT_FALSE(item.contains(u'\n')) << item.toStdString();
  }
  EXPECT_TRUE(list.Items().contains(QStringLiteral("/a/写真.x")));
}

// Several at once, as "一括選択" or a drop adds them; a reset, as a file reader fills a list.
const auto kInsertMany = [](platform::ListBoxModel& l, const QStringList& given) {
  l.InsertMany(l.Count(), given);
};
const auto kReset = [](platform::ListBoxModel& l, const QStringList& given) { l.Reset(given); };

INSTANTIATE_TEST_SUITE_P(
    Lists, MasterListGate,
    ::testing::Values(GateCase{"SlidesInsert", core::SlideListPaths, kInsertMany},
                      GateCase{"SlidesReset", core::SlideListPaths, kReset},
                      GateCase{"LinksInsert", core::LinkEditorList, kInsertMany},
                      GateCase{"LinksReset", core::LinkEditorList, kReset},
                      GateCase{"SoundsInsert", core::SoundEditorList, kInsertMany},
                      GateCase{"SoundsReset", core::SoundEditorList, kReset}),
    [](const auto& info) { return std::string(info.param.name); });

class ListNamesReadTest : public test_support::ProgramFilesTest {};

// One name replacing an entry, or added alone: refused, named, the entry kept.
TEST_F(ListNamesReadTest, OneRefusedNameLeavesTheEntryItWouldReplaceOrJoin) {
  for (platform::ListBoxModel* list :
       {&core::SlideListPaths(), &core::LinkEditorList(), &core::SoundEditorList()}) {
    dialogs_.ClearCalls();
    list->Reset({QStringLiteral("/kept.x")});
    list->Set(0, QStringLiteral("/café.x"));
    list->Insert(0, QStringLiteral("/cr\r.x"));
    EXPECT_EQ(list->Items(), QStringList({"/kept.x"}));
    ASSERT_EQ(dialogs_.Calls().size(), 2u);
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains(QStringLiteral("/café.x")));
    EXPECT_TRUE(dialogs_.Calls()[1].text.contains(QStringLiteral("/cr\\x0D.x")));
  }
}

// A link list in a folder named "café": its bare names joined to that folder and its own path
// are refused and named, the full path is read, and the list and the link settings save.
TEST_F(ListNamesReadTest, ALinkListReadInAFolderNoListFileCanHoldStillSaves) {
  const QString cafe = Folder() + QStringLiteral("café/");
  ASSERT_TRUE(QDir().mkpath(cafe));
  const QString path = cafe + QStringLiteral("list.usl");
  WriteLines(path, {"1pic3167", "list.usl", " 2 ", "一.kvz", "/絶対/二.kvz"});
  core::Paths().OpenedFileFolder = cafe;
  core::Paths().LinkListFilePath = QStringLiteral("/before.usl");
  core::LoadLinkListFile(path);
  // One message for the entries, one for the list's own path, which the link settings file
  // could not keep either.
  ASSERT_EQ(dialogs_.Calls().size(), 2u);
  EXPECT_EQ(dialogs_.Calls()[0].title, kTitle);
  EXPECT_TRUE(dialogs_.Calls()[0].text.contains(cafe + QStringLiteral("一.kvz")));
  EXPECT_TRUE(dialogs_.Calls()[1].text.contains(path));
  EXPECT_EQ(core::Paths().LinkListFilePath, QStringLiteral("/before.usl"));
  EXPECT_EQ(core::LinkEditorList().Items(), QStringList({"/絶対/二.kvz"}));
  EXPECT_EQ(core::Lists().LinkListEntries[1], QStringLiteral("/絶対/二.kvz"));
  EXPECT_TRUE(core::Lists().LinkListEntries[2].isEmpty());

  dialogs_.ClearCalls();
  QString saved = Folder() + QStringLiteral("again.usl");
  core::SaveLinkListFile(saved);
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(ReadLines(saved), QStringList({"1pic3167", saved, " 1 ", "/絶対/二.kvz"}));
  core::SaveLinkSettingsFile();
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// A slideshow file named "café.kvz" with a slide beside it and a repeated WAV beside it, both
// stored as bare names: the show opens, the names joined to the file's folder stand, and the
// file's own path, which the settings file would keep, is named and forgotten, so the
// settings still save.
TEST_F(ListNamesReadTest, ASlideshowFileNamedWithACharacterTheCodePageLacksOpensAndSettingsSave) {
  core::Settings().SoundMode = core::ShowSound::RepeatWav;
  core::Settings().RepeatWavFile = Folder() + QStringLiteral("loop.wav");
  listeditor::slideListWindow().slideList.SetItems({Folder() + QStringLiteral("一.jpg")});
  listeditor::slideListWindow().scheduleList.SetItems({QString(30, u' ')});
  core::Paths().DistributionSave = true;  // bare names, resolved beside the file when read
  QString plain = Folder() + QStringLiteral("plain.kvz");
  ASSERT_TRUE(core::SaveSlideshowFile(plain));
  const QString cafe = Folder() + QStringLiteral("café.kvz");
  ASSERT_TRUE(QFile::rename(plain, cafe));
  core::ResetAllState();
  core::Paths().AppFolder = app_.path() + '/';
  core::Paths().OpenedFileFolder = Folder();
  dialogs_.ClearCalls();

  ASSERT_TRUE(core::LoadSlideshowFile(cafe));
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, kTitle);
  EXPECT_TRUE(dialogs_.Calls()[0].text.contains(cafe));
  EXPECT_TRUE(core::Paths().SlideshowFilePath.isEmpty());
  EXPECT_EQ(core::SlideListPaths().Items(), QStringList({Folder() + QStringLiteral("一.jpg")}));
  EXPECT_EQ(core::Settings().RepeatWavFile, Folder() + QStringLiteral("loop.wav"));

  dialogs_.ClearCalls();
  EXPECT_TRUE(core::SaveSettingsFile());
  EXPECT_TRUE(dialogs_.Calls().empty());
}

}  // namespace
