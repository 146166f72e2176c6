/*
 * Builds a camera's view matrix, projection and frustum only when a getter asks for them. The
 * setters and the transform just raise flags, and the getters rebuild what is flagged and lower
 * the flags again. GetFrustum calls the other two getters, so one call can refresh all three
 * results.
 */
#include "engine/graphics/ViewComponent.h"

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/ViewMath.h"

namespace qvl {

ViewComponent_c::ViewComponent_c() {
  AddFlags(kFlagTransformChanged);
}

void ViewComponent_c::Attach() {
  Object_c* owner = GetOwner();
  if (!owner) return;
  // Stays null when the owner has no transform, and GetView then gives the identity.
  m_transform = static_cast<TransformComponent_c*>(
      owner->FindComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
  if (m_transform) m_transform->AddDependent(this);
}

const AffineMatrix_s& ViewComponent_c::GetView() {
  if (m_viewDirty || (GetFlags() & kFlagTransformChanged) != 0) {
    m_viewMatrix = m_transform
                       ? invertOrthonormalAffine(affineFromMatrix44(m_transform->GetWorldMatrix()))
                       : AffineMatrix_s();
    // The change flag is cleared here, so the frustum learns of the new view
    // through its own flag.
    if ((GetFlags() & kFlagTransformChanged) != 0) m_frustumDirty = true;
    ClearFlags(kFlagTransformChanged);
    m_viewDirty = false;
  }
  return m_viewMatrix;
}

const Matrix44_s& ViewComponent_c::GetProjection() {
  if (m_projectionDirty) {
    // The aspect is refreshed only here, so GetAspect keeps the old value after SetViewSize until
    // the next projection is built. The height must not be 0; 800 by 600 gives 1.333.
    m_aspect = m_viewWidth / m_viewHeight;
    m_projection = m_projectionType == PROJECTION_ORTHOGRAPHIC
                       ? makeOrthoMatrix(m_viewWidth, m_viewHeight, m_nearPlane, m_farPlane)
                       : makePerspectiveFovMatrix(m_fieldOfView, m_aspect, m_nearPlane, m_farPlane);
    m_projectionDirty = false;
  }
  return m_projection;
}

const Frustum_c& ViewComponent_c::GetFrustum() {
  if (m_frustumDirty || (GetFlags() & kFlagTransformChanged) != 0) {
    const AffineMatrix_s& view = GetView();
    m_frustum = Frustum_c::Build(multiplyAffineByMatrix44(view, GetProjection()));
    ClearFlags(kFlagTransformChanged);
    // Lowered last, because GetView above raises this flag when it sees a changed transform.
    m_frustumDirty = false;
  }
  return m_frustum;
}

void ViewComponent_c::SetProjectionType(ProjectionType_e type) {
  m_projectionType = type;
  MarkProjectionDirty();
}

void ViewComponent_c::SetFieldOfView(float radians) {
  m_fieldOfView = radians;
  MarkProjectionDirty();
}

void ViewComponent_c::SetViewSize(float width, float height) {
  m_viewWidth = width;
  m_viewHeight = height;
  MarkProjectionDirty();
}

void ViewComponent_c::SetClipPlanes(float nearPlane, float farPlane) {
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  MarkProjectionDirty();
}

}  // namespace qvl
