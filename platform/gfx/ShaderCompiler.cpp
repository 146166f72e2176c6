/*
 * Turns shader source into one self-contained GLSL text plus a table of its constants, and stores
 * or restores that pair as a byte container. CompileShader expands the includes first, reads the
 * annotations from the expanded text and then puts the stage's prelude in front, so an annotation
 * inside an included file counts like any other. WriteShaderContainer and ReadShaderContainer must
 * agree field by field, since the container holds no field names. Failures come back as false with
 * a reason in error. The GLSL itself is not checked here.
 */
#include "platform/gfx/ShaderCompiler.h"

#include <cstring>
#include <sstream>

namespace gfx {
namespace {

// One row per type name an annotation may use. rows is also the number of registers one element
// takes, which is why vectors have 1 row and float3x4 has 3.
struct TypeInfo_s {
  const char* name;
  ConstantClass constantClass;
  ConstantType type;
  std::int32_t rows;
  std::int32_t columns;
};

const TypeInfo_s kTypes[] = {
    {"float", ConstantScalar, ConstantTypeFloat, 1, 1},
    {"float2", ConstantVector, ConstantTypeFloat, 1, 2},
    {"float3", ConstantVector, ConstantTypeFloat, 1, 3},
    {"float4", ConstantVector, ConstantTypeFloat, 1, 4},
    {"float3x4", ConstantMatrixRows, ConstantTypeFloat, 3, 4},
    {"float4x3", ConstantMatrixRows, ConstantTypeFloat, 4, 3},
    {"float4x4", ConstantMatrixRows, ConstantTypeFloat, 4, 4},
    {"int", ConstantScalar, ConstantTypeInt, 1, 1},
    {"int2", ConstantVector, ConstantTypeInt, 1, 2},
    {"int3", ConstantVector, ConstantTypeInt, 1, 3},
    {"int4", ConstantVector, ConstantTypeInt, 1, 4},
    {"int3x4", ConstantMatrixRows, ConstantTypeInt, 3, 4},
    {"int4x4", ConstantMatrixRows, ConstantTypeInt, 4, 4},
    {"bool", ConstantScalar, ConstantTypeBool, 1, 1},
    {"sampler2D", ConstantObject, ConstantTypeSampler, 1, 1},
    {"samplerCUBE", ConstantObject, ConstantTypeSampler, 1, 1},
};

constexpr const char* kAnnotation = "//@constant";

// Succeeds only when the whole text is consumed, so "12x" is refused. Ten characters are enough
// for the largest 32-bit decimal value, 4294967295; value stays untouched on failure.
bool ParseNumber(const std::string& text, int base, std::uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text.c_str(), &end, base);
  if (*end != 0 || parsed > 0xFFFFFFFFul) return false;
  value = static_cast<std::uint32_t>(parsed);
  return true;
}

// The casts to unsigned char matter: the character functions are undefined for negative values,
// which a plain char can hold for non-ASCII bytes.
bool IsIdentifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Expects a line that already starts with kAnnotation and splits the rest at white space into
// exactly three words. For "c40 float3[8] lightDirections" the index is 40, the count 8 and the
// type float3 with 1 row, giving registers 40 to 47. The constant may be partly filled when this
// returns false, so the caller must drop it.
bool ParseAnnotation(const std::string& line, ShaderConstant_s& constant) {
  std::istringstream words(line.substr(std::strlen(kAnnotation)));
  std::string reg, type, name, extra;
  // A fourth word is an error, so an array count cannot be separated from its type by a space. A
  // register needs its letter and at least one digit.
  if (!(words >> reg >> type >> name) || (words >> extra) || reg.size() < 2) return false;
  std::uint32_t index = 0;
  if (!ParseNumber(reg.substr(1), 10, index) || index > 255) return false;
  std::uint32_t count = 1;
  const std::size_t bracket = type.find('[');
  if (bracket != std::string::npos) {
    // The check for the closing bracket comes first: it guarantees at least two characters from
    // the opening bracket on, so the length passed to substr cannot wrap below zero. An empty
    // count, as in "float4[]", fails in ParseNumber.
    if (type.back() != ']' ||
        !ParseNumber(type.substr(bracket + 1, type.size() - bracket - 2), 10, count) ||
        count == 0 || count > 256) {
      return false;
    }
    // Cuts the array part off, because the table lookup below compares the bare type name exactly.
    type.resize(bracket);
  }
  const TypeInfo_s* info = nullptr;
  for (const TypeInfo_s& candidate : kTypes) {
    if (type == candidate.name) info = &candidate;
  }
  if (!info) return false;
  const char expected = info->type == ConstantTypeSampler ? 's'
                        : info->type == ConstantTypeInt   ? 'i'
                        : info->type == ConstantTypeBool  ? 'b'
                                                          : 'c';
  if (reg[0] != expected) return false;
  if (name.compare(0, 5, "hash=") == 0) {
    // The length 15 is "hash=" (5), "0x" (2) and exactly eight hex digits, so shorter hashes must
    // be padded with zeros.
    if (name.size() != 15 || name.compare(5, 2, "0x") != 0 ||
        !ParseNumber(name.substr(7), 16, constant.hash)) {
      return false;
    }
    constant.name.clear();
  } else {
    if (!IsIdentifier(name)) return false;
    constant.name = name;
    constant.hash = HashConstantName(name);
  }
  constant.registerIndex = static_cast<std::int32_t>(index);
  constant.registerCount = static_cast<std::int32_t>(count) * info->rows;
  // The range may end exactly at the last register: c252 with a float4x4 takes 252 to 255 and
  // passes, while c253 would need register 256 and fails.
  if (constant.registerIndex + constant.registerCount > 256) return false;
  constant.constantClass = info->constantClass;
  constant.columns = info->columns;
  constant.type = info->type;
  return true;
}

// Replaces each #include "name" line by the handler's text, recursively;
// chain holds the files being expanded.
bool ResolveIncludes(const std::string& text, ShaderIncludeHandler* include,
                     std::vector<std::string>& chain, std::string& out, std::string& error) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t found = text.find("#include", position);
    if (found == std::string::npos) {
      out.append(text, position, std::string::npos);
      break;
    }
    out.append(text, position, found - position);
    const std::size_t open = text.find('"', found);
    // Without the test for a missing opening quote, open + 1 would wrap to 0 and the search would
    // start again at the beginning of the text.
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    const std::size_t lineEnd = text.find('\n', found);
    // Both quotes must be on the directive's own line; otherwise a quote further down would be
    // taken as the end of the file name.
    if (close == std::string::npos || (lineEnd != std::string::npos && close > lineEnd)) {
      error = "an #include without its file name in quotes";
      return false;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    // The outermost source has no name and is not in chain, so eight nested files are accepted and
    // a ninth is refused.
    if (static_cast<int>(chain.size()) >= kMaxIncludeDepth) {
      error = "includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " at " + name;
      return false;
    }
    for (const std::string& active : chain) {
      if (active == name) {
        error = name + " includes itself";
        return false;
      }
    }
    std::string included;
    if (!include || !include->Open(name, included)) {
      error = "missing include " + name;
      return false;
    }
    // The name is on the chain only while its own text is expanded. A file may therefore be
    // included twice side by side, and its text then appears twice; only a cycle is refused.
    chain.push_back(name);
    const bool resolved = ResolveIncludes(included, include, chain, out, error);
    chain.pop_back();
    if (!resolved) return false;
    // Continues right after the closing quote, so the rest of that line, including its line break,
    // is kept after the included text.
    position = close + 1;
  }
  return true;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bounds-checked reader over bytes it does not own. at never passes size, so size - at cannot
// wrap. Once ok is false it stays false, which lets a caller read several fields and test ok once
// afterwards; values read in between must not be relied on.
struct Cursor_s {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool ok = true;
  std::uint32_t U32() {
    if (size - at < 4) {
      ok = false;
      return 0;
    }
    // The top byte is widened to unsigned before the shift, since shifting it by 24 as an int
    // could reach the sign bit.
    const std::uint32_t v = data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                            static_cast<std::uint32_t>(data[at + 3]) << 24;
    at += 4;
    return v;
  }
  std::string Text() {
    const std::uint32_t length = U32();
    if (!ok || length > size - at) {
      ok = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return text;
  }
};

}  // namespace

// Multiplies before it mixes in the byte, the order that makes this FNV-1 and not FNV-1a; swapping
// the steps would change the hashes. "a" gives 0x050c5d7e, and an empty name gives the start
// value.
std::uint32_t HashConstantName(const std::string& name) {
  std::uint32_t hash = 0x811c9dc5u;
  for (unsigned char c : name) hash = (hash * 0x01000193u) ^ c;
  return hash;
}

bool ParseConstantAnnotations(const std::string& source, std::vector<ShaderConstant_s>& constants,
                              std::string& error) {
  constants.clear();
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    // Sources with Windows line ends leave a carriage return on each line, which is removed so
    // that it does not show up in the error text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, std::strlen(kAnnotation), kAnnotation)) {
      continue;
    }
    ShaderConstant_s constant;
    if (!ParseAnnotation(line.substr(start), constant)) {
      error = "annotation does not parse: " + line.substr(start);
      return false;
    }
    constants.push_back(constant);
  }
  return true;
}

