// The replay of a recorded command list onto an implementation of the render
// interface: every command becomes the call it was recorded from.
#pragma once

#include <cstdint>

#include "engine/graphics/RenderCommandList.h"
#include "engine/graphics/RenderInterface.h"

namespace qvl {

struct ReplayStats_s {
  std::int32_t drawCalls = 0;
  std::int32_t vertices = 0;
  std::int32_t primitives = 0;
  // The presented-frame counter: raised by every replayed EndScene (true),
  // with -2 followed by 1, so that after the first present it never holds
  // -1 or 0.
  std::int32_t presentedFrames = 0;
};

// Replays from the read position to the write position or opcode 43; the
// three draw statistics count the replayed draws (they are not cleared
// here). When the loop ran off the end the read position becomes 0. The
// list is not reset.
void replayCommandList(RenderCommandList_c& list, RenderInterface_c& target,
                       ReplayStats_s& stats);

}  // namespace qvl
