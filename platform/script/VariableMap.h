// A table of variables keyed by their own names, compared without regard to case.
//
// Each entry is one allocation holding its hash, its value and its name (in the spelling
// it was first stored with), so that an array element such as $flag[12] costs about as
// much as a hash-table entry, and its memory goes back to the heap when it is erased.
// Entries never move: a pointer to a value stays valid until that entry is erased.
// Slots are probed linearly and erased by shifting the following run back, so the
// table has no tombstones; it shrinks again when most of its entries are gone.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/StringTable.h"

namespace script {

template <typename T>
class VariableMap {
 public:
  VariableMap() = default;
  VariableMap(const VariableMap& other) { *this = other; }
  VariableMap& operator=(const VariableMap& other) {
    if (this != &other) {
      clear();
      other.forEach([this](std::string_view name, const T& value) { findOrCreate(name) = value; });
    }
    return *this;
  }
  ~VariableMap() { clear(); }

  std::size_t size() const { return m_count; }

  // The value stored under the name, or null.
  T* find(std::string_view name) const {
    if (m_count == 0) return nullptr;
    const uint32_t hash = Hash(name);
    for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
      Entry_s* e = m_slots[at];
      if (!e) return nullptr;
      if (e->Matches(hash, name)) return &e->value;
    }
  }

  // The value stored under the name, made with T's default when there is none.
  T& findOrCreate(std::string_view name) {
    const uint32_t hash = Hash(name);
    if (m_count != 0) {
      for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        Entry_s* e = m_slots[at];
        if (!e) break;
        if (e->Matches(hash, name)) return e->value;
      }
    }
    if ((m_count + 1) * 4 > m_slots.size() * 3) Resize(m_slots.empty() ? 16 : m_slots.size() * 2);
    Entry_s* e = Entry_s::Make(hash, name);
    Place(e);
    ++m_count;
    return e->value;
  }

  bool erase(std::string_view name) {
    if (m_count == 0) return false;
    const uint32_t hash = Hash(name);
    for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
      Entry_s* e = m_slots[at];
      if (!e) return false;
      if (e->Matches(hash, name)) {
        RemoveSlot(at);
        Entry_s::Destroy(e);
        --m_count;
        ShrinkIfSparse();
        return true;
      }
    }
  }

  // Erases every entry for which keep(name, value) is false; returns how many went.
  template <typename Keep>
  std::size_t eraseUnless(Keep keep) {
    std::vector<Entry_s*> kept;
    std::size_t erased = 0;
    for (Entry_s* e : m_slots) {
      if (!e) continue;
      if (keep(e->Name(), e->value)) {
        kept.push_back(e);
      } else {
        Entry_s::Destroy(e);
        ++erased;
      }
    }
    if (erased == 0) return 0;
    Rebuild(kept);
    return erased;
  }

  // Calls visit(name, value) for every entry, in no particular order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (Entry_s* e : m_slots) {
      if (e) visit(e->Name(), e->value);
    }
  }

  void clear() {
    for (Entry_s* e : m_slots) {
      if (e) Entry_s::Destroy(e);
    }
    std::vector<Entry_s*>().swap(m_slots);
    m_mask = 0;
    m_count = 0;
  }

 private:
  struct Entry_s {
    uint32_t hash;
    uint32_t length;
    T value;

    std::string_view Name() const {
      return std::string_view(reinterpret_cast<const char*>(this + 1), length);
    }
    bool Matches(uint32_t h, std::string_view name) const {
      return hash == h && length == name.size() && StringTable::equalNoCase(Name(), name);
    }
    static Entry_s* Make(uint32_t hash, std::string_view name) {
      void* memory = ::operator new(sizeof(Entry_s) + name.size() + 1);
      Entry_s* e = new (memory) Entry_s{hash, static_cast<uint32_t>(name.size()), T()};
      char* text = reinterpret_cast<char*>(e + 1);
      if (!name.empty()) std::memcpy(text, name.data(), name.size());
      text[name.size()] = '\0';
      return e;
    }
    static void Destroy(Entry_s* e) {
      e->~Entry_s();
      ::operator delete(e);
    }
  };

  static uint32_t Hash(std::string_view name) {
    std::size_t h = StringTable::hashText(name);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  void Place(Entry_s* e) {
    std::size_t at = e->hash & m_mask;
    while (m_slots[at]) at = (at + 1) & m_mask;
    m_slots[at] = e;
  }

  // Empties the slot and moves back the entries of its run that may fill it.
  void RemoveSlot(std::size_t hole) {
    m_slots[hole] = nullptr;
    for (std::size_t at = (hole + 1) & m_mask; m_slots[at]; at = (at + 1) & m_mask) {
      std::size_t home = m_slots[at]->hash & m_mask;
      // The entry may move to the hole when its home is not in (hole, at].
      bool between = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
      if (!between) {
        m_slots[hole] = m_slots[at];
        m_slots[at] = nullptr;
        hole = at;
      }
    }
  }

  void Resize(std::size_t slots) {
    std::vector<Entry_s*> entries;
    entries.reserve(m_count);
    for (Entry_s* e : m_slots) {
      if (e) entries.push_back(e);
    }
    m_slots.assign(slots, nullptr);
    m_mask = slots - 1;
    for (Entry_s* e : entries) Place(e);
  }

  void Rebuild(const std::vector<Entry_s*>& entries) {
    m_count = entries.size();
    std::size_t slots = 16;
    while (m_count * 4 > slots * 3) slots *= 2;
    if (m_count == 0) {
      std::vector<Entry_s*>().swap(m_slots);
      m_mask = 0;
      return;
    }
    std::vector<Entry_s*>(slots, nullptr).swap(m_slots);
    m_mask = slots - 1;
    for (Entry_s* e : entries) Place(e);
  }

  void ShrinkIfSparse() {
    if (m_count == 0) {
      std::vector<Entry_s*>().swap(m_slots);
      m_mask = 0;
    } else if (m_slots.size() > 16 && m_count * 8 < m_slots.size()) {
      std::vector<Entry_s*> entries;
      entries.reserve(m_count);
      for (Entry_s* e : m_slots) {
        if (e) entries.push_back(e);
      }
      Rebuild(entries);
    }
  }

  std::vector<Entry_s*> m_slots;  // a power of two in size, or empty
  std::size_t m_mask = 0;
  std::size_t m_count = 0;
};

}  // namespace script
