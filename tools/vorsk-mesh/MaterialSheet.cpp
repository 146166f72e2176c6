/*
 * Lays out a floor and rows of spheres in one mesh table and writes the matching material text
 * beside it. For each sphere a set of feature bits is chosen first; the bits then give the
 * material's body and, through nameOf, the name that ties the material to its sub-mesh. append
 * merges one shape at a time into the common table, which goes to writeMesh when it is complete.
 */
#include "tools/vorsk-mesh/MaterialSheet.h"

#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace vorskmesh {

namespace {

constexpr int kColumns = 8;
constexpr int kGridRows = 6;
constexpr float kCell = 100.0f;
constexpr float kRadius = 38.0f;

// One bit per feature, so that a sphere's whole combination fits in one unsigned and is tested
// with masks.
enum Feature_e : unsigned {
  kDiffuseMap = 1u << 0,
  kNormalMap = 1u << 1,
  kSpecular = 1u << 2,
  kSpecMap = 1u << 3,
  kReflection = 1u << 4,
  kLightMap = 1u << 5,
  kShadow = 1u << 6,
  kEmissive = 1u << 7,
  kFullbright = 1u << 8,
  kFade = 1u << 9,
};

// The shaders' names that ask for the feature shaders.
constexpr const char* kFeatureShaders =
    "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
    "<VertexShader Name=\"vs_MeshTest.hlsl\"/></Shaders>\n";

// The front row, left to right.
constexpr unsigned kFrontRow[kColumns] = {
    kFullbright,
    kDiffuseMap | kFullbright,
    kEmissive,
    kDiffuseMap | kNormalMap | kEmissive,
    kFade,
    kDiffuseMap | kSpecular | kFade,
    kShadow,
    kDiffuseMap | kNormalMap | kSpecMap | kReflection | kShadow | kLightMap | kEmissive,
};

// The features of the sphere in the column of the grid row: diffuse map,
// normal map and reflection across; no, plain and mapped specular down,
// each row pair without and with the light map.
unsigned gridFeatures(int column, int row) {
  unsigned features = 0;
  // Column 5 of row 3, for example, is 101 in binary and gives diffuse map and reflection; 3 / 2
  // is 1, which adds plain specular, and the odd row adds the light map.
  if (column & 1) features |= kDiffuseMap;
  if (column & 2) features |= kNormalMap;
  if (column & 4) features |= kReflection;
  if (row / 2 == 1) features |= kSpecular;
  if (row / 2 == 2) features |= kSpecMap;
  if (row % 2) features |= kLightMap;
  return features;
}

// The pixel shader's name for the features, in the selection's order.
std::string nameOf(unsigned features) {
  struct Part_s {
    unsigned feature;
    const char* name;
  };
  // The order of this table, not of the bits, decides the name: kFullbright comes second here
  // though its bit is near the top. Diffuse map, normal map and emissive give
  // "DiffuseMapNormalMapEmissive".
  constexpr Part_s kParts[] = {{kDiffuseMap, "DiffuseMap"}, {kFullbright, "Fullbright"},
                               {kNormalMap, "NormalMap"},   {kSpecMap, "Specmap"},
                               {kSpecular, "Specular"},     {kReflection, "ReflectionMap"},
                               {kShadow, "Shadow"},         {kLightMap, "LightMap"},
                               {kEmissive, "Emissive"},     {kFade, "Fade"}};
  std::string name;
  for (const Part_s& part : kParts) {
    if (features & part.feature) name += part.name;
  }
  return name.empty() ? "Default" : name;
}

// A texture of the sheet's folder, repeated across the sphere.
std::string texture(const char* file) {
  return std::string("<Texture Name=\"") + file +
         "\" Path=\"Textures/Materials/\"><AddressMode U=\"Wrap\" V=\"Wrap\"/></Texture>";
}

std::string material(unsigned features) {
  std::string text = "<Material Name=\"" + nameOf(features) + "\">\n";
  text += std::string("  <Diffuse><Colour R=\"0.45\" G=\"0.45\" B=\"0.45\" A=\"") +
          (features & kFade ? "0.5" : "1.0") + "\"/>" +
          (features & kDiffuseMap ? texture("Diffuse.dds") : "") + "</Diffuse>\n";
  // Mapped specular takes this branch without kSpecular being set, so it has the colour and power
  // of the plain kind and adds the texture.
  if (features & (kSpecular | kSpecMap)) {
    text += "  <Specular><Colour R=\"0.9\" G=\"0.9\" B=\"0.9\"/>" +
            (features & kSpecMap ? texture("Specular.dds") : "") +
            "<Power Value=\"30\"/></Specular>\n";
  } else {
    text += "  <Specular><Colour R=\"0\" G=\"0\" B=\"0\" A=\"0\"/></Specular>\n";
  }
  if (features & kNormalMap) text += "  <Bump>" + texture("Normal.dds") + "</Bump>\n";
  if (features & kReflection) {
    text +=
        "  <Reflect><Texture Name=\"Sky.dds\" Path=\"Textures/Materials/\"/>"
        "<Amount Value=\"0.6\"/></Reflect>\n";
  }
  if (features & kLightMap) text += "  <LightMap>" + texture("LightMap.dds") + "</LightMap>\n";
  if (features & kEmissive) {
    text += "  <Emissive><Colour R=\"0.55\" G=\"0.22\" B=\"0.05\" A=\"1.0\"/></Emissive>\n";
  }
  if (features & kShadow) text += "  <ReceivesShadows Value=\"1\"/>\n";
  if (features & kFullbright) text += "  <FullBright Value=\"1\"/>\n";
  return text + "  <ReceivesPointLights/>\n" + kFeatureShaders + "</Material>\n";
}

std::string floorMaterial() {
  return "<Material Name=\"Floor\">\n"
         "  <Diffuse><Colour R=\"0.5\" G=\"0.5\" B=\"0.52\"/></Diffuse>\n"
         "  <Specular><Colour R=\"0\" G=\"0\" B=\"0\" A=\"0\"/></Specular>\n"
         "  <ReceivesShadows Value=\"1\"/>\n"
         "  <ReceivesPointLights/>\n" +
         std::string(kFeatureShaders) + "</Material>\n";
}

// Appends the part, moved by (x, y, z), as one more sub-mesh of the sheet.
// Every vertex gets a tangent and a second texture set, the light map's,
// which repeats the first.
void append(MeshTable& sheet, const MeshTable& part, float x, float y, float z) {
  // Both starts are taken before anything is added: base shifts the part's own indices to where
  // its vertices land, and the new sub-mesh records the two.
  const std::uint32_t base = sheet.VertexCount();
  const std::uint32_t firstIndex = static_cast<std::uint32_t>(sheet.indices.size());
  for (std::uint32_t v = 0; v < part.VertexCount(); ++v) {
    sheet.positions.insert(
        sheet.positions.end(),
        {part.positions[3 * v] + x, part.positions[3 * v + 1] + y, part.positions[3 * v + 2] + z});
    sheet.normals.insert(sheet.normals.end(), part.normals.begin() + 3 * v,
                         part.normals.begin() + 3 * v + 3);
    if (part.tangents.empty()) {
      // The plane comes without tangents; +x is the direction in which its first texture
      // coordinate grows.
      sheet.tangents.insert(sheet.tangents.end(), {1.0f, 0.0f, 0.0f});
    } else {
      sheet.tangents.insert(sheet.tangents.end(), part.tangents.begin() + 3 * v,
                            part.tangents.begin() + 3 * v + 3);
    }
    // The part must bring one texture set. Filling both sets here keeps them as long as the vertex
    // list, which writeMesh relies on.
    for (std::vector<float>& set : sheet.texCoords) {
      set.insert(set.end(), part.texCoords[0].begin() + 2 * v,
                 part.texCoords[0].begin() + 2 * v + 2);
    }
  }
  for (std::uint32_t index : part.indices) sheet.indices.push_back(base + index);
  sheet.subMeshes.push_back({part.subMeshes.front().material, base, part.VertexCount(), firstIndex,
                             static_cast<std::uint32_t>(part.indices.size())});
}

}  // namespace

