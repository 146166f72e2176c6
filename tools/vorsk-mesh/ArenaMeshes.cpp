#include "tools/vorsk-mesh/ArenaMeshes.h"

#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace vorskmesh {

namespace {

constexpr float kHalfWallHeight = 60.0f;
constexpr float kHalfWallThickness = 10.0f;
// An item is drawn with at most the two oldest point lights touching it, so
// the 900x900 floor and its walls come in pieces, each near few lights.
constexpr float kHalfTile = 75.0f;
constexpr float kHalfWallPiece = 150.0f;

// A material drawn by the feature shaders, which the "MeshTest" shaders'
// names ask for. Every arena surface takes the sun's shadow and the point
// lights.
std::string material(const std::string& name, const std::string& channels) {
  return "<Material Name=\"" + name + "\">\n" + channels +
         "  <ReceivesShadows/>\n  <ReceivesPointLights/>\n"
         "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
         "<VertexShader Name=\"vs_MeshTest.hlsl\"/></Shaders>\n"
         "</Material>\n";
}

// Every arena material: plain stone and wood, glossy team colours and lamps
// that glow.
std::string materials() {
  const std::string gloss =
      "  <Specular><Colour R=\"0.5\" G=\"0.5\" B=\"0.5\"/><Power Value=\"40\"/></Specular>\n";
  return material("Floor", "  <Diffuse><Colour R=\"0.55\" G=\"0.52\" B=\"0.46\"/></Diffuse>\n") +
         material("Wall", "  <Diffuse><Colour R=\"0.62\" G=\"0.60\" B=\"0.58\"/></Diffuse>\n") +
         material("Cover", "  <Diffuse><Colour R=\"0.45\" G=\"0.36\" B=\"0.26\"/></Diffuse>\n") +
         material("TeamRed",
                  "  <Diffuse><Colour R=\"0.80\" G=\"0.16\" B=\"0.12\"/></Diffuse>\n" + gloss) +
         material("TeamBlue",
                  "  <Diffuse><Colour R=\"0.12\" G=\"0.28\" B=\"0.85\"/></Diffuse>\n" + gloss) +
         material("Lamp",
                  "  <Diffuse><Colour R=\"1.0\" G=\"0.9\" B=\"0.6\"/></Diffuse>\n"
                  "  <Emissive><Colour R=\"1.0\" G=\"0.85\" B=\"0.4\" A=\"1.0\"/></Emissive>\n");
}

void add(std::vector<File>& files, const std::string& name, const MeshTable& mesh) {
  files.push_back({name + ".qvlmesh", writeMesh(mesh)});
  files.push_back({name + ".qvlmtl", materials()});
}

}  // namespace

std::vector<File> arenaMeshes() {
  std::vector<File> files;
  add(files, "tile", makePlane(kHalfTile, "Floor"));
  add(files, "wallpiece", makeBox(kHalfWallPiece, kHalfWallHeight, kHalfWallThickness, "Wall"));
  add(files, "sidepiece", makeBox(kHalfWallThickness, kHalfWallHeight, kHalfWallPiece, "Wall"));
  add(files, "crate", makeBox(40, 30, 40, "Cover"));
  add(files, "barrier", makeBox(80, 25, 15, "Cover"));
  add(files, "block", makeBox(25, 45, 90, "Cover"));
  add(files, "pillar", makeBox(15, 25, 60, "Cover"));
  add(files, "red", makeCapsule(18, 170, "TeamRed"));
  add(files, "blue", makeCapsule(18, 170, "TeamBlue"));
  add(files, "lamp", makeBox(6, 40, 6, "Lamp"));
  return files;
}

}  // namespace vorskmesh
