// The kill camera's director over a recording camera: a plain kill seeks
// back, cuts above the victim, closes up on it for 4.5 s of 1/60 s steps and
// ends the shot; a claimed follow-up cuts to at most 350 units behind the
// shooter and moves over the target when the kill is claimed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/match/KillCameraRig.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A camera that stands where it was last put and records what it is told.
class RecordingRig : public KillCameraRig {
 public:
  void currentPosition(float out[3]) const override {
    for (int i = 0; i < 3; ++i) out[i] = position[i];
  }
  float currentYawRadians() const override { return yawRadians; }
  void setRates(float a, float b, float c) override {
    rates[0] = a;
    rates[1] = b;
    rates[2] = c;
  }
  void jumpTo(const KillCamView_s& view) override {
    ++jumps;
    for (int i = 0; i < 3; ++i) position[i] = view.position[i];
  }

  float position[3] = {0.0f, 0.0f, 0.0f};
  float yawRadians = 0.0f;
  float rates[3] = {0.0f, 0.0f, 0.0f};
  int jumps = 0;
};

class KillCamDirectorTest : public CombatWorldTest {
 protected:
  // The shot of the one kill of the turn: its shots at the times given.
  void chooseShot(Player* shooter, Player* victim, std::initializer_list<std::pair<float, int>> events) {
    manager->turnStartTime = 4992.0f;
    for (const auto& [time, code] : events) {
      manager->playbackTime = time;
      world().recordHit(shooter, victim, code, code == 6 ? 1 : 0);
    }
    manager->playbackTime = 4992.0f;
    ASSERT_TRUE(manager->chooseKillCamShot(1, victim->getId(), true, false));
  }
  KillCamView_s direct(float frameSeconds = kStep) {
    KillCamView_s view;
    view.distance = 1.0f;
    manager->directKillCam(rig, view, frameSeconds);
    return view;
  }

  RecordingRig rig;
};

TEST_F(KillCamDirectorTest, APlainKillCutsAboveTheVictimClosesUpAndEnds) {
  Player* shooter = addUnit(0.0f, 0.0f, 1);
  Player* victim = addUnit(0.0f, 2000.0f, 2);
  chooseShot(shooter, victim, {{3000.0f, 0}});
  // Playback already stands where the seek goes.
  manager->playbackTime = 3000.0f - 1440.0f;

  KillCamView_s view = direct();
  EXPECT_EQ(manager->getKillCamEventIndex(), 2) << "the message and the seek at once, then the shot";
  EXPECT_EQ(rig.jumps, 1);
  ASSERT_TRUE(view.changed);
  EXPECT_FLOAT_EQ(view.position[1], 200.0f);
  EXPECT_FLOAT_EQ(view.position[2], 2000.0f);
  EXPECT_FLOAT_EQ(view.pitchDegrees, 89.9f);
  EXPECT_FLOAT_EQ(rig.rates[0], 2.0f);
  direct();
  EXPECT_EQ(rig.jumps, 1) << "a cut jumps once";

  // The shot's time: the close-up, from afar (the camera 2000 units away).
  manager->playbackTime = 3000.0f;
  rig.position[2] = 0.0f;
  view = direct();
  EXPECT_EQ(manager->getKillCamEventIndex(), 3);
  EXPECT_FLOAT_EQ(view.position[1], 115.0f);
  EXPECT_NEAR(view.pitchDegrees, std::atan(115.0f / 2000.0f) * 57.29578f, 1e-4f);
  EXPECT_FLOAT_EQ(view.yawDegrees, 180.0f) << "from the shooter to the victim";
  EXPECT_FLOAT_EQ(view.distance, 1.0f);

  // Near the victim the camera circles it from 100 units.
  rig.position[2] = 1900.0f;
  rig.yawRadians = 1.0f;
  view = direct();
  EXPECT_FLOAT_EQ(view.distance, 100.0f);
  EXPECT_NEAR(view.yawDegrees, 1.0f * 0.017453292f - 1.5f, 1e-6f);
  EXPECT_NEAR(view.pitchDegrees, std::atan(115.0f / 100.0f) * 57.29578f, 1e-4f);
  EXPECT_FLOAT_EQ(rig.rates[0], 0.35f);

  // 270 steps in all, however the frames fall: 268 single steps stay on
  // the close-up, and a frame of three steps ends the shot.
  for (int i = 0; i < 266; ++i) direct();
  EXPECT_EQ(manager->getKillCamEventIndex(), 3);
  manager->playing = true;
  direct(3.0f * kStep);
  EXPECT_EQ(manager->getKillCamEventIndex(), 5) << "the end is played at once";
  EXPECT_FALSE(manager->playing) << "the end pauses playback";
  EXPECT_FALSE(direct().changed) << "nothing after the end";
}

TEST_F(KillCamDirectorTest, AFollowUpCutsAtMost350BehindTheShooterThenGoesOverTheTarget) {
  Player* shooter = addUnit(0.0f, 0.0f, 1);
  Player* victim = addUnit(0.0f, 2000.0f, 2);
  // A shot, an open kill of kind 1, another shot.
  chooseShot(shooter, victim, {{1000.0f, 0}, {1200.0f, 6}, {1500.0f, 2}});
  manager->playbackTime = 1500.0f - 1440.0f;
  KillCamView_s view = direct();
  EXPECT_EQ(manager->getKillCamEventIndex(), 2);
  EXPECT_EQ(rig.jumps, 1);
  EXPECT_FLOAT_EQ(view.position[0], 0.0f);
  EXPECT_FLOAT_EQ(view.position[2], -350.0f);
  EXPECT_FLOAT_EQ(view.position[1], 115.0f);
  EXPECT_FLOAT_EQ(view.yawDegrees, 180.0f);

  manager->playbackTime = 1200.0f;
  view = direct();
  EXPECT_EQ(manager->getKillCamEventIndex(), 3);
  EXPECT_FLOAT_EQ(view.position[2], 2000.0f - 0.35f * 2000.0f);
  EXPECT_FLOAT_EQ(rig.rates[0], 0.85f);
  EXPECT_FLOAT_EQ(rig.rates[1], 0.85f);
}

}  // namespace
