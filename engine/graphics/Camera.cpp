/*
 * Builds the cameras from pooled components: each constructor adds its own, keeps typed pointers
 * to them and then calls InitialiseComponents.
 */
#include "engine/graphics/Camera.h"

#include "engine/components/TransformComponent.h"
#include "engine/graphics/DebugCameraControlComponent.h"
#include "engine/graphics/ViewComponent.h"

namespace qvl {

Camera_c::Camera_c() {
  m_transform = static_cast<TransformComponent_c*>(
      AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
  m_view =
      static_cast<ViewComponent_c*>(AddComponent(ViewComponent_c::Pool_t::Instance().GetTypeId()));
  InitialiseComponents();
}

DebugCamera_c::DebugCamera_c() {
  m_control = static_cast<DebugCameraControlComponent_c*>(
      AddComponent(DebugCameraControlComponent_c::Pool_t::Instance().GetTypeId()));
  // The base constructor has already made this call once, before the control component was added.
  InitialiseComponents();
}

}  // namespace qvl
