// The interpreter's frame: the gate, the start state, reading the file a character at a
// time, the keyword chain, the text section, the end of the file and the exit path.
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/core_values.h"
#include "core/main_window.h"
#include "core/services.h"
#include "core/state.h"
#include "engine/main_window_show.h"
#include "engine/show_state.h"
#include "engine/show_window.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "macro/picture_text.h"
#include "macro/show_commands.h"
#include "macro/ticker.h"
#include "platform/controls.h"
#include "platform/cp932.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/textfile.h"

// Defines the category the header declares; the run's warnings and info are logged under
// "slideshow.macro".
Q_LOGGING_CATEGORY(lcMacro, "slideshow.macro")

namespace macro {
namespace {

// Unwinds a run to RunPictureMacro: the exit path is done, or the show stopped.
struct LeaveRun {};

// Both surfaces start each run with this face, in StartRun.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
// ProcessLine compares the first six characters of the upper-cased line with this marker, which is
// exactly six characters long; MacroUpper leaves its kana unchanged.
const QString kTextMarker = QStringLiteral("[テキスト]");

// Checked before each line, inside each wait and at each character read: once the show stops or
// its screen closes, the run unwinds with LeaveRun.
bool ShowGone() {
  const core::RunFlags& f = core::Flags();
  return f.ShowStopped || f.ShowScreenClosed;
}

// ReadAndRun's loop tests FileOpen, so closing the file during a line stops the reading once that
// line is done.
void CloseFile() {
  MacroState& m = State();
  m.FileOpen = false;
  m.FileBytes.clear();
}

// Every wait of a run: events, then 20 ms, while `going` holds and the show is on.
template <class Going>
void MacroWait(Going going) {
  // A do-while: events are handled and 20 ms pass at least once, even when `going` is already
  // false on entry.
  do {
    platform::ProcessPendingEvents();
    platform::Sleep(20);
  } while (going() && !ShowGone());
}

// While the choice wait runs with "LOCK" on and no button up that leads somewhere, nothing
// the viewer does could end it: Esc, wherever it is pressed, then stops the show as the
// show screen's own Esc does (in the main window, as STOP does).
class LockedChoiceEscape : public QObject {
 public:
  // Installed on the application object, so it sees key presses for every window; ReadAndRun holds
  // one only for the choice wait.
  LockedChoiceEscape() { QCoreApplication::instance()->installEventFilter(this); }
  ~LockedChoiceEscape() override { QCoreApplication::instance()->removeEventFilter(this); }
  LockedChoiceEscape(const LockedChoiceEscape&) = delete;
  LockedChoiceEscape& operator=(const LockedChoiceEscape&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    const core::RunFlags& f = core::Flags();
    const auto& up = core::TheServices().ChoiceButtonsUp;
    // The Esc passes on unless the run is locked and waiting, and no button that leads somewhere
    // is up; an empty ChoiceButtonsUp service counts as no button up.
    if (!f.OperationLocked || !f.WaitingForChoice || (up && up()))
      return QObject::eventFilter(watched, event);
    qCInfo(lcMacro) << "Esc ends a locked choice wait with no button to choose";
    engine::SetOperationLocked(false);
    // In full screen the show screen is unloaded, if it is loaded; otherwise the main window's
    // stop is used.
    if (f.FullScreenShowActive) {
      if (engine::ShowWindow* screen = engine::ShowWindowIfLoaded()) screen->Unload();
    } else {
      engine::onStopClicked();
    }
    // Returning true swallows the Esc, so no other window acts on it.
    return true;
  }
};

// The macro file is the slide's path with its last four characters replaced by ".txt", e.g.
// "/p/a.jpg" becomes "/p/a.txt"; with linked files, the slide's file name is used under
// LinkedFilesFolder instead. A name shorter than four characters keeps no stem.
QString MacroFileName() {
  const QString path = core::Lists().SlidePaths[core::Lists().CurrentSlideIndex];
  // An empty slide path yields no name, so RunPictureMacro returns without a run.
  if (path.isEmpty()) return {};
  const core::PathState& p = core::Paths();
  if (p.LinkedFilesInFolder) {
    const QString name = p.CurrentSlideFileName;
    return p.LinkedFilesFolder + QLatin1Char('/') +
           name.left(std::max<qsizetype>(0, name.size() - 4)) + QStringLiteral(".txt");
  }
  return path.left(std::max<qsizetype>(0, path.size() - 4)) + QStringLiteral(".txt");
}

// The show surface counts from the text origin and the preview box from its own corner, e.g.
// origin 40 and TextLeft 10 give 50 and 10.
void SetLineLeftEdge() {
  const MacroState& m = State();
  ShowSurface().SetCurrentX(core::Surfaces().TextOriginX + m.TextLeft);
  PreviewBox().SetCurrentX(m.TextLeft);
}

void CommentLine() { ConsumeLine(); }

// A keyword of the show-screen buttons, carried out by their owner through core's services;
// without one the line is recognised and consumed.
template <core::ButtonKeyword keyword>
void ButtonKeywordLine() {
  // The service returns false when no owner carried the keyword out; the line is then consumed so
  // that no later row matches it.
  if (!core::TheServices().ButtonKeywordLine(keyword)) ConsumeLine();
}

QStringList P(std::initializer_list<const char16_t*> prefixes) {
  QStringList list;
  for (const char16_t* p : prefixes) list.append(QString::fromUtf16(p));
  return list;
}

std::vector<KeywordRow>& Rows() {
  // Order matters: each row is tried in turn, and a longer keyword stands before the shorter one
  // it begins with (KOUKASP before KOUKA, ENDTIME before END, PICPBDATA before PICPB). A handler
  // that consumes its line therefore keeps the shorter row from matching. Row 34's "POSITION" is
  // tried only after row 10.
  static std::vector<KeywordRow> rows = {
      {0, P({u"RGB"}), ExecRgbCommand},
      {1, P({u"BORDERCOLOR"}), BorderColorCommand},
      {2, P({u"LINESPACE"}), LineSpaceCommand},
      {3, P({u"MOVIE"}), ExecMovieCommand},
      {4, P({u"BORDERLESS"}), BorderlessCommand},
      {5, P({u"BACKCOLOR"}), BackColorCommand},
      {6, P({u"TAB"}), TabCommand},
      {7, P({u"PICRESIZE"}), PicResizeCommand},
      {8, P({u"MP3VOL", u"MP3DOWN", u"MP3UP"}), VolumeCommand},
      {9, P({u"INTERVAL"}), IntervalCommand},
      {10, P({u"POSITION"}), PositionCommand},
      {11, P({u"DOWNSIZE"}), DownSizeCommand},
      {12, P({u"FADEOUT"}), FadeOutCommand},
      {13, P({u"TELOP"}), TickerCommandLine},
      {14, P({u"CURSOR"}), CursorCommand},
      {15, P({u"ENDTIME"}), EndTimeCommand},
      {16, P({u"MOVX"}), MovXCommand},
      {17, P({u"MOVY"}), MovYCommand},
      {18, P({u"SOUNDSET"}), SoundSetCommand},
      {19, P({u"LOOP"}), LoopCommand},
      {20, P({u"ENDLOOP"}), EndLoopCommand},
      {21, P({u"PICPBDATA"}), ButtonKeywordLine<core::ButtonKeyword::PicPbData>},
      {22, P({u"PICPBTYPE"}), ButtonKeywordLine<core::ButtonKeyword::PicPbType>},
      {23, P({u"GRAD"}), GradLine},
      {24, P({u"STOPWAV"}), StopWavCommand},
      {25, P({u"KSPSET"}), KspSetCommand},
      {26, P({u"OVERPIC"}), OverPicCommand},
      {27, P({u"KOUKASP"}), DisplayEffectSpeedCommand},
      {28, P({u"DELKOUKASP"}), EraseEffectSpeedCommand},
      {29, P({u"KOUKA"}), DisplayEffectCommand},
      {30, P({u"DELKOUKA"}), EraseEffectCommand},
      {31, P({u"//"}), CommentLine},
      {32, P({u"SAVEPIC"}), SavePicCommand},
      {33, P({u"CTRLBOX"}), CtrlBoxCommand},
      {34, P({u"PICRND", u"POSITION"}), PicRndCommand},
      {35, P({u"TEXTOUT"}), TextOutLine},
      {36, P({u"SOUNDEND"}), SoundEndCommand},
      {37, P({u"PLAYWAV"}), ExecPlayWavCommand},
      {38, P({u"SLEEP"}), SleepCommand},
      {39, P({u"PICPB"}), ButtonKeywordLine<core::ButtonKeyword::PicPb>},
      {40, P({u"MOVPB"}), ButtonKeywordLine<core::ButtonKeyword::MovPb>},
      {41, P({u"SCREENXY"}), ScreenXYCommand},
      {42, P({u"BIT"}), BitCommand},
      {43, P({u"REVERSE"}), ReverseCommand},
      {44, P({u"FLIP"}), FlipCommand},
      {45, P({u"PENCIL"}), PencilCommand},
      {46, P({u"METAL"}), MetalCommand},
      {47, P({u"MOSAIC"}), MosaicCommand},
      {48, P({u"GRAYSCALE"}), GrayscaleCommand},
      {49, P({u"SHELL"}), ShellCommand},
      {50, P({u"FONTNAME"}), FontNameCommand},
      {51, P({u"CLS"}), ClsCommand},
      {52, P({u"OVERLAP"}), OverlapCommand},
      {53, P({u"WINSTATE"}), WinStateCommand},
      {54, P({u"SIZECTRL"}), SizeCtrlCommand},
      {55, P({u"MENU"}), ButtonKeywordLine<core::ButtonKeyword::Menu>},
      {56, P({u"LOCK"}), LockCommand},
      {57, P({u"END"}), EndCommand},
      {58, P({u"DELAY"}), DelayCommand},
      {59, P({u"SKIP"}), SkipCommand},
      {60, P({u"YESNOPB"}), ButtonKeywordLine<core::ButtonKeyword::YesNoPb>},
      {61, P({u"FONTITALIC"}), FontItalicCommand},
      {62, P({u"FONTBOLD"}), FontBoldCommand},
      {63, P({u"FONTUNDERLINE"}), FontUnderlineCommand},
      {64, P({u"QBCOLOR"}), QbColorCommand},
      {65, P({u"FONTSIZE"}), FontSizeCommand},
      {66, P({u"FONTNO"}), FontNoCommand},
      {67, P({u"CURRENTX"}), CurrentXCommand},
      {68, P({u"CURRENTY"}), CurrentYCommand},
      {69, P({u"KAGE"}), DecorationCommand},
      {70, P({u"ZUREX"}), DecorationOffsetXCommand},
      {71, P({u"ZUREY"}), DecorationOffsetYCommand},
  };
  // The same static vector is returned each time, so SetKeywordHandler's changes reach both
  // ProcessLine and CarryOutLine.
  return rows;
}

void ProcessLine() {
  MacroState& m = State();
  platform::ProcessPendingEvents();
  if (ShowGone()) throw LeaveRun{};
  m.MacroLineUpper = MacroUpper(m.MacroLine);
  // indexOf gives -1 without "=", making ValueStart 1. For "FONTSIZE=24" the "=" is at index 8,
  // giving 10, the 1-based position of "2".
  m.ValueStart = static_cast<int>(m.MacroLineUpper.indexOf(QLatin1Char('='))) + 2;
  // A jump a button asked for during earlier lines leaves the run before this line is carried out.
  if (core::Flags().JumpRequested) EnterExitPath();

  // Every row is tried, not only the first that matches; the break ends only the prefix loop of
  // one row.
  for (const KeywordRow& row : Rows()) {
    for (const QString& prefix : row.prefixes) {
      if (m.MacroLineUpper.startsWith(prefix)) {
        if (row.handler) {
          row.handler();
        } else {
          ConsumeLine();  // recognised; what it does is not built yet
        }
        break;
      }
    }
    // This runs for every line, matched or not, once row 67 has been tried: x returns to the left
    // edge before rows 68 to 71 and before the text is drawn.
    if (row.row == 67) SetLineLeftEdge();
  }

  // Only lines after the marker line are drawn, since InText is set below, after this test; a line
  // a handler consumed has an empty MacroLine by now.
  if (m.InText) DrawMacroTextLine();
  if (m.MacroLineUpper.left(6) == kTextMarker) {
    m.InText = true;
    // The show surface as it stands becomes the background copy, which RepaintFromBackground later
    // uses to restore the areas behind buttons.
    if (core::Flags().FullScreenShowActive) {
      engine::ShowWindow& screen = engine::showWindow();
      screen.backgroundCopy.PaintPicture(screen.showSurface.Image(), 0, 0,
                                         screen.backgroundCopy.ScaleWidth(),
                                         screen.backgroundCopy.ScaleHeight());
    }
  }
  // ReadAndRun appends each new line to MacroLine, so without this clearing one line would run
  // into the next.
  ConsumeLine();
}

void StartRun() {
  MacroState& m = State();
  core::SurfaceState& surf = core::Surfaces();
  m.InText = false;
  m.TextLeft = 0;
  m.Decoration = TextDecoration::None;
  // These equal the struct's defaults, so a run also starts with them through this call.
  m.DecorationOffsetX = 5;
  m.DecorationOffsetY = 3;
  m.LineDelayMs = 0;
  m.ErrorsIgnored = false;

  surf.TextColor = 0;
  ForgetChoice();
  engine::SetYesNoPressed(core::AnswerPress::None, core::AnswerPress::None);
  core::Buttons().OverPic = core::ButtonMoveLimit::WithinSurface;
  core::Buttons().PicButtonShape = 0;
  m.EndTimeReached = false;

  // Text positions count either from the screen's corner or from the picture's top-left corner.
  if (core::Settings().TextOriginScreen) {
    surf.TextOriginX = 0;
    surf.TextOriginY = 0;
  } else {
    surf.TextOriginX = surf.PictureLeft;
    surf.TextOriginY = surf.PictureTop;
  }
  // Entries 1 to 5 are cleared; entry 0 is left as it is.
  for (int i = 1; i <= 5; ++i) core::Buttons().MenuJumps[i] = 0;

  platform::PictureBox& p2 = ShowSurface();
  SetSurfaceFace(p2, kGothic);
  p2.SetFontSize(20);
  p2.SetForeColor(platform::QBColor(15));
  p2.SetCurrentX(surf.TextOriginX);
  p2.SetCurrentY(surf.TextOriginY);
  platform::PictureBox& p1 = PreviewBox();
  // Macro positions are pixels; the preview box is in twips until its title panel has run.
  p1.SetScaleMode(platform::ScaleMode::kPixels);
  SetSurfaceFace(p1, kGothic);
  p1.SetFontSize(20);
  p1.SetForeColor(platform::QBColor(15));
  p1.SetCurrentX(0);
  p1.SetCurrentY(0);
  p2.SetFontItalic(false);
  p1.SetFontItalic(false);
  p2.SetFontBold(false);
  p1.SetFontBold(false);
  p2.SetFontUnderline(false);
  p1.SetFontUnderline(false);
}

// Reads the file and carries out its lines; the end of the file follows.
void ReadAndRun() {
  MacroState& m = State();
  QByteArray line;
  // Reading ends at the last byte, or as soon as CloseFile clears FileOpen.
  while (m.FileOpen && m.ReadPosition < m.FileBytes.size()) {
    if (ShowGone()) throw LeaveRun{};
    const qsizetype at = m.ReadPosition;
    // The byte is made unsigned before the lead-byte test of code page 932.
    const auto first = static_cast<unsigned char>(m.FileBytes[at]);
    // A lead byte and its trail byte are one character; a lead byte at the end stands alone.
    const qsizetype length =
        platform::IsCp932LeadByte(first) && at + 1 < m.FileBytes.size() ? 2 : 1;
    m.ReadPosition = at + length;
    // The last byte completes the line even without a newline, and it is kept in the line.
    const bool last = m.ReadPosition >= m.FileBytes.size();
    bool complete = false;
    if (last) {
      line.append(m.FileBytes.mid(at, length));
      complete = true;
    } else if (length == 1 && first == '\n') {
      complete = true;
    } else if (length == 1 && first == '\t' && (m.TabWidth > 0 || IsOutline(m.Decoration))) {
      // An outline with no TAB width sets 6, and that width stays for the rest of the run.
      if (m.TabWidth == 0) m.TabWidth = 6;
      // The stops fall on whole widths.
      const auto width = static_cast<qsizetype>(std::max(1.0, platform::RoundHalfEven(m.TabWidth)));
      // The line so far counts in bytes of code page 932.
      const qsizetype bytes = platform::Cp932ByteLength(m.MacroLine) + line.size();
      // With width 6 and 8 bytes so far, 6 - 8 % 6 = 4 spaces are added, reaching 12; at an exact
      // multiple, a full 6 are added, never 0.
      line.append(QByteArray(width - bytes % width, ' '));
    } else {
      line.append(m.FileBytes.mid(at, length));
    }
    if (!complete) continue;

    // The whole line is decoded at once, so each lead byte is decoded together with its trail
    // byte.
    m.MacroLine += platform::FromCp932(line);
    line.clear();
    try {
      ProcessLine();
    } catch (const LeaveRun&) {
      throw;
    } catch (const std::exception& e) {
      // Outside the text section an error ends the run through RunPictureMacro's handler; inside
      // it, only this line is skipped.
      if (!m.InText) throw;
      // The rest of the line is dropped; its text must not run into the next line.
      qCWarning(lcMacro) << "macro line skipped:" << e.what();
      ConsumeLine();
    }
  }

  SetLineLeftEdge();
  if (core::Flags().WaitingForChoice) {
    // Held until a choice, the show's stop or the closing of its screen, also with no
    // button up (a bare "MENU" holds the slide); Esc is the way out that "LOCK" would
    // otherwise take away.
    const LockedChoiceEscape escape;
    MacroWait([] { return core::Flags().WaitingForChoice; });
    // A jump that ended the wait takes the exit path, which throws, so CloseFile below runs only
    // when there was no jump.
    if (core::Flags().JumpRequested) EnterExitPath();
  }
  CloseFile();
}

// Puts back the part of showSurface under a control from the background copy.
void RepaintFromBackground(engine::ShowWindow& screen, const QWidget& control, bool inner) {
  // `inner` takes the content rectangle without the frame, shifted into the parent's coordinates;
  // otherwise the whole geometry is used.
  const QRect box = inner ? control.contentsRect().translated(control.pos()) : control.geometry();
  const QPoint topLeft = screen.showSurface.mapFrom(control.parentWidget(), box.topLeft());
  // The mapped point is moved into canvas coordinates by subtracting the surface's client origin,
  // so that it indexes the background image.
  const QRect r(topLeft - screen.showSurface.ClientOrigin(), box.size());
  const QImage background = screen.backgroundCopy.Image().copy(r);
  {
    // The painter is closed at the brace, before the area is invalidated.
    QPainter p(&screen.showSurface.Canvas());
    p.drawImage(r.topLeft(), background);
  }
  screen.showSurface.Invalidate(r);
}

}  // namespace

MacroState& State() {
  // There is one state for the whole program; RunPictureMacro resets it at the start of each run.
  static MacroState state;
  return state;
}

platform::PictureBox& ShowSurface() { return engine::showWindow().showSurface; }
platform::PictureBox& PreviewBox() { return core::mainWindow().previewBox; }

QString MacroUpper(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    const char16_t u = c.unicode();
    // Full-width letters sit 0x20 below their capitals, just as ASCII letters do: 'ａ' (U+FF41)
    // becomes 'Ａ' (U+FF21). Other characters stay as they are, so positions found in the
    // upper-cased line are valid in MacroLine.
    if ((u >= u'a' && u <= u'z') || (u >= u'ａ' && u <= u'ｚ')) c = QChar(char16_t(u - 0x20));
  }
  return upper;
}

