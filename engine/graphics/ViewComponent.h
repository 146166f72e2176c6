// qvl::ViewComponent_c: the camera part of an object. It turns the owner's
// transform into a view matrix and its projection settings into a projection
// matrix and a view frustum, each cached until something flags it dirty: a
// change of the transform (flag bit 0, set by the transform on its
// dependents) or of a projection setting.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathTypes.h"
#include "engine/graphics/Frustum.h"

namespace qvl {

class TransformComponent_c;

class ViewComponent_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<ViewComponent_c>;

  enum ProjectionType_e : std::int32_t {
    PROJECTION_PERSPECTIVE = 0,
    PROJECTION_ORTHOGRAPHIC = 1,
  };

  ViewComponent_c();
  ~ViewComponent_c() override = default;

  // Finds the owner's transform and registers as its dependent.
  void Attach() override;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // The inverse of the transform's world matrix (the identity without a
  // transform), rebuilt when the transform has changed.
  const AffineMatrix_s& GetView();
  // The projection of the current settings; the aspect follows the view size.
  const Matrix44_s& GetProjection();
  // The frustum of view x projection, rebuilt when either has changed.
  const Frustum_c& GetFrustum();

  // Each setter flags the projection and the frustum for rebuilding.
  void SetProjectionType(ProjectionType_e type);
  void SetFieldOfView(float radians);
  // The aspect source, and the extent of an orthographic view.
  void SetViewSize(float width, float height);
  void SetClipPlanes(float nearPlane, float farPlane);

  ProjectionType_e GetProjectionType() const { return m_projectionType; }
  float GetFieldOfView() const { return m_fieldOfView; }
  float GetAspect() const { return m_aspect; }
  float GetViewWidth() const { return m_viewWidth; }
  float GetViewHeight() const { return m_viewHeight; }
  float GetNearPlane() const { return m_nearPlane; }
  float GetFarPlane() const { return m_farPlane; }
  TransformComponent_c* GetTransform() const { return m_transform; }

 private:
  void MarkProjectionDirty() {
    m_projectionDirty = true;
    m_frustumDirty = true;
  }

  AffineMatrix_s m_viewMatrix;
  ProjectionType_e m_projectionType = PROJECTION_PERSPECTIVE;
  Matrix44_s m_projection;
  TransformComponent_c* m_transform = nullptr;
  float m_fieldOfView = 0.9599311f;  // 55 degrees
  float m_aspect = 1.3333334f;
  float m_viewWidth = 800;
  float m_viewHeight = 600;
  float m_nearPlane = 0.1f;
  float m_farPlane = 20000;
  Frustum_c m_frustum;
  bool m_viewDirty = true;
  bool m_projectionDirty = true;
  bool m_frustumDirty = true;
};

}  // namespace qvl
