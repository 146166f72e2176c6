#include "engine/core/string/HashedName.h"

#include <cstring>
#include <new>

#include "engine/core/string/HashTable.h"
#include "platform/os/Mutex.h"

namespace qvl {
namespace {

// One stored text. Different texts with the same hash are chained, so that a
// colliding name never replaces (and frees) the text earlier names point at.
// An entry and its text share one block.
struct NameEntry_s {
  NameEntry_s* next;
  char* text;
};

using NameTable = THashTable_c<std::uint32_t, NameEntry_s*>;

// Made on first use and never destroyed, so that names made during static
// destruction still find it.
os::Mutex* nameTableLock() {
  static os::Mutex* lock = new os::Mutex;
  return lock;
}

// Holds the name table's lock for one scope.
class NameTableGuard {
 public:
  NameTableGuard() { nameTableLock()->Lock(); }
  ~NameTableGuard() { nameTableLock()->Unlock(); }
  NameTableGuard(const NameTableGuard&) = delete;
  NameTableGuard& operator=(const NameTableGuard&) = delete;
};

NameTable* g_nameTable = nullptr;

NameEntry_s* newEntry(const char* text, NameEntry_s* next) {
  std::size_t n = std::strlen(text);
  void* block = ::operator new(sizeof(NameEntry_s) + n + 1);
  NameEntry_s* entry = static_cast<NameEntry_s*>(block);
  entry->next = next;
  entry->text = reinterpret_cast<char*>(entry + 1);
  std::memcpy(entry->text, text, n + 1);
  return entry;
}

}  // namespace

HashedName_c::HashedName_c(const char* text) {
  if (!text) return;
  m_hash = hashString(text);
  NameTableGuard guard;
  if (!g_nameTable) g_nameTable = new NameTable;
  NameEntry_s*& head = (*g_nameTable)[m_hash];
  for (NameEntry_s* entry = head; entry; entry = entry->next) {
    if (std::strcmp(entry->text, text) == 0) {
      m_text = entry->text;
      return;
    }
  }
  head = newEntry(text, head);
  m_text = head->text;
}

HashedName_c HashedName_c::FromHash(std::uint32_t hash) {
  HashedName_c name;
  name.m_hash = hash;
  return name;
}

void HashedName_c::ReleaseNameTable() {
  NameTableGuard guard;
  if (!g_nameTable) return;
  for (auto& slot : *g_nameTable) {
    NameEntry_s* entry = slot.value;
    while (entry) {
      NameEntry_s* next = entry->next;
      ::operator delete(entry);
      entry = next;
    }
  }
  delete g_nameTable;
  g_nameTable = nullptr;
}

}  // namespace qvl
