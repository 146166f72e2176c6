/*
 * Exercises what the timed effects have in common: ending once, a clock that runs at a rate, smoke
 * puffs made from a seeded generator, and small matrix and handle helpers. The fixture's emit
 * starts a fresh generator from the seed, opens the mesh, lets the puffs fill it and closes it
 * again. The puff tests then replay the same draws from a second generator, so they hold only
 * while Emit takes its random numbers in the same number and order. Chosen ages decide which puffs
 * count as born, alive or gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/graphics/GeneratedMesh.h"
#include "game/presentation/effects/EffectOperations.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/PuffEmitter.h"
#include "game/presentation/effects/SmoulderPuffs.h"
#include "game/presentation/effects/TimedEffect.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

// A timed effect that notes its ends.
class NotedTimedEffect : public TimedEffect_c {
 public:
  // The log is borrowed and must outlive the effect, so the tests pass the fixture's log and not a
  // local one.
  explicit NotedTimedEffect(std::vector<std::string>* log) : m_log(log) {}
  // Notes the release before it kills, so one release leaves "release" and then, through OnKill,
  // "kill" in the log.
  void OnRelease() override {
    m_log->push_back("release");
    Kill();
  }
  void OnKill() override { m_log->push_back("kill"); }
  // Sets the base's fields directly; until m_running is set, Tick leaves the clock at 0.
  void Run(float rate) {
    m_running = 1;
    m_rate = rate;
  }

 private:
  std::vector<std::string>* m_log;
};

// Every puff is born at the same point.
class PointEmitter : public PuffEmitter_c {
 public:
  // Takes nothing from the generator it is given, so placing a puff cannot shift the sequence the
  // tests replay.
  bool GetPuffPosition(qvl::Random_c& /*random*/, float /*age*/, qvl::Vector3_s& out) override {
    out = qvl::Vector3_s{10.0f, 0.0f, 20.0f};
    ++asked;
    return true;
  }
  int asked = 0;
};

class EffectFamilyTest : public EffectTest {
 protected:
  void emit(SmoulderPuffs_c& puffs, std::int32_t count, std::uint32_t seed,
            const PuffParameters_s& parameters, float age) {
    qvl::Random_c random(seed, 0);
    mesh.Begin(true);
    puffs.Emit(mesh, count, random, parameters, emitter, age);
    mesh.End();
  }

  qvl::GeneratedMesh_c mesh;
  PointEmitter emitter;
  std::vector<std::string> log;
};

TEST_F(EffectFamilyTest, ReleasingTwiceOrKillingAReleasedEffectEndsItOnce) {
  qvl::VfxHandle_c handle;
  auto* effect = show(new NotedTimedEffect(&log), handle);
  // A second handle to the same effect: the release goes through this one, yet the first must be
  // empty afterwards too, because the effect itself has ended.
  qvl::VfxHandle_c owner(handle);
  releaseOwnedEffect(owner);
  EXPECT_TRUE(owner.IsEmpty());
  effect->Release();
  effect->Kill();
  EXPECT_EQ(log, (std::vector<std::string>{"release", "kill"}));
  EXPECT_TRUE(handle.IsEmpty());
  releaseOwnedEffect(handle);  // an empty handle lets nothing go
}

TEST_F(EffectFamilyTest, ATimedEffectsClockRunsAtItsRateOnlyOnceStarted) {
  qvl::VfxHandle_c handle;
  auto* effect = show(new NotedTimedEffect(&log), handle);
  effect->Tick(0.5f);
  EXPECT_EQ(effect->GetClock(), 0.0f);
  effect->Run(2.0f);
  // The half second before the start is not caught up: only this one counts, 0.5 s at rate 2
  // giving 1.0.
  effect->Tick(0.5f);
  EXPECT_FLOAT_EQ(effect->GetClock(), 1.0f);
  EXPECT_FLOAT_EQ(effect->GetAge(), 1.0f);
}

TEST_F(EffectFamilyTest, PuffsAreDrawnInDelayOrderFromTheirDrawsInTheFixedOrder) {
  SmoulderPuffs_c puffs;
  // Read in pairs of lowest and highest: lifetime 1 to 5, size 7 to 12, rise 5.5 to 8, spin -0.1
  // to 0; then the window of 10 and the delay, 0 to 2.5.
  const PuffParameters_s parameters{1.0f, 5.0f, 7.0f, 12.0f, 5.5f, 8.0f, -0.1f, 0.0f, 10.0f,
                                    0.0f, 2.5f};
  emit(puffs, 12, 77u, parameters, 100.0f);

  qvl::Random_c random(77u, 0);
  std::vector<SmoulderPuffs_c::Puff_s> expected;
  for (int i = 0; i < 12; ++i) {
    SmoulderPuffs_c::Puff_s puff{};
    // The order of these five draws is the contract: taking lifetime before delay, say, would give
    // each field another field's number.
    puff.delay = random.NextFloatBetween(0.0f, 2.5f);
    const float lifetime = random.NextFloatBetween(1.0f, 5.0f);
    // A puff must end within the window. Here the cut never bites, since the latest delay of 2.5
    // leaves 7.5 and no lifetime is above 5.
    puff.lifetime = std::min(10.0f - puff.delay, lifetime);
    puff.size = random.NextFloatBetween(7.0f, 12.0f);
    puff.rise = random.NextFloatBetween(5.5f, 8.0f);
    puff.spin = random.NextFloatBetween(-0.1f, 0.0f);
    expected.push_back(puff);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.delay < b.delay; });
  // The list may be longer than the count asked for, so only its first twelve entries are
  // compared.
  ASSERT_GE(puffs.GetPuffs().size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(puffs.GetPuffs()[i].delay, expected[i].delay);
    EXPECT_EQ(puffs.GetPuffs()[i].lifetime, expected[i].lifetime);
    EXPECT_EQ(puffs.GetPuffs()[i].size, expected[i].size);
    EXPECT_EQ(puffs.GetPuffs()[i].spin, expected[i].spin);
  }
  // At age 100 every puff is born and long gone.
  EXPECT_EQ(emitter.asked, 12);
  // A position was asked for each of the twelve although none is alive: the last possible end is
  // 2.5 + 5 = 7.5.
  EXPECT_EQ(puffs.GetDrawnCount(), 0);
}

