// qvl::Texture_c: a texture the renderer samples, two-dimensional or a cube
// map, with its mip levels. The device class of the same name with the
// prefix D3D makes and loads the device texture; this base has nothing to
// make and refuses every create and load.
#pragma once

#include <cstdint>

#include "engine/graphics/Surface.h"

namespace qvl {

class BinaryReader_c;

// One locked level: its bytes, the bytes from one row to the next and the
// bytes of the whole level.
struct LockedLevel_s {
  void* data = nullptr;
  std::int32_t pitch = 0;
  std::int32_t size = 0;
};

class Texture_c : public Surface_c {
 public:
  enum Kind_e : std::int32_t { kKind2D = 1, kKindVolume = 2, kKindCube = 3 };
  // Files LoadFromStream reads.
  enum FileKind_e : std::int32_t { kFileDds = 1, kFileTga = 2 };
  // Creation flags: a dynamic texture in the device's pool, or one in
  // system memory that only the CPU reads and writes.
  enum Flags_e : std::int32_t { kFlagDynamic = 0x2, kFlagSystemMemory = 0x10 };
  static constexpr std::int32_t kMaxLevels = 13;

  Texture_c() : Surface_c(ResourceStatistic_c::kTexture) {}

  // levels 0 asks for the full chain.
  virtual bool Create(std::int32_t width, std::int32_t height, std::int32_t levels,
                      std::int32_t format, std::int32_t kind, std::int32_t flags);
  virtual bool CreateNamed(const char* name, std::int32_t width, std::int32_t height,
                           std::int32_t levels, std::int32_t format, std::int32_t kind,
                           std::int32_t flags);
  virtual bool LoadFromStream(BinaryReader_c& reader, std::int32_t fileKind);
  virtual bool CreateRenderTargetTexture(std::int32_t width, std::int32_t height,
                                         std::int32_t format, std::int32_t kind);
  virtual bool LoadFromFile(const char* path);
  // Copies a whole level from data.
  virtual void WriteLevel(std::int32_t level, const void* data);
  virtual bool LockLevel(LockedLevel_s& locked, std::int32_t level);
  virtual void UnlockLevel(std::int32_t level);

  std::int32_t GetLevelCount() const { return m_levelCount; }
  std::int32_t GetKind() const { return m_kind; }

 protected:
  std::int32_t m_levelCount = 0;
  std::int32_t m_kind = kKind2D;
};

// The levels of a full chain for the size: ceil(log2(max side)) + 1, at
// most Texture_c::kMaxLevels.
std::int32_t GetFullChainLevels(std::int32_t width, std::int32_t height);

}  // namespace qvl
