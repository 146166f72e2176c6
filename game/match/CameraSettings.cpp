// The camera settings the match hands to the cursor and the camera: the
// snap distances (halved while the mouse is the pointer, which moves finer
// than a pad), the cursor unlock fraction, and the game zone as a 3-D box.
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/Aabb.h"
#include "game/encounter/Trigger.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"

namespace {

constexpr float kZoomedInSnapDefault = 20.0f;
constexpr float kZoomedOutSnapDefault = 50.0f;
constexpr float kCursorUnlockDefault = 0.2f;
constexpr float kGameZoneBoxHeight = 100.0f;

float valueOr(const qvl::ConfigVar_c* variable, float fallback) {
  return variable != nullptr ? variable->GetFloat() : fallback;
}

float forPointer(float distance) {
  const InputController_c* input = InputController_c::Instance();
  return input != nullptr && input->IsMouseThePointer() ? distance * 0.5f : distance;
}

}  // namespace

float VorskManager::getZoomedInSnapDistance() const {
  return forPointer(valueOr(m_cameraVars[2], kZoomedInSnapDefault));
}

float VorskManager::getZoomedOutSnapDistance() const {
  return forPointer(valueOr(m_cameraVars[3], kZoomedOutSnapDefault));
}

float VorskManager::getCursorUnlockFraction() const {
  return valueOr(m_cameraVars[4], kCursorUnlockDefault);
}

bool VorskManager::getGameZoneBox(qvl::Aabb_c& box) const {
  if (m_gameZone == nullptr) return false;
  const RectF& zone = m_gameZone->rect;
  box = qvl::Aabb_c({zone.x, 0.0f, zone.y},
                    {zone.x + zone.width, kGameZoneBoxHeight, zone.y + zone.height});
  return true;
}
