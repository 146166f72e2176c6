/*
 * Builds a drawable mesh from a collected section outline. The builder supplies triangles and one
 * vertex per section point, a customiser may then edit both, and the result is checked before
 * buffers are created and filled. The finished geometry goes into a new mesh with two draw items
 * over the same buffers, one for the cap's material and one for shadows. Failures return null
 * before that mesh is created.
 */
#include "engine/graphics/SectionCapMesh.h"

#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

constexpr const char* kCapDeclarationName = "+PositionNormalTangentTexCoord";
constexpr const char* kShadowMaterialName = "Graphics/shadowMaterial";
// Flag bits the shadow item keeps from the cap's draw item; the others are cleared.
constexpr std::uint32_t kShadowFlagsKept = 0xF1000024u;

void extend(Vector3_s& boundsMin, Vector3_s& boundsMax, const Vector3_s& p) {
  boundsMin = vectorMin(boundsMin, p);
  boundsMax = vectorMax(boundsMax, p);
}

}  // namespace

Mesh_c* BuildCapMesh(const CapMeshSettings_s& settings, SectionCapBuilder_c& builder,
                     Vector_c<Vector3_s>& positions) {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!settings.material || !factory) return nullptr;
  Vector_c<std::uint16_t> triangles;
  // BuildCapTriangles can succeed without a single triangle, so the count is tested as well.
  if (!builder.BuildCapTriangles(triangles) || triangles.Count() == 0) return nullptr;

  Vector_c<CapVertex_s> vertices;
  Vector_c<Vector3_s> capPositions;
  // The bounds start inverted, so that the first point sets both corners.
  Vector3_s boundsMin{1e10f, 1e10f, 1e10f}, boundsMax{-1e10f, -1e10f, -1e10f};
  // Vertices are made in point order, so the triangles' point indices serve as vertex indices
  // unchanged.
  for (std::int32_t point = 0; point < builder.Points().Count(); ++point) {
    const CapVertex_s& vertex = vertices.PushBack(builder.CapVertex(point, settings.textureScale));
    capPositions.PushBack(vertex.position);
    extend(boundsMin, boundsMax, vertex.position);
  }
  if (settings.customiser) {
    settings.customiser->Customise(builder, builder.SegmentIndices(), vertices, triangles);
    // The customiser may have moved, added or removed vertices, so the bounds are gathered afresh.
    boundsMin = {1e10f, 1e10f, 1e10f};
    boundsMax = {-1e10f, -1e10f, -1e10f};
    for (const CapVertex_s& vertex : vertices) extend(boundsMin, boundsMax, vertex.position);
  }
  if (triangles.Count() == 0 || triangles.Count() % 3 != 0) return nullptr;
  // An index past the last vertex would make the draw read outside the vertex buffer.
  for (std::uint16_t index : triangles) {
    if (index >= vertices.Count()) return nullptr;
  }

  MeshGeometry_s geometry;
  geometry.vertexCount = vertices.Count();
  geometry.indexCount = triangles.Count();
  geometry.triangleCount = triangles.Count() / 3;
  geometry.boundsMin = boundsMin;
  geometry.boundsMax = boundsMax;
  geometry.fullDeclaration = factory->FindVertexDeclaration(kCapDeclarationName);
  geometry.indexBuffer = factory->CreateIndexBuffer(nullptr);
  geometry.attributeBuffer = factory->CreateVertexBuffer(nullptr);
  const bool made =
      geometry.fullDeclaration && geometry.indexBuffer && geometry.attributeBuffer &&
      geometry.indexBuffer->Create(geometry.indexCount, true, false) &&
      geometry.attributeBuffer->Create(geometry.vertexCount, sizeof(CapVertex_s), false);
  if (!made) {
    // The local mesh takes over whichever parts were created, so that they are released when it
    // goes out of scope.
    Mesh_c discarded;
    discarded.Adopt(geometry);
    return nullptr;
  }
  // Two bytes per 16-bit index: 2 triangles have 6 indices and take 12 bytes.
  geometry.indexBuffer->Write(triangles.Data(), 0, 2 * geometry.indexCount);
  const std::int32_t vertexBytes =
      geometry.vertexCount * static_cast<std::int32_t>(sizeof(CapVertex_s));
  geometry.attributeBuffer->Write(vertices.Data(), 0, vertexBytes);

  auto* cap = new Mesh_c();
  // This reference is the caller's; the one added below goes with the mesh into the resource
  // system.
  cap->AddRef();
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    cap->AddRef();
    resources->AddResource(cap, nullptr);
  }
  DrawItem_c item;
  item.name = cap->GetName();
  item.boundsMin = boundsMin;
  item.boundsMax = boundsMax;
  item.declaration = geometry.fullDeclaration;
  item.vertexBuffer = geometry.attributeBuffer;
  item.indexBuffer = geometry.indexBuffer;
  item.primitiveType = kPrimTypeTriangleList;
  item.primitiveCount = geometry.triangleCount;
  item.vertexCount = geometry.vertexCount;
  item.indexCount = geometry.indexCount;
  item.material = settings.material;
  // The settings only lend the material, so the draw item takes a reference of its own.
  settings.material->AddRef();
  geometry.drawItems.PushBack(item);
  // The list already holds a copy of the item, so changing the material and flags here affects
  // only the shadow item.
  item.material = FindMaterialResource(kShadowMaterialName);
  item.flags = (item.flags & kShadowFlagsKept) | Mesh_c::kFlagShadowCasters;
  geometry.drawItems.PushBack(item);
  cap->Adopt(geometry);
  // Assigned only on success; after a null return the caller's list is as it was.
  positions = capPositions;
  return cap;
}

}  // namespace qvl
