/*
 * Checks how a serialised mesh becomes buffers, draw items and materials. The tests build a mesh
 * table, write it to bytes, load it through a memory stream or a file system in memory, and
 * inspect the result on a null device. They cover buffer layout, index width, material lookup,
 * damaged files, skinned meshes, and the sharing of loaded resources by name. The fixture owns the
 * systems and one material set, and takes them down in reverse order of use, since materials and
 * meshes depend on them.
 */
#include "engine/graphics/Mesh.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/Skeleton.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/SkinMesh.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/animkit/AnimKit.h"
#include "platform/gfx/NullDevice.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace qvl {
namespace {

using vorskmesh::MeshTable;

// Stores the value with its lowest byte first: 100000 is 0x000186A0 and becomes A0 86 01 00. The
// string must already hold four bytes from that position.
void setWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t word(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts with the highest byte, at + 3. The cast to an unsigned byte matters where char is
  // signed: 0x80 would otherwise widen to 0xFFFFFF80 and overwrite the bytes already read.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    // The file system is a member of the fixture and is mounted by address, so TearDown has to
    // remove it from the manager before the fixture is destroyed.
    MountManager_c::Create()->Mount("/", &files, true);
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    body = resources->CreateMaterial("Units/body");
    shadow = resources->CreateMaterial("Graphics/shadowMaterial");
    // Sub-mesh materials are found in the set by the hash of their name. The set holds a reference
    // of its own, hence the AddRef; ReleaseMaterialSet gives that one back and body->Release() the
    // fixture's.
    set[HashedName_c("body").Hash()] = body;
    body->AddRef();
  }
  void TearDown() override {
    ReleaseMaterialSet(set);
    body->Release();
    shadow->Release();
    graphics.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&files);
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }
  // Without the set the mesh has to find its materials in a file beside it, and the fixture writes
  // none for this name.
  bool Load(Mesh_c& mesh, const std::string& bytes, bool withSet = true) {
    MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    BinaryReader_c reader(&stream, kLittleEndian);
    return mesh.LoadFromStream("Units/Soldier.qvlmesh", reader, withSet ? &set : nullptr);
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  RamFileSystem_c files;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  Material_c* body = nullptr;
  Material_c* shadow = nullptr;
  MaterialSet_t set;
};

TEST_F(MeshTest, TwoStreamsGiveTwoBuffersAndShadowCopiesDrawPositionsOnly) {
  MeshTable table = vorskmesh::makePlane(1.0f, "body");
  // Leaves positions and texture coordinates, which gives the strides 12 (three floats) and 8 (two
  // floats) expected below.
  table.normals.clear();
  Mesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(table)));
  ASSERT_NE(mesh.GetPositionBuffer(), nullptr);
  EXPECT_EQ(mesh.GetPositionBuffer()->GetStride(), 12);
  EXPECT_EQ(mesh.GetAttributeBuffer()->GetStride(), 8);
  EXPECT_EQ(mesh.GetVertexCount(), 4);
  EXPECT_EQ(mesh.GetIndexCount(), 6);
  EXPECT_EQ(mesh.GetBoundsMax().x, 1.0f);
  // The plane has one sub-mesh, and it yields two draw items: the item itself and the shadow copy
  // right after it.
  ASSERT_EQ(mesh.GetDrawItems().Count(), 2);
  const DrawItem_c& item = mesh.GetDrawItems()[0];
  const DrawItem_c& copy = mesh.GetDrawItems()[1];
  EXPECT_EQ(item.flags, 0x01000001u);
  EXPECT_EQ(item.material, body);
  EXPECT_EQ(item.vertexBuffer, mesh.GetPositionBuffer());
  EXPECT_EQ(item.secondVertexBuffer, mesh.GetAttributeBuffer());
  EXPECT_EQ(item.declaration, mesh.GetFullDeclaration());
  EXPECT_EQ(item.primitiveType, kPrimTypeTriangleList);
  EXPECT_EQ(item.primitiveCount, 2);
  EXPECT_EQ(copy.flags, 0x01000004u);
  EXPECT_EQ(copy.material, shadow);
  EXPECT_EQ(copy.declaration, mesh.GetPositionDeclaration());
  EXPECT_EQ(copy.vertexBuffer, mesh.GetPositionBuffer());
  EXPECT_EQ(copy.secondVertexBuffer, nullptr);
  // A sub-mesh without a pass-0 program gets the test shaders.
  EXPECT_NE(body->GetShaderProgram(0), nullptr);
}

