// The copy and move dialog on real folders: every target a user can name, and what both
// folders and the slide lists hold afterwards.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <iostream>

#include "platform/clipboard.h"
#include "tests/listeditor/picture_tools_fixture.h"

namespace picture_tools_test {
namespace {

using listeditor::CopyMoveDialog;

enum class Target {
  kNewName,            // another folder, a name of the user's own
  kExistingYes,        // a file of that name exists; the user agrees to replace it
  kExistingNo,         // ... and declines
  kSameFileOtherPath,  // the source's own folder reached through a linked folder
  kSymlinkToSource,    // a name that is a symbolic link to the source
  kReadOnlyFolder,     // a folder on a read-only file system
  kFullDisk,           // a file system with no room left
  kOtherDisk,          // another file system with room
  kReadOnlySource,     // the source lies on a read-only file system
};

// Each outcome selects one block of checks in the switch after the dialog acts.
enum class Outcome { kCopied, kMoved, kSameRefused, kCouldNot, kDeclined };

struct Case {
  const char* name;
  bool move;
  Target target;
  Outcome outcome;
};

class CopyMoveTest : public PictureToolsTest {
 protected:
  // The chosen slide's file: random bytes named as a JPEG (copies never decode it).
  QString MakeSource(const QString& folder, int bytes = 200 * 1024) {
    // Random content, so a truncated or mixed-up file cannot compare equal to original_.
    QByteArray data(bytes, '\0');
    for (char& c : data) c = static_cast<char>(QRandomGenerator::global()->generate());
    // The name is always pic.jpg, which is also the default destination name in a target folder.
    const QString path = QDir(folder).filePath(QStringLiteral("pic.jpg"));
    test_support::WriteBytes(path, data);
    // Each call replaces original_, so it always matches the latest source.
    original_ = data;
    return path;
  }

  // The dialog shown as the four-up view shows it for the first cell of page one.
  CopyMoveDialog& OpenDialog(const QString& source) {
    // The second row is only a path that is never created. It lets a check see row 0 change while
    // the list otherwise keeps its shape.
    SetSlides({source, src_.filePath(QStringLiteral("other.jpg"))});
    listeditor::FourUpState& fu = listeditor::FourUp();
    // Page offset 0, with both the clicked and the chosen cell set to 1, is the four-up state the
    // dialog reads for its source.
    fu.FourUpPageOffset = 0;
    fu.FourUpClickedCell = 1;
    fu.FourUpChosenCell = 1;
    fu.CopySourcePath = source;
    CopyMoveDialog& dialog = listeditor::copyMoveDialog();
    dialog.Unlock();
    dialog.Show();
    EXPECT_TRUE(WaitFor([&dialog] { return dialog.isVisible(); }, 3000));
    platform::ProcessPendingEvents();
    platform::ProcessPendingEvents();
    return dialog;
  }

