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

}  // namespace

bool unitMeshes(const std::string& skin, std::vector<File>& files, std::string& error) {
  MeshTable soldier;
  if (!makeSoldier(skin, SoldierDetail{}, soldier, error)) return false;
  files.push_back({"soldier.qvlmesh", writeMesh(soldier)});
  files.push_back({"soldier.qvlmtl", kSoldierMaterials});
  return true;
}

}  // namespace vorskmesh
