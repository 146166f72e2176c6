/*
 * Builds wall pieces as lists of axis-aligned boxes grouped by material, then turns them into mesh
 * and material file contents held in memory. The table in wallPanelMeshes picks a shape function
 * for each piece, which returns parts; add passes these through build, where addBox appends the
 * geometry of each box to one shared mesh and each part becomes a sub-mesh. The functions share no
 * mutable state. The link between the two file kinds is the material name, which has to be spelled
 * alike in the shape functions and in materials.
 */
#include "tools/vorsk-mesh/WallPanels.h"

#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"

namespace vorskmesh {

namespace {

// The window spans from kLowHeight to kTallHeight, so changing either height also moves or resizes
// it, not just the panels and blocks.
constexpr float kTallHeight = 160.0f;
constexpr float kLowHeight = 50.0f;
constexpr float kPanelDepth = 12.5f;
// Width of the frame's bars on the panel's face; panel halves it for pieces shorter than 40.
constexpr float kFrame = 5.0f;
// Width of the bevel step across the face, not its depth.
constexpr float kStep = 2.5f;
// Texture coordinates per unit.
constexpr float kUvScale = 1.0f / 50.0f;

// Min must be below max on every axis: addBox takes the outward direction from which of the two it
// reads, so a swapped pair turns those faces inward.
struct Box {
  float min[3];
  float max[3];
};

// The boxes of one material.
struct Part {
  std::string material;
  std::vector<Box> boxes;
};

// Appends the box's six faces, wound counter-clockwise seen from outside.
void addBox(MeshTable& mesh, const Box& box) {
  // Each face gets four vertices of its own, because normals and tangents differ between faces
  // that share a corner. A box therefore costs 24 vertices and 36 indices.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      // Taking the axes in cyclic order makes u cross v point along +axis, which the two windings
      // below rely on.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Read before the corners are appended, so the indices count from the start of the whole
      // mesh, not from the sub-mesh.
      const std::uint32_t base = mesh.VertexCount();
      for (int corner = 0; corner < 4; ++corner) {
        float p[3], n[3] = {0, 0, 0}, t[3] = {0, 0, 0};
        p[axis] = side ? box.max[axis] : box.min[axis];
        // Bit 0 of corner selects the u end and bit 1 the v end, so corners 0, 1, 3, 2 go round
        // the face.
        p[u] = corner & 1 ? box.max[u] : box.min[u];
        p[v] = corner & 2 ? box.max[v] : box.min[v];
        n[axis] = side ? 1.0f : -1.0f;
        t[u] = 1.0f;
        mesh.positions.insert(mesh.positions.end(), {p[0], p[1], p[2]});
        mesh.normals.insert(mesh.normals.end(), {n[0], n[1], n[2]});
        mesh.tangents.insert(mesh.tangents.end(), {t[0], t[1], t[2]});
        // Coordinates come from the position, so the texture repeats every 50 units and runs on
        // unbroken across coplanar faces of neighbouring boxes.
        mesh.texCoords[0].insert(mesh.texCoords[0].end(), {p[u] * kUvScale, p[v] * kUvScale});
      }
      if (side) {
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
      } else {
        // The min side is seen from the opposite direction, so its triangles run the other way
        // round.
        mesh.indices.insert(mesh.indices.end(), {base, base + 3, base + 1, base, base + 2, base + 3});
      }
    }
  }
}

MeshTable build(const std::vector<Part>& parts) {
  MeshTable mesh;
  // addBox writes to texCoords[0], so the set has to exist before the first box.
  mesh.texCoords.resize(1);
  for (const Part& part : parts) {
    const std::uint32_t firstVertex = mesh.VertexCount();
    const auto firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
    for (const Box& box : part.boxes) addBox(mesh, box);
    mesh.subMeshes.push_back({part.material, firstVertex, mesh.VertexCount() - firstVertex, firstIndex,
                              static_cast<std::uint32_t>(mesh.indices.size()) - firstIndex});
  }
  return mesh;
}

