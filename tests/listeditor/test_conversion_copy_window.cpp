// The conversion copy: sizes, formats and turns read back from the written files, the
// questions of a run, stopping it, and the files it must never write over.
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "tests/listeditor/picture_tools_fixture.h"
#include "tests/support/pictures.h"

namespace picture_tools_test {
namespace {

using listeditor::ConversionCopyWindow;

TEST(ConversionFit, PicturesShrinkIntoTheBoxAndAreNeverEnlarged) {
  struct Case {
    int w, h, boxW, boxH, outW, outH;
  };
  const Case cases[] = {
      {4000, 3000, 1920, 1080, 1440, 1080}, {1000, 3000, 1280, 720, 240, 720},
      {800, 600, 1920, 1080, 800, 600},     {1280, 720, 1280, 720, 1280, 720},
      {3000, 4000, 1920, 1080, 810, 1080},  {6000, 1000, 1280, 720, 1280, 213},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listeditor::ShrinkToBox(c.w, c.h, c.boxW, c.boxH), QSize(c.outW, c.outH))
        << c.w << "x" << c.h;
  }
}

// Only the text after the last dot is replaced, whatever its length or letter case, so "a.b.TIF"
// keeps "a.b". A name that is already right stays the same, and a name with no dot gets the new
// extension appended.
TEST(ConversionFit, TheExtensionIsReplacedWhateverItsLength) {
  EXPECT_EQ(listeditor::ConvertedName("photo.jpeg", ".jpg"), QStringLiteral("photo.jpg"));
  EXPECT_EQ(listeditor::ConvertedName("photo.jpg", ".jpg"), QStringLiteral("photo.jpg"));
  EXPECT_EQ(listeditor::ConvertedName("a.b.TIF", ".bmp"), QStringLiteral("a.b.bmp"));
  EXPECT_EQ(listeditor::ConvertedName("noext", ".png"), QStringLiteral("noext.png"));
}

// The window-driven conversion cases share the slide list, the source and destination folders and
// the scripted dialogs of PictureToolsTest. Every case reaches the window through Open.
class ConversionTest : public PictureToolsTest {
 protected:
  // A picture whose upper half is red and lower half blue, so a turn shows in the result.
  static QImage TwoColour(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter paints the upper h/2 rows red over the blue fill and is finished by
    // the end of the statement, before the image is returned. For an odd height the blue half is
    // one row taller.
    QPainter(&image).fillRect(0, 0, w, h / 2, Qt::red);
    return image;
  }

  // The window opened on the slide list with the given rows selected, the destination set.
  ConversionCopyWindow& Open(const QStringList& paths, const QList<int>& selected,
                             const QString& folder) {
    // The rows must exist before they can be selected, and they are selected before the window is
    // shown. TheWindowsOptionsFollowOneAnother reads the selected count straight after opening.
    SetSlides(paths);
    listeditor::SlideListWindow& editor = listeditor::slideListWindow();
    for (int i : selected) editor.slideList.SetSelected(i, true);
    ConversionCopyWindow& w = listeditor::conversionCopyWindow();
    w.Show();
    EXPECT_TRUE(WaitFor([&w] { return w.isVisible(); }, 3000));
    platform::ProcessPendingEvents();
    platform::ProcessPendingEvents();
    // The destination is set only once the window is visible and pending events have been
    // processed twice.
    w.destinationBox.SetText(folder);
    return w;
  }

  static QString Out(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromUtf8(name));
  }
};

