#include "engine/graphics/LightingManager.h"

#include <gtest/gtest.h>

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
  void SetUp() override { lighting = GraphicsSystem_c::GetLightingManager(); }
  void TearDown() override { owners.clear(); }

  // Each light on an object of its own, so that it can go alone.
  PointLight_c* addLight(const Vector3_s& position, float radius) {
    owners.push_back(std::make_unique<Object_c>());
    auto* light = static_cast<PointLight_c*>(
        owners.back()->AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
    light->SetPosition(position);
    light->radius = radius;
    return light;
  }
  void removeLight(const PointLight_c* light) {
    for (auto at = owners.begin(); at != owners.end(); ++at) {
      if ((*at)->GetComponentCount() > 0 &&
          (*at)->FindComponent(light->GetTypeId()) == light) {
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

  NullGraphics systems;
  LightingManager_c* lighting = nullptr;
  std::vector<std::unique_ptr<Object_c>> owners;
};

TEST_F(LightingTest, ALightIsFiledAtTheFirstUpdateAndRefiledOnlyBeyondTheTolerance) {
  PointLight_c* light = addLight({0, 0, 0}, 5);
  EXPECT_FALSE(light->IsFiled());
  EXPECT_TRUE(find({{-1, -1, -1}, {1, 1, 1}}).empty());
  update();
  ASSERT_TRUE(light->IsFiled());
  EXPECT_EQ(light->gridBounds.m_max.x, 5.0f);
  // 0.01 moves each corner by a squared distance of 0.0001.
  light->SetPosition({0.01f, 0, 0});
  update();
  EXPECT_EQ(light->gridBounds.m_max.x, 5.0f);
  light->SetPosition({40, 0, 0});
  update();
  EXPECT_EQ(light->gridBounds.m_max.x, 45.0f);
  EXPECT_TRUE(find({{-1, -1, -1}, {1, 1, 1}}).empty());
  EXPECT_EQ(find({{34, -1, -1}, {36, 1, 1}}).size(), 1u);
}

TEST_F(LightingTest, ALightNeverFiledLeavesTheGridUntouchedWhenRemoved) {
  PointLight_c* filed = addLight({0, 0, 0}, 5);
  update();
  PointLight_c* unfiled = addLight({0, 0, 0}, 5);
  removeLight(unfiled);
  EXPECT_EQ(find({{-1, -1, -1}, {1, 1, 1}}), std::vector<const PointLight_c*>{filed});
}

TEST_F(LightingTest, ABoxTouchingTheGridBoundsFindsTheLight) {
  const PointLight_c* light = addLight({0, 0, 0}, 5);
  update();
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
  EXPECT_LT(fourth, second);
  update();
  EXPECT_EQ(find({{0, 0, 0}, {1, 1, 1}}),
            (std::vector<const PointLight_c*>{second, third, fourth}));
}

TEST_F(LightingTest, WithoutPointLightsTheListIsLeftAsItIs) {
  std::vector<const PointLight_c*> found{nullptr};
  lighting->FindPointLights({{-1, -1, -1}, {1, 1, 1}}, found);
  EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace qvl