double LineValue(int count) {
  const MacroState& m = State();
  // ValueStart is 1-based; for "FONTSIZE=24" this reads "24", at most `count` characters.
  return core::SafeVal(m.MacroLineUpper.mid(m.ValueStart - 1, count));
}

// For example, 2.95 gives floor(3.05) = 3, while 2.85 gives 2.
double IntPlusTenth(double v) { return std::floor(v + 0.1); }

void ConsumeLine() {
  State().MacroLine.clear();
  State().MacroLineUpper.clear();
}

std::span<const KeywordRow> KeywordTable() { return Rows(); }

// Unlike ProcessLine, this skips event handling, the show and jump checks, the row-67 edge reset
// and the text drawing, and it leaves the line unconsumed. Rows with an empty handler do nothing
// here.
void CarryOutLine(const QString& line) {
  MacroState& m = State();
  m.MacroLine = line;
  m.MacroLineUpper = MacroUpper(line);
  m.ValueStart = static_cast<int>(m.MacroLineUpper.indexOf(QLatin1Char('='))) + 2;
  for (const KeywordRow& row : Rows()) {
    for (const QString& prefix : row.prefixes) {
      if (m.MacroLineUpper.startsWith(prefix) && row.handler) {
        row.handler();
        break;
      }
    }
  }
}

