/*
 * Prepares face planes and shared edges from a triangle list, then finds the edges where the
 * surface turns from facing a light to facing away. BuildFromMesh locks a mesh's buffers and hands
 * them to BuildStencilMesh, which fixes the face numbering and the edge list. UpdateFromSkin then
 * refills the planes for the current pose and stores the world matrix, and BuildSilhouette reads
 * both, so the calls belong in that order. Planes stay in the space of the skinned records; the
 * light is brought into that space rather than the planes into world space.
 */
#include "engine/graphics/StencilMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/VertexBuffer.h"

namespace qvl {

namespace {

// A key of the exact bytes of a few floats.
template <std::size_t N>
struct FloatBytes {
  // Comparing bits rather than floats means that 0.0 and -0.0 are different keys, so positions
  // differing only in that sign are not welded.
  std::array<std::uint32_t, N> words;
  bool operator==(const FloatBytes& other) const { return words == other.words; }
};

template <std::size_t N>
FloatBytes<N> bytesOf(const float* values) {
  FloatBytes<N> key;
  std::memcpy(key.words.data(), values, sizeof(float) * N);
  return key;
}

struct FloatBytesHash {
  template <std::size_t N>
  std::size_t operator()(const FloatBytes<N>& key) const {
    // The words are mixed in one after another. A collision costs only time, since the map still
    // compares whole keys with operator==.
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint32_t word : key.words) hash = (hash ^ word) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};

// The plane is the unit normal u x v with w = -(n . p0), so points on it give zero. For (0,0,5),
// (1,0,5), (0,1,5) the normal is (0,0,1) and w is -5.
Vector4_s unitPlane(const float* p0, const float* p1, const float* p2) {
  const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A degenerate triangle gets the zero plane, which faces every light.
  if (!(length > 0.0f)) return {};
  for (float& c : n) c /= length;
  return {n[0], n[1], n[2], -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2])};
}

}  // namespace

StencilMesh_c::~StencilMesh_c() {
  if (m_vertexBuffer) m_vertexBuffer->Release();
}

// Drops the geometry only; the world matrix and the skinned buffer reference stay as they are.
void StencilMesh_c::Empty() {
  m_planes.RemoveAll();
  m_edges.RemoveAll();
  m_vertexCount = 0;
}

