/*
 * Tests how trigger zones are drawn: the look worked out for one zone, the display effect that
 * rebuilds the zones, and the beacons that mark some of them. The look depends on the trigger and
 * the context passed in, so the first tests need no world. The later ones run the display in a
 * match, where the camera type drives its fade and flags on the manager decide when it rebuilds.
 * Effects are held through handles, and a test that starts beacons itself also kills them through
 * these.
 */
#include "game/presentation/walls/ZoneDisplayEffect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/VfxHandle.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/Trigger.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/walls/ZoneBeaconEffect.h"
#include "tests/game/presentation/overlays/OverlayTestSupport.h"
#include "tools/vorsk-mesh/WallPanels.h"

namespace {

// The fill has alpha 0.5, so a fill alpha expected by a test is that times the factor under test.
Trigger zone(float x, float y, float w, float h) {
  Trigger t("zone", true);
  t.rect = {x, y, w, h};
  t.fillColour = {0.2f, 0.4f, 0.6f, 0.5f};
  t.lineColour = {1.0f, 1.0f, 1.0f, 1.0f};
  return t;
}

// Fully faded in, so that the zone's own factors show undiluted. time is the position in the turn,
// clock the running time that drives the pulse.
ZoneDisplayEffect_c::ZoneContext_s lit(float time = 0.0f, float clock = 0.0f) {
  ZoneDisplayEffect_c::ZoneContext_s context;
  context.fade = 1.0f;
  context.time = time;
  context.clock = clock;
  return context;
}

TEST(ZonesTest, AMoveZoneFadesOutOverTheLastStretchOfTheFirstTurn) {
  const struct {
    // Full until 4625 and gone from 4875, 250 later: at 4750 there are 125 left, and 125 / 250 =
    // 0.5.
    float time, factor;
  } cases[] = {{0.0f, 1.0f}, {4625.0f, 1.0f}, {4750.0f, 0.5f}, {4875.0f, 0.0f}, {5000.0f, 0.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::EndOfTurnFactor(c.time, 5000.0f), c.factor) << c.time;
  Trigger move = zone(0, 0, 100, 100);
  move.move1 = true;
  EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::LookOf(move, lit(4750.0f)).fill[3], 0.25f);
}

TEST(ZonesTest, ARoomIsInsetAndOutlinedWithDashes) {
  Trigger room = zone(100, 200, 300, 100);
  room.room = true;
  const ZoneDisplayEffect_c::ZoneLook_s look = ZoneDisplayEffect_c::LookOf(room, lit());
  // Inset by 20 on the left and right and by 12 on the other two sides: 300 - 40 = 260 and 100 -
  // 24 = 76.
  EXPECT_FLOAT_EQ(look.x, 120.0f);
  EXPECT_FLOAT_EQ(look.width, 260.0f);
  EXPECT_FLOAT_EQ(look.y, 212.0f);
  EXPECT_FLOAT_EQ(look.height, 76.0f);
  EXPECT_FLOAT_EQ(look.outlineWidth, 6.0f);
  EXPECT_FLOAT_EQ(look.dash, 6.0f);

  const ZoneDisplayEffect_c::ZoneLook_s plain = ZoneDisplayEffect_c::LookOf(zone(0, 0, 300, 100), lit());
  EXPECT_TRUE(plain.walls);
  EXPECT_FLOAT_EQ(plain.wallHeight, 500.0f);
  EXPECT_FLOAT_EQ(plain.wallMode, 1.0f / 500.0f);
  EXPECT_FLOAT_EQ(plain.fillMode, 0.0f);
  EXPECT_FLOAT_EQ(plain.outlineWidth, 2.0f);
  EXPECT_FLOAT_EQ(plain.dash, 0.0f) << "a solid outline";
}

TEST(ZonesTest, ATutorialTargetPulsesBetweenAThirdAndFullEveryTwoSeconds) {
  Trigger target = zone(0, 0, 100, 100);
  target.tutorialZone = true;
  float low = 1.0f, high = 0.0f;
  // 201 steps of 0.01 span one whole period, ends included, so both extremes are met; the same
  // clock plus 2 must give the same alpha.
  for (int step = 0; step <= 200; ++step) {
    const float clock = static_cast<float>(step) * 0.01f;
    const float b = ZoneDisplayEffect_c::LookOf(target, lit(0.0f, clock)).edge[3];
    low = std::min(low, b);
    high = std::max(high, b);
    EXPECT_NEAR(b, ZoneDisplayEffect_c::LookOf(target, lit(0.0f, clock + 2.0f)).edge[3], 1e-4f);
  }
  EXPECT_NEAR(low, 0.3f, 1e-3f);
  EXPECT_NEAR(high, 1.0f, 1e-3f);
}

TEST(ZonesTest, ABidZoneReachesTheGameZoneOnItsSideAndHasWallsOnlyOncePlaced) {
  Trigger bid = zone(300, 200, 100, 100);
  bid.bidZone = true;
  EXPECT_FALSE(ZoneDisplayEffect_c::LookOf(bid, lit()).walls);
  bid.bidActivated = true;
  EXPECT_TRUE(ZoneDisplayEffect_c::LookOf(bid, lit()).walls);
  EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::LookOf(bid, lit()).wallHeight, 350.0f);

