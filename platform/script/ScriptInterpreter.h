// The interpreter of compiled scripts and the entry points that run script text.
//
// Script functions defined by a code block are entered in the console's namespaces
// (entry kind ScriptCode, m_functionOffset = function index); the console calls them
// through the hook that InitInterpreter installs. A syntax error and the first call of
// an unknown function or method go to stderr with file and line (ScriptErrorReport.h);
// an unknown call gives the empty text and leaves the script running.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/script/CodeBlock.h"
#include "platform/script/ScriptValue.h"

class SimObject;

namespace script {

// Installs the console hook. Safe to call again. (The built-in functions are
// console entries of the script engine: see ConsoleRegistration.h.)
void InitInterpreter();

// Runs a block from its start. With noCalls, calls made by the top-level code are skipped
// (function declarations still happen). Blocks that declare functions are kept alive for
// as long as the program runs; others are freed afterwards.
Value ExecuteBlock(std::unique_ptr<CodeBlock> block, bool noCalls = false);

// Compiles and runs text. False on a syntax error (which is reported); result gets the
// value of a top-level return.
bool Evaluate(std::string_view source, std::string_view fileName, Value* result = nullptr,
              bool noCalls = false);

// Calls the global script function of that name with the values as its arguments, as
// call() does, without turning them into text. False (nothing ran) when the name is not
// a script function; the caller then goes through the console.
bool CallScriptFunction(std::string_view name, const Value* args, uint32_t argc, Value& result);

// "file (line)" of the script call running now (for messages of console functions).
std::string CurrentScriptLocation();

}  // namespace script
