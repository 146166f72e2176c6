/*
 * Follows draw items through a renderable component: how they get flags, materials and node
 * transforms when added, and how bounds and level of detail are derived from them. Flag bits of
 * the items are merged into the component, and its low state bits mark bounds that must be
 * computed again. The fixture builds a plain object with a transform and a renderable, without a
 * scene or a view.
 */
#include "engine/graphics/RenderableComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/Material.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

class RenderableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The graphics systems must exist before the components and outlive them, so TearDown resets
    // the object first.
    systems = std::make_unique<NullGraphics>();
    object = std::make_unique<Object_c>();
    transform = static_cast<TransformComponent_c*>(
        object->AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
    renderable = static_cast<RenderableComponent_c*>(
        object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    object->InitialiseComponents();
  }
  void TearDown() override {
    object.reset();
    systems.reset();
  }
  static DrawItem_c Item(const char* name, std::uint32_t flags, float size = 1.0f) {
    DrawItem_c item;
    item.name = HashedName_c(name);
    item.flags = flags;
    item.boundsMin = {-size, -size, -size};
    item.boundsMax = {size, size, size};
    return item;
  }

  std::unique_ptr<NullGraphics> systems;
  std::unique_ptr<Object_c> object;
  // Both components belong to the object; these pointers are valid until TearDown resets it.
  TransformComponent_c* transform = nullptr;
  RenderableComponent_c* renderable = nullptr;
};

TEST_F(RenderableTest, ItemsTakeTheLevelBitsAndTheirPassBitsJoinTheComponent) {
  const DrawItem_c fresh;
  EXPECT_EQ(fresh.flags, 0x01000001u);
  EXPECT_EQ(fresh.sortKey, 0x8000u);
  EXPECT_EQ(fresh.nodeName.Hash(), 0xfdc0f137u);
  EXPECT_EQ(renderable->GetRootTransform(), transform);

  renderable->AddDrawItem(Item("a", 0x01000021u), false, 0x20000000u);
  const DrawItem_c& stored = renderable->GetDrawItems()[0];
  EXPECT_EQ(stored.flags, 0x21000021u);
  // The component gains the item's low bits 0x21 but not its level bit 0x20000000, which stays
  // with the item.
  EXPECT_EQ(renderable->GetItemFlags(), 0x11000021u);
  EXPECT_EQ(stored.transform, transform);
  EXPECT_EQ(stored.shaderConstants, renderable->GetShaderConstants());

  renderable->SetItemFlags(0x1100003Du);
  renderable->ClearDrawItems();
  // Clearing takes the low bits 0x3D away and keeps 0x11000000.
  EXPECT_EQ(renderable->GetItemFlags(), 0x11000000u);
  EXPECT_EQ(renderable->GetDrawItems().Count(), 0);
}

TEST_F(RenderableTest, RemovingItemsMovesTheLastIntoTheFreedPlace) {
  renderable->AddDrawItem(Item("gone", 0x01000005u), false, 0);
  renderable->AddDrawItem(Item("kept", 0x01000001u), false, 0);
  renderable->AddDrawItem(Item("last", 0x01000009u), false, 0);
  renderable->UpdateLocalBounds();
  renderable->RemoveDrawItems(HashedName_c("gone"));
  ASSERT_EQ(renderable->GetDrawItems().Count(), 2);
  EXPECT_EQ(renderable->GetDrawItems()[0].name.Hash(), HashedName_c("last").Hash());
  EXPECT_EQ(renderable->GetDrawItems()[1].name.Hash(), HashedName_c("kept").Hash());
  // The flags are rebuilt from the items that remain: 0x9 | 0x1 = 0x9. Had they been kept, bit 0x4
  // of the removed item would still be there and the result would be 0x1100000D.
  EXPECT_EQ(renderable->GetItemFlags(), 0x11000009u);
  // Fewer items can mean smaller bounds, so both low state bits are set again.
  EXPECT_EQ(renderable->GetState() & 3u, 3u);
}

TEST_F(RenderableTest, MaterialInstancesAreSharedButShadowCastersKeepTheSharedMaterial) {
  Material_c* shared = systems->resources->CreateMaterial("Units/body");
  shared->GetRenderState().receivesShadows = true;
  DrawItem_c lit = Item("a", 0x01000011u);
  lit.material = shared;
  DrawItem_c caster = Item("a", 0x01000004u);
  caster.material = shared;
  Vector_c<DrawItem_c> items;
  items.PushBack(lit);
  items.PushBack(lit);
  items.PushBack(caster);
  renderable->AddDrawItems(items, true, 0x10000000u);
  const Vector_c<DrawItem_c>& stored = renderable->GetDrawItems();
  // Instances are found by the name of the shared material, which is why the two lit items end up
  // with the same one. The third item, with bit 0x4, is left on the shared material.
  Material_c* instance = renderable->GetMaterialInstance(shared->GetName());
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, shared);
  EXPECT_EQ(stored[0].material, instance);
  EXPECT_EQ(stored[1].material, instance);
  EXPECT_EQ(stored[2].material, shared);
  EXPECT_TRUE(stored[0].flags & 0x10u);
  EXPECT_TRUE(instance->GetRenderState().receivesShadows);
  EXPECT_EQ(renderable->GetMaterialInstance(HashedName_c("Units/absent")), nullptr);
  renderable->ClearMaterialInstances();
  // Gives back the reference that CreateMaterial returned to the test.
  shared->Release();
}

