/*
 * Tests values that move smoothly towards a target, and the global list that updates them once per
 * frame. A value enters the list when it gets a distant target and leaves it when it settles or
 * snaps, so the tests check list membership along with the numbers. Some call Update on a value
 * directly, others go through updateAllUpdatables. Both pass two times, and a value's rate setting
 * decides which one it follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/components/SoftenedValue.h"
#include "engine/components/Updatable.h"
#include "engine/core/math/ViewMath.h"

namespace {

constexpr float kPi = 3.14159265f;

// Walks the whole list and compares addresses, so it finds this very object and not an equal one.
bool inList(const qvl::Updatable_c* updatable) {
  auto& list = qvl::getUpdatableList();
  for (auto* node = list.First(); node; node = list.Next(node)) {
    if (node->Object() == updatable) return true;
  }
  return false;
}

TEST(SoftenedFloat, NewValueIsSettledAndNearTargetsKeepItOut) {
  qvl::SoftenedFloat_c value;
  EXPECT_TRUE(value.IsSettled());
  EXPECT_FALSE(inList(&value));
  // So close to the current value that it is taken over at once, without entering the list.
  value.SetTarget(0.000005f, false);
  EXPECT_FALSE(inList(&value));
  EXPECT_EQ(value.GetCurrent(), 0.000005f);
  value.SetTarget(1.0f, false);
  EXPECT_TRUE(inList(&value));
  EXPECT_FALSE(value.IsSettled());
  value.Update(0, 0);  // no time passes: nothing changes
  // By default the first time counts, so the 5 in second place has no effect.
  value.Update(-1, 5);
  EXPECT_EQ(value.GetCurrent(), 0.000005f);
}

TEST(SoftenedFloat, SettlesExactlyOnTheTargetWithoutOvershoot) {
  qvl::SoftenedFloat_c value;
  value.SetTarget(1.0f, false);
  int frames = 0;
  // The frame limit ends the test if the value never settles.
  while (!value.IsSettled() && frames < 10000) {
    qvl::updateAllUpdatables(0.03f, 0.0f);
    EXPECT_LE(value.GetCurrent(), 1.0f);
    ++frames;
  }
  EXPECT_TRUE(value.IsSettled());
  EXPECT_EQ(value.GetCurrent(), 1.0f);
  EXPECT_FALSE(inList(&value));
  // Rules out a value that simply jumps to its target.
  EXPECT_GT(frames, 10);
}

TEST(SoftenedFloat, NegativeRateIsZeroAndZeroRateDoesNotMove) {
  qvl::SoftenedFloat_c value;
  value.SetRate(-3.0f, true);
  EXPECT_EQ(value.GetRate(), 0.0f);
  value.SetTarget(2.0f, false);
  for (int i = 0; i < 10; ++i) value.Update(0.03f, 0);
  EXPECT_EQ(value.GetCurrent(), 0.0f);
  // With a rate of zero it never arrives, so it stays listed and unsettled.
  EXPECT_TRUE(inList(&value));
}

TEST(SoftenedFloat, SecondTimeIsUsedWhenAsked) {
  qvl::SoftenedFloat_c value;
  // False selects the second time, so the 0.5 passed first below moves nothing.
  value.SetRate(0.5f, false);
  value.SetTarget(1.0f, false);
  value.Update(0.5f, 0.0f);
  EXPECT_EQ(value.GetCurrent(), 0.0f);
  value.Update(0.0f, 0.5f);
  EXPECT_GT(value.GetCurrent(), 0.0f);
}

TEST(SoftenedPosition, SettlesOnItsTarget) {
  qvl::SoftenedPosition_c position;
  EXPECT_FALSE(inList(&position));
  position.SetTarget({3, -1, 2}, false);
  EXPECT_TRUE(inList(&position));
  for (int i = 0; i < 1000 && !position.IsSettled(); ++i) qvl::updateAllUpdatables(0.03f, 0);
  EXPECT_TRUE(position.IsSettled());
  EXPECT_EQ(position.GetCurrent().x, 3.0f);
  EXPECT_EQ(position.GetCurrent().y, -1.0f);
  EXPECT_EQ(position.GetCurrent().z, 2.0f);
  EXPECT_FALSE(inList(&position));
  // True snaps: the value is there at once and stays out of the list.
  position.SetTarget({9, 9, 9}, true);
  EXPECT_EQ(position.GetCurrent().x, 9.0f);
  EXPECT_FALSE(inList(&position));
}

TEST(SoftenedDirection, TurnsTheShortWayRound) {
  qvl::SoftenedDirection_c direction;
  const float from = 170.0f * kPi / 180.0f;
  const float to = -170.0f * kPi / 180.0f;
  direction.SetTarget(qvl::directionFromYawPitch(from, 0), true);
  EXPECT_FALSE(inList(&direction));
  // From 170 to -170 degrees the target yaw is kept as 190, which is 20 degrees on. Wrapped back
  // to -170, it would send the turn the long way round.
  direction.SetTarget(qvl::directionFromYawPitch(to, 0), false);
  EXPECT_TRUE(inList(&direction));
  // The target yaw lies 20 degrees on, not 340 degrees back.
  EXPECT_NEAR(direction.GetTargetAngles().y - direction.GetCurrentAngles().y, 20.0f * kPi / 180.0f,
              1e-4f);
  for (int i = 0; i < 300; ++i) direction.Update(0.03f, 0);
  EXPECT_NEAR(direction.GetCurrentAngles().y, from + 20.0f * kPi / 180.0f, 1e-3f);
  EXPECT_TRUE(inList(&direction));  // a direction settles only by snapping
  direction.SetTarget({0, 0, 1}, true);
  EXPECT_FALSE(inList(&direction));
}

// Takes itself out of the list when it is updated.
class OneShot : public qvl::Updatable_c {
 public:
  explicit OneShot(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
  // Removes the node the walk is standing on, so the walk must not depend on it afterwards.
  void Update(float, float) override {
    m_log->push_back(m_id);
    Deactivate();
  }

 private:
  std::vector<int>* m_log;
  int m_id;
};

TEST(Updatable, DeactivatingInsideUpdateKeepsTheWalkGoing) {
  // Declared before the three objects, which hold a pointer to it, so it outlives them.
  std::vector<int> log;
  OneShot a(&log, 1);
  OneShot b(&log, 2);
  OneShot c(&log, 3);
  EXPECT_TRUE(a.IsActive());
  qvl::updateAllUpdatables(0.016f, 0.016f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  qvl::updateAllUpdatables(0.016f, 0.016f);
  // All three took themselves out in the first walk, so the second one adds nothing.
  EXPECT_EQ(log.size(), 3u);
  b.Activate();
  // A second activation must not list the object twice, or the log would end in 2, 2.
  b.Activate();
  qvl::updateAllUpdatables(0.016f, 0.016f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 2}));
}

}  // namespace
