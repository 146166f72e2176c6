/*
 * Turns the level's initial wall rectangles into runs in three passes: classification, trimming
 * and containment. Trimming takes each rectangle together with those that overlap it, tries the
 * orders of cutting them pair by pair (up to eight members) and writes the best result back, so
 * later groups start from rectangles that are already cut. Containment then looks at the trimmed
 * rectangles and links one that lies inside another to that one's root. An index stands for the
 * same wall in the input, the work list and the runs, so nothing may be sorted or dropped on the
 * way.
 */
#include "game/presentation/walls/WallRuns.h"

#include <algorithm>
#include <climits>

#include "game/presentation/walls/WallPieces.h"
#include "platform/os/DebugLog.h"

namespace {

// How good one trimming of a group is: fewer unresolved overlaps first,
// then the larger sum of areas, then the larger smallest area.
struct TrimScore {
  // INT32_MAX marks a score that no trimming has filled yet; the search takes its first result on
  // that mark.
  std::int32_t unresolved = INT32_MAX;
  std::int64_t totalArea = 0;
  std::int64_t smallestArea = 0;

  bool betterThan(const TrimScore& other) const {
    if (unresolved != other.unresolved) return unresolved < other.unresolved;
    if (totalArea != other.totalArea) return totalArea > other.totalArea;
    return smallestArea > other.smallestArea;
  }
};

// Trims the group's rectangles pair by pair in the order given (indices into
// rects) and scores the result.
TrimScore trimInOrder(std::vector<WallRect_s>& rects, const std::vector<int>& order) {
  TrimScore score;
  score.unresolved = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      // References into rects: a cut made for one pair is what the later pairs see, which is why
      // the order of the members changes the result.
      WallRect_s& a = rects[static_cast<std::size_t>(order[i])];
      WallRect_s& b = rects[static_cast<std::size_t>(order[j])];
      if (!wallRectsOverlap(a, b)) continue;
      WallRect_s aTrimmed = a, bTrimmed = b;
      const bool aDone = trimWallRect(aTrimmed, b);
      const bool bDone = trimWallRect(bTrimmed, a);
      if (aDone && bDone) {
        const std::int64_t keepA = std::min(wallRectArea(aTrimmed), wallRectArea(b));
        const std::int64_t keepB = std::min(wallRectArea(a), wallRectArea(bTrimmed));
        // Cuts the side that leaves the larger of the two smaller areas. With equal depths of 4, a
        // from 0 to 10 and b from 8 to 30: cutting a leaves 32 and 88, cutting b leaves 40 and 80,
        // so 32 against 40 cuts b. A tie cuts b as well.
        if (keepA > keepB)
          a = aTrimmed;
        else
          b = bTrimmed;
      } else if (aDone) {
        a = aTrimmed;
      } else if (bDone) {
        b = bTrimmed;
      } else {
        ++score.unresolved;
      }
    }
  }
  score.smallestArea = INT64_MAX;
  for (const WallRect_s& r : rects) {
    score.totalArea += wallRectArea(r);
    score.smallestArea = std::min(score.smallestArea, wallRectArea(r));
  }
  return score;
}

// Tries every order that differs before the last two positions (the last
// pair is judged both ways anyway), keeping the best result.
void searchOrders(const std::vector<WallRect_s>& start, std::vector<int>& order, std::size_t position,
                  TrimScore& bestScore, std::vector<WallRect_s>& best) {
  // Leaves the last two positions as they are, which halves the work: three members give 3 orders,
  // eight give 20160.
  if (position + 2 >= order.size()) {
    std::vector<WallRect_s> rects = start;
    const TrimScore score = trimInOrder(rects, order);
    if (bestScore.unresolved == INT32_MAX || score.betterThan(bestScore)) {
      bestScore = score;
      best = rects;
    }
    return;
  }
  for (std::size_t k = position; k < order.size(); ++k) {
    std::swap(order[position], order[k]);
    searchOrders(start, order, position + 1, bestScore, best);
    // Undoes the swap, so that the next k starts from the same order and the caller gets its order
    // back unchanged.
    std::swap(order[position], order[k]);
  }
}

bool contains(const WallRect_s& outer, const WallRect_s& inner) {
  return outer.minX <= inner.minX && outer.maxX >= inner.maxX && outer.minY <= inner.minY &&
         outer.maxY >= inner.maxY;
}

std::int32_t rootOf(const std::vector<WallRun>& runs, std::int32_t index) {
  while (runs[static_cast<std::size_t>(index)].parent != index)
    index = runs[static_cast<std::size_t>(index)].parent;
  return index;
}

