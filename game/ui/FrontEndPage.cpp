/*
 * Keeps a page's items and texts in two plain vectors searched from the front, and marks the page
 * dirty when they change. An item is identified by id and instance together, and AddItem keeps
 * that pair unique. ActivateItem carries a player's choice back to the item, which either runs its
 * callback or sends the owner to the page it links to.
 */
#include "game/ui/FrontEndPage.h"

#include "engine/core/string/NameHash.h"
#include "game/ui/PageManager.h"

namespace {

// Every page object gets a number of its own.
std::int32_t g_pageCounter = 0;

}  // namespace

FrontEndPage_c::FrontEndPage_c(PageManager_c* owner)
    : m_instanceNumber(++g_pageCounter), m_owner(owner) {}

FrontEndPage_c::~FrontEndPage_c() = default;

FrontEndPageItem* FrontEndPage_c::AddItem(std::uint32_t id, std::int32_t instance,
                                          const char* label,
                                          FrontEndPageItem::Callback_t callback) {
  // An existing item keeps its value and its old callback; the callback passed in is dropped.
  if (FrontEndPageItem* found = FindItem(id, instance, true)) {
    SetItemLabel(id, instance, label);
    return found;
  }
  auto item = std::make_unique<FrontEndPageItem>();
  item->id = id;
  item->instance = instance;
  item->label = qvl::String_c(label ? label : "");
  item->callback = std::move(callback);
  m_items.push_back(std::move(item));
  m_dirty = true;
  // The vector holds pointers to the items, so this address stays valid while others are added,
  // until the item itself is removed.
  return m_items.back().get();
}

FrontEndPageItem* FrontEndPage_c::AddTextItem(std::uint32_t id, std::int32_t instance,
                                              const char* label) {
  return AddItem(id, instance, label, nullptr);
}

FrontEndPageItem* FrontEndPage_c::FindItem(std::uint32_t id, std::int32_t instance,
                                           bool exactOnly, std::size_t* index) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->id == id && m_items[i]->instance == instance) {
      if (index) *index = i;
      return m_items[i].get();
    }
  }
  // A second pass, so that an exact match further back wins over an earlier item of the same id.
  // With (7,1) and (7,2), asking for (7,2) gives the second and (7,5) the first.
  if (!exactOnly) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i]->id == id) {
        if (index) *index = i;
        return m_items[i].get();
      }
    }
  }
  if (index) *index = m_items.size();
  return nullptr;
}

void FrontEndPage_c::SetItemLabel(std::uint32_t id, std::int32_t instance, const char* label) {
  if (FrontEndPageItem* item = FindItem(id, instance, true)) {
    item->label = qvl::String_c(label ? label : "");
    m_dirty = true;
  }
}

void FrontEndPage_c::RemoveItem(std::uint32_t id) {
  std::size_t i = 0;
  while (i < m_items.size()) {
    if (m_items[i]->id != id) {
      ++i;
      continue;
    }
    // The index stays put because the item swapped in is unchecked. Removing 5 from ids 5, 8, 5
    // gives 5, 8 and then 8. The order of the remaining items can change.
    std::swap(m_items[i], m_items.back());
    m_items.pop_back();
    m_dirty = true;
  }
}

bool FrontEndPage_c::ActivateItem(std::uint32_t id, double value) {
  // Only a value that is exactly an instance names one; any other picks the
  // first item of the id.
  const bool inRange = value >= -2147483648.0 && value <= 2147483647.0;  // false for NaN
  // The range is tested first because converting a double outside it to an int32 is undefined. A
  // value of 3.0 names instance 3; 0.5 truncates to 0, differs from it, and so names none.
  const auto instance = inRange ? static_cast<std::int32_t>(value) : 0;
  FrontEndPageItem* item = inRange && static_cast<double>(instance) == value
                               ? FindItem(id, instance, false)
                               : nullptr;
  for (std::size_t i = 0; !item && i < m_items.size(); ++i) {
    if (m_items[i]->id == id) item = m_items[i].get();
  }
  if (!item) return false;
  if (item->callback) {
    item->callback(id, value);
  } else if (m_owner) {
    // The link's instance holds the page's hash exactly, which a value that
    // went through a float may not.
    m_owner->GotoPage(static_cast<std::uint32_t>(item->instance));
  }
  // True means an item was found, even if it had neither a callback nor an owner to act on.
  return true;
}

void FrontEndPage_c::SetText(std::uint32_t id, const char* text) {
  const qvl::String_c value(text ? text : "");
  for (Text_s& entry : m_texts) {
    if (entry.id != id) continue;
    // Setting an equal text again leaves the page clean, so calling this repeatedly causes no
    // rebuild.
    if (!(entry.text == value)) {
      entry.text = value;
      m_dirty = true;
    }
    return;
  }
  m_texts.push_back({id, value});
  m_dirty = true;
}

// Adding the same text twice keeps one entry, while a changed text gets a new entry beside the old
// one.
void FrontEndPage_c::AddText(const char* text) { SetText(qvl::hashString(text ? text : ""), text); }

// The pointer leads into the vector itself, so a SetText that appends can invalidate it.
const qvl::String_c* FrontEndPage_c::FindText(std::uint32_t id) const {
  for (const Text_s& entry : m_texts) {
    if (entry.id == id) return &entry.text;
  }
  return nullptr;
}