  // Side 1 stretches from 0 + 80 to the bid zone's right edge at 400, 320 wide, and from 0 to its
  // far edge at 300. At 4750 the end-of-turn factor is 0.5, so in turn 1 the 80 becomes 40 and the
  // width 360, while turn 0 keeps 80 at the same time. Side 2 runs from 300 to 1000 - 80 = 920,
  // 620 wide, and from 200 to 1000.
  const struct {
    int side, turn;
    float time;
    float x, y, width, height;
  } cases[] = {
      // Side 1 from the game zone's left edge + 80 and its top edge.
      {1, 0, 4750.0f, 80.0f, 0.0f, 320.0f, 300.0f},
      // Later turns narrow the strip with the end of the turn: k = 40.
      {1, 1, 4750.0f, 40.0f, 0.0f, 360.0f, 300.0f},
      // Side 2 keeps its corner and reaches the right edge − 80 and the bottom.
      {2, 0, 0.0f, 300.0f, 200.0f, 620.0f, 800.0f},
  };
  for (const auto& c : cases) {
    ZoneDisplayEffect_c::ZoneContext_s context = lit(c.time);
    context.bidDisplay = true;
    context.hasGameZone = true;
    context.gameZone = {0.0f, 0.0f, 1000.0f, 1000.0f};
    context.bidSide = c.side;
    context.turnIndex = c.turn;
    const ZoneDisplayEffect_c::ZoneLook_s look = ZoneDisplayEffect_c::LookOf(bid, context);
    EXPECT_FLOAT_EQ(look.x, c.x) << c.side << " " << c.turn;
    EXPECT_FLOAT_EQ(look.y, c.y) << c.side << " " << c.turn;
    EXPECT_FLOAT_EQ(look.width, c.width) << c.side << " " << c.turn;
    EXPECT_FLOAT_EQ(look.height, c.height) << c.side << " " << c.turn;
  }
}

TEST(ZonesTest, ALinkedZoneIsDimmerUnlessItsOrderIsSelected) {
  Trigger linked = zone(0, 0, 100, 100);
  linked.setOrderZoneTag(Trigger::kOrderZoneTag);
  linked.linkedOrderType = IgnoreZoneOrder::kTypeCode;
  const struct {
    std::uint8_t hovered, selected;
    float alpha;
  } cases[] = {{0, 0, 0.35f * 0.5f}, {1, 0, 0.65f * 0.5f}, {0, 1, 0.85f * 0.5f}};
  for (const auto& c : cases) {
    linked.hoveredLink = c.hovered;
    linked.selectedLink = c.selected;
    EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::LookOf(linked, lit()).fill[3], c.alpha);
  }
  EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::LookOf(linked, lit()).fillMode, 1.0f);
  linked.linkedOrderType = TargetZoneOrder::kTypeCode;
  EXPECT_FLOAT_EQ(ZoneDisplayEffect_c::LookOf(linked, lit()).fillMode, 0.0f) << "a target zone shows no stripes";
}

