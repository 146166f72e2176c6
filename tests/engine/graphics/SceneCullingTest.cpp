#include "engine/graphics/RenderScene.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/components/GameObject.h"
#include "engine/core/string/HashedName.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

class SceneCullingTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = GraphicsSystem_c::GetRenderScene(); }

  NullGraphics systems;
  RenderScene_c* scene = nullptr;
};

TEST_F(SceneCullingTest, AutomaticIdsAreMultiplesOf256AndNeverRepeat) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 5; ++i) {
    auto* object = new GameObject_c();
    const std::uint32_t id = scene->AddObjectAutoId(object);
    EXPECT_EQ(id % 256, 0u);
    EXPECT_TRUE(seen.insert(id).second);
    EXPECT_EQ(scene->FindObject(id), object);
    EXPECT_EQ(object->GetSceneId(), id);
  }
  scene->DeleteAllObjects();
  EXPECT_TRUE(scene->GetObjects().IsEmpty());
  const std::uint32_t later = scene->AddObjectAutoId(new GameObject_c());
  EXPECT_EQ(seen.count(later), 0u);
  EXPECT_EQ(scene->FindObject(*seen.begin()), nullptr);
}

TEST_F(SceneCullingTest, ARemovedObjectIsNotFoundAndNotDestroyed) {
  auto* object = new GameObject_c();
  auto* other = new GameObject_c();
  scene->AddObject(object, 42);
  scene->AddObject(other, 43);
  scene->RemoveObject(object);
  EXPECT_EQ(scene->FindObject(42), nullptr);
  EXPECT_EQ(scene->FindObject(43), other);
  ASSERT_EQ(scene->GetObjects().Count(), 1);
  // Removing it again changes nothing.
  scene->RemoveObject(object);
  EXPECT_EQ(scene->GetObjects().Count(), 1);
  delete object;
}

TEST_F(SceneCullingTest, TheSceneMakesItsCameraAndItsObjectCreator) {
  EXPECT_TRUE(scene->IsInitialised());
  EXPECT_NE(scene->GetDebugCamera(), nullptr);
  RenderScene_c::ObjectFactory_t create =
      scene->FindObjectFactory(HashedName_c("GameObject_c").Hash());
  ASSERT_NE(create, nullptr);
  GameObject_c* object = create();
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetTransform(), nullptr);
  delete object;
  EXPECT_EQ(scene->FindObjectFactory(HashedName_c("Missing_c").Hash()), nullptr);
  // The world boxes start out wide.
  EXPECT_EQ(scene->GetWorldBounds().m_max.x, 100000.0f);
  EXPECT_EQ(scene->GetShadowBounds().m_min.y, -100000.0f);
}

}  // namespace
}  // namespace qvl
