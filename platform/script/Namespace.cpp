/*
 * Keeps the tables through which the console finds and runs functions. Namespaces are created on
 * first use and recorded in one registry; each maps names to entries and may have a parent, which
 * lookup falls back to. Every add function fills a NamespaceEntry and hands it to install, and
 * NamespaceEntry::call later picks the callback by the entry's kind. Changes to entries or parent
 * links raise s_generation, so that cached lookups can be told to be stale.
 */
#include "platform/script/Namespace.h"

#include <algorithm>
#include <cstdio>

#include "platform/script/ConsoleText.h"

namespace {

struct NamespaceRegistry {
  // Keyed by the string table's pointer, not by the text, so a name has to come from StringTable
  // to be found.
  std::unordered_map<StringTableEntry, Namespace*> byName;
  // Creation order, and also the global namespace, which has no name and so is missing from
  // byName.
  std::vector<Namespace*> all;
};

NamespaceRegistry& registry() {
  static NamespaceRegistry* instance = new NamespaceRegistry;  // lives to the end of the process
  return *instance;
}

}  // namespace

uint32_t Namespace::s_generation = 1;

namespace {

Con::ScriptInterpreter g_interpreter = nullptr;

}  // namespace

void Con::setScriptInterpreter(ScriptInterpreter interpreter) {
  g_interpreter = interpreter;
}
Con::ScriptInterpreter Con::getScriptInterpreter() {
  return g_interpreter;
}

Con::ResultKind_e NamespaceEntry::resultKind() const {
  switch (m_kind) {
    case IntCall:
      return Con::ResultKind_e::Int;
    case FloatCall:
      return Con::ResultKind_e::Float;
    case BoolCall:
      return Con::ResultKind_e::Bool;
    case VoidCall:
      return Con::ResultKind_e::None;
    default:
      return Con::ResultKind_e::Text;
  }
}

const char* CallResult_s::toText() const {
  switch (kind) {
    case Con::ResultKind_e::Text:
      return text ? text : "";
    case Con::ResultKind_e::Int:
      return Con::getIntArg(intValue);
    case Con::ResultKind_e::Float:
      return Con::getFloatArg(floatValue);
    case Con::ResultKind_e::Bool:
      return Con::getBoolArg(boolValue);
    case Con::ResultKind_e::None:
      break;
  }
  return "";
}

// A refusal leaves called false, and toText then gives the empty text. With a minimum of 2 and a
// maximum of 3, argc 4 is refused before any callback runs; a maximum of 0 lifts the upper limit.
CallResult_s NamespaceEntry::call(SimObject* thisObject, int argc, const char** argv) {
  CallResult_s result;
  if (!acceptsArgCount(argc)) return result;
  result.kind = resultKind();
  switch (m_kind) {
    case ScriptCode: {
      Con::ScriptInterpreter interpreter = Con::getScriptInterpreter();
      if (!interpreter || !m_code) return result;
      result.text = interpreter(*this, thisObject, argc, argv);
      break;
    }
    case ScriptNative:
      // The handler returns a temporary std::string that dies at the end of this statement, so its
      // text must be copied to outlive the call.
      result.text = Con::copyToReturnBuffer(m_handler(thisObject, argc, argv));
      break;
    case TextCall:
      result.text = m_textCallback(thisObject, argc, argv);
      break;
    case IntCall:
      result.intValue = m_intCallback(thisObject, argc, argv);
      break;
    case FloatCall:
      result.floatValue = m_floatCallback(thisObject, argc, argv);
      break;
    case BoolCall:
      result.boolValue = m_boolCallback(thisObject, argc, argv);
      break;
    case VoidCall:
      m_voidCallback(thisObject, argc, argv);
      break;
  }
  result.called = true;
  return result;
}

// Created once, on the first call, and listed in the registry by hand because find never makes a
// nameless namespace.
Namespace* Namespace::global() {
  static Namespace* ns = [] {
    Namespace* created = new Namespace(nullptr);
    registry().all.push_back(created);
    return created;
  }();
  return ns;
}

Namespace* Namespace::find(StringTableEntry name) {
  if (!name || !*name) return global();
  NamespaceRegistry& reg = registry();
  auto it = reg.byName.find(name);
  if (it != reg.byName.end()) return it->second;
  Namespace* ns = new Namespace(name);
  reg.byName.emplace(name, ns);
  reg.all.push_back(ns);
  return ns;
}

Namespace* Namespace::findExisting(StringTableEntry name) {
  if (!name || !*name) return global();
  NamespaceRegistry& reg = registry();
  auto it = reg.byName.find(name);
  return it == reg.byName.end() ? nullptr : it->second;
}

// Links are counted so that several users can share one parent: two successful calls with the same
// parent need two unlinkClass calls before it is cleared. Only the first link changes what lookup
// finds, so only that one raises the generation.
bool Namespace::classLinkTo(Namespace* parent) {
  if (!parent || parent == this) return false;
  if (m_parent == parent) {
    ++m_parentLinks;
    return true;
  }
  if (m_parent) return false;
  // If B already has A as its parent, linking A to B walks B, then A, and stops here. Without this
  // check lookup could loop forever on a missing name.
  for (Namespace* walk = parent; walk; walk = walk->m_parent) {
    if (walk == this) return false;  // would make a cycle
  }
  m_parent = parent;
  m_parentLinks = 1;
  ++s_generation;
  return true;
}

