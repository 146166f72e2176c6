/*
 * Fills and empties the pages that find reads: set makes a page when an id needs one, and erase
 * drops it with its last object. Both keep the page's count and the total in step.
 */
#include "platform/script/SimIdTable.h"

void SimIdTable::set(SimObjectId id, SimObject* object) {
  if (id == 0 || !object) return;
  const uint32_t key = id >> kPageBits;
  Page_s* page = pageOf(key);
  if (!page) {
    std::unique_ptr<Page_s>& made = m_pages[key];
    // The spare needs no clearing: it was emptied slot by slot, so its count is 0.
    made = m_spare ? std::move(m_spare) : std::make_unique<Page_s>();
    page = made.get();
    m_lastKey = key;
    m_last = page;
  }
  SimObject*& place = page->objects[id & (kPageSize - 1)];
  if (!place) {
    ++page->count;
    ++m_count;
  }
  place = object;
}

void SimIdTable::erase(SimObjectId id, const SimObject* object) {
  const uint32_t key = id >> kPageBits;
  Page_s* page = pageOf(key);
  if (!page) return;
  SimObject*& place = page->objects[id & (kPageSize - 1)];
  if (!place || place != object) return;
  place = nullptr;
  --m_count;
  if (--page->count > 0) return;
  // The remembered page must be forgotten before it leaves the map, or pageOf would still return
  // it.
  if (m_last == page) m_last = nullptr;
  auto it = m_pages.find(key);
  if (!m_spare) m_spare = std::move(it->second);
  m_pages.erase(it);
}

std::vector<SimObjectId> SimIdTable::ids() const {
  std::vector<SimObjectId> out;
  out.reserve(m_count);
  for (const auto& [key, page] : m_pages) {
    for (uint32_t i = 0; i < kPageSize; ++i) {
      // Page 1 and slot 5 give back id 1029.
      if (page->objects[i]) out.push_back((key << kPageBits) | i);
    }
  }
  return out;
}

void SimIdTable::clear() {
  m_pages.clear();
  m_spare.reset();
  m_last = nullptr;
  m_count = 0;
}
