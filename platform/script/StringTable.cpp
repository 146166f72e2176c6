#include "platform/script/StringTable.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

char foldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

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
      return entry;
    }
    if (!create) return nullptr;
    StringTableEntry entry = Store(text);
    m_entries.emplace(std::string_view(entry, text.size()), std::vector<StringTableEntry>{entry});
    return entry;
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
    if (m_blocks.empty() || m_used + need > kBlockSize || !m_current) {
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

StringTableEntry StringTable::empty() {
  static StringTableEntry entry = insert("");
  return entry;
}

std::size_t StringTable::hashText(std::string_view text) {
  // FNV-1a over the case-folded bytes.
  std::size_t hash = 1469598103934665603ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(foldCase(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool StringTable::equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}
