/*
 * Scores a simulated turn from its tallies. attackingSide picks between a score of losses and
 * crowding alone and one that also rewards the attackers' approach to the zone, and scoreTurn
 * applies the weights that go with the choice.
 */
#include "game/ai/TurnScore.h"

#include "game/ai/AIType.h"

namespace {

// The closest-approach gain of an attacking side that had nobody in play.
constexpr float kNoAttackerDistance = 5000.0f;

}  // namespace

std::int32_t attackingSide(const AIObjective& objective) {
  if (objective.zone == nullptr) return 0;
  if (objective.kind == AIObjective::kPenetrate) return 2;
  if (objective.kind == AIObjective::kDefend) return 1;
  return 0;
}

float scoreTurn(const TurnTally& tally, const AIObjective& objective, const AIType& weights) {
  const auto dead1 = static_cast<float>(tally.livingBefore[1] - tally.livingAfter[1]);
  const auto dead2 = static_cast<float>(tally.livingBefore[2] - tally.livingAfter[2]);
  const std::int32_t attackers = attackingSide(objective);
  if (attackers == 0) return tally.crowding + dead1 * weights.killScore + dead2 * weights.deathScore;

  const std::int32_t n = tally.livingBefore[attackers];
  const std::int32_t m = tally.livingAfter[attackers];
  const float averageBefore = n != 0 ? tally.approachBefore.sum / static_cast<float>(n)
                                     : tally.approachBefore.sum;
  // The fallen attackers count at the average distance before.
  const float filled = tally.approachAfter.sum + averageBefore * static_cast<float>(n - m);
  // With 4 attackers at a summed distance of 4000 before, and 3 at 2400 after, the fallen one
  // counts as 1000: 3400 / 4 = 850, a gain of 150. Without the fill, a death would look like an
  // approach.
  float averageGain;
  float closestGain;
  if (n == 0) {
    averageGain = averageBefore - filled;
    // If no distance was added, the smallest is still -1 and the gain is -5001.
    closestGain = tally.approachBefore.smallest - kNoAttackerDistance;
  } else {
    averageGain = averageBefore - filled / static_cast<float>(n);
    closestGain = tally.approachBefore.smallest - tally.approachAfter.smallest;
  }
  const bool penetrate = attackers == 2;
  const float base =
      dead1 * (penetrate ? weights.PenetrateKillScoreEval : weights.DefendKillScoreEval) +
      dead2 * (penetrate ? weights.PenetrateDeathScoreEval : weights.DefendDeathScoreEval) +
      tally.crowding;
  // Reaching the zone earns a flat score in place of both distance terms.
  if (tally.zoneReached)
    return base + (penetrate ? weights.PenetrateActualPenetScore : weights.DefendActualPenetScore);
  return base + (penetrate ? weights.AveragePenetDistMult : weights.AverageDefendDistMult) * averageGain +
         (penetrate ? weights.ClosestPenetDistMult : weights.ClosestDefendDistMult) * closestGain;
}
