/*
 * Moves the target across the ground plane, leaving y and w unchanged.
 */
#include "game/presentation/CameraController.h"

void CameraController_c::FocusOn(float x, float z, float distance) {
  m_target.x = x;
  m_target.z = z;
  m_distance = distance;
}
