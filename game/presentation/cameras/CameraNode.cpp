/*
 * Evaluates the graph by recursion: a blend asks its children for their descriptions and mixes
 * them, so nested blends resolve from the leaves up. The update pass then replaces finished child
 * blends by their targets, which shortens the graph. A controller link is a pair of pointers that
 * must be set and cleared together.
 */
#include "game/presentation/cameras/CameraNode.h"

#include "engine/core/math/ViewMath.h"
#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/cameras/CameraManager.h"

// Unlinking first also covers a controller already linked here, and makes a null controller a
// plain unlink.
void ControllerCameraNode_c::LinkController(CameraControllerBase_c* controller) {
  UnlinkController();
  if (controller == nullptr) return;
  if (controller->m_node != nullptr) controller->m_node->UnlinkController();
  m_controller = controller;
  controller->m_node = this;
}

void ControllerCameraNode_c::UnlinkController() {
  if (m_controller == nullptr) return;
  m_controller->m_node = nullptr;
  m_controller = nullptr;
}

// Starts and ends with no speed: Ease(0.25) is about 0.104, Ease(0.5) is 0.5. It doesn't clamp t
// itself.
float BlendCameraNode_c::Ease(float t) {
  return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

const CameraDesc_s& BlendCameraNode_c::GetDescription() {
  if (m_source == nullptr) {
    if (m_target != nullptr) m_description = m_target->GetDescription();
    return m_description;
  }
  const CameraDesc_s& s = m_source->GetDescription();
  if (m_target == nullptr) {
    m_description = s;
    return m_description;
  }
  // No duration means the target at once, without dividing by zero. The last step can overshoot
  // the duration, hence the clamp.
  float t = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  if (t > 1.0f) t = 1.0f;
  const float e = Ease(t);
  const CameraDesc_s source = s;
  const CameraDesc_s& target = m_target->GetDescription();
  auto mix = [e](float a, float b) { return a + (b - a) * e; };
  m_description.previousPosition = source.position;
  m_description.position = {mix(source.position.x, target.position.x),
                            mix(source.position.y, target.position.y),
                            mix(source.position.z, target.position.z)};
  m_description.fov = mix(source.fov, target.fov);
  m_description.nearPlane = mix(source.nearPlane, target.nearPlane);
  m_description.farPlane = mix(source.farPlane, target.farPlane);
  // Takes the shorter way round: from 170 to -170 degrees the yaw turns through 20, not 340.
  m_description.yaw = source.yaw + e * qvl::shortestAngleDifference(source.yaw, target.yaw);
  m_description.pitch =
      source.pitch + e * qvl::shortestAngleDifference(source.pitch, target.pitch);
  // Rebuilt from the angles, the direction keeps unit length, which a mix of two directions would
  // lose.
  m_description.direction = qvl::directionFromYawPitch(m_description.yaw, m_description.pitch);
  return m_description;
}

void BlendCameraNode_c::Update(CameraManager_c& manager) {
  m_source = UpdateChild(manager, m_source);
  m_target = UpdateChild(manager, m_target);
}

CameraNode_c* BlendCameraNode_c::UpdateChild(CameraManager_c& manager, CameraNode_c* child) {
  if (child == nullptr) return nullptr;
  child->Update(manager);
  if (!child->IsFinished()) return child;
  // Detached first, or recycling the child would recycle its successor too.
  CameraNode_c* successor = child->TakeSuccessor();
  manager.Recycle(child);
  return successor;
}

CameraNode_c* BlendCameraNode_c::TakeSuccessor() {
  CameraNode_c* successor = m_target;
  m_target = nullptr;
  return successor;
}

void BlendCameraNode_c::Release(CameraManager_c& manager) {
  CameraNode_c* source = m_source;
  CameraNode_c* target = m_target;
  m_source = nullptr;
  m_target = nullptr;
  if (source != nullptr) manager.Recycle(source);
  if (target != nullptr) manager.Recycle(target);
}

void BlendCameraNode_c::Start(CameraNode_c* source, CameraNode_c* target, float seconds) {
  m_source = source;
  m_target = target;
  m_duration = seconds;
  // A reused node still carries its old time and could finish at once.
  m_elapsed = 0.0f;
}
