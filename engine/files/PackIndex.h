// The index of a pack: where each entry of the pack image lies, found by the
// 32-bit FNV-1 hash of the entry's normalised path. Names are never stored.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvl {

struct PackEntry_s {
  uint32_t size;        // length once unpacked
  uint32_t packedSize;  // length of the compressed form; 0 = stored
  uint32_t offset;      // from the start of the pack image
};

class PackIndex_c {
 public:
  explicit PackIndex_c(const char* baseName);

  // Reads baseName + ".pki" + the platform tag through the mount manager.
  bool Load();

  bool IsLoaded() const { return m_loaded; }
  uint32_t GetCount() const { return static_cast<uint32_t>(m_hashes.size()); }
  uint32_t GetIndexTag() const { return m_indexTag; }
  const std::vector<uint32_t>& GetHashes() const { return m_hashes; }
  // The record of a hash, or null.
  const PackEntry_s* Find(uint32_t hash) const;
  bool Contains(uint32_t hash) const;

  // Lower case, '/' as separator, a leading "./" and parent references
  // folded: Data\\Maps\\X.xml becomes ./data/maps/x.xml.
  static std::string NormalisePath(const char* path);
  static uint32_t HashPath(const char* path);

 private:
  std::string m_baseName;
  std::vector<uint32_t> m_hashes;
  std::unordered_map<uint32_t, PackEntry_s> m_entries;
  uint32_t m_indexTag;
  bool m_loaded;
};

}  // namespace qvl