// A panel from x 0 to length, y 0 to height, z 0 to depth: the frame around
// the edge at full depth, a bevel step inside it and the inset face between.
std::vector<Part> panel(float length, float height, float depth, bool bevel) {
  // Narrow fillers get a thinner frame: at length 25 with a bevel, 2.5 of frame and 2.5 of step on
  // each side leave an inset 15 wide.
  const float f = length < 40.0f ? kFrame / 2.0f : kFrame;
  const float s = bevel ? kStep : 0.0f;
  // Depth of the inset face behind the frame on both sides: 3 with the bevel, 2 without.
  const float inset = 2.0f * (bevel ? 1.5f : 1.0f);
  std::vector<Part> parts(2);
  parts[0].material = "WallPanelFrame";
  // The bottom and top bars run the full length and the side bars fit between them, so the boxes
  // meet without overlapping.
  parts[0].boxes = {{{0, 0, 0}, {length, f, depth}},
                    {{0, height - f, 0}, {length, height, depth}},
                    {{0, f, 0}, {f, height - f, depth}},
                    {{length - f, f, 0}, {length, height - f, depth}}};
  if (bevel) {
    // The step lies a third of the way in: for depth 12.5 it spans z 1 to 11.5, between the frame
    // at 0 to 12.5 and the inset at 3 to 9.5.
    const float z0 = inset / 3.0f, z1 = depth - inset / 3.0f;
    parts[0].boxes.push_back({{f, f, z0}, {length - f, f + s, z1}});
    parts[0].boxes.push_back({{f, height - f - s, z0}, {length - f, height - f, z1}});
    parts[0].boxes.push_back({{f, f + s, z0}, {f + s, height - f - s, z1}});
    parts[0].boxes.push_back({{length - f - s, f + s, z0}, {length - f, height - f - s, z1}});
  }
  parts[1].material = "WallPanelInset";
  parts[1].boxes = {{{f + s, f + s, inset}, {length - f - s, height - f - s, depth - inset}}};
  return parts;
}

// A block from x 0 to length, z 0 to depth: a body and a narrower top.
std::vector<Part> block(float length, float depth, bool bevel) {
  std::vector<Part> parts(1);
  parts[0].material = "WallBlock";
  if (!bevel) {
    parts[0].boxes = {{{0, 0, 0}, {length, kLowHeight, depth}}};
    return parts;
  }
  const float b = 3.0f;
  // The body stops at 44 and the top, drawn in by 3 on each side, fills 44 to 50, so both levels
  // of detail have the same height.
  parts[0].boxes = {{{0, 0, 0}, {length, kLowHeight - 2.0f * b, depth}},
                    {{b, kLowHeight - 2.0f * b, b}, {length - b, kLowHeight, depth - b}}};
  return parts;
}

// The base strip, centred on the origin: 25 long, 12 deep, 3 high.
std::vector<Part> base() {
  return {{"WallBase", {{{-12.5f, 0, -6.0f}, {12.5f, 3.0f, 6.0f}}}}};
}

// The window over a low wall: posts, sill and lintel from the wall's top to
// the tall walls' height, and a pane between them.
std::vector<Part> window(bool bevel) {
  const float p = bevel ? 3.0f : 4.0f;
  std::vector<Part> parts(2);
  parts[0].material = "WallPanelFrame";
  parts[0].boxes = {{{0, kLowHeight, 0}, {p, kTallHeight, kPanelDepth}},
                    {{50.0f - p, kLowHeight, 0}, {50.0f, kTallHeight, kPanelDepth}},
                    {{p, kLowHeight, 0}, {50.0f - p, kLowHeight + p, kPanelDepth}},
                    {{p, kTallHeight - p, 0}, {50.0f - p, kTallHeight, kPanelDepth}}};
  parts[1].material = "WindowPane";
  // The pane is 1.5 thick and centred in the frame's depth, at z 6.25.
  parts[1].boxes = {{{p, kLowHeight + p, 5.5f}, {50.0f - p, kTallHeight - p, 7.0f}}};
  return parts;
}

// The body is inserted as it stands, so it must be complete elements, each line ending in a
// newline.
std::string material(const std::string& name, const std::string& body) {
  return "<Material Name=\"" + name + "\">\n" + body +
         "  <ReceivesShadows/>\n  <ReceivesPointLights/>\n"
         "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
         "<VertexShader Name=\"vs_MeshTest.hlsl\"/></Shaders>\n"
         "</Material>\n";
}

