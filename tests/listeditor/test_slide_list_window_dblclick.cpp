// The slide list window's double-click and the double-click window: the options decide
// between the recording question, the text question and the window; the window's buttons,
// its picture fitted to the main window's monitor, its show starts, and its closing, which
// removes only an untouched empty template.
#include <QImage>
#include <QUrl>

#include "core/monitors.h"
#include "engine/main_window_show.h"
#include "engine/movie_window.h"
#include "engine/show_window.h"
#include "linked_fixture.h"
#include "tests/support/fake_tools.h"
#include "tests/support/pictures.h"

namespace slide_list_window_test {
namespace {

using listeditor::DoubleClickWindow;

// Fixture for the double-click cases. Its helpers set the five double-click options, give each
// table row a new double-click window, and put the picture's linked WAV into one of five states
// before the row runs.
class DblClickTest : public LinkedTest {
 protected:
  // Each option as its box holds it: 1 ticked, 0 not.
  static void Options(short picture, short record, short wallpaper, short text, short show) {
    // The options go straight into the shared settings, so each call replaces whatever the
    // previous case left. The argument order (picture, record, wallpaper, text, show) is the
    // column order of the Case tables below.
    core::ShowSettings& s = core::Settings();
    s.DblClickPicture = core::OnOffOfNumber(picture);
    s.DblClickRecord = core::OnOffOfNumber(record);
    s.DblClickWallpaper = core::OnOffOfNumber(wallpaper);
    s.DblClickText = core::OnOffOfNumber(text);
    s.DblClickSlideshow = core::OnOffOfNumber(show);
  }
  static void FreshWindow() {
    // Unloading, then destroying pending objects at once, gives each row a new window. Buttons and
    // labels set by one row therefore cannot carry into the next, and WindowShown cannot see an
    // earlier row's window.
    if (DoubleClickWindow* w = listeditor::DoubleClickWindowIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
  }
  static bool WindowShown() {
    DoubleClickWindow* w = listeditor::DoubleClickWindowIfLoaded();
    // Null when the window was never loaded or has been unloaded; a loaded but hidden window also
    // counts as not shown.
    return w && w->isVisible();
  }
  // The file state of a linked file before the case.
  enum class State { kNone, kTemplate, kRecording, kShort, kFolder };
  // A recording is the template's bytes followed by 200 more. It differs from the bare template
  // only in that tail, and that difference decides whether closing keeps it.
  static QByteArray Recording() { return platform::NarrationWavTemplate() + QByteArray(200, 'r'); }
  static void Make(const QString& path, State state) {
    // Both a file and a folder at the path are cleared first, so a kFolder row cannot leave a
    // folder behind for a later kNone or kTemplate row.
    QFile::remove(path);
    QDir(path).removeRecursively();
    switch (state) {
      case State::kNone:
        break;
      case State::kTemplate:
        test_support::WriteBytes(path, platform::NarrationWavTemplate());
        break;
      case State::kRecording:
        test_support::WriteBytes(path, Recording());
        break;
      case State::kShort:
        // Thirty bytes that are neither the template nor a recording; the closing test expects
        // such a file to be kept.
        test_support::WriteBytes(path, QByteArray(30, 's'));
        break;
      case State::kFolder:
        // A folder stands where the WAV should be; the closing test expects no sound indicator for
        // it, the same as for no file.
        QDir().mkpath(path);
        break;
    }
  }
};

TEST_F(DblClickTest, RecordingAloneAsksToRecordOrOffersTheDelete) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString wav = InPictures(QStringLiteral("a.wav"));
  struct Case {
    const char* name;
    State state;
    int answer;
    QStringList titles;
    bool recorder;
    bool templateAfter;
  };
  const QString ask = QStringLiteral("効果音録音");
  const QString del = QStringLiteral("連動音声削除(WAV)");
  // Example rows: "none, yes" opens the recorder and leaves the template file behind, while "none,
  // no" leaves no file. "template, no" asks two questions and keeps the template bytes.
  const Case cases[] = {
      {"none, yes", State::kNone, platform::kAnswerYes, {ask}, true, true},
      {"none, no", State::kNone, platform::kAnswerNo, {ask}, false, false},
      {"template, no", State::kTemplate, platform::kAnswerNo, {ask, del}, false, true},
      {"recording, yes", State::kRecording, platform::kAnswerYes, {ask}, true, false},
      {"recording, no", State::kRecording, platform::kAnswerNo, {ask, del}, false, false},
      {"unreadable, no", State::kFolder, platform::kAnswerNo, {ask}, false, false},
      {"unreadable, yes", State::kFolder, platform::kAnswerYes, {ask}, true, false},
  };
  // Record and slideshow are ticked. Slideshow alone opens no window, as the options test shows,
  // so the record option alone decides what the double-click does.
  Options(0, 1, 0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    Make(wav, c.state);
    // Read after Make so the later check compares against the bytes this row started with.
    const QByteArray before = test_support::ReadBytes(wav);
    listeditor::SlideListWindow& w = WithRows({picture});
    // Enabled here so the check below proves the double-click turns it off in every row.
    w.recordLinkedWavButton.SetEnabled(true);
    dialogs_->ClearCalls();
    // Answers are consumed in order: the first goes to the recording question, and the second,
    // queued only for two-question rows, goes to the delete question.
    Answer(c.answer);
    if (c.titles.size() == 2) Answer(platform::kAnswerNo);  // the delete question keeps the file
    // Armed before the double-click so a recorder that appears is closed and noted in
    // recorderShown_; rows answered No must leave that false.
    CloseRecorderWhenShown();
    w.onSlideListDoubleClicked();
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_EQ(Calls()[0].text, wav + QStringLiteral("\r\nの画像連動効果音を録音しますか ?"));
    EXPECT_EQ(recorderShown_, c.recorder);
    // Three outcomes: the template when the row expects one after the question, the starting bytes
    // for any other file or folder, or no file when none existed.
    if (c.templateAfter)
      EXPECT_EQ(test_support::ReadBytes(wav), platform::NarrationWavTemplate());
    else if (c.state != State::kNone)
      EXPECT_EQ(test_support::ReadBytes(wav), before);
    else
      EXPECT_FALSE(QFileInfo::exists(wav));
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(w.recordLinkedWavButton.Enabled());
    EXPECT_EQ(w.slideList.SelCount(), 0);
    // Objects scheduled for deletion are destroyed now, so the next row's FreshWindow starts from
    // a settled state.
    platform::DestroyPendingNow();
  }
}

// With only the text option ticked, the double-click asks whether to make the text file. Only an
// existing file answered No leads to the second, delete question; it is queued as No, so the file
// stays.
TEST_F(DblClickTest, TextAloneAsksToMakeTheTextOrOffersTheDelete) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString txt = InPictures(QStringLiteral("a.txt"));
  struct Case {
    const char* name;
    bool present;
    int answer;
    int questions;
    bool editor;
  };
  const Case cases[] = {
      {"none, yes", false, platform::kAnswerYes, 1, true},
      {"none, no", false, platform::kAnswerNo, 1, false},
      {"present, yes", true, platform::kAnswerYes, 1, true},
      {"present, no", true, platform::kAnswerNo, 2, false},
  };
  Options(0, 0, 0, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    QFile::remove(txt);
    if (c.present) test_support::WriteBytes(txt, "mine\r\n");
    listeditor::SlideListWindow& w = WithRows({picture});
    dialogs_->ClearCalls();
    Answer(c.answer);
    if (c.questions == 2) Answer(platform::kAnswerNo);
    w.onSlideListDoubleClicked();
    ASSERT_EQ(static_cast<int>(Calls().size()), c.questions);
    EXPECT_EQ(Calls()[0].title, QStringLiteral("テキスト作成"));
    if (c.questions == 2) EXPECT_EQ(Calls()[1].title, QStringLiteral("テキスト削除"));
    // Worked rows: "none, no" leaves no file and "none, yes" makes one. An existing file is never
    // removed, and its bytes stay as written.
    EXPECT_EQ(QFileInfo::exists(txt), c.present || c.answer == platform::kAnswerYes);
    if (c.present) EXPECT_EQ(test_support::ReadBytes(txt), QByteArray("mine\r\n"));
    // An editor opens for every Yes answer, whether the file was new or already there, and never
    // for No.
    EXPECT_EQ(TextWindows().size(), c.editor ? 1u : 0u);
    EXPECT_FALSE(WindowShown());
    // Text windows are closed after each row so the next row's size check counts only its own
    // editor.
    CloseTextWindows();
  }
}

// Each row sets the options and the picture's type, then records which of the nine buttons are
// visible. They are numbered 1 to 9 in the order of the array below.
TEST_F(DblClickTest, TheOptionsChooseTheWindowsButtons) {
  struct Case {
    const char* name;
    short picture, record, wallpaper, text, show;
    const char* file;
    bool window;
    std::vector<int> buttons;  // the visible ones, by number
  };
  // Example: "everything" shows record (1), permanent wallpaper (4), make text (5) and both shows
  // (7, 8). Temporary wallpaper (3) appears only for the lower-case .bmp name. With no WAV or text
  // beside the picture, delete buttons 2 and 6 stay hidden.
  const Case cases[] = {
      {"slideshow only: nothing", 0, 0, 0, 0, 1, "a.png", false, {}},
      {"picture only", 1, 0, 0, 0, 0, "a.png", true, {}},
      {"record and text", 0, 1, 0, 1, 0, "a.png", true, {1, 5}},
      {"wallpaper, bmp", 0, 0, 1, 0, 0, "a.bmp", true, {3, 4}},
      {"wallpaper, BMP", 0, 0, 1, 0, 0, "b.BMP", true, {4}},
      {"wallpaper, jpg", 0, 0, 1, 0, 0, "c.jpg", true, {4}},
      {"everything", 1, 1, 1, 1, 1, "a.png", true, {1, 4, 5, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    Options(c.picture, c.record, c.wallpaper, c.text, c.show);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = InPictures(QString::fromLatin1(c.file));
    // The format follows the name's third character: 'j' in c.jpg picks JPG, 'p' in a.png picks
    // PNG, and anything else, as in a.bmp and b.BMP, picks BMP.
    ASSERT_TRUE(image.save(path, c.file[2] == 'j' ? "JPG" : c.file[2] == 'p' ? "PNG" : "BMP"));
    listeditor::SlideListWindow& w = WithRows({path});
    w.onSlideListDoubleClicked();
    // No row asks a question, whether it opens the window or shows nothing.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(WindowShown(), c.window);
    if (!c.window) continue;
    DoubleClickWindow& f = *listeditor::DoubleClickWindowIfLoaded();
    platform::CommandButton* buttons[] = {&f.recordButton,
                                          &f.deleteSoundButton,
                                          &f.temporaryWallpaperButton,
                                          &f.permanentWallpaperButton,
                                          &f.makeTextButton,
                                          &f.deleteTextButton,
                                          &f.fullScreenShowButton,
                                          &f.windowShowButton,
                                          &f.linkSoundButton};
    std::vector<int> shown;
    for (int i = 0; i < 9; ++i)
      if (buttons[i]->isVisible()) shown.push_back(i + 1);
    EXPECT_EQ(shown, c.buttons);
    EXPECT_FALSE(f.linkedSoundLabel.isVisible());
    EXPECT_FALSE(f.linkedTextLabel.isVisible());
    // A click on the picture closes the window.
    f.onSlidePictureClicked();
    // Closed means unloaded, not merely hidden: the loaded pointer becomes null.
    EXPECT_EQ(listeditor::DoubleClickWindowIfLoaded(), nullptr);
  }
}

// The window covers the main window's monitor, measured in twips, while the picture inside is
// sized in pixels. The divisions by 15 convert twips to pixels for the expected sizes.
TEST_F(DblClickTest, APictureIsFittedToTheMainWindowsMonitorAndCentred) {
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  const int mw = monitor.Width / 15;
  const int mh = monitor.Height / 15;
  // Twice the monitor's width at its full height, so fitting halves it. On a 1920 by 1080 pixel
  // monitor the 3840 by 1080 picture becomes 1920 by 540, which is mw by mh / 2.
  QImage wide(mw * 2, mh, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  const QString path = InPictures(QStringLiteral("wide.png"));
  ASSERT_TRUE(wide.save(path, "PNG"));
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::green);
  const QString smallPath = InPictures(QStringLiteral("small.png"));
  ASSERT_TRUE(small.save(smallPath, "PNG"));
  struct Case {
    const char* name;
    QString path;
    short sizeAdjust;
    int w, h;
  };
  // A portrait photo stored on its side: turned upright before it is fitted.
  const QString turned = InPictures(QStringLiteral("turned.jpg"));
  test_support::WriteBytes(
      turned, test_support::JpegWithOrientation(QImage(60, 40, QImage::Format_RGB32), 6));
  const Case cases[] = {
      {"reduced to the width", path, 0, mw, mh / 2},
      {"EXIF 6 turned upright", turned, 0, 40, 60},
      {"no size adjustment: natural size", path, 2, mw * 2, mh},
      {"small: never enlarged", smallPath, 0, 40, 30},
  };
  // Picture only, so the window opens with no buttons and no question.
  Options(1, 0, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    // As the row names say, size adjustment 0 fits a large picture to the monitor but leaves a
    // small one at its size, while 2 keeps the natural size.
    core::Settings().SizeAdjustMode = core::SizeAdjustModeOfNumber(c.sizeAdjust);
    WithRows({c.path}).onSlideListDoubleClicked();
    ASSERT_TRUE(WindowShown());
    DoubleClickWindow& f = *listeditor::DoubleClickWindowIfLoaded();
    EXPECT_EQ(f.Left(), monitor.Left);
    EXPECT_EQ(f.Top(), monitor.Top);
    EXPECT_EQ(f.Width(), monitor.Width);
    EXPECT_EQ(f.Height(), monitor.Height);
    EXPECT_EQ(f.slidePicture.Picture().size(), QSize(c.w, c.h));
    // Centred in the monitor to within one pixel. For the small row on a 1920-pixel-wide monitor,
    // the left edge is (1920 − 40) / 2 = 940.
    EXPECT_NEAR(f.slidePicture.x(), (mw - c.w) / 2, 1);
    EXPECT_NEAR(f.slidePicture.y(), (mh - c.h) / 2, 1);
    // The imaging control keeps the fitted picture for the permanent wallpaper.
    EXPECT_EQ(core::workWindow().imaging.ImagePicture().size(), QSize(c.w, c.h));
    EXPECT_EQ(platform::ScreenMousePointer(), 0);
  }
}

// A movie plays in the movie window instead of the double-click window. The click guard timer then
// makes a further double-click do nothing until onTick runs.
TEST_F(DblClickTest, AMoviePlaysInTheMovieWindowAndASecondDoubleClickRightAfterIsIgnored) {
  const QString movie = InPictures(QStringLiteral("clip.mp4"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURES_DIR "/clip.mp4"), movie));
  Options(1, 0, 0, 0, 0);
  listeditor::SlideListWindow& w = WithRows({movie});
  int shown = 0;
  const auto closeMovieWhenShown = [&shown] {
    // Queued with zero delay, so it runs once events are processed while the double-click is
    // playing the movie. A missing or hidden movie window is not counted.
    QTimer::singleShot(0, [&shown] {
      engine::MovieWindow* m = engine::MovieWindowIfLoaded();
      if (!m || !m->isVisible()) return;
      ++shown;
      m->onClick();
    });
  };
  closeMovieWhenShown();
  w.onSlideListDoubleClicked();
  EXPECT_EQ(shown, 1);
  // The guard is still running after the movie closes, and it is what turns the next double-click
  // into a no-op.
  EXPECT_TRUE(w.clickGuardTimer.Enabled());
  EXPECT_FALSE(WindowShown());
  // Within the guard the double-click shows nothing.
  WithRows({movie});
  closeMovieWhenShown();
  // Events are processed after the call so any movie window that opened would have been counted;
  // the count staying at 1 shows none did.
  w.onSlideListDoubleClicked();
  platform::ProcessPendingEvents();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  // Once the guard has ended it plays again.
  w.onTick();
  WithRows({movie});
  closeMovieWhenShown();
  w.onSlideListDoubleClicked();
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(Calls().empty());
  platform::DestroyPendingNow();
}

// A file named .png that holds no readable picture produces one error message, an emptied preview
// and no window.
TEST_F(DblClickTest, AnUnreadablePictureSaysSoAndShowsNoWindow) {
  Options(1, 0, 0, 0, 0);
  const QString broken = Touch(QStringLiteral("broken.png"));
  listeditor::SlideListWindow& w = WithRows({broken});
  // The preview must hold a picture first, because a click on an empty preview does nothing, as
  // the second click below shows.
  w.previewImage.SetPicture(QImage(4, 4, QImage::Format_RGB32));
  w.onPreviewImageClicked();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, QStringLiteral("画像ファイルが表示できません。"));
  EXPECT_EQ(Calls()[0].title, QStringLiteral("画像ファイルエラー"));
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(w.previewImage.Picture().isNull());  // the preview emptied
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  // A click on the empty preview does nothing.
  dialogs_->ClearCalls();
  w.onPreviewImageClicked();
  EXPECT_TRUE(Calls().empty());
}

// Closing removes the linked WAV only when it is the bare template. Recordings, short files and
// folders stay, and a missing file stays missing.
TEST_F(DblClickTest, ClosingRemovesOnlyTheUntouchedTemplate) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString wav = InPictures(QStringLiteral("a.wav"));
  struct Case {
    const char* name;
    State state;
    bool kept;
  };
  const Case cases[] = {
      {"none", State::kNone, false},          {"template", State::kTemplate, false},
      {"recording", State::kRecording, true}, {"short file", State::kShort, true},
      {"folder", State::kFolder, true},
  };
  // Picture, record and text are ticked, so the double-click opens the window rather than asking
  // the recording question.
  Options(1, 1, 0, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    Make(wav, c.state);
    listeditor::SlideListWindow& w = WithRows({picture});
    w.onSlideListDoubleClicked();
    ASSERT_TRUE(WindowShown());
    DoubleClickWindow& f = *listeditor::DoubleClickWindowIfLoaded();
    // The indicator follows whether the WAV opens.
    EXPECT_EQ(f.linkedSoundLabel.isVisible(), c.state != State::kNone && c.state != State::kFolder);
    // Both buttons are enabled beforehand so the checks after closing prove the close disables
    // them.
    w.editTextButton.SetEnabled(true);
    w.deleteTextButton.SetEnabled(true);
    // Set before closing to show that the close clears it in every row.
    core::Paths().RecordingWavPath = wav;
    f.onClick();
    EXPECT_EQ(listeditor::DoubleClickWindowIfLoaded(), nullptr);
    EXPECT_EQ(QFileInfo::exists(wav), c.kept);
    EXPECT_FALSE(w.editTextButton.Enabled());
    EXPECT_FALSE(w.deleteTextButton.Enabled());
    EXPECT_TRUE(core::Paths().RecordingWavPath.isEmpty());
  }
}

