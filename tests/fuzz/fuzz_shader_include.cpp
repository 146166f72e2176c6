// deps: vorsk_engine_graphics vorsk_engine_files vorsk_engine_core vorsk_platform_gfx
// Shader sources from outside: the input is split at zero bytes into a
// shader and the files it may include (inc0.hlsl, inc1.hlsl ...) in an
// in-memory file system; the engine's two include passes and the compile
// service's include resolution and annotation parser never loop, crash or
// read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/D3DShaders.h"
#include "engine/graphics/Shader.h"
#include "platform/gfx/ShaderCompiler.h"

namespace {

class ExpandingShader : public qvl::PixelShader_c {
 public:
  int GetTypeIndex() const override { return 0; }
  bool Compile(const char* text, std::int32_t length) override {
    expanded.assign(text, static_cast<std::size_t>(length));
    return true;
  }
  std::string expanded;
};

void put(const std::string& path, const std::string& text) {
  std::unique_ptr<qvl::Stream_c> stream(
      qvl::MountManager_c::GetInstance()->OpenWrite(path.c_str(), false, 0));
  if (stream) stream->Write(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  mounts->CreateDirectory("memory:s");
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 8) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  put("memory:s/ps_f.hlsl", parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    put("memory:s/inc" + std::to_string(i - 1) + ".hlsl", parts[i]);
  }
  ExpandingShader shader;
  if (shader.LoadSource("memory:s/ps_f.hlsl", 0)) {
    qvl::D3DShaderInclude_c include("memory:s/");
    gfx::CompiledShader_s compiled;
    std::string error;
    gfx::CompileShader(shader.expanded, gfx::ShaderStage::Pixel, &include, compiled, error);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    mounts->Remove(i == 0 ? "memory:s/ps_f.hlsl"
                          : ("memory:s/inc" + std::to_string(i - 1) + ".hlsl").c_str());
  }
  return 0;
}
