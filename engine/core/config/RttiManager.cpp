#include "engine/core/config/RttiManager.h"

namespace qvl {

namespace {

// Plain globals, zero before any static initialiser runs, so that classes
// may register from static initialisers in any translation unit.
RttiManager_c* g_rttiManager;
bool g_rttiManagerDestroyed;

}  // namespace

void RttiManagerImpl_c::RegisterRoot(TypeRecord_s* record, ClassKey_s key) {
  if (record == nullptr) return;
  *record = TypeRecord_s{};
  m_classes[key].record = record;
  m_roots.PushBack(key);
}

void RttiManagerImpl_c::RegisterChild(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey) {
  if (record == nullptr) return;
  *record = TypeRecord_s{};
  m_classes[key].record = record;
  // A parent that registers later than its child fills in the entry made here.
  ClassEntry_s& parent = m_classes[parentKey];
  const int32_t link = m_childLinks.Count();
  m_childLinks.PushBack(ChildLink_s{key, -1});
  if (parent.lastChild < 0) {
    parent.firstChild = link;
  } else {
    m_childLinks[parent.lastChild].next = link;
  }
  parent.lastChild = link;
}

void RttiManagerImpl_c::Unregister(TypeRecord_s* record) {
  if (record == nullptr) return;
  for (ClassTable_t::Slot& slot : m_classes) {
    if (slot.value.record == record) {
      m_classes.Erase(&slot);  // resets the entry, dropping its child list
      return;
    }
  }
}

void RttiManagerImpl_c::Number(ClassEntry_s& entry) {
  // Each class is numbered once, so a registration loop cannot recurse forever.
  if (entry.numbered) return;
  entry.numbered = true;
  const int32_t index = ++m_counter;
  for (int32_t link = entry.firstChild; link >= 0; link = m_childLinks[link].next) {
    if (ClassTable_t::Slot* child = m_classes.Find(m_childLinks[link].key)) Number(child->value);
  }
  if (entry.record != nullptr) {
    entry.record->index = static_cast<uint16_t>(index);
    entry.record->descendants = static_cast<uint16_t>(m_counter - index);
  }
}

void RttiManagerImpl_c::BuildTree() {
  m_counter = 0;
  for (ClassTable_t::Slot& slot : m_classes) slot.value.numbered = false;
  for (const ClassKey_s& rootKey : m_roots) {
    if (ClassTable_t::Slot* root = m_classes.Find(rootKey)) Number(root->value);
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
