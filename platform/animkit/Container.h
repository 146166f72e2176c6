// The kit's container file: little-endian, a header (magic "VKAC", version,
// chunk count) followed by chunks, each a tag, a byte size and its payload.
// Chunks are skeletons ("SKEL"), clips ("CLIP") and bindings ("BIND", the
// binding of the clip of the same position); unknown tags are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/animkit/Binding.h"
#include "platform/animkit/Clip.h"
#include "platform/animkit/Memory.h"
#include "platform/animkit/Skeleton.h"

namespace animkit {

inline constexpr std::uint32_t kContainerVersion = 1;

struct Container {
  KitVector<Skeleton> skeletons;
  KitVector<Clip> clips;
  KitVector<Binding> bindings;
};

// Reads the bytes into out. False with the reason in error when the data is
// truncated, has a wrong magic or version, counts beyond the data, a parent
// not before its bone, or a binding naming a bone beyond the container's
// first skeleton. Nothing is read past size.
bool readContainer(const std::uint8_t* data, std::size_t size, Container& out, std::string& error);
// The container's bytes.
std::string writeContainer(const Container& container);

}  // namespace animkit
