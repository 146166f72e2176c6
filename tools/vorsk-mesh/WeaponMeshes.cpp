#include "tools/vorsk-mesh/WeaponMeshes.h"

#include <cstdint>
#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace vorskmesh {
namespace {

// A box of a weapon in gun terms: across (+x), up (+y) and ahead of the
// node (ahead = -z), each from the first value to the second; the level
// from which it is left out (3: never).
struct Block {
  float across0, across1, up0, up1, ahead0, ahead1;
  int dropFrom = 3;
};

struct Weapon {
  const char* name;
  // The diffuse colour of its metal.
  float r, g, b;
  std::vector<Block> blocks;
};

// The blocks reach the muzzle at 17 units ahead; stocks reach back to the
// shoulder, behind the node. The finest level draws every block, the next
// leaves out the small fittings (drop 1), the coarsest keeps only the
// blocks that never drop.
const Weapon kWeapons[] = {
    {"AssaultRifle", 0.16f, 0.16f, 0.17f,
     {{-1.0f, 1.0f, -1.5f, 1.5f, -10.0f, 8.0f},      // body and stock
      {-0.5f, 0.5f, -0.2f, 0.8f, 8.0f, 17.0f, 2},   // barrel
      {-0.7f, 0.7f, -6.0f, -1.5f, 4.0f, 6.5f, 1},   // magazine
      {-0.6f, 0.6f, -4.0f, -1.5f, -2.0f, 0.0f, 1},  // grip
      {-0.4f, 0.4f, 1.5f, 2.5f, 0.0f, 5.0f, 1}}},   // sight
    {"RocketLauncher", 0.22f, 0.27f, 0.20f,
     {{-2.2f, 2.2f, -2.2f, 2.2f, -16.0f, 17.0f},     // tube
      {-0.7f, 0.7f, -5.0f, -2.2f, -2.0f, 0.5f, 1},  // grip
      {-0.8f, 0.8f, 2.2f, 4.0f, 0.0f, 4.0f, 1},     // sight
      {-2.6f, 2.6f, -2.6f, 2.6f, 14.0f, 17.0f, 2}}},  // muzzle ring
    {"GrenadeLauncher", 0.25f, 0.22f, 0.16f,
     {{-1.3f, 1.3f, -1.6f, 1.6f, -9.0f, 6.0f},       // body and stock
      {-2.0f, 2.0f, -2.0f, 2.0f, 6.0f, 13.0f},      // drum
      {-1.1f, 1.1f, -0.6f, 1.6f, 13.0f, 17.0f, 2},  // short barrel
      {-0.6f, 0.6f, -4.5f, -1.6f, -2.0f, 0.0f, 1}}},  // grip
    {"Sniper", 0.12f, 0.13f, 0.12f,
     {{-0.9f, 0.9f, -1.4f, 1.2f, -12.0f, 6.0f},      // body and stock
      {-0.35f, 0.35f, -0.1f, 0.6f, 6.0f, 17.0f},    // long barrel
      {-0.7f, 0.7f, 1.2f, 3.0f, -3.0f, 5.0f, 2},    // scope
      {-0.6f, 0.6f, -3.5f, -1.4f, 2.0f, 4.0f, 1},   // magazine
      {-0.5f, 0.5f, -3.5f, -1.4f, -3.0f, -1.0f, 1}}},  // grip
    {"Shotgun", 0.30f, 0.20f, 0.12f,
     {{-1.0f, 1.0f, -1.5f, 1.3f, -11.0f, 4.0f},      // wooden body and stock
      {-0.7f, 0.7f, -0.3f, 1.1f, 4.0f, 17.0f},      // barrel
      {-0.8f, 0.8f, -1.5f, -0.3f, 6.0f, 13.0f, 1},  // pump
      {-0.6f, 0.6f, -4.0f, -1.5f, -3.0f, -1.0f, 1}}},  // grip
};

constexpr const char* kLevelSuffix[3] = {"_LOD0", "_LOD1", "_LOD2"};

// Unlit-looking metal drawn by the feature test shaders, like the bodies
// but not skinned.
std::string materialText(const std::string& name, float r, float g, float b) {
  const auto number = [](float v) { return std::to_string(v); };
  return "<Material Name=\"" + name + "\">\n  <Diffuse><Colour R=\"" + number(r) + "\" G=\"" +
         number(g) + "\" B=\"" + number(b) +
         "\"/></Diffuse>\n"
         "  <Specular><Colour R=\"0.5\" G=\"0.5\" B=\"0.5\"/><Power Value=\"30\"/></Specular>\n"
         "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
         "<VertexShader Name=\"vs_MeshTest.hlsl\"/></Shaders>\n"
         "</Material>\n";
}

// Appends the box, moved to its place, to the mesh's one sub-mesh.
void appendBox(MeshTable& mesh, float minX, float maxX, float minY, float maxY, float minZ,
               float maxZ) {
  const MeshTable box =
      makeBox((maxX - minX) / 2.0f, (maxY - minY) / 2.0f, (maxZ - minZ) / 2.0f, "");
  const float centre[3] = {(minX + maxX) / 2.0f, (minY + maxY) / 2.0f, (minZ + maxZ) / 2.0f};
  const std::uint32_t base = mesh.VertexCount();
  for (std::size_t i = 0; i < box.positions.size(); ++i)
    mesh.positions.push_back(box.positions[i] + centre[i % 3]);
  mesh.normals.insert(mesh.normals.end(), box.normals.begin(), box.normals.end());
  mesh.texCoords[0].insert(mesh.texCoords[0].end(), box.texCoords[0].begin(),
                           box.texCoords[0].end());
  for (std::uint32_t index : box.indices) mesh.indices.push_back(base + index);
}

MeshTable startMesh() {
  MeshTable mesh;
  mesh.texCoords.resize(1);
  return mesh;
}

void finishMesh(MeshTable& mesh, const std::string& material) {
  mesh.subMeshes.push_back(
      {material, 0, mesh.VertexCount(), 0, static_cast<std::uint32_t>(mesh.indices.size())});
}

void addFile(std::vector<File>& files, const std::string& path, const MeshTable& mesh,
             const std::string& materials) {
  files.push_back({path + ".qvlmesh", writeMesh(mesh)});
  files.push_back({path + ".qvlmtl", materials});
}

}  // namespace

