#include "game/presentation/walls/WallRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/presentation/walls/WallRecords.h"

namespace {

WallRenderer_c* g_renderer = nullptr;

constexpr const char* kVfx = "VFX";
constexpr const char* kGameFloor = "Meshes/Environment/GameFloor.qvlmtl";
constexpr std::uint32_t kAllLods = 0xFFFFFFFFu;

using qvl::Vector3_s;
using Vertex = WallRenderer_c::FloorVertex_s;

Vector3_s sub(const Vector3_s& a, const Vector3_s& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3_s cross(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3_s normalised(const Vector3_s& v) {
  const float length = std::sqrt(qvl::dot(v, v));
  return length > 0.0f ? Vector3_s{v.x / length, v.y / length, v.z / length} : v;
}

qvl::VertexDeclaration_c* floorDeclaration() {
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  if (!resources) return nullptr;
  const qvl::VertexElementRecord_s elements[] = {
      {qvl::kUsagePosition, 0, qvl::kElementFloat, 3}, {qvl::kUsageNormal, 0, qvl::kElementFloat, 3},
      {qvl::kUsageTangent, 0, qvl::kElementFloat, 3},  {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
      {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
  };
  return resources->GetVertexDeclaration(5, elements);
}

// Appends one quad of four points in its own allocation: normals from the
// quad's edges (negated, so that they point up on a top and out on a side),
// the texture coordinates the caller's function gives.
template <typename TexCoords>
void addQuad(qvl::GeneratedMesh_c& mesh, const Vector3_s (&p)[4], const Vector3_s& tangent,
             TexCoords texCoords) {
  auto* v = static_cast<Vertex*>(mesh.Allocate(4, 6));
  if (!v) return;
  qvl::Vector4_s bounds[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3_s& here = p[i];
    const Vector3_s normal =
        normalised(cross(sub(p[(i + 1) % 4], here), sub(p[(i + 3) % 4], here)));
    v[i] = {{here.x, here.y, here.z},
            {-normal.x, -normal.y, -normal.z},
            {tangent.x, tangent.y, tangent.z},
            {0.0f, 0.0f},
            {0.0f, 0.0f}};
    texCoords(here, v[i]);
    bounds[i] = {here.x, here.y, here.z, 1.0f};
  }
  mesh.AddQuadIndices(0, 1, 2, 3);
  mesh.AddBoundsPoints(bounds, 4);
}

// The FNV-1 hash of the records' bytes.
std::uint32_t hashRecords(const std::vector<WallRenderRecord>& records) {
  std::uint32_t hash = 0x811C9DC5u;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  for (std::size_t i = 0; i < records.size() * sizeof(WallRenderRecord); ++i)
    hash = (hash * 16777619u) ^ bytes[i];
  return hash;
}

}  // namespace

WallRenderer_c* WallRenderer_c::GetInstance() {
  return g_renderer;
}

WallRenderer_c* WallRenderer_c::Create() {
  if (!g_renderer) g_renderer = new WallRenderer_c();
  return g_renderer;
}

void destroyWallRenderer() {
  delete g_renderer;
  g_renderer = nullptr;
}

WallRenderer_c::WallRenderer_c() {
  Register();
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance()) {
    m_complexWalls = config->GetBool("ComplexWalls", kVfx, true, true, true);
    config->GetBool("WallBases", kVfx, true, true, true);
    m_floorUvScalar = config->GetFloat("FloorUVScalar", kVfx, 600.0f, true, true);
    config->GetFloat("RoomFloorUVScalar", kVfx, 100.0f, true, true);
  }
  m_complexWallsSeen = !m_complexWalls || m_complexWalls->GetBool();
  if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance())
    m_gameFloor = resources->GetMaterial(kGameFloor);
}

WallRenderer_c::~WallRenderer_c() {
  ReleaseGeometry();
  qvl::releaseAndClear(m_gameFloor);
  qvl::releaseAndClear(m_declaration);
}

void WallRenderer_c::SetFloorColours(const float colours[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) m_floorColours[i][c] = colours[i][c];
}

void WallRenderer_c::Reset() {
  m_seenGeneration = -1;
  m_recordsHash = 0;
  resetWallHandOff();
  ReleaseGeometry();
}

void WallRenderer_c::ReleaseGeometry() {
  for (qvl::GeneratedMesh_c** mesh : {&m_floorMesh, &m_glassMesh}) {
    if (!*mesh) continue;
    if (m_target) m_target->RemoveDrawItems((*mesh)->GetName());
    qvl::releaseAndClear(*mesh);
  }
}

void WallRenderer_c::ReadLevelRect() {
  m_level = {0.0f, 0.0f, 1.0f, 1.0f};
  const WorldState* world = currentMatchWorld();
  const WallSet* walls = world ? world->getWalls() : nullptr;
  const WallGrid* grid = walls ? walls->getGrid() : nullptr;
  if (!grid) return;
  m_level = {static_cast<float>(static_cast<std::int32_t>(grid->bounds.x)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.y)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.width)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.height))};
}

