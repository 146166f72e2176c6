// qvl::Ref_c and qvl::RefList_c: weak references that clear themselves.
//
// A referable object owns one RefList_c, which lists the address of every
// Ref_c slot that currently designates the object. Setting a slot leaves the
// old target's list and joins the new one's; when the target dies its list
// empties every slot, so a reference never dangles. References never own.
//
// A slot may carry a watcher that hears when the slot is emptied because its
// target died, so that a holder can keep rules that depend on the slot.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

namespace qvl {

class Ref_c;

// Told when a watched slot was emptied by its target's death.
class RefWatcher_c {
 public:
  virtual void OnRefCleared(Ref_c* slot) = 0;

 protected:
  ~RefWatcher_c() = default;
};

// The list of slots that designate one object; the object passes itself as
// owner, and the list is neither copied nor moved with it.
class RefList_c {
 public:
  explicit RefList_c(void* owner) : m_owner(owner) {}
  ~RefList_c() { Clear(); }
  RefList_c(const RefList_c&) = delete;
  RefList_c& operator=(const RefList_c&) = delete;

  // Empties every slot that designates the owner (each slot's watcher is told).
  void Clear();
  std::int32_t Count() const { return m_slots.Count(); }

 private:
  friend class Ref_c;
  void Add(Ref_c* slot) { m_slots.PushBack(slot); }
  // Linear search; the last entry moves into the freed place.
  void Remove(Ref_c* slot);

  void* m_owner;
  Vector_c<Ref_c*> m_slots;
};

// One slot that designates an object through the object's list, or nothing.
class Ref_c {
 public:
  Ref_c() = default;
  explicit Ref_c(RefWatcher_c* watcher) : m_watcher(watcher) {}
  // A copy designates the same target (and has no watcher of its own).
  Ref_c(const Ref_c& other) { Set(other.m_list); }
  Ref_c& operator=(const Ref_c& other) {
    if (this != &other) Set(other.m_list);
    return *this;
  }
  ~Ref_c() { Reset(); }

  // Designates the object whose list is given (null for nothing).
  void Set(RefList_c* list);
  void Reset() { Set(nullptr); }
  void SetWatcher(RefWatcher_c* watcher) { m_watcher = watcher; }

  bool IsSet() const { return m_list != nullptr; }
  void* GetTarget() const { return m_list != nullptr ? m_list->m_owner : nullptr; }
  RefList_c* GetList() const { return m_list; }

 private:
  friend class RefList_c;
  RefList_c* m_list = nullptr;
  RefWatcher_c* m_watcher = nullptr;
};

// A slot for objects of one class T, which reaches its list through refList().
template <typename T>
class TRef_c : public Ref_c {
 public:
  using Ref_c::Ref_c;
  void Set(T* object) { Ref_c::Set(object != nullptr ? &object->refList() : nullptr); }
  T* Get() const { return static_cast<T*>(GetTarget()); }
};

}  // namespace qvl
