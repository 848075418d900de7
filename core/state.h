#pragma once
// The show's module-wide values: lists, show settings, run flags, sound state, paths,
// button slots, surfaces and the monitor table. Every member starts at its zero value
// (0, "", empty elements); MainWindow's load gives them their start-up defaults.
//
// Each value has one owner, the folder that may write it: the members of a struct are
// grouped under a line "Owner: folder/." naming it. The owner is at or below every folder
// whose code changes the value, so the others change it by calling a named routine of the
// owner, downward as the layers allow (core's own routines: below and core/core_values.h).
// Core's routines that reset or load the whole state (ResetAllState, the start-up and
// new-list resets below, the default table, the files' readers) write values of every
// owner. scripts/check-layers.py lists the writers of each value and fails on any other.
//
// Settings are 16-bit (`short`) where the program's files and menus overflow at 16 bits;
// other numbers are `int`, `float` or `double`, texts QString. Products of 16-bit
// values that must overflow at 16 bits go through platform::CheckedShort.
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/program_error.h"

class QWidget;

namespace core {

// A fixed-size array with indexes 0..Upper, so that list lengths have one fixed limit.
// Index 0 exists but the lists use 1..; an index outside 0..Upper raises error 9.
// The room for every element is reserved at once, but an element is made only when it is
// first reached: the lists of 30000 entries cost the program's start no memory it does not
// use, and an element never moves, so references to elements stay valid.
template <class T, int Upper>
class FixedArray {
 public:
  FixedArray() { items_.reserve(Upper + 1); }
  FixedArray(const FixedArray& other) : FixedArray() { items_ = other.items_; }
  FixedArray& operator=(const FixedArray& other) {
    items_ = other.items_;  // within the reserved room: nothing moves
    return *this;
  }
  T& operator[](int i) {
    Check(i);
    if (static_cast<size_t>(i) >= items_.size()) items_.resize(static_cast<size_t>(i) + 1);
    return items_[static_cast<size_t>(i)];
  }
  const T& operator[](int i) const {
    Check(i);
    if (static_cast<size_t>(i) >= items_.size()) return Empty();
    return items_[static_cast<size_t>(i)];
  }
  static constexpr int LBound() { return 0; }
  static constexpr int UBound() { return Upper; }
  // Empties every element; the size stays.
  void Erase() {
    for (auto& item : items_) item = T{};
  }

 private:
  static void Check(int i) {
    if (i < 0 || i > Upper)
      throw platform::ProgramError(platform::kErrSubscript, "Subscript out of range");
  }
  static const T& Empty() {
    static const T empty{};
    return empty;
  }
  std::vector<T> items_;
};

// A yes/no value of the shared state. A number becomes one in the readers alone
// (YesNoOfNumber, OnOffOfNumber: the files, the menus, the boxes and the macros), which
// decide which numbers mean yes; the files hold yes as 0 for some values and as 1 for others,
// so a number turned into yes or no anywhere else may invert a setting. The compiler keeps
// it so: a number, an enum or a pointer is refused, and a bool is taken only as a constant
// (true, false); a condition worked out at run time (a menu's tick, a file's presence) is
// given through When, named where it is used: a routine's answer (list.isEmpty()), a bool
// of that meaning, or typed values compared (mode == ShowSound::Cd). scripts/check-layers.py
// refuses in When's argument a comparison with a number or a k... constant, an ordering
// (<, >, <=, >=), a negation (negate the result: !OnOff::When(c)), a cast to bool and a
// routine of the tree that makes a bool of a number; what it cannot see is a bool variable
// worked out from a number before, or two numbers compared. It reads as a bool.
class OnOff {
 public:
  constexpr OnOff() = default;
  consteval OnOff(bool value) : value_(value) {}
  template <class T>
  OnOff(T) = delete;
  // Yes when the condition holds; a number, a pointer or an enum is no condition.
  static constexpr OnOff When(bool condition) {
    OnOff made;
    made.value_ = condition;
    return made;
  }
  template <class T>
  static OnOff When(T) = delete;
  constexpr OnOff operator!() const { return When(!value_); }
  constexpr operator bool() const { return value_; }

