// Console classes: the record through which the console knows a class that
// scripts may instantiate.
//
// Each class has one static record naming the class and its parent's record;
// it creates instances and sets the class up: it links the class's namespace
// under its parent's and declares the class's persistent fields. The records
// are entered in the class table by their file's register function (see
// CONSOLE_FILE); the table (ids, set-up) is built by ConsoleClass::initialize,
// which the simulation's start runs and which runs again after a new entry.
//
//   class GameState : public SimObject {
//     DECLARE_CONSOLE_CLASS(GameState, SimObject);
//   };
//   CONSOLE_FILE(Con::registerGameState);              // in the .cpp
//   IMPLEMENT_CONSOLE_CLASS(GameState, SimObject);
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

class Namespace;

// Types of persistent fields.
enum class FieldType_e : uint8_t {
  Int,     // int32_t
  Float,   // float
  Bool,    // bool
  String,  // StringTableEntry: interned text
  Text,    // std::string
};

// One persistent field: a member of the class read and written as text.
struct ConsoleField_s {
  StringTableEntry name = nullptr;
  FieldType_e type = FieldType_e::Int;
  int elementCount = 1;
  // Reads element `index` (checked by the caller) as text (return buffer or stable storage).
  const char* (*get)(const SimObject* object, int index) = nullptr;
  void (*set)(SimObject* object, int index, const char* value) = nullptr;
  const char* doc = "";
};

namespace Con::detail {
template <typename T>
struct MemberTraits;
template <typename C, typename M>
struct MemberTraits<M C::*> {
  using Class = C;
  using Member = M;
};
template <typename M>
struct FieldElement {
  using Type = M;
  static constexpr int count = 1;
};
template <typename M, std::size_t N>
struct FieldElement<M[N]> {
  using Type = M;
  static constexpr int count = static_cast<int>(N);
};
const char* fieldText(int32_t value);
const char* fieldText(float value);
const char* fieldText(bool value);
inline const char* fieldText(StringTableEntry value) {
  return value ? value : "";
}
inline const char* fieldText(const std::string& value) {
  return value.c_str();
}
inline void fieldRead(int32_t& out, const char* text) {
  out = Con::toInt(text);
}
inline void fieldRead(float& out, const char* text) {
  out = Con::toFloat(text);
}
inline void fieldRead(bool& out, const char* text) {
  out = Con::toBool(text);
}
inline void fieldRead(StringTableEntry& out, const char* text) {
  out = StringTable::insert(text);
}
inline void fieldRead(std::string& out, const char* text) {
  out = text;
}
template <typename M>
constexpr FieldType_e fieldType() {
  if constexpr (std::is_same_v<M, int32_t>)
    return FieldType_e::Int;
  else if constexpr (std::is_same_v<M, float>)
    return FieldType_e::Float;
  else if constexpr (std::is_same_v<M, bool>)
    return FieldType_e::Bool;
  else if constexpr (std::is_same_v<M, StringTableEntry>)
    return FieldType_e::String;
  else {
    static_assert(std::is_same_v<M, std::string>, "unsupported persistent field type");
    return FieldType_e::Text;
  }
}
}  // namespace Con::detail

class ConsoleClass {
 public:
  ConsoleClass(const char* className, ConsoleClass* parent);
  virtual ~ConsoleClass();
  ConsoleClass(const ConsoleClass&) = delete;
  ConsoleClass& operator=(const ConsoleClass&) = delete;

  // A new instance, not registered; null when the allocation fails.
  virtual SimObject* create() const = 0;
  // Links the namespace under the parent's and declares the persistent fields.
  virtual void setup() = 0;

  // -1 until the class table is built.
  int32_t getClassId() const { return m_classId; }
  StringTableEntry getClassName() const { return m_className; }
  ConsoleClass* getParent() const { return m_parent; }
  Namespace* getNamespace() const { return m_namespace; }
  // True when this class is `other` or derives from it.
  bool isA(const ConsoleClass* other) const {
    return other && m_classId >= other->m_classId &&
           m_classId < other->m_classId + other->m_subtreeSize && other->m_classId >= 0;
  }

