// An object made of components, each stored under a component id of its own.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/HashedName.h"

namespace qvl {

class Object_c {
 public:
  Object_c() = default;
  Object_c(const Object_c&) = delete;
  Object_c& operator=(const Object_c&) = delete;
  // Destroys the object's components.
  virtual ~Object_c();

  // A new component of the type under the next id (ids start at 1); null
  // when it could not be made.
  Component_c* AddComponent(int typeId);
  // The same under an id the caller chooses; null also when the id is taken.
  Component_c* AddComponentWithId(int typeId, std::int32_t id);
  // The first component, in table order, whose base type id or type id is
  // typeId; null when none.
  Component_c* FindComponent(int typeId) const;
  // The component under the id when its base type id or type id is typeId.
  Component_c* FindComponentById(int typeId, std::int32_t id) const;
  // The component stored under the name hash (its id) when its base type id
  // or type id is typeId.
  Component_c* FindNamedComponent(int typeId, std::uint32_t nameHash) const {
    return FindComponentById(typeId, static_cast<std::int32_t>(nameHash));
  }
  // Attaches every component not attached yet.
  void InitialiseComponents();
  void DestroyComponents();

  const HashedName_c& GetName() const { return m_name; }
  void SetName(const HashedName_c& name) { m_name = name; }
  std::int32_t GetComponentCount() const { return m_components.Count(); }

 private:
  HashedName_c m_name;
  THashTable_c<std::uint32_t, Component_c*> m_components;
  std::int32_t m_nextId = 0;
};

}  // namespace qvl
