// The run's frame: gate, start state, reading the file, the keyword chain, the error
// rule, the waits and the exit path.
#include <QTimer>

#include "tests/macro/macro_fixture.h"
#include "tests/support/case_name.h"

namespace macro_test {
namespace {

// Keyword table rows whose handlers the tests below set with Handle.
constexpr int kMovieRow = 3, kSkipRow = 59, kMovxRow = 16;

// The expected result upper-cases the ASCII and fullwidth letters, and leaves ä, ß and the kana as
// they are. Since the length is kept, positions found in the upper-cased line match the original.
TEST_F(MacroTest, UpperCasingChangesOnlyLatinLettersAndKeepsTheLength) {
  const QString line = QStringLiteral("kage=ａｂｚ äß テキスト\r");
  const QString upper = macro::MacroUpper(line);
  EXPECT_EQ(upper, QStringLiteral("KAGE=ＡＢＺ äß テキスト\r"));
  EXPECT_EQ(upper.size(), line.size());
}

// The gate: 0 the text macros are off, 1 the show's end was asked for.
class MacroGateTest : public MacroTest, public ::testing::WithParamInterface<int> {};

// Both ways of turning the run away must leave the font size, the jump flag and the text colour as
// set here, and draw nothing. So the gate comes before any start state is set, unlike the run
// without a macro file below.
TEST_P(MacroGateTest, TheGateLeavesEverythingAsItWas) {
  const int gate = GetParam();
  if (gate == 0)
    core::Settings().TextMacro = false;
  else
    core::Flags().ShowEndRequested = true;
  ShowSurface().SetFontSize(50);
  core::Flags().JumpRequested = true;
  core::Surfaces().TextColor = 0x0000FF;
  Run({"[テキスト]", "■"});
  EXPECT_EQ(ShowSurface().FontSize(), 50);
  EXPECT_TRUE(core::Flags().JumpRequested);
  EXPECT_EQ(core::Surfaces().TextColor, 0x0000FF);
  EXPECT_EQ(Drawn(ShowSurface()), 0);
}
INSTANTIATE_TEST_SUITE_P(MacroTest, MacroGateTest, ::testing::Values(0, 1));

// With no macro file, the run still resets the start state: font size 20, not bold, fore colour
// QBColor(15), and no pending choice. It leaves the slide timer at 3000, as any run that does not
// exit early does.
TEST_F(MacroTest, WithoutAMacroFileOnlyTheStartStateIsSet) {
  ShowSurface().SetFontSize(50);
  ShowSurface().SetFontBold(true);
  core::Flags().WaitingForChoice = true;
  macro::RunPictureMacro();
  EXPECT_EQ(ShowSurface().FontSize(), 20);
  EXPECT_FALSE(ShowSurface().FontBold());
  EXPECT_EQ(ShowSurface().ForeColor(), platform::QBColor(15));
  EXPECT_FALSE(core::Flags().WaitingForChoice);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
}

// The macro file takes the slide's name with a .txt ending, so other.png gives other.txt. With
// LinkedFilesInFolder set, the copy in the linked folder is the one read.
TEST_F(MacroTest, TheMacroFileMayLieInTheLinkedFilesFolder) {
  QDir(dir_.path()).mkdir(QStringLiteral("linked"));
  core::Paths().LinkedFilesInFolder = true;
  core::Paths().LinkedFilesFolder = dir_.filePath(QStringLiteral("linked"));
  core::Paths().CurrentSlideFileName = QStringLiteral("other.png");
  WriteMacro({"Kage=1"});  // beside the picture: not read
  QFile file(dir_.filePath(QStringLiteral("linked/other.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Kage=3\r\n");
  file.close();
  macro::RunPictureMacro();
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 3);
}

TEST_F(MacroTest, TheSlidePlayerReachesTheInterpreterThroughTheServices) {
  WriteMacro({"Kage=2"});
  core::TheServices().RunPictureMacro();
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 2);
}

// Files that end in different ways, read to the last character.
struct FileEndCase {
  const char* name;
  const char* bytes;
  double decoration;
};
// In each case the last keyword line must still run. The cases are: no final line end, LF only, a
// lone lead byte after the last line end, and a keyword after double-byte text.
const FileEndCase kFileEndCases[] = {
    {"no final line end", "Kage=1\r\nKage=2", 2},
    {"LF only", "Kage=1\nKage=3\n", 3},
    {"lone lead byte at the end", "Kage=2\r\n\x82", 2},
    {"double-byte text then keyword", "\x82\xa0\r\nkage=3", 3},
};

class FileEndTest : public MacroTest, public ::testing::WithParamInterface<FileEndCase> {};

TEST_P(FileEndTest, TheLastLineIsCarriedOutHoweverTheFileEnds) {
  const FileEndCase& c = GetParam();
  WriteMacroBytes(QByteArray(c.bytes));
  macro::RunPictureMacro();
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), c.decoration) << c.name;
}
INSTANTIATE_TEST_SUITE_P(MacroTest, FileEndTest, ::testing::ValuesIn(kFileEndCases));

