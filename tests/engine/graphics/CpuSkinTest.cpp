#include "engine/graphics/CpuSkinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinInstance.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

CpuSkinInputVertex_s vertex(float x, float y, float z, std::vector<std::pair<int, float>> influences) {
  CpuSkinInputVertex_s v{{x, y, z}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  for (std::size_t k = 0; k < influences.size(); ++k) {
    v.bones[k] = static_cast<std::uint8_t>(influences[k].first);
    v.weights[k] = influences[k].second;
  }
  return v;
}

// A built program read back group by group.
struct Group {
  std::uint16_t bone, indexedCount, newCount, base;
  std::vector<std::uint16_t> indices;  // of the indexed entries
};

std::vector<Group> groupsOf(const CpuSkinData& data) {
  std::vector<Group> groups;
  std::size_t u = 0;
  while (data.program[u].word[0] != CpuSkinData::kEnd) {
    const CpuSkinUnit_s& header = data.program[u++];
    Group group{header.word[0], header.word[1], header.word[2], header.word[3], {}};
    for (int done = 0; done < group.indexedCount; done += 4, u += 5) {
      for (int lane = 0; lane < std::min(4, group.indexedCount - done); ++lane)
        group.indices.push_back(data.program[u].word[lane]);
    }
    u += 4 * ((group.newCount + 3) / 4);
    groups.push_back(group);
  }
  EXPECT_EQ(u + 1, data.program.size());
  return groups;
}

struct Built {
  CpuSkinData data;
  std::vector<std::uint16_t> remap;
  std::vector<CpuSkinInputVertex_s> vertices;
  std::vector<std::uint16_t> indices;
};

Built build(std::vector<CpuSkinInputVertex_s> vertices, std::vector<std::uint16_t> indices = {}) {
  Built built{{}, {}, std::move(vertices), std::move(indices)};
  EXPECT_TRUE(BuildCpuSkinData(built.indices.data(), static_cast<std::int32_t>(built.indices.size()),
                               built.vertices.data(), static_cast<std::int32_t>(built.vertices.size()), built.remap,
                               built.data));
  return built;
}

TEST(CpuSkinTest, WeightsAreQuantisedToSumTo32767WithTheLargestFirst) {
  struct Case {
    float weights[4];
    std::uint8_t bones[4];
    std::uint16_t expectedWeights[4];
    std::uint8_t expectedBones[4];
  };
  const Case cases[] = {
      {{0.7f, 0.3f, 0, 0}, {5, 2, 9, 9}, {22937, 9830, 0, 0}, {5, 2, 0, 0}},
      {{0.3f, 0.7f, 0, 0}, {2, 5, 9, 9}, {22937, 9830, 0, 0}, {5, 2, 0, 0}},
      {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}, {8194, 8191, 8191, 8191}, {1, 2, 3, 4}},
      {{0.5f, 0.5f, 0, 0}, {3, 3, 9, 9}, {32767, 0, 0, 0}, {3, 0, 0, 0}},
      // Nothing survives quantisation: all goes to the largest input weight.
      {{0.00001f, 0.00002f, 0, 0}, {3, 7, 9, 9}, {32767, 0, 0, 0}, {7, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::uint16_t weights[4];
    std::uint8_t bones[4];
    quantiseSkinWeights(c.weights, c.bones, weights, bones);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(weights[k], c.expectedWeights[k]) << c.weights[0] << " " << k;
      EXPECT_EQ(bones[k], c.expectedBones[k]) << c.weights[0] << " " << k;
    }
  }
}

TEST(CpuSkinTest, OneBoneWritesEachVertexOnceInSequentialBlocks) {
  Built built = build({vertex(1, 0, 0, {{4, 1}}), vertex(0, 1, 0, {{4, 1}}), vertex(0, 0, 1, {{4, 1}}),
                       vertex(1, 1, 0, {{4, 1}}), vertex(0, 1, 1, {{4, 1}})});
  const std::vector<Group> groups = groupsOf(built.data);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].bone, 4);
  EXPECT_EQ(groups[0].indexedCount, 0);
  EXPECT_EQ(groups[0].newCount, 5);
  // Header, two sequential blocks of four units (the second holds one real
  // entry) and the end.
  EXPECT_EQ(built.data.program.size(), 1u + 8u + 1u);
  // The second block's weights: its one entry, then fillers of weight 0.
  EXPECT_EQ(built.data.program[8].word[0], 32767);
  EXPECT_EQ(built.data.program[8].word[1], 0);
}

