#include "game/presentation/cameras/CameraController.h"

namespace {

constexpr qvl::ClassKey_s kCameraRootKey{0, 0x43410000};
constexpr qvl::ClassKey_s kControllerKey{0, 0x43410001};

qvl::TypeRecord_s g_cameraRootRecord;

// Parents before their children.
const qvl::TypeRegistration_c g_cameraRoot(&g_cameraRootRecord, kCameraRootKey);
const qvl::TypeRegistration_c g_controller(&CameraController_c::s_typeRecord, kControllerKey,
                                           kCameraRootKey);
const qvl::TypeRegistration_c g_killController(&KillCameraController_c::s_typeRecord,
                                               qvl::ClassKey_s{0, 0x43410002}, kControllerKey);
const qvl::TypeRegistration_c g_topDownController(&TopDownCameraController_c::s_typeRecord,
                                                  qvl::ClassKey_s{0, 0x43410003}, kControllerKey);

}  // namespace

qvl::TypeRecord_s CameraController_c::s_typeRecord;
qvl::TypeRecord_s KillCameraController_c::s_typeRecord;
qvl::TypeRecord_s TopDownCameraController_c::s_typeRecord;

const qvl::TypeRecord_s& getCameraRootTypeRecord() {
  return g_cameraRootRecord;
}

void CameraController_c::FocusOn(float x, float z, float distance) {
  m_target.x = x;
  m_target.z = z;
  m_distance = distance;
}
