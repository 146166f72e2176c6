// Which of its view cones a unit shows each frame: the normal cone of the
// selected (or a hovered) unit, the alternate cone while the expanded main
// HUD shows the unit, and the aim cone that previews an aim order under the
// pointer. The cone effects are only presentation; nothing here is simulated.
#include <cmath>

#include "engine/graphics/VfxInstance.h"
#include "game/encounter/Geometry.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/units/Player.h"
#include "game/units/ViewConeHooks.h"

namespace {

// The orders an aim cone previews: move-aim direction, indirect fire and
// the second move-aim.
constexpr std::int32_t kAimTypes[3] = {3, 39, 52};

bool isAimType(const Order* order) {
  if (order == nullptr) return false;
  for (const std::int32_t type : kAimTypes)
    if (order->typeCode == type) return true;
  return false;
}

// The box holds x, y, width and height: {10, 20, 40, 60} gives the centre (30, 50).
Vec2 boxCentre(const Order& order) {
  return {order.box[0] + order.box[2] * 0.5f, order.box[1] + order.box[3] * 0.5f};
}

// The effect may already be gone, so it is released only when the handle still finds it; the
// handle is emptied either way, which lets updateViewCones spawn a new cone.
void releaseCone(qvl::VfxHandle_c& cone) {
  if (qvl::VfxInstance_c* effect = cone.Get()) effect->Release();
  cone.Set(nullptr);
}

}  // namespace

ViewConeHooks_s& viewConeHooks() {
  static ViewConeHooks_s hooks;
  return hooks;
}

// Works in two steps: first the input, the selection and the hover pick at most one of normal,
// alternate and aim, then the unit's single effect handle is brought in line with that choice.
// effectKind tells which cone the handle holds and is read only while the handle is not empty.
void Player::updateViewCones() {
  const ViewConeHooks_s& hooks = viewConeHooks();
  PlanEditor* editor = VorskManager::getPlanEditor();
  const VorskManager* match = VorskManager::getInstance();
  if (editor == nullptr || match == nullptr) return;
  const WorldObject* selected = editor->getSelectedUnit();
  const PlanSelection& place = editor->getCurrent();
  PlanSelection& hover = editor->getMouseOver();
  const Player* hoveredUnit = hover.getUnit();
  const Order* hoveredOrder = hover.kind == PlanSelection::kStackOrOrder ? hover.getOrder() : nullptr;
  const PlanEdge* hoveredEdge = hover.getEdge();
  const Order* candidate =
      hoveredEdge != nullptr ? hoveredEdge->findLastOrderOfTypes(kAimTypes[0], kAimTypes[1], kAimTypes[2], -1)
                             : nullptr;

  // Leaving here keeps whatever cone is on screen: nothing is released or spawned. The hook gets
  // -1 when no unit is hovered.
  const bool otherSide = getTeam() != match->activeTeam;
  if (otherSide && hooks.tutorialHoldsCones != nullptr &&
      hooks.tutorialHoldsCones(hoveredUnit != nullptr ? hoveredUnit->getId() : -1))
    return;

  const InputController_c* input = InputController_c::Instance();
  const int mode = input != nullptr ? input->GetMode() : InputController_c::kNoMode;
  bool normal = false, alternate = false, aim = false;
  const Order* aimOrder = nullptr;
  const bool killCamera = hooks.killCameraShown != nullptr && hooks.killCameraShown();
  if (!killCamera && !(input != nullptr && input->viewConeSuppress)) {
    if (selected == this) {
      if (mainHudFocus != 0 && hooks.mainHudExpanded != nullptr && hooks.mainHudExpanded()) {
        alternate = true;
      } else if (isAimType(hoveredOrder) && hoveredOrder != place.getOrder()) {
        aim = true;
        aimOrder = hoveredOrder;
      } else if (candidate != nullptr && hoveredUnit == this) {
        aim = true;
        aimOrder = candidate;
      } else if (mode == InputController_c::kModePlayback) {
        normal = isVisible();
      } else if (mode != InputController_c::kModeAim && mode != InputController_c::kModeSweep) {
        // The cone is hidden while the editor stands on another edge of this unit's first plan
        // than its progress does; with no progress, or on another plan, it is shown.
        const PlanProgress* progress = getFirstPlanProgress();
        const bool elsewhereOnPlan = getFirstPlan() == place.getPlan() && progress != nullptr &&
                                     place.getEdgeIndex() != progress->edgeIndex;
        normal = !elsewhereOnPlan;
      }
    } else if (alive != 0 && hoveredUnit == this && mode == InputController_c::kModePath) {
      normal = selected == nullptr || selected->getTeam() != getTeam();
    }
  }
  // A selected unit that chose alternate or aim above ends up with no cone in playback, as normal
  // is still false.
  if (mode == InputController_c::kModePlayback) alternate = aim = false;

  // Each release stands before the spawns that may follow it, so normal to alternate happens in
  // one call. The other way takes two: the normal spawn finds the handle still full, and the
  // alternate cone is released after it.
  if (!normal && !effect.IsEmpty() && effectKind == kNormalCone) releaseCone(effect);
  if (normal && effect.IsEmpty()) spawnViewCone(kNormalCone, 0.0f, 0.0f, 0.0f);
  if (!alternate && !effect.IsEmpty() && effectKind == kAlternateCone) releaseCone(effect);
  if (alternate && effect.IsEmpty()) spawnViewCone(kAlternateCone, 0.0f, 0.0f, 0.0f);
  if (aim) {
    const Vec2 start = hover.getPosition();
    const Vec2 end = boxCentre(*aimOrder);
    // Degrees, with 0 towards smaller y and 90 towards larger x: an order 10 to the right of the
    // hover position gives 90.
    const float heading = std::atan2(end.x - start.x, -(end.y - start.y)) * 180.0f / 3.14159265358979f;
    // A cone still held here is an aim cone, as the other kinds were released above, so it is
    // updated in place rather than spawned again.
    if (!effect.IsEmpty()) {
      if (hooks.aimCone != nullptr) hooks.aimCone(effect, start.x, start.y, heading);
    } else {
      spawnViewCone(kAimCone, start.x, start.y, heading);
    }
  } else if (!effect.IsEmpty() && effectKind == kAimCone) {
    releaseCone(effect);
  }
}

void Player::spawnViewCone(std::int32_t kind, float x, float y, float headingDegrees) {
  const ViewConeHooks_s& hooks = viewConeHooks();
  if (hooks.spawnCone == nullptr) return;
  hooks.spawnCone(effect, *this, kind, x, y, headingDegrees);
  effectKind = kind;
}