// The handler records each MOVX line as the run hands it over, after tabs are expanded. Stops fall
// every 6 bytes, and あ counts twice. MOVXあ fills 6 bytes, so its tab pads six blanks to 12. MOVX
// fills 4 and pads two blanks to 6. After Tab=4, MOVX1 fills 5 and pads three blanks to 8.
TEST_F(MacroTest, TabsAdvanceToTheNextStopCountingDoubleByteCharactersTwice) {
  QStringList seen;
  Handle(kMovxRow, [&] {
    seen.append(M().MacroLine);
    macro::ConsumeLine();
  });
  // The outline modes set stops of 6; "MOVXあ" fills 6 bytes, so its tab moves a full stop.
  Run({"Kage=2", "MOVXあ\tX", "MOVX\tY", "Tab=4", "MOVX1\tZ"});
  // The first two lines keep only their CR, while the last keeps its full CR LF.
  EXPECT_EQ(seen, QStringList({QStringLiteral("MOVXあ      X\r"), QStringLiteral("MOVX  Y\r"),
                               QStringLiteral("MOVX1   Z\r\n")}));
}

// With no Kage or Tab line, no stops are set, so the tab stays in the line unchanged.
TEST_F(MacroTest, WithoutStopsATabStaysInTheLine) {
  QStringList seen;
  Handle(kMovxRow, [&] {
    seen.append(M().MacroLine);
    macro::ConsumeLine();
  });
  Run({"MOVX\tX"}, QStringLiteral("\n"));
  EXPECT_EQ(seen, QStringList({QStringLiteral("MOVX\tX\n")}));  // the last line keeps its LF
}

// Keywords are matched in table order, so a prefix that starts with an earlier entry's prefix
// could never be reached. Every pair is checked for this. The table must also hold 72 rows, each
// numbered by its place.
TEST_F(MacroTest, LongerKeywordsAreTestedBeforeTheirShorterStarts) {
  const auto table = macro::KeywordTable();
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = i + 1; j < table.size(); ++j)
      for (const QString& early : table[i].prefixes)
        for (const QString& late : table[j].prefixes)
          EXPECT_FALSE(late.startsWith(early) && late != early)
              << late.toStdString() << " can never be reached after " << early.toStdString();
  ASSERT_EQ(table.size(), 72u);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].row, static_cast<int>(i));
}

// The handler counts lines that reach row 34. Of the three lines, only POSITION=0.5, which has a
// point, is expected to be taken earlier, giving 2.
TEST_F(MacroTest, APositionLineWithoutAPointIsLeftForTheSecondTest) {
  int secondTest = 0;
  Handle(34, [&] {
    ++secondTest;
    macro::ConsumeLine();
  });
  Run({"POSITION=0.5", "POSITION=1", "picrnd=1"});
  EXPECT_EQ(secondTest, 2);
}

