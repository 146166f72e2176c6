// qvl::WeakPtrTarget_c: the base of an object that weak references (TRef_c)
// may designate. Its list of references dies with the object and empties
// every one of them, so a reference never dangles.
#pragma once

#include "engine/core/memory/Ref.h"

namespace qvl {

class WeakPtrTarget_c {
 public:
  WeakPtrTarget_c(const WeakPtrTarget_c&) = delete;
  WeakPtrTarget_c& operator=(const WeakPtrTarget_c&) = delete;

  RefList_c& refList() { return m_refs; }

 protected:
  // self is the complete object, which the references hand out.
  explicit WeakPtrTarget_c(void* self) : m_refs(self) {}
  ~WeakPtrTarget_c() = default;

 private:
  RefList_c m_refs;
};

}  // namespace qvl
