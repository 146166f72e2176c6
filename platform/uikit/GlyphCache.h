// The glyph cache: one square 8-bit texture that rendered glyphs are packed
// into on shelves (rows of one height), shared by every movie. A frame may
// place glyphs up to a budget of pixels; a full page evicts its least
// recently used shelf. The rows written since the last copy are tracked so
// that the texture's upload copies only those.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/uikit/FontFace.h"

namespace uikit {

struct GlyphCacheConfig {
  unsigned textureSize = 2048;
  unsigned maxSlotHeight = 48;
  unsigned slotGap = 2;
  // The most pixels placed in one frame: an area of this width × height.
  unsigned updateWidth = 256;
  unsigned updateHeight = 512;
};

class GlyphCache {
 public:
  using Config = GlyphCacheConfig;
  struct Key {
    std::uint32_t face = 0;
    std::uint32_t glyph = 0;
    std::uint16_t size = 0;
    std::uint8_t style = 0;
    bool operator==(const Key& o) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.face) * 0x9E3779B1u ^ k.glyph) * 0x10001u ^
             (static_cast<std::size_t>(k.size) << 8 | k.style);
    }
  };
  // Where a glyph lies in the texture, and where it goes from the pen.
  struct Slot {
    std::uint16_t x = 0, y = 0, width = 0, height = 0;
    std::int16_t left = 0, top = 0;
  };

  explicit GlyphCache(Config config = Config());

  const Config& GetConfig() const { return m_config; }
  // Starts a frame: the placement budget is full again.
  void BeginFrame();
  // The cached glyph (its shelf counts as used this frame), or null.
  const Slot* Find(const Key& key);
  // Places a rendered glyph; null when it is taller than a slot, the frame's
  // budget is spent, or every shelf that could take it was used this frame.
  const Slot* Place(const Key& key, const GlyphBitmap& bitmap);

  const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
  // The rows written since the last call, as [first, end); false for none.
  bool TakeDirtyRows(unsigned& first, unsigned& end);
  unsigned GetEvictionCount() const { return m_evictions; }
  std::size_t GetGlyphCount() const { return m_glyphs.size(); }

 private:
  struct Shelf {
    unsigned y = 0;
    unsigned height = 0;
    unsigned x = 0;  // next free column
    std::uint64_t lastUsed = 0;
  };
  struct Entry {
    Slot slot;
    unsigned shelf = 0;
  };
  int ShelfFor(unsigned width, unsigned height);
  void MarkDirty(unsigned first, unsigned end);

  Config m_config;
  std::vector<std::uint8_t> m_pixels;
  std::vector<Shelf> m_shelves;
  std::unordered_map<Key, Entry, KeyHash> m_glyphs;
  std::uint64_t m_frame = 1;
  std::uint64_t m_budget = 0;
  unsigned m_dirtyFirst = 0;
  unsigned m_dirtyEnd = 0;
  unsigned m_evictions = 0;
};

}  // namespace uikit
