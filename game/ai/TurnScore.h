// TurnScore: how good one simulated turn was for team 2, from the tallies
// the evaluation of a combination took before and after the turn: the living
// units of each side, the crowding of team 2's plan ends and, for a zone
// objective, the attacking side's approach to the zone.
#pragma once

#include <cstdint>

#include "game/ai/AIObjective.h"

class AIType;

// The sum and the smallest of distances to the zone centre (-1: none yet).
struct ZoneApproach {
  float sum = 0.0f;
  float smallest = -1.0f;
  void add(float distance) {
    sum += distance;
    if (smallest < 0.0f || distance < smallest) smallest = distance;
  }
};

struct TurnTally {
  // Indexed by side: 1, and 2 for every other team.
  std::int32_t livingBefore[3] = {0, 0, 0};
  std::int32_t livingAfter[3] = {0, 0, 0};
  // 0, or the penalty of team-2 plans that end on top of each other.
  float crowding = 0.0f;
  // The attacking side of a zone objective.
  ZoneApproach approachBefore;
  ZoneApproach approachAfter;
  bool zoneReached = false;
};

// The side that must reach the objective's zone: team 2 to penetrate, team 1
// when team 2 defends; 0 for an objective played for kills (kill, kind 0, or
// a zone objective without a zone).
std::int32_t attackingSide(const AIObjective& objective);

// The turn's score for team 2 under the weights.
float scoreTurn(const TurnTally& tally, const AIObjective& objective, const AIType& weights);
