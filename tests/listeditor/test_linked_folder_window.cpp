// The linked-files folder window: the standard (beside the pictures) or one folder, the
// refused folders, the trailing separator, cancel, and the main window's menu item.
#include <QTimer>

#include "linked_fixture.h"

namespace slide_list_window_test {
namespace {

using listeditor::LinkedFolderWindow;

// Adds Open, which always hands back a new window.
class LinkedFolderTest : public LinkedTest {
 protected:
  // Any loaded window is unloaded and destroyed first. Each Open therefore reads the settings as
  // they are now, rather than reusing a window left from an earlier step.
  static LinkedFolderWindow& Open() {
    if (LinkedFolderWindow* w = listeditor::LinkedFolderWindowIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    return listeditor::linkedFolderWindow();
  }
};

TEST_F(LinkedFolderTest, TheStandardShowsTheUsersFolderAndKeepsTheLinkedFilesBesideThePictures) {
  // The standard shows /home, so the test is skipped where /home does not exist.
  if (!QFileInfo(QStringLiteral("/home")).isDir()) GTEST_SKIP() << "no /home";
  // The flag is off and the folder is empty, which is the standard. The window checks the
  // same-folder box and disables all three folder controls.
  core::Paths().LinkedFilesInFolder = false;
  core::Paths().LinkedFilesFolder = QString();
  LinkedFolderWindow& w = Open();
  EXPECT_EQ(w.Caption(), QStringLiteral("画像連動ファイル(WAV,MID,MP3,TXT)のフォルダ指定"));
  EXPECT_EQ(w.sameFolderCheck.Value(), 1);
  EXPECT_EQ(w.folderBox.Text(), QStringLiteral("/home"));
  EXPECT_FALSE(w.folderBox.Enabled());
  EXPECT_FALSE(w.folderList.Enabled());
  EXPECT_FALSE(w.driveList.Enabled());
  // OK unloads the window and stores /home as the folder, while the flag stays off.
  w.onOkClicked();
  EXPECT_EQ(listeditor::LinkedFolderWindowIfLoaded(), nullptr);
  EXPECT_FALSE(core::Paths().LinkedFilesInFolder);
  EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/home"));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LinkedFolderTest, AChosenOrTypedFolderIsStoredWithoutItsTrailingSeparator) {
  QTemporaryDir sound;
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = sound.path();
  LinkedFolderWindow& w = Open();
  // A stored folder with the flag on opens unchecked, with the folder list enabled.
  EXPECT_EQ(w.sameFolderCheck.Value(), 0);
  EXPECT_EQ(w.folderBox.Text(), sound.path());
  EXPECT_TRUE(w.folderList.Enabled());
  QDir(sound.path()).mkdir(QStringLiteral("sub"));
  // Choosing a folder in the list writes its path into the folder box.
  w.folderList.SetPath(sound.filePath(QStringLiteral("sub")));
  EXPECT_EQ(w.folderBox.Text(), sound.filePath(QStringLiteral("sub")));
  w.onOkClicked();
  EXPECT_TRUE(core::Paths().LinkedFilesInFolder);
  EXPECT_EQ(core::Paths().LinkedFilesFolder, sound.filePath(QStringLiteral("sub")));

  LinkedFolderWindow& again = Open();
  // A typed folder need not exist. Its trailing "/" is dropped, so "/media/stick/" is stored as
  // "/media/stick".
  again.folderBox.SetText(QStringLiteral("/media/stick/"));
  again.onOkClicked();
  EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/media/stick"));
  EXPECT_TRUE(core::Paths().LinkedFilesInFolder);

  // Cancel keeps both.
  LinkedFolderWindow& third = Open();
  // The checkbox and the typed folder are changed and then discarded by Cancel.
  third.sameFolderCheck.SetValue(1);
  third.folderBox.SetText(QStringLiteral("/elsewhere"));
  third.onCancelClicked();
  EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/media/stick"));
  EXPECT_TRUE(core::Paths().LinkedFilesInFolder);
  EXPECT_TRUE(Calls().empty());
}

// A folder whose name the files cannot hold (é is not in code page 932) is named and
// refused; the window stays and the setting keeps its folder.
TEST_F(LinkedFolderTest, AFolderNoListFileCanHoldIsNamedAndRefused) {
  QTemporaryDir kept;
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = kept.path();
  LinkedFolderWindow& w = Open();
  w.folderBox.SetText(QStringLiteral("/media/café"));
  dialogs_->ClearCalls();
  // The refusal shows one message naming the folder. The same window stays loaded, and the stored
  // folder is unchanged.
  w.onOkClicked();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].title, QStringLiteral("登録できないファイル"));
  EXPECT_TRUE(Calls()[0].text.contains(QStringLiteral("/media/café")));
  EXPECT_EQ(core::Paths().LinkedFilesFolder, kept.path());
  EXPECT_EQ(listeditor::LinkedFolderWindowIfLoaded(), &w);
}

TEST_F(LinkedFolderTest, TheRootAndTheUsersFolderAreRefused) {
  // Root and /home are refused even when chosen in the list. Each must exist, or its iteration is
  // skipped.
  for (const char* folder : {"/", "/home"}) {
    SCOPED_TRACE(folder);
    if (!QFileInfo(QString::fromLatin1(folder)).isDir()) continue;
    core::Paths().LinkedFilesInFolder = false;
    core::Paths().LinkedFilesFolder = QStringLiteral("/kept");
    LinkedFolderWindow& w = Open();
    // Unchecking the box enables the folder list, so the list can choose the folder.
    w.sameFolderCheck.SetValue(0);
    EXPECT_TRUE(w.folderList.Enabled());
    w.folderList.SetPath(QString::fromLatin1(folder));
    dialogs_->ClearCalls();
    w.onOkClicked();
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].title, QStringLiteral("フォルダ未指定"));
    EXPECT_EQ(Calls()[0].text,
              QStringLiteral("\r\nこのフォルダは指定できません。\r\n"
                             "再度チェックを外し、別のフォルダを指定してください。"));
    EXPECT_EQ(listeditor::LinkedFolderWindowIfLoaded(), &w);
    // The refusal checks the box again, disables the list and leaves both settings as they were.
    EXPECT_EQ(w.sameFolderCheck.Value(), 1);
    EXPECT_FALSE(w.folderList.Enabled());
    EXPECT_FALSE(core::Paths().LinkedFilesInFolder);
    EXPECT_EQ(core::Paths().LinkedFilesFolder, QStringLiteral("/kept"));
  }
}

TEST_F(LinkedFolderTest, TheMainWindowsMenuOpensItModally) {
  bool modal = false;
  // The zero-delay timer runs only once the event loop turns, which happens inside the modal loop
  // DoClick starts. If the window opened without a loop, the timer would fire after DoClick
  // returned and the window was already gone. Cancel lets DoClick return.
  QTimer::singleShot(0, [&modal] {
    LinkedFolderWindow* w = listeditor::LinkedFolderWindowIfLoaded();
    modal = w && w->isVisible() && w->isModal();
    if (w) w->onCancelClicked();
  });
  core::mainWindow().linkedFolderAction.DoClick();
  EXPECT_TRUE(modal);
}

}  // namespace
}  // namespace slide_list_window_test
