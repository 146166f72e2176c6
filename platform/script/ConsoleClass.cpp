/*
 * Keeps the table of console class records and builds it on demand. Adding a record only stores it
 * and marks the table as not built; initialize then interns names, finds namespaces, numbers the
 * classes and runs each record's setup once. Lookups by name and getAll call initialize first, so
 * they see records added since the last build.
 */
#include "platform/script/ConsoleClass.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/script/Namespace.h"

namespace {

struct ClassRegistry {
  std::vector<ConsoleClass*> records;  // in registration order
  std::unordered_map<StringTableEntry, ConsoleClass*> byName;
  bool initialized = false;
  uint32_t generation = 1;
};

ClassRegistry& classRegistry() {
  static ClassRegistry* instance = new ClassRegistry;  // lives to the end of the process
  return *instance;
}

}  // namespace

// The record whose setup is running, which is how the static addField knows its class. It is null
// outside set-up, and addField then ignores the field.
ConsoleClass* ConsoleClass::s_settingUp = nullptr;

namespace Con::detail {
const char* fieldText(int32_t value) {
  return Con::getIntArg(value);
}
const char* fieldText(float value) {
  return Con::getFloatArg(value);
}
const char* fieldText(bool value) {
  return value ? "1" : "0";
}
}  // namespace Con::detail

// Only stores the pointers: the parent's record may be a static of another file that isn't
// constructed yet, so nothing may be read from it here.
ConsoleClass::ConsoleClass(const char* className, ConsoleClass* parent)
    : m_rawName(className), m_parent(parent) {}

void ConsoleClass::add(ConsoleClass* record) {
  ClassRegistry& reg = classRegistry();
  if (std::find(reg.records.begin(), reg.records.end(), record) != reg.records.end()) return;
  reg.records.push_back(record);
  reg.initialized = false;
  ++reg.generation;
}

ConsoleClass::~ConsoleClass() {
  ClassRegistry& reg = classRegistry();
  ++reg.generation;
  reg.records.erase(std::remove(reg.records.begin(), reg.records.end(), this), reg.records.end());
  if (m_className) {
    auto it = reg.byName.find(m_className);
    // Another record of the same name may have taken over the map entry, which must then stay.
    if (it != reg.byName.end() && it->second == this) reg.byName.erase(it);
  }
}

const ConsoleField_s* ConsoleClass::findField(StringTableEntry name) const {
  auto it = m_fieldIndex.find(name);
  return it == m_fieldIndex.end() ? nullptr : &m_fields[it->second];
}

void ConsoleClass::linkNamespace() {
  if (m_parent && m_parent->m_namespace) m_namespace->classLinkTo(m_parent->m_namespace);
}

void ConsoleClass::addField(const ConsoleField_s& field) {
  ConsoleClass* record = s_settingUp;
  // The first declaration of a name within a class wins; later ones are dropped.
  if (!record || !field.name || record->m_fieldIndex.count(field.name)) return;
  // The size before the push is the new field's position, 0 for the first. Positions stay right
  // when the vector reallocates, where pointers would not.
  record->m_fieldIndex.emplace(field.name, record->m_fields.size());
  record->m_fields.push_back(field);
}

void ConsoleClass::setupClass(ConsoleClass* record) {
  if (record->m_setUp) return;
  if (record->m_parent) setupClass(record->m_parent);
  // Marked before setup runs, so a later build doesn't declare the fields again.
  record->m_setUp = true;
  ConsoleClass* previous = s_settingUp;
  s_settingUp = record;
  record->setup();
  s_settingUp = previous;
}

void ConsoleClass::initialize() {
  ClassRegistry& reg = classRegistry();
  if (reg.initialized) return;
  // Set first, so a find or getAll made during a class's setup returns from here instead of
  // starting a second build.
  reg.initialized = true;
  for (ConsoleClass* record : reg.records) {
    // On a rebuild, records named earlier keep their name and namespace. This loop finishes before
    // any setup runs, because linkNamespace needs the parent's namespace.
    if (!record->m_className) {
      record->m_className = StringTable::insert(record->m_rawName);
      record->m_namespace = Namespace::find(record->m_className);
    }
    reg.byName[record->m_className] = record;
  }
  // Depth-first numbering, children in name order, so that a subclass's id
  // lies in its ancestors' id ranges (isA is two comparisons).
  std::unordered_map<const ConsoleClass*, std::vector<ConsoleClass*>> children;
  std::vector<ConsoleClass*> roots;
  for (ConsoleClass* record : reg.records) {
    // A record whose parent isn't in the table is numbered as a root, so it still gets an id.
    bool parentKnown = record->m_parent && std::find(reg.records.begin(), reg.records.end(),
                                                     record->m_parent) != reg.records.end();
    if (parentKnown)
      children[record->m_parent].push_back(record);
    else
      roots.push_back(record);
  }
  auto byName = [](const ConsoleClass* a, const ConsoleClass* b) {
    // Compares the text, not the interned pointers, so the order doesn't depend on addresses.
    return std::string_view(a->m_className) < std::string_view(b->m_className);
  };
  std::sort(roots.begin(), roots.end(), byName);
  int32_t nextId = 0;
  // Example: A has children B and C, and B has child D. The ids are A 0, B 1, D 2, C 3, and the
  // subtree sizes A 4, B 2, D 1, C 1. B's range is 1 to 2, so D is a B and C is not.
  std::function<void(ConsoleClass*)> number = [&](ConsoleClass* record) {
    record->m_classId = nextId++;
    auto it = children.find(record);
    if (it != children.end()) {
      std::sort(it->second.begin(), it->second.end(), byName);
      for (ConsoleClass* child : it->second) number(child);
    }
    record->m_subtreeSize = nextId - record->m_classId;
  };
  for (ConsoleClass* root : roots) number(root);
  for (ConsoleClass* record : reg.records) setupClass(record);
}

uint32_t ConsoleClass::getGeneration() {
  return classRegistry().generation;
}

bool ConsoleClass::isInitialized() {
  return classRegistry().initialized;
}

ConsoleClass* ConsoleClass::find(std::string_view className) {
  initialize();
  StringTableEntry name = StringTable::lookup(className);
  if (!name) return nullptr;
  ClassRegistry& reg = classRegistry();
  auto it = reg.byName.find(name);
  return it == reg.byName.end() ? nullptr : it->second;
}

// Null means either an unknown class name or a failed allocation.
SimObject* ConsoleClass::createObject(std::string_view className) {
  ConsoleClass* record = find(className);
  return record ? record->create() : nullptr;
}

// Returns a copy in registration order, so later additions don't disturb a caller's loop.
std::vector<ConsoleClass*> ConsoleClass::getAll() {
  initialize();
  return classRegistry().records;
}