// Moves one end of a along the axis (min and max of a and b on it) off b;
// false when b covers neither end alone.
bool trimAxis(std::int32_t& aMin, std::int32_t& aMax, std::int32_t bMin, std::int32_t bMax) {
  // Holds only for ranges that overlap. With a from 0 to 10 and b from 6 to 12, a ends at 6; were
  // b from 20 to 30, the same branch would stretch a to 20. Where b covers all of a, or lies
  // strictly inside it, neither branch applies.
  if (aMin < bMin && bMax >= aMax) {
    aMax = bMin;
    return true;
  }
  if (aMin >= bMin && bMax < aMax) {
    aMin = bMax;
    return true;
  }
  return false;
}

}  // namespace

bool sameWallRect(const WallRect_s& a, const WallRect_s& b) {
  return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

std::int64_t wallRectArea(const WallRect_s& r) {
  return static_cast<std::int64_t>(r.maxX - r.minX) * static_cast<std::int64_t>(r.maxY - r.minY);
}

bool wallRectsOverlap(const WallRect_s& a, const WallRect_s& b) {
  // Strict comparisons: rectangles that merely touch do not overlap, so a cut that ends a exactly
  // on b's edge settles the pair.
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

WallRect_s clipWallRect(const WallRect_s& r, const WallRect_s& bounds) {
  WallRect_s out = r;
  out.minX = std::max(r.minX, bounds.minX);
  out.maxX = std::min(r.maxX, bounds.maxX);
  out.minY = std::max(r.minY, bounds.minY);
  out.maxY = std::min(r.maxY, bounds.maxY);
  // Without a common part the result collapses to zero extent instead of turning negative: 0 to 4
  // clipped to 6 to 10 becomes 4 to 4.
  out.minX = std::min(out.minX, out.maxX);
  out.minY = std::min(out.minY, out.maxY);
  return out;
}

bool trimWallRect(WallRect_s& a, const WallRect_s& b) {
  if (a.minY >= b.minY - 1 && b.maxY + 1 >= a.maxY) return trimAxis(a.minX, a.maxX, b.minX, b.maxX);
  if (a.minX >= b.minX - 1 && b.maxX + 1 >= a.maxX) return trimAxis(a.minY, a.maxY, b.minY, b.maxY);
  return false;
}

void trimOverlappingGroup(std::vector<WallRect_s>& group) {
  if (group.size() < 2) return;
  std::vector<int> order(group.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (group.size() > static_cast<std::size_t>(kFullTrimmingGroup)) {
    // Every order of a large group would take factorial time.
    os::debugLogLine("walls: an overlapping group of %zu rectangles is trimmed in member order",
                    group.size());
    trimInOrder(group, order);
    return;
  }
  TrimScore bestScore;
  std::vector<WallRect_s> best = group;
  searchOrders(group, order, 0, bestScore, best);
  group = best;
}

std::vector<WallRun> buildWallRuns(const std::vector<WallRect_s>& initial) {
  std::vector<WallRect_s> rects;
  rects.reserve(initial.size());
  for (const WallRect_s& r : initial) rects.push_back(classifyLowWall(r));
  const std::vector<WallRect_s> original = rects;

  // Trimming: each rectangle with the others that overlap it, in order.
  for (std::size_t p = 0; p < rects.size(); ++p) {
    // The group is what overlaps p at this moment, p included; two of its members need not overlap
    // each other.
    std::vector<std::size_t> members;
    for (std::size_t q = 0; q < rects.size(); ++q)
      if (q == p || wallRectsOverlap(rects[q], rects[p])) members.push_back(q);
    if (members.size() < 2) continue;
    std::vector<WallRect_s> group;
    for (std::size_t m : members) group.push_back(rects[m]);
    trimOverlappingGroup(group);
    for (std::size_t k = 0; k < members.size(); ++k) rects[members[k]] = group[k];
  }

  std::vector<WallRun> runs;
  runs.reserve(rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i)
    runs.push_back({static_cast<std::int32_t>(i), original[i], rects[i]});

  // Containment: a rectangle inside another root's joins that run.
  for (std::size_t p = 0; p < runs.size(); ++p) {
    const std::int32_t self = static_cast<std::int32_t>(p);
    for (std::size_t q = 0; q < runs.size(); ++q) {
      const std::int32_t root = rootOf(runs, static_cast<std::int32_t>(q));
      // Skips p itself and the runs already joined to it, which keeps the parent links free of
      // cycles. Of two equal rectangles 0 and 1, run 0 joins run 1, and run 1 then finds only
      // itself as a root and stays one.
      if (root == self) continue;
      const WallRect_s& outer = runs[static_cast<std::size_t>(root)].resolved;
      if (wallRectsOverlap(outer, runs[p].resolved) && contains(outer, runs[p].resolved)) {
        runs[p].parent = root;
        break;
      }
    }
  }
  // A root may have joined another run after its children were linked to it. This points each run
  // straight at its final root, so a reader needs one step.
  for (std::size_t p = 0; p < runs.size(); ++p) runs[p].parent = rootOf(runs, runs[p].parent);
  return runs;
}
