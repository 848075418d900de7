// The parts loaded on first use (ImageMagick's readers, the media players, the CD drive's
// reading): the program's own modules load; a missing one is an error naming where it was
// looked for, never a crash, and is not looked for again.
#include <gtest/gtest.h>

#include <QString>

#include "platform/module_loader.h"

namespace {

TEST(ModuleLoaderTest, TheProgramsModulesLoad) {
  for (const char* name : {"magick", "media", "cdio", "tiff"}) {
    QString error;
    EXPECT_NE(platform::LoadModule(name, &error), nullptr) << name << ": " << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << name;
  }
}

TEST(ModuleLoaderTest, AMissingModuleIsAnErrorNamingItsFile) {
  QString error;
  EXPECT_EQ(platform::LoadModule("no-such-part", &error), nullptr);
  EXPECT_TRUE(error.contains(QStringLiteral("libslideshow-no-such-part.so")))
      << error.toStdString();
  QString again;
  EXPECT_EQ(platform::LoadModule("no-such-part", &again), nullptr);
  EXPECT_EQ(again, error);
}

}  // namespace