// When no row has that number, the new handler is dropped and an empty function is returned.
std::function<void()> SetKeywordHandler(int row, std::function<void()> handler) {
  for (KeywordRow& r : Rows()) {
    if (r.row == row) return std::exchange(r.handler, std::move(handler));
  }
  return {};
}

void AwaitChoice() { core::Flags().WaitingForChoice = true; }
void StopAwaitingChoice() { core::Flags().WaitingForChoice = false; }

// The choice wait in ReadAndRun ends, and the exit path is taken there or before the next line.
void TakeJump() {
  core::RunFlags& f = core::Flags();
  f.WaitingForChoice = false;
  f.JumpRequested = true;
}

// StartRun calls this, so no wait or jump carries over into a new run.
void ForgetChoice() {
  core::RunFlags& f = core::Flags();
  f.WaitingForChoice = false;
  f.JumpRequested = false;
}

void EnterExitPath() {
  const core::RunFlags& f = core::Flags();
  core::ButtonSlots& b = core::Buttons();
  core::MainWindow& mainWin = core::mainWindow();
  engine::ShowWindow& screen = engine::showWindow();
  const bool full = f.FullScreenShowActive;

  // Tickers on both windows are blanked, hidden and stopped before the buttons are handled.
  screen.tickerLabel.SetCaption(QString());
  mainWin.tickerLabel.SetCaption(QString());
  screen.tickerLabel.SetVisible(false);
  screen.tickerTimer.SetEnabled(false);
  mainWin.tickerLabel.SetVisible(false);
  mainWin.tickerTimer.SetEnabled(false);
  core::SetTickerOnceRunning(false);

  screen.yesButton.SetVisible(false);
  screen.noButton.SetVisible(false);
  mainWin.yesButton.SetVisible(false);
  mainWin.noButton.SetVisible(false);
  for (platform::CommandButton& m : mainWin.menuButtons) m.SetVisible(false);
  for (platform::CommandButton& m : screen.menuButtons) m.SetVisible(false);
  // The hiding takes effect before the areas are repainted.
  platform::ProcessPendingEvents();

  // A question was up: its buttons stood on the picture.
  if (full &&
      (f.YesPressed != core::AnswerPress::None || f.NoPressed == core::AnswerPress::Pressed)) {
    RepaintFromBackground(screen, screen.yesButton, false);
    RepaintFromBackground(screen, screen.noButton, false);
  }
  platform::ProcessPendingEvents();

  // Slots 0 to 62 are all cleared, 63 in all.
  for (int i = 0; i <= 62; ++i) {
    // A button never made is hidden and clear already.
    if (platform::PictureBox* button = mainWin.picButtonIfMade(i)) {
      button->SetVisible(false);
      button->ClearPicture();
    }
    platform::ProcessPendingEvents();
    // Menu buttons 1 to 5 are screen.menuButtons[0] to [4].
    if (b.MenuButtonsShown[i] == 1 && full && i >= 1 && i <= 5)
      RepaintFromBackground(screen, screen.menuButtons[i - 1], false);
    platform::PictureBox* shown = screen.picButtonIfMade(i);
    // The button is hidden first and events are handled, so the area it covered is free before it
    // is repainted from its inner rectangle.
    if (shown && b.PicButtonsShown[i] == 1 && full && shown->Visible()) {
      shown->SetVisible(false);
      platform::ProcessPendingEvents();
      RepaintFromBackground(screen, *shown, true);
    }
    if (shown) {
      shown->SetVisible(false);
      shown->ClearPicture();
    }
    core::ClearButtonSlot(i);
    platform::ProcessPendingEvents();
  }
  b.PicButtonShape = 0;

  mainWin.slideTimer.SetInterval(100);
  engine::NoteMacroExitedEarly();
  CloseFile();
  engine::KeepSlideIndexInList(State().EndTimeReached);
  // The throw passes through ReadAndRun's rethrow to RunPictureMacro.
  throw LeaveRun{};
}