// Starting from a recording beside the picture and no text, each button changes the files and
// updates the window's buttons and indicators while the window stays open.
TEST_F(DblClickTest, TheWindowsSoundAndTextButtonsFollowTheFiles) {
  const QString picture = Picture(QStringLiteral("a.png"), 1);
  const QString wav = InPictures(QStringLiteral("a.wav"));
  const QString txt = InPictures(QStringLiteral("a.txt"));
  Options(0, 1, 0, 1, 0);
  test_support::WriteBytes(wav, Recording());
  WithRows({picture}).onSlideListDoubleClicked();
  DoubleClickWindow& f = *listeditor::DoubleClickWindowIfLoaded();
  EXPECT_TRUE(f.deleteSoundButton.isVisible());
  EXPECT_FALSE(f.deleteTextButton.isVisible());

  f.onMakeTextClicked();  // テキスト作成
  EXPECT_TRUE(QFileInfo::exists(txt));
  EXPECT_TRUE(f.linkedTextLabel.isVisible());
  EXPECT_TRUE(f.deleteTextButton.isVisible());
  EXPECT_EQ(TextWindows().size(), 1u);

  Answer(platform::kAnswerYes);
  f.onDeleteTextClicked();  // テキスト削除: the text window is closed first
  EXPECT_FALSE(QFileInfo::exists(txt));
  EXPECT_FALSE(f.deleteTextButton.isVisible());
  EXPECT_TRUE(TextWindows().empty());

  Answer(platform::kAnswerYes);
  f.onDeleteSoundClicked();  // 連動音削除
  EXPECT_FALSE(QFileInfo::exists(wav));
  EXPECT_FALSE(f.deleteSoundButton.isVisible());
  EXPECT_FALSE(f.linkedSoundLabel.isVisible());

  CloseRecorderWhenShown();
  f.onRecordClicked();
  EXPECT_TRUE(recorderShown_);
  // The record button of this window also sets this flag, besides opening the recorder.
  EXPECT_TRUE(core::Sound().RecordFromDblClickWindow);
}

