/*
 * Keeps an object's components in a hash table keyed by component id. The component system makes
 * and destroys them, while the table records which ones the object has, and the searches accept a
 * match on either of a component's two type ids. Attaching is a separate later pass that can be
 * repeated after more components are added.
 */
#include "engine/components/Object.h"

#include "engine/components/ComponentSystem.h"

namespace qvl {

namespace {

bool hasType(const Component_c* component, int typeId) {
  return component->GetBaseTypeId() == typeId || component->GetTypeId() == typeId;
}

}  // namespace

Object_c::~Object_c() {
  DestroyComponents();
}

Component_c* Object_c::AddComponent(int typeId) {
  // The id is used up even when no component could be made, so a failed call leaves a gap in the
  // numbering.
  return AddComponentWithId(typeId, ++m_nextId);
}

Component_c* Object_c::AddComponentWithId(int typeId, std::int32_t id) {
  ComponentSystem_c* system = ComponentSystem_c::GetInstance();
  if (!system || m_components.Find(static_cast<std::uint32_t>(id))) return nullptr;
  Component_c* component = system->CreateComponent(this, typeId);
  if (!component) return nullptr;
  component->SetId(id);
  m_components.Insert(static_cast<std::uint32_t>(id), component);
  return component;
}

Component_c* Object_c::FindComponent(int typeId) const {
  for (const auto& slot : m_components) {
    if (hasType(slot.value, typeId)) return slot.value;
  }
  return nullptr;
}

Component_c* Object_c::FindComponentById(int typeId, std::int32_t id) const {
  auto* slot = m_components.Find(static_cast<std::uint32_t>(id));
  if (!slot || !hasType(slot->value, typeId)) return nullptr;
  return slot->value;
}

void Object_c::InitialiseComponents() {
  for (const auto& slot : m_components) {
    if (slot.value->IsAttached()) continue;
    slot.value->Attach();
    slot.value->SetAttached();
  }
}

void Object_c::DestroyComponents() {
  ComponentSystem_c* system = ComponentSystem_c::GetInstance();
  for (auto it = m_components.begin(); it != m_components.end(); it = m_components.begin()) {
    Component_c* component = it->value;
    // The entry goes first, so code that runs during the destruction cannot find the dying
    // component through this object.
    m_components.Erase(&*it);
    if (system) system->DestroyComponent(component);
  }
}

}  // namespace qvl
