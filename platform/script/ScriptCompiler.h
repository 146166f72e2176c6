// Compiles script source to a code block: locals become frame slots, constants go to tables,
// every call gets a call site whose lookup the interpreter caches.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/script/CodeBlock.h"

namespace script {

struct CompileError_s {
  int line = 0;
  std::string message;
};

// Null with the error filled on a syntax or compile error.
std::unique_ptr<CodeBlock> CompileScript(std::string_view source, std::string_view fileName,
                                         CompileError_s& error);

}  // namespace script
