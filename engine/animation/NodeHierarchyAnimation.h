// qvl::NodeHierarchyAnimation_c: the keys that animate the nodes of a rigid
// node hierarchy: per node name one rotation and translation per frame, at
// 30 frames per second. The file is little-endian, without header: uint32
// frameCount, uint32 trackCount, then per track uint32 name hash, uint32
// keyCount and keyCount keys of 28 bytes (rotation x, y, z, w, translation
// x, y, z).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/string/HashedName.h"

namespace qvl {

struct NodeAnimationKey_s {
  Quaternion_s rotation;
  Vector3_s translation;
};

struct NodeAnimationTrack_s {
  // Known by its hash only.
  HashedName_c name;
  std::vector<NodeAnimationKey_s> keys;
};

struct NodeAnimationData_s {
  std::int32_t frameCount = 0;
  std::vector<NodeAnimationTrack_s> tracks;
};

class NodeHierarchyAnimation_c : public Resource_c {
 public:
  static constexpr int kKeyBytes = 28;

  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }

  NodeHierarchyAnimation_c() = default;
  ~NodeHierarchyAnimation_c() override;

  int GetTypeIndex() const override { return s_typeIndex; }
  // Reads the file through the mount manager. A file that cannot be read,
  // or that Parse refuses, fails the load with one debug-log line.
  bool Load(const char* path) override;
  // Frees the keys.
  void Unload() override;

  // Null until loaded.
  const NodeAnimationData_s* GetData() const { return m_data.get(); }

  // Reads the file's bytes. Refused, with the reason: counts beyond the
  // bytes left, a frame count of 0 or beyond the int32 range, and tracks
  // with fewer keys than frames (every frame indexes every track's keys).
  static bool Parse(const void* bytes, std::size_t size, NodeAnimationData_s& out,
                    const char*& reason);

 private:
  std::unique_ptr<NodeAnimationData_s> m_data;
};

}  // namespace qvl