namespace {

// Shader code reaches its registers as c[n], and in std140 layout each vec4 takes 16 bytes, so
// register n lies at byte 16 * n of the block. The two stages use different block bindings, 0 and
// 1, so both can be bound together.
std::string BuildShaderPrelude(ShaderStage stage) {
  std::string text = "#version 450 core\n";
  if (stage == ShaderStage::Vertex) {
    text +=
        "layout(std140, binding = 0) uniform VertexRegisters { vec4 c[256]; };\n"
        "layout(location = 0) in vec4 inPosition;\n"
        "layout(location = 1) in vec4 inBlendWeight;\n"
        "layout(location = 2) in vec4 inBlendIndices;\n"
        "layout(location = 3) in vec3 inNormal;\n"
        "layout(location = 4) in vec4 inColour0;\n"
        "layout(location = 5) in vec4 inColour1;\n"
        "layout(location = 6) in vec3 inTangent;\n";
    // Texture coordinates take locations 8 to 15; location 7 stays free.
    for (int i = 0; i < 8; ++i) {
      text += "layout(location = " + std::to_string(8 + i) + ") in vec4 inTexCoord" +
              std::to_string(i) + ";\n";
    }
  } else {
    text += "layout(std140, binding = 1) uniform PixelRegisters { vec4 c[224]; };\n";
    for (int i = 0; i < 4; ++i) {
      text += "layout(location = " + std::to_string(i) + ") out vec4 outColour" +
              std::to_string(i) + ";\n";
    }
  }
  // Each unit is declared both as a 2D and as a cube sampler on the same binding. A shader must
  // use only one of the two for a unit, because OpenGL rejects a draw where active samplers of
  // different types share one.
  for (int i = 0; i < 16; ++i) {
    const std::string n = std::to_string(i);
    text += "layout(binding = " + n + ") uniform sampler2D s" + n + ";\n";
    text += "layout(binding = " + n + ") uniform samplerCube s" + n + "Cube;\n";
  }
  return text;
}

}  // namespace

