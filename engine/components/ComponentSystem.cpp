/*
 * Keeps the component pools in a list where a pool's position is its type id, and routes creation,
 * destruction and updates through it. Registering a pool marks the update order as out of date,
 * and the next Update rebuilds it by a depth-first walk over the dependencies.
 */
#include "engine/components/ComponentSystem.h"

#include "engine/components/Object.h"

namespace qvl {

ComponentSystem_c* ComponentSystem_c::Create() {
  ComponentSystem_c* system = new ComponentSystem_c();
  system->Register(false);
  return system;
}

void ComponentSystem_c::RegisterPool(const char* name, ComponentPool_c* pool, int capacity,
                                     bool update) {
  for (const PoolEntry_s& entry : m_entries) {
    if (entry.pool == pool) return;
  }
  pool->Init(name, m_entries.Count(), capacity, update);
  m_entries.PushBack(PoolEntry_s{pool, {}, false, false});
  m_orderValid = false;
}

ComponentPool_c* ComponentSystem_c::GetPool(int typeId) const {
  if (typeId < 0 || typeId >= m_entries.Count()) return nullptr;
  return m_entries[typeId].pool;
}

Component_c* ComponentSystem_c::CreateComponent(Object_c* object, int typeId) {
  ComponentPool_c* pool = GetPool(typeId);
  if (!pool) return nullptr;
  Component_c* component = pool->Create();
  // The owner is set after construction, so a component's constructor still sees a null owner.
  if (component) component->SetOwner(object);
  return component;
}

void ComponentSystem_c::DestroyComponent(Component_c* component) {
  if (!component) return;
  ComponentPool_c* pool = GetPool(component->GetTypeId());
  if (!pool) return;
  // OnDestroy runs while the component is still whole and on its pool's live list.
  component->OnDestroy();
  pool->Destroy(component);
}

void ComponentSystem_c::UpdatePool(int typeId, float dt) {
  if (ComponentPool_c* pool = GetPool(typeId)) pool->Update(dt);
}

// Dependencies are added before the pool itself. A pool in progress is not entered again, which
// ends cycles: if A and B depend on each other and A is visited first, the order is B, A. Pools
// without the update flag are left out.
void ComponentSystem_c::Visit(std::int32_t index) {
  PoolEntry_s& entry = m_entries[index];
  if (!entry.pool->GetUpdateFlag() || entry.visited) return;
  entry.inProgress = true;
  for (std::uint32_t dependency : entry.dependencies) {
    if (dependency >= static_cast<std::uint32_t>(m_entries.Count())) continue;
    PoolEntry_s& other = m_entries[static_cast<std::int32_t>(dependency)];
    if (!other.visited && !other.inProgress) Visit(static_cast<std::int32_t>(dependency));
  }
  m_order.PushBack(entry.pool);
  m_entries[index].visited = true;
  m_entries[index].inProgress = false;
}

void ComponentSystem_c::RebuildOrder() {
  for (PoolEntry_s& entry : m_entries) {
    entry.visited = false;
    entry.inProgress = false;
  }
  m_order.RemoveAll();
  for (std::int32_t i = 0; i < m_entries.Count(); ++i) Visit(i);
  m_orderValid = true;
}

void ComponentSystem_c::Update(float dt) {
  if (!m_orderValid) RebuildOrder();
  for (ComponentPool_c* pool : m_order) {
    if (pool->GetUpdateFlag()) pool->Update(dt);
  }
}

void ComponentSystem_c::Shutdown() {
  for (PoolEntry_s& entry : m_entries) entry.pool->Shutdown();
}

}  // namespace qvl
