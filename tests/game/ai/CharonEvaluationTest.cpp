// Judging a pairing of candidates by simulating the turn in a copy of the
// planner's world: the crowding penalty, the running scores and the movement
// bonus, and the live match left as it was.
#include <gtest/gtest.h>

#include "game/ai/AIType.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/ai/PlannerTestSupport.h"

namespace {

// Each test fills the planning world and the candidate lists, then evaluates the first candidates.
// The outcome comes back in three places: the returned score, the running score kept with the
// candidate, and the bonus written through the pointer.
class CharonEvaluationTest : public PlannerTest {
 protected:
  // Team 2's units at the starts, each with the one candidate that walks
  // it to its end.
  void placeTeam2(const std::vector<Vec2>& starts, const std::vector<Vec2>& ends) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      Player* unit = addUnit(planning, starts[i].x, starts[i].y, 2);
      team2.push_back(candidates(*unit, {walkPlan(starts[i], ends[i])}));
    }
  }
  float evaluate(float* bonus) {
    return charon->evaluateCombination(planning, team1, team2, 0, 0, kill, 0, bonus);
  }

  // Kept apart from world(), the live match, so that a test can tell a change in one from a change
  // in the other.
  WorldState planning;
  CandidateList team1;
  CandidateList team2;
  AIObjective kill;
};

TEST_F(CharonEvaluationTest, TheCrowdingPenaltyIsGivenOnce) {
  struct Case {
    const char* what;
    std::vector<Vec2> ends;
    float expected;
  };
  // The limit lies between 17 and 18 units. In the second case all three pairs are crowded, at 5,
  // 5 and about 7.1 apart, yet the penalty stays at -10 and does not become -30.
  const Case cases[] = {
      {"two plans end 17 apart", {{300, 300}, {317, 300}, {600, 600}}, -10.0f},
      {"three plans end on one spot", {{300, 300}, {305, 300}, {300, 305}}, -10.0f},
      {"18 apart is not crowded", {{300, 300}, {318, 300}, {600, 600}}, 0.0f},
  };
  for (const Case& c : cases) {
    planning.clearUnits();
    team2.clear();
    placeTeam2({{100, 100}, {100, 200}, {100, 300}}, c.ends);
    float bonus = 0.0f;
    EXPECT_FLOAT_EQ(evaluate(&bonus), c.expected) << c.what;
  }
}

TEST_F(CharonEvaluationTest, CrowdingAndMovementAreJudgedOnlyWithTheBonusAsked) {
  // Both plans end on one spot, which would cost 10 if a bonus were asked for.
  placeTeam2({{100, 100}, {100, 200}}, {{300, 300}, {300, 300}});
  EXPECT_FLOAT_EQ(evaluate(nullptr), 0.0f);
}

TEST_F(CharonEvaluationTest, ASurvivorKeepsNoDeathAndAStillUnitLosesATenth) {
  struct Case {
    const char* what;
    Vec2 end;
    float moveBonus;
    float expectedRunning;
    float expectedBonus;
  };
  AIType hunter;
  hunter.distanceMovedBonus = 0.2f;
  hunter.distanceMaxMove = 250.0f;
  // A walk of 125 out of 250 earns 0.2 x 0.5 = 0.1, and one of 400 is capped at 0.2. A walk of
  // only 2 counts as staying: the running score drops by 0.2, and the bonus is -0.05 + 0.0016 =
  // -0.0484.
  const Case cases[] = {
      {"moves half the full distance", {225, 100}, 0.2f, 0.0f, 0.1f},
      {"moves beyond the full distance", {500, 100}, 0.2f, 0.0f, 0.2f},
      {"stays on its spot", {102, 100}, 0.2f, -0.2f, -0.05f + 0.2f * 2.0f / 250.0f},
      {"stays, no distance bonus", {102, 100}, 0.0f, -0.2f, -0.05f},
  };
  for (const Case& c : cases) {
    hunter.distanceMovedBonus = c.moveBonus;
    charon->setAIType(&hunter);
    planning.clearUnits();
    team2.clear();
    placeTeam2({{100, 100}}, {c.end});
    float bonus = 0.0f;
    EXPECT_FLOAT_EQ(evaluate(&bonus), 0.0f) << c.what;
    EXPECT_FLOAT_EQ(team2[0]->scores[0], c.expectedRunning) << c.what;
    EXPECT_FLOAT_EQ(bonus, c.expectedBonus) << c.what;
  }
  // The type is a local handed over by address, so the planner is given null before it goes out of
  // scope.
  charon->setAIType(nullptr);
}

TEST_F(CharonEvaluationTest, TheLiveMatchAndTheGivenWorldStayAsTheyWere) {
  placeTeam2({{100, 100}, {100, 200}}, {{300, 300}, {400, 300}});
  Player* enemy = addUnit(planning, 700, 100, 1);
  team1.push_back(candidates(*enemy, {walkPlan({700, 100}, {500, 200})}));
  addUnit(world(), 50, 50, 1);
  WorldState* live = manager->getCurrentWorld();
  manager->playbackTime = 4992.0f;
  manager->playing = true;
  manager->setCheckEndCons(true);
  manager->setNextObjectId(500);
  Sim::gameRandom().setSeed(4242);
  // Both hashes are taken after the whole setup and right before the evaluation, so any difference
  // later comes from the evaluation alone.
  const std::uint64_t liveHash = live->simulationHash();
  const std::uint64_t planningHash = planning.simulationHash();

  float bonus = 0.0f;
  evaluate(&bonus);

  EXPECT_EQ(manager->getCurrentWorld(), live);
  EXPECT_EQ(live->simulationHash(), liveHash);
  EXPECT_EQ(planning.simulationHash(), planningHash);
  EXPECT_EQ(manager->playbackTime, 4992.0f);
  EXPECT_TRUE(manager->playing);
  EXPECT_FALSE(manager->isGameOver());
  EXPECT_TRUE(manager->getCheckEndCons());
  EXPECT_EQ(manager->getNextObjectId(), 500);
  // Random draws made while simulating must not move the match's own generator on.
  EXPECT_EQ(Sim::gameRandom().getSeed(), 4242);
}

TEST_F(CharonEvaluationTest, TheSameCombinationScoresAlikeEveryTime) {
  placeTeam2({{100, 100}, {100, 200}}, {{300, 300}, {400, 300}});
  Player* enemy = addUnit(planning, 400, 150, 1);
  team1.push_back(candidates(*enemy, {walkPlan({400, 150}, {200, 150})}));
  float firstBonus = 0.0f;
  const float first = evaluate(&firstBonus);
  const float firstRunning = team2[0]->scores[0];
  // The first evaluation changed this running score, so it goes back to 0 to give the second the
  // same start.
  team2[0]->scores[0] = 0.0f;
  float secondBonus = 0.0f;
  // Compared exactly, without a tolerance: a repeat has to give the identical value.
  EXPECT_EQ(evaluate(&secondBonus), first);
  EXPECT_EQ(team2[0]->scores[0], firstRunning);
  EXPECT_EQ(secondBonus, firstBonus);
}

}  // namespace