 private:
  bool value_ = false;
};
static_assert(std::is_trivially_copyable_v<OnOff> && sizeof(OnOff) == sizeof(bool));

constexpr int kSlideArrayUpper = 30010;  // SlidePaths and the schedule arrays
constexpr int kLinkArrayUpper = 1010;    // LinkListEntries
constexpr int kSoundArrayUpper = 30010;  // SoundListEntries
constexpr int kCdProgramUpper = 110;     // CdProgram
constexpr int kButtonSlotUpper = 63;     // button slot arrays (slots 0..62 used)
constexpr int kMonitorUpper = 10;        // monitor table (at most 11 monitors)

using SlideStringArray = FixedArray<QString, kSlideArrayUpper>;

// Slide, link and sound lists with their positions, and the CD programme.
struct ListState {
  // Owner: core/.
  QString ScheduleDateText;  // today "YYYY/MM/DD", taken with ScheduleNow
  QDateTime ScheduleNow;     // moment the schedule test compares with; null = 0
  // Link list: entries 1..LinkEndIndex - 1.
  FixedArray<QString, kLinkArrayUpper> LinkListEntries;
  short LinkEndIndex = 0;
  OnOff LinkRunActive = false;

  // Owner: sound/.
  // Sound list: entries 1..SoundListCount.
  FixedArray<QString, kSoundArrayUpper> SoundListEntries;
  short SoundListCount = 0;
  short SoundListPosition = 0;
  OnOff SoundListStartTaken = false;
  // CD programme: track numbers as text, entries 1..CdProgramCount.
  FixedArray<QString, kCdProgramUpper> CdProgram;
  short CdProgramCount = 0;
  short CdProgramPosition = 0;

  // Owner: engine/.
  // Slide list: slide i at 1..SlideEndIndex - 1.
  SlideStringArray SlidePaths;
  SlideStringArray SlideAddDateTimes;     // show-from moment "YYYY/MM/DD hh:nn"
  SlideStringArray SlideDeleteDateTimes;  // show-until moment, same form
  short SlideEndIndex = 0;                // slides + 1; 0 = no list yet
  short CurrentSlideIndex = 0;            // slide shown or to show next; 0 = not started
  short LastShownSlideIndex = 0;
  OnOff StartAtChosenSlide = false;  // the next start begins at ChosenStartSlide
  short LinkPosition = 0;            // next slideshow file of a link run to load

  // Owner: listeditor/.
  short ChosenStartSlide = 0;  // 0-based slide index chosen in an editor

  // Owner: schedule/.
  OnOff LinkSingleFileRun = false;  // one file started from the link-list editor

