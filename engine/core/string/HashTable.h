// qvl::THashTable_c: open-addressing hash table with triangular probing.
//
// Each slot stores its key's hash with bit 1 cleared, so the two marker values
// 0xFFFFFFFF (empty) and 0xFFFFFFFE (deleted) never collide with a live hash.
// The capacity is 0 or a power of two of at least 64; at most two thirds of
// the slots are in use (live or deleted), so probing always ends.
//
// A hashing policy is a type with `static std::uint32_t Hash(const K&)`.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/core/string/NameHash.h"
#include "engine/core/string/String.h"

namespace qvl {

// Robert Jenkins' 32-bit integer hash, for integer keys.
struct IntegerKeyHash_s {
  static std::uint32_t Hash(std::uint32_t key) {
    std::uint32_t a = (key + 0x7ED55D16u) + (key << 12);
    a = (a ^ 0xC761C23Cu) ^ (a >> 19);
    a = (a + 0x165667B1u) + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = (a + 0xFD7046C5u) + (a << 3);
    a = (a ^ 0xB55A4F09u) ^ (a >> 16);
    return a;
  }
};

// For keys that already are 32-bit hashes.
struct PreHashedKeyHash_s {
  static std::uint32_t Hash(std::uint32_t key) { return key; }
};

// FNV-1 of the key's bytes: the characters of a String_c's text, or the
// bytes of a small trivially copyable record.
struct ByteKeyHash_s {
  static std::uint32_t Hash(const String_c& key) { return hashString(key.Data()); }
  template <typename K>
  static std::uint32_t Hash(const K& key) {
    static_assert(std::is_trivially_copyable_v<K>, "byte keys must be plain records");
    return hashFnv1(&key, sizeof(K), kFnv1OffsetBasis);
  }
};

template <typename K, typename V, typename Policy = IntegerKeyHash_s>
class THashTable_c {
 public:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDeleted = 0xFFFFFFFEu;
  static constexpr std::int32_t kMinCapacity = 64;

  struct Slot {
    K key{};
    V value{};
    std::uint32_t storedHash = kEmpty;

    bool IsLive() const { return storedHash != kEmpty && storedHash != kDeleted; }
  };

  struct InsertResult_s {
    Slot* slot;
    bool inserted;
  };

  class Iterator {
   public:
    Iterator(Slot* at, Slot* end) : m_at(at), m_end(end) { SkipDead(); }
    Slot& operator*() const { return *m_at; }
    Slot* operator->() const { return m_at; }
    Iterator& operator++() {
      ++m_at;
      SkipDead();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return m_at != other.m_at; }
    bool operator==(const Iterator& other) const { return m_at == other.m_at; }

   private:
    void SkipDead() {
      while (m_at != m_end && !m_at->IsLive()) ++m_at;
    }
    Slot* m_at;
    Slot* m_end;
  };

  THashTable_c() = default;
  THashTable_c(const THashTable_c&) = delete;
  THashTable_c& operator=(const THashTable_c&) = delete;
  ~THashTable_c() { FreeSlots(m_slots, m_capacity); }

  std::int32_t Count() const { return m_count; }
  std::int32_t Capacity() const { return m_capacity; }
  std::int32_t Used() const { return m_used; }

  static std::uint32_t HashOf(const K& key) { return Policy::Hash(key) & ~2u; }

  // The live slot of key, or null.
  Slot* Find(const K& key) const {
    if (m_count == 0) return nullptr;
    std::uint32_t hash = HashOf(key);
    std::uint32_t mask = static_cast<std::uint32_t>(m_capacity) - 1;
    std::uint32_t index = hash & mask;
    for (std::int32_t n = 0; n < m_capacity; ++n) {
      Slot& slot = m_slots[index];
      if (slot.storedHash == kEmpty) return nullptr;
      if (slot.storedHash == hash && slot.key == key) return &slot;
      index = (index + static_cast<std::uint32_t>(n) + 1) & mask;
    }
    return nullptr;
  }