bool StencilMesh_c::BuildStencilMesh(const std::uint16_t* indices, std::int32_t indexCount,
                                     const float* positions, std::int32_t vertexCount,
                                     std::int32_t strideInFloats, std::uint32_t flags) {
  // Emptying first means that every refusal below, including an index out of range, leaves no
  // stale faces or edges behind.
  Empty();
  if (vertexCount < 0 || vertexCount > kMaxVertices || indexCount < 0 || strideInFloats < 3 ||
      (indexCount > 0 && (!indices || !positions)))
    return false;
  // Indices beyond the last full triangle are ignored: 8 indices give 2 triangles.
  const std::int32_t triangleCount = indexCount / 3;
  std::vector<std::array<std::uint16_t, 3>> triangles(static_cast<std::size_t>(triangleCount));
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      const std::uint16_t index = indices[3 * t + k];
      if (index >= vertexCount) return false;
      triangles[t][k] = index;
    }
  }
  // Whole triangles are reordered but their corners are not rotated, so the winding survives:
  // (2,3,1) and (0,1,2) become faces 1 and 0.
  std::sort(triangles.begin(), triangles.end());

  m_vertexCount = static_cast<std::uint32_t>(vertexCount);
  // One plane per triangle. Without kMergeCoplanarFaces they are not computed here and hold
  // nothing useful until UpdateFromSkin fills them.
  m_planes.SetCount(triangleCount);
  auto position = [&](std::uint16_t index) {
    return positions + static_cast<std::size_t>(index) * strideInFloats;
  };

  std::unordered_map<FloatBytes<4>, std::uint16_t, FloatBytesHash> planeFaces;
  std::unordered_map<FloatBytes<3>, std::uint16_t, FloatBytesHash> weldedVertices;
  std::unordered_map<std::uint32_t, std::int32_t> edgeIndex;
  std::vector<StencilEdge> edges;
  for (std::int32_t t = 0; t < triangleCount; ++t) {
    std::array<std::uint16_t, 3> corner = triangles[t];
    std::uint16_t face = static_cast<std::uint16_t>(t);
    if (flags & kMergeCoplanarFaces) {
      const Vector4_s plane =
          unitPlane(position(corner[0]), position(corner[1]), position(corner[2]));
      // The first triangle on a plane gives its number to the later ones, so their edges all name
      // that one face.
      face = planeFaces.try_emplace(bytesOf<4>(&plane.x), face).first->second;
      m_planes[face] = plane;
    }
    if (flags & kWeldVertices) {
      // Each corner is replaced by the first index seen at its position. This changes only the
      // local copy, so that triangles split along a seam still meet in one edge.
      for (std::uint16_t& index : corner)
        index = weldedVertices.try_emplace(bytesOf<3>(position(index)), index).first->second;
    }
    for (int k = 0; k < 3; ++k) {
      const std::uint16_t from = corner[k];
      const std::uint16_t to = corner[(k + 1) % 3];
      if (from == to) continue;  // a welded-away edge of a degenerate triangle
      const std::uint16_t lo = std::min(from, to), hi = std::max(from, to);
      // Both directions of an edge share one key: 3 to 7 and 7 to 3 both give 0x00030007. The
      // direction then decides whether the triangle becomes face0 or face1.
      const auto [entry, created] = edgeIndex.try_emplace((std::uint32_t{lo} << 16) | hi,
                                                          static_cast<std::int32_t>(edges.size()));
      if (created) edges.push_back({StencilEdge::kNoFace, StencilEdge::kNoFace, lo, hi});
      StencilEdge& edge = edges[static_cast<std::size_t>(entry->second)];
      (from == lo ? edge.face0 : edge.face1) = face;
    }
  }

  if (flags & kMergeCoplanarFaces) {
    // The normals have unit length, so a dot product of 1 means that they point the same way. Open
    // edges are kept, and are tested first because kNoFace is no index into m_planes.
    std::erase_if(edges, [&](const StencilEdge& edge) {
      if (edge.face0 == StencilEdge::kNoFace || edge.face1 == StencilEdge::kNoFace) return false;
      const Vector4_s& a = m_planes[edge.face0];
      const Vector4_s& b = m_planes[edge.face1];
      return a.x * b.x + a.y * b.y + a.z * b.z >= 1.0f;
    });
  }
  // Orders the edges by face; those without a face0 come last, since kNoFace is the largest 16-bit
  // value.
  std::sort(edges.begin(), edges.end(), [](const StencilEdge& a, const StencilEdge& b) {
    return std::tie(a.face0, a.face1, a.vertex0, a.vertex1) <
           std::tie(b.face0, b.face1, b.vertex0, b.vertex1);
  });
  m_edges.Reserve(static_cast<std::int32_t>(edges.size()));
  for (const StencilEdge& edge : edges) m_edges.PushBack(edge);
  return true;
}

bool StencilMesh_c::BuildFromMesh(Mesh_c* mesh) {
  Empty();
  if (!mesh) return false;
  IndexBuffer_c* indexBuffer = mesh->GetIndexBuffer();
  // Without a separate position stream the one buffer starts with them.
  VertexBuffer_c* positionBuffer =
      mesh->GetPositionBuffer() ? mesh->GetPositionBuffer() : mesh->GetAttributeBuffer();
  const std::int32_t indexCount = mesh->GetIndexCount();
  const std::int32_t vertexCount = mesh->GetVertexCount();
  // The counts are checked because the build reads as many indices and vertices as the mesh
  // claims. The stride must be a multiple of 4 as it is passed on in floats: 32 bytes become 8.
  if (!indexBuffer || !positionBuffer || indexBuffer->GetIndexSize() != 2 ||
      indexBuffer->GetIndexCount() < indexCount || positionBuffer->GetVertexCount() < vertexCount ||
      positionBuffer->GetStride() % 4 != 0)
    return false;
  for (const DrawItem_c& item : mesh->GetDrawItems()) {
    if (item.primitiveType != kPrimTypeTriangleList) return false;
  }
  const void* indices = indexBuffer->Lock(0, indexBuffer->GetSize());
  if (!indices) return false;
  const void* positions = positionBuffer->Lock(0, positionBuffer->GetSize());
  bool built = false;
  if (positions) {
    // Coplanar faces are not merged here, because UpdateFromSkin writes plane t from triangle t
    // and needs one face per triangle.
    built = BuildStencilMesh(static_cast<const std::uint16_t*>(indices), indexCount,
                             static_cast<const float*>(positions), vertexCount,
                             positionBuffer->GetStride() / 4, kWeldVertices);
    positionBuffer->Unlock();
  }
  indexBuffer->Unlock();
  return built;
}

