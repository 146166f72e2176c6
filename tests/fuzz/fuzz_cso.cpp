// deps: vorsk_platform_gfx
// Precompiled shader containers from outside: a damaged one is refused
// without reading past the data or sizing memory by a damaged count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/ShaderCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::CompiledShader_s shader;
  std::string error;
  if (gfx::ReadShaderContainer(data, size, shader, error)) {
    // What was read writes back to the same bytes.
    if (gfx::WriteShaderContainer(shader) != std::vector<std::uint8_t>(data, data + size)) {
      __builtin_trap();
    }
  }
  return 0;
}
