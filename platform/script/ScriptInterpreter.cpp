#include "platform/script/ScriptInterpreter.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/os/DebugLog.h"
#include "platform/os/Process.h"
#include "platform/script/AsciiCase.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/Namespace.h"
#include "platform/script/ScriptBuiltins.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptErrorReport.h"
#include "platform/script/Sim.h"
#include "platform/script/SimObject.h"
#include "platform/script/SimSet.h"
#include "platform/script/VariableMap.h"

namespace script {
namespace {

constexpr size_t kStackSize = 1 << 16;
// The stack's values are made as calls first reach them, this many at a time: the
// memory above stays untouched until a program runs that deep.
constexpr size_t kStackStep = 4096;
constexpr int kMaxCallDepth = 800;
constexpr uintptr_t kMaxStackBytes = 4 << 20;

// Ends a store whose operands are the top `count` stack entries, the stored
// value on top: a plain store pops them all, a keeping store (an assignment
// used as a value) leaves the value in their place. Returns the new top.
inline Value* EndStore(Value* sp, int count, bool keep) {
  if (!keep) {
    for (int i = 1; i <= count; ++i) sp[-i].SetEmpty();
    return sp - count;
  }
  sp[-count] = std::move(sp[-1]);
  for (int i = 2; i < count; ++i) sp[-i].SetEmpty();
  return sp - (count - 1);
}

// Ends the program after a script ran out of memory: a message on stderr, exit code 1.
// Nothing is cleaned up (the heap is full), only the standard streams are flushed.
[[noreturn]] void OutOfMemory(const CodeBlock& block, const uint32_t* pc) {
  uint32_t line = block.LineAt(static_cast<uint32_t>(pc - block.m_code.data()));
  std::fprintf(stderr, "vorsk: %s:%u: out of memory\n", block.m_fileName.c_str(), line);
  os::exitProcess(1);
}

// Blocks whose functions are in the namespaces live as long as the program.
std::vector<std::unique_ptr<CodeBlock>>& KeptBlocks() {
  static std::vector<std::unique_ptr<CodeBlock>> blocks;
  return blocks;
}

// A float from C++ as the number its shortest text reads as (0.1f is 0.1, not
// 0.10000000149011612), so that it prints and compares as the console's text of it.
double FloatNumber(float value) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double number = 0;
  std::from_chars(text, end, number);
  return number;
}

// The slots of a function's locals by name, for locals named at run time (a subscripted
// local such as %a[1] is %a1).
VariableMap<uint32_t>& SlotIndex(CodeBlock& block, uint32_t fnIndex) {
  VariableMap<uint32_t>& index = block.m_slotIndex[fnIndex];
  const FunctionInfo_s& f = block.m_functions[fnIndex];
  if (index.size() == 0) {
    for (uint32_t i = 0; i < f.slotCount; ++i)
      index.findOrCreate(block.m_strings[f.slotNames[i]]) = i;
  }
  return index;
}

uint32_t* FindSlot(CodeBlock& block, uint32_t fnIndex, std::string_view name) {
  return SlotIndex(block, fnIndex).find(name);
}

// The element number a subscript stands for, when it is a whole number an array holds
// (its text is then the number's digits, as the element's name has them).
inline bool ElementIndex(const Value& v, uint32_t& index) {
  if (!v.IsNumber()) return false;
  const double d = v.Number();
  if (!(d >= 0 && d < Con::kMaxElementIndex)) return false;
  index = static_cast<uint32_t>(d);
  return index == d;
}

// A name joined with one subscript, as the subscript instruction joins them: in the
// caller's buffer (kJoinSize bytes) when it fits, else in heap.
constexpr size_t kJoinSize = 256;
std::string_view JoinName(std::string_view base, const Value& subscript, char* joined,
                          std::string& heap) {
  char buf[kNumberTextSize];
  std::string_view index = subscript.Text(buf);
  if (base.size() + index.size() <= kJoinSize) {
    std::memcpy(joined, base.data(), base.size());
    std::memcpy(joined + base.size(), index.data(), index.size());
    return std::string_view(joined, base.size() + index.size());
  }
  heap.assign(base);
  heap.append(index);
  return heap;
}

// A frame's locals that are not among its function's slots (named at run time), and the
// array its subscripted locals reached last. No local is erased while its frame runs, so
// the array found for a name stays the one to use.
struct DynamicLocals_s {
  std::unique_ptr<VariableMap<Value>> map;
  uint32_t arrayName = 0;  // string index of the name the array belongs to
  VariableMap<Value>::Array_s* array = nullptr;