void StencilMesh_c::UpdateFromSkin(const AffineMatrix_s& world, const std::uint16_t* triangles,
                                   std::int32_t indexCount, VertexBuffer_c* buffer, void* data) {
  m_worldMatrix = world;
  // The new reference is taken before the old one is dropped, so passing the buffer already held
  // cannot destroy it in between.
  if (buffer) buffer->AddRef();
  if (m_vertexBuffer) m_vertexBuffer->Release();
  m_vertexBuffer = buffer;
  if (!triangles || (buffer && buffer->GetVertexCount() < static_cast<std::int32_t>(m_vertexCount)))
    return;

  // Memory passed in by the caller stays locked; only a lock taken here is undone at the end.
  const bool lockedHere = data == nullptr && buffer != nullptr;
  if (lockedHere) data = buffer->Lock(0, buffer->GetSize());
  if (!data) return;
  const std::int16_t* records = static_cast<const std::int16_t*>(data);
  // Triangles beyond the planes are ignored; with fewer triangles than planes, the remaining
  // planes keep their old values.
  const std::int32_t count = std::min(indexCount / 3, m_planes.Count());
  for (std::int32_t t = 0; t < count; ++t) {
    const std::uint16_t* corner = triangles + 3 * t;
    if (corner[0] >= m_vertexCount || corner[1] >= m_vertexCount || corner[2] >= m_vertexCount) {
      // The zero plane never tests below zero, so such a face counts as facing the light.
      m_planes[t] = {};
      continue;
    }
    float p[3][3];
    for (int k = 0; k < 3; ++k) {
      // A record is four 16-bit values with the position in the first three, so vertex 5 is read
      // from values 20 to 22.
      for (int c = 0; c < 3; ++c) p[k][c] = records[4 * corner[k] + c];
    }
    const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                        u[0] * v[1] - u[1] * v[0]};
    // The normal is left unscaled, since BuildSilhouette uses only the sign of the plane test and
    // a positive length does not alter it.
    m_planes[t] = {n[0], n[1], n[2], -(n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2])};
  }
  if (lockedHere) buffer->Unlock();
}

std::int32_t StencilMesh_c::BuildSilhouette(std::uint16_t* out, std::int32_t capacity,
                                            const Vector4_s& light) {
  const AffineMatrix_s inverse = invertAffine(m_worldMatrix);
  const float(&m)[4][3] = inverse.m;
  float local[4];
  // The translation row is scaled by light.w, so it moves a point but not a direction. For an
  // object shifted by 10 along x, the point (12,0,0,1) becomes (2,0,0,1), while (1,0,0,0) stays
  // unchanged.
  for (int c = 0; c < 3; ++c)
    local[c] = light.x * m[0][c] + light.y * m[1][c] + light.z * m[2][c] + light.w * m[3][c];
  local[3] = light.w;

  const std::int32_t faceCount = m_planes.Count();
  m_away.resize(static_cast<std::size_t>(faceCount));
  for (std::int32_t f = 0; f < faceCount; ++f) {
    const Vector4_s& plane = m_planes[f];
    // A light lying exactly in the plane gives 0 and counts as seen by the face.
    m_away[f] =
        plane.x * local[0] + plane.y * local[1] + plane.z * local[2] + plane.w * local[3] < 0.0f;
  }
  // A missing face looks away.
  auto away = [&](std::uint16_t face) { return face >= faceCount || m_away[face] != 0; };

  const std::uint16_t n = static_cast<std::uint16_t>(m_vertexCount);
  std::int32_t count = 0;
  for (const StencilEdge& edge : m_edges) {
    const bool away0 = away(edge.face0);
    const bool away1 = away(edge.face1);
    if (away0 == away1) continue;
    // Only whole quads are written: a capacity of 20 holds three of them, 18 indices.
    if (count + 6 > capacity) break;
    // From h to g is the direction in which the face that sees the light runs along the edge,
    // whichever of the two that is.
    const std::uint16_t h = away0 ? edge.vertex1 : edge.vertex0;
    const std::uint16_t g = away1 ? edge.vertex1 : edge.vertex0;
    const std::uint16_t hn = static_cast<std::uint16_t>(h + n),
                        gn = static_cast<std::uint16_t>(g + n);
    // The quad runs the shared edge from g to h, against the lit face, which keeps the winding
    // consistent. With n = 100, edge 3-7 and face0 lit, h is 3 and g is 7, giving 103,7,3 and
    // 7,103,107.
    const std::uint16_t quad[6] = {hn, g, h, g, hn, gn};
    std::copy(quad, quad + 6, out + count);
    count += 6;
  }
  return count;
}

}  // namespace qvl