std::vector<File> materialSheet() {
  MeshTable sheet;
  sheet.texCoords.resize(2);
  std::string materials = floorMaterial();
  MeshTable floor = makePlane(1.0f, "Floor");
  for (std::size_t v = 0; v < floor.positions.size(); v += 3) {
    // The unit plane is stretched to half sizes of 100 * 8 / 2 + 50 = 450 and 100 * 7 / 2 + 50 =
    // 400, a margin of half a cell around the spheres' cells.
    floor.positions[v] *= kCell * kColumns / 2 + kCell / 2;
    floor.positions[v + 2] *= kCell * (kGridRows + 1) / 2 + kCell / 2;
  }
  append(sheet, floor, 0, 0, 0);
  for (int row = 0; row <= kGridRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // The row after the last grid row is the front one and takes its features from kFrontRow.
      const unsigned features = row < kGridRows ? gridFeatures(column, row) : kFrontRow[column];
      materials += material(features);
      // Columns run from x = -350 to 350 and rows from z = 300 to -300; lifting the centre by the
      // radius rests the sphere on the floor. With 17 * 25 = 425 vertices per sphere, 56 spheres
      // and the floor make 23804, which still fits 16-bit indices.
      append(sheet, makeSphere(kRadius, 16, 24, nameOf(features)),
             (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCell, kRadius,
             (kGridRows / 2.0f - static_cast<float>(row)) * kCell);
    }
  }
  return {{"sheet.qvlmesh", writeMesh(sheet)}, {"sheet.qvlmtl", materials}};
}

}  // namespace vorskmesh