TEST_F(MeshTest, PositionsOnlyGiveOneBuffer) {
  MeshTable table = vorskmesh::makeGrid(16, "body");
  Mesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(table)));
  // With nothing but positions there is no separate position buffer. The vertices are in the
  // attribute buffer, and the shadow copy has to draw from it with the full declaration.
  EXPECT_EQ(mesh.GetPositionBuffer(), nullptr);
  EXPECT_EQ(mesh.GetAttributeBuffer()->GetStride(), 12);
  const DrawItem_c& copy = mesh.GetDrawItems()[1];
  EXPECT_EQ(copy.declaration, mesh.GetFullDeclaration());
  EXPECT_EQ(copy.vertexBuffer, mesh.GetAttributeBuffer());
}

TEST_F(MeshTest, IndexWidthFollowsTheVertexCountAndStripsAreMarked) {
  // 65536 vertices have 65535 as their highest index, which still fits 16 bits. One vertex more
  // needs index 65536 and so four bytes.
  for (std::uint32_t count : {65536u, 65537u}) {
    Mesh_c mesh;
    ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeGrid(count, "body")))) << count;
    EXPECT_EQ(mesh.GetIndexBuffer()->GetIndexSize(), count == 65536u ? 2 : 4) << count;
  }
  Mesh_c strip;
  ASSERT_TRUE(Load(strip, vorskmesh::writeMesh(vorskmesh::makeStrip("body"))));
  EXPECT_EQ(strip.GetDrawItems()[0].primitiveType, kPrimTypeTriangleStrip);
}

TEST_F(MeshTest, AnUnknownMaterialGivesTheDefaultMaterial) {
  Mesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeBox(1, 1, 1, "absent"))));
  const Material_c* material = mesh.GetDrawItems()[0].material;
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material, body);
  EXPECT_NE(material->GetTexture(0), nullptr);
  EXPECT_NE(material->GetShaderProgram(0), nullptr);
}

TEST_F(MeshTest, TheMaterialFileOfTheSameNameIsRead) {
  std::unique_ptr<Stream_c> out(files.OpenWrite("crate.qvlmtl", false, 0));
  const std::string text = vorskmesh::writeMaterials({"wood"});
  out->Write(text.data(), static_cast<std::int32_t>(text.size()));
  // Destroying the stream closes the file before the mesh load reads it; the mesh file below is
  // handled the same way.
  out.reset();
  std::unique_ptr<Stream_c> mesh(files.OpenWrite("crate.qvlmesh", false, 0));
  const std::string bytes = vorskmesh::writeMesh(vorskmesh::makeBox(1, 1, 1, "wood"));
  mesh->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  mesh.reset();
  Mesh_c crate;
  ASSERT_TRUE(crate.LoadFromFile("crate.qvlmesh"));
  // Materials read from a file are registered as the file's path, a slash and the material's name.
  // The lookup hands out a reference, which is released below.
  Material_c* wood = FindMaterialResource("crate.qvlmtl/wood");
  EXPECT_EQ(crate.GetDrawItems()[0].material, wood);
  if (wood) wood->Release();
  // Without its material file the load fails.
  Mesh_c lost;
  EXPECT_FALSE(Load(lost, bytes, false));
}

