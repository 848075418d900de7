// The rows of the program's list and settings files hold a lone CR or LF, as a file another
// program wrote can: each such row stays one row. An entry holding one is dropped and named,
// the entries after it keep their places and the next save writes only the good ones; a field
// of the layout holding one makes the file unreadable. A file whose lines end in LF alone
// reads as before, and a good file is saved back byte for byte.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "core/link_settings_file.h"
#include "core/linklist_file.h"
#include "core/lists.h"
#include "core/settings_file.h"
#include "core/slideshow_file.h"
#include "core/soundlist_file.h"
#include "core/state.h"
#include "tests/support/list_files.h"
#include "tests/support/program_files.h"

namespace {

using core::Lists;
using core::Paths;
using core::Settings;
using test_support::ReadBytes;
using test_support::ReadLines;
using test_support::WriteBytes;

const QString kRefusedTitle = QStringLiteral("登録できないファイル");
const QString kLineEndWhy = QStringLiteral("（ファイル名に改行が含まれています）");

// The entries a case saves; "l#f" and "c#r" become rows holding a lone LF and a lone CR.
const QStringList kSaved = {"/s/one.wav", "/s/l#f.wav", "/s/two.wav", "/s/c#r.wav", "/s/bell2.wav"};
const QStringList kGood = {"/s/one.wav", "/s/two.wav", "/s/bell2.wav"};

QStringList SoundListEntries() {
  QStringList l;
  for (int i = 1; i <= Lists().SoundListCount; ++i) l << Lists().SoundListEntries[i];
  return l;
}

void PutSoundList(const QStringList& entries) {
  Lists().SoundListEntries.Erase();
  for (int i = 0; i < entries.size(); ++i) Lists().SoundListEntries[i + 1] = entries[i];
  Lists().SoundListCount = static_cast<short>(entries.size());
}

// A schedule record of its own for each slide, to see that each stays with its slide.
QStringList RecordsOf(const QStringList& slides) {
  QStringList records;
  for (int i = 0; i < slides.size(); ++i)
    records << QStringLiteral("2024/01/0%1 10:00").arg(i + 1).leftJustified(30, u' ');
  return records;
}

// One file of the program with a list in it: how the list gets in, how the file is written
// and read, and where the list is once read. A setting past the list (the repeated MP3 file)
// shows whether the fields after it kept their places.
struct ListWay {
  const char* name;
  std::function<QString(const QString& folder)> file;
  std::function<void(const QStringList&)> put;
  std::function<void(const QString&)> save;
  std::function<void(const QString&)> load;
  std::function<QStringList()> entries;
  bool mp3AfterTheList = false;
  bool slides = false;  // the list is the slides, each with its schedule record
};

void PrintTo(const ListWay& w, std::ostream* os) { *os << w.name; }

const ListWay kWays[] = {
    {"SoundListFile", [](const QString&) { return core::SoundListFilePath(); }, PutSoundList,
     [](const QString&) { core::SaveSoundListFile(); },
     [](const QString&) {
       Lists().SoundListLoading = true;  // as start-up reads it
       core::LoadSoundListFile();
       Lists().SoundListLoading = false;
     },
     SoundListEntries},
    {"LinkSettingsFile", [](const QString&) { return core::LinkSettingsFilePath(); },
     [](const QStringList& l) { core::LinkEditorList().Reset(l); },
     [](const QString&) { core::SaveLinkSettingsFile(); },
     [](const QString&) { core::LoadLinkSettingsFile(); },
     [] { return core::LinkEditorList().Items(); }},
    {"SettingsFileSlides", [](const QString&) { return core::SettingsFilePath(); },
     [](const QStringList& l) {
       listeditor::slideListWindow().slideList.SetItems(l);
       listeditor::slideListWindow().scheduleList.SetItems(RecordsOf(l));
     },
     [](const QString&) { core::SaveSettingsFile(); },
     [](const QString&) { core::LoadSettingsFile(); },
     [] { return core::SlideListPaths().Items(); }, true, true},
    {"LinkListFile", [](const QString& folder) { return folder + QStringLiteral("links.usl"); },
     [](const QStringList& l) { core::LinkEditorList().Reset(l); },
     [](const QString& path) {
       QString p = path;
       core::SaveLinkListFile(p);
     },
     [](const QString& path) { core::LoadLinkListFile(path); },
     [] { return core::LinkEditorList().Items(); }},
    {"SlideshowFileSlides",
     [](const QString& folder) { return folder + QStringLiteral("show.kvz"); },
     [](const QStringList& l) {
       listeditor::slideListWindow().slideList.SetItems(l);
       listeditor::slideListWindow().scheduleList.SetItems(RecordsOf(l));
     },
     [](const QString& path) {
       QString p = path;
       core::SaveSlideshowFile(p);
     },
     [](const QString& path) { core::LoadSlideshowFile(path); },
     [] { return core::SlideListPaths().Items(); }, true, true},
    {"SlideshowFileSoundList",
     [](const QString& folder) { return folder + QStringLiteral("sounds.kvz"); },
     [](const QStringList& l) {
       Settings().SoundListInSlideshowFile = true;
       PutSoundList(l);
     },
     [](const QString& path) {
       QString p = path;
       core::SaveSlideshowFile(p);
     },
     // Saved again with its sound list, as the option keeps it.
     [](const QString& path) {
       Settings().SoundListInSlideshowFile = true;
       core::LoadSlideshowFile(path);
     },
     SoundListEntries, true},
};

class ListRows : public test_support::ProgramFilesTest,
                 public ::testing::WithParamInterface<ListWay> {
 protected:
  QString File() const { return GetParam().file(Folder()); }

  // The state of a program just started, with the case's folders.
  void Fresh() {
    core::ResetAllState();
    Paths().AppFolder = app_.path() + '/';
    Paths().OpenedFileFolder = Folder();
    dialogs_.ClearCalls();
  }

  // The program writes the file from `entries` (and the MP3 setting after the list); its
  // bytes, the marked names holding `lf` and `cr` where "#" stands.
  QByteArray Written(const QStringList& entries, const QByteArray& lf, const QByteArray& cr) {
    Fresh();
    Settings().RepeatMp3File = QStringLiteral("/s/after.mp3");
    GetParam().put(entries);
    GetParam().save(File());
    EXPECT_TRUE(dialogs_.Calls().empty());
    QByteArray bytes = ReadBytes(File());
    bytes.replace("l#f", "l" + lf + "f").replace("c#r", "c" + cr + "r");
    return bytes;
  }

  void Read(const QByteArray& bytes) {
    WriteBytes(File(), bytes);
    Fresh();
    Settings().RepeatMp3File = QStringLiteral("/s/before.mp3");
    GetParam().load(File());
  }
};

// The rows of `l#f` and `c#r` hold a lone LF and a lone CR: each is dropped and named, the
// rest read in order (the last one too), the field after the list is right, and the next save
// writes the good entries alone.
TEST_P(ListRows, AnEntryHoldingALoneLineEndIsDroppedAndNamedAndTheRestKept) {
  const ListWay& w = GetParam();
  Read(Written(kSaved, "\n", "\r"));
  EXPECT_EQ(w.entries(), kGood);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, kRefusedTitle);
  EXPECT_TRUE(dialogs_.Calls()[0].text.endsWith("/s/l\\x0Af.wav" + kLineEndWhy + "\r\n" +
                                                "/s/c\\x0Dr.wav" + kLineEndWhy))
      << dialogs_.Calls()[0].text.toStdString();
  if (w.mp3AfterTheList) EXPECT_EQ(Settings().RepeatMp3File, "/s/after.mp3");
  if (w.slides) {
    // The records stay with their slides, in the show as in the editor's lists.
    EXPECT_EQ(core::SlideListSchedules().Items(),
              QStringList({RecordsOf(kSaved)[0], RecordsOf(kSaved)[2], RecordsOf(kSaved)[4]}));
    EXPECT_EQ(Lists().SlidePaths[3], "/s/bell2.wav");
    EXPECT_TRUE(Lists().SlidePaths[4].isEmpty());
  }

