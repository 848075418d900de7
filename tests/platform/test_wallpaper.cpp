// The wallpaper through each desktop's own tool, told apart by XDG_CURRENT_DESKTOP; fake
// tools on PATH record what they were asked, and a made-up process list stands for the
// desktop shells that run, so that no shell of the machine or of another test process counts.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/wallpaper.h"
#include "tests/support/fake_tools.h"

namespace {

// A process list of the given names, in /proc's layout, for as long as it lives.
class MadeUpProcesses {
 public:
  explicit MadeUpProcesses(const QStringList& names) {
    int pid = 100;
    QDir(dir_.path()).mkdir(QStringLiteral("self"));  // not a process: no number
    for (const QString& name : names) {
      const QString folder = dir_.filePath(QString::number(pid++));
      QDir().mkdir(folder);
      QFile comm(folder + QStringLiteral("/comm"));
      if (!comm.open(QIODevice::WriteOnly) || comm.write(name.toUtf8() + '\n') < 0 || !comm.flush())
        ADD_FAILURE() << "cannot write " << comm.fileName().toStdString();
    }
    platform::SetProcessListForTests(dir_.path());
  }
  ~MadeUpProcesses() { platform::SetProcessListForTests(QString()); }

 private:
  QTemporaryDir dir_;
};

TEST(Wallpaper, EachDesktopIsAskedThroughItsOwnTool) {
  const MadeUpProcesses noShell({QStringLiteral("bash"), QStringLiteral("sleep")});
  QTemporaryDir dir;
  const QString picture = dir.filePath("wallp.bmp");
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP"));
  const QString uri = QUrl::fromLocalFile(picture).toString();
  struct Case {
    const char* desktop;
    QStringList calls;
  };
  const std::vector<Case> cases = {
      {"GNOME",
       {"gsettings set org.gnome.desktop.background picture-uri " + uri,
        "gsettings set org.gnome.desktop.background picture-uri-dark " + uri}},
      {"ubuntu:GNOME",
       {"gsettings set org.gnome.desktop.background picture-uri " + uri,
        "gsettings set org.gnome.desktop.background picture-uri-dark " + uri}},
      {"X-Cinnamon",
       {"gsettings set org.cinnamon.desktop.background picture-uri " + uri,
        "gsettings set org.cinnamon.desktop.background picture-uri-dark " + uri}},
      {"MATE", {"gsettings set org.mate.background picture-filename " + picture}},
      {"XFCE",
       {"xfconf-query -c xfce4-desktop -l",
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor0/workspace0/last-image -s " +
            picture,
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor1/workspace0/last-image -s " +
            picture}},
      {"KDE", {"plasma-apply-wallpaperimage " + picture}},
      {"LXDE", {"pcmanfm --set-wallpaper " + picture}},
      {"", {"plasma-apply-wallpaperimage " + picture}},  // unknown: the first tool present
  };
  test_support::FakeTools tools;
  for (const char* tool : {"gsettings", "plasma-apply-wallpaperimage", "pcmanfm"}) tools.Add(tool);
  tools.Add("xfconf-query", 0,
            "/backdrop/screen0/monitor0/workspace0/color-style\n"
            "/backdrop/screen0/monitor0/workspace0/last-image\n"
            "/backdrop/screen0/monitor1/workspace0/last-image\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    tools.ClearCalls();
    test_support::FakeTools::SetDesktop(c.desktop);
    EXPECT_EQ(platform::SetWallpaper(picture, true), 1);
    EXPECT_EQ(tools.Calls(), c.calls);
  }
}

TEST(Wallpaper, ARefusingToolOrNoToolGivesZero) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("wallp.bmp");
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP"));
  test_support::FakeTools tools;
  test_support::FakeTools::SetDesktop("KDE");
  EXPECT_EQ(platform::SetWallpaper(picture, true), 0);  // no tool at all
  tools.Add("plasma-apply-wallpaperimage", 1);
  EXPECT_EQ(platform::SetWallpaper(picture, false), 0);
  EXPECT_EQ(tools.Calls().size(), 1u);
  // A missing picture never reaches the tool.
  tools.ClearCalls();
  EXPECT_EQ(platform::SetWallpaper(dir.filePath("none.bmp"), true), 0);
  EXPECT_TRUE(tools.Calls().empty());
}

// A session that does not name its desktop: the desktop shell that runs chooses the tool,
// ahead of the first tool installed; a shell whose tool is missing gives way.
TEST(Wallpaper, TheRunningDesktopShellChoosesTheToolWhenTheSessionNamesNone) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("w.bmp");
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP"));
  struct Case {
    QStringList processes;
    QStringList tools;
    QString firstCall;
  };
  const QStringList everyTool = {"plasma-apply-wallpaperimage", "xfconf-query", "pcmanfm",
                                 "gsettings"};
  const std::vector<Case> cases = {
      {{"bash", "xfdesktop"}, everyTool, "xfconf-query -c xfce4-desktop -l"},
      {{"plasmashell", "lxpanel"},
       {"xfconf-query", "pcmanfm", "gsettings"},
       "pcmanfm --set-wallpaper " + picture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processes.join(u' ').toStdString());
    test_support::FakeTools tools;
    for (const QString& tool : c.tools)
      tools.Add(tool, 0, "/backdrop/screen0/monitor0/workspace0/last-image\n");
    test_support::FakeTools::SetDesktop("");
    const MadeUpProcesses shells(c.processes);
    EXPECT_EQ(platform::SetWallpaper(picture, true), 1);
    ASSERT_FALSE(tools.Calls().isEmpty());
    EXPECT_EQ(tools.Calls()[0], c.firstCall);
  }
}

}  // namespace
