/*
 * Builds small plans by hand, gives them to units in the test world and checks what the plan
 * component draws for them. A plan is a list that alternates waypoint edges and path edges, and a
 * plan's y coordinate appears as z in the meshes. A typical test fills the plan, sets the
 * selection in the shared plan editor, calls show and then Update, and reads the vertices back by
 * material name. Changes to the plan, camera or selection are made before the Update that is
 * expected to show them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/presentation/overlays/OverlayTestSupport.h"

namespace {

using qvl::Vector3_s;

class PlanOverlayTest : public OverlayTest {
 protected:
  // Ids must differ between units that share the world. The caller may go on using its raw plan
  // pointer only while the unit keeps the plan alive.
  Player* addUnit(std::int32_t id, float x, float y, Plan* plan) {
    auto* unit = new Player(&data, "");
    unit->setId(id);
    unit->setTeam(1);
    unit->setPosition(x, y);
    world().addUnit(unit);
    unit->setBasePlan(plan);  // the unit takes the plan's reference
    return unit;
  }
  // The wait is in milliseconds: 2345 later shows as 2.4 seconds.
  static WaypointEdge* stop(float x, float y, float wait = 0.0f) {
    auto* edge = new WaypointEdge;
    edge->waypoint.setPosition(x, y, Waypoint::kNormal);
    edge->timeHere = wait;
    return edge;
  }
  // Appends a path to the point and a waypoint edge there.
  static WaypointEdge* walkTo(Plan& plan, float x, float y, float wait = 0.0f) {
    // The path starts where the plan ends, so the plan needs at least one edge already, as
    // planFrom provides. Each call adds two edges, which puts the first waypoint at index 0, the
    // second at 2 and the third at 4.
    const Waypoint& last = plan.edges[plan.edges.Count() - 1]->getEndWaypoint();
    auto* path = new PathEdge;
    path->start.setPosition(last.x, last.y, Waypoint::kNormal);
    path->end.setPosition(x, y, Waypoint::kNormal);
    plan.edges.PushBack(path);
    WaypointEdge* edge = stop(x, y, wait);
    plan.edges.PushBack(edge);
    return edge;
  }
  static Plan* planFrom(float x, float y, float wait = 0.0f) {
    auto* plan = new Plan;
    plan->edges.PushBack(stop(x, y, wait));
    return plan;
  }
  // Puts all the orders in one stack, in the order given, which matters where a timed order
  // affects those before it. The orders, the stack and the edges are passed on as raw pointers and
  // not deleted here.
  static void addOrders(PlanEdge* edge, std::initializer_list<Order*> orders) {
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    for (Order* order : orders) stack->push(order);
    edge->stacks.PushBack(stack);
  }
  // The plan is read from the unit at this moment, so the unit must have its plan first. The tests
  // call Update before they look at the meshes.
  PlanSceneComponent_c* show(Player* unit) {
    auto* component = makeComponent<PlanSceneComponent_c>();
    component->Init(unit, unit->getFirstPlan(), 0);
    return component;
  }
  PlanEditor& editor() { return *VorskManager::getPlanEditor(); }

  static float maxX(const std::vector<OverlayVertex_s>& vertices) {
    // With no vertices the result stays far below any expected coordinate, so an empty mesh fails
    // the comparison.
    float x = -1e30f;
    for (const OverlayVertex_s& v : vertices) x = std::max(x, v.position[0]);
    return x;
  }

  // Every unit made by addUnit points to this object, so it is a fixture member and outlasts the
  // test body.
  PlayerData data;
};

TEST_F(PlanOverlayTest, APlanWithoutWaypointsDrawsNoLineAndNoSprites) {
  Player* unit = addUnit(5, 0.0f, 0.0f, new Plan);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetPointCount(), 0);
  // The reader also returns an empty list for a null mesh, so the component may have made no mesh
  // at all.
  EXPECT_TRUE(drawn(overlay->GetLineMesh()).empty());
  EXPECT_TRUE(drawn(overlay->GetWaypointMesh()).empty());
}

TEST_F(PlanOverlayTest, AWorldReplacedUnderTheOverlayIsDrawnFromTheCopiedPlanOnly) {
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 100.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  ASSERT_EQ(overlay->GetPointCount(), 2);

  // A seek replaces the world: the unit and its plan are copies now, and the
  // old plan's edges are gone (the sanitizer build reports any read of them).
  world().clearUnits();
  Plan* copy = planFrom(0.0f, 0.0f);
  walkTo(*copy, 300.0f, 0.0f);
  Player* copied = addUnit(5, 0.0f, 0.0f, copy);
  // The component still refers to the old unit and plan until this call, which therefore has to
  // come before the next Update.
  overlay->ShowUnitAndPlan(copied, copy);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetPointCount(), 2);
  // Both plans have two points, so the count cannot tell them apart. The old line ended at 100,
  // and anything beyond 200 can only come from the copy, which ends at 300.
  EXPECT_GT(maxX(drawn(overlay->GetLineMesh())), 200.0f);
}

TEST_F(PlanOverlayTest, ANewWaypointsSegmentTurnsFromWhiteToThePlanColourIn20Frames) {
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 100.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  // The first Update has already taken in two points, so the third counts as new and starts its
  // fade.
  walkTo(*plan, 100.0f, 100.0f);
  overlay->Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(overlay->GetFadeIn(), 0.0f);
  // The new segment runs along z at x = 100: white; the old one keeps the
  // plan colour.
  auto colourOfSegment = [&](bool alongZ) {
    // Returns the colour of the first vertex that lies on the wanted segment, or an empty list.
    // Asking for z above 20 keeps away from the corner at (100, 0), where the two segments meet.
    for (const OverlayVertex_s& v : drawn(overlay->GetLineMesh(), "PlanLine")) {
      if ((std::fabs(v.position[0] - 100.0f) < 5.0f && v.position[2] > 20.0f) == alongZ)
        return std::vector<float>(v.colour, v.colour + 4);
    }
    return std::vector<float>{};
  };
  ASSERT_FALSE(colourOfSegment(true).empty());
  EXPECT_FLOAT_EQ(colourOfSegment(true)[0], 1.0f);
  EXPECT_FLOAT_EQ(colourOfSegment(true)[3], 1.0f);
  const std::vector<float> planColour = colourOfSegment(false);
  ASSERT_FALSE(planColour.empty());
  // The plan colour has to be partly transparent, or the fade of alpha from 1 would show no
  // change.
  EXPECT_LT(planColour[3], 1.0f);
  for (int frame = 1; frame <= 20; ++frame) {
    overlay->Update(1.0f / 30.0f);
    // Still short of 0.99 at frame 19 and at 1 after frame 20: together the two checks pin the
    // length of the fade to 20 frames.
    if (frame == 19) {
      EXPECT_LT(overlay->GetFadeIn(), 0.99f);
    }
  }
  EXPECT_NEAR(overlay->GetFadeIn(), 1.0f, 1e-5f);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(colourOfSegment(true)[c], planColour[c], 1e-5f);
}

TEST_F(PlanOverlayTest, ChangingTheZoomRebuildsTheLineAtTheNewWidth) {
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 200.0f, 0.0f);
  PlanSceneComponent_c* overlay = show(addUnit(5, 0.0f, 0.0f, plan));
  // The line runs along x, so its width is the z distance between the two start corners of its
  // first quad.
  auto width = [&] {
    const std::vector<OverlayVertex_s> v = drawn(overlay->GetLineMesh(), "PlanLine");
    return v.size() >= 4 ? std::fabs(v[3].position[2] - v[0].position[2]) : 0.0f;
  };
  overlay->Update(1.0f / 30.0f);
  const float near = width();
  overlay->Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(width(), near);
  setCameraHeight(1000.0f);
  overlay->Update(1.0f / 30.0f);
  // The fixture starts at height 500. Twice the height needs twice the width in the world for the
  // line to look equally wide on screen.
  EXPECT_NEAR(width(), near * 2.0f, 1e-3f);
}

TEST_F(PlanOverlayTest, TheKillCameraHidesTheOverlayOfASelectedUnit) {
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 200.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  editor().getCurrent().setUnit(unit);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetDisplayState(), 3);
  qvl::RenderableComponent_c* renderable = overlay->GetRenderable();
  // The bit is checked while still set, so that its absence after the camera change is known to
  // come from the kill camera.
  EXPECT_NE(renderable->GetItemFlags() & PlanSceneComponent_c::kVisibleBit, 0u);
  view->SetCameraType(CAM_KILL);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(renderable->GetItemFlags() & PlanSceneComponent_c::kVisibleBit, 0u);
}

TEST_F(PlanOverlayTest, TheStubPastTheLastPointIs40UnitsAloneAnd30AfterASegment) {
  struct Case {
    const char* what;
    bool secondPoint;
    float farEnd;
  };
  // The lone point is at x = 0, so its stub ends at 0 + 40. With a second point at 200 the stub
  // ends at 200 + 30 = 230.
  const Case cases[] = {{"a single crouched point, along the heading", false, 40.0f},
                        {"after a segment, along it", true, 230.0f}};
  std::int32_t id = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plan* plan = planFrom(0.0f, 0.0f);
    WaypointEdge* last = asWaypointEdge(plan->edges[0]);
    if (c.secondPoint) last = walkTo(*plan, 200.0f, 0.0f);
    addOrders(last, {new DuckOrder});
    // Both units stay in the world until the test ends, so the second case needs an id of its own.
    Player* unit = addUnit(id++, 0.0f, 0.0f, plan);
    unit->setHeading(90.0f);  // along +x
    PlanSceneComponent_c* overlay = show(unit);
    overlay->Update(1.0f / 30.0f);
    const std::vector<OverlayVertex_s> line = drawn(overlay->GetLineMesh(), "PlanLine");
    EXPECT_NEAR(maxX(line), c.farEnd, 0.01f);
    // The far end keeps 0.2 of the alpha.
    float nearAlpha = 0.0f, farAlpha = 0.0f;
    // Vertices at the far end give one alpha, and those 5 to 30 units before it give the other.
    // That window is x 10 to 35 in the first case and 200 to 225 in the second, where the stub
    // begins.
    for (const OverlayVertex_s& v : line) {
      if (std::fabs(v.position[0] - c.farEnd) < 0.01f) farAlpha = v.colour[3];
      else if (v.position[0] < c.farEnd - 5.0f && v.position[0] > c.farEnd - 30.0f) nearAlpha = v.colour[3];
    }
    EXPECT_NEAR(farAlpha, nearAlpha * 0.2f, 1e-5f);
  }
}

TEST_F(PlanOverlayTest, ASegmentStartsAtTheHexagonsEdgeInItsDirection) {
  const float kDegrees = 3.14159265f / 180.0f;
  struct Case {
    float degrees;
    float distance;
  } cases[] = {{0.0f, 10.0f}, {30.0f, 8.66f}, {-30.0f, 8.66f}, {60.0f, 10.0f}, {90.0f, 8.66f}};
  // A hexagon with radius 10 has corners at 0 and 60 degrees, where the distance is the full 10.
  // At 30, -30 and 90 degrees the direction meets the middle of a side, at 10 * cos(30) = 8.66.
  for (const Case& c : cases) {
    const Vector3_s direction{std::cos(c.degrees * kDegrees), 0.0f, std::sin(c.degrees * kDegrees)};
    EXPECT_NEAR(hexagonPullBack(direction, 10.0f), c.distance, 1e-3f) << c.degrees;
  }
}

TEST_F(PlanOverlayTest, ABlockedSegmentIsDashedWhileAClearOneIsSolid) {
  auto* wall = new WallBlock;
  // The wall covers x 100 to 110 and y -50 to -10. The first walk is at y = -15 when it reaches x
  // = 100, so it runs into the wall, while the second stays at x = 200.
  wall->setRect({100.0f, -50.0f, 10.0f, 40.0f});
  world().getWalls()->addWall(wall);
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 200.0f, -30.0f);  // through the wall
  walkTo(*plan, 200.0f, 200.0f);  // clear
  PlanSceneComponent_c* overlay = show(addUnit(5, 0.0f, 0.0f, plan));
  overlay->Update(1.0f / 30.0f);
  // A segment is named by the index of the point it ends at, so 1 is the walk through the wall.
  EXPECT_TRUE(overlay->IsBlocked(1));
  EXPECT_FALSE(overlay->IsBlocked(2));
  int blockedQuads = 0, clearQuads = 0;
  const std::vector<OverlayVertex_s> line = drawn(overlay->GetLineMesh(), "PlanLine");
  // The clear segment runs along z, so the first two vertices of its quad share their x. The
  // dashes of the blocked one advance along x by more than a unit.
  for (std::size_t q = 0; q + 3 < line.size(); q += 4)
    (std::fabs(line[q].position[0] - line[q + 1].position[0]) < 1.0f ? clearQuads : blockedQuads)++;
  EXPECT_EQ(clearQuads, 1);
  EXPECT_GT(blockedQuads, 10);
}

TEST_F(PlanOverlayTest, BlipsRunOnlyOnASelectedPlan) {
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 200.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetDisplayState(), 0);
  EXPECT_TRUE(drawn(overlay->GetLineMesh(), "PlanLineBlips").empty());
  // State 1 is the mouse resting on the unit, which changes the display but must not start the
  // blips.
  editor().getMouseOver().setUnit(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetDisplayState(), 1);
  EXPECT_TRUE(drawn(overlay->GetLineMesh(), "PlanLineBlips").empty());
  // The mouse-over is cleared first, so that state 3 below comes from the selection alone.
  editor().getMouseOver().clear();
  editor().getCurrent().setUnit(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(overlay->GetDisplayState(), 3);
  EXPECT_FALSE(drawn(overlay->GetLineMesh(), "PlanLineBlips").empty());
}

TEST_F(PlanOverlayTest, TheWaypointSheetFollowsTheCameraHeight) {
  struct Case {
    float height;
    const char* material;
    float alpha;
  } cases[] = {{299.0f, "WaypointLOD0", 0.5f}, {300.0f, "WaypointLOD1", 0.75f},
               {399.0f, "WaypointLOD1", 0.75f}, {400.0f, "WaypointLOD2", 1.0f}};
  Plan* plan = planFrom(0.0f, 0.0f);
  walkTo(*plan, 200.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  editor().getCurrent().setUnit(unit);  // state 3: the waypoint alpha is the factor's alone
  PlanSceneComponent_c* overlay = show(unit);
  const Colour4 colour = manager->getUnitColour(*unit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    float factor = 0.0f;
    waypointLevelOfDetail(c.height, factor);
    EXPECT_FLOAT_EQ(factor, c.alpha);
    setCameraHeight(c.height);
    overlay->Update(1.0f / 30.0f);
    const std::vector<OverlayVertex_s> sprites = drawn(overlay->GetWaypointMesh(), c.material);
    // Four vertices per sprite. The lookup is by this case's material, so a sprite on another
    // sheet would leave the list short.
    ASSERT_EQ(sprites.size(), 8u);  // two waypoints
    EXPECT_NEAR(sprites[0].colour[3], colour.a * c.alpha, 1e-5f);
  }
}

TEST_F(PlanOverlayTest, ASelectedMinorWaypointPulsesThroughTheLastRowOfCells) {
  Plan* plan = planFrom(0.0f, 0.0f);
  WaypointEdge* minor = walkTo(*plan, 100.0f, 0.0f);
  minor->waypoint.state = Waypoint::kIntermediate;
  walkTo(*plan, 200.0f, 0.0f);
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  editor().getCurrent().setUnit(unit);
  editor().getCurrent().setPathPoint(&minor->waypoint);
  PlanSceneComponent_c* overlay = show(unit);
  // Both start at the opposite extreme, so the checks after the loop fail if no vertex of the
  // waypoint is found.
  float lowest = 1.0f, highest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    overlay->Update(1.0f / 30.0f);
    // The fixture's camera height of 500 selects the third sheet.
    for (const OverlayVertex_s& v : drawn(overlay->GetWaypointMesh(), "WaypointLOD2")) {
      // The other two waypoints stand at 0 and 200, so this keeps just the sprite of the selected
      // one.
      if (std::fabs(v.position[0] - 100.0f) > 10.0f) continue;
      lowest = std::min(lowest, v.uv[0]);
      highest = std::max(highest, v.uv[0]);
      EXPECT_GE(v.uv[1], 7.0f / 8.0f - 1e-6f);  // cells 56-63
    }
  }
  // The u range reaches from the left edge of the first cell in the row to the right edge of the
  // last, so the pulse ran through the whole row within the 60 frames.
  EXPECT_FLOAT_EQ(lowest, 0.0f);
  EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST_F(PlanOverlayTest, AWaitRunShowsItsSecondsTheFirstWaitRaisedToTheNextTenth) {
  struct Case {
    // 2345 is raised to 2400 and 50 to 100, while 2300 is already a whole tenth and stays.
    float wait;
    const char* text;
  } cases[] = {{2345.0f, "2.4"}, {2300.0f, "2.3"}, {50.0f, "0.1"}};
  for (const Case& c : cases) {
    char text[16];
    formatWaitSeconds(addWaitToRun(0.0f, c.wait), text, sizeof(text));
    EXPECT_STREQ(text, c.text) << c.wait;
  }
  // Only the first wait of a run is raised.
  EXPECT_FLOAT_EQ(addWaitToRun(2445.0f, 55.0f), 2500.0f);

  // In a plan: the waypoint after the wait carries the marker and its digits.
  Plan* plan = planFrom(0.0f, 0.0f, 2345.0f);
  walkTo(*plan, 200.0f, 0.0f);
  PlanSceneComponent_c* overlay = show(addUnit(5, 0.0f, 0.0f, plan));
  overlay->Update(1.0f / 30.0f);
  EXPECT_EQ(asWaypointEdge(plan->edges[2])->waypoint.displayNumber, 1);
  EXPECT_EQ(drawn(overlay->GetWaypointMesh(), "WaitPlanIndicator").size(), 4u);
  // Three characters with four vertices each.
  EXPECT_EQ(drawn(overlay->GetWaypointMesh(), "WaitCommandNumbers").size(), 12u);  // "2.4"
}

TEST_F(PlanOverlayTest, EachOrderTypeHasItsMarker) {
  struct Case {
    std::int32_t code;
    bool focus;
    // Focus changes the material for codes 47 and 57. Codes 5 and 68 share one marker, and for 68
    // the focus flag makes no difference.
    const char* material;
  } cases[] = {{1, false, "CheckTarget"},         {2, false, "AimTarget"},
               {3, false, "MoveAimDirectionTarget"}, {11, false, "IgnoreEnemyOrder"},
               {27, false, "TargetEnemyTarget"},   {39, false, "IndirectFireTarget"},
               {44, false, "IgnoreZoneOrder"},     {47, false, "CheckTarget"},
               {47, true, "CheckTargetFocus"},     {52, false, "Sweep"},
               {54, false, "TargetZoneOrder"},     {57, false, "AimTarget"},
               {57, true, "AimTargetFocus"},       {5, false, "MuzzleFlash"},
               {68, true, "MuzzleFlash"}};
  for (const Case& c : cases)
    EXPECT_STREQ(orderMarkerMaterialName(c.code, c.focus), c.material) << c.code << c.focus;
}

TEST_F(PlanOverlayTest, MarkersOfTheSelectedWaypointAreOpaqueAndTheOthersFaint) {
  Plan* plan = planFrom(0.0f, 0.0f);
  // The two orders differ in their focus flag, which gives them different materials and lets the
  // test tell them apart in the one marker mesh.
  addOrders(plan->edges[0], {new MoveAimOrder(0.0f, 300.0f, false)});
  WaypointEdge* second = walkTo(*plan, 200.0f, 0.0f);
  addOrders(second, {new MoveAimOrder(200.0f, 300.0f, true)});
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  editor().getCurrent().setUnit(unit);
  // Selecting the unit alone does not name a waypoint. This picks the second one, so the marker of
  // the first becomes the faint one.
  editor().getCurrent().setEdge(second);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  const std::vector<OverlayVertex_s> faint = drawn(overlay->GetMarkerMesh(), "AimTarget");
  const std::vector<OverlayVertex_s> opaque = drawn(overlay->GetMarkerMesh(), "AimTargetFocus");
  ASSERT_EQ(faint.size(), 4u);
  ASSERT_EQ(opaque.size(), 4u);
  EXPECT_FLOAT_EQ(faint[0].colour[3], 0.35f);
  EXPECT_FLOAT_EQ(opaque[0].colour[3], 1.0f);
  // Each marker stands at its target, 18.75 to either side.
  EXPECT_NEAR(maxX(opaque), 218.75f, 1e-3f);
}

TEST_F(PlanOverlayTest, ATimedOrderHidesTheMarkersBeforeItInTheStack) {
  Plan* plan = planFrom(0.0f, 0.0f);
  // The timed order sits between two aim orders with different focus flags, so the material shows
  // which of them was drawn.
  addOrders(plan->edges[0], {new MoveAimOrder(0.0f, 300.0f, false), new TurnWaitOrder(5000.0f),
                             new MoveAimOrder(100.0f, 300.0f, true)});
  Player* unit = addUnit(5, 0.0f, 0.0f, plan);
  editor().getCurrent().setUnit(unit);
  PlanSceneComponent_c* overlay = show(unit);
  overlay->Update(1.0f / 30.0f);
  EXPECT_TRUE(drawn(overlay->GetMarkerMesh(), "AimTarget").empty());
  EXPECT_EQ(drawn(overlay->GetMarkerMesh(), "AimTargetFocus").size(), 4u);
}

}  // namespace
