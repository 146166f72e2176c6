// The console: registration of console functions and methods and calls by
// name with text arguments. It brings the script engine's text rules and the
// per-call return buffer (ConsoleText.h) and the namespaces with their entry
// kinds (Namespace.h) along.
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
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/script/ConsoleText.h"
#include "platform/script/Namespace.h"
#include "platform/script/StringTable.h"

class SimObject;

namespace Con {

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