TEST_F(ConversionTest, SizesFormatsAndTurnsOfAMixedList) {
  struct Case {
    const char* source;
    const char* format;  // how the source is written
    int w, h;
    int orientation;     // EXIF orientation of a JPEG source (0: none)
    const char* option;  // "BMP", "JPEG", "PNG", "none"
    int shrink;          // -1 none, 0 the 1280x720 box, 1 the 1920x1080 box
    const char* written;
    QByteArray readFormat;
    QSize size;
  };
  // Worked sizes. b.jpg is stored 2400x1800 with orientation 6, so upright it is 1800x2400; into
  // 1920x1080 the factor is 1080/2400 = 0.45, giving 810x1080. c.bmp at 2000x1000 into 1280x720
  // takes the factor 0.64, giving 1280x640. e.jpg stays 800x600 because it is never enlarged.
  // h.jpg with "none" keeps its 1200x900 even though a shrink box is ticked.
  const std::vector<Case> cases = {
      {"a.png", "PNG", 640, 480, 0, "JPEG", -1, "a.jpg", "jpeg", {640, 480}},
      {"b.jpg", "JPEG", 2400, 1800, 6, "JPEG", 1, "b.jpg", "jpeg", {810, 1080}},
      {"c.bmp", "BMP", 2000, 1000, 0, "PNG", 0, "c.png", "png", {1280, 640}},
      {"d.tif", "TIFF", 300, 200, 0, "BMP", -1, "d.bmp", "bmp", {300, 200}},
      {"e.jpg", "JPEG", 800, 600, 0, "JPEG", 1, "e.jpg", "jpeg", {800, 600}},
      {"f.jpg", "JPEG", 1000, 3000, 0, "BMP", 0, "f.bmp", "bmp", {240, 720}},
      {"g.jpg", "JPEG", 640, 480, 3, "PNG", -1, "g.png", "png", {640, 480}},
      {"h.jpg", "JPEG", 1200, 900, 8, "none", 0, "h.jpg", "jpeg", {1200, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // A fresh destination per case, so Names sees only the one file this run wrote.
    QTemporaryDir to;
    const QString src = src_.filePath(QString::fromUtf8(c.source));
    const QImage picture = TwoColour(c.w, c.h);
    // A source with an orientation is written as a JPEG carrying that tag; the others are saved by
    // QImage in the named format.
    if (c.orientation) {
      test_support::WriteBytes(src, test_support::JpegWithOrientation(picture, c.orientation));
    } else {
      ASSERT_TRUE(picture.save(src, c.format));
    }
    const QString movie = src_.filePath(QStringLiteral("clip.mp4"));
    test_support::WriteBytes(movie, "movie");
    const QString gone = src_.filePath(QStringLiteral("gone.jpg"));
    const QString unselected = MakePicture(src_.filePath(QStringLiteral("z.png")), 20, 20, "PNG");
    // Rows 0 to 2 (the movie, the picture and a path never created) are selected, and z.png in row
    // 3 is not. A progress count of 1 with no dialog therefore shows the movie and the missing
    // file are passed over quietly and the unselected row is left alone.
    ConversionCopyWindow& w = Open({movie, src, gone, unselected}, {0, 1, 2}, to.path());
    const QString option = QString::fromUtf8(c.option);
    if (option == u"BMP") w.bmpOption.SetValue(true);
    if (option == u"JPEG") w.jpegOption.SetValue(true);
    if (option == u"PNG") w.pngOption.SetValue(true);
    if (option == u"none") w.noConversionOption.SetValue(true);
    // At most one shrink box is ticked; a shrink of -1 clears both.
    w.shrinkChecks(0).SetValue(c.shrink == 0 ? 1 : 0);
    w.shrinkChecks(1).SetValue(c.shrink == 1 ? 1 : 0);
    // Earlier dialogs are cleared so that only questions raised by this run are counted.
    dialogs_.ClearCalls();
    w.onConvertClicked();

    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_EQ(Names(to.path()), QStringList{QString::fromUtf8(c.written)});
    EXPECT_EQ(w.progressLabel.Caption(), QStringLiteral("コピー進捗： 1"));
    const QString out = Out(to, c.written);
    QImageReader reader(out);
    // With auto-transform off, the reader reports the stored pixel size. The 810x1080 expected for
    // b.jpg therefore means the turn is baked into the written pixels rather than left to a tag.
    reader.setAutoTransform(false);
    EXPECT_EQ(reader.format(), c.readFormat);
    EXPECT_EQ(reader.size(), c.size);
    if (option == u"none") {
      // With no conversion the file is copied byte for byte, so there is no turn or colour to
      // check.
      EXPECT_EQ(ReadBytes(out), ReadBytes(src));  // copied as it is
      continue;
    }
    const QImage result(out);
    // A converted PNG reads back at 8 bits per pixel.
    if (option == u"PNG") EXPECT_EQ(result.depth(), 8);
    // Turned upright: orientation 6 puts the picture's top on the right, 3 at the bottom.
    const QPoint redSide = c.orientation == 6   ? QPoint(result.width() - 5, result.height() / 2)
                           : c.orientation == 3 ? QPoint(result.width() / 2, result.height() - 5)
                                                : QPoint(result.width() / 2, 5);
    // The thresholds leave room for JPEG loss and for a reduced PNG palette while still telling
    // red from blue.
    EXPECT_GT(qRed(result.pixel(redSide)), 180);
    EXPECT_LT(qBlue(result.pixel(redSide)), 80);
    // After the run the convert button is usable again and the stop button is hidden.
    EXPECT_TRUE(w.convertButton.Enabled());
    EXPECT_FALSE(w.stopButton.Visible());
  }
}

TEST_F(ConversionTest, StopAsksAndEndsAfterThePictureInHand) {
  // The same run is made once per answer to the stop question.
  for (int answer : {platform::kAnswerYes, platform::kAnswerNo}) {
    SCOPED_TRACE(answer == platform::kAnswerYes ? "yes" : "no");
    QTemporaryDir to;
    QStringList paths;
    for (int i = 1; i <= 3; ++i)
      paths << MakePicture(src_.filePath(QStringLiteral("s%1.png").arg(i)), 64, 48, "PNG");
    ConversionCopyWindow& w = Open(paths, {0, 1, 2}, to.path());
    w.pngOption.SetValue(true);
    // "中止" pressed while the second picture is in hand.
    QMetaObject::Connection stop =
        QObject::connect(&w.sourceBox, &platform::TextBox::Change, &w, [&w] {
          // The handler runs on every change of the source box. The stop is pressed at the moment
          // s2.png is shown, that is while the second picture is being handled.
          if (w.sourceBox.Text() == u"s2.png") w.onStopClicked();
        });
    dialogs_.ClearCalls();
    // The answer is queued before the run, because the stop question is asked from inside
    // onConvertClicked.
    dialogs_.Answer(answer);
    w.onConvertClicked();
    // The handler captures the window, so it is disconnected before the next iteration reopens the
    // window and starts another run.
    QObject::disconnect(stop);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].text, QStringLiteral("変換コピーを中止しますか ?"));
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピー中止"));
    // With Yes, the picture in hand (s2) is still finished and s3 is never begun. With No, the run
    // carries on to the end.
    const QStringList expected = answer == platform::kAnswerYes
                                     ? QStringList{"s1.png", "s2.png"}
                                     : QStringList{"s1.png", "s2.png", "s3.png"};
    EXPECT_EQ(Names(to.path()), expected);
    EXPECT_FALSE(w.ConversionActive);
  }
}

