#include "tools/vorsk-mesh/UnitMeshes.h"

#include <iterator>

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

// The game's bodies: the uniform as above, and the team part a light grey
// whose emissive colour the game replaces with the unit's colour.
constexpr const char* kBodyMaterials =
    "<Material Name=\"RevavarBody\">\n"
    "  <Diffuse><Colour R=\"0.42\" G=\"0.44\" B=\"0.30\"/></Diffuse>\n"
    "  <Specular><Colour R=\"0.25\" G=\"0.25\" B=\"0.25\"/><Power Value=\"20\"/></Specular>\n"
    "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
    "<VertexShader Name=\"vs_SkinnedMeshTest.hlsl\"/></Shaders>\n"
    "</Material>\n"
    "<Material Name=\"RevavarTeam\">\n"
    "  <Diffuse><Colour R=\"0.55\" G=\"0.55\" B=\"0.55\"/></Diffuse>\n"
    "  <Specular><Colour R=\"0.3\" G=\"0.3\" B=\"0.3\"/><Power Value=\"20\"/></Specular>\n"
    "  <Emissive><Colour R=\"0.5\" G=\"0.5\" B=\"0.5\" A=\"1\"/></Emissive>\n"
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

SoldierDetail bodyDetail(SoldierDetail detail) {
  detail.rifle = false;
  detail.teamPart = true;
  detail.bodyMaterial = "RevavarBody";
  detail.teamMaterial = "RevavarTeam";
  return detail;
}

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

bool bodyMeshes(const std::string& skin, std::vector<File>& files, std::string& error) {
  constexpr const char* kNames[] = {"Revavar_LOD_00", "Revavar_LOD_01", "Revavar_LOD_02"};
  for (std::size_t level = 0; level < std::size(kLevels); ++level) {
    MeshTable body;
    if (!makeSoldier(skin, bodyDetail(kLevels[level].detail), body, error)) return false;
    const std::string path = std::string("Revavar/") + kNames[level];
    files.push_back({path + ".qvlmesh", writeMesh(body)});
    files.push_back({path + ".qvlmtl", kBodyMaterials});
  }
  return true;
}

}  // namespace vorskmesh