// The first call builds both texts, whichever stage is asked for. The returned reference stays
// valid until the program's static objects are destroyed.
const std::string& ShaderPrelude(ShaderStage stage) {
  // Each stage's prelude is made once: every shader the program loads begins with it.
  static const std::string vertex = BuildShaderPrelude(ShaderStage::Vertex);
  static const std::string pixel = BuildShaderPrelude(ShaderStage::Pixel);
  return stage == ShaderStage::Vertex ? vertex : pixel;
}

bool CompileShader(const std::string& source, ShaderStage stage, ShaderIncludeHandler* include,
                   CompiledShader_s& shader, std::string& error) {
  shader = CompiledShader_s{};
  std::string resolved;
  std::vector<std::string> chain;
  if (!ResolveIncludes(source, include, chain, resolved, error)) return false;
  if (!ParseConstantAnnotations(resolved, shader.constants, error)) return false;
  shader.stage = stage;
  // The prelude has to come first because GLSL demands the #version line before any other code.
  // The annotation lines stay in the text, where they are plain comments.
  shader.text = ShaderPrelude(stage) + resolved;
  return true;
}

// The header takes 16 bytes: magic, version, stage and constant count. A constant takes seven
// 32-bit fields plus the bytes of its name, so one unnamed constant and a text of 3 bytes make 16
// + 28 + 4 + 3 = 51 bytes.
std::vector<std::uint8_t> WriteShaderContainer(const CompiledShader_s& shader) {
  std::vector<std::uint8_t> out = {'Q', 'V', 'L', 'S'};
  Put32(out, 1);
  Put32(out, shader.stage == ShaderStage::Vertex ? 0 : 1);
  Put32(out, static_cast<std::uint32_t>(shader.constants.size()));
  for (const ShaderConstant_s& constant : shader.constants) {
    Put32(out, static_cast<std::uint32_t>(constant.name.size()));
    out.insert(out.end(), constant.name.begin(), constant.name.end());
    Put32(out, constant.hash);
    Put32(out, static_cast<std::uint32_t>(constant.registerIndex));
    Put32(out, static_cast<std::uint32_t>(constant.registerCount));
    Put32(out, constant.constantClass);
    Put32(out, static_cast<std::uint32_t>(constant.columns));
    Put32(out, constant.type);
  }
  Put32(out, static_cast<std::uint32_t>(shader.text.size()));
  out.insert(out.end(), shader.text.begin(), shader.text.end());
  return out;
}