// The handler throws a program error for the MOVIE line inside the text section. Only that line is
// dropped: Kage=2 and Kage=3 still run as lines of their own, and MacroLine ends up empty.
TEST_F(MacroTest, AnErrorInTheTextSectionDropsOnlyItsLine) {
  Handle(kMovieRow, [] { throw platform::ProgramError(53, QStringLiteral("no such movie")); });
  Run({"[テキスト]", "MOVIE=x.mp4", "Kage=2", "Kage=3"});
  // The line after the failing one is a line of its own.
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 3);
  EXPECT_TRUE(M().MacroLine.isEmpty());
}

// The same error before the [テキスト] line ends the run at once. Kage=1 stays in force, and nothing
// after it runs or is drawn. The run still ends as a normal one, not through the exit path, with
// the slide timer at 3000.
TEST_F(MacroTest, AnErrorBeforeTheTextSectionEndsTheRunQuietly) {
  Handle(kMovieRow, [] { throw platform::ProgramError(53, QStringLiteral("no such movie")); });
  Run({"Kage=1", "MOVIE=x.mp4", "Kage=2", "[テキスト]", "■"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 1);
  EXPECT_EQ(Drawn(ShowSurface()), 0);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 3000);
}

// A jump asked for by one line's handler: the next line enters the exit path.
struct ExitCase {
  const char* name;
  short jumpTo;
  bool endTimeReached;
  short expected;
};

class ExitPathTest : public MacroTest, public ::testing::WithParamInterface<ExitCase> {};

// Picture button 3 and menu button 1 are set up so the exit path can be seen clearing them. The
// Skip line's handler sets the index and requests a jump, and the next line leaves. A negative
// index becomes 0, and one at or past the last slide becomes 2. With the end time reached, the
// index is kept even past the list.
TEST_P(ExitPathTest, KeepsTheIndexInsideTheList) {
  const ExitCase& c = GetParam();
  core::Buttons().PicButtonJumps[3] = 4;
  core::Buttons().PicButtonsShown[3] = 1;
  core::Buttons().PicButtonLinks[3] = QStringLiteral("a.wav");
  core::mainWindow().menuButtons[1].SetVisible(true);
  Handle(kSkipRow, [&] {
    core::Lists().CurrentSlideIndex = c.jumpTo;
    M().EndTimeReached = c.endTimeReached;
    core::Flags().JumpRequested = true;
    macro::ConsumeLine();
  });
  Run({"Skip=1", "Kage=2", "[テキスト]", "■"});
  EXPECT_EQ(core::Lists().CurrentSlideIndex, c.expected) << c.name;
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0) << c.name;
  EXPECT_EQ(Drawn(ShowSurface()), 0) << c.name;
  EXPECT_TRUE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(core::mainWindow().slideTimer.Interval(), 100);
  EXPECT_EQ(core::Buttons().PicButtonJumps[3], 0);
  EXPECT_EQ(core::Buttons().PicButtonsShown[3], 0);
  EXPECT_TRUE(core::Buttons().PicButtonLinks[3].isEmpty());
  EXPECT_FALSE(core::mainWindow().menuButtons[1].Visible());
}

INSTANTIATE_TEST_SUITE_P(Macro, ExitPathTest,
                         ::testing::Values(ExitCase{"jump inside", 1, false, 1},
                                           ExitCase{"negative", -3, false, 0},
                                           ExitCase{"past the last slide", 9, false, 2},
                                           ExitCase{"to the last slide", 3, false, 2},
                                           ExitCase{"end time keeps it", 9, true, 9}),
                         [](const auto& info) { return test_support::CaseName(info.param.name); });

// Sets the line delay as the "DELAY" keyword will.
void DelayLines(MacroTest& t, int ms) {
  // Row 58 receives the Delay lines here. The handler ignores the line's value and stores ms
  // directly, so Delay=1 gives a 30 ms wait in the first test below.
  t.Handle(58, [ms] {
    macro::State().LineDelayMs = ms;
    macro::ConsumeLine();
  });
}

