// The systems a skinned mesh loads in on the null device (configuration,
// resources, graphics, the animation kit and its animation system), with a
// material set whose "body" names one material, and readers of the bytes
// of a file or of a mesh's buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SkinMesh.h"
#include "platform/animkit/AnimKit.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {

class SkinnedMeshWorld_c : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    kit = Havok_c::Create(new animkit::AnimKit());
    animation = HavokAnimSystem_c::Create();
    body = resources->CreateMaterial("Units/body");
    set[HashedName_c("body").Hash()] = body;
    body->AddRef();
  }
  void TearDown() override {
    ReleaseMaterialSet(set);
    body->Release();
    delete animation;
    kit->Shutdown();
    delete kit;
    graphics.reset();
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }
  // Loads the file's bytes into the mesh with the world's material set.
  bool Load(SkinMesh_c& mesh, const std::string& bytes) {
    MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    BinaryReader_c reader(&stream, kLittleEndian);
    return mesh.LoadFromStream("Units/soldier.qvlmesh", reader, &set);
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  Havok_c* kit = nullptr;
  HavokAnimSystem_c* animation = nullptr;
  Material_c* body = nullptr;
  MaterialSet_t set;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes a vertex or index buffer holds.
template <typename Buffer>
std::vector<std::uint8_t> contents(Buffer* buffer) {
  const auto* data = static_cast<const std::uint8_t*>(buffer->Lock(0, buffer->GetSize()));
  EXPECT_NE(data, nullptr);
  if (!data) return {};
  std::vector<std::uint8_t> bytes(data, data + buffer->GetSize());
  buffer->Unlock();
  return bytes;
}

// The 16-bit indices an index buffer holds.
inline std::vector<std::uint16_t> indicesOf(IndexBuffer_c* buffer) {
  const std::vector<std::uint8_t> bytes = contents(buffer);
  std::vector<std::uint16_t> indices(bytes.size() / 2);
  std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
  return indices;
}

}  // namespace qvl