bool ReadShaderContainer(const void* data, std::size_t size, CompiledShader_s& shader,
                         std::string& error) {
  shader = CompiledShader_s{};
  // Null data counts as zero bytes and is then refused by the magic check.
  Cursor_s in{static_cast<const std::uint8_t*>(data), data ? size : 0};
  if (in.size < 4 || std::memcmp(in.data, "QVLS", 4) != 0) {
    error = "not a precompiled shader";
    return false;
  }
  in.at = 4;
  const std::uint32_t version = in.U32();
  const std::uint32_t stage = in.U32();
  const std::uint32_t count = in.U32();
  if (!in.ok || version != 1 || stage > 1) {
    error = "unknown version or stage";
    return false;
  }
  // Each constant takes at least 28 bytes.
  if (count > (in.size - in.at) / 28) {
    error = "constant table shorter than announced";
    return false;
  }
  shader.stage = stage == 0 ? ShaderStage::Vertex : ShaderStage::Pixel;
  for (std::uint32_t i = 0; i < count && in.ok; ++i) {
    ShaderConstant_s constant;
    constant.name = in.Text();
    constant.hash = in.U32();
    constant.registerIndex = static_cast<std::int32_t>(in.U32());
    constant.registerCount = static_cast<std::int32_t>(in.U32());
    const std::uint32_t constantClass = in.U32();
    constant.columns = static_cast<std::int32_t>(in.U32());
    const std::uint32_t type = in.U32();
    // The numbers are checked before the casts below, so no value outside the enums gets into the
    // table. A value out of range is reported with the same error as a container that ends too
    // early.
    if (constantClass > ConstantStruct || type > ConstantTypeSampler ||
        constant.registerIndex < 0 || constant.registerIndex > 255 ||
        constant.registerCount < 0 || constant.registerCount > 256 || constant.columns < 0 ||
        constant.columns > 4) {
      in.ok = false;
      break;
    }
    constant.constantClass = static_cast<ConstantClass>(constantClass);
    constant.type = static_cast<ConstantType>(type);
    shader.constants.push_back(constant);
  }
  // Also runs after a failed loop; Text then returns an empty string and ok stays false, so the
  // checks below still clear the shader.
  shader.text = in.Text();
  if (in.ok && in.at != in.size) {
    shader = CompiledShader_s{};
    error = "bytes after the shader text";
    return false;
  }
  if (!in.ok) {
    shader = CompiledShader_s{};
    error = "constant table or text shorter than announced";
    return false;
  }
  return true;
}

}  // namespace gfx
