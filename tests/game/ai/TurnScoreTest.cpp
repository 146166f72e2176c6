// The score of one simulated turn from its tallies: deaths weighed by the AI
// type, the crowding penalty, and a zone objective's approach and arrival.
#include "game/ai/TurnScore.h"

#include <gtest/gtest.h>

#include "game/ai/AIType.h"
#include "game/encounter/Trigger.h"

namespace {

struct ScoreCase {
  const char* what;
  std::int32_t kind;
  bool withZone;
  TurnTally tally;
  float expected;
};

// Team numbers index the arrays, and index 0 keeps its default. The score is seen from team 2: a
// death in team 1 adds 1.0 and one in team 2 costs 1.2, so tally(3, 2, 3, 2) scores -0.2.
TurnTally tally(std::int32_t before1, std::int32_t after1, std::int32_t before2,
                std::int32_t after2, float crowding = 0.0f) {
  TurnTally t;
  t.livingBefore[1] = before1;
  t.livingAfter[1] = after1;
  t.livingBefore[2] = before2;
  t.livingAfter[2] = after2;
  t.crowding = crowding;
  return t;
}

// Takes the tally by value and hands back the changed copy, so it can wrap a tally() call inside
// the table. The first number of each pair is a sum over the attackers, not an average: 200 for
// two attackers means 100 each.
TurnTally approaching(TurnTally t, float sumBefore, float smallestBefore, float sumAfter,
                      float smallestAfter, bool reached) {
  t.approachBefore = {sumBefore, smallestBefore};
  t.approachAfter = {sumAfter, smallestAfter};
  t.zoneReached = reached;
  return t;
}

// Coming closer pays for the average and for the closest attacker: 0.01 * (100 - 50) + 0.02 * (80
// - 40) = 1.3. Reaching the zone replaces both terms with a flat 10, and a defender gets the same
// amounts with the sign turned.
TEST(TurnScoreTest, WeighsDeathsCrowdingAndTheApproachToTheZone) {
  // When one of two attackers falls, the survivor's 40 and the fallen one's earlier average of 100
  // make a new average of 70, so the row expects -1.2 + 0.3 + 0.8 = -0.1.
  const ScoreCase cases[] = {
      {"one loss each", AIObjective::kKill, false, tally(3, 2, 3, 2), 1.0f - 1.2f},
      {"kind 0 plays for kills", 0, false, tally(3, 2, 3, 2), 1.0f - 1.2f},
      {"two kills, no loss", AIObjective::kKill, false, tally(3, 1, 3, 3), 2.0f},
      {"crowding alone", AIObjective::kKill, false, tally(3, 3, 3, 3, -10.0f), -10.0f},
      {"crowding and a kill", AIObjective::kKill, false, tally(3, 2, 3, 3, -10.0f), -9.0f},
      // Two attackers 100 from the centre on average, the closest at 80, come
      // to 50 on average and 40 at the closest.
      {"penetrating closer", AIObjective::kPenetrate, true,
       approaching(tally(2, 2, 2, 2), 200.0f, 80.0f, 100.0f, 40.0f, false),
       0.01f * 50.0f + 0.02f * 40.0f},
      {"penetrating into the zone", AIObjective::kPenetrate, true,
       approaching(tally(2, 1, 2, 2), 200.0f, 80.0f, 100.0f, 40.0f, true), 1.0f + 10.0f},
      // A fallen attacker counts at the average distance before.
      {"an attacker falls", AIObjective::kPenetrate, true,
       approaching(tally(2, 2, 2, 1), 200.0f, 80.0f, 40.0f, 40.0f, false),
       -1.2f + 0.01f * (100.0f - 140.0f / 2.0f) + 0.02f * 40.0f},
      {"no attacker at the start", AIObjective::kPenetrate, true,
       approaching(tally(2, 2, 0, 0), 0.0f, -1.0f, 0.0f, -1.0f, false), 0.02f * (-1.0f - 5000.0f)},
      // Team 1 attacks when team 2 defends.
      {"the opponent reaches the defended zone", AIObjective::kDefend, true,
       approaching(tally(2, 2, 2, 2), 100.0f, 50.0f, 10.0f, 10.0f, true), -10.0f},
      {"the opponent comes closer", AIObjective::kDefend, true,
       approaching(tally(2, 2, 2, 2), 200.0f, 80.0f, 100.0f, 40.0f, false),
       -0.01f * 50.0f - 0.02f * 40.0f},
      {"defending without a zone plays for kills", AIObjective::kDefend, false,
       approaching(tally(2, 1, 2, 2), 200.0f, 80.0f, 100.0f, 40.0f, true), 1.0f},
      {"penetrating without a zone plays for kills", AIObjective::kPenetrate, false,
       approaching(tally(2, 2, 2, 1), 200.0f, 80.0f, 100.0f, 40.0f, true), -1.2f},
  };
  AIType weights;
  Trigger zone("targetZone");
  for (const ScoreCase& c : cases) {
    AIObjective objective;
    objective.kind = c.kind;
    // Rows without a zone still carry distances and a reached flag, which proves that a null zone
    // makes the score ignore them.
    objective.zone = c.withZone ? &zone : nullptr;
    EXPECT_FLOAT_EQ(scoreTurn(c.tally, objective, weights), c.expected) << c.what;
  }
}

// A result of 0 means that neither side attacks. That takes either a kill objective, even with a
// zone set, or a missing zone.
TEST(TurnScoreTest, TheAttackingSideFollowsTheObjective) {
  Trigger zone("targetZone");
  EXPECT_EQ(attackingSide({AIObjective::kPenetrate, &zone, 0}), 2);
  EXPECT_EQ(attackingSide({AIObjective::kDefend, &zone, 0}), 1);
  EXPECT_EQ(attackingSide({AIObjective::kKill, &zone, 0}), 0);
  EXPECT_EQ(attackingSide({AIObjective::kDefend, nullptr, 0}), 0);
}

TEST(TurnScoreTest, TheWeightsOfTheTypeCount) {
  AIType careful;
  // Two deaths in team 2 at -2.0 each give -4.0, so the weight comes from the object passed in and
  // not from a constant.
  careful.deathScore = -2.0f;
  AIObjective kill;
  EXPECT_FLOAT_EQ(scoreTurn(tally(1, 1, 2, 0), kill, careful), -4.0f);
}

}  // namespace
