// Judging one pairing of candidates: team 1 on its candidates i and team 2 on
// its candidates k play the whole turn in a copy of the planner's world with
// the match's own simulation. The tallies of the turn (deaths, crowding and
// the approach to a zone) give its score (TurnScore); each team-2 unit's
// record is credited with a running score of its own: its kills, its death
// and, when the movement bonus is asked for, how far its plan moves it.
#include <cmath>

#include "game/ai/Charon.h"
#include "game/ai/PlannerWorldScope.h"
#include "game/ai/TurnScore.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

namespace {

// The turn an evaluation plays: 179 ticks of 32 ms from time 0.
constexpr std::int32_t kEvaluationTicks = 179;
// A unit whose plan spans less than this (squared) barely moves.
constexpr float kStillSpanSq = 25.0f;
constexpr float kStillScore = -0.2f;
constexpr float kStillBonus = -0.05f;
// Two team-2 plans ending closer than this (squared) crowd each other.
constexpr float kCrowdingDistanceSq = 324.0f;
constexpr float kCrowdingPenalty = -10.0f;

// The weights of a planner without an AI type: the defaults.
const AIType& weightsOf(const AIType* type) {
  static const AIType defaults;
  return type != nullptr ? *type : defaults;
}

float distance(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// 0 at 0 or less, 1 at limit or more, linear between.
float ramp(float value, float limit) {
  if (value <= 0.0f) return 0.0f;
  if (value >= limit) return 1.0f;
  return value / limit;
}

// The first and last waypoint of the unit's first plan; false without edges.
bool firstPlanSpan(const Player& unit, Vec2& start, Vec2& end) {
  const Plan* plan = unit.getFirstPlan();
  if (plan == nullptr || plan->edges.Count() == 0) return false;
  const Waypoint& first = plan->edges[0]->getStartWaypoint();
  const Waypoint& last = plan->edges.Back()->getEndWaypoint();
  start = {first.x, first.y};
  end = {last.x, last.y};
  return true;
}

std::int32_t sideOf(const Player& unit) { return unit.getTeam() == 1 ? 1 : 2; }

bool strictlyInside(Vec2 at, const RectF& zone) {
  return at.x > zone.x && at.x < zone.x + zone.width && at.y > zone.y &&
         at.y < zone.y + zone.height;
}

// An earlier team-2 unit's first plan ends within the crowding distance of end.
bool crowdedByEarlier(const std::vector<WorldObject*>& units, std::size_t before, Vec2 end) {
  for (std::size_t m = 0; m < before; ++m) {
    auto* earlier = dynamic_cast<Player*>(units[m]);
    Vec2 start;
    Vec2 earlierEnd;
    if (earlier == nullptr || earlier->getTeam() != 2 || !firstPlanSpan(*earlier, start, earlierEnd))
      continue;
    const float dx = end.x - earlierEnd.x;
    const float dy = end.y - earlierEnd.y;
    if (dx * dx + dy * dy < kCrowdingDistanceSq) return true;
  }
  return false;
}

}  // namespace

float Charon::evaluateCombination(WorldState& world, const CandidateList& team1,
                                  CandidateList& team2, std::int32_t i, std::int32_t k,
                                  const AIObjective& objective, std::int32_t, float* bonus) {
  VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return 0.0f;
  const AIType& weights = weightsOf(getAIType());
  const std::int32_t attackers = attackingSide(objective);
  RectF zone;
  Vec2 centre;
  if (attackers != 0) {
    zone = objective.zone->rect;
    centre = {zone.x + zone.width / 2.0f, zone.y + zone.height / 2.0f};
  }

  TurnTally tally;
  float movementBonus = 0.0f;
  {
    PlannerWorldScope scope(*match, world);
    WorldState& copy = scope.world();
    match->playbackTime = 0.0f;
    for (WorldObject* object : copy.getUnits()) {
      auto* unit = dynamic_cast<Player*>(object);
      if (unit == nullptr) continue;
      unit->hitUnitIds.Clear();
      const std::int32_t side = sideOf(*unit);
      const Plan* picked = side == 1 ? pickCandidate(team1, unit->getId(), i)
                                     : pickCandidate(team2, unit->getId(), k);
      if (unit->alive != 0) ++tally.livingBefore[side];
      if (picked != nullptr && !unit->isOutOfPlay()) {
        auto* plan = new Plan;
        picked->copyInto(*plan);
        unit->plans.releaseAll();
        unit->plans.push(plan, unit->getId());
      }
      if (side == attackers) tally.approachBefore.add(distance(unit->getPosition(), centre));
    }

    match->step(kEvaluationTicks, false);

    // Every unit starts with its death; surviving takes it back.
    for (auto& record : team2) runningScore(*record) += weights.deathScore;
    const std::vector<WorldObject*>& units = copy.getUnits();
    for (std::size_t n = 0; n < units.size(); ++n) {
      auto* unit = dynamic_cast<Player*>(units[n]);
      if (unit == nullptr) continue;
      const std::int32_t side = sideOf(*unit);
      UnitCandidates* record =
          unit->getTeam() == 2 ? findCandidates(team2, unit->getId()) : nullptr;
      Vec2 start;
      Vec2 end;
      if (record != nullptr) {
        float& running = runningScore(*record);
        running += static_cast<float>(unit->hitUnitIds.Count()) * weights.killScore;
        if (unit->alive != 0) running -= weights.deathScore;
        if (bonus != nullptr && firstPlanSpan(*unit, start, end)) {
          const float span = distance(start, end);
          if (span * span < kStillSpanSq) {
            running += kStillScore;
            movementBonus += kStillBonus;
          }
          if (weights.distanceMovedBonus != 0.0f)
            movementBonus += weights.distanceMovedBonus * ramp(span, weights.distanceMaxMove);
          if (tally.crowding == 0.0f && crowdedByEarlier(units, n, end))
            tally.crowding = kCrowdingPenalty;
        }
      }
      if (unit->alive != 0) ++tally.livingAfter[side];
      if (side == attackers) {
        const Vec2 at = unit->getPosition();
        if (strictlyInside(at, zone)) tally.zoneReached = true;
        tally.approachAfter.add(distance(at, centre));
      }
    }
  }
  const float score = scoreTurn(tally, objective, weights);
  // Only an objective played for kills hands out the movement bonus.
  if (bonus != nullptr && attackers == 0) *bonus = movementBonus;
  Con::executef("logAIScore", Con::getFloatArg(score));
  return score;
}
