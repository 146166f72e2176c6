/*
 * Registers native callbacks and script handlers as named commands in namespaces, and calls global
 * ones by name with text arguments. FileEntries::install runs a file's steps in the order they
 * were linked. A step that opens a group sets the shared current group, and the addCommand
 * overloads put that group on each entry they make, so the order of steps decides which group a
 * command gets.
 */
#include "platform/script/Console.h"

#include <deque>

#include "platform/script/Namespace.h"

namespace Con {

namespace {

struct GroupState {
  std::deque<ConsoleGroup_s> groups;  // stable addresses: entries point at their group
  const ConsoleGroup_s* current = nullptr;
};

// Allocated on first use and not deleted, so the group pointers held by entries and returned by
// getGroups stay valid until the process ends.
GroupState& groupState() {
  static GroupState* state = new GroupState;
  return *state;
}

const ConsoleGroup_s* currentGroup() {
  return groupState().current;
}

Namespace* namespaceFor(const char* nsName) {
  if (!nsName || !*nsName) return Namespace::global();
  return Namespace::find(StringTable::insert(nsName));
}

// The callback's real signature is lost in the cast to void (*)(), so kind is the only record of
// it and must match the overload that did the cast.
NamespaceEntry* add(const char* nsName, const char* name, NamespaceEntry::Kind_e kind,
                    void (*callback)(), const char* usage, int minArgs, int maxArgs) {
  if (!name || !*name) return nullptr;
  NamespaceEntry* entry = namespaceFor(nsName)->addCommand(StringTable::insert(name), kind,
                                                           callback, usage, minArgs, maxArgs);
  entry->m_group = currentGroup();
  return entry;
}

}  // namespace

NamespaceEntry* addCommand(const char* nsName, const char* name, StringCallback cb,
                           const char* usage, int minArgs, int maxArgs) {
  return add(nsName, name, NamespaceEntry::TextCall, reinterpret_cast<void (*)()>(cb), usage,
             minArgs, maxArgs);
}
NamespaceEntry* addCommand(const char* nsName, const char* name, IntCallback cb, const char* usage,
                           int minArgs, int maxArgs) {
  return add(nsName, name, NamespaceEntry::IntCall, reinterpret_cast<void (*)()>(cb), usage,
             minArgs, maxArgs);
}
NamespaceEntry* addCommand(const char* nsName, const char* name, FloatCallback cb,
                           const char* usage, int minArgs, int maxArgs) {
  return add(nsName, name, NamespaceEntry::FloatCall, reinterpret_cast<void (*)()>(cb), usage,
             minArgs, maxArgs);
}
NamespaceEntry* addCommand(const char* nsName, const char* name, BoolCallback cb, const char* usage,
                           int minArgs, int maxArgs) {
  return add(nsName, name, NamespaceEntry::BoolCall, reinterpret_cast<void (*)()>(cb), usage,
             minArgs, maxArgs);
}
NamespaceEntry* addCommand(const char* nsName, const char* name, VoidCallback cb, const char* usage,
                           int minArgs, int maxArgs) {
  return add(nsName, name, NamespaceEntry::VoidCall, reinterpret_cast<void (*)()>(cb), usage,
             minArgs, maxArgs);
}

NamespaceEntry* addScriptHandler(const char* nsName, const char* name, ScriptHandler handler) {
  if (!name || !*name || !handler) return nullptr;
  return namespaceFor(nsName)->addScriptHandler(StringTable::insert(name), std::move(handler));
}

// Reopening a group reuses its record, and an empty description then keeps the earlier text.
// Groups don't nest: a second begin replaces the current group, and the next endGroup leaves none.
void beginGroup(const char* name, const char* description) {
  GroupState& state = groupState();
  StringTableEntry interned = StringTable::insert(name ? name : "");
  for (ConsoleGroup_s& group : state.groups) {
    // Interned names are equal exactly when their pointers are.
    if (group.name == interned) {
      if (description && *description) group.description = description;
      state.current = &group;
      return;
    }
  }
  state.groups.push_back({interned, description ? description : ""});
  state.current = &state.groups.back();
}

void endGroup(const char* name) {
  (void)name;
  groupState().current = nullptr;
}

std::vector<const ConsoleGroup_s*> getGroups() {
  std::vector<const ConsoleGroup_s*> out;
  for (const ConsoleGroup_s& group : groupState().groups) out.push_back(&group);
  return out;
}

// argc counts the function name too: executef("f", "a") arrives here with argc 2. Registration
// interns each name, so a name the string table lacks can't be a registered function.
const char* execute(int argc, const char** argv) {
  if (argc < 1 || !argv || !argv[0]) return "";
  StringTableEntry name = StringTable::lookup(argv[0]);
  if (!name) return "";
  NamespaceEntry* entry = Namespace::global()->lookupLocal(name);
  if (!entry) return "";
  return entry->call(nullptr, argc, argv).toText();
}

bool isFunction(const char* name) {
  if (!name) return false;
  StringTableEntry interned = StringTable::lookup(name);
  return interned && Namespace::global()->lookupLocal(interned) != nullptr;
}

void FileEntries::install() {
  if (m_installed) return;
  // Set before the walk, so a step that gets back here finds the work claimed and adds nothing
  // twice.
  m_installed = true;
  for (const Step* step = m_first; step; step = step->m_next) step->m_add();
}

// Runs from Step's constructor during static initialization; the constinit list is ready before
// then. Steps are linked, not owned, so they must outlive the list's use.
void FileEntries::append(Step* step) {
  if (m_last)
    m_last->m_next = step;
  else
    m_first = step;
  m_last = step;
}

}  // namespace Con