// The display in a match, with the beacon box vorsk-mesh makes mounted
// from memory where the beacons look for it.
class ZoneDisplayTest : public OverlayTest {
 protected:
  // The meshes are mounted and the clock is set before the display starts, so that both are in
  // place when it or its beacons need them. The camera is put top-down because the zones fade out
  // under another one.
  void SetUp() override {
    OverlayTest::SetUp();
    meshes.CreateDirectory("Meshes");
    meshes.CreateDirectory("Meshes/WallPanels");
    for (const vorskmesh::File& file : vorskmesh::wallPanelMeshes()) {
      std::unique_ptr<qvl::Stream_c> out(meshes.OpenWrite(("Meshes/WallPanels/" + file.name).c_str(), false, 0));
      ASSERT_NE(out, nullptr);
      out->Write(file.bytes.data(), static_cast<std::int32_t>(file.bytes.size()));
    }
    qvl::MountManager_c::GetInstance()->Mount("/", &meshes, true);
    setEffectClock(manager);
    display = new ZoneDisplayEffect_c();
    effects->StartInstance(handle, display, 0);
    display->AttachRenderable(makeComponent<SceneComponent_c>()->GetRenderable());
    view->SetCameraType(CAM_TOP_DOWN);
  }
  // The display is killed while the clock and the mounted meshes are still there; Get may be null
  // if it has already ended. The clock is cleared before the base class takes down the manager it
  // was given.
  void TearDown() override {
    if (qvl::VfxInstance_c* effect = handle.Get()) effect->Kill();
    handle.Set(nullptr);
    setEffectClock(nullptr);
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&meshes);
    OverlayTest::TearDown();
  }

  // A beacon drawn through a renderable of its own, set up.
  ZoneBeaconEffect_c* beaconOf(Trigger* zone, std::uint8_t end, qvl::VfxHandle_c& out) {
    // Started outside the display, so it is not counted among the display's beacons, and the
    // caller ends it through out. SetUp comes after the renderable is attached, since the beacon
    // draws through it.
    auto* beacon = new ZoneBeaconEffect_c(zone, end);
    effects->StartInstance(out, beacon, 0);
    beacon->AttachRenderable(makeComponent<SceneComponent_c>()->GetRenderable());
    beacon->SetUp();
    return beacon;
  }
  Trigger* armedTripwire(float x, float y, float w, float h) {
    Trigger* wire = addTrigger("tripWire01", x, y, w, h);
    // The trigger alone is only an area; this object arms it, and taking the object out of the
    // world is what later removes the beacons.
    world().getObjects().push_back(new TripWire(wire));
    return wire;
  }

  qvl::RamFileSystem_c meshes;
  qvl::VfxHandle_c handle;
  ZoneDisplayEffect_c* display = nullptr;
};

TEST_F(ZoneDisplayTest, LeavingTheTopDownCameraFadesTheZonesOutOverASecond) {
  // Four quarters of a second bring the fade up to 1, as it rises and falls by 1 a second.
  for (int i = 0; i < 4; ++i) display->Update(0.25f);
  EXPECT_FLOAT_EQ(display->GetFade(), 1.0f);
  view->SetCameraType(CAM_ORBITAL);
  display->Update(0.5f);
  EXPECT_FLOAT_EQ(display->GetFade(), 0.5f);
  display->Update(0.5f);
  EXPECT_FLOAT_EQ(display->GetFade(), 0.0f);
  view->SetCameraType(CAM_TOP_DOWN);
  display->Update(0.25f);
  EXPECT_FLOAT_EQ(display->GetFade(), 0.25f);
}

TEST_F(ZoneDisplayTest, TheZonesAreBuiltAgainOnlyWhenTheyChange) {
  addTrigger("exit01", 0, 0, 100, 100);
  // Long enough to finish the fade; the flags are then cleared by hand, so that later rebuilds
  // come from what the test sets.
  display->Update(1.0f);
  manager->zoneDisplayChanged = false;
  manager->needsRedraw = false;
  EXPECT_FALSE(drawn(&display->GetMesh()).empty()) << "the room is drawn";
  const std::int32_t settled = display->GetRebuildCount();
  for (int i = 0; i < 5; ++i) display->Update(0.1f);
  EXPECT_EQ(display->GetRebuildCount(), settled) << "nothing changed";

  // The request is held over while multiStep is set, not dropped: the first update after it builds
  // once and clears both flags.
  manager->needsRedraw = true;
  manager->multiStep = true;
  display->Update(0.1f);
  EXPECT_EQ(display->GetRebuildCount(), settled) << "not while several ticks are stepped";
  manager->multiStep = false;
  display->Update(0.1f);
  EXPECT_EQ(display->GetRebuildCount(), settled + 1);
  EXPECT_FALSE(manager->zoneDisplayChanged);
  EXPECT_FALSE(manager->needsRedraw);
  display->Update(0.1f);
  EXPECT_EQ(display->GetRebuildCount(), settled + 1);
}