  VariableMap<Value>& Map() {
    if (!map) map = std::make_unique<VariableMap<Value>>();
    return *map;
  }
};

// A subscripted local's value, named by its base (a string of the block) and one
// subscript: a local of the function when one has that name, else a dynamic one (created
// when create is set).
Value* LocalElement(CodeBlock& block, uint32_t fnIndex, Value* slots, DynamicLocals_s& locals,
                    uint32_t baseIndex, const Value& subscript, bool create) {
  const std::string_view base = block.m_strings[baseIndex];
  uint32_t index;
  if (ElementIndex(subscript, index)) {
    VariableMap<uint32_t>& slotIndex = SlotIndex(block, fnIndex);
    if (slotIndex.hasElements()) {
      if (uint32_t* slot = slotIndex.findElement(base, index)) return &slots[*slot];
    }
    if (!locals.array || locals.arrayName != baseIndex) {
      locals.array = locals.map ? locals.map->findArray(base) : nullptr;
      if (!locals.array) {
        if (!create) return nullptr;
        locals.array = &locals.Map().findOrCreateArray(base);
      }
      locals.arrayName = baseIndex;
    }
    if (!create) return VariableMap<Value>::findElement(*locals.array, index);
    return &locals.map->findOrCreateElement(*locals.array, base, index);
  }
  char joined[kJoinSize];
  std::string heap;
  std::string_view name = JoinName(base, subscript, joined, heap);
  if (uint32_t* slot = SlotIndex(block, fnIndex).find(name)) return &slots[*slot];
  if (!create) return locals.map ? locals.map->find(name) : nullptr;
  return &locals.Map().findOrCreate(name);
}

// A subscripted global, named by a name of the block and one subscript (made when create
// is set).
Con::Variable* GlobalElement(CodeBlock& block, uint32_t base, const Value& subscript,
                             bool create) {
  const std::string& stem = block.m_strings[base];
  uint32_t index;
  if (ElementIndex(subscript, index)) {
    GlobalCache_s& c = block.m_globalCache[base];
    const uint32_t generation = Con::getVariableGeneration();
    Con::VariableArray* array = c.array;
    if (!array || c.arrayGeneration != generation) {
      array = Con::findVariableArray(stem, create);
      if (!array) return nullptr;
      c.array = array;
      c.arrayGeneration = generation;
    }
    if (Con::Variable* v = VariableMap<Con::Variable>::findElement(*array, index)) return v;
    return create ? Con::findOrCreateElement(*array, stem, index) : nullptr;
  }
  char joined[kJoinSize];
  std::string heap;
  std::string_view name = JoinName(stem, subscript, joined, heap);
  return create ? Con::findOrCreateVariable(name) : Con::findVariable(name);
}

// The global variable a name of the block stands for (made when create is set), or null.
Con::Variable* GlobalOf(CodeBlock& block, uint32_t name, bool create) {
  GlobalCache_s& c = block.m_globalCache[name];
  const uint32_t generation = Con::getVariableGeneration();
  if (c.variable && c.generation == generation) return c.variable;
  c.variable = create ? Con::findOrCreateVariable(block.m_strings[name])
                      : Con::findVariable(block.m_strings[name]);
  c.generation = generation;
  return c.variable;
}

// A global's value as a plain load gives it: bound numbers as numbers.
void LoadVariable(const Con::Variable* v, Value& out) {
  if (!v) {
    out.SetEmpty();
    return;
  }
  switch (v->getType()) {
    case Con::VariableType_e::Free:
      out = v->getValue();
      break;
    case Con::VariableType_e::Int:
      out.SetNumber(v->getInt());
      break;
    case Con::VariableType_e::Float:
      out.SetNumber(FloatNumber(v->getFloat()));
      break;
    case Con::VariableType_e::Bool:
      out.SetNumber(v->getBool() ? 1 : 0);
      break;
    case Con::VariableType_e::Text:
      out.SetText(v->getText());
      break;
  }
}

// An object under construction by "new": owned until it registers, then watched (a
// callback may delete it while its children are made).
struct Building_s {
  SimObject* pending = nullptr;
  SimObjectPtr<SimObject> live;
  std::string name;
  bool registered = false;
  SimObject* Object() const { return registered ? live.get() : pending; }
};

class Interpreter {
 public:
  Interpreter()
      : m_stack(static_cast<Value*>(::operator new(kStackSize * sizeof(Value)))),
        m_stackEnd(m_stack) {
    MakeRoom(kStackStep);
  }
  ~Interpreter() {
    for (Value* v = m_stack; v != m_stackEnd; ++v) v->~Value();
    ::operator delete(m_stack);
  }
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  Value Run(CodeBlock& block, uint32_t fnIndex, Value* base, uint32_t argc, bool noCalls);
  Value* Top() const { return m_sp; }
  static uint32_t FrameSize(const FunctionInfo_s& f) { return f.slotCount + f.maxStack + 8; }
  bool HasRoom(const Value* base, const FunctionInfo_s& f) {
    if (base < m_stack || base > m_stackEnd) return false;
    const size_t end = static_cast<size_t>(base - m_stack) + FrameSize(f);
    if (end > kStackSize) return false;
    if (end > static_cast<size_t>(m_stackEnd - m_stack)) MakeRoom(end);
    return true;
  }
  void SetTop(Value* sp) { m_sp = sp; }
  Value* Bottom() { return m_stack; }
  std::string Location() const {
    if (!m_callBlock) return std::string();
    uint32_t line =
        m_callBlock->LineAt(static_cast<uint32_t>(m_callPc - m_callBlock->m_code.data()));
    return m_callBlock->m_fileName + " (" + std::to_string(line) + ")";
  }

