// Built-in functions of the script language, callable from scripts with values and from
// C++ through the console with texts.
#pragma once

#include <string_view>

#include "platform/script/CodeBlock.h"
#include "platform/script/ScriptValue.h"

class SimObject;

namespace script {

struct BuiltinCall_s {
  SimObject* object = nullptr;  // the object of a method call
  int argc = 0;                 // script arguments (neither the name nor the object)
  Value* args = nullptr;
  Value result;

  // Argument i as text (the empty text when absent); numbers are turned into text in place.
  std::string_view Text(int i) {
    if (i >= argc) return std::string_view("");
    if (args[i].IsNumber()) {
      char buf[kNumberTextSize];
      args[i].SetText(args[i].Text(buf));
    }
    return args[i].TextIfText();
  }
  const char* CText(int i) { return i < argc ? (Text(i), args[i].CText(nullptr)) : ""; }
  double Number(int i) const { return i < argc ? args[i].Number() : 0; }
};

using TextCallback = const char* (*)(SimObject* object, int argc, const char** argv);

// Runs a built-in for a console call with texts (argv[0] the name; argv[1] the object's id
// for methods) and returns its result in the console's return buffer.
const char* RunBuiltinFromConsole(BuiltinFn fn, SimObject* object, int argc, const char** argv);

template <BuiltinFn F>
const char* BuiltinTrampoline(SimObject* object, int argc, const char** argv) {
  return RunBuiltinFromConsole(F, object, argc, argv);
}

void RegisterBuiltinEntry(const char* nsName, const char* name, BuiltinFn fn, TextCallback callback,
                          const char* usage, int minArgs, int maxArgs);

// Registers a built-in as a console function (nsName null) or method of nsName.
// Argument counts are the console's (the name and, for methods, the object included).
template <BuiltinFn F>
void RegisterBuiltin(const char* nsName, const char* name, const char* usage, int minArgs,
                     int maxArgs) {
  RegisterBuiltinEntry(nsName, name, F, &BuiltinTrampoline<F>, usage, minArgs, maxArgs);
}
// The built-in behind a console entry, or null.
BuiltinFn FindBuiltin(const NamespaceEntry* entry);

}  // namespace script
