#include "tools/vorsk-mesh/Fixtures.h"

#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace vorskmesh {
namespace {

void addMesh(std::vector<File>& files, const std::string& name, const MeshTable& mesh) {
  files.push_back({name + ".qvlmesh", writeMesh(mesh)});
  std::vector<std::string> materials;
  for (const SubMesh& sub : mesh.subMeshes) materials.push_back(sub.material);
  files.push_back({name + ".qvlmtl", writeMaterials(materials)});
}

}  // namespace

std::vector<File> meshFixtures(const std::string& skin) {
  std::vector<File> files;
  addMesh(files, "box", makeBox(1.0f, 1.0f, 1.0f, "crate"));
  addMesh(files, "plane", makePlane(1.0f, "floor"));
  addMesh(files, "sphere", makeSphere(1.0f, 8, 12, "ball"));
  addMesh(files, "capsule", makeCapsule(0.5f, 2.0f, "body"));
  addMesh(files, "strip", makeStrip("floor"));
  addMesh(files, "soldier", makeSkinned(makeCapsule(0.5f, 2.0f, "body"), skin));
  return files;
}

std::vector<File> meshSeeds(const std::string& skin) {
  return {{"box.qvlmesh", writeMesh(makeBox(1.0f, 1.0f, 1.0f, "body"))},
          {"strip.qvlmesh", writeMesh(makeStrip("body"))},
          {"soldier.qvlmesh", writeMesh(makeSkinned(makeBox(0.5f, 1.0f, 0.5f, "body"), skin))}};
}

}  // namespace vorskmesh
