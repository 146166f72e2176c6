/*
 * Generates simple shapes as mesh tables, from boxes and spheres to a bare grid, a strip and a
 * two-bone binding. The basic builders add vertices and indices first and call finish last, which
 * records them as one sub-mesh. makeCapsule and makeStrip rework the result of another builder,
 * and makeSkinned adds bone data to a finished mesh, so changes to the sphere's or plane's vertex
 * order reach them too.
 */
#include "tools/vorsk-mesh/Shapes.h"

#include <algorithm>
#include <cmath>

namespace vorskmesh {
namespace {

constexpr float kPi = 3.14159265358979f;

void addVertex(MeshTable& mesh, float x, float y, float z, float nx, float ny, float nz, float u,
               float v) {
  mesh.positions.insert(mesh.positions.end(), {x, y, z});
  mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
  mesh.texCoords[0].insert(mesh.texCoords[0].end(), {u, v});
}

// Covers whatever the mesh holds at the time of the call, so it has to come after the last vertex
// and index.
void finish(MeshTable& mesh, const std::string& material) {
  mesh.subMeshes.push_back({material, 0, mesh.VertexCount(), 0,
                            static_cast<std::uint32_t>(mesh.indices.size())});
}

}  // namespace

MeshTable makeBox(float halfX, float halfY, float halfZ, const std::string& material) {
  MeshTable mesh;
  mesh.texCoords.resize(1);
  const float half[3] = {halfX, halfY, halfZ};
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      // The cyclic step keeps (u, v, axis) right-handed, so one winding rule serves the three
      // axes. Each face gets four vertices of its own, 24 in all, because the normals differ at
      // shared corners.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const std::uint32_t base = mesh.VertexCount();
      for (int corner = 0; corner < 4; ++corner) {
        float p[3], n[3] = {0, 0, 0};
        p[axis] = side * half[axis];
        p[u] = (corner & 1 ? 1.0f : -1.0f) * half[u];
        p[v] = (corner & 2 ? 1.0f : -1.0f) * half[v];
        n[axis] = side;
        addVertex(mesh, p[0], p[1], p[2], n[0], n[1], n[2], corner & 1 ? 1.0f : 0.0f,
                  corner & 2 ? 1.0f : 0.0f);
      }
      // Counter-clockwise seen from outside.
      if (side > 0) {
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
      } else {
        // Seen from the negative side the same four corners run the other way round, so the
        // triangles are reversed.
        mesh.indices.insert(mesh.indices.end(), {base, base + 3, base + 1, base, base + 2, base + 3});
      }
    }
  }
  finish(mesh, material);
  return mesh;
}

MeshTable makePlane(float halfSize, const std::string& material) {
  MeshTable mesh;
  mesh.texCoords.resize(1);
  for (int corner = 0; corner < 4; ++corner) {
    const float x = corner & 1 ? halfSize : -halfSize;
    const float z = corner & 2 ? halfSize : -halfSize;
    addVertex(mesh, x, 0, z, 0, 1, 0, corner & 1 ? 1.0f : 0.0f, corner & 2 ? 1.0f : 0.0f);
  }
  mesh.indices = {0, 2, 3, 0, 3, 1};
  finish(mesh, material);
  return mesh;
}

MeshTable makeSphere(float radius, int rings, int segments, const std::string& material) {
  MeshTable mesh;
  mesh.texCoords.resize(1);
  // Both loops include their end: the last column repeats the first one's place with u = 1 instead
  // of 0, so the texture does not run backwards across the seam. 8 rings and 12 segments give 9 *
  // 13 = 117 vertices.
  for (int ring = 0; ring <= rings; ++ring) {
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    for (int segment = 0; segment <= segments; ++segment) {
      const float phi = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
      const float nx = std::sin(theta) * std::cos(phi);
      const float ny = std::cos(theta);
      const float nz = std::sin(theta) * std::sin(phi);
      addVertex(mesh, radius * nx, radius * ny, radius * nz, nx, ny, nz,
                static_cast<float>(segment) / static_cast<float>(segments),
                static_cast<float>(ring) / static_cast<float>(rings));
      // The direction in which phi, and with it u, grows. It has unit length even at the poles,
      // where the ring itself shrinks to a point.
      mesh.tangents.insert(mesh.tangents.end(), {-std::sin(phi), 0.0f, std::cos(phi)});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
    for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment) {
      // b lies one ring below a. At the poles one triangle of each pair has practically no area.
      const std::uint32_t a = ring * row + segment, b = a + row;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  finish(mesh, material);
  return mesh;
}

MeshTable makeCapsule(float radius, float height, const std::string& material) {
  // A sphere whose upper half is lifted by the straight part.
  MeshTable mesh = makeSphere(radius, 8, 12, material);
  // Radius 16 and height 72 leave 40: the sphere is raised to 0..32 and its upper half by 40 more,
  // up to 72. A height below the diameter gives a plain sphere.
  const float straight = std::max(0.0f, height - 2.0f * radius);
  for (std::size_t v = 0; v < mesh.positions.size(); v += 3) {
    float& y = mesh.positions[v + 1];
    y += radius + (y > 0.0f ? straight : 0.0f);
  }
  return mesh;
}

MeshTable makeGrid(std::uint32_t vertexCount, const std::string& material) {
  MeshTable mesh;
  // The smallest square that holds the count: 65536 vertices need a side of 256, 65537 a side of
  // 257.
  const std::uint32_t side = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(vertexCount))));
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    mesh.positions.insert(mesh.positions.end(),
                          {static_cast<float>(v % side), 0.0f, static_cast<float>(v / side)});
  }
  // Needs at least four vertices, or side + 1 would pass the end. The last triangle uses the
  // highest index, so a count of 65537 really calls for a 32-bit one.
  mesh.indices = {0, side, 1, 1, side, side + 1, 0, 1, vertexCount - 1};
  finish(mesh, material);
  return mesh;
}

MeshTable makeStrip(const std::string& material) {
  MeshTable mesh = makePlane(1.0f, material);
  mesh.indices = {0, 2, 1, 3};
  mesh.strip = true;
  // The sub-mesh from makePlane still counts six indices; it is replaced by one that counts the
  // strip's four.
  mesh.subMeshes.clear();
  finish(mesh, material);
  return mesh;
}

MeshTable makeSkinned(MeshTable mesh, const std::string& skin) {
  mesh.influences = 2;
  float top = 0.0f;
  for (std::size_t v = 0; v < mesh.positions.size(); v += 3) top = std::max(top, mesh.positions[v + 1]);
  for (std::uint32_t v = 0; v < mesh.VertexCount(); ++v) {
    const float y = mesh.positions[3 * v + 1];
    // With a top of 72, y = 36 gives 0, 54 gives 0.5 and 72 gives 1. A mesh with nothing above y =
    // 0 stays wholly on bone 0.
    const float upper = top > 0.0f ? std::clamp(2.0f * y / top - 1.0f, 0.0f, 1.0f) : 0.0f;
    mesh.bones.insert(mesh.bones.end(), {0, 1});
    mesh.weights.insert(mesh.weights.end(), {1.0f - upper, upper});
  }
  mesh.skin = skin;
  return mesh;
}

}  // namespace vorskmesh
