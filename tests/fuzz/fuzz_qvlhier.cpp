// deps: vorsk_engine_graphics
// Reads arbitrary bytes as a node hierarchy: a tree or a refusal with its
// reason, never a crash or a read past the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/NodeHierarchy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* reason = nullptr;
  if (!qvl::NodeHierarchy_c::Parse(data, size, reason) && !reason) std::abort();
  return 0;
}
