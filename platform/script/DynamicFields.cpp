/*
 * Stores one object's named values in fixed entries, chunk by chunk. Find, FindOrCreate and Erase
 * all look names up through FindEntry, which uses the index if there is one and otherwise scans.
 * Erased entries go to a free list, which FindOrCreate uses up before it hands out new ones.
 */
#include "platform/script/DynamicFields.h"

DynamicFields::Entry_s* DynamicFields::FindEntry(StringTableEntry name) const {
  if (m_more && m_more->index) {
    auto it = m_more->index->find(name);
    return it == m_more->index->end() ? nullptr : it->second;
  }
  for (std::size_t i = 0; i < m_used; ++i) {
    Entry_s& entry = At(i);
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

script::Value* DynamicFields::Find(StringTableEntry name) const {
  if (!name) return nullptr;
  Entry_s* entry = FindEntry(name);
  return entry ? &entry->value : nullptr;
}

// The name must not be null, since a null name marks a free entry.
script::Value& DynamicFields::FindOrCreate(StringTableEntry name) {
  if (Entry_s* entry = FindEntry(name)) return entry->value;
  Entry_s* entry = nullptr;
  if (m_more && !m_more->free.empty()) {
    entry = m_more->free.back();
    m_more->free.pop_back();
  } else {
    // m_first holds entries 0 to 3; entry 4 brings chunk 0, entry 8 chunk 1.
    if (m_used >= kChunk && m_used % kChunk == 0)
      More().chunks.push_back(std::make_unique<Chunk_s>());
    entry = &At(m_used++);
  }
  entry->name = name;
  ++m_count;
  if (m_more && m_more->index) {
    m_more->index->emplace(name, entry);
  } else if (m_count > kIndexedFrom) {
    // The ninth live field builds the index from the new entry and the older ones; it then stays,
    // even when fields are erased.
    auto& index = More().index;
    index = std::make_unique<std::unordered_map<StringTableEntry, Entry_s*>>();
    for (std::size_t i = 0; i < m_used; ++i) {
      Entry_s& each = At(i);
      if (each.name) index->emplace(each.name, &each);
    }
  }
  return entry->value;
}

bool DynamicFields::Erase(StringTableEntry name) {
  Entry_s* entry = name ? FindEntry(name) : nullptr;
  if (!entry) return false;
  if (m_more && m_more->index) m_more->index->erase(name);
  entry->name = nullptr;
  entry->value.SetEmpty();
  More().free.push_back(entry);
  --m_count;
  return true;
}
