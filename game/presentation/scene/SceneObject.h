// SceneObject_c: a game object of the scene carrying one scene component and
// a renderable, stamped with the view's frame counter each frame it is
// wanted; objects with the auto-remove flag go once their component says so.
#pragma once

#include <cstdint>

#include "engine/components/GameObject.h"

class SceneComponent_c;

class SceneObject_c : public qvl::GameObject_c {
 public:
  std::uint32_t GetRenderLayer() const { return m_renderLayer; }
  void SetRenderLayer(std::uint32_t layer) { m_renderLayer = layer; }
  bool IsAutoRemove() const { return m_autoRemove; }
  void SetAutoRemove(bool autoRemove) { m_autoRemove = autoRemove; }
  SceneComponent_c* GetSceneComponent() const { return m_sceneComponent; }
  void SetSceneComponent(SceneComponent_c* component) { m_sceneComponent = component; }

 private:
  SceneComponent_c* m_sceneComponent = nullptr;
  std::uint32_t m_renderLayer = 0;
  bool m_autoRemove = true;
};