  // Owner: mainwindow/.
  OnOff SoundListLoading = false;  // while a sound list is being read
};

// A number that names no value of the setting it is read for (error 340, as a menu that has
// no item for it): every conversion from a number checks it before it assigns.
[[noreturn]] void RefuseSettingNumber();

// The number when it lies in 0..last, else refused.
inline int CheckedSettingNumber(int number, int last) {
  if (number < 0 || number > last) RefuseSettingNumber();
  return number;
}

// A setting whose values are a menu's items in their order: its number in the files, the
// macros and the menu is the item's place, and back, where `last` is the menu's last item.
template <class E>
short MenuItemNumber(E item) {
  return static_cast<short>(item);
}
template <auto last>
decltype(last) MenuItemOfNumber(int number) {
  return static_cast<decltype(last)>(CheckedSettingNumber(number, static_cast<int>(last)));
}

// The sound a show plays: the sound menu's items in their order. The files, the macros and
// the menu hold its number (core/sound_modes.h converts).
enum class ShowSound : std::int16_t {
  CommonSound,      // the program's "tavu.wav" at each picture
  LinkedWav,        // the picture's WAV (or the default sound)
  Cd,               // CD tracks, the picture's WAV beside them with CdWithLinkedWav
  RepeatWav,        // one WAV file over and over
  RepeatMidi,       // one MIDI file over and over
  LinkedMidi,       // the picture's MIDI file
  SoundList,        // the sound list, entry after entry
  Silent,           // no sound
  RepeatMp3,        // one MP3 file over and over
  LinkedMp3AndWav,  // the picture's MP3, its WAV on the second player
};

// The picture laid over the one before it (the overlay menu's items in their order): none,
// in colour, greyed, in two levels, or with a filter the show picks at random.
enum class Overlay : std::int16_t { None, Color, Grayscale, TwoLevel, AnyFilter };

// The overlay's number in the files, the macros and its menu (0..4), and back.
inline short OverlayModeNumber(Overlay mode) { return MenuItemNumber(mode); }
inline Overlay OverlayModeOfNumber(int number) {
  return MenuItemOfNumber<Overlay::AnyFilter>(number);
}
// The picture is laid over the one before it.
inline bool Overlays(Overlay mode) { return mode != Overlay::None; }

// How the show fits a picture into its target box (the size-adjust menu's items in their
// order): a larger picture shrunk into the box, a larger picture scaled to cover the box
// (the preview box enlarges smaller ones too), or no fitting.
enum class SizeAdjust : std::int16_t { ShrinkToFit, Cover, None };

// The size adjustment's number in the settings file and its menu (0..2), and back.
inline short SizeAdjustModeNumber(SizeAdjust mode) { return MenuItemNumber(mode); }
inline SizeAdjust SizeAdjustModeOfNumber(int number) {
  return MenuItemOfNumber<SizeAdjust::None>(number);
}
// The picture is fitted into its box (shrunk or scaled to cover).
inline bool AdjustsSize(SizeAdjust mode) { return mode != SizeAdjust::None; }

// The box the full-screen show fits a picture into (the picture-size menu's items in their
// order): the whole monitor, 80, 60, 40 or 20 % of it, a random share for each slide, or
// no box.
enum class PictureSize : std::int16_t {
  WholeScreen,
  Screen80,
  Screen60,
  Screen40,
  Screen20,
  RandomShare,
  NoTarget,
};

// The picture size's number in the files, the macros and its menu (0..6), and back.
inline short PictureSizeModeNumber(PictureSize mode) { return MenuItemNumber(mode); }
inline PictureSize PictureSizeModeOfNumber(int number) {
  return MenuItemOfNumber<PictureSize::NoTarget>(number);
}

// How pictures are read (the load-mode menu's items in their order): kept and ticked only,
// nothing the show does depends on it.
enum class PictureLoad : std::int16_t { Compatible, ReadingFirst };

// The load mode's number in the files and its menu (0..1), and back.
inline short PictureLoadModeNumber(PictureLoad mode) { return MenuItemNumber(mode); }
inline PictureLoad PictureLoadModeOfNumber(int number) {
  return MenuItemOfNumber<PictureLoad::ReadingFirst>(number);
}

// A yes/no setting's number in the files, the macros and its menu (0 yes, 1 no), and back.
inline short YesNoNumber(bool yes) { return yes ? 0 : 1; }
constexpr OnOff YesNoOfNumber(int number) { return OnOff::When(number == 0); }

// An on/off value's number in the files, the boxes and its menu (1 on, 0 off), and back: 1
// is on and any other number off, as a box is ticked by 1 only.
inline short OnOffNumber(bool on) { return on ? 1 : 0; }
constexpr OnOff OnOffOfNumber(int number) { return OnOff::When(number == 1); }

// A value that any number but 0 sets (the text origin in the files, the macro keyword
// BORDERLESS, the run-macros box, whose grey 2 is on): 0 is off.
constexpr OnOff NonZeroOfNumber(int number) { return OnOff::When(number != 0); }

// The effect that shows or erases a picture (the effect menus' items in their order): a
// wipe, a mosaic, one of them at random or in turn, or none. The erase menu alone has
// LinkedToDisplay, the display's effect undone, before its None.
enum class Effect : std::int16_t {
  FromTop,
  FromBottom,
  FromLeft,
  FromRight,
  FromCentre,
  FromOutside,
  HorizontalSlits,
  VerticalSlits,
  Mosaic,
  Random,
  InTurn,
  LinkedToDisplay,
  None,
};

// The effects' numbers in the files, the macros and their menus (display 0..11, erase 0..12),
// and back; a number off the menu is refused.
short DisplayEffectNumber(Effect effect);
Effect DisplayEffectOfNumber(int number);
short EraseEffectNumber(Effect effect);
Effect EraseEffectOfNumber(int number);

// The order the CD plays its tracks in (the track-order menu's items in their order).
enum class CdOrder : std::int16_t { TrackOrder, Random, Programme };
inline short CdOrderNumber(CdOrder order) { return MenuItemNumber(order); }
inline CdOrder CdOrderOfNumber(int number) { return MenuItemOfNumber<CdOrder::Programme>(number); }

// Where the show places a picture (the position menu's items in their order).
enum class PicturePlace : std::int16_t { Centre, Random };
inline short PicturePlaceNumber(PicturePlace place) { return MenuItemNumber(place); }
inline PicturePlace PicturePlaceOfNumber(int number) {
  return MenuItemOfNumber<PicturePlace::Random>(number);
}

// How far the moving picture buttons may go (the macro's OVERPIC value -1, 0 or 1): within
// the picture holder, within the surface in use, or anywhere.
enum class ButtonMoveLimit : std::int16_t { WithinPicture = -1, WithinSurface = 0, Free = 1 };
// The limit of its number -1, 0 or 1; another number is refused.
inline ButtonMoveLimit ButtonMoveLimitOfNumber(int number) {
  return static_cast<ButtonMoveLimit>(CheckedSettingNumber(number + 1, 2) - 1);
}

// The file named on the command line: none, a slideshow file (".kvz") or a link list (".usl").
enum class CmdLineFileKind : std::int16_t { None, SlideshowFile, LinkList };

// Settings that the menus, the settings and slideshow files and the macros set.
// A yes/no value is an OnOff; the files, the macros and its menu hold 0 for yes and 1 for no.
struct ShowSettings {
  // Owner: core/.
  int SlideIntervalMs = 0;  // 32-bit, as read from a file
  OnOff Repeat = true;
  OnOff RandomOrder = true;
  OnOff AlwaysFullScreen = true;
  PictureLoad PictureLoadMode = PictureLoad::Compatible;
  PicturePlace PicturePosition = PicturePlace::Centre;
  PictureSize PictureSizeMode = PictureSize::WholeScreen;
  SizeAdjust SizeAdjustMode = SizeAdjust::ShrinkToFit;
  Overlay OverlayMode = Overlay::None;
  short OverlayBackColorIndex = 0;
  OnOff TextMacro = true;
  OnOff TextOriginScreen = false;  // macro text starts at the screen's corner, not the picture's
  OnOff ErrorEntryAutoRemove = false;
  OnOff ContinueStart = false;  // a start goes on from the slide shown last
  OnOff FullStartConfirm = true;
  OnOff SecondInstance = true;
  OnOff AutoStart = true;
  OnOff ControlBox = true;
  OnOff ControlBoxAtBottom = false;
  OnOff UserMacroHeader = true;
  // Effects.
  Effect DisplayEffect = Effect::FromTop;
  Effect EraseEffect = Effect::FromTop;
  OnOff EffectSpeedFixed = false;
  short MosaicDelayAdjust = 0;
  // Sound.
  ShowSound SoundMode = ShowSound::CommonSound;
  OnOff Mp3RepeatModeFlag = false;  // the files hold sound mode 8 as 7 with this flag
  OnOff WavSync = true;
  OnOff LinkedSoundAfterText = false;
  CdOrder CdTrackOrder = CdOrder::TrackOrder;
  OnOff CdTrackRepeat = true;
  OnOff CdWithLinkedWav = true;