TEST_F(MeshTest, BadFilesAreRefusedAndLeaveTheMeshAsItWas) {
  const std::string good = vorskmesh::writeMesh(vorskmesh::makeBox(1, 1, 1, "body"));
  // The header stores the offsets of the vertices, indices and sub-meshes as words at 104, 108 and
  // 112. Reading them from the good file lets the cases below hit the data itself.
  const std::uint32_t vertexOffset = word(good, 104);
  const std::uint32_t indexOffset = word(good, 108);
  const std::uint32_t subMeshOffset = word(good, 112);
  struct Case {
    const char* what;
    std::size_t at;  // a header word to change, or 0 to cut the file
    std::uint32_t value;
  };
  const Case cases[] = {
      {"version 2", 8, 2},
      {"no positions", 56, 0},
      {"five texture sets", 72, 5},
      {"five bone influences", 80, 5},
      {"vertex count beyond the data", 16, 100000},
      {"index count beyond the data", 20, 1u << 30},
      {"sub-mesh count beyond the data", 36, 1000},
      {"bounds beyond the file", 100, 0x7FFFFFF0u},
      {"vertices beyond the file", 104, 0xFFFFFFF0u},
      {"names beyond the file", 120, 0xFFFFFF00u},
      {"cut inside the header", 0, 100},
      {"cut inside the vertices", 0, vertexOffset + 20},
      {"an index beyond the vertices", indexOffset, 24},
      {"a sub-mesh range beyond the indices", subMeshOffset + 32, 30},
      {"a sub-mesh range beyond the vertices", subMeshOffset + 28, 25},
  };
  Mesh_c mesh;
  // A good load comes first so that each refused load has something to disturb: the same buffer
  // pointer and both draw items must still be there afterwards.
  ASSERT_TRUE(Load(mesh, good));
  const VertexBuffer_c* buffer = mesh.GetAttributeBuffer();
  for (const Case& c : cases) {
    std::string bad = good;
    if (c.at == 0) {
      bad.resize(c.value);
    } else if (c.at == indexOffset) {
      // With 24 vertices the indices are two bytes wide, so two bytes are changed here; setWord
      // would overwrite the second index as well.
      bad[c.at] = static_cast<char>(c.value);
      bad[c.at + 1] = 0;
    } else {
      setWord(bad, c.at, c.value);
    }
    EXPECT_FALSE(Load(mesh, bad)) << c.what;
    EXPECT_EQ(mesh.GetAttributeBuffer(), buffer) << c.what;
    EXPECT_EQ(mesh.GetDrawItems().Count(), 2) << c.what;
  }
  // A last name without its terminator ends at the end of the file.
  std::string unterminated = good;
  // Removes the zero byte after the last name. The sub-mesh still has to find "body", so the name
  // must be read up to the end of the data and no further.
  unterminated.pop_back();
  Mesh_c cut;
  ASSERT_TRUE(Load(cut, unterminated));
  EXPECT_EQ(cut.GetDrawItems()[0].material, body);
}