  QByteArray original_;
};

TEST_F(CopyMoveTest, EveryTargetKeepsTheSourceUnlessTheMoveIsComplete) {
  const std::vector<Case> cases = {
      {"copy to a new name", false, Target::kNewName, Outcome::kCopied},
      {"move to a new name", true, Target::kNewName, Outcome::kMoved},
      {"copy over an existing file", false, Target::kExistingYes, Outcome::kCopied},
      {"move over an existing file", true, Target::kExistingYes, Outcome::kMoved},
      {"copy declined", false, Target::kExistingNo, Outcome::kDeclined},
      {"move declined", true, Target::kExistingNo, Outcome::kDeclined},
      {"copy onto itself by another path", false, Target::kSameFileOtherPath,
       Outcome::kSameRefused},
      {"move onto itself by another path", true, Target::kSameFileOtherPath, Outcome::kSameRefused},
      {"copy onto a link to itself", false, Target::kSymlinkToSource, Outcome::kSameRefused},
      {"move onto a link to itself", true, Target::kSymlinkToSource, Outcome::kSameRefused},
      {"copy into a read-only folder", false, Target::kReadOnlyFolder, Outcome::kCouldNot},
      {"move into a read-only folder", true, Target::kReadOnlyFolder, Outcome::kCouldNot},
      {"copy onto a full disk", false, Target::kFullDisk, Outcome::kCouldNot},
      {"move onto a full disk", true, Target::kFullDisk, Outcome::kCouldNot},
      {"copy to another disk", false, Target::kOtherDisk, Outcome::kCopied},
      {"move to another disk", true, Target::kOtherDisk, Outcome::kMoved},
      {"move out of a read-only folder", true, Target::kReadOnlySource, Outcome::kCouldNot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir from, to;
    // The mount lives in a pointer so that it exists only for the cases that need one and is
    // released when the iteration ends, including through continue.
    std::unique_ptr<Mount> disk;
    QString sourceFolder = from.path();
    QString targetFolder = to.path();
    QString dest = QDir(targetFolder).filePath(QStringLiteral("pic.jpg"));
    const QByteArray existing("an older picture");

    switch (c.target) {
      case Target::kNewName:
        dest = QDir(targetFolder).filePath(QStringLiteral("copy.jpg"));
        break;
      case Target::kExistingYes:
      case Target::kExistingNo:
        test_support::WriteBytes(dest, existing);
        break;
      case Target::kSameFileOtherPath:
        // The alias inside `to` points at the source folder, so dest is the source file reached by
        // another path.
        ASSERT_TRUE(QFile::link(sourceFolder, to.filePath(QStringLiteral("alias"))));
        targetFolder = to.filePath(QStringLiteral("alias"));
        dest = QDir(targetFolder).filePath(QStringLiteral("pic.jpg"));
        break;
      case Target::kSymlinkToSource:
        // The link itself is made only after the source file exists.
        dest = QDir(targetFolder).filePath(QStringLiteral("link.jpg"));
        break;
      case Target::kReadOnlyFolder:
      case Target::kFullDisk:
      case Target::kOtherDisk:
        // The other-disk case gets the larger size, 4096, against 64 for the read-only and full
        // cases.
        disk = std::make_unique<Mount>(c.target == Target::kOtherDisk ? 4096 : 64);
        if (!disk->Mounted()) {
          // Without root these cases are reported and skipped, while the rest still run.
          std::cerr << "skipped " << c.name << ": mounting a file system needs root\n";
          continue;
        }
        if (c.target == Target::kReadOnlyFolder) ASSERT_TRUE(disk->MakeReadOnly());
        if (c.target == Target::kFullDisk) disk->Fill();
        targetFolder = disk->Path();
        dest = disk->Path(QStringLiteral("pic.jpg"));
        break;
      case Target::kReadOnlySource:
        // The source is written first and the file system made read-only only afterwards, at the
        // MakeReadOnly below.
        disk = std::make_unique<Mount>(1024);
        if (!disk->Mounted()) {
          std::cerr << "skipped " << c.name << ": mounting a file system needs root\n";
          continue;
        }
        sourceFolder = disk->Path();
        break;
    }
    const QString source = MakeSource(sourceFolder);
    if (c.target == Target::kSymlinkToSource) ASSERT_TRUE(QFile::link(source, dest));
    if (c.target == Target::kReadOnlySource) ASSERT_TRUE(disk->MakeReadOnly());
    // A snapshot taken before the action, so a refused or failed action can be shown to add no
    // file.
    const QStringList targetBefore = Names(targetFolder);

    dialogs_.ClearCalls();
    // Answers are queued before the dialog opens, because the overwrite question comes from inside
    // the click handler.
    if (c.target == Target::kExistingYes) dialogs_.Answer(platform::kAnswerYes);
    if (c.target == Target::kExistingNo) dialogs_.Answer(platform::kAnswerNo);
    CopyMoveDialog& dialog = OpenDialog(source);
    // The folder is set before the name, because choosing a folder rewrites the destination box
    // (see TheDestinationFollowsTheFolder...).
    dialog.folderList.SetPath(targetFolder);
    dialog.destinationBox.SetText(dest);
    c.move ? dialog.onMoveClicked() : dialog.onCopyClicked();

    // The dialog closes in every outcome.
    EXPECT_FALSE(dialog.isVisible());
    const QString verb = c.move ? QStringLiteral("移動") : QStringLiteral("コピー");
    const QStringList listBefore = {source, src_.filePath(QStringLiteral("other.jpg"))};
    switch (c.outcome) {
      case Outcome::kCopied:
        EXPECT_EQ(ReadBytes(source), original_);
        EXPECT_EQ(ReadBytes(dest), original_);
        EXPECT_EQ(EditorPaths(), listBefore);
        break;
      case Outcome::kMoved:
        EXPECT_FALSE(QFileInfo::exists(source));
        EXPECT_EQ(ReadBytes(dest), original_);
        // A move updates both the editor's list and the committed list.
        EXPECT_EQ(EditorPaths().value(0), dest);
        EXPECT_EQ(CommittedPaths().value(0), dest);
        break;
      case Outcome::kSameRefused:
        ASSERT_EQ(dialogs_.Calls().size(), 1u);
        EXPECT_EQ(dialogs_.Calls()[0].text,
                  QStringLiteral("同一フォルダへは%1できません。").arg(verb));
        EXPECT_EQ(ReadBytes(source), original_);
        EXPECT_EQ(Names(targetFolder), targetBefore);
        EXPECT_EQ(EditorPaths(), listBefore);
        break;
      case Outcome::kCouldNot:
        ASSERT_FALSE(dialogs_.Calls().empty());
        // The error is checked on the last message shown.
        EXPECT_EQ(dialogs_.Calls().back().text, QStringLiteral("%1できませんでした。").arg(verb));
        EXPECT_EQ(ReadBytes(source), original_);
        EXPECT_EQ(Names(targetFolder), targetBefore);  // no partial or temporary file
        EXPECT_EQ(EditorPaths(), listBefore);
        break;
      case Outcome::kDeclined:
        ASSERT_EQ(dialogs_.Calls().size(), 1u);
        EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("コピー"));
        EXPECT_EQ(ReadBytes(source), original_);
        EXPECT_EQ(ReadBytes(dest), existing);
        EXPECT_EQ(EditorPaths(), listBefore);
        break;
    }
    if (c.target == Target::kExistingYes) {
      ASSERT_FALSE(dialogs_.Calls().empty());
      EXPECT_EQ(
          dialogs_.Calls()[0].text,
          dest + QStringLiteral("\r\nこのファイルはすでに存在します。\r\n\r\n上書きしますか ?"));
    }
    if (c.outcome == Outcome::kCopied || c.outcome == Outcome::kMoved) {
      // Only the overwrite question, if any: no error message.
      EXPECT_EQ(dialogs_.Calls().size(), c.target == Target::kExistingYes ? 1u : 0u);
    }
    // The dialog is hidden so the next case opens it afresh.
    dialog.Hide();
  }
}

// A file that no one may delete, not even root: the immutable attribute, taken off again
// when the case ends so that its folder can go.
class Undeletable {
 public:
  // The path is encoded to local bytes for open(). on_ records whether this object set the
  // attribute, so the destructor clears only what it set.
  explicit Undeletable(const QString& path) : path_(QFile::encodeName(path)) { on_ = Set(true); }
  ~Undeletable() {
    if (on_) Set(false);
  }
  Undeletable(const Undeletable&) = delete;
  Undeletable& operator=(const Undeletable&) = delete;
  bool On() const { return on_; }