 private:
  static const char* Interned(CodeBlock& block, uint32_t index) {
    const char*& e = block.m_interned[index];
    if (!e) e = StringTable::insert(block.m_strings[index]);
    return e;
  }
  void Error(CodeBlock& block, const uint32_t* pc, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Scripts mostly work on one object at a time: the last one found is checked first.
  SimObject* Resolve(const Value& v) {
    if (v.IsNumber() && v.Number() == m_lastNumber) {
      SimObject* last = m_lastObject.getObject();
      // It may have left and registered again under another id.
      if (last && last->isProperlyAdded() && last->getId() == m_lastNumber) return last;
    }
    return ResolveSlow(v);
  }
  SimObject* ResolveSlow(const Value& v);
  static FieldCache_s& FieldOf(CodeBlock& block, SimObject* obj, uint32_t name) {
    FieldCache_s& c = block.m_fieldCache[name];
    const ConsoleClass* cls = obj->getClassRep();
    if (c.cls != cls) {
      c.cls = cls;
      c.field = cls->findField(Interned(block, name));
    }
    return c;
  }
  // A field of an object (none: the empty text): a persistent field's text, or the value a
  // dynamic field holds. out may be the value that named the object.
  static void LoadField(CodeBlock& block, SimObject* obj, uint32_t name, Value& out) {
    if (!obj) {
      out.SetEmpty();
      return;
    }
    const FieldCache_s& c = FieldOf(block, obj, name);
    if (c.field) {
      const char* text = c.field->get(obj, 0);
      out.SetText(text ? text : "");
    } else if (const Value* value = obj->findDynamicField(Interned(block, name))) {
      out = *value;
    } else {
      out.SetEmpty();
    }
  }
  static void StoreField(CodeBlock& block, SimObject* obj, uint32_t name, const Value& value) {
    if (!obj) return;
    const FieldCache_s& c = FieldOf(block, obj, name);
    if (c.field) {
      char buf[kNumberTextSize];
      c.field->set(obj, 0, value.CText(buf));
    } else {
      obj->setDynamicField(Interned(block, name), value);
    }
  }
  // Whether the script function a call site found last time is the one its lookup would
  // find now and its frame fits above top. Entries never change once installed, and
  // installing or removing one changes the generation.
  bool CanEnter(const CallCache_s& cache, const Value* top) const {
    return cache.callee && cache.generation == Namespace::getGeneration() &&
           static_cast<size_t>(m_stackEnd - top) >= cache.frameSize;
  }
  // The object of a method call when the method its call site found last is the one the
  // object's namespace gives, else null.
  SimObject* CachedMethodTarget(const CallCache_s& cache, const Value& target);
  Value CallSite(CodeBlock& block, uint32_t siteIndex, Value* args, const uint32_t* pc);
  Value Invoke(CodeBlock& block, const uint32_t* pc, NamespaceEntry* entry, BuiltinFn builtin,
               SimObject* object, Value* args, uint32_t argc);
  void NewBegin(CodeBlock& block, const uint32_t* pc, uint32_t classIndex, uint32_t flags,
                Value& name, Value& parent);
  void NewField(const char* field, const char* array, const Value& value);
  void NewRegister(CodeBlock& block, const uint32_t* pc);
  double NewEnd();

  // Makes the stack's first `count` values (at most the whole stack), a step more at
  // least.
  void MakeRoom(size_t count) {
    const size_t made = static_cast<size_t>(m_stackEnd - m_stack);
    const size_t target = std::min(std::max(made + kStackStep, count), kStackSize);
    for (size_t i = made; i < target; ++i) new (m_stack + i) Value();
    m_stackEnd = m_stack + target;
  }

  Value* const m_stack;  // kStackSize values' room; those below m_stackEnd are made
  Value* m_stackEnd;
  Value* m_sp = nullptr;
  int m_depth = 0;
  uintptr_t m_stackBase = 0;  // machine stack position of the outermost run
  std::vector<Building_s> m_building;
  SimObjectRefBase m_lastObject;  // turns null when the object is destroyed
  double m_lastNumber = -1;       // the id that found m_lastObject
  // The innermost call instruction running, for messages of the functions it calls.
  const CodeBlock* m_callBlock = nullptr;
  const uint32_t* m_callPc = nullptr;
};

Interpreter& TheInterpreter() {
  static Interpreter interpreter;
  return interpreter;
}

void Interpreter::Error(CodeBlock& block, const uint32_t* pc, const char* format, ...) {
  if (!os::debugLogEnabled()) return;
  char message[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  uint32_t line = block.LineAt(static_cast<uint32_t>(pc - block.m_code.data()));
  os::debugLogLine("%s (%u): %s", block.m_fileName.c_str(), line, message);
}

SimObject* Interpreter::ResolveSlow(const Value& v) {
  if (v.IsNumber()) {
    double d = v.Number();
    if (!(d >= 0 && d <= 4294967295.0)) return nullptr;
    SimObject* found = Sim::findObject(static_cast<SimObjectId>(d));
    if (found && found->getId() == d) {
      m_lastObject.reset(found);
      m_lastNumber = d;
    }
    return found;
  }
  std::string_view text = v.TextIfText();
  if (text.empty()) return nullptr;
  return Sim::findObject(text);
}

Value Interpreter::Invoke(CodeBlock& block, const uint32_t* pc, NamespaceEntry* entry,
                          BuiltinFn builtin, SimObject* object, Value* args, uint32_t argc) {
  const bool method = object != nullptr;
  // The console counts the name, and for methods the object, among the arguments.
  const int consoleArgc = static_cast<int>(argc) + 1;
  if (entry->m_kind == NamespaceEntry::ScriptCode && entry->m_code) {
    CodeBlock& callee = *entry->m_code;
    if (entry->m_functionOffset >= callee.m_functions.size()) return Value();
    const FunctionInfo_s& f = callee.m_functions[entry->m_functionOffset];
    if (!HasRoom(args + argc, f)) {
      Error(block, pc, "script call stack overflow calling '%s'", entry->m_name);
      return Value();
    }
    if (method) {
      args[0].SetNumber(object->getId());
      object->lock();
    }
    Value result = Run(callee, entry->m_functionOffset, args, argc, false);
    if (method) object->unlock();
    return result;
  }
  if (!entry->acceptsArgCount(consoleArgc)) {
    Error(block, pc, "%s: wrong number of arguments; usage: %s", entry->m_name, entry->m_usage);
    return Value();
  }
  if (method) object->lock();
  Value result;
  if (builtin) {
    BuiltinCall_s call;
    call.object = object;
    call.argc = static_cast<int>(argc) - (method ? 1 : 0);
    call.args = args + (method ? 1 : 0);
    builtin(call);
    result = std::move(call.result);
  } else {
    const char* argvInline[16];
    std::vector<const char*> argvHeap;
    const char** argv = argvInline;
    if (argc + 1 > 16) {
      argvHeap.resize(argc + 1);
      argv = argvHeap.data();
    }
    argv[0] = entry->m_name;
    // A method's object goes as its id's text, which the object keeps.
    if (method) argv[1] = object->getIdString();
    for (uint32_t i = method ? 1 : 0; i < argc; ++i) {
      if (args[i].IsNumber()) {
        char buf[kNumberTextSize];
        args[i].SetText(args[i].Text(buf));
      }
      argv[i + 1] = args[i].CText(nullptr);
    }
    const CallResult_s r = entry->call(object, consoleArgc, argv);
    switch (r.kind) {
      case Con::ResultKind_e::Int:
        result.SetNumber(r.intValue);
        break;
      case Con::ResultKind_e::Float:
        result.SetNumber(FloatNumber(r.floatValue));
        break;
      case Con::ResultKind_e::Bool:
        result.SetNumber(r.boolValue ? 1 : 0);
        break;
      case Con::ResultKind_e::Text:
        if (r.text && *r.text) result.SetText(r.text);
        break;
      case Con::ResultKind_e::None:
        break;
    }
  }
  if (method) object->unlock();
  return result;
}

SimObject* Interpreter::CachedMethodTarget(const CallCache_s& cache, const Value& target) {
  SimObject* object = Resolve(target);
  if (!object) return nullptr;
  const Namespace* key = object->getNamespace();
  if (!key) key = object->getClassRep()->getNamespace();
  return key == cache.key ? object : nullptr;
}

Value Interpreter::CallSite(CodeBlock& block, uint32_t siteIndex, Value* args, const uint32_t* pc) {
  const CallSite_s& site = block.m_calls[siteIndex];
  CallCache_s& cache = block.m_callCache[siteIndex];
  SimObject* object = nullptr;
  const Namespace* key = nullptr;
  if (site.kind == CallKind::Method) {
    object = Resolve(args[0]);
    if (!object) {
      const char* name = Interned(block, site.name);
      char buf[kNumberTextSize];
      std::string target(args[0].Text(buf));
      Error(block, pc, "unable to find object '%s' attempting to call method '%s'", target.c_str(),
            name);
      return Value();
    }
    key = object->getNamespace();
    if (!key) key = object->getClassRep()->getNamespace();
  }
  if (!cache.entry || cache.generation != Namespace::getGeneration() || cache.key != key) {
    const char* name = Interned(block, site.name);
    NamespaceEntry* entry = nullptr;
    switch (site.kind) {
      case CallKind::Function:
        entry = Namespace::global()->lookup(name);
        break;
      case CallKind::Namespace:
      case CallKind::Parent: {
        const char* nsName = Interned(block, site.nameSpace);
        Namespace* ns = site.nameSpace == 0 ? nullptr : Namespace::findExisting(nsName);
        if (ns && site.kind == CallKind::Parent) ns = ns->getParent();
        if (ns) entry = ns->lookup(name);
        break;
      }
      case CallKind::Method:
        if (key) entry = key->lookup(name);
        break;
    }
    if (!entry) {
      std::string called = name;
      if (site.kind == CallKind::Method)
        called = std::string(object->getClassName()) + "::" + name;
      else if (site.kind != CallKind::Function)
        called = block.m_strings[site.nameSpace] + "::" + name;
      ReportUnknownCall(site.kind == CallKind::Method ? "method" : "function", called,
                        block.m_fileName,
                        block.LineAt(static_cast<uint32_t>(pc - block.m_code.data())));
      return Value();
    }
    cache.entry = entry;
    cache.key = key;
    cache.generation = Namespace::getGeneration();
    cache.builtin = FindBuiltin(entry);
    cache.callee = nullptr;
    if (entry->m_kind == NamespaceEntry::ScriptCode && entry->m_code &&
        entry->m_functionOffset < entry->m_code->m_functions.size()) {
      cache.callee = entry->m_code;
      cache.function = entry->m_functionOffset;
      cache.frameSize = FrameSize(cache.callee->m_functions[cache.function]);
    }
  }
  return Invoke(block, pc, cache.entry, cache.builtin, object, args, site.argc);
}

void Interpreter::NewBegin(CodeBlock& block, const uint32_t* pc, uint32_t classIndex,
                           uint32_t flags, Value& name, Value& parent) {
  Building_s b;
  const std::string& className = block.m_strings[classIndex];
  ClassCache_s& cache = block.m_classCache[classIndex];
  const uint32_t generation = ConsoleClass::getGeneration();
  if (!cache.cls || cache.generation != generation) {
    cache.cls = ConsoleClass::find(className);
    cache.generation = generation;
  }
  SimObject* object = cache.cls ? cache.cls->create() : nullptr;
  char buf[kNumberTextSize];
  b.name = std::string(name.Text(buf));
  if (!object) {
    Error(block, pc, "unable to instantiate non-console class '%s'", className.c_str());
  } else if ((flags & kNewDatablock) && !object->isMemberOfClass("SimDataBlock")) {
    Error(block, pc, "'%s' is not a datablock class", className.c_str());
    delete object;
    object = nullptr;
  } else if (!parent.TextIfText().empty() || parent.IsNumber()) {
    SimObject* source = Resolve(parent);
    if (!source) {
      Error(block, pc, "unable to find copy source '%s'", std::string(parent.Text(buf)).c_str());
    } else {
      if (source->getClassRep() == object->getClassRep()) {
        for (const ConsoleField_s& f : object->getClassRep()->getFields()) {
          for (int i = 0; i < f.elementCount; ++i) {
            if (f.get && f.set) f.set(object, i, f.get(source, i));
          }
        }
      }
      for (const auto& field : source->getDynamicFields())
        object->setDynamicField(field.first, field.second.c_str());
    }
  }
  b.pending = object;
  m_building.push_back(std::move(b));
}

void Interpreter::NewField(const char* field, const char* array, const Value& value) {
  SimObject* object = m_building.empty() ? nullptr : m_building.back().Object();
  if (!object) return;
  // A dynamic field keeps the value as it is (a number stays a number), as an assignment
  // to the field does.
  if (!array && !object->getClassRep()->findField(field)) {
    object->setDynamicField(field, value);
    return;
  }
  char buf[kNumberTextSize];
  object->setDataField(field, array, value.CText(buf));
}

void Interpreter::NewRegister(CodeBlock& block, const uint32_t* pc) {
  if (m_building.empty()) return;
  Building_s& b = m_building.back();
  if (!b.pending || b.registered) return;
  SimObject* object = b.pending;
  b.pending = nullptr;
  if (!object->registerObject(b.name.empty() ? nullptr : b.name.c_str())) {
    Error(block, pc, "failed to register object of class '%s'", object->getClassName());
    delete object;
    return;
  }
  b.registered = true;
  b.live = object;
  // Every object made by a script belongs to a group: the group it is made in, else the
  // root group (a set it is made in lists it as well).
  SimObject* outer = m_building.size() >= 2 ? m_building[m_building.size() - 2].Object() : nullptr;
  if (SimGroup* group = Con::detail::castTo<SimGroup>(outer)) {
    group->addObject(object);
    return;
  }
  if (!object->getGroup()) {
    if (SimGroup* root = Sim::getRootGroup()) root->addObject(object);
  }
  if (SimSet* set = Con::detail::castTo<SimSet>(outer)) {
    if (b.live.get()) set->addObject(object);
  }
}

double Interpreter::NewEnd() {
  if (m_building.empty()) return 0;
  Building_s b = std::move(m_building.back());
  m_building.pop_back();
  if (!b.registered) {
    delete b.pending;
    return 0;
  }
  SimObject* object = b.live.get();
  return object ? object->getId() : 0;
}

Value Interpreter::Run(CodeBlock& block, uint32_t fnIndex, Value* base, uint32_t argc,
                       bool noCalls) {
  // Recursion is bounded in calls and in the machine stack it uses (calls through
  // console functions such as call() or eval() take more of it per level).
  char marker;
  const uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  if (m_depth == 0) m_stackBase = here;
  if (m_depth >= kMaxCallDepth || m_stackBase - here > kMaxStackBytes) {
    for (uint32_t i = 0; i < argc; ++i) base[i].SetEmpty();
    Error(block, block.m_code.data() + block.m_functions[fnIndex].codeStart,
          "script call stack overflow");
    return Value();
  }
  if (!block.m_prepared) block.Prepare();
  const FunctionInfo_s& f = block.m_functions[fnIndex];
  const uint32_t* const code = block.m_code.data();
  const double* const nums = block.m_numbers.data();
  const Value* const consts = block.m_constants.data();

  // Missing parameters are empty; extra arguments are dropped.
  for (uint32_t i = argc; i < f.slotCount; ++i) base[i].SetEmpty();
  for (uint32_t i = f.slotCount; i < argc; ++i) base[i].SetEmpty();
  Value* const slots = base;
  Value* sp = base + f.slotCount;
  const size_t buildingBase = m_building.size();
  DynamicLocals_s dynamicLocals;
  const CodeBlock* const savedCallBlock = m_callBlock;
  const uint32_t* const savedCallPc = m_callPc;
  ++m_depth;

  const uint32_t* pc = code + f.codeStart;
  Value result;
  char buf[kNumberTextSize];
  char buf2[kNumberTextSize];

#define NEXT(n) \
  pc += (n);    \
  goto* kLabels[*pc]
  static void* const kLabels[] = {
#define SCRIPT_OP_LABEL(name, a, b, c, pops, pushes) &&op_##name,
      SCRIPT_OPCODES(SCRIPT_OP_LABEL)
#undef SCRIPT_OP_LABEL
  };
  // Running out of memory anywhere below (a value, a variable, an object, a console
  // function) ends the program with the location of the instruction that asked.
  try {
    goto* kLabels[*pc];

  op_PushNum:
    (sp++)->SetNumber(nums[pc[1]]);
    NEXT(2);
  op_PushStr:
    *sp++ = consts[pc[1]];
    NEXT(2);
  op_PushEmpty:
    (sp++)->SetEmpty();
    NEXT(1);
  op_Pop:
    (--sp)->Discard();
    NEXT(1);
  op_Dup:
    sp[0] = sp[-1];
    ++sp;
    NEXT(1);
  op_Dup2:
    sp[0] = sp[-2];
    sp[1] = sp[-1];
    sp += 2;
    NEXT(1);
  op_LoadLocal:
    if (slots[pc[1]].IsNumber()) {
      (sp++)->SetNumber(slots[pc[1]].Number());
    } else {
      *sp++ = slots[pc[1]];
    }
    NEXT(2);
  op_LoadLocal2:
    for (int i = 1; i <= 2; ++i) {
      if (slots[pc[i]].IsNumber()) {
        (sp++)->SetNumber(slots[pc[i]].Number());
      } else {
        *sp++ = slots[pc[i]];
      }
    }
    NEXT(3);
  op_StoreLocal:
    if (sp[-1].IsNumber()) {
      slots[pc[1]].SetNumber((--sp)->Number());
    } else {
      slots[pc[1]] = std::move(*--sp);
    }
    NEXT(2);
  op_StoreLocalKeep:
    slots[pc[1]] = sp[-1];
    NEXT(2);
  op_AddLocalNum : {
    Value& v = slots[pc[1]];
    v.SetNumber(v.Number() + nums[pc[2]]);
    NEXT(3);
  }
  op_AppendLocal : {
    {
      Value piece = std::move(*--sp);
      Value& target = slots[pc[1]];
      static const char kSeparators[] = {'\0', ' ', '\t', '\n'};
      if (pc[2]) target.AppendChar(kSeparators[pc[2]]);
      target.Append(piece.Text(buf));
    }
    NEXT(3);
  }
  op_LoadGlobal:
    LoadVariable(GlobalOf(block, pc[1], false), *sp++);
    NEXT(2);
  op_StoreGlobal:
  op_StoreGlobalKeep : {
    if (Con::Variable* v = GlobalOf(block, pc[1], true)) v->setValue(sp[-1]);
    if (static_cast<Op>(*pc) == Op::StoreGlobal) (--sp)->SetEmpty();
    NEXT(2);
  }
  op_Subscript : {
    {
      // Names are short as a rule: they are joined in a buffer here and stored once.
      uint32_t n = pc[2];
      const std::string& base = block.m_strings[pc[1]];
      Value* first = sp - n;
      char joined[256];
      size_t length = base.size();
      bool fits = length <= sizeof joined;
      if (fits) std::memcpy(joined, base.data(), length);
      for (uint32_t i = 0; i < n && fits; ++i) {
        std::string_view index = first[i].Text(buf);
        fits = length + 1 + index.size() <= sizeof joined;
        if (!fits) break;
        if (i) joined[length++] = '_';
        std::memcpy(joined + length, index.data(), index.size());
        length += index.size();
      }
      Value name;
      if (fits) {
        name.SetText(std::string_view(joined, length));
      } else {
        name.SetText(base);
        for (uint32_t i = 0; i < n; ++i) {
          if (i) name.AppendChar('_');
          name.Append(first[i].Text(buf));
        }
      }
      for (uint32_t i = 0; i < n; ++i) first[i].Discard();
      sp = first;
      *sp++ = std::move(name);
    }
    NEXT(3);
  }
  op_LoadLocalDyn : {
    {
      std::string_view key = sp[-1].Text(buf);
      const Value* found = nullptr;
      if (uint32_t* slot = FindSlot(block, fnIndex, key)) {
        found = &slots[*slot];
      } else if (dynamicLocals.map) {
        found = dynamicLocals.map->find(key);
      }
      if (found) {
        sp[-1] = *found;
      } else {
        sp[-1].SetEmpty();
      }
    }
    NEXT(1);
  }
  op_StoreLocalDyn:
  op_StoreLocalDynKeep : {
    {
      std::string_view key = sp[-2].Text(buf);
      if (uint32_t* slot = FindSlot(block, fnIndex, key)) {
        slots[*slot] = sp[-1];
      } else {
        dynamicLocals.Map().findOrCreate(key) = sp[-1];
      }
    }
    sp = EndStore(sp, 2, static_cast<Op>(*pc) != Op::StoreLocalDyn);
    NEXT(1);
  }
  op_LoadGlobalDyn : {
    // Named at run time: bound variables give their text.
    const Con::Variable* v = Con::findVariable(sp[-1].Text(buf));
    if (v && v->getType() == Con::VariableType_e::Free) {
      sp[-1] = v->getValue();
    } else {
      sp[-1].SetText(v ? v->getText() : "");
    }
    NEXT(1);
  }
  op_StoreGlobalDyn:
  op_StoreGlobalDynKeep : {
    if (Con::Variable* v = Con::findOrCreateVariable(sp[-2].Text(buf))) v->setValue(sp[-1]);
    sp = EndStore(sp, 2, static_cast<Op>(*pc) != Op::StoreGlobalDyn);
    NEXT(1);
  }
  op_LoadLocalIndex : {
    if (const Value* found =
            LocalElement(block, fnIndex, slots, dynamicLocals, pc[1], sp[-1], false)) {
      sp[-1] = *found;
    } else {
      sp[-1].SetEmpty();
    }
    NEXT(2);
  }
  op_StoreLocalIndex:
  op_StoreLocalIndexKeep : {
    *LocalElement(block, fnIndex, slots, dynamicLocals, pc[1], sp[-2], true) = sp[-1];
    sp = EndStore(sp, 2, static_cast<Op>(*pc) != Op::StoreLocalIndex);
    NEXT(2);
  }
  op_LoadGlobalIndex : {
    // Named at run time: bound variables give their text.
    const Con::Variable* v = GlobalElement(block, pc[1], sp[-1], false);
    if (v && v->getType() == Con::VariableType_e::Free) {
      sp[-1] = v->getValue();
    } else {
      sp[-1].SetText(v ? v->getText() : "");
    }
    NEXT(2);
  }
  op_StoreGlobalIndex:
  op_StoreGlobalIndexKeep : {
    if (Con::Variable* v = GlobalElement(block, pc[1], sp[-2], true))
      v->setValue(sp[-1]);
    sp = EndStore(sp, 2, static_cast<Op>(*pc) != Op::StoreGlobalIndex);
    NEXT(2);
  }
  op_LoadLocalField:
    m_sp = sp;
    LoadField(block, Resolve(slots[pc[1]]), pc[2], *sp++);
    NEXT(3);
  op_StoreLocalField:
    m_sp = sp;
    StoreField(block, Resolve(slots[pc[1]]), pc[2], sp[-1]);
    (--sp)->SetEmpty();
    NEXT(3);
  op_LoadField:
    m_sp = sp;
    LoadField(block, Resolve(sp[-1]), pc[1], sp[-1]);
    NEXT(2);
  op_StoreField:
  op_StoreFieldKeep:
    m_sp = sp;
    StoreField(block, Resolve(sp[-2]), pc[1], sp[-1]);
    sp = EndStore(sp, 2, static_cast<Op>(*pc) != Op::StoreField);
    NEXT(2);
  op_LoadFieldDyn : {
    m_sp = sp;
    SimObject* obj = Resolve(sp[-2]);
    const char* text = obj ? obj->getDataField(Interned(block, pc[1]), sp[-1].CText(buf)) : "";
    sp[-2].SetText(text ? text : "");
    (--sp)->SetEmpty();
    NEXT(2);
  }
  op_StoreFieldDyn:
  op_StoreFieldDynKeep : {
    m_sp = sp;
    SimObject* obj = Resolve(sp[-3]);
    if (obj) obj->setDataField(Interned(block, pc[1]), sp[-2].CText(buf), sp[-1].CText(buf2));
    sp = EndStore(sp, 3, static_cast<Op>(*pc) != Op::StoreFieldDyn);
    NEXT(2);
  }

#define ARITH(label, expr)      \
  label : {                     \
    double a = sp[-2].Number(); \
    double b = sp[-1].Number(); \
    (--sp)->Discard();          \
    sp[-1].SetNumber(expr);     \
    NEXT(1);                    \
  }
#define INTOP(label, expr)                \
  label : {                               \
    int32_t a = ToInt32(sp[-2].Number()); \
    int32_t b = ToInt32(sp[-1].Number()); \
    (--sp)->Discard();                    \
    sp[-1].SetNumber(expr);               \
    NEXT(1);                              \
  }
    ARITH(op_Add, a + b)
    ARITH(op_Sub, a - b)
    ARITH(op_Mul, a * b)
    ARITH(op_Div, a / b)
    ARITH(op_Less, a < b ? 1 : 0)
    ARITH(op_LessEq, a <= b ? 1 : 0)
    ARITH(op_Greater, a > b ? 1 : 0)
    ARITH(op_GreaterEq, a >= b ? 1 : 0)
    ARITH(op_Equal, a == b ? 1 : 0)
    ARITH(op_NotEqual, a != b ? 1 : 0)
    INTOP(op_Mod, (b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a % b)
    INTOP(op_BitAnd, a & b)
    INTOP(op_BitOr, a | b)
    INTOP(op_BitXor, a ^ b)
    INTOP(op_Shl, static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)))
    INTOP(op_Shr, a >> (b & 31))
#undef ARITH
#undef INTOP
#define ARITH_LOCALS(label, expr)         \
  label : {                               \
    const double a = slots[pc[1]].Number(); \
    const double b = slots[pc[2]].Number(); \
    (sp++)->SetNumber(expr);              \
    NEXT(3);                              \
  }
    ARITH_LOCALS(op_AddLocals, a + b)
    ARITH_LOCALS(op_SubLocals, a - b)
    ARITH_LOCALS(op_MulLocals, a * b)
#undef ARITH_LOCALS
  op_AddLocal:
    sp[-1].SetNumber(slots[pc[1]].Number() + sp[-1].Number());
    NEXT(2);
  op_MulLocal:
    sp[-1].SetNumber(slots[pc[1]].Number() * sp[-1].Number());
    NEXT(2);
#define ARITH_NUM(label, expr)  \
  label : {                     \
    double a = sp[-1].Number(); \
    double b = nums[pc[1]];     \
    sp[-1].SetNumber(expr);     \
    NEXT(2);                    \
  }
    ARITH_NUM(op_AddNum, a + b)
    ARITH_NUM(op_SubNum, a - b)
    ARITH_NUM(op_MulNum, a * b)
    ARITH_NUM(op_DivNum, a / b)
    ARITH_NUM(op_LessNum, a < b ? 1 : 0)
    ARITH_NUM(op_LessEqNum, a <= b ? 1 : 0)
    ARITH_NUM(op_GreaterNum, a > b ? 1 : 0)
    ARITH_NUM(op_GreaterEqNum, a >= b ? 1 : 0)
    ARITH_NUM(op_EqualNum, a == b ? 1 : 0)
    ARITH_NUM(op_NotEqualNum, a != b ? 1 : 0)
#undef ARITH_NUM
  op_ModNum : {
    int32_t a = ToInt32(sp[-1].Number());
    int32_t b = ToInt32(nums[pc[1]]);
    sp[-1].SetNumber((b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a % b);
    NEXT(2);
  }

  op_StrEqual:
  op_StrNotEqual : {
    bool same = StringTable::equalNoCase(sp[-2].Text(buf), sp[-1].Text(buf2));
    if (static_cast<Op>(*pc) == Op::StrNotEqual) same = !same;
    (--sp)->SetEmpty();
    sp[-1].SetNumber(same ? 1 : 0);
    NEXT(1);
  }
  op_Concat:
    sp[-2].Append(sp[-1].Text(buf));
    (--sp)->SetEmpty();
    NEXT(1);
  op_ConcatSep : {
    static const char kSeparators[] = {' ', '\t', '\n'};
    sp[-2].AppendChar(kSeparators[pc[1] < 3 ? pc[1] : 0]);
    sp[-2].Append(sp[-1].Text(buf));
    (--sp)->SetEmpty();
    NEXT(2);
  }
  op_Neg:
    sp[-1].SetNumber(-sp[-1].Number());
    NEXT(1);
  op_Not:
    sp[-1].SetNumber(sp[-1].Truth() ? 0 : 1);
    NEXT(1);
  op_BitNot:
    sp[-1].SetNumber(~ToInt32(sp[-1].Number()));
    NEXT(1);
  op_Jump:
    pc = code + pc[1];
    goto* kLabels[*pc];
  op_JumpIfNot : {
    bool t = (--sp)->Truth();
    sp->Discard();
    if (!t) {
      pc = code + pc[1];
      goto* kLabels[*pc];
    }
    NEXT(2);
  }
  op_JumpIf : {
    bool t = (--sp)->Truth();
    sp->Discard();
    if (t) {
      pc = code + pc[1];
      goto* kLabels[*pc];
    }
    NEXT(2);
  }
  op_JumpIfLocalNotLessNum:
    if (!(slots[pc[1]].Number() < nums[pc[2]])) {
      pc = code + pc[3];
      goto* kLabels[*pc];
    }
    NEXT(4);
  op_IncLocalJumpIfLessNum : {
    Value& v = slots[pc[1]];
    const double next = v.Number() + 1;
    v.SetNumber(next);
    if (next < nums[pc[2]]) {
      pc = code + pc[3];
      goto* kLabels[*pc];
    }
    NEXT(4);
  }
  op_JumpIfLocalLessNum:
    if (slots[pc[1]].Number() < nums[pc[2]]) {
      pc = code + pc[3];
      goto* kLabels[*pc];
    }
    NEXT(4);
  op_JumpIfLocalEqualNum:
    if (slots[pc[1]].Number() == nums[pc[2]]) {
      pc = code + pc[3];
      goto* kLabels[*pc];
    }
    NEXT(4);
  op_Call : {
    {
      const CallSite_s& site = block.m_calls[pc[1]];
      Value* args = sp - site.argc;
      const CallCache_s& cache = block.m_callCache[pc[1]];
      if (!noCalls && CanEnter(cache, sp)) {
        SimObject* object = nullptr;
        if (site.kind == CallKind::Function ||
            (site.kind == CallKind::Method && (object = CachedMethodTarget(cache, args[0])))) {
          m_sp = sp;
          m_callBlock = &block;
          m_callPc = pc;
          if (object) {
            args[0].SetNumber(object->getId());
            object->lock();
          }
          {
            Value r = Run(*cache.callee, cache.function, args, site.argc, false);
            if (object) object->unlock();
            // The callee let go of its frame, its arguments with it.
            sp = args;
            *sp++ = std::move(r);
          }
          // The result is destroyed before the jump leaves its scope.
          NEXT(2);
        }
      }
      Value r;
      if (!noCalls) {
        m_sp = sp;
        m_callBlock = &block;
        m_callPc = pc;
        r = CallSite(block, pc[1], args, pc);
      }
      for (Value* v = args; v < sp; ++v) v->Discard();
      sp = args;
      *sp++ = std::move(r);
    }
    NEXT(2);
  }
  op_Return:
    result = std::move(*--sp);
    goto done;
  op_ReturnEmpty:
    goto done;
  op_DeclareFunction : {
    const FunctionInfo_s& fn = block.m_functions[pc[1]];
    Namespace* ns =
        fn.nameSpace == 0 ? Namespace::global() : Namespace::find(Interned(block, fn.nameSpace));
    ns->addFunction(Interned(block, fn.name), &block, pc[1]);
    block.m_definesFunctions = true;
    NEXT(2);
  }
  op_NewBegin:
    m_sp = sp;
    NewBegin(block, pc, pc[1], pc[2], sp[-2], sp[-1]);
    sp[-1].SetEmpty();
    sp[-2].SetEmpty();
    sp -= 2;
    NEXT(3);
  op_NewField:
    NewField(Interned(block, pc[1]), nullptr, sp[-1]);
    (--sp)->SetEmpty();
    NEXT(2);
  op_NewFieldDyn:
    NewField(Interned(block, pc[1]), sp[-2].CText(buf), sp[-1]);
    sp[-1].SetEmpty();
    sp[-2].SetEmpty();
    sp -= 2;
    NEXT(2);
  op_NewRegister:
    m_sp = sp;
    NewRegister(block, pc);
    NEXT(1);
  op_NewEnd:
    (sp++)->SetNumber(NewEnd());
    NEXT(1);
#undef NEXT

  done:
    // Objects left half-built (only by a damaged block) are not kept.
    while (m_building.size() > buildingBase) NewEnd();
    for (Value* v = base; v < sp; ++v) v->Discard();
    m_callBlock = savedCallBlock;
    m_callPc = savedCallPc;
    --m_depth;
    return result;
  } catch (const std::bad_alloc&) {
    OutOfMemory(block, pc);
  }
}

// The console's way into script functions: texts in, text out.
const char* RunEntryFromConsole(NamespaceEntry& entry, SimObject* thisObject, int argc,
                                const char** argv) {
  Interpreter& in = TheInterpreter();
  if (!entry.m_code || entry.m_functionOffset >= entry.m_code->m_functions.size()) return "";
  CodeBlock& block = *entry.m_code;
  block.Prepare();
  const FunctionInfo_s& f = block.m_functions[entry.m_functionOffset];
  Value* base = in.Top() ? in.Top() : in.Bottom();
  uint32_t n = argc > 1 ? static_cast<uint32_t>(argc - 1) : 0;
  if (n > 255 || !in.HasRoom(base + n, f)) return "";
  for (uint32_t i = 0; i < n; ++i) base[i].SetText(argv[i + 1] ? argv[i + 1] : "");
  if (thisObject) base[0].SetNumber(thisObject->getId());
  Value* saved = in.Top();
  in.SetTop(base + n);
  Value result = in.Run(block, entry.m_functionOffset, base, n, false);
  in.SetTop(saved);
  char buf[kNumberTextSize];
  return Con::copyToReturnBuffer(result.Text(buf));
}

}  // namespace

bool CallScriptFunction(std::string_view name, const Value* args, uint32_t argc, Value& result) {
  StringTableEntry interned = StringTable::lookup(name);
  NamespaceEntry* entry = interned ? Namespace::global()->lookupLocal(interned) : nullptr;
  if (!entry || entry->m_kind != NamespaceEntry::ScriptCode || !entry->m_code ||
      entry->m_functionOffset >= entry->m_code->m_functions.size())
    return false;
  Interpreter& in = TheInterpreter();
  CodeBlock& block = *entry->m_code;
  block.Prepare();
  const FunctionInfo_s& f = block.m_functions[entry->m_functionOffset];
  Value* base = in.Top() ? in.Top() : in.Bottom();
  result.SetEmpty();
  if (argc > 255 || !in.HasRoom(base + argc, f)) return true;
  // Values pass as their texts would: a zero has no sign.
  for (uint32_t i = 0; i < argc; ++i) {
    if (args[i].IsNumber() && args[i].Number() == 0) {
      base[i].SetNumber(0);
    } else {
      base[i] = args[i];
    }
  }
  Value* saved = in.Top();
  in.SetTop(base + argc);
  result = in.Run(block, entry->m_functionOffset, base, argc, false);
  in.SetTop(saved);
  if (result.IsNumber() && result.Number() == 0) result.SetNumber(0);
  return true;
}

std::string CurrentScriptLocation() {
  return TheInterpreter().Location();
}

void InitInterpreter() {
  Con::setScriptInterpreter(&RunEntryFromConsole);
}

Value ExecuteBlock(std::unique_ptr<CodeBlock> block, bool noCalls) {
  Interpreter& in = TheInterpreter();
  block->Prepare();
  const FunctionInfo_s& f = block->m_functions[0];
  Value* base = in.Top() ? in.Top() : in.Bottom();
  Value result;
  if (in.HasRoom(base, f)) {
    Value* saved = in.Top();
    in.SetTop(base);
    result = in.Run(*block, 0, base, 0, noCalls);
    in.SetTop(saved);
  } else {
    os::debugLogLine("%s: script call stack overflow", block->m_fileName.c_str());
  }
  if (block->m_definesFunctions) KeptBlocks().push_back(std::move(block));
  return result;
}

bool Evaluate(std::string_view source, std::string_view fileName, Value* result, bool noCalls) {
  CompileError_s error;
  std::unique_ptr<CodeBlock> block = CompileScript(source, fileName, error);
  if (!block) {
    ReportSyntaxError(fileName, error.line, error.message);
    return false;
  }
  Value r = ExecuteBlock(std::move(block), noCalls);
  if (result) *result = std::move(r);
  return true;
}

}  // namespace script
