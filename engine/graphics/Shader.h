// qvl::VertexShader_c and qvl::PixelShader_c: a compiled shader of one stage
// with the constants it declares, one per name hash (a later one replaces
// an earlier one), in declaration order. Loading reads the source, expands
// its #include directives in two passes and compiles it; the device classes
// first try a precompiled ".cso" beside the source and do the compile.
#pragma once

#include <cstdint>
#include <string>

#include "engine/components/Resource.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/ResourceStatistic.h"
#include "engine/graphics/ShaderParameter.h"

namespace qvl {

class Shader_c : public Resource_c {
 public:
  ~Shader_c() override;
  // Deletes the parameters.
  void Unload() override;
  using Resource_c::Load;
  // The flags are passed on and not used.
  virtual bool Load(const char* path, std::int32_t flags);
  // Reads the source, preprocesses it twice and compiles it.
  virtual bool LoadSource(const char* path, std::int32_t flags);
  // Replaces each #include "name" by the file name read from the path's
  // folder, and puts the platform define in front when it replaced any.
  virtual void Preprocess(std::string& text, const char* path);
  virtual bool CreateFromBytecode(const void* data, std::int32_t size);
  virtual bool Compile(const char* text, std::int32_t length);

  // Takes the parameter.
  void AddParameter(ShaderParameter_c* parameter);
  const Vector_c<ShaderParameter_c*>& GetParameters() const { return m_parameters; }

 private:
  Vector_c<ShaderParameter_c*> m_parameters;
};

class VertexShader_c : public Shader_c {
 public:
  void Unload() override;

 private:
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kVertexShader};
};

class PixelShader_c : public Shader_c {
 public:
  void Unload() override;

 private:
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kPixelShader};
};

// The folder part of a path, up to and including its last '/' or '\\'.
std::string ShaderFolderOf(const char* path);

}  // namespace qvl
