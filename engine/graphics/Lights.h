// The light components: qvl::DirectionalLight_c, of which the lighting
// manager keeps two (light 0 is the sun), and qvl::PointLight_c, which game
// objects carry and which the point-light pool files in its grid. Both share
// qvl::Light_c's colour and intensity.
#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {

class ShadowMapComponent_c;
class TransformComponent_c;
class ViewComponent_c;

class Light_c : public Component_c {
 public:
  // Red, green, blue and intensity.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class DirectionalLight_c : public Light_c {
 public:
  using Pool_t = TComponentPool_c<DirectionalLight_c>;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // Stores the normalised direction (a zero vector is kept as it is); with
  // a shadow camera, moves it to the shadow position and turns it to look
  // along the direction.
  void SetDirection(const Vector3_s& direction);
  const Vector3_s& GetDirection() const { return m_direction; }
  // Once: gives the light's object a shadow camera (a transform and a view)
  // and a shadow map with targets of the size; false when the map's targets
  // could not be made.
  bool AttachShadowMap(std::int32_t width, std::int32_t height, std::int32_t mode);
  ShadowMapComponent_c* GetShadowMap() const { return m_shadowMap; }
  ViewComponent_c* GetShadowView() const { return m_shadowView; }
  TransformComponent_c* GetShadowTransform() const { return m_transform; }

 private:
  void AimShadowCamera();

  Vector3_s m_direction{1.0f, -1.0f, 2.0f};
  Vector3_s m_shadowPosition{0.0f, 100.0f, 0.0f};
  TransformComponent_c* m_transform = nullptr;
  ShadowMapComponent_c* m_shadowMap = nullptr;
  ViewComponent_c* m_shadowView = nullptr;
};

class PointLight_c : public Light_c {
 public:
  PointLight_c();

  int GetTypeId() const override;

  void SetPosition(const Vector3_s& position) { this->position = position; }
  // Lights are ordered by this number, given in creation order, wherever
  // several of them are handed out.
  std::uint64_t GetSerial() const { return m_serial; }
  // The box the grid files the light under; inverted while not filed.
  bool IsFiled() const {
    return gridBounds.m_min.x <= gridBounds.m_max.x && gridBounds.m_min.y <= gridBounds.m_max.y &&
           gridBounds.m_min.z <= gridBounds.m_max.z;
  }

  Aabb_c gridBounds{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
  Vector3_s position{0.0f, -1.0f, 0.0f};
  float innerRadius = 1.0f;
  float radius = 10.0f;
  // 1 / (radius - innerRadius), kept by whoever sets the radii.
  float falloffScale = 0.11111111f;

 private:
  std::uint64_t m_serial;
};

}  // namespace qvl
