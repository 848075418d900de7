// The sound list editor's folder search: the order in which a folder tree's files arrive,
// the type chooser, stopping the search, insert mode and the limit.
#include <QDir>
#include <QFile>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "core/soundlist_file.h"
#include "sound/sound_search_type_chooser.h"
#include "tests/sound/sound_test_support.h"

namespace {

using soundtest::SoundTest;

class SearchTest : public SoundTest {
 protected:
  // Starts every test from a fresh editor. The saved sound list file is removed, and any editor
  // left loaded is unloaded. DestroyPendingNow then finishes that teardown before
  // soundListEditor() builds a new one. The dialog calls are cleared last, so a test sees only the
  // calls its own search makes.
  void SetUp() override {
    SoundTest::SetUp();
    QFile::remove(core::SoundListFilePath());
    if (sound::SoundListEditor* old = sound::SoundListEditorIfLoaded()) old->Unload();
    platform::DestroyPendingNow();
    w_ = &sound::soundListEditor();
    // S with subfolders A (A1, A2) and B; a WAV in each folder, an MP3 in S.
    root_ = dir_.filePath(QStringLiteral("S"));
    // Each folder gets a WAV named after its last path section. For example, "S/A/A1" yields
    // "S/A/A1/A1.wav", and "S" yields "S/S.wav".
    for (const char* sub : {"S", "S/A", "S/A/A1", "S/A/A2", "S/B"}) {
      QDir().mkpath(dir_.filePath(QString::fromLatin1(sub)));
      Touch(QString::fromLatin1(sub) + QStringLiteral("/") +
            QString::fromLatin1(sub).section(QLatin1Char('/'), -1) + QStringLiteral(".wav"));
    }
    Touch(QStringLiteral("S/song.mp3"));
    w_->folderList.SetPath(root_);
    dialogs_.ClearCalls();
  }
  void TearDown() override {
    if (sound::SoundListEditor* w = sound::SoundListEditorIfLoaded()) w->Unload();
    if (sound::SoundSearchTypeChooser* c = sound::SoundSearchTypeChooserIfLoaded()) c->Unload();
    platform::DestroyPendingNow();
    SoundTest::TearDown();
  }
  // Opening a file WriteOnly creates it empty. The assertion ends the test if the file cannot be
  // made.
  void Touch(const QString& relative) {
    QFile f(dir_.filePath(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Runs "検索" with the type boxes ticked as given (nullopt: the chooser is cancelled).
  void Search(std::optional<std::array<int, 3>> types) {
    // The chooser's answer is queued with a zero timer before the click. It therefore runs only
    // once events are processed during the click, when the chooser has to be open. Box i is 0 for
    // WAV, 1 for MID and 2 for MP3, as the patterns in the tests show.
    QTimer::singleShot(0, [types] {
      sound::SoundSearchTypeChooser& chooser = sound::soundSearchTypeChooser();
      if (!types) {
        chooser.cancelButton.DoClick();
        return;
      }
      for (int i = 0; i < 3; ++i) chooser.typeChecks(i).SetValue((*types)[i]);
      chooser.searchButton.DoClick();
    });
    w_->searchButton.DoClick();
  }
  QStringList Names() const {
    QStringList names;
    // Cuts the temporary folder and its separator off each entry. For example, "<dir>/S/B/B.wav"
    // becomes "S/B/B.wav".
    for (const QString& e : w_->soundList.Items()) names << e.mid(dir_.path().size() + 1);
    return names;
  }

  sound::SoundListEditor* w_ = nullptr;
  QString root_;
};

constexpr std::array<int, 3> kAllTypes{1, 1, 1};

// Of sibling folders, the last listed comes first (B before A), and subfolders come before their
// parent (A2 and A1 before A). S comes last, with its WAV before its MP3. The pattern is saved in
// capitals, but the file list shows it in lower case.
TEST_F(SearchTest, DeepestAndLastListedFoldersComeFirstAndTheStartFolderLast) {
  Search(kAllTypes);
  EXPECT_EQ(Names(), QStringList({"S/B/B.wav", "S/A/A2/A2.wav", "S/A/A1/A1.wav", "S/A/A.wav",
                                  "S/S.wav", "S/song.mp3"}));
  EXPECT_EQ(core::Paths().SearchPattern, QStringLiteral("*.WAV;*.MID;*.MP3"));
  EXPECT_EQ(w_->folderList.Path(), root_);
  EXPECT_EQ(w_->searchButton.Caption(), QStringLiteral("検索"));
  EXPECT_FALSE(w_->searchingLabel.Visible());
  EXPECT_FALSE(w_->SoundSearchRunning);
  EXPECT_EQ(w_->fileList.Pattern(), QStringLiteral("*.wav;*.mid;*.mp3"));
  EXPECT_TRUE(dialogs_.Calls().empty());
}

// Ticking no type and cancelling the chooser both leave the list empty. Either way the chooser
// ends up unloaded.
TEST_F(SearchTest, TheChosenTypesOnlyAndNoSearchWithoutAType) {
  Search(std::array<int, 3>{0, 0, 1});
  EXPECT_EQ(core::Paths().SearchPattern, QStringLiteral("*.MP3"));
  EXPECT_EQ(Names(), QStringList({"S/song.mp3"}));
  w_->soundList.Clear();
  Search(std::array<int, 3>{0, 0, 0});
  Search(std::nullopt);
  EXPECT_TRUE(w_->soundList.Items().isEmpty());
  EXPECT_EQ(sound::SoundSearchTypeChooserIfLoaded(), nullptr);
}

// Only B's subtree is searched, and the folder list is left pointing at B.
TEST_F(SearchTest, StartsAtTheHighlightedSubfolder) {
  w_->folderList.SetListIndex(1);  // B
  Search(kAllTypes);
  EXPECT_EQ(Names(), QStringList({"S/B/B.wav"}));
  EXPECT_EQ(w_->folderList.Path(), root_ + QStringLiteral("/B"));
}

// The 2 existing entries plus 6 found files make 8. The found files fill places 1 to 6 in search
// order, so the selected "/x/last.wav" moves to the end.
TEST_F(SearchTest, InsertModePutsEveryFoundFileInFrontOfTheSelectedEntry) {
  w_->soundList.SetItems({QStringLiteral("/x/first.wav"), QStringLiteral("/x/last.wav")});
  w_->soundList.SetSelected(1, true);
  w_->insertModeCheck.SetValue(1);
  Search(kAllTypes);
  const QStringList items = w_->soundList.Items();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items.front(), QStringLiteral("/x/first.wav"));
  EXPECT_EQ(items.back(), QStringLiteral("/x/last.wav"));
  EXPECT_EQ(items[1], dir_.filePath(QStringLiteral("S/B/B.wav")));
  EXPECT_EQ(items[6], dir_.filePath(QStringLiteral("S/song.mp3")));
}

// rowsInserted fires when the first found file, B.wav, is added. The flag limits the handler to a
// single click. Clicking during the search must stop it rather than remove the selected
// "/x/keep.wav". So the list holds keep.wav and B.wav only.
TEST_F(SearchTest, AGuardedButtonOnlyEndsTheSearchAndKeepsWhatWasFound) {
  w_->soundList.SetItems({QStringLiteral("/x/keep.wav")});
  w_->soundList.SetSelected(0, true);
  // The first folder's file arrives: "選択取消" is clicked, which must only end the search.
  bool clicked = false;
  QObject::connect(w_->soundList.model(), &QAbstractItemModel::rowsInserted, w_, [&] {
    if (clicked) return;
    clicked = true;
    EXPECT_EQ(w_->searchButton.Caption(), QStringLiteral("中止"));
    EXPECT_TRUE(w_->searchingLabel.Visible());
    w_->removeSelectedButton.DoClick();
  });
  Search(kAllTypes);
  EXPECT_EQ(w_->soundList.Items(), QStringList({QStringLiteral("/x/keep.wav"),
                                                dir_.filePath(QStringLiteral("S/B/B.wav"))}));
  EXPECT_EQ(w_->searchButton.Caption(), QStringLiteral("検索"));
  EXPECT_FALSE(w_->SoundSearchRunning);
}

// The list starts 2 short of the limit, and the search finds 6 files. Only 2 fit, so the count
// reaches the limit and exactly one message is shown. The second search only resets
// SoundListFullStop without a message. The third search is refused at once with a second message
// and adds nothing.
TEST_F(SearchTest, TheLimitEndsTheSearchWithOneMessageAndSkipsTheNextSearch) {
  QStringList many;
  for (int i = 0; i < sound::kSoundListLimit - 2; ++i) many << QStringLiteral("/m/%1.wav").arg(i);
  w_->soundList.SetItems(many);
  Search(kAllTypes);
  EXPECT_EQ(w_->soundList.ListCount(), sound::kSoundListLimit);
  EXPECT_EQ(Titles(), QStringList({"ｽﾗｲﾄﾞｼｮｰ"}));
  EXPECT_TRUE(w_->SoundListFullStop);
  // The next search only clears the stop; the one after that is refused at once.
  Search(kAllTypes);
  EXPECT_FALSE(w_->SoundListFullStop);
  EXPECT_EQ(Titles().size(), 1);
  Search(kAllTypes);
  EXPECT_EQ(w_->soundList.ListCount(), sound::kSoundListLimit);
  EXPECT_EQ(Titles().size(), 2);
}

TEST_F(SearchTest, WindowsComponentStoreFoldersAreNotWalkedButTheirFilesAreAdded) {
  const QString sxs = root_ + QStringLiteral("/B/Windows/WinSxS");
  QDir().mkpath(sxs + QStringLiteral("/deep"));
  Touch(QStringLiteral("S/B/Windows/WinSxS/sxs.wav"));
  Touch(QStringLiteral("S/B/Windows/WinSxS/deep/deep.wav"));
  w_->folderList.SetPath(root_ + QStringLiteral("/B"));
  Search(std::array<int, 3>{1, 0, 0});
  EXPECT_EQ(Names(), QStringList({"S/B/Windows/WinSxS/sxs.wav", "S/B/B.wav"}));
}

TEST_F(SearchTest, ALinkToAFolderAboveIsNotFollowed) {
  // Makes B/loop a link back to S. The expected list has no repeats, so the search does not walk
  // into the link.
  ASSERT_TRUE(QFile::link(root_, root_ + QStringLiteral("/B/loop")));
  Search(std::array<int, 3>{1, 0, 0});
  EXPECT_EQ(Names(),
            QStringList({"S/B/B.wav", "S/A/A2/A2.wav", "S/A/A1/A1.wav", "S/A/A.wav", "S/S.wav"}));
}

}  // namespace
