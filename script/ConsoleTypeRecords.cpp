#include "script/ConsoleTypeRecords.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/script/ConsoleClass.h"
#include "platform/script/SimObject.h"

namespace {

constexpr std::uint32_t kRootId = 0x43540000;

struct ConsoleType_s {
  const char* name;
  std::uint32_t id;
  std::uint32_t parentId;
};

// In registration order, parents before their children; a console class of
// the game (PlayerData) is known here by its name. Classes that join the
// program later add their line in their parent's place.
constexpr ConsoleType_s kTypes[] = {
    {"SimObject", 0x43540001, kRootId},        {"Array", 0x43540002, 0x43540001},
    {"FileObject", 0x43540003, 0x43540001},    {"GameState", 0x43540004, 0x43540001},
    {"PlayerData", 0x4354000E, 0x43540001},    {"SQLiteObject", 0x43540005, 0x43540001},
    {"ScriptObject", 0x43540006, 0x43540001},  {"SimDataBlock", 0x43540007, 0x43540001},
    {"SimSet", 0x43540008, 0x43540001},        {"SimGroup", 0x43540009, 0x43540008},
    {"t2dSceneGraph", 0x4354000A, 0x43540008}, {"TCPObject", 0x4354000B, 0x43540001},
    {"HTTPObject", 0x4354000C, 0x4354000B},    {"t2dSceneObject", 0x4354000D, 0x43540001},
};
constexpr std::size_t kTypeCount = std::size(kTypes);

qvl::TypeRecord_s g_rootRecord;
qvl::TypeRecord_s g_records[kTypeCount];

// Registers every record when made and unregisters them at exit.
struct Registrations_s {
  Registrations_s() {
    qvl::registerRootClass(&g_rootRecord, qvl::ClassKey_s{0, kRootId});
    for (std::size_t i = 0; i < kTypeCount; ++i) {
      qvl::registerChildClass(&g_records[i], qvl::ClassKey_s{0, kTypes[i].id},
                              qvl::ClassKey_s{0, kTypes[i].parentId});
    }
  }
  ~Registrations_s() {
    for (std::size_t i = kTypeCount; i-- > 0;) qvl::unregisterClass(&g_records[i]);
    qvl::unregisterClass(&g_rootRecord);
  }
};

}  // namespace

namespace ConsoleTypeRecords {

void registerAll() {
  static Registrations_s registrations;
}

const qvl::TypeRecord_s& root() {
  return g_rootRecord;
}

const qvl::TypeRecord_s* find(const char* className) {
  for (std::size_t i = 0; i < kTypeCount; ++i) {
    if (std::strcmp(kTypes[i].name, className) == 0) return &g_records[i];
  }
  return nullptr;
}

const qvl::TypeRecord_s& of(const SimObject* object) {
  for (ConsoleClass* cls = object ? object->getClassRep() : nullptr; cls; cls = cls->getParent()) {
    if (!cls->getClassName()) continue;
    if (const qvl::TypeRecord_s* record = find(cls->getClassName())) return *record;
  }
  return g_rootRecord;
}

}  // namespace ConsoleTypeRecords