TEST(CpuSkinTest, AVertexIsPlacedByItsLowestBoneAndAccumulatedByTheOthers) {
  Built built = build({vertex(1, 2, 3, {{4, 1}}), vertex(3, 2, 1, {{5, 0.6f}, {2, 0.4f}})});
  const std::vector<Group> groups = groupsOf(built.data);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].bone, 2);
  EXPECT_EQ(groups[0].newCount, 1);
  EXPECT_EQ(groups[0].base, 0);
  EXPECT_EQ(groups[1].bone, 4);
  EXPECT_EQ(groups[1].base, 1);
  EXPECT_EQ(groups[2].bone, 5);
  EXPECT_EQ(groups[2].newCount, 0);
  EXPECT_EQ(groups[2].indices, (std::vector<std::uint16_t>{0}));
  EXPECT_EQ(built.remap, (std::vector<std::uint16_t>{1, 0}));
  EXPECT_EQ(built.vertices[0].position[0], 3.0f);  // written back in output order
  EXPECT_EQ(built.data.scale, 32767.0f / 3.0f);
}

TEST(CpuSkinTest, TrianglesAreRemappedAndSorted) {
  std::vector<CpuSkinInputVertex_s> vertices;
  for (int i = 0; i < 6; ++i) vertices.push_back(vertex(static_cast<float>(i + 1), 0, 0, {{0, 1}}));
  Built built = build(vertices, {3, 1, 2, 0, 5, 4});
  EXPECT_EQ(built.data.triangles, (std::vector<std::uint16_t>{0, 5, 4, 3, 1, 2}));
  EXPECT_EQ(built.indices, (std::vector<std::uint16_t>{3, 1, 2, 0, 5, 4}));
}

TEST(CpuSkinTest, AMeshAtTheOriginMakesNoData) {
  std::vector<CpuSkinInputVertex_s> vertices = {vertex(0, 0, 0, {{0, 1}}), vertex(0, 0, 0, {{1, 1}})};
  std::vector<std::uint16_t> remap;
  CpuSkinData data;
  EXPECT_FALSE(BuildCpuSkinData(nullptr, 0, vertices.data(), 2, remap, data));
  EXPECT_TRUE(data.program.empty());
}

TEST(CpuSkinDataTest, ACoordinateThatIsNotANumberQuantisesToZero) {
  Built built = build({vertex(2, std::nanf(""), 1, {{0, 1}})});
  // Header, then the block's x, y, z and weight units.
  ASSERT_EQ(built.data.program.size(), 1u + 4u + 1u);
  EXPECT_EQ(built.data.program[1].word[0], 32767);
  EXPECT_EQ(built.data.program[2].word[0], 0);
  EXPECT_EQ(built.data.program[3].word[0], 32767 / 2);
}

// A small mesh with up to four influences per vertex on distinct bones of
// eight. One far vertex sets the scale, so that the pose below keeps every
// skinned position within the 16-bit range.
Built randomMesh(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f);
  std::vector<CpuSkinInputVertex_s> vertices = {vertex(0, 4, 0, {{0, 1}})};
  for (int i = 1; i < count; ++i) {
    int bones[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(std::begin(bones), std::end(bones), random);
    const float a = std::uniform_real_distribution<float>(0.1f, 1.0f)(random);
    const float b = std::uniform_real_distribution<float>(0.0f, 1.0f - a)(random);
    vertices.push_back(vertex(coordinate(random), coordinate(random), coordinate(random),
                              {{bones[0], a}, {bones[1], b}, {bones[2], (1 - a - b) / 2}, {bones[3], (1 - a - b) / 2}}));
  }
  return build(vertices);
}

