/*
 * Runs the life of a simulation object and gives access by text to its fields and methods.
 * Registration assigns an id, enters the object in the dictionaries and calls onAdd; unregistering
 * calls onRemove, leaves the sets and takes the object out again. The flags tell which of these
 * steps is running, and the lock count how many calls are in progress on the object. deleteObject
 * relies on both: when the object cannot be freed yet it leaves a request, which registration,
 * unregistration or the last unlock settles. Field access tries the persistent fields of the class
 * before the object's own dynamic ones.
 */
#include "platform/script/SimObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/script/AsciiCase.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/Namespace.h"
#include "platform/script/SimDataBlock.h"
#include "platform/script/SimInternals.h"
#include "platform/script/SimSet.h"

CONSOLE_FILE(Con::registerSimObject);

TConsoleClass<SimObject> SimObject::s_classRep("SimObject", nullptr);
CONSOLE_FILE_STEP(simObjectClassStep, ConsoleClass::add(&SimObject::s_classRep));

void SimObject::initPersistFields() {
  ConsoleClass::addField<&SimObject::m_canSaveDynamicFields>("canSaveDynamicFields");
  ConsoleClass::addField<&SimObject::m_internalName>("internalName");
}

SimObject::SimObject() = default;

SimObject::~SimObject() {
  // An object freed while registered (by its owner's plain delete) leaves the simulation first.
  if (m_flags & Added) unregisterObject();
  // An unregistered object may still be listed in sets.
  while (!m_sets.empty()) m_sets.back().set->removeMember(this);
  // Catches references attached during removal, and those to an object deleted without destroyNow.
  // One left in the list would go on pointing at freed memory.
  clearReferences();
}

bool SimObject::registerObject() {
  return finishRegistration(nullptr, 0);
}
bool SimObject::registerObject(const char* name) {
  return finishRegistration(name, 0);
}
bool SimObject::registerObject(SimObjectId id) {
  return finishRegistration(nullptr, id);
}
bool SimObject::registerObject(const char* name, SimObjectId id) {
  return finishRegistration(name, id);
}

bool SimObject::finishRegistration(const char* name, SimObjectId id) {
  // Also refuses a nested call made from inside onAdd or onRemove.
  if (m_flags & (Added | Adding | Removing | Destroying)) return false;
  if (SimInternals::isShuttingDown()) return false;
  Sim::init();
  if (id == 0) {
    // Data blocks are told apart when the id is drawn. An id of 0 means that none was given, so it
    // cannot be asked for.
    id = SimInternals::allocateId(getClassRep()->isA(SimDataBlock::staticClassRep()));
    if (id == 0) return false;
  } else if (!SimInternals::isIdFree(id)) {
    return false;
  }
  // The largest id, 4294967295, has ten digits, so it fits the eleven bytes offered to to_chars
  // and leaves the twelfth for the terminator.
  m_id = id;
  *std::to_chars(m_idText, m_idText + sizeof(m_idText) - 1, id).ptr = '\0';
  // Without a new name, one set by assignName before registration is kept; an empty name becomes
  // null.
  m_name = (name && *name) ? StringTable::insert(name) : (m_name && *m_name ? m_name : nullptr);
  // An older request is dropped, so that the check after onAdd sees only one made while onAdd ran.
  m_flags &= ~DeleteRequested;
  m_flags |= Added | Adding;
  SimInternals::insert(this);

  // Counts as a call on the object, so a nested Con::execute inside onAdd cannot bring the count
  // to zero when it unlocks.
  ++m_lockCount;
  bool ok = onAdd();
  --m_lockCount;

  if (ok && (m_flags & DeleteRequested)) {
    // Deleted from inside its own onAdd: take it out again; the caller keeps it.
    unregisterObject();
    // Adding is cleared only now: while it was set, unregisterObject left the object alive in
    // spite of the request.
    m_flags &= ~(Adding | DeleteRequested);
    return false;
  }
  m_flags &= ~(Adding | DeleteRequested);
  if (!ok) {
    // onRemove is not called after a failed onAdd, so an override that returns false has to undo
    // its own work first.
    SimInternals::remove(this);
    m_flags &= ~Added;
    m_id = 0;
    std::snprintf(m_idText, sizeof(m_idText), "0");
    return false;
  }
  return true;
}

