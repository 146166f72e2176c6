// Reads a ustar archive from a stream into memory and hands out in-memory
// streams of its members by name or by index.
#pragma once

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"

namespace qvl {

class Stream_c;
class StringStream_c;

class TarArchive_c {
 public:
  TarArchive_c() = default;
  TarArchive_c(const TarArchive_c&) = delete;
  TarArchive_c& operator=(const TarArchive_c&) = delete;
  ~TarArchive_c();

  // Copies every member up to the end-of-archive block. False at a short or
  // damaged header, a checksum that does not match, or a member that runs
  // past the end of the source; the members read before stay.
  bool Load(Stream_c* source);

  int32_t GetCount() const { return m_entries.Count(); }
  const String_c& GetName(int32_t index) const { return m_names[index]; }

  // A new stream over a copy of the member; the caller deletes it. Null when
  // there is no such member. By name, the last member of that exact name.
  StringStream_c* OpenEntry(int32_t index) const;
  StringStream_c* OpenEntry(const String_c& name) const;

 private:
  THashTable_c<String_c, StringStream_c*, ByteKeyHash_s> m_entriesByName;
  Vector_c<StringStream_c*> m_entries;
  Vector_c<String_c> m_names;
};

}  // namespace qvl
