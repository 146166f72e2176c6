#include "engine/core/memory/Ref.h"

namespace qvl {

void RefList_c::Clear() {
  // Slots are taken from the end, so a watcher that sets other slots of this
  // list while it is told still sees a consistent list.
  while (m_slots.Count() > 0) {
    Ref_c* slot = m_slots.Back();
    m_slots.SetCount(m_slots.Count() - 1);
    slot->m_list = nullptr;
    if (slot->m_watcher != nullptr) slot->m_watcher->OnRefCleared(slot);
  }
}

void RefList_c::Remove(Ref_c* slot) {
  const std::int32_t count = m_slots.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    if (m_slots[i] != slot) continue;
    m_slots[i] = m_slots[count - 1];
    m_slots.SetCount(count - 1);
    return;
  }
}

void Ref_c::Set(RefList_c* list) {
  if (m_list != nullptr) m_list->Remove(this);
  m_list = list;
  if (m_list != nullptr) m_list->Add(this);
}

}  // namespace qvl
