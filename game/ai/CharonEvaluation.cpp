#include "game/ai/Charon.h"

float Charon::evaluateCombination(WorldState&, const CandidateList&, CandidateList&, std::int32_t,
                                  std::int32_t, const AIObjective&, std::int32_t, float*) {
  return 0.0f;
}
