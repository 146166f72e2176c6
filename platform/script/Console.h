// The console: registration of console functions and methods, calls by name
// with text arguments, the script engine's text conversions and the per-call
// return buffer.
//
// Argument counts are those of the script engine: argv[0] is the function
// name and, for a method, argv[1] is the object's id, so a method taking one
// script argument has argc 3. A maximum of 0 means "no upper limit".
//
// A call with too few or too many arguments, of an unknown function or method
// or on a missing object fails quietly with the empty text.
//
// The console, its namespaces, variables and objects belong to the main
// thread; only the string table may be used from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/script/StringTable.h"

class SimObject;
class Namespace;
class NamespaceEntry;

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

// --- Registration ----------------------------------------------------------
// nsName null or empty registers a global function; otherwise a method of that
// namespace (usually a console class name).
NamespaceEntry* addCommand(const char* nsName, const char* name, StringCallback cb,
                           const char* usage, int minArgs, int maxArgs);
NamespaceEntry* addCommand(const char* nsName, const char* name, IntCallback cb, const char* usage,
                           int minArgs, int maxArgs);
NamespaceEntry* addCommand(const char* nsName, const char* name, FloatCallback cb,
                           const char* usage, int minArgs, int maxArgs);
NamespaceEntry* addCommand(const char* nsName, const char* name, BoolCallback cb, const char* usage,
                           int minArgs, int maxArgs);
NamespaceEntry* addCommand(const char* nsName, const char* name, VoidCallback cb, const char* usage,
                           int minArgs, int maxArgs);
// Registers a C++ handler as a script function (nsName null) or script method.
NamespaceEntry* addScriptHandler(const char* nsName, const char* name, ScriptHandler handler);

// Opens a console group: commands registered until endGroup belong to it.
void beginGroup(const char* name, const char* description);
void endGroup(const char* name);
// Every group opened so far, in the order they were first opened.
std::vector<const ConsoleGroup_s*> getGroups();

// --- Calls -----------------------------------------------------------------
// Calls the global function argv[0]. Calls of methods on objects are beside SimObject.
const char* execute(int argc, const char** argv);

namespace detail {
inline const char* argText(const char* text) {
  return text ? text : "";
}
inline const char* argText(const std::string& text) {
  return text.c_str();
}
}  // namespace detail

// Calls a global function with text arguments.
template <typename... Args>
const char* executef(const char* function, const Args&... args) {
  const char* argv[] = {function, detail::argText(args)...};
  return execute(static_cast<int>(sizeof...(Args) + 1), argv);
}

bool isFunction(const char* name);

// --- Text conversions (the script engine's rules) --------------------------
// Decimal integer with optional sign; leading white space skipped; stops at
// the first other character; 0 when there is no number. Out-of-range values
// clamp to the 32-bit range.
int32_t toInt(const char* text);
// Floating-point number as strtod reads it; 0 when there is none.
float toFloat(const char* text);
// "true" in any letter case is true; otherwise the text read as a float is non-zero.
bool toBool(const char* text);

// Formats into the return buffer: "%d", "%g", "1"/"0".
const char* getIntArg(int32_t value);
const char* getFloatArg(double value);
const char* getBoolArg(bool value);

// --- Return buffer ---------------------------------------------------------
// Room for a result text of `size` bytes. The block stays valid until at least
// 256 KB of further results have been allocated (a block over 128 KB: until
// four more such blocks), which covers any caller that copies or uses the
// result before its next console call. Each thread has its own buffer.
char* allocateReturnBuffer(std::size_t size);
// A copy of the text in the return buffer, terminated.
const char* copyToReturnBuffer(std::string_view text);

// --- Patterns --------------------------------------------------------------
// Wildcard match, '*' any run (also empty), '?' any one character, letters
// compared without regard to case.
bool matchPattern(std::string_view pattern, std::string_view text);

// --- The interpreter hook --------------------------------------------------
// Runs a compiled script body (entry kind ScriptCode). Installed by the script
// language; while none is installed such entries return the empty text.
using ScriptInterpreter = const char* (*)(NamespaceEntry& entry, SimObject* thisObject, int argc,
                                          const char** argv);
void setScriptInterpreter(ScriptInterpreter interpreter);
ScriptInterpreter getScriptInterpreter();