  // The live slot of key, else the first deleted slot on the probe path,
  // else the empty slot that ended it; null when there are no slots.
  Slot* FindSlot(const K& key, std::uint32_t& hash) const {
    hash = HashOf(key);
    if (m_capacity == 0) return nullptr;
    std::uint32_t mask = static_cast<std::uint32_t>(m_capacity) - 1;
    std::uint32_t index = hash & mask;
    Slot* firstDeleted = nullptr;
    for (std::int32_t n = 0; n < m_capacity; ++n) {
      Slot& slot = m_slots[index];
      if (slot.storedHash == kEmpty) return firstDeleted ? firstDeleted : &slot;
      if (slot.storedHash == kDeleted) {
        if (!firstDeleted) firstDeleted = &slot;
      } else if (slot.storedHash == hash && slot.key == key) {
        return &slot;
      }
      index = (index + static_cast<std::uint32_t>(n) + 1) & mask;
    }
    return firstDeleted;
  }

  // The existing slot of key (inserted clear) or a new entry (inserted set).
  InsertResult_s Insert(const K& key, const V& value) {
    if (m_used * 6 >= m_capacity * 4) Grow();
    std::uint32_t hash;
    Slot* slot = FindSlot(key, hash);
    if (slot->IsLive()) return {slot, false};
    if (slot->storedHash == kEmpty) ++m_used;
    slot->key = key;
    slot->value = value;
    slot->storedHash = hash;
    ++m_count;
    return {slot, true};
  }

  // Stores a new entry in the slot that FindSlot gave for key (not live)
  // when the table has room without growing; otherwise inserts the usual way.
  Slot* InsertAt(Slot* slot, const K& key, const V& value, std::uint32_t hash) {
    if (!slot || m_used * 3 >= m_capacity * 2) return Insert(key, value).slot;
    if (slot->storedHash == kEmpty) ++m_used;
    slot->key = key;
    slot->value = value;
    slot->storedHash = hash;
    ++m_count;
    return slot;
  }

  // The value of key, inserting a default value when key is absent.
  V& operator[](const K& key) { return Insert(key, V{}).slot->value; }

  // Marks the slot deleted and resets its value; returns the next live slot
  // in index order, or null.
  Slot* Erase(Slot* slot) {
    slot->value = V{};
    slot->storedHash = kDeleted;
    --m_count;
    for (Slot* next = slot + 1; next != m_slots + m_capacity; ++next) {
      if (next->IsLive()) return next;
    }
    return nullptr;
  }

  Iterator begin() const { return Iterator(m_slots, m_slots + m_capacity); }
  Iterator end() const { return Iterator(m_slots + m_capacity, m_slots + m_capacity); }

 private:
  static Slot* AllocateSlots(std::int32_t capacity) {
    Slot* slots =
        static_cast<Slot*>(::operator new(sizeof(Slot) * static_cast<std::size_t>(capacity)));
    for (std::int32_t i = 0; i < capacity; ++i) new (slots + i) Slot();
    return slots;
  }

  static void FreeSlots(Slot* slots, std::int32_t capacity) {
    for (std::int32_t i = 0; i < capacity; ++i) slots[i].~Slot();
    ::operator delete(slots);
  }

  // Doubles the slot array (64 at first) and drops deleted slots. When at most
  // a third of the slots are live the array keeps its size: the deleted ones
  // were filling it, and doubling on them would grow the table without bound
  // under steady erase and insert.
  void Grow() {
    std::int32_t capacity = m_capacity == 0 ? kMinCapacity : m_capacity * 2;
    if (m_capacity != 0 && m_count * 3 < m_capacity) capacity = m_capacity;
    Slot* slots = AllocateSlots(capacity);
    std::uint32_t mask = static_cast<std::uint32_t>(capacity) - 1;
    for (std::int32_t i = 0; i < m_capacity; ++i) {
      Slot& old = m_slots[i];
      if (!old.IsLive()) continue;
      std::uint32_t index = old.storedHash & mask;
      for (std::uint32_t n = 0; slots[index].storedHash != kEmpty; ++n) {
        index = (index + n + 1) & mask;
      }
      slots[index].key = old.key;
      slots[index].value = old.value;
      slots[index].storedHash = old.storedHash;
    }
    FreeSlots(m_slots, m_capacity);
    m_slots = slots;
    m_capacity = capacity;
    m_used = m_count;
  }

  Slot* m_slots = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_capacity = 0;
  std::int32_t m_used = 0;
};

}  // namespace qvl
