// qvl::SkinMesh_c: a skinned mesh. Its file also embeds a skeleton in the
// animation kit's container form, loaded through the animation system; its
// bounds are widened so that the model can turn about its vertical axis
// without leaving them; every item carries the skinned bit, and the shadow
// copies draw with the skinned shadow material.
#pragma once

#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/Mesh.h"

namespace qvl {

class Skeleton_c;

class SkinMesh_c : public Mesh_c {
 public:
  static constexpr std::uint32_t kFlagSkinned = 0x02u;

  SkinMesh_c() = default;
  ~SkinMesh_c() override;
  // Releases the skeleton, then the mesh, then the CPU skinning record.
  void Unload() override;
  bool LoadFromStream(const char* path, BinaryReader_c& reader,
                      const MaterialSet_t* materials) override;

  // The record CPU skinning runs, built on first use from the index buffer
  // and both vertex buffers; null for a mesh without stream-1 elements or
  // one drawn as strips.
  // Building it reorders the vertices, so every draw item then spans all
  // of them; items copied from the mesh before keep their old ranges.
  CpuSkinData* GetCpuSkinData();

  Skeleton_c* GetSkeleton() const { return m_skeleton; }

 private:
  Skeleton_c* m_skeleton = nullptr;
  CpuSkinData* m_cpuSkinData = nullptr;
};

}  // namespace qvl
