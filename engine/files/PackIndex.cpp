#include "engine/files/PackIndex.h"

#include <cstring>
#include <memory>

#include "engine/core/NameHash.h"
#include "engine/core/Paths.h"
#include "engine/core/StringFunctions.h"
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
    : m_baseName(baseName ? baseName : ""), m_indexTag(0), m_loaded(false) {}

std::string PackIndex_c::NormalisePath(const char* path) {
  std::string text = path ? path : "";
  for (char& c : text) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!text.empty() && text[0] != '.') text.insert(0, text[0] == '/' ? "." : "./");
  // Fold parent references: a/b/../c becomes a/c.
  size_t i = text.find("/..", 2);
  while (i != std::string::npos) {
    if (i > 2 && text.compare(i - 3, 3, "/..") != 0) {
      const size_t slash = text.find_last_of('/', i - 1);
      const size_t from = slash == std::string::npos ? 0 : slash;
      text.erase(from, i + 3 - from);
    }
    i = text.find("/..", i + 1);
  }
  return text;
}

uint32_t PackIndex_c::HashPath(const char* path) {
  return hashString(NormalisePath(path).c_str());
}

bool PackIndex_c::Load() {
  const std::string indexPath = m_baseName + ".pki" + getPlatformTag();
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts) return false;
  const int64_t size = mounts->GetSize(indexPath.c_str());
  if (size < 12) return false;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
  char* bytes = buffer.get();
  if (!bytes || mounts->ReadFile(indexPath.c_str(), &bytes, false) != size) return false;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes);

  m_indexTag = wordAt(data + 4);
  const uint64_t count = wordAt(data + 8);
  const uint64_t width = count * 16 == static_cast<uint64_t>(size) - 16 ? 16 : 12;
  // The records must lie inside the file: a count the file cannot hold is a
  // damaged index, not a reason to reserve memory.
  if (12 + count * width > static_cast<uint64_t>(size)) return false;

  m_hashes.reserve(count);
  m_entries.reserve(count);
  const uint8_t* record = data + 12;
  for (uint64_t n = 0; n < count; ++n, record += width) {
    PackEntry_s entry;
    entry.size = wordAt(record);
    entry.packedSize = width == 16 ? wordAt(record + 4) : 0;
    entry.offset = wordAt(record + width - 8);
    const uint32_t hash = wordAt(record + width - 4);
    m_entries.emplace(hash, entry);  // the first record of a hash wins
    m_hashes.push_back(hash);
  }
  m_loaded = true;
  return true;
}

const PackEntry_s* PackIndex_c::Find(uint32_t hash) const {
  auto found = m_entries.find(hash);
  return found == m_entries.end() ? nullptr : &found->second;
}

bool PackIndex_c::Contains(uint32_t hash) const {
  for (uint32_t stored : m_hashes)
    if (stored == hash) return true;
  return false;
}

}  // namespace qvl
