/*
 * Builds the UI shader files by reading their names word by word, with the engine's
 * QVLGFxShaderSet_c as the source of those names. makeSFShaders() passes each name to headerOf()
 * for its annotations and defines, then adds the include of the stage's shared source.
 * sfPrograms() walks the same class's table cells instead, giving the vertex and pixel pairs that
 * belong together.
 */
#include "tools/vorsk-shader/SFShaders.h"

#include <set>

#include "engine/ui/QVLGFxShaderSet.h"

namespace vorskshader {
namespace {

struct Word {
  const char* name;
  const char* define;
};

// Blank is an accepted word that adds no define. Texture is missing here because its meaning
// depends on how often it occurs.
constexpr Word kWords[] = {{"VCol", "VCOL"}, {"EAlpha", "EALPHA"}, {"Cxform", "CXFORM"},
                           {"Mul", "MUL"},   {"A8", "A8"},         {"WS", "WS"},
                           {"Blank", nullptr}};

// The defines and annotations of "vs_SF_WS_Texture_Cxform.hlsl" and the like.
bool headerOf(const std::string& file, std::string& header) {
  const bool vertex = file.compare(0, 3, "vs_") == 0;
  if (file.compare(3, 3, "SF_") != 0) return false;
  std::string name = file.substr(6, file.size() - 6 - 5);
  std::set<std::string> defines;
  bool texture = false;
  std::size_t at = 0;
  // The <= makes an empty last word count, so an empty name or a trailing underscore is rejected.
  // After the last real word, at is one past the size and the loop ends.
  while (at <= name.size()) {
    std::size_t end = name.find('_', at);
    if (end == std::string::npos) end = name.size();
    const std::string word = name.substr(at, end - at);
    if (word == "Texture") {
      // A second Texture adds TEXTURE2 beside TEXTURE, so a two-texture shader has both defined.
      defines.insert(texture ? "TEXTURE2" : "TEXTURE");
      texture = true;
    } else {
      const Word* found = nullptr;
      for (const Word& w : kWords) {
        if (word == w.name) found = &w;
      }
      if (!found) return false;
      if (found->define) defines.insert(found->define);
    }
    at = end + 1;
  }
  // The header is assigned only once the whole name has parsed. "vs_SF_WS_Texture_Cxform.hlsl"
  // gets the c0, c1 and c16 annotations, then CXFORM, TEXTURE and WS: the set sorts the defines,
  // whatever the word order.
  header = "// Written by vorsk-shader sf.\n";
  if (vertex && (defines.count("CXFORM") || defines.count("A8"))) {
    header += "//@constant c0 float4 CxMul\n//@constant c1 float4 CxAdd\n";
  }
  if (vertex && defines.count("WS")) header += "//@constant c16 float4x4 hash=0x97ccb0e8\n";
  for (const std::string& define : defines) header += "#define " + define + " 1\n";
  return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> sfPrograms() {
  std::set<std::pair<std::string, std::string>> programs;
  const std::string folder = qvl::QVLGFxShaderSet_c::kFolder;
  for (bool worldSpace : {false, true}) {
    for (int row = 0; row < qvl::QVLGFxShaderSet_c::kRows; ++row) {
      for (int fill = 0; fill < qvl::QVLGFxShaderSet_c::kFillTypes; ++fill) {
        std::string vs, ps;
        // Cells for which CellFiles returns false are skipped and add no pair.
        if (qvl::QVLGFxShaderSet_c::CellFiles(worldSpace, row, fill, vs, ps)) {
          programs.insert({folder + vs, folder + ps});
        }
      }
    }
  }
  return {programs.begin(), programs.end()};
}

bool makeSFShaders(std::vector<FeatureShaderFile>& files, std::string& error) {
  files.clear();
  const std::string folder = qvl::QVLGFxShaderSet_c::kFolder;
  for (const std::string& file : qvl::QVLGFxShaderSet_c::AllFiles()) {
    std::string header;
    if (!headerOf(file, header)) {
      error = folder + file + ": a word this writer does not know";
      return false;
    }
    const bool vertex = file.compare(0, 3, "vs_") == 0;
    const std::string source = kSFSources[vertex ? 0 : 1];
    files.push_back(
        {folder + file, header + "#include \"" + source.substr(folder.size()) + "\"\n"});
  }
  return true;
}

}  // namespace vorskshader
