#include "platform/script/Console.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/script/AsciiCase.h"
#include "platform/script/Namespace.h"

namespace Con {

namespace {

struct GroupState {
  std::deque<ConsoleGroup_s> groups;  // stable addresses: entries point at their group
  const ConsoleGroup_s* current = nullptr;
};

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

NamespaceEntry* add(const char* nsName, const char* name, NamespaceEntry::Kind_e kind,
                    void (*callback)(), const char* usage, int minArgs, int maxArgs) {
  if (!name || !*name) return nullptr;
  NamespaceEntry* entry = namespaceFor(nsName)->addCommand(StringTable::insert(name), kind,
                                                           callback, usage, minArgs, maxArgs);
  entry->m_group = currentGroup();
  return entry;
}

ScriptInterpreter g_interpreter = nullptr;

// The return buffer: a ring of result blocks. A block never straddles the end.
constexpr std::size_t kRingSize = 512 * 1024;

struct ReturnRing {
  std::unique_ptr<char[]> ring{new char[kRingSize]};
  std::size_t next = 0;
  // Results bigger than a quarter of the ring, the last few of them.
  std::unique_ptr<char[]> large[4];
  std::size_t nextLarge = 0;
};

ReturnRing& returnRing() {
  static thread_local ReturnRing ring;
  return ring;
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

void beginGroup(const char* name, const char* description) {
  GroupState& state = groupState();
  StringTableEntry interned = StringTable::insert(name ? name : "");
  for (ConsoleGroup_s& group : state.groups) {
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

int32_t toInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float toFloat(const char* text) {
  if (!text) return 0.0f;
  return static_cast<float>(std::strtod(text, nullptr));
}

bool toBool(const char* text) {
  if (!text) return false;
  if (StringTable::equalNoCase(text, "true")) return true;
  return toFloat(text) != 0.0f;
}

const char* getIntArg(int32_t value) {
  char* out = allocateReturnBuffer(16);
  std::snprintf(out, 16, "%d", value);
  return out;
}

const char* getFloatArg(double value) {
  char* out = allocateReturnBuffer(32);
  std::snprintf(out, 32, "%g", value);
  return out;
}

const char* getBoolArg(bool value) {
  return value ? "1" : "0";
}

char* allocateReturnBuffer(std::size_t size) {
  ReturnRing& ring = returnRing();
  if (size == 0) size = 1;
  if (size > kRingSize / 4) {
    std::unique_ptr<char[]>& slot = ring.large[ring.nextLarge];
    ring.nextLarge = (ring.nextLarge + 1) % 4;
    slot.reset(new char[size]);
    slot[0] = '\0';
    return slot.get();
  }
  size = (size + 7) & ~std::size_t(7);
  if (ring.next + size > kRingSize) ring.next = 0;
  char* out = ring.ring.get() + ring.next;
  ring.next += size;
  out[0] = '\0';
  return out;
}

const char* copyToReturnBuffer(std::string_view text) {
  char* out = allocateReturnBuffer(text.size() + 1);
  if (!text.empty()) std::memmove(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

bool matchPattern(std::string_view pattern, std::string_view text) {
  // Iterative match with backtracking to the last '*': linear in practice, no recursion.
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void FileEntries::install() {
  if (m_installed) return;
  m_installed = true;
  for (const Step* step = m_first; step; step = step->m_next) step->m_add();
}

void FileEntries::append(Step* step) {
  if (m_last)
    m_last->m_next = step;
  else
    m_first = step;
  m_last = step;
}

void setScriptInterpreter(ScriptInterpreter interpreter) {
  g_interpreter = interpreter;
}
ScriptInterpreter getScriptInterpreter() {
  return g_interpreter;
}

}  // namespace Con
