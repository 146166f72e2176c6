/*
 * Builds sample files for meshes, hierarchies, node animations and materials, as names with their
 * bytes in memory. The fixtures put a mesh beside its materials, or a crate beside its parts and
 * animation, while the seeds are smaller sets for a fuzzer. The crate hierarchy and its opening
 * animation each have one builder used for both, so a change there reaches fixtures and seeds
 * alike. Nodes, meshes and tracks are tied together by name.
 */
#include "tools/vorsk-mesh/Fixtures.h"

#include <cmath>

#include "tools/vorsk-mesh/HierWriter.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"
#include "tools/vorsk-mesh/SoldierMesh.h"
#include "tools/vorsk-mesh/UnitMeshes.h"

namespace vorskmesh {
namespace {

// The two files share a stem. Materials are listed one per submesh in mesh order, so a name used
// by two submeshes is passed twice.
void addMesh(std::vector<File>& files, const std::string& name, const MeshTable& mesh) {
  files.push_back({name + ".qvlmesh", writeMesh(mesh)});
  std::vector<std::string> materials;
  for (const SubMesh& sub : mesh.subMeshes) materials.push_back(sub.material);
  files.push_back({name + ".qvlmtl", writeMaterials(materials)});
}

HierNode node(const std::string& name, const std::string& mesh, float x, float y, float z) {
  HierNode node;
  node.name = name;
  node.mesh = mesh;
  // Row 3 takes the translation; the other rows keep what HierNode starts with.
  node.matrix[3][0] = x;
  node.matrix[3][1] = y;
  node.matrix[3][2] = z;
  return node;
}

// The mesh names have to match those hierFixtures writes, and the node names the tracks of
// crateOpening, whose first keys repeat the offsets given here.
HierNode crate() {
  HierNode root = node("Crate", "crate_body.qvlmesh", 0, 0, 0);
  root.children.push_back(node("Lid", "crate_lid.qvlmesh", 0, 0.35f, -0.5f));
  root.children.push_back(node("Handle", "crate_handle.qvlmesh", 0, 0, 0.52f));
  return root;
}

// The lid turns about its back edge by up to 60 degrees; the handle slides
// out and back.
NodeAnimationTable crateOpening() {
  constexpr int kFrames = 10;
  NodeAnimationTable animation;
  animation.frameCount = kFrames;
  NodeTrack lid{"Lid", {}}, handle{"Handle", {}};
  for (int frame = 0; frame < kFrames; ++frame) {
    // A quaternion takes half the turn: the last frame, 9 of 9, has 30 degrees here, so x is -0.5
    // and w about 0.866.
    const float half =
        0.5f * (60.0f * 3.14159265f / 180.0f) * static_cast<float>(frame) / (kFrames - 1);
    NodeKey turn;
    turn.rotation[0] = -std::sin(half);
    turn.rotation[3] = std::cos(half);
    turn.translation[1] = 0.35f;
    turn.translation[2] = -0.5f;
    lid.keys.push_back(turn);
    NodeKey slide;
    // The steps run 0 1 2 3 4 5 4 3 2 1: the handle is furthest out at frame 5, z 0.62, and ends
    // one step from where it began, at 0.54.
    const int out = frame < kFrames / 2 ? frame : kFrames - frame;
    slide.translation[2] = 0.52f + 0.02f * static_cast<float>(out);
    handle.keys.push_back(slide);
  }
  animation.tracks = {lid, handle};
  return animation;
}

}  // namespace

bool meshFixtures(const std::string& skin, std::vector<File>& files, std::string& error) {
  addMesh(files, "box", makeBox(1.0f, 1.0f, 1.0f, "crate"));
  addMesh(files, "plane", makePlane(1.0f, "floor"));
  addMesh(files, "sphere", makeSphere(1.0f, 8, 12, "ball"));
  addMesh(files, "capsule", makeCapsule(0.5f, 2.0f, "body"));
  addMesh(files, "strip", makeStrip("floor"));
  // On failure the five shapes above are already in files, so the caller has to go by the result.
  return unitMeshes(skin, files, error);
}

bool meshSeeds(const std::string& skin, std::vector<File>& files, std::string& error) {
  // The soldier coarse enough to fit the fuzzer's input limit.
  MeshTable soldier;
  // Comes before the first push, so a failure leaves files untouched.
  if (!makeSoldier(skin, SoldierDetail{6, 1, 8.0f}, soldier, error)) return false;
  // Meshes only, without the material files addMesh would put beside them.
  files.push_back({"box.qvlmesh", writeMesh(makeBox(1.0f, 1.0f, 1.0f, "body"))});
  files.push_back({"strip.qvlmesh", writeMesh(makeStrip("body"))});
  files.push_back({"soldier.qvlmesh", writeMesh(soldier)});
  return true;
}

std::vector<File> hierFixtures() {
  std::vector<File> files;
  files.push_back({"crate.qvlhier", writeHierarchy(crate())});
  addMesh(files, "crate_body", makeBox(0.5f, 0.3f, 0.5f, "crate"));
  addMesh(files, "crate_lid", makeBox(0.5f, 0.05f, 0.5f, "crate"));
  addMesh(files, "crate_handle", makeBox(0.1f, 0.05f, 0.02f, "handle"));
  files.push_back({"crate_open.qvlanim", writeNodeAnimation(crateOpening())});
  return files;
}

std::vector<File> hierSeeds() {
  HierNode chain = node("Link0", "link.qvlmesh", 0, 0, 0);
  HierNode* last = &chain;
  // Makes six nodes in one line, each 1 above its parent in y. last stays valid because each node
  // gets at most one child, so the vector it points into does not grow again.
  for (int depth = 1; depth < 6; ++depth) {
    last->children.push_back(node("Link" + std::to_string(depth), "", 0, 1, 0));
    last = &last->children.back();
  }
  return {{"crate.qvlhier", writeHierarchy(crate())}, {"chain.qvlhier", writeHierarchy(chain)}};
}

std::vector<File> nodeAnimationSeeds() {
  return {{"crate_open.qvlanim", writeNodeAnimation(crateOpening())}};
}

std::vector<File> materialSeeds() {
  // Every element the reader knows, with the one texture of the fuzz
  // target's file system.
  const std::string features =
      "<Material Name=\"rock\">\n"
      "  <Diffuse><Colour R=\"1\" G=\"0.5\" B=\"0.25\" A=\"0.5\"/>"
      "<Texture Name=\"rock.tga\"><AddressMode U=\"Wrap\" V=\"Clamp\"/>"
      "<FilterMode Min=\"Point\" Mag=\"Linear\" Mip=\"None\"/></Texture></Diffuse>\n"
      "  <Specular><Colour R=\"1\" G=\"1\" B=\"1\"/><Power Value=\"40\"/></Specular>\n"
      "  <Emissive><Colour R=\"0.5\" G=\"0\" B=\"0\"/></Emissive>\n"
      "  <Bump><Texture Name=\"rock.tga\"/></Bump>\n"
      "  <Reflect><Texture Name=\"rock.tga\"/><Amount Value=\"0.5\"/></Reflect>\n"
      "  <LightMap><Texture Name=\"rock.tga\" Path=\"Textures/\"/></LightMap>\n"
      "  <AlphaBlend Source=\"SrcAlpha\" Dest=\"InvSrcAlpha\" Func=\"Add\"/>\n"
      "  <ZEnable Value=\"1\"/><ZWrites Value=\"0\"/><ZCompare Mode=\"LessEqual\"/>"
      "<Cull Mode=\"None\"/>\n"
      "  <ReceivesShadows Value=\"1\"/><ReceivesPointLights Value=\"1\"/>\n"
      "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
      "<VertexShader Name=\"vs_SkinnedMeshTest.hlsl\"/></Shaders>\n"
      "  <UVAnimation><KeyFrame U=\"0.5\" V=\"0\" Rotate=\"1\"/><KeyFrame/></UVAnimation>\n"
      "</Material>\n"
      "<Material Name=\"glow\"><FullBright Value=\"1\"/>"
      "<Shaders><PixelShader Name=\"ps_Default.hlsl\"/><VertexShader Name=\"vs_Default.hlsl\"/>"
      "</Shaders></Material>\n";
  // One seed is the writer's own output for two names, the other the text above as it stands.
  return {{"crate.qvlmtl", writeMaterials({"crate", "lid"})}, {"features.qvlmtl", features}};
}

}  // namespace vorskmesh