std::vector<Matrix44_s> randomPose() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(-1.5f, 1.5f);
  std::vector<Matrix44_s> bones(8);
  for (Matrix44_s& m : bones) {
    const float r = angle(random);
    m.m[0][0] = std::cos(r);
    m.m[0][2] = -std::sin(r);
    m.m[2][0] = std::sin(r);
    m.m[2][2] = std::cos(r);
    m.m[3][0] = angle(random) * 0.3f;
    m.m[3][2] = angle(random) * 0.3f;
  }
  return bones;
}

TEST(CpuSkinTest, TheIdentityPoseGivesTheRestPositionsTwice) {
  Built built = randomMesh(37);
  const std::int32_t n = built.data.vertexCount;
  std::vector<Matrix44_s> bones(8);
  std::vector<std::int16_t> output(8 * n, 0x5555);
  SkinVertices(built.data, output.data(), bones.data(), 8);
  for (std::int32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const float rest = std::trunc(built.vertices[i].position[k] * built.data.scale);
      // Each of the four influences may truncate by one unit.
      EXPECT_LE(std::fabs(output[4 * i + k] - rest), 4.0f) << i << " " << k;
      EXPECT_EQ(output[4 * (n + i) + k], output[4 * i + k]);
    }
    EXPECT_EQ(output[4 * i + 3], 0);
    EXPECT_EQ(output[4 * (n + i) + 3], 1);
  }
}

TEST(CpuSkinTest, TheFourWidePathEqualsTheScalarPathBitForBit) {
  Built built = randomMesh(203);
  const std::vector<Matrix44_s> bones = randomPose();
  std::vector<std::int16_t> wide(8 * built.data.vertexCount), scalar(wide.size());
  SkinVertices(built.data, wide.data(), bones.data(), 8);
  SkinVerticesScalar(built.data, scalar.data(), bones.data(), 8);
  EXPECT_EQ(wide, scalar);
}

// How far the skinned int16 positions may lie from a float skinning, in units
// of 1 / scale: the truncated rest position moves a transformed coordinate by
// less than the sum of a matrix column's three entries (at most 3 for a
// rotation); quantised weights differ from the true ones by at most
// 6 / 32767 in all (the first weight takes up the other three's errors),
// which at positions within the 16-bit range is 6 units; each of the four
// influences truncates by less than one unit. Together: 3 + 6 + 4 = 13.
constexpr float kBound = 13.0f;

TEST(CpuSkinTest, SkinningAgreesWithAPlainFloatSkinningWithinTheQuantisation) {
  Built built = randomMesh(203);
  const std::vector<Matrix44_s> bones = randomPose();
  const std::int32_t n = built.data.vertexCount;
  std::vector<std::int16_t> output(8 * n);
  SkinVertices(built.data, output.data(), bones.data(), 8);
  for (std::int32_t i = 0; i < n; ++i) {
    const CpuSkinInputVertex_s& v = built.vertices[i];
    for (int k = 0; k < 3; ++k) {
      float expected = 0;
      for (int j = 0; j < 4; ++j) {
        const Matrix44_s& m = bones[v.bones[j]];
        expected += v.weights[j] * (v.position[0] * m.m[0][k] + v.position[1] * m.m[1][k] +
                                    v.position[2] * m.m[2][k] + m.m[3][k]);
      }
      EXPECT_LE(std::fabs(output[4 * i + k] - expected * built.data.scale), kBound) << i << " " << k;
    }
  }
}

class CpuSkinInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    components = new ComponentSystem_c();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
  }
  void TearDown() override {
    object.reset();
    graphics.reset();
    components->Shutdown();
    delete components;
    config->Shutdown();
    delete config;
  }
  ConfigSystem_c* config = nullptr;
  ComponentSystem_c* components = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  std::unique_ptr<Object_c> object = std::make_unique<Object_c>();
};