TEST_F(ZoneDisplayTest, AnEventZoneThatFiredIsHiddenInACampaignMission) {
  Trigger* event = addTrigger("triggerEvent_3", 0, 0, 100, 100);
  manager->setMatchType(1);
  ASSERT_TRUE(isZoneShown(*event));
  // The event number is the one at the end of the trigger's name.
  world().setEventFired(3);
  EXPECT_FALSE(isZoneShown(*event));
  manager->setMatchType(0);
  EXPECT_TRUE(isZoneShown(*event)) << "only in a campaign mission";

  Trigger* game = addTrigger("gameZone", 0, 0, 1000, 1000);
  EXPECT_FALSE(isZoneShown(*game));
  Trigger* later = addTrigger("room02", 0, 0, 100, 100);
  later->startTime = 1000.0f;
  EXPECT_FALSE(isZoneShown(*later));
}

TEST_F(ZoneDisplayTest, TheSelectedEdgesLastStackLinksTheZoneItsOrderNames) {
  Trigger* yard = addTrigger("yard", 0, 0, 100, 100);
  Plan plan;
  auto* edge = new WaypointEdge;
  plan.edges.PushBack(edge);
  PlanSelection element;
  element.setPlan(&plan);
  EXPECT_FALSE(linkOrderZones(element, false)) << "no edge";
  element.setEdge(edge);
  EXPECT_FALSE(linkOrderZones(element, false)) << "no stack";
  auto* first = new OrderStack;
  // If the first stack were used, the yard would be linked as an ignored zone; the target type
  // checked below shows that the last stack decides.
  first->orders.PushBack(new IgnoreZoneOrder(StringTable::insert("yard")));
  auto* last = new OrderStack;
  // Names no zone that exists here, so the search has to go on to the next order.
  last->orders.PushBack(new IgnoreZoneOrder(StringTable::insert("nowhere")));
  last->orders.PushBack(new TargetZoneOrder(StringTable::insert("yard")));
  edge->stacks.PushBack(first);
  edge->stacks.PushBack(last);
  ASSERT_TRUE(linkOrderZones(element, true));
  EXPECT_EQ(yard->linkedOrderType, TargetZoneOrder::kTypeCode);
  // The true passed in marks the link as hovered, not as selected.
  EXPECT_EQ(yard->hoveredLink, 1);
  EXPECT_EQ(yard->selectedLink, 0);
  element.clear();
}