  // Owner: sound/.
  QString DefaultSoundFile;
  QString RepeatWavFile;
  QString RepeatMidiFile;
  QString RepeatMp3File;
  OnOff MidiWithLinkedWav = false;
  OnOff Mp3WithLinkedWav = false;
  QString CdStartTrack;
  OnOff StopShowAtCdProgramEnd = false;
  short VolumeAttenuationSetting = 0;  // 0..1000
  OnOff SoundListInSlideshowFile = false;
  OnOff SoundListFromSelection = false;
  OnOff SoundListWithLinkedWav = false;

  // Owner: engine/.
  int SlideIntervalSeconds = 0;  // 32-bit, 1..60
  short DisplayEffectSpeed = 0;
  short EraseEffectSpeed = 0;
  short EffectSpeedCorrection = 0;
  OnOff MovieLoop = false;
  // The effects' slit and mosaic counts, asked when an effect that has them is chosen.
  short DisplaySlitCount = 0;
  short EraseSlitCount = 0;
  short DisplayMosaicCount = 0;
  short EraseMosaicCount = 0;

  // Owner: listeditor/.
  // Double-click options of the slide list editor.
  OnOff DblClickPicture = false;
  OnOff DblClickRecord = false;
  OnOff DblClickWallpaper = false;
  OnOff DblClickText = false;
  OnOff DblClickSlideshow = false;

