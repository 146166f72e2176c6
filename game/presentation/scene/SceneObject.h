// SceneObject_c: a game object of the scene carrying one scene component and
// a renderable, registered in the render scene under an id and stamped with
// the view's frame counter (its render layer) each frame it is wanted;
// objects with the auto-remove flag go once their component says so. A
// global count follows the live objects.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/components/GameObject.h"
#include "engine/core/memory/Ref.h"

class SceneComponent_c;

class SceneObject_c : public qvl::GameObject_c {
 public:
  // Kinds, used as picking masks.
  static constexpr int kKindPlain = 1;
  static constexpr int kKindUnitModel = 2;

  SceneObject_c();
  // Empties the references that point at the object.
  ~SceneObject_c() override;

  // A scene object with the components of the types, in order, whose first
  // component of the scene component's type (or a subclass) is its scene
  // component, its components initialised; null when the object or one of
  // the components could not be made.
  static SceneObject_c* Create(std::initializer_list<int> componentTypeIds);
  // The number of live scene objects.
  static int LiveCount();

  std::uint32_t GetRenderLayer() const { return m_renderLayer; }
  void SetRenderLayer(std::uint32_t layer) { m_renderLayer = layer; }
  bool IsAutoRemove() const { return m_autoRemove; }
  void SetAutoRemove(bool autoRemove) { m_autoRemove = autoRemove; }
  SceneComponent_c* GetSceneComponent() const { return m_sceneComponent; }
  void SetSceneComponent(SceneComponent_c* component) { m_sceneComponent = component; }
  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  // The list of weak references that designate the object (a unit's model).
  qvl::RefList_c& refList() { return m_references; }

 private:
  qvl::RefList_c m_references;
  int m_kind = kKindPlain;
  SceneComponent_c* m_sceneComponent = nullptr;
  std::uint32_t m_renderLayer = 0;
  bool m_autoRemove = true;
};