 private:
  // The inode's flags are read, FS_IMMUTABLE_FL is set or cleared, and the flags are written back.
  // The result is false if open or either ioctl fails, and the descriptor is closed on every path
  // after a successful open. Setting the flag normally needs root.
  bool Set(bool on) {
    const int fd = open(path_.constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
  }
  QByteArray path_;
  bool on_ = false;
};

TEST_F(CopyMoveTest, AMoveWhoseSourceStaysListsTheCompleteCopyAndSaysSo) {
  // Another file system, so that the move is a copy and a delete; the delete is refused.
  Mount disk(4096);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a file system needs root";
  const QString source = MakeSource(src_.path());
  Undeletable keep(source);
  // Some file systems refuse the attribute; the case is skipped rather than failed.
  if (!keep.On()) GTEST_SKIP() << "this file system keeps no immutable attribute";
  const QString dest = disk.Path(QStringLiteral("pic.jpg"));

  CopyMoveDialog& dialog = OpenDialog(source);
  dialog.folderList.SetPath(disk.Path());
  dialog.destinationBox.SetText(dest);
  dialogs_.ClearCalls();
  dialog.onMoveClicked();

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(ReadBytes(dest), original_);
  EXPECT_EQ(ReadBytes(source), original_);
  // Even though the source could not be deleted, both lists point at the complete copy.
  EXPECT_EQ(EditorPaths().value(0), dest);
  EXPECT_EQ(CommittedPaths().value(0), dest);
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text,
            source + QStringLiteral(
                         "\r\n移動先へコピーしましたが、このファイルを削除できませんでした。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("移動エラー"));
  EXPECT_EQ(dialogs_.Calls()[0].icon, platform::kIconExclamation);
}

TEST_F(CopyMoveTest, TheRootAndTheHomeFoldersAreRefusedAndTheDialogStaysUsable) {
  const QString source = MakeSource(src_.path());
  for (const QString& folder : {QStringLiteral("/"), QStringLiteral("/home")}) {
    for (bool move : {false, true}) {
      SCOPED_TRACE(folder.toStdString() + (move ? " move" : " copy"));
      // Some systems have no /home folder.
      if (!QFileInfo(folder).isDir()) continue;
      CopyMoveDialog& dialog = OpenDialog(source);
      dialog.folderList.SetPath(folder);
      dialogs_.ClearCalls();
      move ? dialog.onMoveClicked() : dialog.onCopyClicked();
      ASSERT_EQ(dialogs_.Calls().size(), 1u);
      EXPECT_EQ(dialogs_.Calls()[0].title, move ? QStringLiteral("移動先フォルダ未選択")
                                                : QStringLiteral("コピー先フォルダ未選択"));
      EXPECT_EQ(
          dialogs_.Calls()[0].text,
          move ? QStringLiteral(
                     "\r\nこのフォルダへは移動できません。\r\n移送先フォルダを選択してください。")
               : QStringLiteral("\r\nこのフォルダへはコピーできません。\r\nコピー先フォルダを選択し"
                                "てください。"));
      // After the refusal the dialog stays open and usable, and the source is untouched.
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_TRUE(dialog.copyButton.Enabled());
      EXPECT_TRUE(dialog.destinationBox.Enabled());
      EXPECT_EQ(ReadBytes(source), original_);
      dialog.Hide();
    }
  }
}

TEST_F(CopyMoveTest, TheDestinationFollowsTheFolderAndNamesAreKeptAsTheyAre) {
  const QString source = MakeSource(src_.path());
  const QString sub = dst_.filePath(QStringLiteral("My Pictures"));
  ASSERT_TRUE(QDir().mkpath(sub));
  CopyMoveDialog& dialog = OpenDialog(source);
  // The caption is the source file's name.
  EXPECT_EQ(dialog.Caption(), QStringLiteral("pic.jpg"));
  dialog.folderList.SetPath(sub);
  // Choosing a folder sets the destination to that folder plus the source's name.
  EXPECT_EQ(dialog.destinationBox.Text(), sub + QStringLiteral("/pic.jpg"));
  // A name differing from the source only in letter case is another file here.
  const QString dest = sub + QStringLiteral("/IMG_01.JPG");
  // A bare name typed in goes into the chosen folder.
  dialog.destinationBox.SetText(QStringLiteral("IMG_01.JPG"));
  // The dialog must not treat IMG_01.JPG and pic.jpg as the same file because of letter case, and
  // the move needs no question.
  dialog.onMoveClicked();
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(EditorPaths().value(0), dest);
  EXPECT_EQ(CommittedPaths().value(0), dest);
  EXPECT_EQ(ReadBytes(dest), original_);
}

TEST_F(CopyMoveTest, AnEmptyDestinationIsRefused) {
  const QString source = MakeSource(src_.path());
  CopyMoveDialog& dialog = OpenDialog(source);
  dialog.folderList.SetPath(dst_.path());
  dialog.destinationBox.SetText(QString());
  dialog.onCopyClicked();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("コピーできません。"));
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("コピーエラー"));
  // Unlike the folder refusals, this error closes the dialog, and nothing is written.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(Names(dst_.path()).isEmpty());
}

}  // namespace
}  // namespace picture_tools_test
