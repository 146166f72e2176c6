/*
 * Builds character models for units in a match on the null device and checks what comes out:
 * meshes, draw items, tinted materials, placement, opacity and muzzle point. A test adds a unit,
 * sets its fields and calls the fixture's Model, which builds and updates once; later changes to
 * the unit are picked up by a further UpdateModel or SyncToUnit. Choices that need no world, such
 * as a mesh path or a cursor file, are checked as static calls over case tables. The weapon mesh
 * cache and the hook functions are shared beyond a single model, so tests that use them empty or
 * reset them.
 */
#include "game/presentation/models/CharacterSceneComponent.h"
#include "tests/game/presentation/models/UnitModelFixture.h"
#include "game/presentation/models/CursorSceneComponent.h"
#include "game/presentation/models/UnitModelHooks.h"
#include "game/presentation/models/WeaponMeshCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimSystem.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/overlays/GameSceneObjectKinds.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/encounter/Geometry.h"
#include "game/presentation/scene/SceneObject.h"
#include "platform/animkit/AnimKit.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/support/CombatWorldTestSupport.h"
#include "tools/vorsk-mesh/UnitMeshes.h"
#include "tools/vorsk-mesh/WeaponMeshes.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The class decides first whether the name counts. Classes 0, 6 and 7 look the name up and fall
// back to the Technician body, while classes 2 and 5 give Revavar whatever the name.
TEST(UnitModelBodyTest, TheBodyFollowsTheModelClassAndTheNameInAnyCase) {
  struct Case {
    std::int32_t modelClass;
    const char* name;
    const char* path;
  };
  // "Voriv" appears twice to show the class winning: with class 0 it selects the Zerizur body,
  // with class 2 the Revavar one. The mixed spellings "zerizur" and "VUD" cover the
  // case-insensitive match.
  const Case cases[] = {
      {0, "Voriv", "Meshes/Story Characters/Zerizur/Zerizur_LOD_00.qvlmesh"},
      {6, "zerizur", "Meshes/Story Characters/Zerizur/Zerizur_LOD_00.qvlmesh"},
      {7, "VUD", "Meshes/Story Characters/VUD/VUD_LOD_00.qvlmesh"},
      {6, "Somebody", "Meshes/Technician/Technician_LOD_00.qvlmesh"},
      {7, nullptr, "Meshes/Technician/Technician_LOD_00.qvlmesh"},
      {2, "Voriv", "Meshes/Revavar/Revavar_LOD_00.qvlmesh"},
      {5, nullptr, "Meshes/Revavar/Revavar_LOD_00.qvlmesh"},
  };
  for (const Case& c : cases) {
    // The failure message swaps a null name for "(none)", because streaming a null character
    // pointer is not allowed.
    EXPECT_STREQ(CharacterSceneComponent_c::BodyMeshPath(c.modelClass, c.name), c.path)
        << c.modelClass << " " << (c.name ? c.name : "(none)");
  }
}

