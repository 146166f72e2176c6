// The shader compile service. Shader sources are GLSL 4.50 core text without
// a #version line; the service puts "#version 450 core" and the stage's
// prelude in front (the register blocks, the samplers s0 to s15 with fixed
// bindings and, for vertex shaders, the attribute locations by usage, the
// same locations the OpenGL device binds a declaration's elements to) and
// reads the source's constant annotations into the constant table that the
// engine reads.
//
// Each constant the source uses is declared by one annotation line:
//
//   //@constant <register> <type>[<array count>] <name | hash=0x<8 hex digits>>
//
// register: c<N> for a float register, i<N> for an integer register, b<N>
// for a bool register, s<N> for a sampler. type: float, float2 .. float4,
// float3x4, float4x3, float4x4 (and the same for int), bool, sampler2D,
// samplerCUBE. A matrix takes one register per row. Examples:
//
//   //@constant c16 float4x4 hash=0x97ccb0e8
//   //@constant c24 float4 fogPlane
//   //@constant c40 float3[8] lightDirections
//
// An annotation that does not parse fails the compile. An #include left in
// the text is resolved through the include handler, at most kMaxIncludeDepth
// files deep; a deeper chain, one that includes itself or a missing file
// fails the compile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

enum class ShaderStage : std::uint8_t { Vertex, Pixel };

// The classes and value types of a constant, numbered as the engine reads
// them.
enum ConstantClass : std::uint8_t {
  ConstantScalar,
  ConstantVector,
  ConstantMatrixRows,
  ConstantMatrixColumns,
  ConstantObject,
  ConstantStruct
};
enum ConstantType : std::uint8_t {
  ConstantTypeVoid,
  ConstantTypeBool,
  ConstantTypeInt,
  ConstantTypeFloat,
  ConstantTypeSampler
};

struct ShaderConstant_s {
  // Empty when the annotation gave only the hash.
  std::string name;
  // FNV-1 of the name, or the annotation's hash.
  std::uint32_t hash = 0;
  std::int32_t registerIndex = 0;
  std::int32_t registerCount = 0;
  ConstantClass constantClass = ConstantScalar;
  std::int32_t columns = 1;
  ConstantType type = ConstantTypeFloat;
};

struct CompiledShader_s {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderConstant_s> constants;
  // The whole text the device builds: version, prelude and source.
  std::string text;
};

// Gives the text of an included file, false when there is none.
class ShaderIncludeHandler {
 public:
  virtual ~ShaderIncludeHandler() = default;
  virtual bool Open(const std::string& name, std::string& text) = 0;
};

constexpr int kMaxIncludeDepth = 8;

// 32-bit FNV-1 of a text.
std::uint32_t HashConstantName(const std::string& name);

// The annotations of a source, in order; false, with the line in error,
// when one does not parse.
bool ParseConstantAnnotations(const std::string& source, std::vector<ShaderConstant_s>& constants,
                              std::string& error);

// The text the service puts in front of a source of the stage.
const std::string& ShaderPrelude(ShaderStage stage);

// Resolves the includes, reads the annotations and builds the text. False,
// with the reason in error, on a failure; include may be null.
bool CompileShader(const std::string& source, ShaderStage stage, ShaderIncludeHandler* include,
                   CompiledShader_s& shader, std::string& error);

// Our precompiled container: the magic "QVLS", the version 1, the stage,
// the constant table and the text, all little-endian.
std::vector<std::uint8_t> WriteShaderContainer(const CompiledShader_s& shader);
// False, with the reason in error, for a wrong magic or version, an unknown
// stage, a table or text shorter than announced, or bytes after the text.
bool ReadShaderContainer(const void* data, std::size_t size, CompiledShader_s& shader,
                         std::string& error);

}  // namespace gfx
