/*
 * Collects class registrations, in any order, and turns them into numbers that make is-a tests a
 * range check. Registration only records ids and parent links; BuildTree then walks down from the
 * roots and writes each reached record. The free functions pass calls on to one lazily made
 * registry and do nothing once it is destroyed.
 */
#include "engine/core/RttiManager.h"

namespace qvl {

namespace {

// Plain globals, zero before any static initialiser runs, so that classes
// may register from static initialisers in any translation unit.
RttiManager_c* g_rttiManager;
// Tells a registry that is gone from one not made yet, since the pointer is null in both cases.
bool g_rttiManagerDestroyed;

}  // namespace

// The reference is good only until the next call, because adding an entry may move the vector's
// storage.
RttiManagerImpl_c::ClassEntry_s& RttiManagerImpl_c::Entry(uint32_t id) {
  const auto found = m_byId.find(id);
  if (found != m_byId.end()) return m_classes[found->second];
  m_byId.emplace(id, m_classes.size());
  ClassEntry_s& entry = m_classes.emplace_back();
  entry.id = id;
  return entry;
}

void RttiManagerImpl_c::RegisterRoot(TypeRecord_s* record, ClassKey_s key) {
  if (record == nullptr) return;
  *record = TypeRecord_s{};
  Entry(key.id).record = record;
  m_roots.push_back(key.id);
}

void RttiManagerImpl_c::RegisterChild(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey) {
  if (record == nullptr) return;
  *record = TypeRecord_s{};
  Entry(key.id).record = record;
  // A parent that registers later than its child fills in the entry made here.
  Entry(parentKey.id).children.push_back(key.id);
}

void RttiManagerImpl_c::Unregister(TypeRecord_s* record) {
  if (record == nullptr) return;
  // Only the record is known here, so the entries are searched for it. The id may linger in
  // m_roots or a parent's children, but BuildTree skips ids that m_byId lacks.
  for (ClassEntry_s& entry : m_classes) {
    if (!entry.live || entry.record != record) continue;
    entry.live = false;
    entry.record = nullptr;
    entry.children = {};
    m_byId.erase(entry.id);
    return;
  }
}

void RttiManagerImpl_c::Number(ClassEntry_s& entry) {
  // Each class is numbered once, so a registration loop cannot recurse forever.
  if (entry.numbered) return;
  entry.numbered = true;
  // A class takes its number before its children, so a subtree fills one unbroken range. If root R
  // has children A and C, and A has child B, then R is 1, A 2, B 3 and C 4, with A having 1
  // descendant. B passes as an A (3 - 2 <= 1) and C does not (4 - 2 > 1). The 16-bit fields limit
  // the tree to 65535 classes.
  const int32_t index = ++m_counter;
  for (const uint32_t childId : entry.children) {
    const auto child = m_byId.find(childId);
    if (child != m_byId.end()) Number(m_classes[child->second]);
  }
  if (entry.record != nullptr) {
    entry.record->index = static_cast<uint16_t>(index);
    entry.record->descendants = static_cast<uint16_t>(m_counter - index);
  }
}

void RttiManagerImpl_c::BuildTree() {
  m_counter = 0;
  for (ClassEntry_s& entry : m_classes) entry.numbered = false;
  // A class whose chain of parents does not end at a registered root is never reached and gets no
  // number.
  for (const uint32_t rootId : m_roots) {
    const auto root = m_byId.find(rootId);
    if (root != m_byId.end()) Number(m_classes[root->second]);
  }
}

RttiManager_c* getRttiManager() {
  if (g_rttiManager == nullptr && !g_rttiManagerDestroyed) g_rttiManager = new RttiManagerImpl_c;
  return g_rttiManager;
}

void destroyRttiManager() {
  g_rttiManagerDestroyed = true;
  delete g_rttiManager;
  g_rttiManager = nullptr;
}

void registerRootClass(TypeRecord_s* record, ClassKey_s key) {
  if (RttiManager_c* manager = getRttiManager()) manager->RegisterRoot(record, key);
}

void registerChildClass(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey) {
  if (RttiManager_c* manager = getRttiManager()) manager->RegisterChild(record, key, parentKey);
}

void unregisterClass(TypeRecord_s* record) {
  if (RttiManager_c* manager = getRttiManager()) manager->Unregister(record);
}

}  // namespace qvl