// FakeTools logs calls to the desktop's wallpaper program. After a Yes, the temporary button
// passes the picture itself; the permanent one writes wallp.bmp in the program folder and passes
// that file.
TEST_F(DblClickTest, WallpaperButtonsGoThroughTheDesktopsTool) {
  QImage image(120, 90, QImage::Format_RGB32);
  image.fill(Qt::yellow);
  const QString bmp = InPictures(QStringLiteral("a.bmp"));
  ASSERT_TRUE(image.save(bmp, "BMP"));
  const QString wallp = core::Paths().AppFolder + QStringLiteral("wallp.bmp");
  Options(1, 0, 1, 0, 0);
  test_support::FakeTools tools;
  test_support::FakeTools::SetDesktop("KDE");
  tools.Add(QStringLiteral("plasma-apply-wallpaperimage"));
  WithRows({bmp}).onSlideListDoubleClicked();
  DoubleClickWindow& f = *listeditor::DoubleClickWindowIfLoaded();

  // A No to the question makes no tool call.
  Answer(platform::kAnswerNo);
  f.onTemporaryWallpaperClicked();
  EXPECT_TRUE(tools.Calls().isEmpty());
  Answer(platform::kAnswerYes);
  f.onTemporaryWallpaperClicked();
  EXPECT_EQ(tools.Calls(), QStringList{QStringLiteral("plasma-apply-wallpaperimage ") + bmp});
  // Index 1, because index 0 is the question refused above; both stay in the log until it is
  // cleared.
  EXPECT_EQ(Calls()[1].text, bmp + QStringLiteral("\r\nの壁紙に一時変更しますか ?"));
  EXPECT_EQ(Calls()[1].title, QStringLiteral("壁紙一時変更"));

  tools.ClearCalls();
  dialogs_->ClearCalls();
  Answer(platform::kAnswerYes);
  f.onPermanentWallpaperClicked();
  EXPECT_EQ(Titles(), QStringList{QStringLiteral("壁紙定常変更")});
  EXPECT_EQ(tools.Calls(), QStringList{QStringLiteral("plasma-apply-wallpaperimage ") + wallp});
  EXPECT_EQ(QImage(wallp).size(), QSize(120, 90));
  EXPECT_EQ(platform::ScreenMousePointer(), 0);

  // A refusing tool, and no tool at all: the one message.
  for (int status : {1, -1}) {
    SCOPED_TRACE(status);
    test_support::FakeTools none;
    test_support::FakeTools::SetDesktop("KDE");
    // Status 1 registers a tool that exits with 1, while -1 registers no tool at all. Both end in
    // the same message.
    if (status > 0) none.Add(QStringLiteral("plasma-apply-wallpaperimage"), status);
    dialogs_->ClearCalls();
    Answer(platform::kAnswerYes);
    f.onPermanentWallpaperClicked();
    // Two calls: the Yes question and then the failure message.
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1].text, QStringLiteral("壁紙が設定できません"));
    EXPECT_EQ(Calls()[1].icon, 0);
  }

  // A program folder that takes no file: no wallpaper call, the message, the pointer back.
  const QString appFolder = core::Paths().AppFolder;
  // A folder that does not exist inside the pictures folder, so wallp.bmp cannot be written there
  // and no tool is called.
  core::Paths().AppFolder = pictures_.filePath(QStringLiteral("gone/"));
  tools.ClearCalls();
  dialogs_->ClearCalls();
  Answer(platform::kAnswerYes);
  f.onPermanentWallpaperClicked();
  EXPECT_TRUE(tools.Calls().isEmpty());
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].text, QStringLiteral("壁紙が設定できません"));
  EXPECT_EQ(platform::ScreenMousePointer(), 0);
  // Restored so nothing after this point sees the missing folder.
  core::Paths().AppFolder = appFolder;
}

