/*
 * Checks how a control moves its local time through a clip and how easing changes its weight. The
 * clips carry only a duration, as stepping needs no frames. A step can wrap, or stop at the end
 * once the cycle limit is met, and it counts the crossings in each direction.
 */
#include "platform/animkit/Control.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlTest, SteppingWrapsClampsAndCountsCycles) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  // Landing exactly on the end counts as a wrap: speed 2 for 0.5 seconds gives time 0 and one
  // overflow. With 0.25 cropped from both ends the range is 0.25 to 0.75, so 0.25 + 0.6 = 0.85
  // wraps to 0.35.
  const struct {
    int cycleLimit;
    float speed, cropStart, cropEnd, dt, time;
    int overflows, underflows;
  } cases[] = {
      {-1, 1.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0, 0},  {-1, 1.0f, 0.0f, 0.0f, 2.5f, 0.5f, 2, 0},
      {-1, -1.0f, 0.0f, 0.0f, 0.25f, 0.75f, 0, 1}, {-1, 2.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1, 0},
      {1, 1.0f, 0.0f, 0.0f, 2.5f, 1.0f, 1, 0},     {1, -1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0, 1},
      {-1, 1.0f, 0.25f, 0.25f, 0.6f, 0.35f, 1, 0}, {1, 1.0f, 0.0f, 0.5f, 0.75f, 0.5f, 1, 0},
  };
  for (const auto& c : cases) {
    animkit::Control control(&clip, nullptr);
    control.cycleLimit = c.cycleLimit;
    control.speed = c.speed;
    control.cropStart = c.cropStart;
    control.cropEnd = c.cropEnd;
    control.localTime = c.cropStart;
    control.step(c.dt);
    EXPECT_NEAR(control.localTime, c.time, 1e-5f) << c.cycleLimit << " " << c.speed << " " << c.dt;
    EXPECT_EQ(control.overflowCount, c.overflows);
    EXPECT_EQ(control.underflowCount, c.underflows);
    // Reaching the cycle limit also sets the speed to 0, so later steps leave the time alone.
    const bool stopped = c.cycleLimit == 1 && (c.overflows != 0 || c.underflows != 0);
    EXPECT_EQ(control.speed, stopped ? 0.0f : c.speed);
  }
}

TEST(ControlTest, EasingScalesTheWeight) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  animkit::Control control(&clip, nullptr);
  control.masterWeight = 0.5f;
  control.easeOut(0.5f);
  control.step(0.25f);
  // Halfway through the ease the factor is 0.5, on top of the master weight of 0.5.
  EXPECT_FLOAT_EQ(control.weight(), 0.25f);
  control.step(1.0f);
  EXPECT_FLOAT_EQ(control.weight(), 0.0f);
  // An ease of zero length takes effect at once, without a step.
  control.easeIn(0.0f);
  EXPECT_FLOAT_EQ(control.weight(), 0.5f);
}

TEST(ControlTest, CycleCountsHoldAtTheLargestInt) {
  animkit::Clip clip;
  clip.duration = 1.0f;
  for (const float speed : {1.0f, -1.0f}) {
    animkit::Control control(&clip, nullptr);
    control.overflowCount = 2000000000;
    control.underflowCount = 2000000000;
    control.speed = speed;
    // Three billion cycles on top of two billion exceed an int, so the count must stop at its
    // maximum instead of wrapping negative.
    control.step(3e9f);
    EXPECT_EQ(speed > 0 ? control.overflowCount : control.underflowCount, 2147483647) << speed;
  }
}

}  // namespace
