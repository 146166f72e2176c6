#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
  struct ClassEntry_s {
    uint32_t id = 0;
    TypeRecord_s* record = nullptr;
    std::vector<uint32_t> children;  // ids, in registration order
    bool live = true;
    bool numbered = false;
  };

  // The entry of id, created (with a null record) when there is none.
  ClassEntry_s& Entry(uint32_t id);
  void Number(ClassEntry_s& entry);

  // Entries in the order they were first named; erased entries stay as dead
  // places so that indices in m_byId remain valid.
  std::vector<ClassEntry_s> m_classes;
  std::unordered_map<uint32_t, size_t> m_byId;
  std::vector<uint32_t> m_roots;  // ids, in registration order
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