std::vector<File> weaponMeshes() {
  std::vector<File> files;
  for (const Weapon& weapon : kWeapons) {
    const std::string material = std::string(weapon.name) + "Metal";
    for (int level = 0; level < 3; ++level) {
      MeshTable mesh = startMesh();
      for (const Block& block : weapon.blocks) {
        if (level >= block.dropFrom) continue;
        // Ahead is -z in the node's frame.
        appendBox(mesh, block.across0, block.across1, block.up0, block.up1, -block.ahead1,
                  -block.ahead0);
      }
      finishMesh(mesh, material);
      addFile(files, std::string("Weapons/") + weapon.name + kLevelSuffix[level], mesh,
              materialText(material, weapon.r, weapon.g, weapon.b));
    }
  }

  // A grenade: a ribbed canister, about 4 units across before the game's
  // scale of 1.5.
  MeshTable grenade = startMesh();
  appendBox(grenade, -1.6f, 1.6f, -1.6f, 1.6f, -2.2f, 2.2f);
  appendBox(grenade, -1.9f, 1.9f, -1.9f, 1.9f, -0.8f, 0.8f);
  appendBox(grenade, -0.6f, 0.6f, -0.6f, 0.6f, 2.2f, 3.0f);
  finishMesh(grenade, "GrenadeShell");
  addFile(files, "Weapons/GR-Projectile", grenade, materialText("GrenadeShell", 0.28f, 0.32f, 0.18f));

  // A rocket: a body with a pointed head ahead (-z) and four fins behind.
  MeshTable rocket = startMesh();
  appendBox(rocket, -1.5f, 1.5f, -1.5f, 1.5f, -6.0f, 8.0f);
  appendBox(rocket, -1.0f, 1.0f, -1.0f, 1.0f, -9.0f, -6.0f);
  appendBox(rocket, -0.4f, 0.4f, -0.4f, 0.4f, -10.5f, -9.0f);
  appendBox(rocket, -3.5f, 3.5f, -0.3f, 0.3f, 5.0f, 9.0f);
  appendBox(rocket, -0.3f, 0.3f, -3.5f, 3.5f, 5.0f, 9.0f);
  finishMesh(rocket, "RocketShell");
  addFile(files, "Weapons/RL-Projectile", rocket, materialText("RocketShell", 0.55f, 0.55f, 0.5f));
  return files;
}

}  // namespace vorskmesh
