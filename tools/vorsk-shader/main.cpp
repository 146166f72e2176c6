// vorsk-shader: shows shaders as the engine loads them and writes our
// precompiled ".cso" containers.
//
//   vorsk-shader expand <root> <path>
//       the source at root/path after the engine's two include passes
//   vorsk-shader prelude <root> <path>
//       the whole text the compile service hands the device (prelude,
//       expansion and the includes left to the service); the stage is vs_ or
//       ps_ at the start of the file name
//   vorsk-shader constants <root> <path>
//       the constant table: hash, name, register, count, class, columns, type
//   vorsk-shader cso <root> <path> <out>
//       writes the compiled shader as a ".cso" container
//   vorsk-shader check <root> <vs path> <ps path>
//       fails on int constants and on a loose constant both shaders declare
//   vorsk-shader materials <root>
//       writes the feature shaders into root/Shaders/Materials, where the
//       shared material sources are, then compiles every program a material
//       can get from them and checks it as check does; prints the counts
//   vorsk-shader sf <root>
//       the same for the UI renderer's shaders in root/Shaders/SFShaders:
//       writes them, checks every program of its table and prints each
//       program's vertex and pixel path on a line
//
// Paths are read through the engine's file system with root mounted at the
// top, so the include rules are the engine's. Every failure prints one line
// on stderr and exits 1.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DShaders.h"
#include "engine/graphics/Shader.h"
#include "platform/gfx/ShaderCompiler.h"
#include "tools/vorsk-shader/FeatureShaders.h"
#include "tools/vorsk-shader/SFShaders.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vorsk-shader expand|prelude|constants <root> <path>\n"
               "       vorsk-shader cso <root> <path> <out>\n"
               "       vorsk-shader check <root> <vs path> <ps path>\n"
               "       vorsk-shader materials|sf <root>\n");
  return 2;
}

// The engine's shader steps without a device: read, two include passes.
class ExpandingShader : public qvl::VertexShader_c {
 public:
  int GetTypeIndex() const override { return 0; }
  bool Compile(const char* text, std::int32_t length) override {
    expanded.assign(text, static_cast<std::size_t>(length));
    return true;
  }
  std::string expanded;
};

gfx::ShaderStage stageOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.compare(0, 3, "ps_") == 0 ? gfx::ShaderStage::Pixel : gfx::ShaderStage::Vertex;
}

bool compile(const std::string& path, gfx::CompiledShader_s& compiled) {
  ExpandingShader shader;
  if (!shader.LoadSource(path.c_str(), 0)) {
    std::fprintf(stderr, "vorsk-shader: %s: cannot be read\n", path.c_str());
    return false;
  }
  qvl::D3DShaderInclude_c include(qvl::ShaderFolderOf(path.c_str()));
  std::string error;
  if (!gfx::CompileShader(shader.expanded, stageOf(path), &include, compiled, error)) {
    std::fprintf(stderr, "vorsk-shader: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

const char* typeName(gfx::ConstantType type) {
  static const char* const kNames[] = {"void", "bool", "int", "float", "sampler"};
  return kNames[type];
}

// Loose constants: those no global layout of the renderer covers; the
// layouts' constants sit at c16 and above in the vertex stage and c32 and
// above in the pixel stage, named by hash only.
bool check(const std::string& vsPath, const std::string& psPath) {
  gfx::CompiledShader_s vs;
  gfx::CompiledShader_s ps;
  if (!compile(vsPath, vs) || !compile(psPath, ps)) return false;
  for (const gfx::CompiledShader_s* shader : {&vs, &ps}) {
    for (const gfx::ShaderConstant_s& constant : shader->constants) {
      if (constant.type == gfx::ConstantTypeInt) {
        std::fprintf(stderr, "vorsk-shader: %s: int constant %s\n",
                     (shader == &vs ? vsPath : psPath).c_str(), constant.name.c_str());
        return false;
      }
    }
  }
  for (const gfx::ShaderConstant_s& a : vs.constants) {
    if (a.type == gfx::ConstantTypeSampler || a.name.empty()) continue;
    for (const gfx::ShaderConstant_s& b : ps.constants) {
      if (b.hash == a.hash) {
        std::fprintf(stderr, "vorsk-shader: %s and %s both declare %s\n", vsPath.c_str(),
                     psPath.c_str(), a.name.c_str());
        return false;
      }
    }
  }
  return true;
}

// Refuses a root without the shared sources the files include: without
// them the files would compile to nothing but their defines.
bool haveSources(const std::string& root, const char* const* sources, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(root) / sources[i])) {
      std::fprintf(stderr, "vorsk-shader: %s/%s: the shared %s source is missing\n", root.c_str(),
                   sources[i], sources == vorskshader::kSFSources ? "UI shader" : "material");
      return false;
    }
  }
  return true;
}

