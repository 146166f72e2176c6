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

// One of the game's bodies: its folder and file stem under the output
// folder, its build, the uniform's colour and, for the technicians, the
// texture their missions may swap for a variant of it.
struct Body {
  const char* folder;
  const char* stem;
  float girth, head;
  float r, g, b;
  const char* texture;
};

const Body kBodies[] = {
    {"Revavar/", "Revavar", 1.0f, 1.0f, 0.42f, 0.44f, 0.30f, nullptr},
    {"Technician/", "Technician", 0.85f, 1.05f, 0.55f, 0.55f, 0.52f, "Technician-DM.dds"},
    {"Story Characters/Reroduz/", "Reroduz", 1.2f, 1.1f, 0.36f, 0.22f, 0.18f, nullptr},
    {"Story Characters/Zerizur/", "Zerizur", 0.9f, 0.9f, 0.25f, 0.30f, 0.42f, nullptr},
    {"Story Characters/Riziv/", "Riziv", 1.0f, 1.2f, 0.60f, 0.52f, 0.36f, nullptr},
    {"Story Characters/VUD/", "VUD", 1.3f, 0.8f, 0.20f, 0.20f, 0.22f, nullptr},
    {"Story Characters/Dared/", "Dared", 0.8f, 1.0f, 0.26f, 0.38f, 0.24f, nullptr},
};

// The body's two materials: "<stem>Body" in the uniform's colour (with the
// texture when it has one), and "<stem>Team", a light grey whose emissive
// colour marks it as the part the game tints with the unit's colour.
std::string bodyMaterials(const Body& body) {
  const auto colour = [](float r, float g, float b) {
    return "<Colour R=\"" + std::to_string(r) + "\" G=\"" + std::to_string(g) + "\" B=\"" +
           std::to_string(b) + "\"/>";
  };
  const std::string shaders =
      "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
      "<VertexShader Name=\"vs_SkinnedMeshTest.hlsl\"/></Shaders>\n";
  const std::string texture =
      body.texture != nullptr ? std::string("<Texture Name=\"") + body.texture +
                                    "\" Path=\"Meshes/" + body.folder + "\"/>"
                              : std::string();
  return "<Material Name=\"" + std::string(body.stem) + "Body\">\n  <Diffuse>" +
         colour(body.r, body.g, body.b) + texture +
         "</Diffuse>\n"
         "  <Specular><Colour R=\"0.25\" G=\"0.25\" B=\"0.25\"/><Power Value=\"20\"/></Specular>\n" +
         shaders + "</Material>\n<Material Name=\"" + body.stem +
         "Team\">\n"
         "  <Diffuse><Colour R=\"0.55\" G=\"0.55\" B=\"0.55\"/></Diffuse>\n"
         "  <Specular><Colour R=\"0.3\" G=\"0.3\" B=\"0.3\"/><Power Value=\"20\"/></Specular>\n"
         "  <Emissive><Colour R=\"0.5\" G=\"0.5\" B=\"0.5\" A=\"1\"/></Emissive>\n" +
         shaders + "</Material>\n";
}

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

bool bodyMeshes(const std::string& skin, std::vector<File>& files, std::string& error) {
  constexpr const char* kEndings[] = {"_LOD_00", "_LOD_01", "_LOD_02"};
  for (const Body& body : kBodies) {
    const std::string bodyMaterial = std::string(body.stem) + "Body";
    const std::string teamMaterial = std::string(body.stem) + "Team";
    const std::string materials = bodyMaterials(body);
    for (std::size_t level = 0; level < std::size(kLevels); ++level) {
      SoldierDetail detail = kLevels[level].detail;
      detail.rifle = false;
      detail.teamPart = true;
      detail.girth = body.girth;
      detail.head = body.head;
      detail.bodyMaterial = bodyMaterial.c_str();
      detail.teamMaterial = teamMaterial.c_str();
      MeshTable mesh;
      if (!makeSoldier(skin, detail, mesh, error)) return false;
      const std::string path = std::string(body.folder) + body.stem + kEndings[level];
      files.push_back({path + ".qvlmesh", writeMesh(mesh)});
      files.push_back({path + ".qvlmtl", materials});
    }
  }
  return true;
}

}  // namespace vorskmesh
