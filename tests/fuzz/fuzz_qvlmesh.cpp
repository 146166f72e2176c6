// deps: vorsk_engine_graphics vorsk_engine_animation vorsk_engine_components vorsk_engine_files vorsk_engine_core vorsk_platform_gfx vorsk_platform_animkit
// ".qvlmesh" files from outside, loaded as a static and as a skinned mesh on
// the null device, the skin data through the animation kit's container. A
// damaged file fails the load without reading past the data or sizing memory
// by a damaged field. A skinned mesh that loads is prepared for CPU
// skinning, which reorders its buffers by the file's bones and weights.
#include <cstddef>
#include <cstdint>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/SkinMesh.h"
#include "platform/animkit/AnimKit.h"
#include "platform/gfx/NullDevice.h"

namespace {

struct World {
  World() {
    config = qvl::ConfigSystem_c::Create();
    resources = qvl::ResourceSystem_c::Create();
    graphics = qvl::D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false));
    kit = qvl::Havok_c::Create(new animkit::AnimKit());
    animation = qvl::HavokAnimSystem_c::Create();
    // The seeds' sub-meshes name this material.
    material = resources->CreateMaterial("fuzz/body");
    materials[qvl::HashedName_c("body").Hash()] = material;
  }
  qvl::ConfigSystem_c* config;
  qvl::ResourceSystem_c* resources;
  qvl::D3DGraphicsSystem_c* graphics;
  qvl::Havok_c* kit;
  qvl::HavokAnimSystem_c* animation;
  qvl::Material_c* material;
  qvl::MaterialSet_t materials;
};

void prepare(qvl::Mesh_c&) {}
void prepare(qvl::SkinMesh_c& mesh) { mesh.GetCpuSkinData(); }

template <typename MeshType>
void load(const World& world, const uint8_t* data, size_t size) {
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  MeshType mesh;
  if (mesh.LoadFromStream("fuzz.qvlmesh", reader, &world.materials)) prepare(mesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  static World world;
  load<qvl::Mesh_c>(world, data, size);
  load<qvl::SkinMesh_c>(world, data, size);
  return 0;
}
