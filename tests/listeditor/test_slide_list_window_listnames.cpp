// Files whose paths no list file can hold: a line end in the name (the file would read back
// as two rows), a name whose bytes are not UTF-8 (decoded, it names no file), a character
// code page 932 cannot hold. Every way into the slide list refuses them with one message
// that names each (bytes shown escaped) and takes the others, so the list still saves.
#include <fcntl.h>
#include <unistd.h>

#include <QTimer>
#include <functional>

#include "core/slideshow_file.h"
#include "listeditor/search_type_chooser.h"
#include "platform/cp932.h"
#include "slide_list_window_fixture.h"

namespace slide_list_window_test {
namespace {

// A file made under its name's bytes, which need not be UTF-8.
bool MakeFileNamed(const QByteArray& folder, const QByteArray& name) {
  const QByteArray path = folder + '/' + name;
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class ListNamesTest : public SlideListWindowTest {
 protected:
  void SetUp() override {
    SlideListWindowTest::SetUp();
    folder_ = QDir::cleanPath(pictures_.path());
    const QByteArray native = QFile::encodeName(folder_);
    for (const QByteArray& name : {QByteArray("good.png"), QByteArray("cr\r.png"),
                                   QByteArray("lf\nx.png"), QByteArray("bad\xFF\xFE.png"),
                                   QByteArray("\xED\x95\x9C.png")})  // Hangul: not in the code page
      ASSERT_TRUE(MakeFileNamed(native, name)) << name.toStdString();
  }
  void TearDown() override {
    if (auto* c = listeditor::SearchTypeChooserIfLoaded()) c->Unload();
    SlideListWindowTest::TearDown();
    // The temporary folder's removal does not see a name that is not UTF-8.
    ::unlink((QFile::encodeName(folder_) + "/bad\xFF\xFE.png").constData());
  }

  // The refusal message's lines naming the files, as the user reads them.
  QStringList RefusedLines() const {
    for (const DialogCall& call : Calls()) {
      if (call.title != QStringLiteral("登録できないファイル")) continue;
      EXPECT_EQ(call.icon, platform::kIconExclamation);
      QStringList lines = call.text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      EXPECT_EQ(lines.value(0), QStringLiteral("次のファイルはリストに登録できません。"));
      lines.removeFirst();
      lines.sort();
      return lines;
    }
    return {};
  }
  // The file list does not show a name that is not UTF-8 at all: only the folder search and
  // a drop meet it.
  QStringList ExpectedLines(bool notUtf8) const {
    QStringList lines = {
        folder_ + QStringLiteral("/cr\\x0D.png（ファイル名に改行が含まれています）"),
        folder_ + QStringLiteral("/lf\\x0Ax.png（ファイル名に改行が含まれています）"),
        folder_ + QStringLiteral("/한.png（リストファイルに保存できない文字が含まれています）"),
    };
    if (notUtf8)
      lines << folder_ + QStringLiteral("/bad\\xFF\\xFE.png（ファイル名が UTF-8 ではありません）");
    lines.sort();
    return lines;
  }

  QString folder_;
};

TEST_F(ListNamesTest, EveryWayInRefusesTheNamesAListFileCannotHoldAndTakesTheRest) {
  const QString good = QStringLiteral("/good.png");
  const struct {
    const char* name;
    std::function<void(listeditor::SlideListWindow&)> add;
    bool oneMessage;  // one message for all, else one a file
    bool notUtf8;     // the name that is not UTF-8 comes this way
  } ways[] = {
      {"一括選択", [](listeditor::SlideListWindow& w) { w.addAllButton.DoClick(); }, true, false},
      {"検索",
       [](listeditor::SlideListWindow& w) {
         QTimer::singleShot(0, [] { listeditor::searchTypeChooser().searchButton.DoClick(); });
         w.searchButton.DoClick();
       },
       true, true},
      {"clicks in the file list",
       [](listeditor::SlideListWindow& w) {
         for (int i = 0; i < w.fileList.ListCount(); ++i) w.fileList.SetListIndex(i);
       },
       false, false},
      {"a drop",
       [this](listeditor::SlideListWindow& w) {
         QStringList dropped;
         for (int i = 0; i < w.fileList.ListCount(); ++i)
           dropped << folder_ + QLatin1Char('/') + w.fileList.List(i);
         // As a file manager's drop delivers it: the bad bytes decoded to U+FFFD.
         dropped << QFile::decodeName(QFile::encodeName(folder_) + "/bad\xFF\xFE.png");
         w.onSlideListDropped(dropped);
       },
       true, true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    CloseEditor();
    dialogs_->ClearCalls();
    listeditor::SlideListWindow& w = OpenEditor();
    w.folderList.SetPath(folder_);
    ASSERT_EQ(w.fileList.ListCount(), 4);
    way.add(w);
    EXPECT_EQ(Rows(), QStringList{folder_ + good});
    EXPECT_EQ(Records(), QStringList{kBlank30});
    if (way.oneMessage) {
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(RefusedLines(), ExpectedLines(way.notUtf8));
    } else {
      ASSERT_EQ(Calls().size(), 3u);
      QStringList lines;
      for (const DialogCall& call : Calls())
        lines << call.text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
      lines.sort();
      EXPECT_EQ(lines, ExpectedLines(way.notUtf8));
    }

    // The list saves, and reads back as it was.
    dialogs_->ClearCalls();
    QString show = data_.filePath(QStringLiteral("show.kvz"));
    ASSERT_TRUE(core::SaveSlideshowFile(show));
    EXPECT_TRUE(Calls().empty());
    const QStringList lines =
        platform::FromCp932(test_support::ReadBytes(show)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(folder_ + good));
  }
}

}  // namespace
}  // namespace slide_list_window_test
