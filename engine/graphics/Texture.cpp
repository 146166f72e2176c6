/*
 * Holds the device-independent texture base: creating, loading and locking fail here, while
 * CreateNamed and WriteLevel build on the virtual methods a derived class overrides.
 */
#include "engine/graphics/Texture.h"

#include <cstring>

namespace qvl {

bool Texture_c::Create(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t) {
  return false;
}

bool Texture_c::CreateNamed(const char*, std::int32_t width, std::int32_t height,
                            std::int32_t levels, std::int32_t format, std::int32_t kind,
                            std::int32_t flags) {
  return Create(width, height, levels, format, kind, flags);
}

bool Texture_c::LoadFromStream(BinaryReader_c&, std::int32_t) {
  return false;
}

bool Texture_c::CreateRenderTargetTexture(std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t) {
  return false;
}

bool Texture_c::LoadFromFile(const char*) {
  return false;
}

// Copies locked.size bytes in one block, so data must hold that many, with rows spaced by the
// locked pitch.
void Texture_c::WriteLevel(std::int32_t level, const void* data) {
  LockedLevel_s locked;
  if (!data || !LockLevel(locked, level)) return;
  std::memcpy(locked.data, data, static_cast<std::size_t>(locked.size));
  UnlockLevel(level);
}

bool Texture_c::LockLevel(LockedLevel_s&, std::int32_t) {
  return false;
}

void Texture_c::UnlockLevel(std::int32_t) {}

std::int32_t GetFullChainLevels(std::int32_t width, std::int32_t height) {
  const std::int32_t side = width > height ? width : height;
  // A side of 256 gives 9 levels and 300 gives 10, as partial powers round up; 5000 stops at 13. A
  // side of 0 still gives 1.
  std::int32_t levels = 1;
  while (levels < Texture_c::kMaxLevels && (1 << (levels - 1)) < side) ++levels;
  return levels;
}

}  // namespace qvl
