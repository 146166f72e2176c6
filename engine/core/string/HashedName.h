// qvl::HashedName_c: an interned name with its FNV-1 hash.
//
// The text points into the process-wide name table and is shared by every
// HashedName_c of the same name; lookups use the hash, the text serves
// display and debugging. A HashedName_c owns nothing.
#pragma once

#include <cstdint>

#include "engine/core/string/NameHash.h"

namespace qvl {

class HashedName_c {
 public:
  // No text; the hash of the empty text.
  HashedName_c() = default;
  // Hashes the text and interns it in the name table (null: the default).
  explicit HashedName_c(const char* text);

  // A name known only by its hash (no text).
  static HashedName_c FromHash(std::uint32_t hash);

  // Frees every stored text and the table (engine shutdown); a later name
  // creates a new table. Names made before keep their hash but their text
  // is gone.
  static void ReleaseNameTable();

  const char* Text() const { return m_text; }
  std::uint32_t Hash() const { return m_hash; }

  // Equal hashes make equal names, except that two interned texts that
  // differ (a hash collision) stay apart; a name known only by its hash
  // equals every name with that hash.
  bool operator==(const HashedName_c& other) const {
    return m_hash == other.m_hash && (!m_text || !other.m_text || m_text == other.m_text);
  }
  bool operator!=(const HashedName_c& other) const { return !(*this == other); }

 private:
  const char* m_text = nullptr;
  std::uint32_t m_hash = kFnv1OffsetBasis;
};

}  // namespace qvl