TEST_F(CpuSkinInstanceTest, UpdateSkinsIntoAFreshBufferForTheItemsAndTheStencilMesh) {
  Built built = randomMesh(23);
  auto* instance = static_cast<CpuSkinInstance_c*>(
      object->AddComponent(CpuSkinInstance_c::Pool_t::Instance().GetTypeId()));
  auto* stencil = static_cast<StencilMesh_c*>(
      object->AddComponent(StencilMesh_c::Pool_t::Instance().GetTypeId()));
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(stencil, nullptr);
  object->InitialiseComponents();
  const std::int32_t n = built.data.vertexCount;
  ASSERT_TRUE(
      stencil->BuildStencilMesh(built.indices.data(), 0, built.vertices[0].position, n, 8, 0));
  DrawItem_c item;
  instance->SetSkinData(&built.data);
  instance->AddDrawItem(&item);

  const std::vector<Matrix44_s> bones = randomPose();
  AffineMatrix_s world;
  world.m[3][1] = 2;
  instance->Update(world, bones.data(), 8);
  VertexBuffer_c* first = instance->GetVertexBuffer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(item.vertexBuffer, first);
  EXPECT_EQ(stencil->GetVertexBuffer(), first);
  EXPECT_EQ(stencil->GetWorldMatrix().m[3][1], 2);
  EXPECT_EQ(first->GetVertexCount(), 2 * n);
  EXPECT_EQ(first->GetStride(), 8);
  std::vector<std::int16_t> expected(8 * n);
  SkinVertices(built.data, expected.data(), bones.data(), 8);
  const void* records = first->Lock(0, first->GetSize());
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(std::memcmp(records, expected.data(), expected.size() * sizeof(std::int16_t)), 0);
  first->Unlock();

  const std::int32_t references = first->GetRefCount();
  first->AddRef();
  instance->Update(world, bones.data(), 8);
  EXPECT_NE(instance->GetVertexBuffer(), first);
  EXPECT_EQ(item.vertexBuffer, instance->GetVertexBuffer());
  EXPECT_EQ(stencil->GetVertexBuffer(), instance->GetVertexBuffer());
  // The instance and the stencil mesh let go of the last frame's buffer.
  EXPECT_EQ(first->GetRefCount(), references - 1);
  first->Release();
}

// The vertex shader's Skin variants read bone b of the palette from the three
// registers from c48 + 3b on and move a vertex by the weighted
// dot((position, 1), register) of each of its four bones, per coordinate. The
// palette the recorder uploads from the CPU path's matrices, read that way,
// skins the mesh as the CPU path does.
TEST_F(CpuSkinInstanceTest, ThePaletteTheVertexShaderReadsSkinsAsTheCpuPathDoes) {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  ASSERT_TRUE(render && factory);
  EXPECT_EQ(factory->GetBoneLayout3().GetStartRegister(), 48);
  Built built = randomMesh(203);
  const std::vector<Matrix44_s> bones = randomPose();
  render->SetBoneMatrices(8, &bones[0].m[0][0]);
  ASSERT_EQ(render->GetBoneCount(), 8);
  const float* palette = render->GetBoneMatrices();
  const std::int32_t n = built.data.vertexCount;
  std::vector<std::int16_t> output(8 * n);
  SkinVertices(built.data, output.data(), bones.data(), 8);
  for (std::int32_t i = 0; i < n; ++i) {
    const CpuSkinInputVertex_s& v = built.vertices[i];
    for (int k = 0; k < 3; ++k) {
      float shaded = 0;
      for (int j = 0; j < 4; ++j) {
        const float* reg = palette + 12 * v.bones[j] + 4 * k;
        shaded += v.weights[j] *
                  (v.position[0] * reg[0] + v.position[1] * reg[1] + v.position[2] * reg[2] + reg[3]);
      }
      EXPECT_LE(std::fabs(output[4 * i + k] - shaded * built.data.scale), kBound) << i << " " << k;
    }
  }
}

}  // namespace
}  // namespace qvl
