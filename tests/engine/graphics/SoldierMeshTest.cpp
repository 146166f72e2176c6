/*
 * Checks a skinned soldier mesh in two steps: first its stored data, then what CPU skinning makes
 * of it when one joint turns. The fixture loads the mesh file before a test runs, and Records()
 * hands out the bind-pose vertices that both tests loop over. The second test also drives a
 * skeleton instance: it skins the mesh, changes one local rotation, skins again and compares the
 * two outputs vertex by vertex.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinning.h"
#include "engine/graphics/SkinMesh.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/animkit/Pose.h"
#include "tests/engine/graphics/support/SkinnedMeshWorld.h"

namespace qvl {
namespace {

// The soldier fixture as the engine loads it: a skinned mesh bound to the
// procedural biped.
class SoldierMeshTest : public SkinnedMeshWorld_c {
 protected:
  void SetUp() override {
    SkinnedMeshWorld_c::SetUp();
    loaded = Load(mesh, readFile(VORSK_SOURCE_DIR "/tests/fixtures/gfx/meshes/soldier.qvlmesh"));
  }
  void TearDown() override {
    // mesh is a member, so its destructor runs only after TearDown; unloading it here lets go of
    // its resources while the base class's world still stands.
    mesh.Unload();
    SkinnedMeshWorld_c::TearDown();
  }
  // The stream-0 records: position, bones and weights.
  std::vector<CpuSkinInputVertex_s> Records() {
    EXPECT_EQ(mesh.GetPositionBuffer()->GetStride(),
              static_cast<std::int32_t>(sizeof(CpuSkinInputVertex_s)));
    const std::vector<std::uint8_t> bytes = contents(mesh.GetPositionBuffer());
    std::vector<CpuSkinInputVertex_s> records(static_cast<std::size_t>(mesh.GetVertexCount()));
    EXPECT_GE(bytes.size(), records.size() * sizeof(CpuSkinInputVertex_s));
    // EXPECT_GE does not return on failure, and a fatal assertion cannot be used in a function
    // that returns a value, so the size is tested again before the copy.
    if (bytes.size() >= records.size() * sizeof(CpuSkinInputVertex_s)) {
      std::memcpy(records.data(), bytes.data(), records.size() * sizeof(CpuSkinInputVertex_s));
    }
    return records;
  }

  SkinMesh_c mesh;
  bool loaded = false;
};

TEST_F(SoldierMeshTest, TheBodyIsClosedStandsOnTheFloorAndFollowsUpToFourBones) {
  ASSERT_TRUE(loaded);
  ASSERT_NE(mesh.GetSkeleton(), nullptr);
  const int boneCount = mesh.GetSkeleton()->GetBoneCount();
  EXPECT_EQ(boneCount, 40);
  EXPECT_GE(mesh.GetVertexCount(), 1000);
  EXPECT_LE(mesh.GetVertexCount(), 3000);
  EXPECT_NEAR(mesh.GetBoundsMin().y, 0.0f, 1e-4f);

  const std::vector<CpuSkinInputVertex_s> records = Records();
  for (std::size_t v = 0; v < records.size(); ++v) {
    float sum = 0.0f;
    // Weights run from largest to smallest, so {0.6, 0.4, 0, 0} passes and {0.4, 0.6, 0, 0} fails.
    // A bone index must be in range even where its weight is 0.
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(records[v].weights[i], 0.0f) << v;
      EXPECT_LT(records[v].bones[i], boneCount) << v;
      if (i > 0) {
        EXPECT_LE(records[v].weights[i], records[v].weights[i - 1]) << v;
      }
      sum += records[v].weights[i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << v;
  }

  // Closed once duplicated positions are welded: every edge is walked once
  // each way, as the stencil shadows' silhouettes need.
  std::map<std::array<float, 3>, int> welded;
  std::vector<int> id(records.size());
  for (std::size_t v = 0; v < records.size(); ++v) {
    const auto& p = records[v].position;
    // A position seen before keeps its id; a new one takes the map's size before the insertion, so
    // A, B, A get 0, 1, 0. Only exactly equal floats weld.
    id[v] = welded.try_emplace({p[0], p[1], p[2]}, static_cast<int>(welded.size())).first->second;
  }
  std::map<std::pair<int, int>, int> edges;
  const std::vector<std::uint16_t> indices = indicesOf(mesh.GetIndexBuffer());
  ASSERT_EQ(indices.size() % 3, 0u);
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const int from = id[indices[t + k]], to = id[indices[t + (k + 1) % 3]];
      // An edge whose ends weld into one point has no length, so it is left out.
      if (from != to) ++edges[{from, to}];
    }
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    const auto back = edges.find({edge.second, edge.first});
    EXPECT_TRUE(back != edges.end() && back->second == 1) << edge.first << "-" << edge.second;
  }
}

TEST_F(SoldierMeshTest, BendingTheLeftKneeMovesTheLeftShinAlone) {
  ASSERT_TRUE(loaded);
  auto* skeleton = static_cast<HavokSkeleton_c*>(mesh.GetSkeleton());
  ASSERT_NE(skeleton, nullptr);
  HavokSkeletonInstance_c instance;
  instance.BindSkeleton(skeleton);
  ASSERT_NE(instance.GetPose(), nullptr);
  const int calf = skeleton->FindBone("Bip001 L Calf");
  ASSERT_GE(calf, 0);
  CpuSkinData* data = mesh.GetCpuSkinData();
  ASSERT_NE(data, nullptr);
  // The records in the program's output order.
  const std::vector<CpuSkinInputVertex_s> records = Records();
  const auto skin = [&] {
    instance.UpdateBoneMatrices();
    std::vector<std::int16_t> output(8 * records.size());
    SkinVertices(*data, output.data(), instance.GetSkinMatrices().Data(),
                 instance.GetSkinMatrices().Count());
    return output;
  };
  // Skinned before the pose changes. The quaternion set next takes half the angle: 0.5236 radians
  // is thirty degrees, half of the sixty.
  const std::vector<std::int16_t> standing = skin();
  // Sixty degrees about x, the knee's hinge.
  instance.GetPose()->accessLocal()[calf].rotation = {std::sin(0.5236f), 0.0f, 0.0f,
                                                      std::cos(0.5236f)};
  const std::vector<std::int16_t> bent = skin();

  int shin = 0, kept = 0;
  for (std::size_t v = 0; v < records.size(); ++v) {
    const float* rest = records[v].position;
    float moved = 0.0f;
    bool same = true;
    for (int k = 0; k < 3; ++k) {
      // Dividing by the scale turns quantised steps back into mesh units; same compares the raw
      // shorts, so it allows no drift at all.
      const float d = static_cast<float>(bent[4 * v + k] - standing[4 * v + k]) / data->scale;
      moved += d * d;
      same = same && bent[4 * v + k] == standing[4 * v + k];
    }
    // A vertex at (4, 10, 0) counts as shin and one at (-4, 10, 0) as kept; (4, 20, 0) is in
    // neither region and goes unchecked.
    if (rest[0] > 1.5f && rest[1] > 5.0f && rest[1] < 15.0f) {
      EXPECT_GT(std::sqrt(moved), 2.0f) << "left shin vertex " << v;
      ++shin;
    } else if ((rest[0] < -1.5f && rest[1] < 30.0f) || rest[1] > 40.0f) {
      EXPECT_TRUE(same) << "vertex " << v << " of the right leg or the upper body";
      ++kept;
    }
  }
  // Without these minimums the loop would pass with no vertex in either region.
  EXPECT_GT(shin, 50);
  EXPECT_GT(kept, 500);
}

}  // namespace
}  // namespace qvl
