/*
 * Reorders the units' plan lists in place, one record after another, testing each against the
 * lists as already swapped, so a choice made for an earlier record constrains the later ones.
 */
#include "game/ai/CandidateRanking.h"

#include <utility>

#include "game/encounter/PlaneTypes.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"

namespace {

// The plan's end point (its last edge's end waypoint); false without edges.
bool endPoint(const Plan& plan, Vec2& out) {
  if (plan.edges.Count() == 0) return false;
  const Waypoint& end = plan.edges.Back()->getEndWaypoint();
  out = {end.x, end.y};
  return true;
}

bool endsApart(const Plan& plan, const CandidateList& lists, std::size_t own, std::size_t k) {
  Vec2 end;
  if (!endPoint(plan, end)) return false;
  for (std::size_t other = 0; other < lists.size(); ++other) {
    if (other == own || lists[other]->plans.size() <= k) continue;
    Vec2 otherEnd;
    if (!endPoint(*lists[other]->plans[k], otherEnd)) continue;
    const float dx = end.x - otherEnd.x;
    const float dy = end.y - otherEnd.y;
    // A distance of exactly the spread passes: offsets of 3 and 3 give 18 and are accepted, while
    // 4 and 1 give 17 and are rejected.
    if (dx * dx + dy * dy < kPlanEndSpreadSq) return false;
  }
  return true;
}

}  // namespace

void spreadPlanEnds(CandidateList& perUnit, std::size_t k) {
  for (std::size_t own = 0; own < perUnit.size(); ++own) {
    UnitCandidates& record = *perUnit[own];
    for (std::size_t j = k; j < record.plans.size(); ++j) {
      if (!endsApart(*record.plans[j], perUnit, own, k)) continue;
      std::swap(record.plans[k], record.plans[j]);
      // A record may hold fewer scores than plans, so scores move only when both positions have
      // one.
      if (j < record.scores.size() && k < record.scores.size())
        std::swap(record.scores[k], record.scores[j]);
      break;
    }
  }
}
