// qvl::IMap_c: the effect system's small hash map from 32-bit keys that are
// already hashes to objects, kept in the effect memory. The bucket count is
// a power of two; before each insertion the map halves its buckets when it
// holds fewer items than a quarter of them (keeping at least four), doubles
// them when it holds more than three quarters, and takes four when it has
// none. Items that leave a map wait in a free list shared by all maps of
// the same value type, emptied when the last such map is destroyed.
#pragma once

#include <cstdint>

#include "engine/graphics/VfxList.h"

namespace qvl {

template <typename T>
class IMapItem_c : public VfxListNode_c {
 public:
  std::uint32_t key = 0;
  T* value = nullptr;
};

template <typename T>
class IMap_c : public VfxAllocatable {
 public:
  using Item_t = IMapItem_c<T>;
  using Bucket_t = VfxList_c<Item_t>;

  IMap_c() { ++s_liveMaps; }
  IMap_c(const IMap_c&) = delete;
  IMap_c& operator=(const IMap_c&) = delete;
  virtual ~IMap_c() {
    Clear();
    if (--s_liveMaps == 0) DeleteFreeItems();
  }

  // Enters or replaces the key's value; false when the effect memory has no
  // room for a new item.
  bool Insert(std::uint32_t key, T* value) {
    if (m_count < m_shrinkBelow && m_bucketCount > 4) {
      Resize(m_bucketCount / 2);
    } else if (m_count > m_growAbove) {
      Resize(m_bucketCount * 2);
    } else if (m_bucketCount == 0) {
      Resize(4);
    }
    if (m_bucketCount == 0) return false;
    Bucket_t& bucket = m_buckets[key & m_mask];
    for (Item_t* item = bucket.First(); item; item = bucket.Next(item)) {
      if (item->key == key) {
        item->value = value;
        return true;
      }
    }
    Item_t* item = s_freeItems.First();
    if (!item) item = new Item_t();
    if (!item) return false;
    item->key = key;
    item->value = value;
    bucket.InsertHead(item);
    ++m_count;
    return true;
  }

  bool Find(std::uint32_t key, T*& value) const {
    if (m_bucketCount == 0) return false;
    const Bucket_t& bucket = m_buckets[key & m_mask];
    for (Item_t* item = bucket.First(); item; item = bucket.Next(item)) {
      if (item->key == key) {
        value = item->value;
        return true;
      }
    }
    return false;
  }

  // Moves every item to the free list and drops the buckets.
  void Clear() { Resize(0); }

  std::uint32_t GetBucketCount() const { return m_bucketCount; }
  std::int32_t GetCount() const { return m_count; }
  // Calls visit (value) for every item.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
      for (Item_t* item = m_buckets[b].First(); item; item = m_buckets[b].Next(item)) visit(item->value);
    }
  }

  static std::int32_t FreeItemCount() { return s_freeItems.Count(); }
  // Deletes the items waiting in the free list; the effect system calls it
  // before it gives its memory back.
  static void DeleteFreeItems() { s_freeItems.DeleteAll(); }

 private:
  // Rehashes into count buckets; keeps the old ones when the memory has no
  // room for the new array.
  void Resize(std::uint32_t count) {
    Bucket_t* buckets = nullptr;
    if (count > 0) {
      buckets = new Bucket_t[count];
      if (!buckets) return;
    }
    for (std::uint32_t b = 0; b < m_bucketCount; ++b) {
      while (Item_t* item = m_buckets[b].First()) {
        if (buckets) {
          buckets[item->key & (count - 1)].InsertHead(item);
        } else {
          s_freeItems.InsertHead(item);
        }
      }
    }
    delete[] m_buckets;
    m_buckets = buckets;
    m_bucketCount = count;
    m_mask = count - 1;
    m_shrinkBelow = static_cast<std::int32_t>(count / 4);
    m_growAbove = static_cast<std::int32_t>(3 * count / 4);
    if (count == 0) m_count = 0;
  }

  static inline VfxList_c<Item_t> s_freeItems;
  static inline std::int32_t s_liveMaps = 0;

  std::uint32_t m_bucketCount = 0;
  std::uint32_t m_mask = 0;
  std::int32_t m_count = 0;
  std::int32_t m_shrinkBelow = 0;
  std::int32_t m_growAbove = 0;
  Bucket_t* m_buckets = nullptr;
};

}  // namespace qvl
