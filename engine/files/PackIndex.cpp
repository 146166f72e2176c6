#include "engine/files/PackIndex.h"

#include <cstring>
#include <memory>

#include "engine/core/string/NameHash.h"
#include "engine/core/string/Paths.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/files/MountManager.h"

namespace qvl {

namespace {

uint32_t wordAt(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

}  // namespace

PackIndex_c::PackIndex_c(const char* baseName)
    : m_baseName(baseName), m_indexTag(0), m_loaded(false) {}

String_c PackIndex_c::NormalisePath(const char* path) {
  String_c text(path);
  text.ToForwardSlashes();
  text.ToLower();
  if (!text.IsEmpty() && text[0] != '.') text.Insert(0, text[0] == '/' ? "." : "./");
  // Fold parent references: a/b/../c becomes a/c.
  int32_t i = text.Length() > 2 ? text.Find("/..", 2) : -1;
  while (i >= 0) {
    if (i > 2 && std::strncmp(text.Data() + i - 3, "/..", 3) != 0) {
      const int32_t slash = text.FindLastChar('/', i - 1);
      const int32_t from = slash < 0 ? 0 : slash;
      text.Remove(from, i + 3 - from);
    }
    i = i + 1 < text.Length() ? text.Find("/..", i + 1) : -1;
  }
  return text;
}

uint32_t PackIndex_c::HashPath(const char* path) {
  return hashString(NormalisePath(path).Data());
}

bool PackIndex_c::Load() {
  const String_c indexPath = m_baseName + ".pki" + getPlatformTag();
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts) return false;
  // The mount manager sizes the buffer from the stream it reads, so a file that
  // changes after a size query can never overrun it.
  char* bytes = nullptr;
  const int64_t size = mounts->ReadFile(indexPath.Data(), &bytes, false);
  std::unique_ptr<char[]> buffer(bytes);
  if (size < 12) return false;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes);

  m_indexTag = wordAt(data + 4);
  const uint64_t count = wordAt(data + 8);
  const uint64_t width = count * 16 == static_cast<uint64_t>(size) - 16 ? 16 : 12;
  // The records must lie inside the file: a count the file cannot hold is a
  // damaged index, not a reason to reserve memory.
  if (12 + count * width > static_cast<uint64_t>(size)) return false;

  m_hashes.Reserve(static_cast<int32_t>(count));
  const uint8_t* record = data + 12;
  for (uint64_t n = 0; n < count; ++n, record += width) {
    PackEntry_s entry;
    entry.size = wordAt(record);
    entry.packedSize = width == 16 ? wordAt(record + 4) : 0;
    entry.offset = wordAt(record + width - 8);
    const uint32_t hash = wordAt(record + width - 4);
    m_entries.Insert(hash, entry);  // the first record of a hash wins
    m_hashes.PushBack(hash);
  }
  m_loaded = true;
  return true;
}

const PackEntry_s* PackIndex_c::Find(uint32_t hash) const {
  auto* found = m_entries.Find(hash);
  return found ? &found->value : nullptr;
}

bool PackIndex_c::Contains(uint32_t hash) const {
  for (uint32_t stored : m_hashes)
    if (stored == hash) return true;
  return false;
}

}  // namespace qvl
