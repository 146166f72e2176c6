/*
 * Checks the lighting manager's fog plane and constant blocks, and its search for point lights by
 * box. Lights are components on objects the fixture owns; they enter the search grid in the pool's
 * Update, not when they are created or moved. The search tests therefore add or move lights, call
 * update() and only then expect find() to see the change. The constant blocks are read back from
 * the recorder after UploadConstants.
 */
#include "engine/graphics/LightingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/components/Object.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

class LightingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lighting = GraphicsSystem_c::GetLightingManager();
    recorder->BeginScene(true);
  }
  // The lights go here, while the systems they are registered with still exist.
  void TearDown() override { owners.clear(); }

  // Each light on an object of its own, so that it can go alone.
  PointLight_c* addLight(const Vector3_s& position, float radius) {
    // The object owns the light, so the returned pointer is good until removeLight or TearDown.
    // Growth of the vector moves the owning pointers and not the objects, so earlier lights keep
    // their addresses.
    owners.push_back(std::make_unique<Object_c>());
    auto* light = static_cast<PointLight_c*>(
        owners.back()->AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
    light->SetPosition(position);
    light->radius = radius;
    return light;
  }
  void removeLight(const PointLight_c* light) {
    for (auto at = owners.begin(); at != owners.end(); ++at) {
      // Compares the component's address, since the other owners hold a light of the same type.
      if ((*at)->GetComponentCount() > 0 &&
          (*at)->FindComponent(light->GetTypeId()) == light) {
        // Erasing invalidates the iterator, so the loop has to be left at once.
        owners.erase(at);
        return;
      }
    }
  }
  void update() { PointLightingComponentPool_c::Instance().Update(0.0f); }
  std::vector<const PointLight_c*> find(const Aabb_c& box) {
    std::vector<const PointLight_c*> found;
    lighting->FindPointLights(box, found);
    return found;
  }

  // Declared first, because the initialiser of recorder reads it and because members are destroyed
  // in reverse order.
  NullGraphics systems;
  RenderInterface_c* recorder = systems.recorder;
  LightingManager_c* lighting = nullptr;
  std::vector<std::unique_ptr<Object_c>> owners;
};

TEST_F(LightingTest, FogPlanes) {
  struct Case {
    float start, end;
    bool byHeight;
    Vector4_s plane;
  } cases[] = {
      {10, 10, false, {0, 0, 0, 0}},
      {20, 10, true, {0, 0, 0, 0}},
      {10, 30, true, {0, -0.05f, 0, -0.5f}},
      // The camera sits at the origin looking along +z.
      {10, 30, false, {0, 0, 0.05f, -0.5f}},
  };
  // The plane times (x, y, z, 1) gives the amount of fog. For 10 to 30 the factor is 1 / 20 = 0.05
  // and the offset -10 / 20 = -0.5, so depth 10 gives 0 and depth 30 gives 1. By height the sign
  // turns round and fog grows downwards: 0 at y = -10, 1 at y = -30. An end equal to or below the
  // start gives a plane of zeros instead of a division by zero or a reversed range.
  for (const Case& c : cases) {
    lighting->SetFog(c.start, c.end, c.byHeight);
    const Vector4_s plane = lighting->ComputeFogPlane();
    EXPECT_FLOAT_EQ(plane.x, c.plane.x);
    EXPECT_FLOAT_EQ(plane.y, c.plane.y);
    EXPECT_FLOAT_EQ(plane.z, c.plane.z);
    EXPECT_FLOAT_EQ(plane.w, c.plane.w);
  }
}

TEST_F(LightingTest, TheBlocksCarryTheLightsAndNoShadowWithoutAShadowMap) {
  lighting->SetAmbientColour(0.5f, 0.25f, 1.0f);
  lighting->SetAmbientIntensity(2.0f);
  lighting->UploadConstants();
  const auto vertex = recorder->GetVertexConstants(1);
  const auto pixel = recorder->GetPixelConstants(0);
  ASSERT_NE(vertex.data, nullptr);
  ASSERT_NE(pixel.data, nullptr);
  // 32 floats for the vertex stage and 24 for the pixel stage, which bounds the indices read
  // below.
  EXPECT_EQ(vertex.size, 128);
  EXPECT_EQ(pixel.size, 96);
  const auto* v = static_cast<const float*>(vertex.data);
  const auto* p = static_cast<const float*>(pixel.data);
  const float third = 1.0f / std::sqrt(3.0f);
  // Minus the direction of light 0, normalise(-2, -2, -2).
  EXPECT_NEAR(v[4], third, 1e-6f);
  EXPECT_NEAR(v[6], third, 1e-6f);
  EXPECT_EQ(v[7], 0.0f);
  for (int i = 12; i < 16; ++i) EXPECT_EQ(v[i], 0.0f) << i;
  // Sixteen floats of an identity matrix: the diagonal of a 4 by 4 matrix lies at 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(v[16 + i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  // The ambient colour arrives multiplied by its intensity: 0.5 * 2 and 0.25 * 2.
  EXPECT_FLOAT_EQ(p[4], 1.0f);
  EXPECT_FLOAT_EQ(p[5], 0.5f);
  EXPECT_FLOAT_EQ(p[7], 4.0f);
  EXPECT_FLOAT_EQ(p[8], 0.8f);
  EXPECT_FLOAT_EQ(p[12], 0.2f);
  for (int i = 16; i < 24; ++i) EXPECT_EQ(p[i], 0.0f) << i;
}

