// The orders the planner keeps its candidates in once they are judged: items
// with scores in descending order, where a new item goes before the first
// whose score is below its own (so the first of equals stays first), and the
// spreading of the per-unit lists so that the plans at one position end apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/ai/UnitCandidates.h"

template <typename T>
void insertByDescendingScore(std::vector<T>& items, std::vector<float>& scores, T item,
                             float score) {
  std::size_t at = 0;
  while (at < scores.size() && !(scores[at] < score)) ++at;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
  scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(at), score);
}

// Two plans at one position of different units' lists should end at least
// this far apart (squared distance).
constexpr float kPlanEndSpreadSq = 18.0f;

// For each record in order: the first of its plans from position k on that
// ends at least the spread away from the end of the plan at position k of
// every other record is swapped into position k (with its score). A record
// none of whose plans qualifies keeps its order; plans without edges never
// qualify and constrain nothing.
void spreadPlanEnds(CandidateList& perUnit, std::size_t k);
