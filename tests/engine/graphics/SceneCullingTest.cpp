/*
 * Checks how the render scene keeps its objects, culls them into visible lists and orders those
 * lists for drawing, and tests the sorter on its own. The fixture adds objects whose draw items
 * carry chosen materials, flags and sort keys; cull then runs the scene against a camera, after
 * which list 0 holds the opaque items and list 1 the transparent ones. Expected orders are given
 * as materials or as addresses of the items inside their renderables. Objects in the scene belong
 * to it until they are removed.
 */
#include "engine/graphics/RenderScene.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/components/GameObject.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/DrawItemSorter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// Runs on the null graphics set-up with one shader program and three materials. Tests rely on the
// materials being created in index order, because opaque items are grouped by that order.
class SceneCullingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = GraphicsSystem_c::GetRenderScene();
    recorder->BeginScene(true);
    recorder->SetViewport(0, 1280, 0, 720, 0.0f, 1.0f);
    // The fixture holds its own reference to the program, so the program stays valid while
    // materials use it and until TearDown releases it.
    program->AddRef();
    for (Material_c*& material : materials) {
      material = systems.resources->CreateMaterial(nullptr);
      material->SetShaderProgram(program, 0);
    }
  }
  void TearDown() override {
    // The objects go first because their draw items refer to the materials, and the materials go
    // before the program that is set on them.
    scene->DeleteAllObjects();
    for (Material_c* material : materials) material->Release();
    program->Release();
  }

  // An object at the position with one item per material given.
  GameObject_c* addObject(const Vector3_s& position, std::initializer_list<Material_c*> items,
                          std::uint32_t flags = 0x01000001u, std::uint32_t sortKey = 0x8000) {
    auto* object = new GameObject_c();
    auto* renderable = static_cast<RenderableComponent_c*>(
        object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    // Adding the component is not enough: the object's GetRenderable gives null until its
    // components are initialised.
    object->InitialiseComponents();
    object->GetTransform()->SetPosition(position);
    for (Material_c* material : items) {
      DrawItem_c item;
      // A box two units wide around the object's position, in local space. An object at x = 100
      // therefore covers 99 to 101.
      item.boundsMin = {-1, -1, -1};
      item.boundsMax = {1, 1, 1};
      item.material = material;
      item.flags = flags;
      item.sortKey = sortKey;
      item.vertexCount = 4;
      item.indexCount = 6;
      renderable->AddDrawItem(item, false, 0xF0000000u);
    }
    // From here on the scene owns the object, and DeleteAllObjects destroys it. The returned
    // pointer is for looking at it.
    scene->AddObjectAutoId(object);
    return object;
  }
  void cull(std::uint32_t mask = DrawItem_c::kFlagMain) {
    ViewComponent_c* view = camera.GetView();
    // Takes the camera's current frustum and its combined view and projection. The mask selects
    // the items of a pass by their flags; by default that is the main pass.
    scene->Cull(view->GetFrustum(),
                multiplyAffineByMatrix44(view->GetView(), view->GetProjection()), mask);
  }
  std::vector<Material_c*> materialsOf(std::int32_t list) const {
    std::vector<Material_c*> out;
    for (const DrawItem_c* item : scene->GetVisibleList(list)) out.push_back(item->material);
    return out;
  }

  // Declared first because the recorder below is initialised from it, and members are set up in
  // the order of declaration. It is also destroyed last, after the camera.
  NullGraphics systems;
  RenderInterface_c* recorder = systems.recorder;
  RenderScene_c* scene = nullptr;
  Camera_c camera;
  Material_c* materials[3] = {};
  D3DShaderProgram_c* program = new D3DShaderProgram_c(10, 20);
};

TEST_F(SceneCullingTest, AutomaticIdsAreMultiplesOf256AndNeverRepeat) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 5; ++i) {
    auto* object = new GameObject_c();
    const std::uint32_t id = scene->AddObjectAutoId(object);
    EXPECT_EQ(id % 256, 0u);
    // The insertion reports false for an id that is already in the set, which would be a repeat.
    EXPECT_TRUE(seen.insert(id).second);
    EXPECT_EQ(scene->FindObject(id), object);
    EXPECT_EQ(object->GetSceneId(), id);
  }
  scene->DeleteAllObjects();
  EXPECT_TRUE(scene->GetObjects().IsEmpty());
  const std::uint32_t later = scene->AddObjectAutoId(new GameObject_c());
  // Deleting the objects does not restart the numbering, so an old id kept by a caller finds
  // nothing instead of a newer object.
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
  // Removal hands the object back to the caller, who has to delete it. The other one is still in
  // the scene and is destroyed by TearDown.
  delete object;
}

