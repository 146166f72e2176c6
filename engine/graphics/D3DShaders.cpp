/*
 * Turns shader files, bytecode or source text into device shaders and fills the engine shader's
 * parameter list from the compiled constant table. Loading tries the precompiled file first and
 * falls back to the source; both the bytecode and the text route end in CreateShader, which alone
 * replaces the device handle. The vertex and pixel classes only forward to the shared base, whose
 * m_stage picks the device call and whose m_folder tells where includes are found.
 */
#include "engine/graphics/D3DShaders.h"

#include <cstring>

#include "engine/files/MountManager.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

gfx::Device* device() {
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  return graphics ? graphics->GetDevice() : nullptr;
}

// The constants of a compiled table as parameters: integers and floats
// only, everything else (bools, samplers) is skipped.
void ReadConstantTable(Shader_c& shader, bool vertex, const gfx::CompiledShader_s& compiled) {
  for (const gfx::ShaderConstant_s& constant : compiled.constants) {
    std::int32_t valueType;
    if (constant.type == gfx::ConstantTypeInt) {
      valueType = ShaderParameter_c::kInteger;
    } else if (constant.type == gfx::ConstantTypeFloat) {
      valueType = ShaderParameter_c::kFloat;
    } else {
      continue;
    }
    std::int32_t components = 0;
    // Scalars and objects count as one component, vectors and matrices as their columns, so a 4 x
    // 4 matrix gives 4. A column count outside 2 to 4 leaves 0.
    if (constant.constantClass == gfx::ConstantScalar ||
        constant.constantClass == gfx::ConstantObject) {
      components = 1;
    } else if (constant.constantClass <= gfx::ConstantMatrixColumns && constant.columns >= 2 &&
               constant.columns <= 4) {
      components = constant.columns;
    }
    auto* parameter = new ShaderParameter_c();
    // A constant without a name is still found by the hash stored with it.
    parameter->name = constant.name.empty() ? HashedName_c::FromHash(constant.hash)
                                            : HashedName_c(constant.name.c_str());
    parameter->isVertex = vertex;
    parameter->componentCount = components;
    parameter->valueType = valueType;
    // A register holds four components, and the parameter counts in components: register 5 with a
    // count of 4 becomes offset 20 and 16 floats.
    parameter->registerOffset = constant.registerIndex * 4;
    parameter->floatCount = constant.registerCount * 4;
    parameter->bufferIndex = -1;
    parameter->byteOffset = 0;
    shader.AddParameter(parameter);
  }
}

}  // namespace

// The folder and the name are joined as they stand, so the folder must bring its own trailing
// separator. An empty file counts as not found.
bool D3DShaderInclude_c::Open(const std::string& name, std::string& text) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (!mounts) return false;
  char* data = nullptr;
  const std::int64_t size = mounts->ReadFile((m_folder + name).c_str(), &data, false);
  if (size > 0) text.assign(data, static_cast<std::size_t>(size));
  delete[] data;
  return size > 0;
}

std::string PrecompiledShaderPath(const char* path) {
  std::string result = path ? path : "";
  const std::size_t slash = result.find_last_of("/\\");
  const std::size_t dot = result.rfind('.');
  // A dot counts only after the last separator: "fx/blur.hlsl" becomes "fx/blur.cso", while
  // "fx.v2/blur" keeps its folder and becomes "fx.v2/blur.cso".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
  return result + ".cso";
}

D3DShaderBase_c::~D3DShaderBase_c() {
  ReleaseShader();
}

// Clearing the handle makes a second call harmless, as when Unload is followed by the destructor.
void D3DShaderBase_c::ReleaseShader() {
  if (!m_shader) return;
  if (gfx::Device* d = device()) d->ReleaseObject(m_shader);
  m_shader = 0;
}