TEST_F(ZoneDisplayTest, ATripwireGivesTwoBeaconsAndOnlyTheSecondDrawsTheLine) {
  Trigger* wire = armedTripwire(100, 200, 200, 20);
  ZoneBeaconEffect_c* found = display->FindOrCreateBeacon(*wire);
  ASSERT_EQ(display->GetBeaconCount(), 2);
  // Both ends are made by one call, and the beacon returned is the one at end 1, which draws the
  // line.
  EXPECT_EQ(found, display->GetBeacon(1));
  EXPECT_EQ(found->GetEnd(), 1);
  EXPECT_EQ(display->FindOrCreateBeacon(*wire), found) << "found again, not made again";
  EXPECT_EQ(display->GetBeaconCount(), 2);

  qvl::VfxHandle_c first, second;
  const ZoneBeaconEffect_c* atB = beaconOf(wire, 0, first);
  const ZoneBeaconEffect_c* atA = beaconOf(wire, 1, second);
  EXPECT_TRUE(drawn(&atB->GetExtras(), "GlowLine").empty());
  const std::vector<OverlayVertex_s> line = drawn(&atA->GetExtras(), "GlowLine");
  ASSERT_FALSE(line.empty());
  // The wire runs along x: the boxes, 0.3 of the 20-unit box, stand 3 in
  // from either end, the line at half their height.
  EXPECT_FLOAT_EQ(atB->GetBoxTransform().GetPosition().x, 297.0f);
  // The boxes are 0.3 * 20 = 6 wide. End 0 stands at 300 - 3, end 1 at 100 + 3, and z is the
  // middle of the 20-deep zone, 200 + 10.
  EXPECT_FLOAT_EQ(atA->GetBoxTransform().GetPosition().x, 103.0f);
  EXPECT_FLOAT_EQ(atA->GetBoxTransform().GetPosition().z, 210.0f);
  for (const OverlayVertex_s& v : line) EXPECT_FLOAT_EQ(v.position[1], 3.0f);

  // The wire is gone: so are its beacons.
  for (WorldObject* object : world().getObjects()) delete object;
  world().getObjects().clear();
  display->RebuildZones();
  EXPECT_EQ(display->GetBeaconCount(), 0);
  // Released by the display, the beacon ends itself at its own update, so
  // that no effect ends another while the effects are updated.
  EXPECT_TRUE(found->IsReleased());
  EXPECT_FALSE(found->IsDead());
  found->Update(0.1f);
  EXPECT_TRUE(found->IsDead());
  first.Get()->Kill();
  second.Get()->Kill();
}

TEST_F(ZoneDisplayTest, AZoneMuchLargerThanTheBoxKeepsASmallBoxAndIsDrawnFlatToo) {
  // The 20-unit box is scaled to the zone: 30 / 20 = 1.5 and 10 / 20 = 0.5. At 40 the scale would
  // be 2, but the zone counts as too large and the box stays at 0.4.
  const struct {
    float size;
    bool tooLarge;
    float scale;
  } cases[] = {{40.0f, true, 0.4f}, {30.0f, false, 1.5f}, {10.0f, false, 0.5f}};
  for (const auto& c : cases) {
    Trigger* box = addTrigger("targetBox 1", 0, 0, c.size, c.size);
    qvl::VfxHandle_c out;
    const ZoneBeaconEffect_c* beacon = beaconOf(box, 0, out);
    EXPECT_EQ(beacon->IsTooLarge(), c.tooLarge) << c.size;
    EXPECT_FLOAT_EQ(beacon->GetScaleX(), c.scale) << c.size;
    EXPECT_FLOAT_EQ(beacon->GetScaleZ(), c.scale) << c.size;
    EXPECT_FLOAT_EQ(beacon->GetSignSize(), 16.0f) << "no icon layout yet";
    EXPECT_FALSE(drawn(&beacon->GetExtras(), "TriggerCone").empty());
    EXPECT_EQ(drawn(&beacon->GetExtras(), "TriggerSign").size(), 4u);
    out.Get()->Kill();
  }
}

TEST_F(ZoneDisplayTest, SwitchingABeaconsZoneOffAndOnFlashesTheRingsBothTimes) {
  Trigger* event = addTrigger("triggerEvent_2", 0, 0, 30, 30);
  qvl::VfxHandle_c out;
  ZoneBeaconEffect_c* beacon = beaconOf(event, 0, out);
  // Only the beacon is updated here, not the rings, so the count just grows: two more at each
  // change, none while the state stays the same.
  const auto effectCount = [&] { return effects->GetInstances().Count(); };
  const auto before = effectCount();
  beacon->Update(0.1f);
  EXPECT_EQ(effectCount(), before + 2) << "shown: two rings";
  beacon->Update(0.1f);
  EXPECT_EQ(effectCount(), before + 2);
  event->startTime = 1.0e6f;  // not shown now
  beacon->Update(0.1f);
  EXPECT_EQ(effectCount(), before + 4);
  // The beacon lives on while its zone is hidden and is only made invisible, so that it can come
  // back.
  EXPECT_FALSE(isEffectVisible(*beacon));
  event->startTime = 0.0f;
  beacon->Update(0.1f);
  EXPECT_EQ(effectCount(), before + 6);
  EXPECT_TRUE(isEffectVisible(*beacon));
  out.Get()->Kill();
}

}  // namespace