  // Owner: macro/.
  // Values that macros set for one show (reset at every show start).
  short LineSpace = 0;
  short BorderColorIndex = 0;
  OnOff Borderless = false;
  QString OverlayBackColorHex;  // "RRGGBB"; empty = use OverlayBackColorIndex
  double PictureScale = 0;      // 0 = no scale
  OnOff PicturePositionFixed = false;
  double PicturePositionX = 0;
  double PicturePositionY = 0;

  // Owner: schedule/.
  // Link-list editor options.
  OnOff LinkAutoStart = false;
  OnOff LinkRepeat = false;
  OnOff LinkKeepAtEnd = false;
};

// The Yes or No button of a macro's question: not pressed, pressed, or passed over because
// another button's jump answered the question first.
enum class AnswerPress : std::uint8_t { None, Pressed, OverruledByJump };

// Run state: how handlers that interrupt one another agree on what is going on.
struct RunFlags {
  // Owner: core/.
  OnOff ShowEndRequested = false;   // any layer may ask the show to end (RequestShowEnd)
  OnOff TickerOnceRunning = false;  // a one-pass ticker is scrolling on the main window
  OnOff FourUpViewOpen = false;
  OnOff TitlePanelDone = false;
  CmdLineFileKind CmdLineMode = CmdLineFileKind::None;

  // Owner: engine/.
  OnOff FullScreenShowActive = false;
  OnOff ShowRunning = false;
  OnOff PlayStarted = false;
  OnOff ShowStopped = false;
  OnOff SlideInProgress = false;
  OnOff ShowScreenClosed = false;
  OnOff UnloadEndsShow = false;
  OnOff OperationLocked = false;
  AnswerPress YesPressed = AnswerPress::None;  // the show window's Yes to a macro's question
  AnswerPress NoPressed = AnswerPress::None;   // its No
  OnOff MacroExitedEarly = false;
  OnOff SlideSkipped = false;
  OnOff MovieAborted = false;
  OnOff ShowScreenHasPicture = false;
  OnOff OverlayChangedByMacro = false;  // a macro changed the overlay since the last picture
  OnOff CursorHidden = false;
  OnOff LineDelayWaiting = false;
  OnOff SlideListEditorOpen = false;
  // Effect state.
  float EffectDelayFactor = 0;  // single precision
  short DisplayEffectTurn = 0;
  short EraseEffectTurn = 0;
  OnOff NoEraseAtStart = false;
  OnOff SkipEraseEffect = false;
  OnOff EffectStop = false;

  // Owner: macro/.
  OnOff WaitingForChoice = false;
  // Flags the macro interpreter, the buttons and the editors share with the show.
  OnOff JumpRequested = false;  // a button or jump asked to leave the macro

  // Owner: listeditor/.
  OnOff StartedFromListEditor = false;
  OnOff SlideListEditorShown = false;  // the slide list editor is painted and focused
  OnOff LinkEditorOpen = false;        // the link-list editor was opened from the menu

