// The media libraries (some 50 MB) are started ahead only for a slide list that holds a
// movie: a show of pictures keeps the memory, whichever way its names entered the list.
#include <gtest/gtest.h>

#include <functional>

#include "core/lists.h"
#include "core/state.h"
#include "platform/mediaplayer.h"

namespace {

// A way of putting names into a list model. Each test runs once per way, so the warm-up must be
// asked for by every path that adds rows, not by one path alone.
struct WayIn {
  const char* name;
  std::function<void(platform::ListBoxModel&, const QStringList&)> put;
};

class MediaWarmUp : public ::testing::TestWithParam<WayIn> {
 protected:
  void SetUp() override { core::ResetAllState(); }
  void TearDown() override { core::ResetAllState(); }
};

TEST_P(MediaWarmUp, IsAskedForOnlyWhenAMovieEntersTheSlideList) {
  platform::ListBoxModel& slides = core::SlideListPaths();
  const int before = platform::MediaWarmUpRequests();
  GetParam().put(slides, {"/p/a.jpg", "/p/b.png", "/p/c.bmp"});
  EXPECT_EQ(platform::MediaWarmUpRequests(), before) << "pictures only";
  core::SoundEditorList().Insert(0, "/s/clip.mp4");
  EXPECT_EQ(platform::MediaWarmUpRequests(), before) << "not the slide list";
  GetParam().put(slides, {"/p/d.jpg", "/m/trip.MP4"});
  EXPECT_EQ(platform::MediaWarmUpRequests(), before + 1) << "a movie among the slides";
  int asked = before + 1;
  for (const char* movie : {"/m/a.wmv", "/m/b.Mov", "/m/c.avi"}) {
    GetParam().put(slides, {movie});
    EXPECT_EQ(platform::MediaWarmUpRequests(), ++asked) << movie;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MediaWarmUp,
    ::testing::Values(
        WayIn{"Insert",
              [](platform::ListBoxModel& l, const QStringList& names) {
                for (const QString& n : names) l.Insert(l.Count(), n);
              }},
        WayIn{"InsertMany", [](platform::ListBoxModel& l,
                               const QStringList& names) { l.InsertMany(l.Count(), names); }},
        WayIn{"Reset", [](platform::ListBoxModel& l, const QStringList& names) { l.Reset(names); }},
        WayIn{"Set",
              [](platform::ListBoxModel& l, const QStringList& names) {
                // Set only replaces rows, so an empty list first gets one picture, which asks for
                // nothing. Each name is then written over row 0, so only the last one stays.
                if (l.Count() == 0) l.Reset({"/p/first.jpg"});
                for (const QString& n : names) l.Set(0, n);
              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
