#include "platform/script/StringTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct NoCaseHash {
  std::size_t operator()(std::string_view text) const { return StringTable::hashText(text); }
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    return StringTable::equalNoCase(a, b);
  }
};

// Entries are copied into large blocks that are never freed or moved, so an
// entry's address stays valid for the life of the process.
class Table {
 public:
  StringTableEntry Find(std::string_view text, bool caseSensitive, bool create) {
    if (text.data() == nullptr) text = std::string_view("", 0);  // a default view is the empty text
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(text);
    if (it != m_entries.end()) {
      if (!caseSensitive) return it->second.front();
      for (StringTableEntry entry : it->second) {
        if (std::memcmp(entry, text.data(), text.size()) == 0) return entry;
      }
      if (!create) return nullptr;
      StringTableEntry entry = Store(text);
      it->second.push_back(entry);
      if (m_marked) m_sinceMark.push_back(entry);
      return entry;
    }
    if (!create) return nullptr;
    StringTableEntry entry = Store(text);
    m_entries.emplace(std::string_view(entry, text.size()), std::vector<StringTableEntry>{entry});
    if (m_marked) m_sinceMark.push_back(entry);
    return entry;
  }

  StringTable::Mark_s Mark() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_marked = true;
    m_sinceMark.clear();
    return {m_blocks.size(), m_used, m_current};
  }

  void ReleaseSince(const StringTable::Mark_s& mark) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto entry = m_sinceMark.rbegin(); entry != m_sinceMark.rend(); ++entry) {
      auto it = m_entries.find(std::string_view(*entry));
      if (it == m_entries.end()) continue;
      // Newest first, so a first spelling goes only once it is the last one
      // left, and the key (a view of it) stays valid until then.
      std::vector<StringTableEntry>& spellings = it->second;
      spellings.erase(std::remove(spellings.begin(), spellings.end(), *entry), spellings.end());
      if (spellings.empty()) m_entries.erase(it);
    }
    m_sinceMark.clear();
    m_marked = false;
    m_blocks.resize(mark.blocks);
    m_current = mark.current;
    m_used = mark.used;
  }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  StringTableEntry Store(std::string_view text) {
    std::size_t need = text.size() + 1;
    if (need > kBlockSize / 4) {
      m_blocks.emplace_back(new char[need]);
      char* out = m_blocks.back().get();
      std::memcpy(out, text.data(), text.size());
      out[text.size()] = '\0';
      return out;
    }
    if (!m_current || m_used + need > kBlockSize) {
      m_blocks.emplace_back(new char[kBlockSize]);
      m_current = m_blocks.back().get();
      m_used = 0;
    }
    char* out = m_current + m_used;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    m_used += need;
    return out;
  }

  std::mutex m_lock;
  // Keyed by the first spelling; the vector holds every case-sensitive variant,
  // the first spelling first.
  std::unordered_map<std::string_view, std::vector<StringTableEntry>, NoCaseHash, NoCaseEqual>
      m_entries;
  std::vector<std::unique_ptr<char[]>> m_blocks;
  char* m_current = nullptr;
  std::size_t m_used = 0;
  bool m_marked = false;
  std::vector<StringTableEntry> m_sinceMark;  // the entries interned since the mark
};

Table& table() {
  static Table* instance = new Table;  // never destroyed: entries outlive static destructors
  return *instance;
}

}  // namespace

StringTableEntry StringTable::insert(std::string_view text, bool caseSensitive) {
  return table().Find(text, caseSensitive, true);
}

StringTableEntry StringTable::lookup(std::string_view text, bool caseSensitive) {
  return table().Find(text, caseSensitive, false);
}

StringTable::Mark_s StringTable::mark() {
  return table().Mark();
}

void StringTable::releaseSince(const Mark_s& mark) {
  table().ReleaseSince(mark);
}

StringTableEntry StringTable::empty() {
  static StringTableEntry entry = insert("");
  return entry;
}

namespace {

// Eight bytes with the ASCII capitals turned into small letters (other bytes unchanged).
inline uint64_t foldWord(uint64_t word) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t low7 = word & ~kHigh;
  uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // high bit set where the byte >= 'A'
  uint64_t aboveZ = low7 + 0x2525252525252525ull;    // high bit set where the byte > 'Z'
  uint64_t capital = atLeastA & ~aboveZ & ~word & kHigh;
  return word | (capital >> 2);
}

// The eight bytes of the text at offset, zero-padded past its end.
inline uint64_t loadWord(std::string_view text, std::size_t offset) {
  uint64_t word = 0;
  std::size_t count = text.size() - offset;
  if (count >= 8) {
    std::memcpy(&word, text.data() + offset, 8);
    return word;
  }
  for (std::size_t i = 0; i < count; ++i) {
    word |= static_cast<uint64_t>(static_cast<unsigned char>(text[offset + i])) << (8 * i);
  }
  return word;
}

}  // namespace

std::size_t StringTable::hashText(std::string_view text) {
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  for (std::size_t offset = 0; offset < text.size(); offset += 8) {
    hash = (hash ^ foldWord(loadWord(text, offset))) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  return static_cast<std::size_t>(hash);
}

bool StringTable::equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t offset = 0; offset < a.size(); offset += 8) {
    if (foldWord(loadWord(a, offset)) != foldWord(loadWord(b, offset))) return false;
  }
  return true;
}
