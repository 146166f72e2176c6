// The unit's movement towards the destination its plan set, with the
// placement test, side-unit hiding and slowing, and the unit's facing.
#include <cmath>
#include <cstdio>

#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

namespace {

// Vectors shorter than this have no usable direction, so the heading is left as it was.
constexpr float kZeroLength = 0.0001f;
// A slowed side unit moves at this fraction of its speed.
constexpr float kBlockedSlowdown = 0.35f;
// At 32 ms per update, 800 ms gives 25 slowed updates: the time is lowered after the speed has
// been worked out, so the last one starts with 32 left.
constexpr std::int32_t kBlockedMs = 800;
// A side unit slows down for a team-mate closer than this.
constexpr float kBlockingDistance = 22.0f;
constexpr std::int32_t kTickMs = 32;

// The placement test counts every object of the world, and a unit's own box
// always covers the point it steps to; the unit stays out of the world's
// queries while its own step is tested.
class OwnBoxLeftOut {
 public:
  // Remembers the earlier flag instead of assuming it was clear, so a unit that was already
  // excluded stays excluded afterwards.
  explicit OwnBoxLeftOut(WorldObject& unit) : m_unit(unit), m_was(unit.isQueryExcluded()) {
    m_unit.setQueryExcluded(true);
  }
  ~OwnBoxLeftOut() { m_unit.setQueryExcluded(m_was); }
  // A copy would put the flag back when it went out of scope, while the first guard was still in
  // use.
  OwnBoxLeftOut(const OwnBoxLeftOut&) = delete;
  OwnBoxLeftOut& operator=(const OwnBoxLeftOut&) = delete;

 private:
  WorldObject& m_unit;
  bool m_was;
};

}  // namespace

// Takes one step per call. The speed is a distance per update, as it is compared directly with the
// distance left.
void Player::updateMovement(VorskManager& match, const Player* target) {
  if (moving == 0) {
    // A unit standing still turns to the heading its plan gave.
    if (turning != 0) m_heading = turnTarget;
    return;
  }
  const PlanProgress* first = getFirstPlanProgress();
  // A waiting plan holds the unit in place, and turning keeps its value because it is cleared just
  // below.
  if (first != nullptr && first->waiting != 0) return;
  turning = 0;

  const bool prioritised = match.isSinglePlayer() && !prioritisedIds.IsEmpty();
  float speed = getStanceSpeed();
  if ((stance != kProne && (aimMode != kNoAim || prioritised)) || isFirstLookPointInView()) {
    speed *= playerData != nullptr ? playerData->moveAimSlowdown : 1.0f;
  }
  // The override replaces the stance speed together with the aim slowdown, but the blocked
  // slowdown still applies on top: an override of 2 becomes 0.7 while blocked.
  if (useSpeedOverride != 0 && sideUnit != 0) speed = speedOverride;
  if (blockedTime > 0) speed *= kBlockedSlowdown;

  const float dx = destX - m_position.x;
  const float dy = destY - m_position.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The destination is the default, so a unit with less than a step left lands exactly on it
  // instead of overshooting. From (0,0) to (3,4) at speed 2 the length is 5 and the step goes to
  // (1.2, 1.6).
  float nextX = destX;
  float nextY = destY;
  // The second test matters when speed and length are both zero, where the division would
  // otherwise be by zero.
  if (length >= speed && length > 0.0f) {
    nextX = m_position.x + speed * dx / length;
    nextY = m_position.y + speed * dy / length;
  }
  // The heading follows the path only without a target and when no aim or prioritised unit claims
  // it; a prone unit follows the path even while aiming.
  if (length >= kZeroLength && (stance == kProne || (aimMode == kNoAim && !prioritised)) &&
      target == nullptr) {
    m_heading = headingFromXY(dx, dy);
  }

  bool placeable = false;
  {
    // The inner block ends the exclusion right after the test, before later code looks at the
    // world.
    const OwnBoxLeftOut leftOut(*this);
    placeable = PlanEditor::isPointPlaceableInGameZone(nextX, nextY);
  }
  // A side unit takes its step even to a point that is not placeable; the test decides only
  // whether it is hidden.
  if (sideUnit != 0) {
    if (placeable && hidden != 0 && revealedOnHide != 0) {
      hidden = 0;
    } else if (!placeable && hidden == 0) {
      // The position is still the old one here, so the unit hides only when both the point it
      // leaves and the point it steps to fail the test.
      const OwnBoxLeftOut leftOut(*this);
      if (!PlanEditor::isPointPlaceableInGameZone(m_position.x, m_position.y)) hidden = 1;
    }
    if (blockedTime > 0) blockedTime = blockedTime > kTickMs ? blockedTime - kTickMs : 0;
    if (blockedTime == 0 && match.getCurrentWorld() != nullptr) {
      for (const WorldObject* object : match.getCurrentWorld()->getUnits()) {
        const Player* mate = static_cast<const Player*>(object);
        // Slowing only for a smaller id keeps two neighbours from slowing each other: of units 3
        // and 5, only 5 gives way. Mates that are already slowed or have not moved are passed
        // over.
        if (mate == this || mate->m_team != m_team || mate->sideUnit == 0 || mate->alive == 0 ||
            mate->m_id >= m_id || mate->blockedTime != 0 || mate->moved == 0)
          continue;
        const float mx = mate->m_position.x - m_position.x;
        const float my = mate->m_position.y - m_position.y;
        if (std::sqrt(mx * mx + my * my) < kBlockingDistance) {
          // Set after this update's speed was used, so the slowdown begins with the next step.
          blockedTime = kBlockedMs;
          break;
        }
      }
    }
    setPosition(nextX, nextY);
  } else if (placeable) {
    setPosition(nextX, nextY);
  } else if (matchRules().wallClipCheck && m_team == match.activeTeam) {
    char point[64];
    std::snprintf(point, sizeof point, "%g %g", nextX, nextY);
    char number[16];
    std::snprintf(number, sizeof number, "%d", match.getUnitNumberInTeam(*this));
    Con::executef("wallClipCheckFail", point, number);
  }
  moved = 1;
}

// The sources of the heading are tried by rank: a first look point in view, then the aim, then the
// first prioritised unit in single player. A prone unit without such a look point keeps its
// heading.
void Player::updateFacing(VorskManager& match) {
  if (isFirstLookPointInView()) {
    const float dx = lookPoints[0].x - m_position.x;
    const float dy = lookPoints[0].y - m_position.y;
    if (std::sqrt(dx * dx + dy * dy) >= kZeroLength) m_heading = headingFromXY(dx, dy);
    return;
  }
  if (stance == kProne) return;
  if (aimMode == kAimAtPoint) {
    const float dx = aimX - m_position.x;
    const float dy = aimY - m_position.y;
    if (std::sqrt(dx * dx + dy * dy) >= kZeroLength) m_heading = headingFromXY(dx, dy);
  } else if (aimMode == kAimAlongDirection) {
    if (std::sqrt(aimX * aimX + aimY * aimY) >= kZeroLength) m_heading = headingFromXY(aimX, aimY);
  } else if (aimMode == kNoAim && match.isSinglePlayer() && !prioritisedIds.IsEmpty()) {
    const WorldObject* first = match.getUnitById(prioritisedIds[0]);
    if (first == nullptr) return;
    const float dx = first->getPosition().x - m_position.x;
    const float dy = first->getPosition().y - m_position.y;
    if (std::sqrt(dx * dx + dy * dy) >= kZeroLength) m_heading = headingFromXY(dx, dy);
  }
}