  // Owner: schedule/.
  OnOff LinkEditorShown = false;  // the link-list editor is painted and focused
};

// Sound that is playing or pending during a show.
struct SoundState {
  // Owner: sound/.
  QString CdReply = QString(255, QChar(0));  // reply buffer of the CD commands
  short VolumeAttenuation = 0;               // in effect; volume = 1000 - value
  OnOff SoundPaused = false;
  OnOff CdPaused = false;
  QString CdPausedTrack;
  QString LastCdPosition;
  QString SlideWavFile;
  QString SlideMusicFile;       // the current slide's linked music
  OnOff SoundStarted = false;   // a sound file was started and not yet stopped
  OnOff MediaPlaying = false;   // something was started on the main window's players
  OnOff ListEndForced = false;  // the slide timer treats the list as finished
  OnOff SoundListRestartPending = false;
  // The sound subsystem's own values.
  QString LastLinkedSoundFile;           // picture-linked file started last (not started twice)
  OnOff ListTestPlayActive = false;      // the next sound start plays ListTestPlayFile
  QString ListTestPlayFile;              // the sound list editor's test play
  OnOff RecorderTestPlayActive = false;  // the next sound start plays RecorderTestPlayFile
  QString RecorderTestPlayFile;          // the recorder window's recording
  OnOff PlaybackStopRequested = false;   // a stop button asks a test play's wait to end
  OnOff CdPlaying = false;               // a CD play was started and not stopped since
  short SoundListFailuresInRow = 0;      // list entries that failed one after another

  // Owner: engine/.
  OnOff FadeOutRestartPending = false;
  OnOff MovieSoundRestartPending = false;
  OnOff SoundStartedAtShowStart = false;
  OnOff KeepSecondPlayerRunning = false;

  // Owner: macro/.
  OnOff SoundFadedOut = false;

  // Owner: listeditor/.
  OnOff RecordFromDblClickWindow = false;  // the recorder was opened from the double-click window
};

// Folders, documents and the programs the program started.
struct PathState {
  // Owner: core/.
  QString OpenedFileFolder;  // folder (with its separator) of the file being opened
  QString CmdLineFile;
  short TextViewerTaskId = 0;  // the text viewer last opened
  QString TextViewerPath;      // the macro file shown in it; empty = none
  QString RecordingWavPath;    // the WAV handed to the sound recorder; empty = none

  // Owner: sound/.
  QString SearchPattern;  // "*.WAV;*.MID" from a search's type chooser; "" = no search

  // Owner: engine/.
  QString SlideshowFileTime;
  QString CurrentSlideFileName;  // file name of the current slide (captions)

  // Owner: listeditor/.
  QString SlideshowFilePath;
  QString SlideshowFileName;
  QString LinkedFilesFolder;  // without a trailing separator
  OnOff LinkedFilesInFolder = false;
  OnOff DistributionSave = false;

  // Owner: schedule/.
  QString LinkListFilePath;
  QString LinkListFileName;

  // Owner: cutout/.
  QString GeneratedMacroText;  // macro lines handed to the macro file editor

  // Owner: mainwindow/.
  QString AppFolder;                 // with a trailing '/'
  OnOff CmdLineFileOpening = false;  // while start-up reads the command-line file
};

// The show-screen button slots that macros fill (picture buttons 0..62, menus 1..5).
struct ButtonSlots {
  // Owner: macro/.
  FixedArray<short, kButtonSlotUpper> MenuJumps;
  FixedArray<short, kButtonSlotUpper> MenuButtonsShown;
  FixedArray<short, kButtonSlotUpper> PicButtonJumps;
  FixedArray<short, kButtonSlotUpper> PicButtonsShown;
  FixedArray<QString, kButtonSlotUpper> PicButtonLinks;
  short PicButtonShape = 0;  // shape of the picture buttons placed next
  ButtonMoveLimit OverPic = ButtonMoveLimit::WithinSurface;

