#include "tools/vorsk-mesh/UnitMeshes.h"

#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/SoldierMesh.h"

namespace vorskmesh {

namespace {

// A drab olive uniform with a little gloss. The vertex shader's name asks
// for the skinned variants of the feature shaders.
constexpr const char* kSoldierMaterials =
    "<Material Name=\"body\">\n"
    "  <Diffuse><Colour R=\"0.42\" G=\"0.44\" B=\"0.30\"/></Diffuse>\n"
    "  <Specular><Colour R=\"0.25\" G=\"0.25\" B=\"0.25\"/><Power Value=\"20\"/></Specular>\n"
    "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
    "<VertexShader Name=\"vs_SkinnedMeshTest.hlsl\"/></Shaders>\n"
    "</Material>\n";

struct SoldierLevel {
  const char* name;
  SoldierDetail detail;
};

// The soldier's levels of detail, finest first. A soldier a hundred or two
// pixels tall shows no difference between the first two.
const SoldierLevel kLevels[] = {
    {"soldier", SoldierDetail{}},
    {"soldier_lod1", SoldierDetail{8, 2, 5.0f}},
    {"soldier_lod2", SoldierDetail{6, 1, 8.0f}},
};

}  // namespace

bool unitMeshes(const std::string& skin, std::vector<File>& files, std::string& error) {
  for (const SoldierLevel& level : kLevels) {
    MeshTable soldier;
    if (!makeSoldier(skin, level.detail, soldier, error)) return false;
    files.push_back({std::string(level.name) + ".qvlmesh", writeMesh(soldier)});
    files.push_back({std::string(level.name) + ".qvlmtl", kSoldierMaterials});
  }
  return true;
}

}  // namespace vorskmesh
