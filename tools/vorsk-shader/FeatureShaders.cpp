/*
 * Derives a set of small shader files from the names the engine's material selection produces.
 * featurePrograms() runs a sweep of material states through the engine's own selector and collects
 * the path pairs it returns; makeFeatureShaders() splits the pairs into single paths, and
 * definesOf() turns each file name back into #define lines. The name is the only link between
 * selection and generated text, so a feature the selector newly spells needs a row in the token
 * tables here, or generation stops with an error.
 */
#include "tools/vorsk-shader/FeatureShaders.h"

#include <cstdint>
#include <iterator>
#include <set>

#include "engine/graphics/Material.h"

namespace vorskshader {
namespace {

constexpr const char* kFolder = "Shaders/Materials/";

// The name is matched against the file name with case, and the define is written with the value 1.
// No name in either table begins another, so row order does not matter; with a row that broke
// this, the first match would win.
struct Token {
  const char* name;
  const char* define;
};

// The features of each stage as their names spell them.
constexpr Token kVertexFeatures[] = {
    {"Skin", "SKIN"}, {"NormalMap", "NORMAL_MAP"}, {"LightMap", "LIGHT_MAP"}};
constexpr Token kPixelFeatures[] = {
    {"DiffuseMap", "DIFFUSE_MAP"}, {"Fullbright", "FULLBRIGHT"},
    {"NormalMap", "NORMAL_MAP"},   {"Specmap", "SPEC_MAP"},
    {"Specular", "SPECULAR"},      {"ReflectionMap", "REFLECTION_MAP"},
    {"Shadow", "SHADOW"},          {"LightMap", "LIGHT_MAP"},
    {"Emissive", "EMISSIVE"},      {"Fade", "FADE"}};

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The material states that reach every branch of the feature selection:
// each texture slot it looks at filled or empty, the specular and emissive
// colours zero or not, each switch on or off.
std::vector<qvl::MaterialRenderState> everyFeatureState() {
  constexpr std::uint32_t kSlots[] = {0, 1, 3, 5, 8};
  std::vector<qvl::MaterialRenderState> states;
  // Ten bits give 1024 states: bits 0 to 4 fill the slots above, bits 5 and 6 govern the two
  // colours and bits 7 to 9 the switches. Bit 2, for example, selects slot 3 and so adds 8 to
  // textureMask.
  for (std::uint32_t bits = 0; bits < (1u << 10); ++bits) {
    qvl::MaterialRenderState state;
    for (int i = 0; i < 5; ++i) {
      if (bits & (1u << i)) state.textureMask |= 1u << kSlots[i];
    }
    // A set bit keeps the colour the state was constructed with; only the zero case has to be
    // written.
    if (!(bits & (1u << 5))) {
      for (float& component : state.specularColour) component = 0.0f;
    }
    if (bits & (1u << 6)) state.emissiveColour[0] = 1.0f;
    state.receivesShadows = (bits & (1u << 7)) != 0;
    state.fullBright = (bits & (1u << 8)) != 0;
    state.alphaBlend = (bits & (1u << 9)) != 0;
    states.push_back(state);
  }
  return states;
}

struct Suffix {
  const char* name;
  const char* define;
};

// The pass variants: the point-light passes and the deferred scene pass.
constexpr Suffix kSuffixes[] = {{"Light1", "#define POINT_LIGHTS 1\n"},
                                {"Light2", "#define POINT_LIGHTS 2\n"},
                                {"Deferred", "#define DEFERRED 1\n#define POINT_LIGHTS 0\n"}};

// The #define lines of a file name such as "ps_DiffuseMapShadowLight1.hlsl".
bool definesOf(const std::string& file, std::string& defines) {
  const bool vertex = file.compare(0, 3, "vs_") == 0;
  // Drops the three characters of the stage prefix and the five of ".hlsl"; the name must carry
  // both.
  std::string name = file.substr(3, file.size() - 3 - 5);
  std::string variant = "#define POINT_LIGHTS 0\n";
  // The variant has to come off before the features are read: "DefaultLight1" must first shrink to
  // "Default" to be recognised below.
  for (const Suffix& suffix : kSuffixes) {
    if (endsWith(name, suffix.name)) {
      name.resize(name.size() - std::string(suffix.name).size());
      variant = suffix.define;
      break;
    }
  }
  // "Default" stands for no features at all; left in place it would match no token and fail.
  if (name == "Default") name.clear();
  const Token* tokens = vertex ? kVertexFeatures : kPixelFeatures;
  const std::size_t count = vertex ? std::size(kVertexFeatures) : std::size(kPixelFeatures);
  std::size_t at = 0;
  // "DiffuseMapShadow" matches DiffuseMap at 0, moves on to 10, matches Shadow and ends at 16.
  // Text that fits no token rejects the whole name.
  while (at < name.size()) {
    const Token* found = nullptr;
    for (std::size_t i = 0; i < count && !found; ++i) {
      if (name.compare(at, std::string(tokens[i].name).size(), tokens[i].name) == 0) {
        found = &tokens[i];
      }
    }
    if (!found) return false;
    defines += std::string("#define ") + found->define + " 1\n";
    at += std::string(found->name).size();
  }
  defines += variant;
  return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> featurePrograms() {
  // States that select the same shaders collapse into one pair here, and the set's ordering gives
  // the name order.
  std::set<std::pair<std::string, std::string>> programs;
  for (const qvl::MaterialRenderState& state : everyFeatureState()) {
    for (bool skinned : {false, true}) {
      for (const qvl::FeatureShaderPaths_s& pass :
           qvl::SelectFeatureShaderPaths(state, skinned, true)) {
        programs.insert({pass.vertex, pass.pixel});
      }
    }
  }
  return {programs.begin(), programs.end()};
}

bool makeFeatureShaders(std::vector<FeatureShaderFile>& files, std::string& error) {
  std::set<std::string> paths;
  for (const auto& [vertex, pixel] : featurePrograms()) {
    paths.insert(vertex);
    paths.insert(pixel);
  }
  files.clear();
  for (const std::string& path : paths) {
    // Relies on the selected path starting with kFolder, since only the length is cut.
    const std::string file = path.substr(std::string(kFolder).size());
    const bool vertex = file.compare(0, 3, "vs_") == 0;
    std::string defines;
    if (!definesOf(file, defines)) {
      // On failure, files keeps the entries built so far.
      error = path + ": a feature this writer does not know";
      return false;
    }
    const std::string source = kMaterialSources[vertex ? 0 : 1];
    // The folder is stripped from the include because the written file sits beside the shared
    // source.
    files.push_back({path, "// Written by vorsk-shader materials.\n" + defines + "#include \"" +
                               source.substr(std::string(kFolder).size()) + "\"\n"});
  }
  return true;
}

}  // namespace vorskshader