  // Owner: showbuttons/.
  // Outline of each picture-button slot: the kind it was last placed with, the cut-out
  // point file named for it, and the box of the polygon last read for it (pixels from the
  // button's corner; 9999, 9999, 0, 0 when that read found no usable file). Clearing the
  // slots keeps them.
  FixedArray<short, kButtonSlotUpper> PicButtonShapes;
  FixedArray<QString, kButtonSlotUpper> PicButtonShapeFiles;
  FixedArray<short, kButtonSlotUpper> PicButtonShapeLefts;
  FixedArray<short, kButtonSlotUpper> PicButtonShapeTops;
  FixedArray<short, kButtonSlotUpper> PicButtonShapeRights;
  FixedArray<short, kButtonSlotUpper> PicButtonShapeBottoms;
};

// The current picture and the show surfaces. The device-context values are handles
// of the platform drawing layer (0 = none).
struct SurfaceState {
  // Owner: core/.
  short FrameExtraHeight = 0;  // twips

  // Owner: engine/.
  std::intptr_t PictureMemDC = 0;
  OnOff PictureMemDCInUse = false;
  int PictureLeft = 0;  // pixels
  int PictureTop = 0;
  int LoadedPictureWidth = 0;  // twips, as loaded
  int LoadedPictureHeight = 0;

  // Owner: macro/.
  // Macro text: the colour of decorated text and where the text area starts on showSurface.
  int TextColor = 0;    // colour number &HBBGGRR
  int TextOriginX = 0;  // pixels of showSurface
  int TextOriginY = 0;
};

// The monitors as start-up found them, whole rectangles in twips, at most 11.
struct MonitorTable {
  // Owner: core/.
  FixedArray<int, kMonitorUpper> MonitorTops;
  FixedArray<int, kMonitorUpper> MonitorBottoms;
  FixedArray<int, kMonitorUpper> MonitorRights;
  FixedArray<int, kMonitorUpper> MonitorLefts;
  QList<QPointer<QScreen>> MonitorHandles;  // monitor i at position i
  short MonitorCount = 0;
  short MonitorIndex = 0;  // the main window's monitor

  // Owner: mainwindow/.
  QWidget* MainWidget = nullptr;  // the main window, key of every monitor lookup
};

ListState& Lists();
ShowSettings& Settings();
RunFlags& Flags();
SoundState& Sound();
PathState& Paths();
ButtonSlots& Buttons();
SurfaceState& Surfaces();
MonitorTable& Monitors();

// Puts every value back to its zero value, as at process start (tests use it).
void ResetAllState();

// The option values that MainWindow's load resets before it applies its defaults (the first
// column of the defaults in core/start_values).
void ResetShowOptions();

// Empties every button slot (0 … 62) and the shape of the picture buttons placed next.
void ClearButtonSlots();

// ---- core's own run flags, as the other folders change them --------------------------------

// Asks the show to end at its next check (the slide timer, the player, a macro's wait).
void RequestShowEnd();
// Takes the request back: a show starts or stops, or the request was acted on.
void ClearShowEndRequest();
// The main window's one-pass ticker started (true) or stopped or ran out (false).
void SetTickerOnceRunning(OnOff running);
// The folder of the file being opened: the files' relative names are found in it.
void SetOpenedFileFolder(const QString& folder);
// The title panel was drawn (or passed over) at start-up.
void NoteTitlePanelDone();

// ---- start-up: the main window's load gives these their start values -----------------------

// The run's values as at a fresh start, before the button slots are cleared.
void ClearRunForStartUp();
// What a former run handed over: the generated macro text, the operation lock, the CD
// position.
void ClearRunHandovers();
// No slide list yet; no fade-out pending.
void ClearSlideListAndFades();
// A new slide list (after its settings' defaults): no file, no linked-files folder, no CD
// programme, no fade-out, full volume, the pointer shown, no lock.
void ClearForNewList();

// ScheduleRecord: 30 characters, show-from date (1-10) and time (11-15), show-until
// date (16-25) and time (26-30). The moments are "date time" (16 characters); a
// record shorter than 30 characters gives shorter moments.
QString ScheduleAddMoment(const QString& record);
QString ScheduleDeleteMoment(const QString& record);
// Joins two moments back into a record of 30 characters, blanks where a part is short.
QString JoinScheduleRecord(const QString& addMoment, const QString& deleteMoment);

}  // namespace core