TEST_F(UnitModelTest, ASoldierDrawsItsThreeLevelsAndGlowsInItsUnitsColour) {
  Player* unit = addUnit(100.0f, 100.0f, 2);
  unit->unitClass = 2;
  CharacterSceneComponent_c* model = Model(*unit);
  ASSERT_NE(model, nullptr);
  // The body's three levels and the assault rifle's.
  for (int slot = 0; slot < CharacterSceneComponent_c::kMeshSlots; ++slot)
    EXPECT_NE(model->GetMesh(slot), nullptr) << slot;
  int perLevel[3] = {0, 0, 0};
  // An item counts for a level when its masked bits equal that level's bits exactly. The total
  // checked below is three times level 0, so an item with no level, or with the bits of two, would
  // make the sum fall short.
  for (const qvl::DrawItem_c& item : model->GetRenderable()->GetDrawItems()) {
    const std::uint32_t level = item.flags & qvl::RenderableComponent_c::kLodBits;
    for (int l = 0; l < 3; ++l) perLevel[l] += level == CharacterSceneComponent_c::kLevelBits[l];
  }
  EXPECT_GT(perLevel[0], 0);
  EXPECT_EQ(perLevel[1], perLevel[0]);
  EXPECT_EQ(perLevel[2], perLevel[0]);
  EXPECT_EQ(perLevel[0] * 3, model->GetRenderable()->GetDrawItems().Count());
  EXPECT_GE(model->GetWeaponBone(), 0);

  // Only the team part is tinted, at each level: its emissive colour is the
  // unit's colour x 0.5 x the character glow.
  ASSERT_EQ(model->GetTintedMaterials().Count(), 3);
  const Colour4 colour = manager->getUnitColour(*unit);
  // This pointer is kept across the later UpdateModel, so the half-colour check reads the
  // material's current state without fetching it again.
  const float* emissive = model->GetTintedMaterials()[0]->GetRenderState().emissiveColour;
  // No view exists yet, so there is no glow to apply and the unit's colour arrives unscaled.
  EXPECT_FLOAT_EQ(emissive[0], colour.r);
  EXPECT_FLOAT_EQ(emissive[1], colour.g);
  EXPECT_FLOAT_EQ(emissive[2], colour.b);
  EXPECT_FLOAT_EQ(emissive[3], 1.0f);
  view = std::make_unique<GameRenderView_c>();
  view->SetCharacterGlow(1.0f);
  // The glow is read during an update, so setting it on the view shows only after this call: 1.0 x
  // 0.5 leaves half the unit's colour.
  model->UpdateModel(*unit);
  EXPECT_FLOAT_EQ(emissive[0], colour.r * 0.5f);
  view.reset();

  // Every model tints its own copy of the material.
  Player* other = addUnit(200.0f, 100.0f, 1);
  CharacterSceneComponent_c* second = Model(*other);
  ASSERT_EQ(second->GetTintedMaterials().Count(), 3);
  // Compares each of the 3 x 3 pairs of pointers. A shared material would let one unit's colour or
  // opacity leak into another's model.
  for (qvl::Material_c* mine : model->GetTintedMaterials())
    for (qvl::Material_c* theirs : second->GetTintedMaterials()) EXPECT_NE(mine, theirs);
}

// A null type still arms the unit with the AssaultRifle. Having no weapon takes the explicit type
// "empty", for which WeaponName returns null.
TEST(UnitModelWeaponTest, TheWeaponFollowsTheUnitTypesWeaponInAnyCaseAndTheVariantItsMission) {
  struct Case {
    const char* weaponType;
    const char* mesh;
  };
  const Case cases[] = {
      {"rocket", "RocketLauncher"}, {"Grenade", "GrenadeLauncher"}, {"sniper", "Sniper"},
      {"ShotGun", "Shotgun"},       {"EMPTY", nullptr},             {"machinegun", "AssaultRifle"},
      {nullptr, "AssaultRifle"},
  };
  for (const Case& c : cases) {
    // Null is a valid answer here, so both sides are turned into "(none)" and compared as text.
    const char* mesh = CharacterSceneComponent_c::WeaponName(c.weaponType);
    EXPECT_STREQ(mesh == nullptr ? "(none)" : mesh, c.mesh == nullptr ? "(none)" : c.mesh)
        << (c.weaponType ? c.weaponType : "(no type)");
  }
  // The longest path expected below has 37 characters, 38 with its terminator, so 64 bytes are
  // enough.
  char buffer[64];
  // Probes both edges of the range: 2 and 6 give a texture path, while 1 and 7, just outside, give
  // null and leave the body's own texture in place.
  EXPECT_EQ(CharacterSceneComponent_c::TechnicianTexture(1, buffer), nullptr);
  EXPECT_STREQ(CharacterSceneComponent_c::TechnicianTexture(2, buffer),
               "Meshes/Technician/TechnicianV2-DM.dds");
  EXPECT_STREQ(CharacterSceneComponent_c::TechnicianTexture(6, buffer),
               "Meshes/Technician/TechnicianV6-DM.dds");
  EXPECT_EQ(CharacterSceneComponent_c::TechnicianTexture(7, buffer), nullptr);
}

// The path test compares strings only. This one loads the bodies, so it also fails when a chosen
// path has no mesh among the files the fixture wrote.
TEST_F(UnitModelTest, StoryCharactersAndTechniciansWearTheirOwnBodies) {
  struct Case {
    std::int32_t modelClass;
    const char* name;
  };
  for (const Case& c : {Case{0, "Voriv"}, Case{6, "Reroduz"}, Case{7, "riziv"}, Case{0, "VUD"},
                        Case{6, "Dared"}, Case{7, "Somebody"}}) {
    Player* unit = addUnit(100.0f, 100.0f, 1);
    unit->unitClass = c.modelClass;
    // The class and name must be set before Model is called, since Build picks the body from them.
    // "Somebody" matches no story character and takes the fallback body.
    unit->nameTag = c.name;
    CharacterSceneComponent_c* model = Model(*unit);
    ASSERT_NE(model, nullptr);
    for (int level = 0; level < 3; ++level) EXPECT_NE(model->GetMesh(level), nullptr) << c.name;
    EXPECT_EQ(model->GetTintedMaterials().Count(), 3) << c.name;
    EXPECT_GE(model->GetWeaponBone(), 0) << c.name;
  }
}