TEST_F(MeshTest, SkinnedBoundsAreWidenedAndTheSkeletonIsLoaded) {
  Havok_c* kit = Havok_c::Create(new animkit::AnimKit());
  ASSERT_NE(kit, nullptr);
  HavokAnimSystem_c* animation = HavokAnimSystem_c::Create();
  ASSERT_NE(animation, nullptr);
  std::ifstream in(VORSK_SOURCE_DIR "/tests/fixtures/anim/biped.hkx", std::ios::binary);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration. A file that could not be opened gives an empty string, which the assertion below
  // catches.
  const std::string skin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(skin.empty());
  // x in [-1, 3], z in [0, 1].
  MeshTable table = vorskmesh::makeBox(2, 1, 0.5f, "body");
  for (std::size_t v = 0; v < table.positions.size(); v += 3) {
    table.positions[v] += 1.0f;
    table.positions[v + 2] += 0.5f;
  }
  Material_c* skinnedShadow = resources->CreateMaterial("Graphics/skinnedshadowMaterial");
  {
    // The inner scope destroys the meshes, and with them the skeleton's user, before the animation
    // system and the kit are deleted below.
    SkinMesh_c mesh;
    ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeSkinned(table, skin))));
    ASSERT_NE(mesh.GetSkeleton(), nullptr);
    EXPECT_EQ(mesh.GetSkeleton()->GetBoneCount(), 40);
    // In x and z the box is widened to reach at least from -2 to 2. The x minimum goes from -1 to
    // -2 while the maximum of 3 stays; z from 0 to 1 becomes -2 to 2.
    EXPECT_EQ(mesh.GetBoundsMin().x, -2.0f);
    EXPECT_EQ(mesh.GetBoundsMax().x, 3.0f);
    EXPECT_EQ(mesh.GetBoundsMin().z, -2.0f);
    EXPECT_EQ(mesh.GetBoundsMax().z, 2.0f);
    EXPECT_EQ(mesh.GetPositionBuffer()->GetStride(), 32);
    for (const DrawItem_c& item : mesh.GetDrawItems()) {
      EXPECT_TRUE(item.flags & SkinMesh_c::kFlagSkinned);
      EXPECT_EQ(item.boundsMin.x, -2.0f);
    }
    EXPECT_EQ(mesh.GetDrawItems()[1].material, skinnedShadow);

    // A skin block that does not load fails the mesh.
    SkinMesh_c broken;
    EXPECT_FALSE(Load(broken, vorskmesh::writeMesh(vorskmesh::makeSkinned(table, "not a kit"))));
    EXPECT_EQ(broken.GetDrawItems().Count(), 0);
  }
  skinnedShadow->Release();
  delete animation;
  kit->Shutdown();
  delete kit;
}

TEST_F(MeshTest, TheResourceSystemLoadsEachMeshAndMaterialOnce) {
  const std::string materials = vorskmesh::writeMaterials({"wood", "iron"});
  const std::string bytes = vorskmesh::writeMesh(vorskmesh::makeBox(1, 1, 1, "wood"));
  // The stream is destroyed when the lambda returns, so the file is closed before a load opens it.
  const auto write = [this](const char* path, const std::string& text) {
    std::unique_ptr<Stream_c> out(files.OpenWrite(path, false, 0));
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
  };
  write("crate.qvlmtl", materials);
  write("crate.qvlmesh", bytes);
  Mesh_c* crate = resources->LoadMesh("crate.qvlmesh");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetDrawItems().Count(), 2);
  // The second request returns the same object and adds a reference, which is why both again and
  // crate are released.
  Mesh_c* again = resources->LoadMesh("crate.qvlmesh");
  EXPECT_EQ(again, crate);
  // Once the finished load is purged: the name table and the two callers.
  resources->Update(0.0f);
  EXPECT_EQ(crate->GetRefCount(), 3);
  again->Release();
  crate->Release();
  EXPECT_EQ(resources->LoadMesh("absent.qvlmesh"), nullptr);

  // A material named after its file is that file's first material; the
  // file's own materials are registered beside it.
  Material_c* first = resources->GetMaterial("crate.qvlmtl");
  ASSERT_NE(first, nullptr);
  Material_c* wood = FindMaterialResource("crate.qvlmtl/wood");
  ASSERT_NE(wood, nullptr);
  // The material found under the file's name is a separate object from the registered "wood", the
  // first name written; both share one shader program.
  EXPECT_NE(first, wood);
  EXPECT_EQ(first->GetShaderProgram(0), wood->GetShaderProgram(0));
  EXPECT_EQ(resources->GetMaterial("crate.qvlmtl"), first);
  EXPECT_EQ(resources->GetMaterial("crate.qvlmtl/wood"), wood);
  EXPECT_EQ(resources->GetMaterial("absent.qvlmtl"), nullptr);
  // Two references each: first came from two GetMaterial calls, wood from FindMaterialResource and
  // one GetMaterial call. The calls inside the checks above count as well.
  for (int i = 0; i < 2; ++i) first->Release();
  for (int i = 0; i < 2; ++i) wood->Release();
}

}  // namespace
}  // namespace qvl