// Unlike EnterExitPath, no buttons or tickers are touched, and the timer is left as it is.
void LeaveRunNow() {
  CloseFile();
  throw LeaveRun{};
}

void RunPictureMacro() {
  // Nothing runs when text macros are off or the show's end has been asked for.
  if (!core::Settings().TextMacro || core::Flags().ShowEndRequested) return;
  MacroState& m = State();
  // Loop, tab width and read position are reset here, as StartRun leaves them as they are.
  m = MacroState{};
  try {
    // Surfaces and flags are reset before the file check, so this happens also for slides that
    // have no macro file.
    StartRun();
    const QString name = MacroFileName();
    if (name.isEmpty() || !QFileInfo(name).isFile()) return;
    // The bytes are read raw; ReadAndRun splits them into characters and decodes them as code page
    // 932.
    platform::TextFile file(name, platform::FileMode::Binary);
    m.FileBytes = file.GetBytes(0, file.Lof());
    file.Close();
    m.FileOpen = true;
    ReadAndRun();
  } catch (const LeaveRun&) {
    CloseFile();
  } catch (const std::exception& e) {
    qCWarning(lcMacro) << "macro run ended by an error:" << e.what();
    CloseFile();
  }
}

void RegisterServices() { core::TheServices().RunPictureMacro = RunPictureMacro; }

}  // namespace macro
