#include "app/TimeStep.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
  std::uint32_t elapsed;
  std::int32_t timeAdvance;
  float timeScale;
  std::uint32_t step;
};

TEST(TimeStep, ElapsedTimeIsClampedTo1024) {
  EXPECT_EQ(clampElapsedMs(5000), 1024u);
  EXPECT_EQ(clampElapsedMs(1024), 1024u);
  EXPECT_EQ(clampElapsedMs(33), 33u);
}

TEST(TimeStep, SimulationStep) {
  const StepCase cases[] = {
      {1024, 0, 1.0f, 1024},  // a clamped stall
      {500, 16, 1.0f, 16},    // a fixed advance ignores the elapsed time
      {0, 16, 0.0f, 16},      // ... and the scale
      {33, 0, 0.5f, 16},      // scaled and cut toward zero
      {33, 0, 2.0f, 66},
      {33, 0, 0.0f, 0},
      {33, 0, -1.0f, 0},  // a negative scale stops time instead of wrapping
      {33, -5, 1.0f, 0},  // so does a negative advance
      {1024, 0, 1e30f, 0x7FFFFFFF},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(simulationStepMs(c.elapsed, c.timeAdvance, c.timeScale), c.step)
        << c.elapsed << " ms, advance " << c.timeAdvance << ", scale " << c.timeScale;
  }
}

TEST(FrameRateStats, PublishesSmoothedRatesAfterTheFirstDisplayPoint) {
  FrameRateStats_c stats;
  EXPECT_FALSE(stats.Frame(10.0, 0.0));
  bool shown = false;
  double real = 10.0;
  double counter = 0.0;
  // 20 ms frames of real time, 10 ms of game time.
  for (int i = 0; i < 100 && !shown; ++i) {
    real += 0.02;
    counter += 0.01;
    shown = stats.Frame(real, counter);
  }
  ASSERT_TRUE(shown);
  EXPECT_GT(real, 10.75);
  // The smoothing starts from zero, so the rates lie above the true ones.
  EXPECT_GT(stats.GetRealRate(), 50.0);
  EXPECT_GT(stats.GetVirtualRate(), stats.GetRealRate());
}

}  // namespace