// The pieces' materials: a blue-grey frame, a lighter inset, concrete
// blocks, a dark base and a pale, half-transparent pane.
std::string materials() {
  const std::string gloss =
      "  <Specular><Colour R=\"0.3\" G=\"0.3\" B=\"0.3\"/><Power Value=\"30\"/></Specular>\n";
  return material("WallPanelFrame",
                  "  <Diffuse><Colour R=\"0.42\" G=\"0.46\" B=\"0.52\"/></Diffuse>\n" + gloss) +
         material("WallPanelInset", "  <Diffuse><Colour R=\"0.68\" G=\"0.70\" B=\"0.72\"/></Diffuse>\n") +
         material("WallBlock", "  <Diffuse><Colour R=\"0.55\" G=\"0.53\" B=\"0.50\"/></Diffuse>\n") +
         material("WallBase", "  <Diffuse><Colour R=\"0.25\" G=\"0.26\" B=\"0.28\"/></Diffuse>\n") +
         material("WindowPane",
                  "  <Diffuse><Colour R=\"0.70\" G=\"0.85\" B=\"0.95\" A=\"0.35\"/></Diffuse>\n" + gloss +
                      "  <AlphaBlend Source=\"SrcAlpha\" Dest=\"InvSrcAlpha\"/>\n  <ZWrites Value=\"0\"/>\n") +
         material("ZonesBox", "  <Diffuse><Colour R=\"0.9\" G=\"0.75\" B=\"0.2\"/></Diffuse>\n");
}

// Every material file holds the full set of materials, whichever of them the mesh uses.
void add(std::vector<File>& files, const std::string& name, const std::vector<Part>& parts) {
  files.push_back({name + ".qvlmesh", writeMesh(build(parts))});
  files.push_back({name + ".qvlmtl", materials()});
}

}  // namespace

std::vector<File> wallPanelMeshes() {
  struct Row {
    const char* name;
    float length, depth;
    int kind;
  };
  // The renderer's piece table: name, length, depth, kind (0 block, 1
  // half-height panel, 2 panel, 3 base, 4 window).
  const Row rows[] = {
      {"1mBlock_01", 50, 50, 0},        {"1mBlock_02", 50, 50, 0},       {"2mBlock_01", 100, 50, 0},
      {"2mBlockWIDE_01", 100, 100, 0},  {"3mBlock_01", 150, 50, 0},      {"3mBlockWIDE_01", 150, 100, 0},
      {"4mBlock_01", 200, 50, 0},       {"4mBlock_02", 200, 100, 0},     {"6mBlock_01", 300, 50, 0},
      {"FillerHH_Block03", 25, 12.5f, 1}, {"1mPanel_HH_01", 50, 12.5f, 1}, {"2mPanel_HH_01", 100, 12.5f, 1},
      {"Filler_Block01", 25, 12.5f, 2}, {"Filler_Block02", 25, 12.5f, 2}, {"Filler_Block03", 25, 12.5f, 2},
      {"1mPanel_01", 50, 12.5f, 2},     {"1mPanel_02", 50, 12.5f, 2},    {"1mPanel_03", 50, 12.5f, 2},
      {"2mPanel_01", 100, 12.5f, 2},    {"2mPanel_02", 100, 12.5f, 2},   {"2mPanel_03", 100, 12.5f, 2},
      {"2mPanel_04", 100, 12.5f, 2},    {"3mPanel_01", 150, 12.5f, 2},   {"3mPanel_02", 150, 12.5f, 2},
      {"Base_01", 25, 12, 3},           {"Window", 50, 12.5f, 4},
  };
  std::vector<File> files;
  for (const Row& row : rows) {
    for (bool bevel : {true, false}) {
      std::vector<Part> parts;
      switch (row.kind) {
        case 0: parts = block(row.length, row.depth, bevel); break;
        case 1: parts = panel(row.length, kLowHeight, row.depth, bevel); break;
        case 2: parts = panel(row.length, kTallHeight, row.depth, bevel); break;
        case 3: parts = base(); break;
        // The base and the window take their sizes from constants, so the length and depth in
        // their rows have no effect.
        default: parts = window(bevel); break;
      }
      add(files, std::string(row.name) + (bevel ? "" : "_LOD1"), parts);
    }
  }
  // A cube of side 20 standing on y 0, with no "_LOD1" partner; it brings the result to 26 * 4 + 2
  // = 106 files.
  add(files, "ZonesBox01", {{"ZonesBox", {{{-10.0f, 0, -10.0f}, {10.0f, 20.0f, 10.0f}}}}});
  return files;
}

}  // namespace vorskmesh
