// deps: vorsk_platform_script
// The script lexer, parser and compiler on arbitrary source, and the code-block reader on
// arbitrary cache bytes. The first byte picks the target.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/script/CodeBlock.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode) {
    case 0: {
      script::ScriptLexer lexer(text);
      for (int i = 0; i < 100000; ++i) {
        script::Token_s t = lexer.Next();
        if (t.kind == script::Tok::End || t.kind == script::Tok::Error) break;
      }
      break;
    }
    case 1: {
      script::CompileError_s error;
      auto block = script::CompileScript(text, "fuzz.cs", error);
      if (block) {
        // What the compiler makes must survive the trip through a cache file.
        for (bool big : {false, true}) {
          std::vector<uint8_t> bytes;
          block->Write(bytes, big);
          if (!CodeBlock::Read(bytes.data(), bytes.size(), big, "fuzz.cs")) __builtin_trap();
        }
      }
      break;
    }
    default:
      // The envelope, then the body as if its checksum had matched.
      CodeBlock::Read(data + 1, size - 1, false, "fuzz.cs");
      CodeBlock::ReadBody(data + 1, size - 1, false, "fuzz.cs");
      CodeBlock::ReadBody(data + 1, size - 1, true, "fuzz.cs");
      break;
  }
  return 0;
}
