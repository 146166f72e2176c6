// A hashed table of values keyed by names compared without regard to case.
//
// Each entry is one allocation holding its hash, its value and its name (in the spelling
// it was first stored with), and its memory goes back to the heap when it is erased.
// Entries never move: a pointer to a value stays valid until that entry is erased.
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
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable& other) { *this = other; }
  NameTable& operator=(const NameTable& other) {
    if (this != &other) {
      clear();
      other.forEach([this](std::string_view name, const T& value) { findOrCreate(name) = value; });
    }
    return *this;
  }
  ~NameTable() { clear(); }

  std::size_t size() const { return m_count; }

  // The value stored under the name, or null.
  T* find(std::string_view name) const {
    if (m_count == 0) return nullptr;
    const uint32_t hash = Hash(name);
    for (Entry_s* e = m_buckets[hash & m_mask]; e; e = e->next) {
      if (e->Matches(hash, name)) return &e->value;
    }
    return nullptr;
  }

  // The value stored under the name, made with T's default when there is none.
  T& findOrCreate(std::string_view name) {
    const uint32_t hash = Hash(name);
    if (m_count != 0) {
      for (Entry_s* e = m_buckets[hash & m_mask]; e; e = e->next) {
        if (e->Matches(hash, name)) return e->value;
      }
    }
    // Up to two entries a bucket on average before the buckets double.
    if (m_count >= m_buckets.size() * 2) Rebucket(m_buckets.empty() ? 8 : m_buckets.size() * 2);
    Entry_s* e = Entry_s::Make(hash, name);
    Link(e);
    ++m_count;
    return e->value;
  }

  bool erase(std::string_view name) {
    if (m_count == 0) return false;
    const uint32_t hash = Hash(name);
    for (Entry_s** at = &m_buckets[hash & m_mask]; *at; at = &(*at)->next) {
      Entry_s* e = *at;
      if (!e->Matches(hash, name)) continue;
      *at = e->next;
      Entry_s::Destroy(e);
      --m_count;
      ShrinkIfSparse();
      return true;
    }
    return false;
  }

  // Erases every entry for which keep(name, value) is false; returns how many went.
  template <typename Keep>
  std::size_t eraseUnless(Keep keep) {
    std::size_t erased = 0;
    for (Entry_s*& bucket : m_buckets) {
      for (Entry_s** at = &bucket; *at;) {
        Entry_s* e = *at;
        if (keep(e->Name(), e->value)) {
          at = &e->next;
        } else {
          *at = e->next;
          Entry_s::Destroy(e);
          ++erased;
        }
      }
    }
    m_count -= erased;
    if (erased) ShrinkIfSparse();
    return erased;
  }

  // Calls visit(name, value) for every entry, in no particular order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (Entry_s* bucket : m_buckets) {
      for (Entry_s* e = bucket; e; e = e->next) visit(e->Name(), e->value);
    }
  }

  void clear() {
    for (Entry_s* bucket : m_buckets) {
      while (bucket) {
        Entry_s* next = bucket->next;
        Entry_s::Destroy(bucket);
        bucket = next;
      }
    }
    std::vector<Entry_s*>().swap(m_buckets);
    m_mask = 0;
    m_count = 0;
  }

 private:
  struct Entry_s {
    Entry_s* next;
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
      void* memory = ::operator new(sizeof(Entry_s) + name.size());
      Entry_s* e = new (memory) Entry_s{nullptr, hash, static_cast<uint32_t>(name.size()), T()};
      if (!name.empty()) std::memcpy(reinterpret_cast<char*>(e + 1), name.data(), name.size());
      return e;
    }
    static void Destroy(Entry_s* e) {
      e->~Entry_s();
      ::operator delete(e);
    }
  };

  // Equal names (in any case) hash alike.
  static uint32_t Hash(std::string_view name) {
    std::size_t h = StringTable::hashText(name) * 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  void Link(Entry_s* e) {
    Entry_s*& bucket = m_buckets[e->hash & m_mask];
    e->next = bucket;
    bucket = e;
  }

  // Moves every entry into a new array of buckets (a power of two).
  void Rebucket(std::size_t buckets) {
    std::vector<Entry_s*> old(buckets, nullptr);
    old.swap(m_buckets);
    m_mask = buckets - 1;
    for (Entry_s* bucket : old) {
      while (bucket) {
        Entry_s* next = bucket->next;
        Link(bucket);
        bucket = next;
      }
    }
  }

  void ShrinkIfSparse() {
    if (m_count == 0) {
      std::vector<Entry_s*>().swap(m_buckets);
      m_mask = 0;
      return;
    }
    std::size_t buckets = m_buckets.size();
    while (buckets > 8 && m_count * 8 < buckets) buckets /= 2;
    if (buckets != m_buckets.size()) Rebucket(buckets);
  }

  std::vector<Entry_s*> m_buckets;  // a power of two in size, or empty
  std::size_t m_mask = 0;
  std::size_t m_count = 0;
};

}  // namespace script
