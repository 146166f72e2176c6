// The component system: numbers the component pools (the number is the
// component type id) and updates them once per frame in dependency order.
#pragma once

#include <cstdint>

#include "engine/components/ComponentPool.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Object_c;

class ComponentSystem_c : public TEngineSystem_c<ComponentSystem_c> {
 public:
  // Makes the system and registers it with the engine without a per-frame
  // entry: the game's frame update calls Update after the engine update.
  static ComponentSystem_c* Create();
  ComponentSystem_c() = default;
  ~ComponentSystem_c() override = default;

  // Initialises the pool with the next type id (0, 1, 2 ...); a pool that is
  // registered already is left alone.
  void RegisterPool(const char* name, ComponentPool_c* pool, int capacity, bool update);
  ComponentPool_c* GetPool(int typeId) const;
  int GetPoolCount() const { return m_entries.Count(); }

  // A new component of the type for the object; null for an unknown type or
  // when the pool has no memory left.
  Component_c* CreateComponent(Object_c* object, int typeId);
  void DestroyComponent(Component_c* component);
  void UpdatePool(int typeId, float dt);

  // Updates the pools that asked for it, rebuilding the order first after a
  // registration.
  void Update(float dt) override;
  // Every pool's Shutdown in registration order.
  void Shutdown() override;

  const Vector_c<ComponentPool_c*>& GetUpdateOrder() const { return m_order; }

 private:
  struct PoolEntry_s {
    ComponentPool_c* pool;
    Vector_c<std::uint32_t> dependencies;
    bool visited;
    bool inProgress;
  };

  void RebuildOrder();
  void Visit(std::int32_t index);

  Vector_c<PoolEntry_s> m_entries;
  Vector_c<ComponentPool_c*> m_order;
  bool m_orderValid = false;
};

}  // namespace qvl
