// qvl::D3DVertexShader_c and qvl::D3DPixelShader_c: shaders on the device,
// taken from a precompiled ".cso" beside the source when the device accepts
// it, else compiled from the source by the platform's compile service with
// qvl::D3DShaderInclude_c resolving the includes the engine left. The
// constant table the compile gives becomes the shader's parameters.
#pragma once

#include <string>

#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/Shader.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/ShaderCompiler.h"

namespace qvl {

// Reads included files through the mount manager from the folder of the
// shader being compiled.
class D3DShaderInclude_c : public gfx::ShaderIncludeHandler {
 public:
  explicit D3DShaderInclude_c(std::string folder) : m_folder(std::move(folder)) {}
  bool Open(const std::string& name, std::string& text) override;

 private:
  std::string m_folder;
};

// The steps both stages share; each stage's class passes its stage.
class D3DShaderBase_c {
 public:
  gfx::Handle GetDeviceShader() const { return m_shader; }

 protected:
  D3DShaderBase_c() = default;
  ~D3DShaderBase_c();
  // The ".cso" first, then the source.
  bool LoadShader(Shader_c& shader, const char* path, std::int32_t flags);
  bool CreateShader(Shader_c& shader, const gfx::CompiledShader_s& compiled);
  bool CompileShader(Shader_c& shader, const char* text, std::int32_t length);
  void ReleaseShader();

  gfx::ShaderStage m_stage = gfx::ShaderStage::Vertex;
  gfx::Handle m_shader = 0;
  std::string m_folder;
};

class D3DVertexShader_c : public VertexShader_c,
                          public D3DShaderBase_c,
                          public D3DResourceType_s<D3DVertexShader_c> {
 public:
  D3DVertexShader_c() { m_stage = gfx::ShaderStage::Vertex; }
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Load(const char* path, std::int32_t flags) override;
  // The factory's load: Load (path, 0).
  bool Load(const char* path) override { return Load(path, 0); }
  bool CreateFromBytecode(const void* data, std::int32_t size) override;
  bool Compile(const char* text, std::int32_t length) override;
};

class D3DPixelShader_c : public PixelShader_c,
                         public D3DShaderBase_c,
                         public D3DResourceType_s<D3DPixelShader_c> {
 public:
  D3DPixelShader_c() { m_stage = gfx::ShaderStage::Pixel; }
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Load(const char* path, std::int32_t flags) override;
  // The factory's load: Load (path, 0).
  bool Load(const char* path) override { return Load(path, 0); }
  bool CreateFromBytecode(const void* data, std::int32_t size) override;
  bool Compile(const char* text, std::int32_t length) override;
};

// The path with its extension (after the last '.' of the file name)
// replaced by ".cso".
std::string PrecompiledShaderPath(const char* path);

}  // namespace qvl
