/*
 * Looks up a unit's record by a linear search and picks one of its plans, by index or by longest
 * span. The plans stay owned by the record, whose destructor releases them, so a picked pointer
 * must not be used after that.
 */
#include "game/ai/UnitCandidates.h"

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"

UnitCandidates::~UnitCandidates() {
  for (Plan* plan : plans)
    if (plan != nullptr) plan->release();
}

UnitCandidates* findCandidates(const CandidateList& list, std::int32_t unitId) {
  for (const auto& record : list)
    if (record->unitId == unitId) return record.get();
  return nullptr;
}

float& runningScore(UnitCandidates& record) {
  // The reference returned is into the vector and becomes invalid if the scores are reallocated.
  if (record.scores.empty()) record.scores.push_back(0.0f);
  return record.scores[0];
}

namespace {

// Squared lengths order the same as lengths, so no root is needed. A plan without edges spans 0.
float spanSquared(const Plan& plan) {
  if (plan.edges.Count() == 0) return 0.0f;
  const Waypoint& first = plan.edges[0]->getStartWaypoint();
  const Waypoint& last = plan.edges[plan.edges.Count() - 1]->getEndWaypoint();
  const float dx = last.x - first.x;
  const float dy = last.y - first.y;
  return dx * dx + dy * dy;
}

}  // namespace

Plan* pickCandidate(const CandidateList& list, std::int32_t unitId, std::int32_t index) {
  UnitCandidates* record = findCandidates(list, unitId);
  if (record == nullptr || record->plans.empty()) return nullptr;
  const auto count = static_cast<std::int32_t>(record->plans.size());
  // With 3 plans, index 7 gives plan 1.
  if (index >= 0) return record->plans[static_cast<std::size_t>(index % count)];
  Plan* longest = record->plans[0];
  float best = spanSquared(*longest);
  for (Plan* plan : record->plans) {
    const float span = spanSquared(*plan);
    if (span > best) {
      best = span;
      longest = plan;
    }
  }
  return longest;
}
