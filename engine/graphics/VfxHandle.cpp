/*
 * Ties each handle's pointer to its place in the effect's handle list: Attach sets both and Detach
 * clears both.
 */
#include "engine/graphics/VfxHandle.h"

#include "engine/graphics/VfxInstance.h"

namespace qvl {

VfxHandle_c::VfxHandle_c(VfxInstance_c* instance) { Attach(instance); }

// The base is built fresh, so the copy gets its own place in the list, not other's links.
VfxHandle_c::VfxHandle_c(const VfxHandle_c& other) : IListNode_c() { Attach(other.m_instance); }

VfxHandle_c& VfxHandle_c::operator=(const VfxHandle_c& other) {
  Set(&other);
  return *this;
}

VfxHandle_c::~VfxHandle_c() { Detach(); }

void VfxHandle_c::Set(const VfxHandle_c* other) {
  VfxInstance_c* instance = other ? other->m_instance : nullptr;
  // This also covers assignment to itself.
  if (instance == m_instance) return;
  Detach();
  Attach(instance);
}

void VfxHandle_c::Attach(VfxInstance_c* instance) {
  m_instance = instance;
  if (instance) instance->m_handles.InsertHead(this);
}

void VfxHandle_c::Detach() {
  Unlink();
  m_instance = nullptr;
}

}  // namespace qvl