TEST_F(ConversionTest, ASourceIsNeverWrittenOverItself) {
  const QString bmp = MakePicture(src_.filePath(QStringLiteral("self.bmp")), 50, 40, "BMP");
  const QString jpg = MakePicture(src_.filePath(QStringLiteral("other.jpg")), 50, 40, "JPEG");
  const QByteArray bmpBytes = ReadBytes(bmp), jpgBytes = ReadBytes(jpg);
  QTemporaryDir links;
  const QString alias = links.filePath(QStringLiteral("alias"));
  // The alias is a symbolic link to the source folder, so a different path names the very same
  // files.
  ASSERT_TRUE(QFile::link(src_.path(), alias));
  struct Case {
    const char* name;
    QString folder;
    bool unchanged;
  };
  const Case cases[] = {
      {"same folder, converting", src_.path(), false},
      {"same folder, unchanged copy", src_.path(), true},
      {"same folder by a linked path", alias, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionCopyWindow& w = Open({bmp, jpg}, {0, 1}, c.folder);
    // Even with overwrite-all ticked, a source must not be written over.
    w.overwriteAllCheck.SetValue(1);  // even with "すべて上書き"
    c.unchanged ? w.noConversionOption.SetValue(true) : w.bmpOption.SetValue(true);
    // The caption is cleared first, so an empty caption afterwards shows that nothing was counted
    // in the unchanged case.
    w.progressLabel.SetCaption(QString());
    dialogs_.ClearCalls();
    w.onConvertClicked();
    EXPECT_EQ(ReadBytes(bmp), bmpBytes);
    EXPECT_EQ(ReadBytes(jpg), jpgBytes);
    EXPECT_TRUE(dialogs_.Calls().empty());
    // The JPEG becomes a new BMP beside it; the BMP itself is passed over uncounted.
    if (c.unchanged) {
      EXPECT_TRUE(w.progressLabel.Caption().isEmpty());
    } else {
      // Only other.jpg is counted, and its BMP lands in src_. It lands there in the alias case
      // too, because the alias resolves to src_.
      EXPECT_EQ(w.progressLabel.Caption(), QStringLiteral("コピー進捗： 1"));
      EXPECT_EQ(QImageReader(src_.filePath(QStringLiteral("other.bmp"))).format(), "bmp");
    }
    w.overwriteAllCheck.SetValue(0);
    w.onCloseClicked();
  }
}

// A destination that is another selected picture is passed over with a question whether
// to go on, whatever "すべて上書き" says: the photo a.jpg is not replaced by the converted
// a.png, in the pictures' folder or in another that holds a selected picture.
TEST_F(ConversionTest, AnotherSelectedPictureIsNeverWrittenOver) {
  // With the JPEG option, a.png converts to a.jpg, which is the selected photo. The photo itself
  // converts onto its own path and is passed over silently, so exactly one question is expected in
  // every case. goesOn is whether b.png's b.jpg gets written.
  struct Case {
    const char* name;
    bool photoInDestination;  // the photo lies in the destination, the rest in the source folder
    int overwriteAll;
    int answer;
    bool goesOn;
  };
  const Case cases[] = {
      {"same folder, すべて上書き, go on", false, 1, platform::kAnswerYes, true},
      {"same folder, すべて上書き, stop", false, 1, platform::kAnswerNo, false},
      {"same folder, asking", false, 0, platform::kAnswerYes, true},
      {"photo in the destination", true, 1, platform::kAnswerYes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir from, to;
    // The destination is the folder holding the photo, so the converted a.png always names the
    // photo's path.
    const QString folder = c.photoInDestination ? to.path() : from.path();
    const QString photo = MakePicture(folder + QStringLiteral("/a.jpg"), 60, 40, "JPEG");
    const QString other = MakePicture(from.filePath(QStringLiteral("a.png")), 30, 20, "PNG");
    const QString next = MakePicture(from.filePath(QStringLiteral("b.png")), 30, 20, "PNG");
    const QByteArray photoBytes = ReadBytes(photo);
    ConversionCopyWindow& w = Open({photo, other, next}, {0, 1, 2}, folder);
    w.jpegOption.SetValue(true);
    w.overwriteAllCheck.SetValue(c.overwriteAll);
    dialogs_.ClearCalls();
    dialogs_.Answer(c.answer);
    w.onConvertClicked();
    EXPECT_EQ(ReadBytes(photo), photoBytes);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("コピー"));
    EXPECT_EQ(dialogs_.Calls()[0].text,
              photo + QStringLiteral("\r\nこのファイルは選択された変換元の画像です。\r\n"
                                     "上書きせずに次へ進みます。\r\n\r\n継続しますか ?"));
    // b.jpg exists only when the user answered to go on.
    EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("/b.jpg")), c.goesOn);
    w.overwriteAllCheck.SetValue(0);
    w.onCloseClicked();
  }
}