  dialogs_.ClearCalls();
  w.save(File());
  EXPECT_TRUE(dialogs_.Calls().empty());
  const QStringList saved = ReadLines(File());
  EXPECT_TRUE(saved.contains("/s/bell2.wav"));
  for (const QString& line : saved) {
    EXPECT_FALSE(line.endsWith("f.wav") || line.endsWith("r.wav")) << line.toStdString();
    EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << line.toStdString();
  }
  Fresh();
  w.load(File());
  EXPECT_EQ(w.entries(), kGood);
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// A good file is read and saved again byte for byte; the same file with every line ended by LF
// alone reads the same entries.
TEST_P(ListRows, GoodFilesRoundTripAndLfFilesReadAsBefore) {
  const ListWay& w = GetParam();
  const QByteArray good = Written(kSaved, "_", "_");
  Read(good);
  const QStringList entries = {"/s/one.wav", "/s/l_f.wav", "/s/two.wav", "/s/c_r.wav",
                               "/s/bell2.wav"};
  EXPECT_EQ(w.entries(), entries);
  EXPECT_TRUE(dialogs_.Calls().empty());
  w.save(File());
  const QByteArray again = ReadBytes(File());
  // A list file holds all it is read into; the others are saved from settings they do not hold.
  if (!w.mp3AfterTheList) EXPECT_EQ(again, good);

  QByteArray lf = good;
  Read(lf.replace("\r\n", "\n"));
  EXPECT_EQ(w.entries(), entries);
  if (w.mp3AfterTheList) EXPECT_EQ(Settings().RepeatMp3File, "/s/after.mp3");
  EXPECT_TRUE(dialogs_.Calls().empty());
  w.save(File());
  EXPECT_EQ(ReadBytes(File()), again);
}

INSTANTIATE_TEST_SUITE_P(Files, ListRows, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

class LayoutRows : public test_support::ProgramFilesTest {};

// A lone line end in a field of the layout, not an entry: the file cannot be read on safely.
// A file the program keeps is kept as "<name>.damaged" at the next save; a slideshow or
// link-list file is refused whole, the lists as they were.
TEST_F(LayoutRows, AFieldHoldingALoneLineEndMakesTheFileUnreadable) {
  listeditor::slideListWindow().slideList.SetItems({"/s/a.jpg"});
  listeditor::slideListWindow().scheduleList.SetItems({QString(30, u' ')});
  core::LinkEditorList().Reset({"/s/a.kvz"});
  PutSoundList({"/s/a.wav"});
  Settings().CdStartTrack = QStringLiteral("3");
  Paths().LinkedFilesFolder = QStringLiteral("/連動");
  const QString show = PathOf("show.kvz"), links = PathOf("links.usl");
  QString path = show;
  ASSERT_TRUE(core::SaveSlideshowFile(path));
  path = links;
  core::SaveLinkListFile(path);
  ASSERT_TRUE(core::SaveSettingsFile());
  core::SaveLinkSettingsFile();
  core::SaveSoundListFile();

  const struct {
    const char* name;
    QString file;
    QByteArray field, broken;
    std::function<void()> load, save;
  } cases[] = {
      {"settings file, linked-files folder", core::SettingsFilePath(), "/\x98\x41\x93\xae\r\n",
       "/\x98\x41\n\x93\xae\r\n", core::LoadSettingsFile, [] { core::SaveSettingsFile(); }},
      {"link settings file, count", core::LinkSettingsFilePath(), " 1 \r\n/s/a.kvz",
       " 1\r \r\n/s/a.kvz", core::LoadLinkSettingsFile, core::SaveLinkSettingsFile},
      {"sound list file, count", core::SoundListFilePath(), " 1 \r\n", " 1\n \r\n",
       core::LoadSoundListFile, core::SaveSoundListFile},
      {"slideshow file, CD start track", show, "\r\n3\r\n", "\r\n3\r\r\n",
       [show] { core::LoadSlideshowFile(show); }, nullptr},
      {"link-list file, its stored path", links, "links.usl\r\n", "links\n.usl\r\n",
       [links] { core::LoadLinkListFile(links); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = ReadBytes(c.file);
    ASSERT_EQ(bytes.count(c.field), 1);
    const QByteArray broken = bytes.replace(c.field, c.broken);
    WriteBytes(c.file, broken);
    QFile::remove(c.file + ".damaged");
    dialogs_.ClearCalls();
    c.load();
    EXPECT_EQ(core::SlideListPaths().Items(), QStringList({"/s/a.jpg"}));
    if (c.save) {
      EXPECT_TRUE(dialogs_.Calls().empty());
      c.save();
      EXPECT_EQ(ReadBytes(c.file + ".damaged"), broken);
      EXPECT_FALSE(ReadBytes(c.file).contains(c.broken));
    } else {
      ASSERT_EQ(dialogs_.Calls().size(), 1u);
      EXPECT_EQ(dialogs_.Calls()[0].text,
                c.file + QStringLiteral("\r\nこのファイル名は適合しません。"));
    }
  }
}

// A sound file setting read as one row holding a lone line end is named and keeps its value;
// the fields after it are read in their places.
TEST_F(LayoutRows, ASoundFileSettingHoldingALoneLineEndIsNamedAndTheRestRead) {
  Settings().RepeatWavFile = QStringLiteral("/s/w#v.wav");
  Settings().AlwaysFullScreen = false;
  listeditor::slideListWindow().slideList.SetItems({"/s/a.jpg"});
  listeditor::slideListWindow().scheduleList.SetItems({QString(30, u' ')});
  const QString show = PathOf("show.kvz");
  QString path = show;
  ASSERT_TRUE(core::SaveSlideshowFile(path));
  ASSERT_TRUE(core::SaveSettingsFile());
  const struct {
    const char* name;
    QString file;
    std::function<void()> load;
  } cases[] = {
      {"settings file", core::SettingsFilePath(), core::LoadSettingsFile},
      {"slideshow file", show, [show] { core::LoadSlideshowFile(show); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(c.file, ReadBytes(c.file).replace("w#v", "w\nv"));
    listeditor::slideListWindow().slideList.SetItems({});
    Settings().RepeatWavFile = QStringLiteral("/s/kept.wav");
    Settings().AlwaysFullScreen = true;
    dialogs_.ClearCalls();
    c.load();
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_TRUE(dialogs_.Calls()[0].text.contains("/s/w\\x0Av.wav" + kLineEndWhy));
    EXPECT_EQ(Settings().RepeatWavFile, "/s/kept.wav");
    EXPECT_EQ(core::SlideListPaths().Items(), QStringList({"/s/a.jpg"}));
    EXPECT_FALSE(Settings().AlwaysFullScreen);
  }
}

}  // namespace
