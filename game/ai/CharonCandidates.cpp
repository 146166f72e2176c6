#include "game/ai/Charon.h"
#include "game/orders/Plan.h"

void Charon::planUnit(const std::vector<Player*>&, const CandidateList&, WorldState&,
                      std::int32_t, std::int32_t, std::int32_t, bool, CandidateList&) {}

std::vector<Plan*> Charon::generateCandidates(std::int32_t, WorldState&, const CandidateList&,
                                              std::int32_t, std::int32_t, std::int32_t, bool,
                                              const UnitObjective&) {
  return {};
}