TEST_F(ConversionTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const QString src = MakePicture(src_.filePath(QStringLiteral("x.png")), 64, 48, "PNG");
  const QString dest = dst_.filePath(QStringLiteral("x.jpg"));
  const QByteArray old("older file");
  struct Case {
    const char* name;
    bool overwriteAll;
    int answer;
    bool replaced;
    size_t questions;
  };
  const Case cases[] = {
      {"declined", false, platform::kAnswerNo, false, 1},
      {"agreed", false, platform::kAnswerYes, true, 1},
      {"すべて上書き", true, platform::kAnswerNo, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The older file is rewritten for each case, since the cases that agree replace it.
    test_support::WriteBytes(dest, old);
    ConversionCopyWindow& w = Open({src}, {0}, dst_.path());
    w.jpegOption.SetValue(true);
    w.overwriteAllCheck.SetValue(c.overwriteAll ? 1 : 0);
    dialogs_.ClearCalls();
    dialogs_.Answer(c.answer);
    w.onConvertClicked();
    // Overwrite-all suppresses the "already exists" question entirely, so the queued No is never
    // asked for.
    ASSERT_EQ(dialogs_.Calls().size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("コピー"));
      EXPECT_EQ(
          dialogs_.Calls()[0].text,
          dest + QStringLiteral("\r\nこのファイルはすでに存在します。\r\n\r\n上書きしますか ?"));
    }
    EXPECT_EQ(ReadBytes(dest) == old, !c.replaced);
    w.onCloseClicked();
  }
}