TEST_F(EffectFamilyTest, EqualDelaysKeepTheirDrawOrder) {
  SmoulderPuffs_c puffs;
  // One delay for all: the sort keeps the sizes in the order drawn.
  const PuffParameters_s parameters{2.0f, 2.0f, 1.0f, 9.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f,
                                    1.0f, 1.0f};
  emit(puffs, 6, 5u, parameters, 1.5f);
  qvl::Random_c random(5u, 0);
  for (int i = 0; i < 6; ++i) {
    // Skips delay and lifetime, and below rise and spin. A range with equal ends still uses up its
    // draw, so leaving out a skip would misplace every later size.
    random.Next();
    random.Next();
    EXPECT_EQ(puffs.GetPuffs()[i].size, random.NextFloatBetween(1.0f, 9.0f));
    random.Next();
    random.Next();
  }
  EXPECT_EQ(puffs.GetDrawnCount(), 6);
}

TEST_F(EffectFamilyTest, APuffWithoutLifeIsNeverDrawn) {
  SmoulderPuffs_c puffs;
  // Delays beyond the window leave lifetimes below 0; a window equal to the
  // delay leaves exactly 0. Neither may be drawn (the fade divides by it).
  for (const float window : {1.0f, 2.0f}) {
    const PuffParameters_s parameters{1.0f, 3.0f, 7.0f, 12.0f, 0.0f, 1.0f, 0.0f, 0.0f, window,
                                      2.0f, 2.0f};
    // Age 2 is the very moment of birth, where a puff with no life has run 0 of 0; the later ages
    // come after its end.
    for (const float age : {2.0f, 2.5f, 4.0f}) {
      emit(puffs, 8, 3u, parameters, age);
      EXPECT_EQ(puffs.GetDrawnCount(), 0) << "window " << window << " age " << age;
    }
  }
}

TEST_F(EffectFamilyTest, APuffFadesInAndOutOverItsLife) {
  effects->SetCamera(qvl::Vector3_s{0.0f, 1.0f, 0.0f}, qvl::Vector3_s{0.0f, 0.0f, 1.0f},
                     qvl::Vector3_s{0.0f, 0.0f, -100.0f});
  SmoulderPuffs_c puffs;
  // With a rise of 2 and an age of 0.5 the centre stands at 1, and half the size of 10 puts the
  // top at 6.
  const PuffParameters_s parameters{4.0f, 4.0f, 10.0f, 10.0f, 2.0f, 2.0f, 0.0f, 0.0f, 10.0f,
                                    0.0f, 0.0f};
  emit(puffs, 1, 1u, parameters, 0.5f);
  EXPECT_EQ(puffs.GetDrawnCount(), 1);
  // Rises with its age, half its size above its centre, 3 units towards
  // the camera.
  EXPECT_FLOAT_EQ(mesh.GetTotalMax().y, 1.0f + 5.0f);
  EXPECT_FLOAT_EQ(mesh.GetTotalMax().z, 20.0f - 3.0f);
  // Born at 0 with a life of 4, the puff is over by 4.5.
  emit(puffs, 1, 1u, parameters, 4.5f);
  EXPECT_EQ(puffs.GetDrawnCount(), 0);
}

TEST(EffectOperationsTest, MatricesOfTheFamily) {
  qvl::AffineMatrix_s rotation;
  makeRotationY(rotation, 1.5707963f);
  // Row 3 holds the translation and row 0 is where the X axis lands: a quarter turn about Y takes
  // X to minus Z, and Z to X.
  EXPECT_NEAR(rotation.m[0][2], -1.0f, 1e-6f);
  EXPECT_NEAR(rotation.m[2][0], 1.0f, 1e-6f);
  EXPECT_EQ(rotation.m[3][0], 0.0f);

  qvl::AffineMatrix_s moved;
  moved.m[3][0] = 5.0f;
  qvl::Matrix33_s turn;
  buildRotationFromQuaternion(turn, qvl::Quaternion_s{0.0f, 0.70710678f, 0.0f, 0.70710678f});
  // Replaces the rotation only; the offset of 5 set before has to survive.
  setAffineRotation(moved, turn);
  EXPECT_NEAR(moved.m[0][2], -1.0f, 1e-6f);
  EXPECT_EQ(moved.m[3][0], 5.0f);

  qvl::AffineMatrix_s scale;
  makeScaleMatrix(scale, qvl::Vector3_s{2.0f, 3.0f, 4.0f});
  EXPECT_EQ(scale.m[1][1], 3.0f);
  EXPECT_EQ(scale.m[0][1], 0.0f);

  int value = 4;
  int* from = &value;
  int* to = nullptr;
  // The source is cleared as the target takes the pointer, so the two never hold it at once.
  moveHandle(to, from);
  EXPECT_EQ(to, &value);
  EXPECT_EQ(from, nullptr);
}

}  // namespace