TEST_F(UnitModelTest, TheWeaponHangsFromTheAttachmentAndStaysCachedOnce) {
  // Both units take their weapon type from the shared data, so this is set before either model is
  // built.
  data->weaponType = StringTable::insert("rocket");
  Player* first = addUnit(100.0f, 100.0f, 1);
  Player* second = addUnit(200.0f, 100.0f, 2);
  CharacterSceneComponent_c* model = Model(*first);
  Model(*second);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetAttachment(), nullptr);
  // Slots 0 to 2 hold the body's levels; the weapon's levels start at slot 3.
  for (int slot = 3; slot < CharacterSceneComponent_c::kMeshSlots; ++slot) {
    ASSERT_NE(model->GetMesh(slot), nullptr) << slot;
    EXPECT_TRUE(weaponMeshCacheHolds(model->GetMesh(slot)));
  }
  EXPECT_EQ(weaponMeshCacheCount(), 3) << "two rocket launchers, one entry per level";
  int weaponItems = 0;
  for (const qvl::DrawItem_c& item : model->GetRenderable()->GetDrawItems()) {
    // Keeps the items that move with the attachment and leaves out shadow casters, which would
    // otherwise add to the count of one item per level.
    if (item.transform != model->GetAttachment() ||
        (item.flags & qvl::Mesh_c::kFlagShadowCasters) != 0)
      continue;
    ++weaponItems;
    EXPECT_NE(item.flags & qvl::RenderableComponent_c::kLodBits, 0u);
  }
  EXPECT_EQ(weaponItems, 3) << "one item at each level";

  // Empties the cache first, so that the zero at the end proves the unarmed model loaded no weapon
  // mesh.
  releaseHandleArray();
  EXPECT_EQ(weaponMeshCacheCount(), 0);
  data->weaponType = StringTable::insert("empty");
  Player* unarmed = addUnit(300.0f, 100.0f, 1);
  CharacterSceneComponent_c* bare = Model(*unarmed);
  for (int slot = 3; slot < CharacterSceneComponent_c::kMeshSlots; ++slot)
    EXPECT_EQ(bare->GetMesh(slot), nullptr) << slot;
  EXPECT_EQ(weaponMeshCacheCount(), 0);
  data->weaponType = nullptr;
}