TEST_F(ConversionTest, RefusedAndUnwritableDestinations) {
  const QString src = MakePicture(src_.filePath(QStringLiteral("r.png")), 64, 48, "PNG");
  // "/home/" with its trailing slash is refused like "/home". Each refusal raises one message and
  // leaves the convert button and destination box enabled.
  for (const QString& folder :
       {QStringLiteral("/"), QStringLiteral("/home"), QStringLiteral("/home/")}) {
    SCOPED_TRACE(folder.toStdString());
    ConversionCopyWindow& w = Open({src}, {0}, folder);
    dialogs_.ClearCalls();
    w.onConvertClicked();
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("コピー先フォルダ未選択"));
    EXPECT_EQ(dialogs_.Calls()[0].text,
              QStringLiteral("\r\nこのフォルダ直下へは変換コピーできません。\r\nコピー先フォルダを"
                             "選択してください。"));
    EXPECT_TRUE(w.convertButton.Enabled());
    EXPECT_TRUE(w.destinationBox.Enabled());
  }
  // A folder that is not there ends the run with the message that names the file.
  const QString missing = dst_.filePath(QStringLiteral("no such folder"));
  // The format option is left at its default, JPEG, so the error names r.jpg inside the missing
  // folder.
  ConversionCopyWindow& w = Open({src}, {0}, missing);
  dialogs_.ClearCalls();
  w.onConvertClicked();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピーエラー"));
  EXPECT_EQ(
      dialogs_.Calls()[0].text,
      missing +
          QStringLiteral(
              "/r.jpg\r\n変換コピーできません。\r\n\r\nコピー先フォルダを変更してください。"));
  // The run does not create the missing folder.
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ConversionTest, PicturesThatCannotBeConvertedAskWhetherToGoOn) {
  // A PNG named as a JPEG, a file no decoder reads, then a good picture.
  const QString fake = MakePicture(src_.filePath(QStringLiteral("fake.jpg")), 30, 20, "PNG");
  const QString broken = src_.filePath(QStringLiteral("broken.png"));
  // Only a PNG signature followed by text, so no decoder can read it.
  test_support::WriteBytes(broken, "\x89PNG and nothing else");
  const QString good = MakePicture(src_.filePath(QStringLiteral("good.png")), 30, 20, "PNG");
  struct Case {
    int firstAnswer;
    QStringList written;
    size_t questions;
  };
  // The first question is raised by fake.jpg, so no decoder accepts a PNG under a JPEG name here.
  // With No the run ends without writing anything. With Yes, broken.png raises the second
  // question, whose queued Yes lets good.png through.
  const Case cases[] = {
      {platform::kAnswerNo, {}, 1},                             // No ends the run at once
      {platform::kAnswerYes, {QStringLiteral("good.bmp")}, 2},  // Yes, Yes: the good one is written
  };
  for (const Case& c : cases) {
    QTemporaryDir to;
    ConversionCopyWindow& w = Open({fake, broken, good}, {0, 1, 2}, to.path());
    w.bmpOption.SetValue(true);
    dialogs_.ClearCalls();
    dialogs_.Answer(c.firstAnswer);
    // The second queued answer is consumed only when the first is Yes.
    dialogs_.Answer(platform::kAnswerYes);
    w.onConvertClicked();
    ASSERT_EQ(dialogs_.Calls().size(), c.questions);
    EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピーエラー"));
    EXPECT_EQ(dialogs_.Calls()[0].text,
              to.filePath(QStringLiteral("fake.bmp")) +
                  QStringLiteral("\r\n変換コピーできませんでした。\r\n\r\n継続しますか ?"));
    EXPECT_EQ(Names(to.path()), c.written);
  }
}

