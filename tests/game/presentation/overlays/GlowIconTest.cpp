/*
 * Checks the glow ring and class icon drawn for a unit, and the world's pass that creates plans,
 * glows and name tags. The glow tests set the camera first, then build a component, which lays out
 * its quads during one update, and read the vertices back by material name. Ring alpha and icon
 * scale depend on the camera's distance between its limits. The pass tests instead add units to
 * the world and count the scene objects or tags that result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/RenderScene.h"
#include "game/orders/Plan.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/overlays/GameSceneObjectKinds.h"
#include "game/presentation/overlays/UnitOverlays.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/StringTable.h"
#include "tests/game/presentation/overlays/OverlayTestSupport.h"

namespace {

class GlowIconTest : public OverlayTest {
 protected:
  // Makes a glow of the given kind with an icon size of 30 and updates it once. Camera type,
  // distance and axes must be set before the call, because the quads are laid out from them in
  // that update.
  PlayerGlowSceneComponent_c* glow(int kind) {
    auto* component = makeComponent<PlayerGlowSceneComponent_c>();
    const float colour[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    component->Init(qvl::Vector3_s{100.0f, 0.1f, 100.0f}, colour, colour, kind, 30.0f,
                    qvl::Vector3_s{0.0f, 0.0f, 0.0f}, "unit");
    component->SetColours(colour, colour);
    component->Update(1.0f / 30.0f);
    return component;
  }
  // A top-down camera at the distance between its limits.
  void topDownAt(float distance) {
    topDown = std::make_unique<TopDownCameraController_c>();
    topDown->SetDistance(distance);
    // Jumps straight to the distance just set, so that no frames of camera easing are needed
    // before the glow reads it.
    topDown->SnapToTargets();
    // The camera set holds a plain pointer while the fixture owns the controller, which is why
    // TearDown clears the pointer before the controller is destroyed.
    cameras->controller = topDown.get();
    view->SetCameraType(CAM_TOP_DOWN);
  }
  void TearDown() override {
    // Scene objects go first, while the view and cameras they were made with still exist.
    qvl::GraphicsSystem_c::GetRenderScene()->DeleteAllObjects();
    cameras->controller = nullptr;
    topDown.reset();
    OverlayTest::TearDown();
  }

  std::unique_ptr<TopDownCameraController_c> topDown;
};

TEST_F(GlowIconTest, NothingIsDrawnOutsideTheTopDownCamera) {
  // The type is set before glow, since that call runs the update under test. The component still
  // exists; it just has nothing to draw.
  view->SetCameraType(CAM_ORBITAL);
  PlayerGlowSceneComponent_c* component = glow(3);
  EXPECT_FALSE(component->IsIconVisible());
  EXPECT_TRUE(drawn(component->GetMesh()).empty());
}

TEST_F(GlowIconTest, TheRingFadesInOverTheWiderZoomAndTheIconGrowsWithIt) {
  struct Case {
    float zoom;
    float ring;
    // The range is 1350 wide. The ring stays clear for the first 40 percent, up to 150 + 540 =
    // 690, then rises evenly, so 1095 is half way through the last 810. The scale runs from 0.5 to
    // 1.45 over the full range: at 1095, 70 percent along, it is 0.5 + 0.95 x 0.7 = 1.165.
    float scale;
  } cases[] = {{150.0f, 0.0f, 0.5f},  {690.0f, 0.0f, 0.88f}, {1095.0f, 0.5f, 1.165f},
               {1500.0f, 1.0f, 1.45f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(glowRingAlpha(c.zoom, 150.0f, 1500.0f), c.ring, 1e-4f) << c.zoom;
    EXPECT_NEAR(glowIconScale(c.zoom, 150.0f, 1500.0f), c.scale, 1e-4f) << c.zoom;
  }
  // Equal limits leave no range: no ring, and the icon keeps its size.
  EXPECT_FLOAT_EQ(glowRingAlpha(500.0f, 500.0f, 500.0f), 0.0f);
  EXPECT_FLOAT_EQ(glowIconScale(500.0f, 500.0f, 500.0f), 1.0f);

  // 1500 is the widest zoom, where the ring is opaque and the icon at its largest.
  topDownAt(1500.0f);
  PlayerGlowSceneComponent_c* component = glow(3);
  const std::vector<OverlayVertex_s> ring = drawn(component->GetMesh(), "PlayerGlow");
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_FLOAT_EQ(ring[0].colour[3], 1.0f);
  // The icon at the widest zoom is 1.45 x its size across.
  const std::vector<OverlayVertex_s> icon = drawn(component->GetMesh(), "Char_class_Sniper");
  ASSERT_EQ(icon.size(), 4u);
  // Vertices 0 and 1 are the ends of one side of the quad, so their distance is the icon's width:
  // 30 x 1.45 = 43.5.
  const float dx = icon[1].position[0] - icon[0].position[0];
  const float dy = icon[1].position[1] - icon[0].position[1];
  const float dz = icon[1].position[2] - icon[0].position[2];
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 30.0f * 1.45f, 1e-3f);
}

TEST_F(GlowIconTest, AnIconReadsLeftToRightAndTopToBottomOnScreenFlatOrFacingTheCamera) {
  // The top-down camera pitched down 70 degrees, looking along -z (its right
  // is -x) and along +z (its right is +x).
  const struct {
    // 0.342020 and 0.939693 are the cosine and sine of 70 degrees. Up and forward are unit length
    // and at right angles, and up crossed with forward gives the right named above.
    qvl::Vector3_s up;
    qvl::Vector3_s forward;
  } cameras[] = {
      {{0.0f, 0.342020f, -0.939693f}, {0.0f, -0.939693f, -0.342020f}},
      {{0.0f, 0.342020f, 0.939693f}, {0.0f, -0.939693f, 0.342020f}},
  };
  topDownAt(1500.0f);
  for (const auto& c : cameras) {
    // Must come before glow, which orients the icon by the camera's axes. The two opposite views
    // catch an icon that is mirrored or upside down in just one of them.
    effects->SetCamera(c.up, c.forward, {0.0f, 1000.0f, 0.0f});
    const qvl::Vector3_s right = effects->GetCameraRight();
    const std::vector<OverlayVertex_s> icon = drawn(glow(3)->GetMesh(), "Char_class_Sniper");
    ASSERT_EQ(icon.size(), 4u);
    // Flat on the ground: u grows along the camera's right, v along its
    // down as seen from above.
    const float across[3] = {icon[1].position[0] - icon[0].position[0],
                             icon[1].position[1] - icon[0].position[1],
                             icon[1].position[2] - icon[0].position[2]};
    const float down[3] = {icon[3].position[0] - icon[0].position[0],
                           icon[3].position[1] - icon[0].position[1],
                           icon[3].position[2] - icon[0].position[2]};
    // Only the sign of the dot product matters: the side from vertex 0 to 1 has to point towards
    // the camera's right on the ground.
    EXPECT_GT(across[0] * right.x + across[2] * right.z, 0.0f) << right.x;
    EXPECT_NEAR(across[1], 0.0f, 1e-4f);
    // On the ground, screen down is the opposite of the camera's up, hence the minus sign before
    // the dot product.
    EXPECT_GT(-(down[0] * c.up.x + down[2] * c.up.z), 0.0f) << right.x;
    EXPECT_NEAR(down[1], 0.0f, 1e-4f);
    EXPECT_LT(icon[0].uv[0], icon[1].uv[0]);
    EXPECT_LT(icon[0].uv[1], icon[3].uv[1]);
  }
}

TEST_F(GlowIconTest, ADataCellShowsItsCellAndKind12NothingAtAll) {
  view->SetCameraType(CAM_TOP_DOWN);
  PlayerGlowSceneComponent_c* cell = glow(15);
  const std::vector<OverlayVertex_s> icon = drawn(cell->GetMesh(), "DataCellIcon");
  ASSERT_EQ(icon.size(), 4u);
  // Vertices 0 and 2 are opposite corners, so they bound the cell: u from 0.5 to 0.75 and v from 0
  // to 0.5, a quarter of the texture wide and half of it high.
  EXPECT_FLOAT_EQ(icon[0].uv[0], 0.5f);
  EXPECT_FLOAT_EQ(icon[0].uv[1], 0.0f);
  EXPECT_FLOAT_EQ(icon[2].uv[0], 0.75f);
  EXPECT_FLOAT_EQ(icon[2].uv[1], 0.5f);
  // For kind 12 there is no mesh at all, unlike the case outside the top-down camera, where the
  // mesh is merely empty.
  EXPECT_EQ(glow(12)->GetMesh(), nullptr);
}

TEST_F(GlowIconTest, TheWorldsPassGivesALiveUnitItsPlanAndGlowAndADeadOneNothing) {
  view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
  qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene();
  PlayerData data;
  auto* unit = new Player(&data, "");
  unit->setId(7);
  world().addUnit(unit);
  auto* plan = new Plan;
  auto* edge = new WaypointEdge;
  edge->waypoint.setPosition(10.0f, 20.0f, Waypoint::kNormal);
  plan->edges.PushBack(edge);
  unit->setBasePlan(plan);
  unit->unitClass = 3;
  // Called twice on purpose: the second call must find the plan and glow by their ids, so the
  // count stays at 2 and not 4.
  presentUnitOverlays(*view, *unit);
  presentUnitOverlays(*view, *unit);
  EXPECT_EQ(scene->GetObjects().Count(), 2);
  // The world's presentation pass refreshes the same two through the view.
  world().syncUnitPresentation(*view);
  // An object's id is the base of its kind plus the unit's id, here 7, which lets a later pass
  // find it again.
  EXPECT_NE(scene->FindObject(kPlanObjectIdBase + 7), nullptr);
  EXPECT_NE(scene->FindObject(kGlowObjectIdBase + 7), nullptr);
  unit->alive = 0;
  // The earlier objects are removed first, so a count of zero shows that a dead unit gets no new
  // ones.
  scene->DeleteAllObjects();
  presentUnitOverlays(*view, *unit);
  EXPECT_EQ(scene->GetObjects().Count(), 0);
}

TEST_F(GlowIconTest, TheWorldsPassTagsTheVisibleLivingUnitsThatCarryATag) {
  view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
  PlayerData data;
  const struct {
    const char* tag;
    bool alive;
    bool visible;
  } units[] = {{"Sherwood", true, true}, {nullptr, true, true}, {"Daley", false, true},
               {"Nichols", true, false}};
  std::int32_t id = 20;
  for (const auto& u : units) {
    auto* unit = new Player(&data, "");
    unit->setId(id++);
    unit->setPosition(30.0f, 40.0f);
    unit->nameTag = u.tag != nullptr ? StringTable::insert(u.tag) : nullptr;
    unit->updateNameTag();
    unit->alive = u.alive ? 1 : 0;
    unit->setVisible(u.visible, true);
    // Faded in only partly: presented though the test world has no grid.
    unit->setFade(0.5f);
    world().addUnit(unit);
  }
  world().syncUnitPresentation(*view);
  ASSERT_EQ(view->GetNameTags().size(), 1u);
  EXPECT_EQ(view->GetNameTags()[0].text, "Sherwood");
  EXPECT_FLOAT_EQ(view->GetNameTags()[0].at.x, 30.0f);
  // The unit's ground position (30, 40) becomes world x and z; y is the height of the tag.
  EXPECT_FLOAT_EQ(view->GetNameTags()[0].at.z, 40.0f);
  EXPECT_GT(view->GetNameTags()[0].at.y, 0.0f) << "over the unit";
  qvl::GraphicsSystem_c::GetRenderScene()->DeleteAllObjects();
}

}  // namespace
