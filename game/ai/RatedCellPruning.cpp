/*
 * Judges each listed cell of a slice by the same local cell in the slices after it. Going forward
 * in time means those later rates are still unpruned when they are read.
 */
#include "game/ai/RatedCellPruning.h"

#include "game/ai/RatingScenario.h"

void pruneRatedCells(RatingScenario& scenario, float sliceLength, bool indirectFire) {
  auto& slices = scenario.slices;
  for (std::size_t t = 0; t < slices.size(); ++t) {
    LocalGrid& slice = *slices[t];
    // Backwards, so that an erase leaves the entries still to visit in place.
    for (std::size_t i = slice.rated.size(); i-- > 0;) {
      const CellRef ref = slice.rated[i];
      OccupancyCell& cell = slice.at(ref.column, ref.row);
      if ((cell.flags & OccupancyCell::kObjectiveApplied) != 0) continue;
      float left = cell.time;
      bool decided = false;
      for (std::size_t later = t + 1; later < slices.size() && !decided; ++later) {
        if (slices[later]->at(ref.column, ref.row).rate <= 0.0f) {
          slice.rated.erase(slice.rated.begin() + static_cast<std::ptrdiff_t>(i));
          cell.rate = 0.0f;
          decided = true;
        } else {
          // With time 1200 and 512 ms slices: 688, 176, -336, so three good later slices keep it.
          left -= sliceLength;
          decided = left <= 0.0f;
        }
      }
      if (!decided && !indirectFire) cell.rate *= 0.5f;
    }
  }
}
