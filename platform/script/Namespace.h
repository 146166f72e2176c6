// Console namespaces and their entries.
//
// A namespace holds the functions or methods of one name: the global
// namespace holds the global functions, each console class has one, and script
// objects link namespaces of their own (object name, "class", "superclass")
// into a chain that ends in their console class's namespace. A method is found
// by walking the chain from the object's namespace to the root.
//
// An entry is a script body, a C++ handler standing for one, or a native
// callback of one of the result kinds below; NamespaceEntry::call is the one
// way any of them runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/script/StringTable.h"

class CodeBlock;  // a compiled script (owned by the script language)
class Namespace;
class NamespaceEntry;
class SimObject;

namespace Con {

// Callbacks of native console functions and methods (object is null for functions).
using StringCallback = const char* (*)(SimObject* object, int argc, const char** argv);
using IntCallback = int32_t (*)(SimObject* object, int argc, const char** argv);
using FloatCallback = float (*)(SimObject* object, int argc, const char** argv);
using BoolCallback = bool (*)(SimObject* object, int argc, const char** argv);
using VoidCallback = void (*)(SimObject* object, int argc, const char** argv);

// A handler written in C++ that stands where a script body would (it behaves
// like a script function: no argument-count limits, its result is copied).
using ScriptHandler = std::function<std::string(SimObject* object, int argc, const char** argv)>;

enum class ResultKind_e : uint8_t { Text, Int, Float, Bool, None };

// A console group: a heading with a description under which functions are listed.
struct ConsoleGroup_s {
  StringTableEntry name;
  const char* description;
};

// The interpreter hook: runs a compiled script body (entry kind ScriptCode). Installed by the
// script language; while none is installed such entries return the empty text.
using ScriptInterpreter = const char* (*)(NamespaceEntry& entry, SimObject* thisObject, int argc,
                                          const char** argv);
void setScriptInterpreter(ScriptInterpreter interpreter);
ScriptInterpreter getScriptInterpreter();

}  // namespace Con

// What a call through an entry gave, in the type the entry's callback returns.
// A text result (a native text callback's, or a script body's or handler's in
// the return buffer) stays valid as the return buffer's results do.
struct CallResult_s {
  bool called = false;  // false: the call was refused and nothing ran
  Con::ResultKind_e kind = Con::ResultKind_e::None;
  union {
    const char* text = nullptr;
    int32_t intValue;
    float floatValue;
    bool boolValue;
  };

  // The result as the console's text ("%d", "%g", "1"/"0"); the empty text
  // when there is none.
  const char* toText() const;
};

// One function or method of a namespace.
class NamespaceEntry {
 public:
  enum Kind_e : uint8_t {
    ScriptCode,    // compiled script body: m_code and m_functionOffset, run by the interpreter hook
    ScriptNative,  // C++ handler standing where a script body would be
    TextCall,
    IntCall,
    FloatCall,
    BoolCall,
    VoidCall,
  };

  Namespace* m_namespace = nullptr;
  StringTableEntry m_name = nullptr;
  Kind_e m_kind = ScriptCode;
  const char* m_usage = "";
  int m_minArgs = 0;
  int m_maxArgs = 0;  // 0: no limit
  const Con::ConsoleGroup_s* m_group = nullptr;

  union {
    Con::StringCallback m_textCallback;
    Con::IntCallback m_intCallback;
    Con::FloatCallback m_floatCallback;
    Con::BoolCallback m_boolCallback;
    Con::VoidCallback m_voidCallback;
  };
  CodeBlock* m_code = nullptr;
  uint32_t m_functionOffset = 0;
  Con::ScriptHandler m_handler;

  NamespaceEntry() : m_textCallback(nullptr) {}

  bool isScript() const { return m_kind == ScriptCode || m_kind == ScriptNative; }
  Con::ResultKind_e resultKind() const;
  // True when a native entry takes that many console arguments (script entries take any).
  bool acceptsArgCount(int argc) const {
    return isScript() || (argc >= m_minArgs && (m_maxArgs == 0 || argc <= m_maxArgs));
  }

  // Calls the entry with the console's arguments (argv[0] the name; argv[1]
  // the object's id for a method, thisObject null for a function). Refused,
  // without running, when the argument count is outside the entry's limits or
  // a script body has no interpreter to run it. Locking the object for the
  // call is the caller's part.
  CallResult_s call(SimObject* thisObject, int argc, const char** argv);
};

class Namespace {
 public:
  // The namespace of global functions (no name, no parent).
  static Namespace* global();
  // The namespace of that name, created on first use; the empty name or null is the global one.
  static Namespace* find(StringTableEntry name);
  static Namespace* find(std::string_view name) { return find(StringTable::insert(name)); }
  // The namespace of that name when it exists, else null.
  static Namespace* findExisting(StringTableEntry name);

  StringTableEntry getName() const { return m_name; }
  Namespace* getParent() const { return m_parent; }

  // Makes `parent` this namespace's parent. Succeeds when this namespace has no
  // parent yet or already has that parent (the link is counted); fails when it
  // has another parent or when the link would make a cycle.
  bool classLinkTo(Namespace* parent);
  // Drops one counted link to `parent`; the last one clears the parent.
  bool unlinkClass(Namespace* parent);

  // The entry of that name here or in a parent namespace, or null.
  NamespaceEntry* lookup(StringTableEntry name) const;
  // The entry of that name in this namespace only, or null.
  NamespaceEntry* lookupLocal(StringTableEntry name) const;

  // Adds or replaces an entry. A replaced entry stays allocated (it may be
  // running), it is only no longer found.
  NamespaceEntry* addFunction(StringTableEntry name, CodeBlock* code, uint32_t functionOffset,
                              const char* usage = "");
  NamespaceEntry* addScriptHandler(StringTableEntry name, Con::ScriptHandler handler);
  NamespaceEntry* addCommand(StringTableEntry name, NamespaceEntry::Kind_e kind, void (*callback)(),
                             const char* usage, int minArgs, int maxArgs);
  // Removes this namespace's script entries that run the given code block.
  void removeFunctionsOf(const CodeBlock* code);
  // Removes this namespace's entry of that name.
  bool removeEntry(StringTableEntry name);

  // This namespace's own entries in the order they were added.
  std::vector<NamespaceEntry*> getEntries() const;

  // A counter that changes whenever a lookup could find something else (an
  // entry added or removed, a parent linked or unlinked): callers may cache
  // lookups and check the counter.
  static uint32_t getGeneration() { return s_generation; }

  // Every namespace that exists, in creation order.
  static std::vector<Namespace*> getAll();
  // Removes code-block entries of every namespace (when a code block unloads).
  static void removeFunctionsOfAll(const CodeBlock* code);

 private:
  explicit Namespace(StringTableEntry name) : m_name(name) {}
  NamespaceEntry* install(std::unique_ptr<NamespaceEntry> entry);

  static uint32_t s_generation;

  StringTableEntry m_name;
  Namespace* m_parent = nullptr;
  uint32_t m_parentLinks = 0;
  std::unordered_map<StringTableEntry, NamespaceEntry*> m_entries;
  std::vector<NamespaceEntry*> m_order;                    // current entries, in add order
  std::vector<std::unique_ptr<NamespaceEntry>> m_storage;  // every entry ever added
};
