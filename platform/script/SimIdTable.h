// The registered objects by id, in pages of consecutive ids: ids are handed out in
// sequence, so the objects made together share a page, and finding one is a look-up of
// its page (mostly the page of the last look-up) and an index. Adding and removing an
// object allocates nothing but a page now and then; a page goes when its last object
// leaves, kept for the next page made when none is kept already (objects made and deleted
// in turn empty one page as they fill the next). Id 0 is never registered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/script/Sim.h"

class SimIdTable {
 public:
  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

  SimObject* find(SimObjectId id) const {
    const Page_s* page = pageOf(id >> kPageBits);
    return page ? page->objects[id & (kPageSize - 1)] : nullptr;
  }
  bool contains(SimObjectId id) const { return find(id) != nullptr; }

  // Stores the object under its id, in place of any object stored there before.
  void set(SimObjectId id, SimObject* object);
  // Removes the id when the object is the one stored under it.
  void erase(SimObjectId id, const SimObject* object);
  // The ids stored, in no particular order.
  std::vector<SimObjectId> ids() const;
  void clear();

 private:
  static constexpr unsigned kPageBits = 10;
  static constexpr uint32_t kPageSize = 1u << kPageBits;

  struct Page_s {
    SimObject* objects[kPageSize] = {};
    uint32_t count = 0;
  };

  Page_s* pageOf(uint32_t key) const {
    if (m_last && m_lastKey == key) return m_last;
    auto it = m_pages.find(key);
    if (it == m_pages.end()) return nullptr;
    m_lastKey = key;
    m_last = it->second.get();
    return m_last;
  }

  std::unordered_map<uint32_t, std::unique_ptr<Page_s>> m_pages;  // by id >> kPageBits
  mutable uint32_t m_lastKey = 0;
  mutable Page_s* m_last = nullptr;  // the page found last, or null
  std::unique_ptr<Page_s> m_spare;   // an empty page kept for reuse, or null
  std::size_t m_count = 0;
};