bool Namespace::unlinkClass(Namespace* parent) {
  if (!parent || m_parent != parent) return false;
  if (--m_parentLinks == 0) {
    m_parent = nullptr;
    ++s_generation;
  }
  return true;
}

// The nearest namespace wins, so an entry here hides one of the same name in a parent.
NamespaceEntry* Namespace::lookup(StringTableEntry name) const {
  for (const Namespace* ns = this; ns; ns = ns->m_parent) {
    auto it = ns->m_entries.find(name);
    if (it != ns->m_entries.end()) return it->second;
  }
  return nullptr;
}

NamespaceEntry* Namespace::lookupLocal(StringTableEntry name) const {
  auto it = m_entries.find(name);
  return it == m_entries.end() ? nullptr : it->second;
}

NamespaceEntry* Namespace::install(std::unique_ptr<NamespaceEntry> entry) {
  NamespaceEntry* raw = entry.get();
  raw->m_namespace = this;
  auto it = m_entries.find(raw->m_name);
  if (it != m_entries.end()) {
    // A replacement takes over the old entry's place in m_order, so redefining a function does not
    // move it in getEntries.
    std::replace(m_order.begin(), m_order.end(), it->second, raw);
    it->second = raw;
  } else {
    m_entries.emplace(raw->m_name, raw);
    m_order.push_back(raw);
  }
  // m_storage owns the entries, while m_entries and m_order hold plain pointers. Nothing is taken
  // out of it, which keeps pointers to replaced or removed entries valid.
  m_storage.push_back(std::move(entry));
  ++s_generation;
  return raw;
}

NamespaceEntry* Namespace::addFunction(StringTableEntry name, CodeBlock* code,
                                       uint32_t functionOffset, const char* usage) {
  auto entry = std::make_unique<NamespaceEntry>();
  entry->m_name = name;
  entry->m_kind = NamespaceEntry::ScriptCode;
  entry->m_code = code;
  entry->m_functionOffset = functionOffset;
  entry->m_usage = usage ? usage : "";
  return install(std::move(entry));
}

NamespaceEntry* Namespace::addScriptHandler(StringTableEntry name, Con::ScriptHandler handler) {
  auto entry = std::make_unique<NamespaceEntry>();
  entry->m_name = name;
  entry->m_kind = NamespaceEntry::ScriptNative;
  entry->m_handler = std::move(handler);
  return install(std::move(entry));
}

// The callback arrives as a bare function pointer and is cast back to the type its kind names. The
// kind must match the function's real signature, since call invokes it through that type.
NamespaceEntry* Namespace::addCommand(StringTableEntry name, NamespaceEntry::Kind_e kind,
                                      void (*callback)(), const char* usage, int minArgs,
                                      int maxArgs) {
  auto entry = std::make_unique<NamespaceEntry>();
  entry->m_name = name;
  entry->m_kind = kind;
  entry->m_usage = usage ? usage : "";
  entry->m_minArgs = minArgs;
  entry->m_maxArgs = maxArgs;
  switch (kind) {
    case NamespaceEntry::TextCall:
      entry->m_textCallback = reinterpret_cast<Con::StringCallback>(callback);
      break;
    case NamespaceEntry::IntCall:
      entry->m_intCallback = reinterpret_cast<Con::IntCallback>(callback);
      break;
    case NamespaceEntry::FloatCall:
      entry->m_floatCallback = reinterpret_cast<Con::FloatCallback>(callback);
      break;
    case NamespaceEntry::BoolCall:
      entry->m_boolCallback = reinterpret_cast<Con::BoolCallback>(callback);
      break;
    case NamespaceEntry::VoidCall:
      entry->m_voidCallback = reinterpret_cast<Con::VoidCallback>(callback);
      break;
    // The script kinds have no native callback: the new entry is discarded and nothing is
    // installed.
    default:
      return nullptr;
  }
  return install(std::move(entry));
}

void Namespace::removeFunctionsOf(const CodeBlock* code) {
  if (!code) return;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second->m_kind == NamespaceEntry::ScriptCode && it->second->m_code == code) {
      // Dropped from m_order while the iterator still gives the entry's pointer; erase then
      // returns the next valid position, so the loop must not advance again.
      m_order.erase(std::find(m_order.begin(), m_order.end(), it->second));
      it = m_entries.erase(it);
      ++s_generation;
    } else {
      ++it;
    }
  }
}

bool Namespace::removeEntry(StringTableEntry name) {
  auto it = m_entries.find(name);
  if (it == m_entries.end()) return false;
  // m_entries and m_order hold the same entries, so both have to lose it, and the find here always
  // succeeds.
  m_order.erase(std::find(m_order.begin(), m_order.end(), it->second));
  m_entries.erase(it);
  ++s_generation;
  return true;
}

std::vector<NamespaceEntry*> Namespace::getEntries() const {
  return m_order;
}

std::vector<Namespace*> Namespace::getAll() {
  // Makes sure the global namespace is in the list even when nobody has asked for it yet.
  global();
  return registry().all;
}

void Namespace::removeFunctionsOfAll(const CodeBlock* code) {
  for (Namespace* ns : getAll()) ns->removeFunctionsOf(code);
}
