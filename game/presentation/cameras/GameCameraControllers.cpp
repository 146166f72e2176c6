#include "game/presentation/cameras/GameCameraControllers.h"

#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"

namespace {

constexpr qvl::ClassKey_s kControllerKey{0, 0x43410001};
constexpr qvl::ClassKey_s kCameraRootKey{0, 0x43410000};

const qvl::TypeRegistration_c g_killController(&KillCameraController_c::s_typeRecord,
                                               qvl::ClassKey_s{0, 0x43410002}, kControllerKey);
const qvl::TypeRegistration_c g_topDownController(&TopDownCameraController_c::s_typeRecord,
                                                  qvl::ClassKey_s{0, 0x43410003}, kControllerKey);
const qvl::TypeRegistration_c g_fixedController(&FixedCameraController_c::s_typeRecord,
                                                qvl::ClassKey_s{0, 0x43410004}, kCameraRootKey);

}  // namespace

qvl::TypeRecord_s FixedCameraController_c::s_typeRecord;
qvl::TypeRecord_s KillCameraController_c::s_typeRecord;
qvl::TypeRecord_s TopDownCameraController_c::s_typeRecord;

TopDownCameraController_c::TopDownCameraController_c() {
  SetNearFar(5.0f, 0.0f);
  SetSnapAlways(true);
  qvl::Vector3_s target{500.0f, 40.0f, 500.0f};
  SetRates(10.0f, 10.0f, 12.0f);
  const VorskManager* manager = VorskManager::getInstance();
  if (const Trigger* zone = manager ? manager->getGameZone() : nullptr) {
    const RectF& rect = zone->rect;
    target.x = rect.x + rect.width / 2.0f;
    target.z = (2.0f * rect.y + rect.height) * 0.58f;
    // The field of view in degrees, handed to tan as if in radians.
    const float degrees = GetDescription().fov * 57.29578f;
    m_maximumDistance = std::fabs(1.25f * rect.height / std::tan(degrees));
  }
  SetTarget(target, false, true);
  SetPitch(1.2217305f, false);
  m_minimumDistance = 150.0f;
  SetDistance(m_maximumDistance);
  SetSnapAlways(false);
}

void TopDownCameraController_c::FocusOn(float x, float z, float distance) {
  SetTarget({x, m_target.y, z}, false, true);
  SetDistance(distance);
}

TopDownCameraController_c* asTopDownCameraController(CameraControllerBase_c* controller) {
  return qvl::isA(controller, TopDownCameraController_c::s_typeRecord)
             ? static_cast<TopDownCameraController_c*>(controller)
             : nullptr;
}