// The console entries one source file declares with the macros below
// (classes, functions, methods and groups), kept in the file's order until the
// file's register function adds them to the console. Each such file defines
// its register function with CONSOLE_FILE, and its folder's list of register
// functions (ConsoleRegistration.cpp) calls it.
class FileEntries {
 public:
  class Step {
   public:
    Step(FileEntries& file, void (*add)()) : m_add(add) { file.append(this); }

   private:
    friend class FileEntries;
    void (*m_add)();
    Step* m_next = nullptr;
  };

  constexpr FileEntries() = default;
  // Adds the file's entries to the console in order; later calls do nothing.
  void install();

 private:
  void append(Step* step);

  Step* m_first = nullptr;
  Step* m_last = nullptr;
  bool m_installed = false;
};

}  // namespace Con

#define VORSK_CON_CAT2(a, b) a##b
#define VORSK_CON_CAT(a, b) VORSK_CON_CAT2(a, b)

// Once in a file, before its console entries: the file's list of entries and
// its register function (declared in the folder's ConsoleRegistration.h):
//   CONSOLE_FILE(Con::registerTokenFunctions);
#define CONSOLE_FILE(registerFunction)               \
  namespace {                                        \
  constinit ::Con::FileEntries s_consoleFileEntries; \
  }                                                  \
  void registerFunction() {                          \
    s_consoleFileEntries.install();                  \
  }

// One step of the file's registration, run by the file's register function:
//   CONSOLE_FILE_STEP(eofStep, Con::addCommand("SQLiteObject", "EOF", ...));
#define CONSOLE_FILE_STEP(stepName, ...) \
  static ::Con::FileEntries::Step stepName(s_consoleFileEntries, [] { __VA_ARGS__; })

// A global console function:
//   CONSOLE_FUNCTION(getStar, const char*, 3, 3, "getStar(text, index)") { ... argv ... }
#define CONSOLE_FUNCTION(name, returnType, minArgs, maxArgs, usage)                             \
  static returnType cfunc_##name(SimObject*, int argc, const char** argv);                      \
  CONSOLE_FILE_STEP(cfuncStep_##name,                                                           \
                    ::Con::addCommand(nullptr, #name, &cfunc_##name, usage, minArgs, maxArgs)); \
  static returnType cfunc_##name([[maybe_unused]] SimObject*, [[maybe_unused]] int argc,        \
                                 [[maybe_unused]] const char** argv)

// A console method of a console class; `object` is the class's pointer type.
// The call is refused quietly when the object is not of that class.
#define CONSOLE_METHOD(className, name, returnType, minArgs, maxArgs, usage)                     \
  static returnType cmeth_##className##_##name(className* object, int argc, const char** argv);  \
  static returnType cmethCall_##className##_##name(SimObject* simObject, int argc,               \
                                                   const char** argv) {                          \
    className* typed = ::Con::detail::castTo<className>(simObject);                              \
    if (!typed) return ::Con::detail::emptyResult<returnType>();                                 \
    return cmeth_##className##_##name(typed, argc, argv);                                        \
  }                                                                                              \
  CONSOLE_FILE_STEP(cmethStep_##className##_##name,                                              \
                    ::Con::addCommand(#className, #name, &cmethCall_##className##_##name, usage, \
                                      minArgs, maxArgs));                                        \
  static returnType cmeth_##className##_##name([[maybe_unused]] className* object,               \
                                               [[maybe_unused]] int argc,                        \
                                               [[maybe_unused]] const char** argv)

// Commands registered between a group's begin and end belong to it.
#define CONSOLE_GROUP_BEGIN(name, description) \
  CONSOLE_FILE_STEP(VORSK_CON_CAT(cgroupBegin_, name), ::Con::beginGroup(#name, description))
#define CONSOLE_GROUP_END(name) \
  CONSOLE_FILE_STEP(VORSK_CON_CAT(cgroupEnd_, name), ::Con::endGroup(#name))

namespace Con::detail {
template <typename T>
T* castTo(SimObject* object);
template <typename R>
R emptyResult() {
  if constexpr (std::is_same_v<R, const char*>)
    return "";
  else if constexpr (std::is_void_v<R>)
    return;
  else
    return R{};
}
}  // namespace Con::detail