TEST_F(ConversionTest, AJpegThatCannotBeReadAsksAndTheRunGoesOn) {
  const QString secret = src_.filePath(QStringLiteral("secret.jpg"));
  test_support::UnreadableFile unreadable(secret);
  // Without the unreadable file the case means nothing, so it stops here.
  ASSERT_TRUE(unreadable.Made());
  const QString good = MakePicture(src_.filePath(QStringLiteral("good.png")), 30, 20, "PNG");
  QTemporaryDir to;
  ConversionCopyWindow& w = Open({secret, good}, {0, 1}, to.path());
  w.bmpOption.SetValue(true);
  dialogs_.ClearCalls();
  dialogs_.Answer(platform::kAnswerYes);
  w.onConvertClicked();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピーエラー"));
  EXPECT_EQ(dialogs_.Calls()[0].text,
            to.filePath(QStringLiteral("secret.bmp")) +
                QStringLiteral("\r\n変換コピーできませんでした。\r\n\r\n継続しますか ?"));
  // Only the readable picture is written after the one question.
  EXPECT_EQ(Names(to.path()), QStringList{QStringLiteral("good.bmp")});
}

TEST_F(ConversionTest, AFullDiskKeepsNoPartFileAndAsks) {
  Mount disk(96);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  // The small file system is filled, so writing the BMP must fail part way.
  disk.Fill();
  const QString src = MakePicture(src_.filePath(QStringLiteral("big.png")), 600, 400, "PNG");
  ConversionCopyWindow& w = Open({src}, {0}, disk.Path());
  w.bmpOption.SetValue(true);
  dialogs_.Answer(platform::kAnswerNo);
  w.onConvertClicked();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピーエラー"));
  // Only the filler remains, so no partial big.bmp is left behind.
  EXPECT_EQ(Names(disk.Path()), QStringList{QStringLiteral("filler")});
}

TEST_F(ConversionTest, MoviesAndMissingFilesAloneEndTheRunQuietly) {
  const QString movie = src_.filePath(QStringLiteral("m.MOV"));
  test_support::WriteBytes(movie, "movie");
  ConversionCopyWindow& w =
      Open({movie, src_.filePath(QStringLiteral("gone.png"))}, {0, 1}, dst_.path());
  // A caption that differs from any progress text, so an unchanged caption proves the counter was
  // never touched.
  w.progressLabel.SetCaption(QStringLiteral("before"));
  w.onConvertClicked();
  EXPECT_TRUE(dialogs_.Calls().empty());
  EXPECT_EQ(w.progressLabel.Caption(), QStringLiteral("before"));
  EXPECT_TRUE(Names(dst_.path()).isEmpty());
}

TEST_F(ConversionTest, TheWindowsOptionsFollowOneAnother) {
  ConversionCopyWindow& w =
      Open({MakePicture(src_.filePath(QStringLiteral("o.png")), 8, 8, "PNG")}, {0}, dst_.path());
  // JPEG is the default option, and the count shows the one selected row.
  EXPECT_TRUE(w.jpegOption.Value());
  EXPECT_EQ(w.selectedCountLabel.Caption(), QStringLiteral("1"));
  w.shrinkChecks(0).SetValue(1);
  w.shrinkChecks(1).SetValue(1);
  // The shrink boxes exclude one another: ticking box 1 clears box 0.
  EXPECT_EQ(w.shrinkChecks(0).Value(), 0);
  w.noConversionOption.SetValue(true);
  EXPECT_FALSE(w.jpegOption.Value());
  // No-conversion clears the JPEG option and hides both shrink boxes.
  EXPECT_FALSE(w.shrinkChecks(0).Visible());
  EXPECT_FALSE(w.shrinkChecks(1).Visible());
  w.pngOption.SetValue(true);
  EXPECT_TRUE(w.shrinkChecks(1).Visible());
  // Choosing a format again shows the boxes, with box 1 still ticked.
  EXPECT_EQ(w.shrinkChecks(1).Value(), 1);
  w.folderList.SetPath(src_.path());
  // Choosing a folder in the list copies its path into the destination box.
  EXPECT_EQ(w.destinationBox.Text(), src_.path());
}

TEST_F(ConversionTest, TheSlideListButtonNeedsASelection) {
  SetSlides({MakePicture(src_.filePath(QStringLiteral("n.png")), 8, 8, "PNG")});
  // No row is selected, so the window must not even be loaded.
  listeditor::OpenConversionCopy();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].title, QStringLiteral("変換コピー選択エラー"));
  EXPECT_EQ(
      dialogs_.Calls()[0].text,
      QStringLiteral(
          "ファイルが選択されておりません。\r\nスライドリストをドラッグし、選択して下さい。"));
  EXPECT_EQ(listeditor::ConversionCopyWindowIfLoaded(), nullptr);
}

}  // namespace
}  // namespace picture_tools_test