bool writeFiles(const std::string& root, const std::vector<vorskshader::FeatureShaderFile>& files) {
  for (const vorskshader::FeatureShaderFile& file : files) {
    const std::filesystem::path path = std::filesystem::path(root) / file.path;
    std::error_code made;
    std::filesystem::create_directories(path.parent_path(), made);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << file.text;
    if (!out) {
      std::fprintf(stderr, "vorsk-shader: %s: cannot be written\n", path.c_str());
      return false;
    }
  }
  return true;
}

// Writes the feature shaders under the root, then checks every program.
bool materials(const std::string& root) {
  if (!haveSources(root, vorskshader::kMaterialSources, std::size(vorskshader::kMaterialSources))) {
    return false;
  }
  std::vector<vorskshader::FeatureShaderFile> files;
  std::string error;
  if (!vorskshader::makeFeatureShaders(files, error)) {
    std::fprintf(stderr, "vorsk-shader: %s\n", error.c_str());
    return false;
  }
  if (!writeFiles(root, files)) return false;
  const auto programs = vorskshader::featurePrograms();
  for (const auto& [vertex, pixel] : programs) {
    if (!check(vertex, pixel)) return false;
  }
  std::printf("%zu feature shaders, %zu programs checked\n", files.size(), programs.size());
  return true;
}

// Writes the UI renderer's shaders under the root, then checks every
// program of its table and lists them.
bool sf(const std::string& root) {
  if (!haveSources(root, vorskshader::kSFSources, std::size(vorskshader::kSFSources))) {
    return false;
  }
  std::vector<vorskshader::FeatureShaderFile> files;
  std::string error;
  if (!vorskshader::makeSFShaders(files, error)) {
    std::fprintf(stderr, "vorsk-shader: %s\n", error.c_str());
    return false;
  }
  if (!writeFiles(root, files)) return false;
  const auto programs = vorskshader::sfPrograms();
  for (const auto& [vertex, pixel] : programs) {
    if (!check(vertex, pixel)) return false;
  }
  for (const auto& [vertex, pixel] : programs) std::printf("%s %s\n", vertex.c_str(), pixel.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  qvl::Win7FileSystem_c disk(argv[2]);
  qvl::MountManager_c::Create()->Mount("/", &disk, true);
  if (command == "materials" && argc == 3) return materials(argv[2]) ? 0 : 1;
  if (command == "sf" && argc == 3) return sf(argv[2]) ? 0 : 1;
  if (argc < 4) return usage();
  const std::string path = argv[3];
  if (command == "expand" && argc == 4) {
    ExpandingShader shader;
    if (!shader.LoadSource(path.c_str(), 0)) {
      std::fprintf(stderr, "vorsk-shader: %s: cannot be read\n", path.c_str());
      return 1;
    }
    std::fwrite(shader.expanded.data(), 1, shader.expanded.size(), stdout);
    return 0;
  }
  gfx::CompiledShader_s compiled;
  if (command == "check" && argc == 5) return check(path, argv[4]) ? 0 : 1;
  if (!compile(path, compiled)) return 1;
  if (command == "prelude" && argc == 4) {
    std::fwrite(compiled.text.data(), 1, compiled.text.size(), stdout);
    return 0;
  }
  if (command == "constants" && argc == 4) {
    for (const gfx::ShaderConstant_s& c : compiled.constants) {
      std::printf("0x%08x %s c%d %d class %d columns %d %s\n", c.hash,
                  c.name.empty() ? "-" : c.name.c_str(), c.registerIndex, c.registerCount,
                  c.constantClass, c.columns, typeName(c.type));
    }
    return 0;
  }
  if (command == "cso" && argc == 5) {
    const std::vector<std::uint8_t> bytes = gfx::WriteShaderContainer(compiled);
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "vorsk-shader: %s: cannot be written\n", argv[4]);
      return 1;
    }
    return 0;
  }
  return usage();
}