// Only a .bmp name can become a temporary wallpaper; a jpg gets one warning and no question.
TEST_F(DblClickTest, ATemporaryWallpaperWantsABitmapName) {
  const QString jpg = Picture(QStringLiteral("a.jpg"), 1);
  Options(1, 0, 1, 0, 0);
  WithRows({jpg}).onSlideListDoubleClicked();
  listeditor::DoubleClickWindowIfLoaded()->onTemporaryWallpaperClicked();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, jpg + QStringLiteral("\r\nこのファイルは壁紙にできません。"));
  EXPECT_EQ(Calls()[0].icon, platform::kIconExclamation);
}

// Both show buttons close the window and start at the double-clicked row: row 1 (two.png) for the
// window show, row 2 (three.png) for full screen.
TEST_F(DblClickTest, ShowButtonsStartAtTheDoubleClickedSlide) {
  const QStringList paths = {Picture(QStringLiteral("one.png"), 1),
                             Picture(QStringLiteral("two.png"), 2),
                             Picture(QStringLiteral("three.png"), 3)};
  Options(1, 0, 0, 0, 1);
  OpenEditor();
  WithRows(paths, 1).onSlideListDoubleClicked();
  listeditor::DoubleClickWindowIfLoaded()->onWindowShowClicked();
  EXPECT_EQ(listeditor::DoubleClickWindowIfLoaded(), nullptr);
  EXPECT_EQ(core::Paths().CurrentSlideFileName, QStringLiteral("two.png"));
  EXPECT_FALSE(core::Lists().StartAtChosenSlide);
  // Three rows give an end index of 4, one more than the row count, just as 30000 rows give 30001
  // in the browser test.
  EXPECT_EQ(core::Lists().SlideEndIndex, 4);
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_TRUE(core::mainWindow().isVisible());
  // The window show is stopped and its windows closed before the full-screen half, so the first
  // show cannot affect the second.
  engine::onStopClicked();
  test_support::CloseShowWindows();

  // Cleared so the wait below sees the name set by the full-screen show itself, not the one left
  // by the window show.
  core::Paths().CurrentSlideFileName.clear();
  OpenEditor();
  WithRows(paths, 2).onSlideListDoubleClicked();
  listeditor::DoubleClickWindowIfLoaded()->onFullScreenShowClicked();
  engine::ShowWindow* screen = engine::ShowWindowIfLoaded();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_TRUE(core::Flags().FullScreenShowActive);
  // The full-screen show sets the name only later, so WaitFor polls for it up to its limit of
  // 10000.
  ASSERT_TRUE(WaitFor([] { return !core::Paths().CurrentSlideFileName.isEmpty(); }, 10000));
  EXPECT_EQ(core::Paths().CurrentSlideFileName, QStringLiteral("three.png"));
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace slide_list_window_test
