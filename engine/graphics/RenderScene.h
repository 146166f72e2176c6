// qvl::RenderScene_c: the renderer's one scene. It owns the game objects that
// take part in rendering, registered under 32-bit ids, the debug camera, the
// creators of scene objects and renderable components by class name, and
// the two lists of visible draw items that culling fills for each pass:
// opaque items grouped by material, transparent items by sort key and back
// to front. It also keeps the box around the world and the box the sun's
// shadow map covers.
#pragma once

#include <cstdint>

#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/graphics/DrawItemSorter.h"

namespace qvl {

class Component_c;
class DebugCamera_c;
class DrawItem_c;
class Frustum_c;
class GameObject_c;
class Object_c;
class RenderView_c;

class RenderScene_c {
 public:
  using ObjectFactory_t = GameObject_c* (*)();
  using ComponentFactory_t = Component_c* (*)(Object_c* object);

  static constexpr std::uint32_t kPassMaskShadowCasters = 0x24;

  RenderScene_c();
  RenderScene_c(const RenderScene_c&) = delete;
  RenderScene_c& operator=(const RenderScene_c&) = delete;
  ~RenderScene_c();

  // Registers the creators of "GameObject_c" and "RenderableComponent_c"
  // under the hashes of their names, and makes the debug camera.
  void Init();
  // Deletes the debug camera and every object, and forgets the creators.
  void Shutdown();
  bool IsInitialised() const { return m_initialised; }

  // Not owned; null: Render draws nothing.
  void SetActiveView(RenderView_c* view) { m_activeView = view; }
  RenderView_c* GetActiveView() const { return m_activeView; }
  // The active view's frame, then its replay and the switch to the next
  // recorder; nothing without an active view.
  void Render();

  // The scene takes the object; an object already under the id is replaced
  // in the lookup.
  void AddObject(GameObject_c* object, std::uint32_t id);
  // Under a new id from a program-wide counter, a multiple of 256; the id.
  std::uint32_t AddObjectAutoId(GameObject_c* object);
  GameObject_c* FindObject(std::uint32_t id) const;
  // Takes the object out without destroying it.
  void RemoveObject(GameObject_c* object);
  // Destroys every registered object, each once.
  void DeleteAllObjects();
  const Vector_c<GameObject_c*>& GetObjects() const { return m_objects; }

  // The boxes around every renderable and around the shadow receivers.
  void ComputeWorldBounds();
  const Aabb_c& GetWorldBounds() const { return m_worldBounds; }
  const Aabb_c& GetShadowBounds() const { return m_shadowBounds; }

  // Fills the two visible lists with the enabled items of the visible
  // objects that meet the pass mask at the level of detail their size
  // gives, then sorts them (not for the shadow-caster mask).
  void Cull(const Frustum_c& frustum, const Matrix44_s& viewProjection, std::uint32_t passMask);
  // Records the items of list 0 (opaque) or 1 (transparent); items met while
  // the command list is past nine tenths of its size are left out.
  void DrawList(std::int32_t index);
  void DrawVisible();
  const Vector_c<DrawItem_c*>& GetVisibleList(std::int32_t index) const {
    return m_visibleLists[index == 1 ? 1 : 0];
  }

  DebugCamera_c* GetDebugCamera() const { return m_debugCamera; }
  ObjectFactory_t FindObjectFactory(std::uint32_t nameHash) const;
  ComponentFactory_t FindComponentFactory(std::uint32_t nameHash) const;

 private:
  RenderView_c* m_activeView = nullptr;
  DebugCamera_c* m_debugCamera = nullptr;
  Aabb_c m_worldBounds;
  Aabb_c m_shadowBounds;
  THashTable_c<std::uint32_t, GameObject_c*> m_objectMap;
  Vector_c<GameObject_c*> m_objects;
  Vector_c<DrawItem_c*> m_visibleLists[2];
  DrawItemSorter_c m_sorters[2];
  THashTable_c<std::uint32_t, ObjectFactory_t> m_objectFactories;
  THashTable_c<std::uint32_t, ComponentFactory_t> m_componentFactories;
  bool m_initialised = false;
};

}  // namespace qvl
