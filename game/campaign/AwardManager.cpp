/*
 * Owns awards in one list and finds them through an id table of plain pointers, both under one
 * lock. A grant runs the award's listeners while that lock is held.
 */
#include "game/campaign/AwardManager.h"

namespace qvl {

AwardManager_c* AwardManager_c::Create() {
  AwardManager_c* manager = new AwardManager_c();
  manager->Register(true);
  return manager;
}

AwardManager_c::~AwardManager_c() {
  Clear();
}

void AwardManager_c::AddAward(Award_c* award) {
  if (!award) return;
  ScopedLock_c lock(&m_lock);
  m_owned.emplace_back(award);
  m_table.Insert(award->GetId(), award);
}

void AwardManager_c::GrantAward(std::uint32_t id) {
  ScopedLock_c lock(&m_lock);
  // FindAward takes the lock that is already held here, so the lock must be re-entrant.
  if (Award_c* award = FindAward(id)) award->Achieve();
}

Award_c* AwardManager_c::FindAward(std::uint32_t id) {
  ScopedLock_c lock(&m_lock);
  auto* slot = m_table.Find(id);
  return slot ? slot->value : nullptr;
}

void AwardManager_c::Clear() {
  ScopedLock_c lock(&m_lock);
  for (auto it = m_table.begin(); it != m_table.end(); ++it) m_table.Erase(&*it);
  m_owned.clear();
}

}  // namespace qvl
