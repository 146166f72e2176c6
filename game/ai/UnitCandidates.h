// UnitCandidates: the candidate plans the planner keeps for one unit, with a
// score per plan. Element 0 of the scores is the unit's running score while
// the planner evaluates combinations. The record owns its plans.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Plan;

struct UnitCandidates {
  UnitCandidates() = default;
  UnitCandidates(const UnitCandidates&) = delete;
  UnitCandidates& operator=(const UnitCandidates&) = delete;
  ~UnitCandidates();

  std::vector<Plan*> plans;
  std::vector<float> scores;
  std::int32_t unitId = -1;
};

// One record per unit, in the order of the planner's team list.
using CandidateList = std::vector<std::unique_ptr<UnitCandidates>>;

// The plan of the unit's record at index (0 or more: taken modulo the number
// of plans; -1: the plan whose straight span from its first waypoint to its
// last is longest, the first of equals). Null without a record or plans.
Plan* pickCandidate(const CandidateList& list, std::int32_t unitId, std::int32_t index);
// The record of the unit, or null.
UnitCandidates* findCandidates(const CandidateList& list, std::int32_t unitId);
// Element 0 of the record's scores, made 0 when the record has none yet.
float& runningScore(UnitCandidates& record);
