/*
 * Keeps a directional light's direction, shadow camera and shadow map in step, and numbers point
 * lights as they are constructed. The camera's transform exists only once AttachShadowMap has run.
 * Before that a new direction is just stored, and AttachShadowMap aims the camera by it;
 * afterwards SetDirection re-aims the camera itself.
 */
#include "engine/graphics/Lights.h"

#include <cmath>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/ShadowMapComponent.h"
#include "engine/graphics/ViewComponent.h"

namespace qvl {

namespace {

// Point lights made so far by the program; numbers the next one.
std::uint64_t g_pointLightSerial = 0;

}  // namespace

void DirectionalLight_c::SetDirection(const Vector3_s& direction) {
  const float length = std::sqrt(dot(direction, direction));
  m_direction = length > 0.0f
                    ? Vector3_s{direction.x / length, direction.y / length, direction.z / length}
                    : direction;
  AimShadowCamera();
}

void DirectionalLight_c::AimShadowCamera() {
  // Without a shadow camera there is nothing to aim; SetDirection relies on this early return.
  if (!m_transform) return;
  m_transform->SetPosition(m_shadowPosition);
  m_transform->SetOrientation(m_direction, {0.0f, 1.0f, 0.0f});
  m_transform->MarkDirty();
}

bool DirectionalLight_c::AttachShadowMap(std::int32_t width, std::int32_t height,
                                         std::int32_t mode) {
  Object_c* owner = GetOwner();
  // A repeated call adds no components and ignores its size and mode; it only reports whether the
  // existing map has targets.
  if (m_shadowMap) return m_shadowMap->HasTargets();
  if (!owner) return false;
  m_transform = static_cast<TransformComponent_c*>(
      owner->AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
  m_shadowView =
      static_cast<ViewComponent_c*>(owner->AddComponent(ViewComponent_c::Pool_t::Instance().GetTypeId()));
  m_shadowMap = static_cast<ShadowMapComponent_c*>(
      owner->AddComponent(ShadowMapComponent_c::Pool_t::Instance().GetTypeId()));
  AimShadowCamera();
  owner->InitialiseComponents();
  return m_shadowMap && m_shadowMap->CreateTargets(width, height, mode);
}

PointLight_c::PointLight_c() : m_serial(g_pointLightSerial++) {}

int PointLight_c::GetTypeId() const {
  return PointLightingComponentPool_c::Instance().GetTypeId();
}

}  // namespace qvl
