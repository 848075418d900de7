// Work held back until a window is on the screen: it runs after the first paint of a shown
// widget, never before it, and a hidden widget painted into a picture does not count.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QWidget>

#include "platform/events.h"
#include "platform/first_paint.h"
#include "tests/support/wait.h"

namespace {

// Records at each paint whether the held-back work had already run.
class PaintWitness : public QWidget {
 public:
  explicit PaintWitness(const bool& ran) : ran_(ran) { resize(80, 60); }
  QList<bool> ranAtPaint;

 protected:
  void paintEvent(QPaintEvent*) override { ranAtPaint.append(ran_); }

 private:
  const bool& ran_;
};

TEST(FirstPaintTest, TheWorkComesAfterTheFirstPaintOfAShownWindowOnly) {
  bool ran = false;
  platform::RunAfterFirstPaint([&ran] { ran = true; });
  platform::ProcessPendingEvents();
  EXPECT_FALSE(ran) << "no window has painted yet";

  // A hidden window painted into a picture is not on the screen.
  PaintWitness hidden(ran);
  QImage picture(80, 60, QImage::Format_RGB32);
  hidden.render(&picture);
  ASSERT_EQ(hidden.ranAtPaint.size(), 1);
  platform::ProcessPendingEvents();
  EXPECT_FALSE(ran) << "a hidden window's paint counted";

  PaintWitness window(ran);
  window.show();
  ASSERT_TRUE(test_support::WaitFor([&] { return !window.ranAtPaint.isEmpty(); }));
  EXPECT_FALSE(window.ranAtPaint.first()) << "the work came before the first frame";
  ASSERT_TRUE(test_support::WaitFor([&] { return ran; }));
}

TEST(FirstPaintTest, EachCallWaitsOnItsOwnAndRunsOnce) {
  int first = 0, second = 0;
  platform::RunAfterFirstPaint([&first] { ++first; });
  platform::RunAfterFirstPaint([&second] { ++second; }, 20);
  bool unused = false;
  PaintWitness window(unused);
  window.show();
  ASSERT_TRUE(test_support::WaitFor([&] { return first == 1 && second == 1; }));
  window.update();
  ASSERT_TRUE(test_support::WaitFor([&] { return window.ranAtPaint.size() >= 2; }));
  platform::ProcessPendingEvents();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