// GetMuzzlePoint has two sources. A visible model measures from the weapon's attachment, a hidden
// one from the unit's position and heading, and a unit missing from the world gives no point at
// all.
TEST_F(UnitModelTest, TheMuzzleIsAheadOfTheWeaponAndOfAHiddenUnit) {
  Player* unit = addUnit(300.0f, 120.0f, 1);
  unit->setFade(1.0f);
  unit->setHeading(90.0f);  // facing +x on the ground
  CharacterSceneComponent_c* model = Model(*unit);
  ASSERT_NE(model, nullptr);
  // Full opacity keeps the model visible, so the first query takes the attachment branch.
  model->SetOpacity(1.0f);
  // The reference pose.
  auto* skeleton = static_cast<qvl::SkeletonComponent_c*>(models.back()->FindComponent(
      qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
  ASSERT_NE(skeleton, nullptr);
  // The order matters: the bones need their matrices before SyncToUnit places the model, and the
  // attachment's world matrix is read after both.
  skeleton->GetInstance()->UpdateBoneMatrices();
  model->SyncToUnit();
  qvl::Vector3_s muzzle;
  ASSERT_TRUE(model->GetMuzzlePoint(muzzle));
  const qvl::Matrix44_s& attachment = model->GetAttachment()->GetWorldMatrix();
  // Row 3 of the matrix is the position and row 2 the z axis, so the muzzle lies 17 units along
  // the attachment's negative z.
  EXPECT_NEAR(muzzle.x, attachment.m[3][0] - 17.0f * attachment.m[2][0], 1e-3f);
  EXPECT_NEAR(muzzle.y, attachment.m[3][1] - 17.0f * attachment.m[2][1], 1e-3f);
  // With a reach of 17, more than 10 units ahead means that over half of the barrel's length runs
  // along +x, the unit's heading.
  EXPECT_GT(muzzle.x, attachment.m[3][0] + 10.0f) << "the barrel points the unit's way";
  EXPECT_GT(muzzle.y, 20.0f) << "held up, not on the floor";

  model->SetVisible(false);
  ASSERT_TRUE(model->GetMuzzlePoint(muzzle));
  // Heading 90 gives about (1, 0), so the hidden unit's muzzle is at x 300 + 17 = 317 and z 120,
  // at the fixed height of 37.
  const Vec2 ahead = headingToVector(90.0f);
  EXPECT_FLOAT_EQ(muzzle.x, 300.0f + 17.0f * ahead.x);
  EXPECT_FLOAT_EQ(muzzle.y, 37.0f);
  EXPECT_FLOAT_EQ(muzzle.z, 120.0f + 17.0f * ahead.y);

  // The model finds its unit through the world, so emptying the list is enough to make the query
  // fail. The unit itself survives and is added back below.
  world().getUnits().clear();
  EXPECT_FALSE(model->GetMuzzlePoint(muzzle));
  world().addUnit(unit);
}

TEST_F(UnitModelTest, AUnitLeavingPlayGetsAColumnOfLightAroundItsModel) {
  // Static, so that the lambda can reach it without a capture. It is cleared because it would keep
  // its entries if the test ran again in the same process.
  static std::vector<std::vector<float>> spawned;
  spawned.clear();
  unitModelHooks().spawnHighlightBox = [](const qvl::Vector3_s& lo, const qvl::Vector3_s& hi,
                                          const float colour[4], bool reverse) {
    // The checks below index this record: 0 and 1 are the low x and z, 2 and 3 the high x and z, 4
    // to 7 the colour and 8 the reverse flag.
    spawned.push_back({lo.x, lo.z, hi.x, hi.z, colour[0], colour[1], colour[2], colour[3],
                       reverse ? 1.0f : 0.0f});
  };
  Player* unit = addUnit(300.0f, 120.0f, 1);
  CharacterSceneComponent_c* model = Model(*unit);
  ASSERT_NE(model, nullptr);
  model->SpawnHighlightBox(1);
  // The hooks are reset before the first assertion, since a failed ASSERT returns early and would
  // leave the lambda installed for later tests.
  unitModelHooks() = UnitModelHooks_s{};
  ASSERT_EQ(spawned.size(), 1u);
  const std::vector<float>& box = spawned[0];
  EXPECT_FLOAT_EQ((box[0] + box[2]) / 2.0f, 300.0f) << "centred on the unit";
  EXPECT_FLOAT_EQ((box[1] + box[3]) / 2.0f, 120.0f);
  EXPECT_LE(box[0], box[2]);
  const Colour4& half = model->GetHalfColour();
  // The half colour is tripled and capped at 1: a channel of 0.2 becomes 0.6, and one of 0.5 would
  // be 1.5 and becomes 1.
  EXPECT_FLOAT_EQ(box[4], std::min(half.r * 3.0f, 1.0f));
  EXPECT_FLOAT_EQ(box[7], 1.0f);
  EXPECT_EQ(box[8], 1.0f);
}

TEST_F(UnitModelTest, AModelStandsAtItsUnitAndFacesItsHeading) {
  Player* unit = addUnit(300.0f, 120.0f, 1);
  unit->setHeading(90.0f);  // facing +x on the ground
  CharacterSceneComponent_c* model = Model(*unit);
  ASSERT_NE(model, nullptr);
  model->SyncToUnit();
  const qvl::Matrix44_s& placed = model->GetTransform()->GetWorldMatrix();
  const RectF& box = unit->getBox();
  // The model stands at the low corner of the unit's box plus 5 on each ground axis. For a box 10
  // wide that is 300 - 5 + 5 = 300, the centre; any other width shifts it.
  EXPECT_FLOAT_EQ(placed.m[3][0], 300.0f - box.width / 2.0f + 5.0f);
  EXPECT_FLOAT_EQ(placed.m[3][1], 0.0f);
  EXPECT_FLOAT_EQ(placed.m[3][2], 120.0f - box.height / 2.0f + 5.0f);
  // The body's forward axis, +z, turns onto the unit's facing.
  EXPECT_NEAR(placed.m[2][0], 1.0f, 1e-5f);
  EXPECT_NEAR(placed.m[2][2], 0.0f, 1e-5f);
  unit->setHeading(180.0f);  // facing +y on the ground, +z in the world
  model->SyncToUnit();
  EXPECT_NEAR(model->GetTransform()->GetWorldMatrix().m[2][2], 1.0f, 1e-5f);

  // A unit the world no longer holds leaves the model where it is.
  world().getUnits().clear();
  // The unit moves while the world doesn't hold it. A model that still followed would drop by 300
  // in x, so the old position shows that the sync did nothing.
  unit->setPosition(0.0f, 0.0f);
  model->SyncToUnit();
  EXPECT_NEAR(model->GetTransform()->GetWorldMatrix().m[3][0], 300.0f - box.width / 2.0f + 5.0f,
              1e-4f);
  world().addUnit(unit);
}

TEST_F(UnitModelTest, AModelFadesInWithItsUnitAndHidesBelowAThousandthOpacity) {
  // The grid spans 400 by 400 and contains the unit, which matters because a fully faded-in unit
  // outside it is hidden.
  world().getWalls()->buildGrid(0.0f, 0.0f, 400.0f, 400.0f, world());
  Player* unit = addUnit(100.0f, 100.0f, 1);
  unit->setFade(0.0f);
  CharacterSceneComponent_c* model = Model(*unit);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(unit->getFade(), 0.0f) << "the factory's update does not fade";
  int updates = 0;
  // The limit of 100 ends the loop if the fade ever stalls, so the test fails on the count instead
  // of hanging.
  while (unit->getFade() < 1.0f && updates < 100) {
    model->UpdateModel(*unit);
    ++updates;
  }
  // Twelve updates must fall short and the thirteenth reach 1, which puts an even step between
  // 1/13 and 1/12. A changed fade rate shows up here.
  EXPECT_EQ(updates, 13);
  EXPECT_EQ(model->GetOpacity(), 1.0f);
  const qvl::Material_c* tinted = model->GetTintedMaterials()[0];
  EXPECT_EQ(tinted->GetRenderState().diffuseColour[3], 1.0f);

  // 0.0005 is under the threshold of 0.001, so the model hides, yet the material still receives
  // the exact value as its alpha.
  model->SetOpacity(0.0005f);
  EXPECT_FALSE(model->IsVisible());
  EXPECT_FLOAT_EQ(tinted->GetRenderState().diffuseColour[3], 0.0005f);
  model->SetOpacity(1.0f);
  EXPECT_TRUE(model->IsVisible());
  // The same opacity again changes nothing, not even a material set by hand.
  model->GetTintedMaterials()[0]->SetDiffuseColour(1.0f, 1.0f, 1.0f, 0.5f);
  model->SetOpacity(1.0f);
  EXPECT_EQ(tinted->GetRenderState().diffuseColour[3], 0.5f);

  // A unit that left play without being killed is hidden; a killed one is not.
  unit->alive = 0;
  // An effect id of 9 marks the unit as killed and keeps its model on show; -1 means it left play
  // in another way, and the next update hides the model.
  unit->deathEffectId = 9;
  model->UpdateModel(*unit);
  EXPECT_TRUE(model->IsVisible());
  unit->deathEffectId = -1;
  model->UpdateModel(*unit);
  EXPECT_FALSE(model->IsVisible());
}

// Runs the view's own update in place of the fixture's Model, so the models here are made by the
// pass and found through each unit's model reference.
TEST_F(UnitModelTest, ThePresentationPassShowsEveryUnitAndChangesNoSimulatedState) {
  world().getWalls()->buildGrid(0.0f, 0.0f, 400.0f, 400.0f, world());
  Player* inside = addUnit(100.0f, 100.0f, 1);
  // At x 600 the unit lies beyond the 400-wide grid.
  Player* outside = addUnit(600.0f, 100.0f, 2);
  inside->setFade(1.0f);
  outside->setFade(1.0f);
  view = std::make_unique<GameRenderView_c>();
  view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
  // The hash is taken after the units are set up, so a difference can come only from the two
  // frames.
  const std::uint64_t before = world().simulationHash();

  // The second frame must find the models made in the first; creating them again would raise the
  // object count above 2.
  for (int frame = 0; frame < 2; ++frame) view->Update(0.016f, 0.0f);

  EXPECT_EQ(world().simulationHash(), before);
  auto* insideModel = CharacterSceneComponent_c::Of(
      static_cast<SceneObject_c*>(inside->modelRef().GetTarget()));
  auto* outsideModel = CharacterSceneComponent_c::Of(
      static_cast<SceneObject_c*>(outside->modelRef().GetTarget()));
  ASSERT_NE(insideModel, nullptr);
  ASSERT_NE(outsideModel, nullptr);
  EXPECT_EQ(qvl::GraphicsSystem_c::GetRenderScene()->GetObjects().Count(), 2)
      << "one model per unit, made once";
  EXPECT_TRUE(insideModel->IsVisible());
  EXPECT_FALSE(outsideModel->IsVisible()) << "outside the grid once faded in";
  EXPECT_EQ(insideModel->GetUnitId(), inside->getId());
  // Fading in, a unit outside the grid still shows.
  outside->setFade(0.5f);
  view->Update(0.016f, 0.0f);
  EXPECT_TRUE(outsideModel->IsVisible());
}

// The checks have an order: outside a match or under the pause menu the pointer wins, then the
// kill camera, then the mode. Modes without a cursor of their own, here 5 and -1, get the cross
// hair.
TEST(WorldCursorTest, TheWindowCursorFollowsTheModeAndIsThePointerUnderThePauseMenu) {
  struct Case {
    bool inMatch, pauseMenu, killCamera;
    int mode;
    bool slide;
    const char* file;
  };
  // The slide flag matters in mode 0, where it turns the cross hair into the slide cursor; in mode
  // 2 the aim cursor stays although the flag is set.
  const Case cases[] = {
      {false, false, false, 2, false, "WinCursors/MousePointer.cur"},
      {true, true, true, 2, false, "WinCursors/MousePointer.cur"},
      {true, true, false, 6, false, "WinCursors/MousePointer.cur"},
      {true, false, true, 2, false, "WinCursors/KillCam.cur"},
      {true, false, false, 0, true, "WinCursors/SlideCursor.cur"},
      {true, false, false, 0, false, "WinCursors/CrossHair.cur"},
      {true, false, false, 2, true, "WinCursors/Aim.cur"},
      {true, false, false, 3, false, "WinCursors/Check.cur"},
      {true, false, false, 4, false, "WinCursors/Sweep.cur"},
      {true, false, false, 6, false, "WinCursors/Focus.cur"},
      {true, false, false, 5, false, "WinCursors/CrossHair.cur"},
      {true, false, false, -1, false, "WinCursors/CrossHair.cur"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CursorSceneComponent_c::ChooseWindowCursor(c.inMatch, c.pauseMenu, c.killCamera,
                                                            c.mode, c.slide),
                 c.file)
        << c.inMatch << c.pauseMenu << c.killCamera << " mode " << c.mode;
  }
}

TEST_F(UnitModelTest, TheCursorChoosesTheWindowCursorUntilCameraControlIsOff) {
  // The fixture registers no cursor pool, so this test adds one, with room for the single cursor
  // object of its view.
  graphics->components->RegisterPool("CursorSceneComponent_c", &CursorSceneComponent_c::Pool(), 1,
                                     false);
  static std::vector<std::string> shown;
  shown.clear();
  CursorSceneComponent_c::SetWindowCursorHook([](const char* file) { shown.emplace_back(file); });
  view = std::make_unique<GameRenderView_c>();
  // SetCursorEnabled returns the previous state, and false when there is no cursor. Hence the
  // later calls return true when switching off and false when switching on again.
  EXPECT_FALSE(view->SetCursorEnabled(false)) << "no cursor object yet";
  view->SetSceneObjectKinds(std::make_unique<GameSceneObjectKinds_c>());
  view->CreateCursorObject();
  EXPECT_EQ(view->GetCameraInputCount(), 1);
  WorldCursor_c* cursor = view->CursorComponent();
  ASSERT_NE(cursor, nullptr);

  manager->inGamePause = true;
  // Moving the cursor is what reports a file to the hook. The moves to (10, 20) and (50, 60) add
  // one entry each, and the move made while disabled adds none.
  cursor->SetPosition(10.0f, 20.0f);
  EXPECT_TRUE(view->SetCursorEnabled(false));
  cursor->SetPosition(30.0f, 40.0f);
  EXPECT_FALSE(view->SetCursorEnabled(true));
  manager->inGamePause = false;
  cursor->SetPosition(50.0f, 60.0f);
  // The hook is removed before the check and while the view still lives, so no later cursor call
  // can reach this test's list.
  CursorSceneComponent_c::SetWindowCursorHook(nullptr);
  // The match flag is clear here: the plain pointer, and nothing while off.
  EXPECT_EQ(shown, (std::vector<std::string>{"WinCursors/MousePointer.cur",
                                             "WinCursors/MousePointer.cur"}));
}

}  // namespace
