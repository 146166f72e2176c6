// Which view cone a unit shows each frame: the selected unit's normal cone,
// none under the kill camera or in the aim and sweep modes, an aim cone
// while an aim order is hovered, and the cone going once it is not wanted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/input/InputController.h"
#include "game/orders/AimOrders.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/units/ViewConeHooks.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// A cone that notes its kind and aim.
class NotedCone : public qvl::VfxInstance_c {
 public:
  explicit NotedCone(std::int32_t kind) : kind(kind) {}
  void OnRelease() override {}
  void OnKill() override {}
  std::int32_t kind;
  float x = 0.0f, y = 0.0f, heading = 0.0f;
};

// The hook lambdas capture nothing, so what they share sits at namespace scope. The vector owns
// the cones until TearDown, so a test can still ask a cone the unit has let go whether it was
// released.
std::vector<std::unique_ptr<NotedCone>> g_cones;
bool g_killCamera = false;

// Selects one unit and swaps the game's cone effects for recorded ones, so a test calls
// updateViewCones() once per frame and reads the outcome from the unit's effect handle.
class ViewConeChoiceTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // The effects' allocator.
    effects = qvl::CreateVisualEffects(nullptr);
    ViewConeHooks_s& hooks = viewConeHooks();
    hooks.killCameraShown = [] { return g_killCamera; };
    hooks.spawnCone = [](qvl::VfxHandle_c& out, const Player&, std::int32_t kind, float x, float y,
                         float heading) {
      g_cones.push_back(std::make_unique<NotedCone>(kind));
      NotedCone* cone = g_cones.back().get();
      cone->x = x;
      cone->y = y;
      cone->heading = heading;
      // The cone reaches the unit through the handle passed in; shown() reads it back from
      // unit->effect.
      const qvl::VfxHandle_c handle(cone);
      out.Set(&handle);
    };
    hooks.aimCone = [](qvl::VfxHandle_c& cone, float x, float y, float heading) {
      auto* noted = static_cast<NotedCone*>(cone.Get());
      noted->x = x;
      noted->y = y;
      noted->heading = heading;
    };
    unit = addUnit(100.0f, 100.0f, 1);
    PlanEditor::Selection selection;
    selection.unit = unit;
    VorskManager::getPlanEditor()->select(selection);
  }
  void TearDown() override {
    // A failed ASSERT leaves the test body early, so the hover may still refer to an order that
    // lived on that body's stack.
    VorskManager::getPlanEditor()->getMouseOver().clear();
    VorskManager::getPlanEditor()->clearSelection();
    InputController_c::Destroy();
    viewConeHooks() = ViewConeHooks_s{};
    // The flag outlives the fixture, so a test that stopped while it was set would otherwise hide
    // the cones of the next one.
    g_killCamera = false;
    g_cones.clear();
    delete effects;
    CombatWorldTest::TearDown();
  }
  // Null when the unit has no cone. The downcast holds because spawnCone fills handles with
  // NotedCone objects.
  const NotedCone* shown() const { return static_cast<const NotedCone*>(unit->effect.Get()); }

  qvl::VisualEffects_c* effects = nullptr;
  Player* unit = nullptr;
};

TEST_F(ViewConeChoiceTest, TheSelectedUnitShowsItsConeUntilTheKillCameraOrAnAimModeTakesIt) {
  unit->updateViewCones();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->kind, Player::kNormalCone);
  // The pointer is kept so that the next update can be checked for the very same cone, not just
  // one of the same kind.
  const NotedCone* first = shown();
  unit->updateViewCones();
  EXPECT_EQ(shown(), first) << "a wanted cone is kept, not started again";
  EXPECT_EQ(g_cones.size(), 1u);

  g_killCamera = true;
  unit->updateViewCones();
  EXPECT_EQ(shown(), nullptr) << "let go in the kill camera's first frame";
  EXPECT_TRUE(first->IsReleased());
  unit->updateViewCones();
  EXPECT_EQ(g_cones.size(), 1u) << "and none made while it lasts";
  g_killCamera = false;

  InputController_c::Create();
  for (const int mode : {InputController_c::kModeAim, InputController_c::kModeSweep}) {
    InputController_c::Instance()->SetMode(mode, 0.0f);
    // If the controller did not take the mode, the case is skipped, since the check would then be
    // about another mode.
    if (InputController_c::Instance()->GetMode() != mode) continue;
    unit->updateViewCones();
    EXPECT_EQ(shown(), nullptr) << mode;
  }
  // With the kill camera off and the mode back to idle, this flag is the one thing left that can
  // keep the selected unit's cone away.
  InputController_c::Instance()->viewConeSuppress = true;
  InputController_c::Instance()->SetMode(InputController_c::kModeIdle, 0.0f);
  unit->updateViewCones();
  EXPECT_EQ(shown(), nullptr) << "the controller holds the cones back";
}

TEST_F(ViewConeChoiceTest, AHoveredAimOrderShowsAnAimConeFromItsWaypointTowardsItsTarget) {
  MoveAimOrder2 order(100.0f, 0.0f, false);
  // Read as x, y, width and height, the box is centred on the order's target: 90 + 20 / 2 = 100
  // and -10 + 20 / 2 = 0.
  order.box[0] = 90.0f;
  order.box[1] = -10.0f;
  order.box[2] = 20.0f;
  order.box[3] = 20.0f;
  PlanSelection& hover = VorskManager::getPlanEditor()->getMouseOver();
  hover.setOrder(&order);
  hover.kind = PlanSelection::kStackOrOrder;
  // The hover is in place before the first update, so the aim cone comes at once, with no normal
  // cone to let go first.
  unit->updateViewCones();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->kind, Player::kAimCone);
  // Without an edge the start is (0, 0); the target at (100, 0) lies at
  // heading 90.
  EXPECT_FLOAT_EQ(shown()->heading, 90.0f);

  // Changing from one kind of cone to the other takes two updates: the first empties the handle
  // and the second fills it.
  hover.clear();
  unit->updateViewCones();
  EXPECT_EQ(shown(), nullptr) << "the aim cone goes with the hover";
  unit->updateViewCones();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->kind, Player::kNormalCone) << "and the normal cone comes back the frame after";
}

// Fresh hooks drop the functions SetUp installed while the unit stays selected. A cone is
// therefore wanted, but the update has to cope with having nothing to make it with.
TEST_F(ViewConeChoiceTest, WithoutTheGamesEffectsNoConeIsShown) {
  viewConeHooks() = ViewConeHooks_s{};
  unit->updateViewCones();
  EXPECT_EQ(shown(), nullptr);
}

}  // namespace
