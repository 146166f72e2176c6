#include "game/presentation/cameras/GameCameraControllers.h"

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

void TopDownCameraController_c::FocusOn(float x, float z, float distance) {
  SetTarget({x, m_target.y, z}, false, true);
  SetDistance(distance);
}

TopDownCameraController_c* asTopDownCameraController(CameraControllerBase_c* controller) {
  return qvl::isA(controller, TopDownCameraController_c::s_typeRecord)
             ? static_cast<TopDownCameraController_c*>(controller)
             : nullptr;
}
