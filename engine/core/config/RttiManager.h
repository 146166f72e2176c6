#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"

namespace qvl {

// The run-time type record of one registered class, in static storage. Zero
// until the registry numbers the class tree: then index is the class's place
// in a depth-first numbering (the first root is 1) and descendants the number
// of classes below it.
struct TypeRecord_s {
  uint16_t index;
  uint16_t descendants;
};

// Identifies a class to the registry; only id takes part in lookups and it
// must be unique to the class.
struct ClassKey_s {
  uint32_t reserved;
  uint32_t id;

  bool operator==(const ClassKey_s& other) const { return id == other.id; }
};

// True when the class of record lies in the subtree of the class of record
// of: the same class or one below it. Two loads, a subtraction and one
// unsigned comparison, with no walk up the tree.
inline bool isTypeOf(const TypeRecord_s& record, const TypeRecord_s& of) {
  return static_cast<uint32_t>(record.index) - static_cast<uint32_t>(of.index) <=
         static_cast<uint32_t>(of.descendants);
}

// The is-a test on an object of a registered class: such classes report
// their record through the virtual operation GetTypeRecord (and its index
// through GetTypeIndex), which a subclass that does not register inherits.
template <class T>
bool isA(const T* object, const TypeRecord_s& of) {
  return object != nullptr && isTypeOf(*object->GetTypeRecord(), of);
}

// The class registry: classes register before the program's main function,
// and BuildTree numbers their records once at start-up.
class RttiManager_c {
 public:
  virtual ~RttiManager_c() = default;

  virtual void RegisterChild(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey) = 0;
  virtual void RegisterRoot(TypeRecord_s* record, ClassKey_s key) = 0;
  virtual void Unregister(TypeRecord_s* record) = 0;
  virtual void BuildTree() = 0;
};

class RttiManagerImpl_c : public RttiManager_c {
 public:
  void RegisterChild(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey) override;
  void RegisterRoot(TypeRecord_s* record, ClassKey_s key) override;
  void Unregister(TypeRecord_s* record) override;
  void BuildTree() override;

 private:
  // A class's children form a list through m_childLinks, in registration
  // order, so that the table's values stay plain records.
  struct ClassEntry_s {
    TypeRecord_s* record = nullptr;
    int32_t firstChild = -1;  // index into m_childLinks, -1 for none
    int32_t lastChild = -1;
    bool numbered = false;  // while BuildTree runs
  };
  struct ChildLink_s {
    ClassKey_s key;
    int32_t next;  // -1 at the end of the list
  };
  // The id already is a unique constant, so it serves as the hash.
  struct ClassKeyHash_s {
    static uint32_t Hash(const ClassKey_s& key) { return key.id; }
  };
  using ClassTable_t = THashTable_c<ClassKey_s, ClassEntry_s, ClassKeyHash_s>;

  void Number(ClassEntry_s& entry);

  ClassTable_t m_classes;
  Vector_c<ChildLink_s> m_childLinks;
  Vector_c<ClassKey_s> m_roots;  // in registration order
  int32_t m_counter = 0;
};

// The registry, created on first use; null once it has been destroyed.
RttiManager_c* getRttiManager();
// Destroys the registry for good: later registrations do nothing.
void destroyRttiManager();

void registerRootClass(TypeRecord_s* record, ClassKey_s key);
void registerChildClass(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey);
void unregisterClass(TypeRecord_s* record);

// Registers a class for the lifetime of a static object: a class with a type
// record defines one of these next to the record, and it unregisters at exit.
class TypeRegistration_c {
 public:
  TypeRegistration_c(TypeRecord_s* record, ClassKey_s key) : m_record(record) {
    registerRootClass(record, key);
  }
  TypeRegistration_c(TypeRecord_s* record, ClassKey_s key, ClassKey_s parentKey)
      : m_record(record) {
    registerChildClass(record, key, parentKey);
  }
  ~TypeRegistration_c() { unregisterClass(m_record); }

  TypeRegistration_c(const TypeRegistration_c&) = delete;
  TypeRegistration_c& operator=(const TypeRegistration_c&) = delete;

 private:
  TypeRecord_s* m_record;
};

}  // namespace qvl