// With a 30 ms line delay, each ■ line waits for the line delay timer. Both lines must be drawn,
// so the red is taller than one row. Afterwards the timer must be off and no line wait pending.
TEST_F(MacroTest, TheLineWaitEndsAtTheLineDelayTimerAndTheNextLineFollows) {
  DelayLines(*this, 30);
  Run({"Delay=1", "RGB(255,0,0)", "[テキスト]", "■", "■"});
  EXPECT_GT(Bounds(ShowSurface(), kRed).height(), RowHeight(ShowSurface()));  // both lines drawn
  EXPECT_FALSE(core::mainWindow().lineDelayTimer.Enabled());
  EXPECT_FALSE(core::Flags().LineDelayWaiting);
}

// A 60 s line delay would outlast the test. A single shot 50 ms in stops the show, which must end
// the wait and the run before Kage=2, without the exit path.
TEST_F(MacroTest, StopDuringALineWaitEndsTheRunAtOnce) {
  DelayLines(*this, 60000);
  QTimer::singleShot(50, [] { core::Flags().ShowStopped = true; });
  Run({"Delay=60", "[テキスト]", "■", "Kage=2"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
}

// Here the single shot requests a jump to slide 2 and clears LineDelayWaiting, which ends the
// wait. The run must then leave through the exit path and keep index 2.
TEST_F(MacroTest, AJumpDuringALineWaitLeavesThroughTheExitPath) {
  DelayLines(*this, 60000);
  QTimer::singleShot(50, [] {
    core::Lists().CurrentSlideIndex = 2;
    core::Flags().JumpRequested = true;
    core::Flags().LineDelayWaiting = false;
  });
  Run({"Delay=60", "[テキスト]", "■", "Kage=2"});
  EXPECT_EQ(macro::DecorationNumber(M().Decoration), 0);
  EXPECT_TRUE(core::Flags().MacroExitedEarly);
  EXPECT_EQ(core::Lists().CurrentSlideIndex, 2);
}

// The viewer's act comes only once the line has armed the wait: posted from the line's
// handler, it can run no earlier than the wait's own event processing.
// Whether the viewer's act is a jump.
class ChoiceWaitTest : public MacroTest, public ::testing::WithParamInterface<bool> {};

// Only when the posted act is a jump does the end of the choice wait lead to the exit path.
// Without a jump, the run ends normally.
TEST_P(ChoiceWaitTest, AtTheEndLeadsToTheExitPathOnlyOnAJump) {
  const bool jump = GetParam();
  Handle(55, [jump] {
    core::Flags().WaitingForChoice = true;
    macro::ConsumeLine();
    QTimer::singleShot(0, [jump] {
      core::Flags().JumpRequested = core::OnOff::When(jump);
      core::Flags().WaitingForChoice = false;
    });
  });
  Run({"MENU1=(1,1,1)"});
  EXPECT_EQ(core::Flags().MacroExitedEarly, jump);
}

INSTANTIATE_TEST_SUITE_P(Macro, ChoiceWaitTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Jump" : "NoJump");
});

// The posted act clears the jump and closes the show screen while WaitingForChoice stays set. The
// wait must still end, and the run must return without the exit path, leaving WaitingForChoice as
// it was.
TEST_F(MacroTest, AClosedShowScreenEndsTheChoiceWaitWithoutTheExitPath) {
  Handle(55, [] {
    core::Flags().WaitingForChoice = true;
    macro::ConsumeLine();
    QTimer::singleShot(0, [] {
      core::Flags().JumpRequested = false;
      core::Flags().ShowScreenClosed = true;
    });
  });
  Run({"MENU1=(1,1,1)"});
  EXPECT_TRUE(core::Flags().WaitingForChoice);
  EXPECT_FALSE(core::Flags().MacroExitedEarly);
}

}  // namespace
}  // namespace macro_test