void SimObject::unregisterObject() {
  // Makes a repeated call harmless, such as one from inside onRemove.
  if (!(m_flags & Added) || (m_flags & Removing)) return;
  m_flags |= Removing;
  ++m_lockCount;
  onRemove();
  --m_lockCount;
  // Leave every set, the group last.
  while (!m_sets.empty()) {
    // removeMember erases the membership from m_sets, which is what ends the loop.
    SimSet* set = m_sets.back().set;
    set->removeMember(this);
  }
  m_group = nullptr;
  SimInternals::cancelEventsOf(this);
  SimInternals::remove(this);
  m_flags &= ~(Added | Removing);
  m_namespace = nullptr;
  // With Destroying set, destroyNow is the caller and does the delete itself; with Adding set, the
  // object stays with the caller of registerObject; with a lock held, the last unlock frees it.
  // Otherwise the object is gone when this method returns.
  if ((m_flags & DeleteRequested) && m_lockCount == 0 && !(m_flags & (Destroying | Adding))) {
    destroyNow();  // deleted from inside its own onRemove
  }
}

// Called from a method run by Con::execute, this finds a lock count of 1 and only unregisters; the
// unlock after the method then reaches 0 and frees the object.
void SimObject::deleteObject() {
  if (m_flags & (DeleteRequested | Destroying)) return;
  m_flags |= DeleteRequested;
  if (m_flags & (Adding | Removing)) return;  // finished by registration or unregistration
  if (m_lockCount == 0) {
    destroyNow();
    return;
  }
  // A call on the object is running: it leaves the simulation now and is
  // freed when the call returns.
  unregisterObject();
}

// Destroying is set first, so that neither unregisterObject nor an unlock during onRemove starts a
// second destruction. References are cleared before onRemove runs and already read null there.
void SimObject::destroyNow() {
  m_flags |= Destroying;
  clearReferences();
  // Done here and not left to the destructor, where the derived parts are gone and a derived
  // onRemove would no longer be reached.
  unregisterObject();
  delete this;
}

void SimObject::unlock() {
  if (m_lockCount > 0) --m_lockCount;
  if (m_lockCount == 0 && (m_flags & DeleteRequested) &&
      !(m_flags & (Adding | Removing | Destroying))) {
    destroyNow();
  }
}

bool SimObject::onAdd() {
  // When an override leaves this out, the namespace stays null, and isMethod and Con::execute fall
  // back to that of the class.
  m_namespace = getClassRep()->getNamespace();
  return true;
}

void SimObject::onRemove() {}

void SimObject::assignName(const char* name) {
  StringTableEntry newName = (name && *name) ? StringTable::insert(name) : nullptr;
  if (newName == m_name) return;
  StringTableEntry oldName = m_name;
  m_name = newName;
  // An unregistered object only stores the name; registration enters it in the dictionary later.
  if (m_flags & Added) SimInternals::rename(this, oldName, newName);
}

const char* SimObject::getClassName() const {
  return getClassRep()->getClassName();
}

bool SimObject::isMemberOfClass(std::string_view className) const {
  for (const ConsoleClass* record = getClassRep(); record; record = record->getParent()) {
    const char* name = record->getClassName();
    if (name && StringTable::equalNoCase(name, className)) return true;
  }
  return false;
}

bool SimObject::isMethod(const char* name) const {
  if (!name) return false;
  // A text that was never interned cannot name a method, so it is looked up and not inserted.
  StringTableEntry interned = StringTable::lookup(name);
  Namespace* ns = m_namespace ? m_namespace : getClassRep()->getNamespace();
  return interned && ns && ns->lookup(interned);
}

const char* Con::execute(SimObject* object, int argc, const char** argv) {
  if (!object || argc < 2 || !argv || !argv[0]) return "";
  if (!object->isProperlyAdded()) return "";
  StringTableEntry name = StringTable::lookup(argv[0]);
  if (!name) return "";
  Namespace* ns = object->getNamespace();
  if (!ns) ns = object->getClassRep()->getNamespace();
  NamespaceEntry* entry = ns ? ns->lookup(name) : nullptr;
  if (!entry) return "";
  // Overwrites the caller's array, which is why at least two entries are required; executef puts
  // an empty text there as a placeholder.
  argv[1] = object->getIdString();
  object->lock();
  const char* result = entry->call(object, argc, argv).toText();
  // The object's deletion at the unlock may free what the result points into.
  if (object->isDeleteRequested()) result = copyToReturnBuffer(result);
  object->unlock();
  return result;
}

namespace {

// The name of a dynamic field with an array index: name followed by the index text.
StringTableEntry arrayName(StringTableEntry slotName, const char* array) {
  // The name "ammo" with the array text "2" becomes the single field name "ammo2".
  if (!array || !*array) return slotName;
  std::string full(slotName);
  full += array;
  return StringTable::insert(full);
}

// A persistent field's element index; -1 when it is not a valid index.
int elementIndex(const ConsoleField_s& field, const char* array) {
  // No index means element 0. Only digits pass, so "-1" and "1a" are refused; with four elements
  // "3" is the last valid index and "4" gives -1.
  if (!array || !*array) return 0;
  for (const char* c = array; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
  }
  int32_t index = Con::toInt(array);
  return (index >= 0 && index < field.elementCount) ? index : -1;
}

}  // namespace