TEST_F(SceneCullingTest, TheSceneMakesItsCameraAndItsObjectCreator) {
  EXPECT_TRUE(scene->IsInitialised());
  EXPECT_NE(scene->GetDebugCamera(), nullptr);
  RenderScene_c::ObjectFactory_t create =
      scene->FindObjectFactory(HashedName_c("GameObject_c").Hash());
  ASSERT_NE(create, nullptr);
  // The creator returns an object that already has its transform. It was not added to the scene,
  // so the test deletes it.
  GameObject_c* object = create();
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetTransform(), nullptr);
  delete object;
  EXPECT_EQ(scene->FindObjectFactory(HashedName_c("Missing_c").Hash()), nullptr);
  // The world boxes start out wide.
  EXPECT_EQ(scene->GetWorldBounds().m_max.x, 100000.0f);
  EXPECT_EQ(scene->GetShadowBounds().m_min.y, -100000.0f);
}

TEST_F(SceneCullingTest, TheRenderableCreatorGivesTheObjectItsRenderable) {
  RenderScene_c::ComponentFactory_t add =
      scene->FindComponentFactory(HashedName_c("RenderableComponent_c").Hash());
  ASSERT_NE(add, nullptr);
  GameObject_c object;
  Component_c* component = add(&object);
  ASSERT_NE(component, nullptr);
  // The creator attaches the component, but the object's shortcut to it is filled in by
  // InitialiseComponents and cleared again by DestroyComponents.
  EXPECT_EQ(object.GetRenderable(), nullptr);
  object.InitialiseComponents();
  EXPECT_EQ(object.GetRenderable(), component);
  object.DestroyComponents();
  EXPECT_EQ(object.GetRenderable(), nullptr);
}

TEST_F(SceneCullingTest, ObjectsWithoutAnEnabledRenderableGiveNothing) {
  auto* bare = new GameObject_c();
  scene->AddObjectAutoId(bare);
  GameObject_c* off = addObject({0, 0, 10}, {materials[0]});
  RenderableComponent_c* renderable = off->GetRenderable();
  // Clears the enabled bit alone and leaves the renderable's other flags as they were.
  renderable->SetItemFlags(renderable->GetItemFlags() & ~DrawItem_c::kFlagEnabled);
  renderable->RequestRefresh();
  cull();
  EXPECT_TRUE(scene->GetVisibleList(0).IsEmpty());
  // Both requests are still pending: culling passes over a disabled renderable before it refreshes
  // anything, so the work waits until it is enabled.
  EXPECT_TRUE(renderable->GetState() & RenderableComponent_c::kStateRefresh);
  EXPECT_TRUE(renderable->GetState() & RenderableComponent_c::kStateLocalBounds);
}

TEST_F(SceneCullingTest, OpaqueItemsGroupByMaterialInCreationOrderKeepingCullingOrder) {
  // In culling order the items have the materials 2, 0, 2, 1, 0. Grouping gives 0, 0, 1, 2, 2,
  // where the first object's item 1 comes ahead of the second object's item 2.
  GameObject_c* first = addObject({0, 0, 10}, {materials[2], materials[0]});
  GameObject_c* second = addObject({0, 0, 20}, {materials[2], materials[1], materials[0]});
  addObject({0, 0, -10}, {materials[0]});  // behind the camera
  cull();
  EXPECT_EQ(materialsOf(0), (std::vector<Material_c*>{materials[0], materials[0], materials[1],
                                                      materials[2], materials[2]}));
  // Within one material, culling order.
  EXPECT_EQ(scene->GetVisibleList(0)[0], &first->GetRenderable()->GetDrawItems()[1]);
  EXPECT_EQ(scene->GetVisibleList(0)[1], &second->GetRenderable()->GetDrawItems()[2]);
}

TEST_F(SceneCullingTest, TheShadowCasterPassKeepsCullingOrder) {
  // The main pass would group these as 0, 1, 2. The caster pass must leave them in the order in
  // which they were added.
  addObject({0, 0, 10}, {materials[2], materials[0], materials[1]}, 0x01000025u);
  cull(RenderScene_c::kPassMaskShadowCasters);
  EXPECT_EQ(materialsOf(0), (std::vector<Material_c*>{materials[2], materials[0], materials[1]}));
}

TEST_F(SceneCullingTest, TransparentItemsSortByKeyThenFarthestFirst) {
  // An alpha below 1 makes the materials transparent, which moves their items from list 0 to list
  // 1.
  for (Material_c* material : materials) material->SetDiffuseColour(1, 1, 1, 0.5f);
  GameObject_c* near = addObject({0, 0, 10}, {materials[0], materials[1]});
  GameObject_c* far = addObject({0, 0, 30}, {materials[2]});
  // The key is one below the default 0x8000, so this item is drawn first although it is the
  // nearest. Depth decides between equal keys alone: the object at 30 comes before the one at 10.
  GameObject_c* keyed = addObject({0, 0, 5}, {materials[0]}, 0x01000001u, 0x7FFF);
  cull();
  EXPECT_TRUE(scene->GetVisibleList(0).IsEmpty());
  const Vector_c<DrawItem_c*>& list = scene->GetVisibleList(1);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], &keyed->GetRenderable()->GetDrawItems()[0]);
  EXPECT_EQ(list[1], &far->GetRenderable()->GetDrawItems()[0]);
  // One depth for an object's items: a tie that keeps culling order.
  EXPECT_EQ(list[2], &near->GetRenderable()->GetDrawItems()[0]);
  EXPECT_EQ(list[3], &near->GetRenderable()->GetDrawItems()[1]);
  EXPECT_EQ(list[2]->depth, list[3]->depth);
}

