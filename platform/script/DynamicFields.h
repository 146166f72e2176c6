// The dynamic fields of one object, keyed by their interned names (the string table gives
// one pointer per name whatever its case, so names compare as pointers).
//
// An object carries a few fields as a rule: the first kChunk live in the table itself and
// are searched in place, so that making an object with its fields costs one allocation.
// Fields past those go into further chunks, and once a table holds more than
// kIndexedFrom fields it keeps an index by name as well, so that an object used as a
// dictionary is still searched in constant time. Values never move: a pointer to one
// stays valid until its field is erased or the table destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/script/ScriptValue.h"
#include "platform/script/StringTable.h"

class DynamicFields {
 public:
  static constexpr std::size_t kChunk = 4;
  static constexpr std::size_t kIndexedFrom = 8;

  DynamicFields() = default;
  DynamicFields(const DynamicFields&) = delete;
  DynamicFields& operator=(const DynamicFields&) = delete;

  std::size_t Size() const { return m_count; }

  // The field's value, or null.
  script::Value* Find(StringTableEntry name) const;
  // The field's value, made empty when there is none.
  script::Value& FindOrCreate(StringTableEntry name);
  // Removes the field; false when there is none.
  bool Erase(StringTableEntry name);

  // Calls visit(name, value) for every field, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::size_t i = 0; i < m_used; ++i) {
      const Entry_s& entry = At(i);
      if (entry.name) visit(entry.name, entry.value);
    }
  }

 private:
  struct Entry_s {
    StringTableEntry name = nullptr;  // null: a free entry
    script::Value value;
  };
  struct Chunk_s {
    Entry_s entries[kChunk];
  };

  // What a table needs once it grows past its first chunk or loses a field: most objects
  // never do, and carry one pointer for it.
  struct More_s {
    std::vector<std::unique_ptr<Chunk_s>> chunks;
    std::vector<Entry_s*> free;
    std::unique_ptr<std::unordered_map<StringTableEntry, Entry_s*>> index;
  };

  Entry_s& At(std::size_t i) const {
    return i < kChunk ? m_first.entries[i] : m_more->chunks[i / kChunk - 1]->entries[i % kChunk];
  }
  Entry_s* FindEntry(StringTableEntry name) const;
  More_s& More() {
    if (!m_more) m_more = std::make_unique<More_s>();
    return *m_more;
  }

  mutable Chunk_s m_first;
  uint32_t m_used = 0;   // entries handed out, in order (some may be free again)
  uint32_t m_count = 0;  // live fields
  std::unique_ptr<More_s> m_more;
};