const char* SimObject::getDataField(StringTableEntry slotName, const char* array) const {
  if (!slotName) return "";
  // A persistent field hides a dynamic one of the same name even when the index is bad: the read
  // then gives the empty text, and setDataField ignores the write.
  if (const ConsoleField_s* field = getClassRep()->findField(slotName)) {
    int index = elementIndex(*field, array);
    return index < 0 ? "" : field->get(this, index);
  }
  return getDynamicField(arrayName(slotName, array));
}

void SimObject::setDataField(StringTableEntry slotName, const char* array, const char* value) {
  if (!slotName) return;
  if (!value) value = "";
  if (const ConsoleField_s* field = getClassRep()->findField(slotName)) {
    int index = elementIndex(*field, array);
    if (index >= 0) field->set(this, index, value);
    return;
  }
  setDynamicField(arrayName(slotName, array), value);
}

const char* SimObject::getDataField(std::string_view slotName) const {
  // Reading does not intern an unknown name, while the matching setter does.
  StringTableEntry name = StringTable::lookup(slotName);
  return name ? getDataField(name, nullptr) : "";
}

void SimObject::setDataField(std::string_view slotName, const char* value) {
  if (slotName.empty()) return;
  setDataField(StringTable::insert(slotName), nullptr, value);
}

const script::Value* SimObject::findDynamicField(StringTableEntry name) const {
  return m_dynamicFields ? m_dynamicFields->Find(name) : nullptr;
}

const char* SimObject::getDynamicField(StringTableEntry name) const {
  const script::Value* value = findDynamicField(name);
  if (!value) return "";
  // Kept as text from now on, so that the pointer lives as long as the value.
  if (value->IsNumber()) const_cast<script::Value*>(value)->SetText(value->ToString());
  return value->CText(nullptr);
}

void SimObject::setDynamicField(StringTableEntry name, const char* value) {
  setDynamicField(name, script::Value(std::string_view(value ? value : "")));
}

void SimObject::setDynamicField(StringTableEntry name, const script::Value& value) {
  if (!name || !*name) return;
  // Removing a field never creates the table; it is made for the first value stored.
  if (!value.IsNumber() && value.TextIfText().empty()) {
    if (m_dynamicFields) m_dynamicFields->Erase(name);
    return;
  }
  if (!m_dynamicFields) m_dynamicFields = std::make_unique<DynamicFields>();
  script::Value& field = m_dynamicFields->FindOrCreate(name);
  if (!value.IsNumber()) {
    field = value;
  } else if (!std::isfinite(value.Number())) {
    field.SetText(value.ToString());  // "inf" and "nan" read back as the texts they are
  } else {
    field.SetNumber(value.Number() == 0 ? 0.0 : value.Number());  // -0 reads back as 0
  }
}

std::vector<std::pair<StringTableEntry, std::string>> SimObject::getDynamicFields() const {
  std::vector<std::pair<StringTableEntry, std::string>> out;
  if (!m_dynamicFields) return out;
  out.reserve(m_dynamicFields->Size());
  m_dynamicFields->ForEach([&out](StringTableEntry name, const script::Value& value) {
    // The texts are copies, so the caller may change the fields while going through the list.
    out.emplace_back(name, value.ToString());
  });
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return Con::compareNoCase(a.first, b.first) < 0; });
  return out;
}

void SimObject::clearReferences() {
  while (m_references) {
    SimObjectRefBase* ref = m_references;
    m_references = ref->m_next;
    // With a null object, the reference's own detach later returns at once and does not touch the
    // freed list.
    ref->m_object = nullptr;
    ref->m_prev = ref->m_next = nullptr;
  }
}

// Puts the reference at the head of the object's list. It must not be attached already, which is
// why reset detaches first.
void SimObjectRefBase::attach(SimObject* object) {
  m_object = object;
  if (!object) return;
  m_prev = nullptr;
  m_next = object->m_references;
  if (m_next) m_next->m_prev = this;
  object->m_references = this;
}

void SimObjectRefBase::detach() {
  if (!m_object) return;
  // No previous reference means this one is the head, so the object's own pointer has to move on.
  if (m_prev)
    m_prev->m_next = m_next;
  else
    m_object->m_references = m_next;
  if (m_next) m_next->m_prev = m_prev;
  m_object = nullptr;
  m_prev = m_next = nullptr;
}
