/*
 * Packs rendered glyphs into one square page of shelves and reports which rows changed. A caller
 * starts a frame, looks glyphs up, and places the missing ones while the pixel budget lasts. The
 * frame counter ties this together: lookups and placements stamp their shelf with it, and eviction
 * passes over shelves stamped in the current frame, so slots handed out this frame stay put until
 * the next one begins.
 */
#include "platform/uikit/GlyphCache.h"

#include <algorithm>
#include <cstring>

namespace uikit {

GlyphCache::GlyphCache(Config config)
    : m_config(config),
      m_pixels(static_cast<std::size_t>(config.textureSize) * config.textureSize, 0),
      m_budget(static_cast<std::uint64_t>(config.updateWidth) * config.updateHeight) {}

void GlyphCache::BeginFrame() {
  ++m_frame;
  m_budget = static_cast<std::uint64_t>(m_config.updateWidth) * m_config.updateHeight;
}

const GlyphCache::Slot* GlyphCache::Find(const Key& key) {
  const auto it = m_glyphs.find(key);
  if (it == m_glyphs.end()) return nullptr;
  // Without this stamp, a glyph in use could lose its shelf to a later placement in the same
  // frame.
  m_shelves[it->second.shelf].lastUsed = m_frame;
  return &it->second.slot;
}

// Returns a shelf index or -1, trying the shortest fitting shelf, then a new one, then eviction. A
// glyph 13 high rounds up to 16 and accepts existing shelves from 13 to 20 high.
int GlyphCache::ShelfFor(unsigned width, unsigned height) {
  const unsigned size = m_config.textureSize;
  // Shelf heights step by 4 so that glyphs of near sizes share shelves.
  const unsigned shelfHeight = std::min(m_config.maxSlotHeight, (height + 3u) / 4u * 4u);
  const unsigned need = width + m_config.slotGap;
  int best = -1;
  for (std::size_t i = 0; i < m_shelves.size(); ++i) {
    const Shelf& s = m_shelves[i];
    if (s.height >= height && s.height <= shelfHeight + 4 && s.x + need <= size) {
      if (best < 0 || s.height < m_shelves[best].height) best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  const unsigned nextY =
      m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height + m_config.slotGap;
  if (nextY + shelfHeight <= size) {
    m_shelves.push_back({nextY, shelfHeight, 0, m_frame});
    return static_cast<int>(m_shelves.size() - 1);
  }
  // The page is full: the least recently used shelf tall enough is emptied,
  // unless every such shelf was used this frame.
  int victim = -1;
  for (std::size_t i = 0; i < m_shelves.size(); ++i) {
    const Shelf& s = m_shelves[i];
    if (s.height < height || s.lastUsed == m_frame) continue;
    if (victim < 0 || s.lastUsed < m_shelves[victim].lastUsed) victim = static_cast<int>(i);
  }
  if (victim < 0) return -1;
  // Entries of the emptied shelf must go before its space is reused, or their keys would find
  // other glyphs' pixels.
  for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
    it = it->second.shelf == static_cast<unsigned>(victim) ? m_glyphs.erase(it) : std::next(it);
  }
  Shelf& s = m_shelves[victim];
  s.x = 0;
  // Clearing the whole shelf keeps old coverage out of the gaps between the new glyphs.
  for (unsigned y = s.y; y < s.y + s.height; ++y) {
    std::memset(m_pixels.data() + static_cast<std::size_t>(y) * size, 0, size);
  }
  MarkDirty(s.y, s.y + s.height);
  ++m_evictions;
  return victim;
}

const GlyphCache::Slot* GlyphCache::Place(const Key& key, const GlyphBitmap& bitmap) {
  if (const Slot* found = Find(key)) return found;
  const unsigned width = static_cast<unsigned>(std::max(bitmap.width, 0));
  const unsigned height = static_cast<unsigned>(std::max(bitmap.height, 0));
  if (height > m_config.maxSlotHeight || width + m_config.slotGap > m_config.textureSize ||
      bitmap.pixels.size() < static_cast<std::size_t>(width) * height) {
    return nullptr;
  }
  const std::uint64_t area = static_cast<std::uint64_t>(width) * height;
  // Checked before a shelf is sought, so a glyph refused for budget evicts nothing.
  if (area > m_budget) return nullptr;
  const int shelfIndex = ShelfFor(width, height);
  if (shelfIndex < 0) return nullptr;
  // Taken only after ShelfFor, which may grow the vector and move its shelves.
  Shelf& shelf = m_shelves[shelfIndex];
  Entry entry;
  entry.shelf = static_cast<unsigned>(shelfIndex);
  entry.slot = {static_cast<std::uint16_t>(shelf.x), static_cast<std::uint16_t>(shelf.y),
                static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                static_cast<std::int16_t>(bitmap.left), static_cast<std::int16_t>(bitmap.top)};
  const unsigned size = m_config.textureSize;
  for (unsigned y = 0; y < height; ++y) {
    std::memcpy(m_pixels.data() + static_cast<std::size_t>(shelf.y + y) * size + shelf.x,
                bitmap.pixels.data() + static_cast<std::size_t>(y) * width, width);
  }
  MarkDirty(shelf.y, shelf.y + height);
  shelf.x += width + m_config.slotGap;
  shelf.lastUsed = m_frame;
  m_budget -= area;
  // Map elements don't move on a rehash, so the pointer holds until the entry is erased.
  return &m_glyphs.emplace(key, entry).first->second.slot;
}

// Keeps one range covering all writes: rows [0, 16) and [40, 56) merge into [0, 56). Equal ends
// mean nothing is dirty.
void GlyphCache::MarkDirty(unsigned first, unsigned end) {
  if (m_dirtyEnd == m_dirtyFirst) {
    m_dirtyFirst = first;
    m_dirtyEnd = end;
  } else {
    m_dirtyFirst = std::min(m_dirtyFirst, first);
    m_dirtyEnd = std::max(m_dirtyEnd, end);
  }
}

bool GlyphCache::TakeDirtyRows(unsigned& first, unsigned& end) {
  if (m_dirtyEnd == m_dirtyFirst) return false;
  first = m_dirtyFirst;
  end = m_dirtyEnd;
  m_dirtyFirst = m_dirtyEnd = 0;
  return true;
}

}  // namespace uikit
