// The index of a pack: where each entry of the pack image lies, found by the
// 32-bit FNV-1 hash of the entry's normalised path. Names are never stored.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"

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
  uint32_t GetCount() const { return static_cast<uint32_t>(m_hashes.Count()); }
  uint32_t GetIndexTag() const { return m_indexTag; }
  const Vector_c<uint32_t>& GetHashes() const { return m_hashes; }
  // The record of a hash, or null.
  const PackEntry_s* Find(uint32_t hash) const;
  bool Contains(uint32_t hash) const;

  // Lower case, '/' as separator, a leading "./" and parent references
  // folded: Data\\Maps\\X.xml becomes ./data/maps/x.xml.
  static String_c NormalisePath(const char* path);
  static uint32_t HashPath(const char* path);

 private:
  String_c m_baseName;
  Vector_c<uint32_t> m_hashes;
  THashTable_c<uint32_t, PackEntry_s, IntegerKeyHash_s> m_entries;
  uint32_t m_indexTag;
  bool m_loaded;
};

}  // namespace qvl
