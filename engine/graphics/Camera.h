// qvl::Camera_c: an object with a transform and a view component;
// qvl::DebugCamera_c adds the free-flying debug controller. Their components
// come from the component system's pools, so those pools are registered
// before a camera is made; a component whose pool is missing stays null.
#pragma once

#include "engine/components/Object.h"

namespace qvl {

class TransformComponent_c;
class ViewComponent_c;
class DebugCameraControlComponent_c;

class Camera_c : public Object_c {
 public:
  Camera_c();
  ~Camera_c() override = default;

  TransformComponent_c* GetTransform() const { return m_transform; }
  ViewComponent_c* GetView() const { return m_view; }

 private:
  TransformComponent_c* m_transform = nullptr;
  ViewComponent_c* m_view = nullptr;
};

class DebugCamera_c : public Camera_c {
 public:
  DebugCamera_c();
  ~DebugCamera_c() override = default;

  DebugCameraControlComponent_c* GetControl() const { return m_control; }

 private:
  DebugCameraControlComponent_c* m_control = nullptr;
};

}  // namespace qvl
