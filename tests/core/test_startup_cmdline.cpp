// The command line: which file the program opens and in which mode.
#include <gtest/gtest.h>

#include <QDir>

#include "core/startup.h"

namespace {

constexpr auto kNone = core::CmdLineFileKind::None;
constexpr auto kSlideshow = core::CmdLineFileKind::SlideshowFile;
constexpr auto kLinkList = core::CmdLineFileKind::LinkList;

// One case: `name` becomes the test's name suffix through the lambda at the end, `mode` is the
// kind ReadCommandLine must report, and `folder` is what FolderOfPath must give for the path that
// was read.
struct CommandLineCase {
  const char* name;
  QString commandLine;
  QString path;  // "<cwd>/" stands for the current folder
  core::CmdLineFileKind mode;
  QString folder;
};

// Replaces every "<cwd>/" with the current folder and a slash, so with the process in /tmp/w the
// case text "<cwd>/links.usl" becomes "/tmp/w/links.usl"; text without the marker comes back
// unchanged.
QString Expand(QString text) {
  return text.replace(QStringLiteral("<cwd>/"), QDir::currentPath() + QLatin1Char('/'));
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// The folder is taken from the path ReadCommandLine returned, not from the case, so a wrong path
// shows up in both the path check and the folder check.
TEST_P(CommandLineTest, GivesPathModeAndFolder) {
  const CommandLineCase& c = GetParam();
  const core::CommandLineFile file = core::ReadCommandLine(c.commandLine);
  EXPECT_EQ(file.path, Expand(c.path));
  EXPECT_EQ(file.mode, c.mode);
  EXPECT_EQ(core::FolderOfPath(file.path), Expand(c.folder));
}

// In TrailingBlankGivesNoMode the blank stays in the path, so the tag no longer matches and the
// mode is None while the folder is still "/a/"; in ShorterThanATag "/z" gives None and the folder
// "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"QuotedFullPath", "\"/home/u/My Show/trip.kvz\"",
                        "/home/u/My Show/trip.kvz", kSlideshow, "/home/u/My Show/"},
        CommandLineCase{"LeadingBlanksBeforeQuote", "   \"/data/links.usl\"", "/data/links.usl",
                        kLinkList, "/data/"},
        CommandLineCase{"BareNameMadeAbsolute", "links.usl", "<cwd>/links.usl", kLinkList,
                        "<cwd>/"},
        CommandLineCase{"MixedCaseTag", "/a/b.KvZ", "/a/b.KvZ", kSlideshow, "/a/"},
        CommandLineCase{"TrailingBlankGivesNoMode", "/a/b.kvz ", "/a/b.kvz ", kNone, "/a/"},
        CommandLineCase{"Empty", "", "", kNone, ""},
        CommandLineCase{"OnlyBlanks", "   ", "", kNone, ""},
        CommandLineCase{"ColonIsOrdinary", "/mnt/c:/show 1/x.kvz", "/mnt/c:/show 1/x.kvz",
                        kSlideshow, "/mnt/c:/show 1/"},
        CommandLineCase{"TextAfterClosingQuoteDropped", "\"/a/b.usl\" --extra", "/a/b.usl",
                        kLinkList, "/a/"},
        CommandLineCase{"UnclosedQuote", "\"/a/b.kvz", "/a/b.kvz", kSlideshow, "/a/"},
        CommandLineCase{"OtherExtension", "/a/picture.jpg", "/a/picture.jpg", kNone, "/a/"},
        CommandLineCase{"ShorterThanATag", "/z", "/z", kNone, "/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