  const std::vector<ConsoleField_s>& getFields() const { return m_fields; }
  // The persistent field of that (interned) name, or null.
  const ConsoleField_s* findField(StringTableEntry name) const;

  // Builds the class table: interns the names, numbers the classes depth-first
  // (children in name order) and sets up every class not set up yet, parents
  // first. Safe to call again.
  static void initialize();
  static bool isInitialized();
  // Enters a record in the class table (a record entered already stays as it is).
  static void add(ConsoleClass* record);
  static ConsoleClass* find(std::string_view className);
  // Changes whenever a record enters or leaves the class table, so that a record found by
  // name may be kept while it stays the same.
  static uint32_t getGeneration();
  // A new instance of the named class, or null.
  static SimObject* createObject(std::string_view className);
  static std::vector<ConsoleClass*> getAll();

  // --- Used by set-up (initPersistFields) --------------------------------
  // Declares a persistent field of the class being set up:
  //   addField<&ScriptObject::m_className>("class");
  template <auto Member>
  static void addField(const char* name, const char* doc = "");
  static void addField(const ConsoleField_s& field);

 protected:
  // The record's namespace link: called by setup before the fields.
  void linkNamespace();

 private:
  static void setupClass(ConsoleClass* record);
  static ConsoleClass* s_settingUp;

  const char* m_rawName;
  StringTableEntry m_className = nullptr;
  ConsoleClass* m_parent;
  Namespace* m_namespace = nullptr;
  int32_t m_classId = -1;
  int32_t m_subtreeSize = 0;
  bool m_setUp = false;
  std::vector<ConsoleField_s> m_fields;
  std::unordered_map<StringTableEntry, std::size_t> m_fieldIndex;
};

// The record of a concrete class T (T::initPersistFields declares its fields).
template <typename T>
class TConsoleClass : public ConsoleClass {
 public:
  using ConsoleClass::ConsoleClass;
  SimObject* create() const override { return new (std::nothrow) T; }
  void setup() override {
    linkNamespace();
    T::initPersistFields();
  }
};

template <auto Member>
void ConsoleClass::addField(const char* name, const char* doc) {
  using Traits = Con::detail::MemberTraits<decltype(Member)>;
  using C = typename Traits::Class;
  using Element = Con::detail::FieldElement<typename Traits::Member>;
  using E = typename Element::Type;
  ConsoleField_s field;
  field.name = StringTable::insert(name);
  field.type = Con::detail::fieldType<E>();
  field.elementCount = Element::count;
  field.doc = doc ? doc : "";
  field.get = [](const SimObject* object, int index) -> const char* {
    const C* typed = static_cast<const C*>(object);
    if constexpr (Element::count == 1) {
      (void)index;
      return Con::detail::fieldText(typed->*Member);
    } else {
      return Con::detail::fieldText((typed->*Member)[index]);
    }
  };
  field.set = [](SimObject* object, int index, const char* value) {
    C* typed = static_cast<C*>(object);
    if constexpr (Element::count == 1) {
      (void)index;
      Con::detail::fieldRead(typed->*Member, value);
    } else {
      Con::detail::fieldRead((typed->*Member)[index], value);
    }
  };
  addField(field);
}

// In the class body: the record and the accessors.
#define DECLARE_CONSOLE_CLASS(T, ParentT)      \
 public:                                       \
  using Parent = ParentT;                      \
  static TConsoleClass<T> s_classRep;          \
  static ConsoleClass* staticClassRep() {      \
    return &s_classRep;                        \
  }                                            \
  ConsoleClass* getClassRep() const override { \
    return &s_classRep;                        \
  }                                            \
                                               \
 private:

// In one .cpp file, after its CONSOLE_FILE: the record's definition, entered
// in the class table by the file's register function.
#define IMPLEMENT_CONSOLE_CLASS(T, ParentT)                 \
  TConsoleClass<T> T::s_classRep(#T, &ParentT::s_classRep); \
  CONSOLE_FILE_STEP(VORSK_CON_CAT(cclassStep_, T), ConsoleClass::add(&T::s_classRep))
