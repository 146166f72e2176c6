#include "tools/vorsk-view/TestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/components/GameObject.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VisualEffects.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace vorsk_view {
namespace {

using qvl::Vector3_s;
using Vertex_s = TestEffect_c::Vertex_s;

Vector3_s sub(const float* a, const float* b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float length(const Vector3_s& v) { return std::sqrt(qvl::dot(v, v)); }

// The test effect on the null device, with the effect materials of the
// build's pack folder, seen by a camera looking down at the arena.
class TestEffectTest : public ::testing::Test {
 protected:
  const Vector3_s kUp{0.0f, 0.8f, 0.6f};
  const Vector3_s kForward{0.0f, -0.6f, 0.8f};
  const Vector3_s kRight{1.0f, 0.0f, 0.0f};

  void SetUp() override {
    qvl::MountManager_c::Create()->Mount("/", &data, true);
    effects = qvl::CreateVisualEffects(nullptr);
    effects->SetCamera(kUp, kForward, {0.0f, 600.0f, -800.0f});
  }
  void TearDown() override {
    delete effects;
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&data);
  }
  // Two smoke points and a shooter on each side firing at the other.
  static TestEffect_c* makeEffect() {
    return new TestEffect_c({{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 50.0f}},
                            {{{-100.0f, 120.0f, -300.0f}, {100.0f, 120.0f, 300.0f}},
                             {{100.0f, 120.0f, 300.0f}, {-100.0f, 120.0f, -300.0f}}});
  }
  // The vertices the record draws, read back from its pool.
  static std::vector<Vertex_s> drawnVertices(const qvl::DrawItem_c& item) {
    std::vector<Vertex_s> vertices(static_cast<std::size_t>(item.vertexCount));
    const std::int32_t stride = sizeof(Vertex_s);
    const void* bytes = item.vertexBuffer->Lock(item.minVertexIndex * stride, item.vertexCount * stride);
    if (bytes) std::memcpy(vertices.data(), bytes, vertices.size() * sizeof(Vertex_s));
    item.vertexBuffer->Unlock();
    return vertices;
  }

  qvl::NullGraphics graphics;
  qvl::Win7FileSystem_c data{VORSK_BINARY_DIR "/packdata"};
  qvl::VisualEffects_c* effects = nullptr;
};

TEST_F(TestEffectTest, TheFirstFrameShowsPuffsAndTracersFacingTheCamera) {
  TestEffect_c* effect = makeEffect();
  ASSERT_NE(effect, nullptr);
  qvl::VfxHandle_c handle;
  effects->StartInstance(handle, effect, 0);
  effect->Start();

  const qvl::Vector_c<qvl::DrawItem_c>& items = effect->GetMesh().GetDrawItems();
  ASSERT_EQ(items.Count(), 2) << "the pack folder " VORSK_BINARY_DIR "/packdata holds the materials";
  EXPECT_EQ(items[0].material, qvl::VisualEffects_c::FindMaterial("WallImpactSmoke"));
  EXPECT_EQ(items[1].material, qvl::VisualEffects_c::FindMaterial("BulletTrail"));

  // Six puffs of each point are alive at once; each is a centre and a rim
  // of eight vertices round it across the camera's right and up, clear at
  // the rim.
  const std::vector<Vertex_s> puffs = drawnVertices(items[0]);
  ASSERT_EQ(puffs.size(), 2u * 6u * TestEffect_c::kPuffVertices);
  EXPECT_EQ(items[0].indexCount, 2 * 6 * TestEffect_c::kPuffQuads * 6);
  for (std::size_t p = 0; p < puffs.size(); p += TestEffect_c::kPuffVertices) {
    const Vertex_s* fan = &puffs[p];
    const float* centre = fan[0].position;
    const float size = qvl::dot(sub(fan[1].position, centre), kRight);
    EXPECT_GT(size, 0.0f);
    for (int k = 0; k < TestEffect_c::kPuffVertices - 1; ++k) {
      const float angle = static_cast<float>(k) * 0.785398163f;
      const Vector3_s offset = sub(fan[1 + k].position, centre);
      EXPECT_NEAR(qvl::dot(offset, kForward), 0.0f, 1e-3f) << p << " " << k;
      EXPECT_NEAR(qvl::dot(offset, kRight), size * std::cos(angle), 1e-3f) << p << " " << k;
      EXPECT_NEAR(qvl::dot(offset, kUp), size * std::sin(angle), 1e-3f) << p << " " << k;
      EXPECT_EQ(fan[1 + k].colour[3], 0.0f);
    }
  }

  // A tracer in flight is a quad along its path, as wide across the path
  // and the view direction, opaque at its head.
  const std::vector<Vertex_s> tracers = drawnVertices(items[1]);
  ASSERT_FALSE(tracers.empty());
  ASSERT_EQ(tracers.size() % 4, 0u);
  for (std::size_t t = 0; t < tracers.size(); t += 4) {
    const Vector3_s across = sub(tracers[t].position, tracers[t + 3].position);
    const Vector3_s along = sub(tracers[t + 1].position, tracers[t].position);
    EXPECT_NEAR(length(across), 8.0f, 1e-3f);
    EXPECT_NEAR(qvl::dot(across, kForward), 0.0f, 1e-3f);
    EXPECT_NEAR(qvl::dot(across, along), 0.0f, 1e-2f);
    EXPECT_EQ(tracers[t].colour[3], 0.0f);
    EXPECT_EQ(tracers[t + 1].colour[3], 1.0f);
  }
  effect->Kill();
}

TEST_F(TestEffectTest, TheGeometryFollowsTheEffectsAgeAlone) {
  // One effect ticked twice by the frame time, one built at once at the age
  // the ticks reach: the same quads.
  qvl::GameObject_c owner;
  auto* renderable = static_cast<qvl::RenderableComponent_c*>(
      owner.AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  owner.InitialiseComponents();
  ASSERT_NE(renderable, nullptr);
  TestEffect_c* ticked = makeEffect();
  TestEffect_c* built = makeEffect();
  ASSERT_NE(ticked, nullptr);
  ASSERT_NE(built, nullptr);
  qvl::VfxHandle_c tickedHandle, builtHandle;
  effects->StartInstance(tickedHandle, ticked, 0);
  effects->StartInstance(builtHandle, built, 0);
  ticked->AttachRenderable(renderable);
  ticked->Start();
  const std::vector<Vertex_s> first = drawnVertices(ticked->GetMesh().GetDrawItems()[0]);
  effects->Update(0.25f);
  effects->Update(0.25f);
  built->Build(0.5f);
  ASSERT_EQ(ticked->GetAge(), 0.5f);
  ASSERT_EQ(ticked->GetMesh().GetDrawItems().Count(), 2);
  EXPECT_EQ(renderable->GetDrawItems().Count(), 2);
  for (int item = 0; item < 2; ++item) {
    const std::vector<Vertex_s> a = drawnVertices(ticked->GetMesh().GetDrawItems()[item]);
    const std::vector<Vertex_s> b = drawnVertices(built->GetMesh().GetDrawItems()[item]);
    ASSERT_EQ(a.size(), b.size()) << item;
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex_s)), 0) << item;
  }
  // The second puff at 0 s is the first at 0.5 s, higher up.
  const std::vector<Vertex_s> later = drawnVertices(ticked->GetMesh().GetDrawItems()[0]);
  ASSERT_EQ(later.size(), first.size());
  EXPECT_GT(later[0].position[1], first[TestEffect_c::kPuffVertices].position[1] + 10.0f);

  // Killed, it leaves its renderable nothing to draw.
  ticked->Kill();
  EXPECT_EQ(renderable->GetDrawItems().Count(), 0);
  built->Kill();
}

}  // namespace
}  // namespace vorsk_view