TEST_F(SceneCullingTest, ItemsBeyondNineTenthsOfTheListAreLeftOut) {
  addObject({0, 0, 10}, {materials[0]});
  cull();
  ASSERT_EQ(scene->GetVisibleList(0).Count(), 1);
  RenderCommandList_c* list = recorder->GetCommandList();
  std::int32_t before = list->GetWritePosition();
  // With room in the command list the item is recorded. This shows that the later silence comes
  // from the fill level and not from an empty visible list.
  scene->DrawList(0);
  EXPECT_GT(list->GetWritePosition(), before);
  while (list->GetWritePosition() <= list->GetSize() * 9 / 10) recorder->PushMarker("filler");
  // The filler pushed the write position past the limit, so the reference position is taken again.
  // For a list of 1000 words the loop would stop at 901 or above.
  before = list->GetWritePosition();
  scene->DrawList(0);
  EXPECT_EQ(list->GetWritePosition(), before);
}

TEST_F(SceneCullingTest, WorldBoundsCoverEveryRenderableAndShadowBoundsTheReceivers) {
  addObject({0, 0, 10}, {materials[0]});
  // These flags carry the extra bit 0x10, which makes the item a shadow receiver; the first object
  // lacks it.
  addObject({100, 0, 0}, {materials[0]}, 0x01000011u);
  scene->ComputeWorldBounds();
  // The minimum z comes from the second box, which spans -1 to 1, and the first spans 9 to 11. The
  // shadow box covers the second object alone, so its z ends at 1 and not at 11.
  EXPECT_EQ(scene->GetWorldBounds().m_min.z, -1.0f);
  EXPECT_EQ(scene->GetWorldBounds().m_max.x, 101.0f);
  EXPECT_EQ(scene->GetShadowBounds().m_min.x, 99.0f);
  EXPECT_EQ(scene->GetShadowBounds().m_max.z, 1.0f);
}

TEST_F(SceneCullingTest, WithoutAnActiveViewRenderRecordsNothing) {
  const std::int32_t before = recorder->GetCommandList()->GetWritePosition();
  scene->Render();
  EXPECT_EQ(recorder->GetCommandList()->GetWritePosition(), before);
  // Returning early must also leave the current render interface as it was.
  EXPECT_EQ(GraphicsSystem_c::GetRenderInterface(), recorder);
}

TEST_F(SceneCullingTest, TransparentDepthsBehindTheNearPlaneSortFarthestFirstToo) {
  for (Material_c* material : materials) material->SetDiffuseColour(1, 1, 1, 0.5f);
  // The object's centre is behind the camera, but its box reaches from -1.5 to 0.5 in z, so it is
  // still visible and gets a negative depth.
  GameObject_c* behind = addObject({0, 0, -0.5f}, {materials[0]});
  GameObject_c* at = addObject({0, 0, 0}, {materials[0]});
  GameObject_c* ahead = addObject({0, 0, 10}, {materials[0]});
  cull();
  const Vector_c<DrawItem_c*>& list = scene->GetVisibleList(1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], &ahead->GetRenderable()->GetDrawItems()[0]);
  EXPECT_EQ(list[1], &at->GetRenderable()->GetDrawItems()[0]);
  // Negative depths need care in a sort key: the raw bits of a negative float, read as an unsigned
  // number, exceed those of any positive one and would put this item first.
  EXPECT_EQ(list[2], &behind->GetRenderable()->GetDrawItems()[0]);
  EXPECT_LT(list[2]->depth, 0.0f);
}

TEST(DrawItemSorterTest, KeysOrderTheItemsAndEqualKeysKeepTheirOrder) {
  DrawItem_c items[6];
  // The first key has bits in the upper half alone, so a sort that looked at the lower 32 bits
  // would put it in front. The values 0x1 and 0x100 occur twice to test that ties keep the order
  // of adding.
  const std::uint64_t keys[6] = {0x100000000ull, 0x1, 0x100, 0x1, 0xFFFFFFFFFFFFFFFFull, 0x100};
  DrawItemSorter_c sorter;
  Vector_c<DrawItem_c*> list;
  // The second round reuses the sorter and the filled list. The count must be 6 again and not 12,
  // so SortInto replaces the old contents.
  for (int round = 0; round < 2; ++round) {
    sorter.Clear();
    for (int i = 0; i < 6; ++i) sorter.Add(keys[i], &items[i]);
    sorter.SortInto(list);
    ASSERT_EQ(list.Count(), 6);
    // Indices of the items by rising key: 1 and 3 share 0x1, 2 and 5 share 0x100, then come 0 and
    // 4.
    const int order[6] = {1, 3, 2, 5, 0, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i], &items[order[i]]) << round << " " << i;
  }
  sorter.Clear();
  // Sorting nothing empties the list, so no pointers from the round before remain in it.
  sorter.SortInto(list);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace qvl