TEST_F(LightingTest, ALightIsFiledAtTheFirstUpdateAndRefiledOnlyBeyondTheTolerance) {
  PointLight_c* light = addLight({0, 0, 0}, 5);
  EXPECT_FALSE(light->IsFiled());
  EXPECT_TRUE(find({{-1, -1, -1}, {1, 1, 1}}).empty());
  update();
  ASSERT_TRUE(light->IsFiled());
  EXPECT_EQ(light->gridBounds.m_max.x, 5.0f);
  // 0.01 moves each corner by a squared distance of 0.0001.
  light->SetPosition({0.01f, 0, 0});
  // The move is within the tolerance, so the bounds still end at 5 and not at 5.01.
  update();
  EXPECT_EQ(light->gridBounds.m_max.x, 5.0f);
  light->SetPosition({40, 0, 0});
  update();
  // Refiled at 40 with radius 5, the light covers x from 35 to 45. The old place no longer finds
  // it, and a box from 34 to 36 does.
  EXPECT_EQ(light->gridBounds.m_max.x, 45.0f);
  EXPECT_TRUE(find({{-1, -1, -1}, {1, 1, 1}}).empty());
  EXPECT_EQ(find({{34, -1, -1}, {36, 1, 1}}).size(), 1u);
}

TEST_F(LightingTest, ALightNeverFiledLeavesTheGridUntouchedWhenRemoved) {
  PointLight_c* filed = addLight({0, 0, 0}, 5);
  update();
  // Created after the update, so it has no grid entry that its removal could take out.
  PointLight_c* unfiled = addLight({0, 0, 0}, 5);
  removeLight(unfiled);
  EXPECT_EQ(find({{-1, -1, -1}, {1, 1, 1}}), std::vector<const PointLight_c*>{filed});
}

TEST_F(LightingTest, ABoxTouchingTheGridBoundsFindsTheLight) {
  const PointLight_c* light = addLight({0, 0, 0}, 5);
  update();
  // The bounds are a box and their edges count. The corner (5, 5, 5) is about 8.66 from the
  // centre, outside the radius of 5, and is found all the same.
  EXPECT_EQ(find({{5, 5, 5}, {6, 6, 6}}), std::vector<const PointLight_c*>{light});
  EXPECT_TRUE(find({{5.01f, 0, 0}, {6, 1, 1}}).empty());
  // In a cell of the light but above it.
  EXPECT_TRUE(find({{0, 0, 6}, {1, 1, 7}}).empty());
}

TEST_F(LightingTest, LightsComeInCreationOrderWhateverTheirStorage) {
  PointLight_c* first = addLight({0, 0, 0}, 5);
  const PointLight_c* second = addLight({1, 0, 0}, 5);
  const PointLight_c* third = addLight({2, 0, 0}, 5);
  removeLight(first);
  // The newest light takes the freed, lowest slot.
  const PointLight_c* fourth = addLight({3, 0, 0}, 5);
  // The addresses now run fourth, second, third, so a search in storage order would fail the check
  // below.
  EXPECT_LT(fourth, second);
  update();
  EXPECT_EQ(find({{0, 0, 0}, {1, 1, 1}}),
            (std::vector<const PointLight_c*>{second, third, fourth}));
}

TEST_F(LightingTest, WithoutPointLightsTheListIsLeftAsItIs) {
  // The null entry stands for earlier content: without lights the search neither clears the list
  // nor adds to it.
  std::vector<const PointLight_c*> found{nullptr};
  lighting->FindPointLights({{-1, -1, -1}, {1, 1, 1}}, found);
  EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace qvl