void WallRenderer_c::Update(float /*dt*/) {
  bool changed = false;
  const std::int32_t generation = getWallHandOffGeneration();
  if (generation != m_seenGeneration) {
    m_seenGeneration = generation;
    const std::uint32_t hash = hashRecords(getWallRecords());
    if (hash != m_recordsHash) {
      m_recordsHash = hash;
      changed = true;
    }
  }
  const bool complex = !m_complexWalls || m_complexWalls->GetBool();
  if (complex != m_complexWallsSeen) {
    m_complexWallsSeen = complex;
    changed = true;
  }
  if (changed) {
    ReadLevelRect();
    // The glass walls stand for the records, so the floor is built again.
    ReleaseGeometry();
    ++m_rebuilds;
  }
  if (!m_floorMesh) {
    BuildFloor();
    if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene())
      scene->ComputeWorldBounds();
  }
}

std::vector<float> WallRenderer_c::FloorLines(float start, float size) {
  std::vector<float> lines = {start - kFloorGrowth, start + size + kFloorGrowth};
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::vector<float> split;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const float gap = lines[i + 1] - lines[i];
    split.push_back(lines[i]);
    if (gap > kFloorCell) {
      const int parts = static_cast<int>(std::ceil(gap / kFloorCell));
      for (int k = 1; k < parts; ++k)
        split.push_back(lines[i] + static_cast<float>(k) * gap / static_cast<float>(parts));
    }
  }
  split.push_back(lines.back());
  return split;
}

void WallRenderer_c::BuildFloorTile(const Vector3_s& a, const Vector3_s& b,
                                    qvl::GeneratedMesh_c& mesh, float uvScale,
                                    const float offset[2], const float scale[2], int column,
                                    int row, int columns, int rows) {
  const float h = a.y;
  const Vector3_s top[4] = {{a.x, h, a.z}, {b.x, h, a.z}, {b.x, h, b.z}, {a.x, h, b.z}};
  addQuad(mesh, top, {1.0f, 0.0f, 0.0f}, [&](const Vector3_s& p, Vertex& v) {
    v.texCoord0[0] = uvScale * p.x;
    v.texCoord0[1] = uvScale * p.z;
    v.texCoord1[0] = (p.x + offset[0]) * scale[0];
    v.texCoord1[1] = (p.z + offset[1]) * scale[1];
  });
  const auto skirt = [&](const Vector3_s (&quad)[4]) {
    addQuad(mesh, quad, {0.0f, -1.0f, 0.0f}, [&](const Vector3_s& p, Vertex& v) {
      v.texCoord0[0] = uvScale * p.x;
      v.texCoord0[1] = uvScale * p.y;
    });
  };
  const float low = kSkirtDepth;
  if (column == 0) skirt({{a.x, h, a.z}, {a.x, h, b.z}, {a.x, low, b.z}, {a.x, low, a.z}});
  if (column == columns - 1) skirt({{b.x, h, b.z}, {b.x, h, a.z}, {b.x, low, a.z}, {b.x, low, b.z}});
  if (row == 0) skirt({{b.x, h, a.z}, {a.x, h, a.z}, {a.x, low, a.z}, {b.x, low, a.z}});
  if (row == rows - 1) skirt({{a.x, h, b.z}, {b.x, h, b.z}, {b.x, low, b.z}, {a.x, low, b.z}});
}

