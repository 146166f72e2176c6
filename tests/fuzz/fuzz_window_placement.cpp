// deps: vorsk_engine_graphics
// Reads arbitrary bytes as a saved window placement against a fixed list of
// two displays; an accepted placement lies on one of them and writes back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/WindowPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<os::ScreenRect_s> displays = {{0, 0, 1920, 1080}, {1920, -200, 3200, 824}};
  qvl::WindowPlacement_s placement;
  const char* reason = nullptr;
  if (!qvl::ReadWindowPlacement(data, size, displays, placement, reason)) {
    if (!reason) std::abort();
    return 0;
  }
  const std::vector<uint8_t> written = qvl::WriteWindowPlacement(placement);
  if (written.size() != size || std::memcmp(written.data(), data, size) != 0) std::abort();
  if (placement.normal.right <= placement.normal.left) std::abort();
  return 0;
}