bool D3DShaderBase_c::LoadShader(Shader_c& shader, const char* path, std::int32_t flags) {
  if (!path) return false;
  // Set before any loading starts, because CompileShader resolves includes against it.
  m_folder = ShaderFolderOf(path);
  const std::string precompiled = PrecompiledShaderPath(path);
  MountManager_c* mounts = MountManager_c::GetInstance();
  if (mounts && mounts->Exists(precompiled.c_str())) {
    char* data = nullptr;
    const std::int64_t size = mounts->ReadFile(precompiled.c_str(), &data, false);
    // The size must fit the 32-bit parameter. A file that is empty, too large or refused by the
    // device is not an error yet; it leads on to the source.
    const bool created =
        size > 0 && size < 0x7FFFFFFF && shader.CreateFromBytecode(data, static_cast<std::int32_t>(size));
    delete[] data;
    if (created) return true;
    os::debugLogLine("shader %s: not taken, compiling %s", precompiled.c_str(), path);
  }
  const bool loaded = shader.LoadSource(path, flags);
  if (!loaded) os::debugLogLine("shader %s: cannot be loaded", path);
  return loaded;
}

bool D3DShaderBase_c::CreateShader(Shader_c& shader, const gfx::CompiledShader_s& compiled) {
  gfx::Device* d = device();
  // Bytecode of the other stage is refused here, before the device sees it.
  if (!d || compiled.stage != m_stage) return false;
  const gfx::Handle handle = m_stage == gfx::ShaderStage::Vertex
                                 ? d->CreateVertexShader(compiled.text.c_str())
                                 : d->CreatePixelShader(compiled.text.c_str());
  if (!handle) return false;
  // Released only after the device accepted the new shader, so a failed reload keeps the old one
  // working.
  ReleaseShader();
  m_shader = handle;
  // The parameters of an earlier load go; the device shader stays.
  shader.Shader_c::Unload();
  ReadConstantTable(shader, m_stage == gfx::ShaderStage::Vertex, compiled);
  return true;
}

bool D3DShaderBase_c::CompileShader(Shader_c& shader, const char* text, std::int32_t length) {
  if (!text) return false;
  // A negative length means the text ends at its null character.
  const std::string source(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  D3DShaderInclude_c include(m_folder);
  gfx::CompiledShader_s compiled;
  std::string error;
  if (!gfx::CompileShader(source, m_stage, &include, compiled, error)) {
    os::debugLogLine("shader: %s", error.c_str());
    return false;
  }
  return CreateShader(shader, compiled);
}

namespace {

bool ReadContainer(const void* data, std::int32_t size, gfx::CompiledShader_s& compiled) {
  std::string error;
  if (!data || size <= 0 ||
      !gfx::ReadShaderContainer(data, static_cast<std::size_t>(size), compiled, error)) {
    os::debugLogLine("shader: %s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

// The device handle belongs to the shared base, which the engine class's Unload does not know, so
// it is released separately.
void D3DVertexShader_c::Unload() {
  ReleaseShader();
  VertexShader_c::Unload();
}

bool D3DVertexShader_c::Load(const char* path, std::int32_t flags) {
  return LoadShader(*this, path, flags);
}

// The container is unpacked first, and the device is asked only if that worked. LoadShader sends
// the precompiled file's bytes this way.
bool D3DVertexShader_c::CreateFromBytecode(const void* data, std::int32_t size) {
  gfx::CompiledShader_s compiled;
  return ReadContainer(data, size, compiled) && CreateShader(*this, compiled);
}

bool D3DVertexShader_c::Compile(const char* text, std::int32_t length) {
  return CompileShader(*this, text, length);
}

void D3DPixelShader_c::Unload() {
  ReleaseShader();
  PixelShader_c::Unload();
}

bool D3DPixelShader_c::Load(const char* path, std::int32_t flags) {
  return LoadShader(*this, path, flags);
}

bool D3DPixelShader_c::CreateFromBytecode(const void* data, std::int32_t size) {
  gfx::CompiledShader_s compiled;
  return ReadContainer(data, size, compiled) && CreateShader(*this, compiled);
}

bool D3DPixelShader_c::Compile(const char* text, std::int32_t length) {
  return CompileShader(*this, text, length);
}

}  // namespace qvl