TEST_F(RenderableTest, ANodeNameIsMappedOnce) {
  const HashedName_c hand("hand");
  // The parent name is unknown, so the new transform is attached to the root.
  TransformComponent_c* first = renderable->AddNodeTransform(hand, HashedName_c("absent"));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, transform);
  EXPECT_EQ(first->GetParent(), transform);
  // A known node returns its existing transform, and the parent given here is ignored. The root
  // name leads to the object's own transform, so no component is added for it.
  EXPECT_EQ(renderable->AddNodeTransform(hand, getRootNodeName()), first);
  EXPECT_EQ(renderable->AddNodeTransform(getRootNodeName(), hand), transform);
  // Transform, renderable and the one node, despite three calls.
  EXPECT_EQ(object->GetComponentCount(), 3);
  EXPECT_EQ(renderable->FindNodeTransform(hand, false), first);
  EXPECT_EQ(renderable->FindNodeTransform(HashedName_c("absent"), false), nullptr);
  // The flag chooses the result for an unknown name: null, or the root transform.
  EXPECT_EQ(renderable->FindNodeTransform(HashedName_c("absent"), true), transform);

  // An item on the node follows it.
  DrawItem_c item = Item("a", 0x01000001u);
  item.nodeName = hand;
  renderable->AddDrawItem(item, false, 0);
  EXPECT_EQ(renderable->GetDrawItems()[0].transform, first);
}

TEST_F(RenderableTest, TheLevelOfDetailFollowsTheProjectedSize) {
  // Radius sqrt(3): a scale of k / sqrt(3) at distance 1 gives size k.
  renderable->AddDrawItem(Item("a", 0x01000001u), false, 0);
  // With the centre at the origin, the plane gives a distance of 0 + 1 = 1.
  const Vector4_s plane{0.0f, 0.0f, 1.0f, 1.0f};
  const float unit = 1.0f / std::sqrt(3.0f);
  EXPECT_EQ(renderable->GetLodMask(250.0f * unit, plane), 0x10000000u);
  renderable->SetLodSizes(200.0f, 100.0f, 0.0f);
  struct Case {
    float size;
    std::uint32_t mask;
  };
  // Sizes are compared with 200, 100 and 0 in turn: 250 passes the first, 150 the second and 50
  // the third. The negative scale gives -50, below all three, and selects the last level.
  for (const Case& c : {Case{250.0f, 0x10000000u}, Case{150.0f, 0x20000000u},
                        Case{50.0f, 0x40000000u}, Case{-50.0f, 0x80000000u}}) {
    EXPECT_EQ(renderable->GetLodMask(c.size * unit, plane), c.mask) << c.size;
  }
  // A centre on the plane gives the most detailed level.
  EXPECT_EQ(renderable->GetLodMask(1.0f, Vector4_s{0.0f, 0.0f, 1.0f, 0.0f}), 0x10000000u);
}

TEST_F(RenderableTest, AMovedOwnerRefreshesTheWorldBounds) {
  renderable->AddDrawItem(Item("a", 0x01000001u, 2.0f), false, 0);
  renderable->UpdateLocalBounds();
  renderable->UpdateWorldBounds();
  EXPECT_EQ(renderable->GetState() & 2u, 0u);
  EXPECT_FLOAT_EQ(renderable->GetWorldCentre().x, 0.0f);
  transform->SetPosition({10.0f, 0.0f, 0.0f});
  // Moving the transform only marks the world bounds as stale; nothing is computed yet.
  EXPECT_EQ(renderable->GetState() & 2u, 2u);
  renderable->SetLodSizes(1.0f, 0.5f, 0.0f);
  // The level depends on the world centre and radius, so this call brings them up to date first
  // and clears the mark.
  renderable->GetLodMask(1.0f, Vector4_s{0.0f, 0.0f, 1.0f, 10.0f});
  EXPECT_EQ(renderable->GetState() & 2u, 0u);
  EXPECT_FLOAT_EQ(renderable->GetWorldCentre().x, 10.0f);
  EXPECT_FLOAT_EQ(renderable->GetWorldBounds().m_max.x, 12.0f);
  // Half the box measures 2 on each axis, so the radius is sqrt(4 + 4 + 4); the move leaves it
  // unchanged.
  EXPECT_NEAR(renderable->GetWorldRadius(), std::sqrt(12.0f), 1e-5f);
}

}  // namespace
}  // namespace qvl