void WallRenderer_c::BuildGlassBox(const Vector3_s& a, const Vector3_s& b,
                                   qvl::GeneratedMesh_c& mesh) {
  const float height = b.y - a.y;
  const float rings[9][2] = {{2, 0},  {1, 1},   {0, 1},  {0, 10},         {-1, 10},
                             {-1, 15}, {0, 15}, {0, height - 2}, {-2, height}};
  const auto texCoords = [&](const Vector3_s& p, Vertex& v) {
    v.texCoord0[0] = (p.x + p.z) / 80.0f;
    v.texCoord0[1] = height > 0.0f ? 1.0f - (p.y - a.y) / height : 0.0f;
  };
  const Vector3_s none{0.0f, 0.0f, 0.0f};
  for (int band = 0; band < 8; ++band) {
    const float lo = rings[band][0], hi = rings[band + 1][0];
    const float y0 = a.y + rings[band][1], y1 = a.y + rings[band + 1][1];
    const float x0l = a.x - lo, x1l = b.x + lo, z0l = a.z - lo, z1l = b.z + lo;
    const float x0h = a.x - hi, x1h = b.x + hi, z0h = a.z - hi, z1h = b.z + hi;
    // Each side from its upper edge down, so that its normal points out.
    addQuad(mesh, {{x0h, y1, z0h}, {x0h, y1, z1h}, {x0l, y0, z1l}, {x0l, y0, z0l}}, none, texCoords);
    addQuad(mesh, {{x1h, y1, z1h}, {x1h, y1, z0h}, {x1l, y0, z0l}, {x1l, y0, z1l}}, none, texCoords);
    addQuad(mesh, {{x1h, y1, z0h}, {x0h, y1, z0h}, {x0l, y0, z0l}, {x1l, y0, z0l}}, none, texCoords);
    addQuad(mesh, {{x0h, y1, z1h}, {x1h, y1, z1h}, {x1l, y0, z1l}, {x0l, y0, z1l}}, none, texCoords);
  }
  const float t = rings[8][0];
  const float y = a.y + rings[8][1];
  addQuad(mesh, {{a.x - t, y, a.z - t}, {b.x + t, y, a.z - t}, {b.x + t, y, b.z + t},
                 {a.x - t, y, b.z + t}},
          none, texCoords);
}

void WallRenderer_c::BuildFloor() {
  ReleaseGeometry();
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  if (!resources) return;
  m_floorMesh = resources->CreateGeneratedMesh("WallRendererFloor");
  m_glassMesh = resources->CreateGeneratedMesh("WallRendererGlass");
  if (!m_floorMesh || !m_glassMesh) return;
  if (!m_declaration) m_declaration = floorDeclaration();
  qvl::VertexDeclaration_c* declaration = m_declaration;

  const std::vector<float> xs = FloorLines(m_level.x, m_level.width);
  const std::vector<float> zs = FloorLines(m_level.y, m_level.height);
  const float uvScale = 1.0f / std::max(m_floorUvScalar ? m_floorUvScalar->GetFloat() : 600.0f, 1.0f);
  const float offset[2] = {-m_level.x, -m_level.y};
  const float scale[2] = {1.0f / m_level.width, 1.0f / m_level.height};
  const int columns = static_cast<int>(xs.size()) - 1;
  const int rows = static_cast<int>(zs.size()) - 1;
  m_floorMesh->Begin(true);
  m_floorMesh->SetVertexDeclaration(declaration, false);
  m_floorMesh->SetMaterial(m_gameFloor);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      BuildFloorTile({xs[static_cast<std::size_t>(i)], -0.1f, zs[static_cast<std::size_t>(j)]},
                     {xs[static_cast<std::size_t>(i) + 1], -0.1f, zs[static_cast<std::size_t>(j) + 1]},
                     *m_floorMesh, uvScale, offset, scale, i, j, columns, rows);
  m_floorMesh->End(m_target, false, kAllLods);

  qvl::Material_c* glass = qvl::VisualEffects_c::FindMaterial("WallGlass");
  if (!glass) return;
  m_glassMesh->Begin(true);
  m_glassMesh->SetVertexDeclaration(declaration, false);
  m_glassMesh->SetMaterial(glass);
  for (const WallRenderRecord& record : getWallRecords()) {
    const float height = record.heightClass == 2 ? kTallGlassHeight : kLowGlassHeight;
    BuildGlassBox({static_cast<float>(record.box[0]), 0.0f, static_cast<float>(record.box[2])},
                  {static_cast<float>(record.box[1]), height, static_cast<float>(record.box[3])},
                  *m_glassMesh);
  }
  m_glassMesh->End(m_target, false, kAllLods);
}
