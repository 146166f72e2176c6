// The simulation's base object.
//
// A SimObject gets an id and an optional name when it registers with the
// simulation, is found by id, name or path while registered, carries the
// persistent fields of its class and dynamic fields of its own, and has a
// console namespace through which its methods are found.
//
// Ownership: a registered object is deleted with deleteObject (directly, by
// its group, or at simulation shutdown). deleteObject from inside a call on
// the object itself (a console method or script callback running on it)
// unregisters it at once (it is no longer found and takes no further calls)
// and frees it when that call returns. An object deleted from inside its own onAdd
// does not stay registered: registerObject returns false and the caller keeps
// the object, as with any failed registration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/ConsoleClass.h"
#include "platform/script/DynamicFields.h"
#include "platform/script/ScriptValue.h"
#include "platform/script/SimMemberships.h"
#include "platform/script/StringTable.h"

class Namespace;
class SimSet;
class SimGroup;
class SimObjectRefBase;

using SimObjectId = uint32_t;

class SimObject {
 public:
  static TConsoleClass<SimObject> s_classRep;
  static ConsoleClass* staticClassRep() { return &s_classRep; }
  virtual ConsoleClass* getClassRep() const { return &s_classRep; }
  static void initPersistFields();

  SimObject();
  virtual ~SimObject();
  SimObject(const SimObject&) = delete;
  SimObject& operator=(const SimObject&) = delete;

  // --- Registration --------------------------------------------------------
  // Gives the object an id (the next free one, or `id`) and a name, enters it
  // in the dictionaries and calls onAdd. False when it is registered already,
  // the id is taken, onAdd fails or the simulation is shutting down; the
  // object is then not registered.
  bool registerObject();
  bool registerObject(const char* name);
  bool registerObject(SimObjectId id);
  bool registerObject(const char* name, SimObjectId id);
  // Calls onRemove, leaves every set and group, drops pending events, leaves the dictionaries.
  void unregisterObject();
  // Unregisters and frees the object (freed only once a call running on it returns).
  void deleteObject();

  bool isProperlyAdded() const { return (m_flags & Added) != 0; }
  bool isDeleteRequested() const { return (m_flags & DeleteRequested) != 0; }

  // Class hooks: onAdd sets the namespace to the class's; onRemove does nothing.
  virtual bool onAdd();
  virtual void onRemove();

  // --- Identity ------------------------------------------------------------
  SimObjectId getId() const { return m_id; }
  // The id as decimal text (stable while the object lives).
  const char* getIdString() const { return m_idText; }
  StringTableEntry getName() const { return m_name; }
  // Renames the object (null or empty removes the name).
  void assignName(const char* name);
  SimGroup* getGroup() const { return m_group; }
  const char* getClassName() const;
  bool isMemberOfClass(std::string_view className) const;

  // --- Namespaces ----------------------------------------------------------
  Namespace* getNamespace() const { return m_namespace; }
  void setNamespace(Namespace* ns) { m_namespace = ns; }
  // True when a method of that name is found through the object's namespace.
  bool isMethod(const char* name) const;

  // --- Fields --------------------------------------------------------------
  // Persistent field first, then dynamic field. `array` (may be null) is the
  // element index of a persistent field, or appended to a dynamic field's name.
  const char* getDataField(StringTableEntry slotName, const char* array) const;
  void setDataField(StringTableEntry slotName, const char* array, const char* value);
  const char* getDataField(std::string_view slotName) const;
  void setDataField(std::string_view slotName, const char* value);
  // Dynamic fields only (setting the empty text removes the field). A field keeps the value
  // it was given: a number stays a number until its text is asked for.
  const char* getDynamicField(StringTableEntry name) const;
  void setDynamicField(StringTableEntry name, const char* value);
  // The field's value, or null when there is none.
  const script::Value* findDynamicField(StringTableEntry name) const;
  void setDynamicField(StringTableEntry name, const script::Value& value);
  // The dynamic fields sorted by name (without regard to case).
  std::vector<std::pair<StringTableEntry, std::string>> getDynamicFields() const;

  // --- Calls on the object -------------------------------------------------
  // While locked the object is not freed; a deletion requested meanwhile
  // happens at the last unlock.
  void lock() { ++m_lockCount; }
  void unlock();

  // --- Persistent fields of every object -----------------------------------
  StringTableEntry m_internalName = nullptr;
  bool m_canSaveDynamicFields = true;

 private:
  friend class SimSet;
  friend class SimGroup;
  friend class SimObjectRefBase;
  friend struct SimInternals;

  enum Flag_e : uint32_t {
    Added = 1u << 0,
    Adding = 1u << 1,
    Removing = 1u << 2,
    DeleteRequested = 1u << 3,
    Destroying = 1u << 4,
  };

  bool finishRegistration(const char* name, SimObjectId id);
  void destroyNow();
  void clearReferences();

  SimObjectId m_id = 0;
  char m_idText[12] = "0";
  uint32_t m_pendingEvents = 0;
  StringTableEntry m_name = nullptr;
  uint32_t m_flags = 0;
  uint32_t m_lockCount = 0;
  Namespace* m_namespace = nullptr;
  SimGroup* m_group = nullptr;
  // Every set holding the object (its group included) and the object's slot in it.
  using Membership_s = SimMemberships::Entry_s;
  SimMemberships m_sets;
  std::unique_ptr<DynamicFields> m_dynamicFields;
  SimObjectRefBase* m_references = nullptr;
};

namespace Con {
// Calls the method argv[0] on the object; argv[1] is set to the object's id.
// The empty text when the object is not registered or has no such method.
const char* execute(SimObject* object, int argc, const char** argv);

// Calls a method on an object with text arguments.
template <typename... Args>
const char* executef(SimObject* object, const char* method, const Args&... args) {
  const char* argv[] = {method, "", detail::argText(args)...};
  return execute(object, static_cast<int>(sizeof...(Args) + 2), argv);
}
}  // namespace Con

namespace Con::detail {
template <typename T>
T* castTo(SimObject* object) {
  if (!object || !object->getClassRep()->isA(T::staticClassRep())) return nullptr;
  return static_cast<T*>(object);
}
}  // namespace Con::detail

// A reference to an object that turns null when the object is destroyed.
class SimObjectRefBase {
 public:
  SimObjectRefBase() = default;
  explicit SimObjectRefBase(SimObject* object) { attach(object); }
  SimObjectRefBase(const SimObjectRefBase& other) { attach(other.m_object); }
  SimObjectRefBase& operator=(const SimObjectRefBase& other) {
    if (this != &other) reset(other.m_object);
    return *this;
  }
  ~SimObjectRefBase() { detach(); }

  void reset(SimObject* object = nullptr) {
    if (object == m_object) return;
    detach();
    attach(object);
  }
  SimObject* getObject() const { return m_object; }

 private:
  friend class SimObject;
  void attach(SimObject* object);
  void detach();

  SimObject* m_object = nullptr;
  SimObjectRefBase* m_prev = nullptr;
  SimObjectRefBase* m_next = nullptr;
};

template <typename T>
class SimObjectPtr : public SimObjectRefBase {
 public:
  SimObjectPtr() = default;
  SimObjectPtr(T* object) : SimObjectRefBase(object) {}  // NOLINT: implicit like a pointer
  SimObjectPtr& operator=(T* object) {
    reset(object);
    return *this;
  }
  T* get() const { return static_cast<T*>(getObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT
  bool isNull() const { return getObject() == nullptr; }
};
