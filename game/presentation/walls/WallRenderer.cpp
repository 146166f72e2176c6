/*
 * Draws the match's walls and floor from the published wall records and answers ray queries
 * against the walls shown. Update drives it: a changed hand-off or setting leads to Rebuild, which
 * matches records to existing items, drops the rest, places new pieces and queues cuts; the cuts,
 * the shading texture and the floor meshes follow in that order. Cut jobs and the ray grid hold
 * indices into m_items, so they must be renewed or emptied when that list changes. With complex
 * walls off there are no items, and BuildFloor draws glass boxes straight from the records.
 */
#include "game/presentation/walls/WallRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/Random.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/encounter/Encounter.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/walls/WallDebris.h"
#include "game/presentation/walls/WallRectIndex.h"
#include "game/presentation/walls/WallRecords.h"

namespace {

WallRenderer_c* g_renderer = nullptr;

constexpr const char* kVfx = "VFX";
constexpr const char* kGameFloor = "Meshes/Environment/GameFloor.qvlmtl";
constexpr const char* kRoomFloor = "Meshes/Environment/RoomFloor.qvlmtl";
constexpr const char* kRoomBorder = "Meshes/Environment/RoomBorder.qvlmtl";
constexpr std::uint32_t kAllLods = 0xFFFFFFFFu;
constexpr std::uint32_t kLayer1 = 0x10000000u;
constexpr std::uint32_t kLayer2 = 0x20000000u;
constexpr float kYawAlongY = -1.5707964f;
// The renderable's own bit that draws it.
constexpr std::uint32_t kVisibleBit = 0x01000000u;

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
  // The order and sizes of the elements must match how addQuad fills a vertex: three vectors of
  // three floats, then two pairs, 13 floats in all.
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
    // Built from the edges to the next and the previous corner. At the first corner of a floor top
    // these are +x and +z; their cross product is -y, and the negation in the vertex turns it up.
    // A quad without area gets a zero normal.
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

// Whether two hand-offs hold the same records, byte for byte (a record is
// plain 32-bit fields).
bool sameRecords(const std::vector<WallRenderRecord>& a, const std::vector<WallRenderRecord>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(WallRenderRecord)) == 0);
}

WallRect_s rectOf(const std::int32_t (&box)[4], std::int32_t heightClass) {
  return {box[0], box[1], box[2], box[3], heightClass};
}

float cutTimeOf(const WallRenderRecord& record) {
  float time;
  // The record carries the float's bits in an integer field; copying them keeps the value, where a
  // cast would turn the bit pattern into a number.
  std::memcpy(&time, &record.cutTimeBits, sizeof time);
  return time;
}

bool matchIsPlaying() {
  const PresentedMatch* match = PresentedMatch::current();
  return match && match->isPlaybackPlaying();
}

// The parameter along a-b where it crosses c-d, or a negative value when the
// segments do not meet (parallel segments never do).
// A crossing this far (in parts of the ray) before the end of a walked cell
// ends the walk.
constexpr float kWalkMargin = 1.0f / 1024.0f;

// Solves a + t(b - a) = c + u(d - c) with 2D cross products and accepts t and u from 0 to 1, ends
// included. For a ray from (0,0) to (10,0) and an edge from (4,-1) to (4,1) the denominator is 20,
// t = 8 / 20 = 0.4 and u = 10 / 20 = 0.5, so the result is 0.4.
float crossing(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  const float rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
  const float denominator = rx * sy - ry * sx;
  if (denominator == 0.0f) return -1.0f;
  const float qx = cx - ax, qy = cy - ay;
  const float t = (qx * sy - qy * sx) / denominator;
  const float u = (qx * ry - qy * rx) / denominator;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return -1.0f;
  return t;
}

// Adds the mesh's draw items to the renderable at the levels given, those
// whose material receives point lights flagged so.
void addMeshItems(qvl::RenderableComponent_c& renderable, const qvl::Mesh_c& mesh,
                  std::uint32_t lodBits) {
  qvl::Vector_c<qvl::DrawItem_c> items = mesh.GetDrawItems();
  for (qvl::DrawItem_c& item : items)
    if (item.material && item.material->GetRenderState().receivesPointLights)
      item.flags |= qvl::DrawItem_c::kFlagPointLit;
  renderable.AddDrawItems(items, false, lodBits);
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
    m_wallBases = config->GetBool("WallBases", kVfx, true, true, true);
    m_floorUvScalar = config->GetFloat("FloorUVScalar", kVfx, 600.0f, true, true);
    m_roomFloorUvScalar = config->GetFloat("RoomFloorUVScalar", kVfx, 100.0f, true, true);
  }
  // Taking the setting's value now keeps the first Update from seeing a switch that did not
  // happen.
  m_complexWallsSeen = !m_complexWalls || m_complexWalls->GetBool();
  if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance()) {
    m_gameFloor = resources->GetMaterial(kGameFloor);
    m_roomFloor = resources->GetMaterial(kRoomFloor);
    m_roomBorder = resources->GetMaterial(kRoomBorder);
  }
  // The shading quad multiplies the floor by its texture.
  if (qvl::Material_c* floorAO = qvl::VisualEffects_c::FindMaterial("FloorAO")) {
    qvl::MaterialRenderState& state = floorAO->GetRenderState();
    // Depth is tested but not written, since the quad tints the floor beneath it and must not hide
    // what is drawn later.
    state.zWrites = false;
    state.zEnable = true;
    state.cullMode = 0;
    state.alphaBlend = true;
    floorAO->SetBlendModes(0, 2, 0, 1);
  }
  m_pieces = wallPieceTable();
  // Loading comes before sorting, because a base takes its sizes from its mesh and the sort orders
  // by size.
  loadWallPieceMeshes(m_pieces);
  sortWallPieceDefs(m_pieces);
}

WallRenderer_c::~WallRenderer_c() {
  Reset();
  // Reset can put objects on the deferred list, so the list is emptied after it, not before.
  DeleteDeferredObjects();
  m_debris.clear();
  releaseWallPieceMeshes(m_pieces);
  qvl::releaseAndClear(m_shadingTexture);
  qvl::releaseAndClear(m_gameFloor);
  qvl::releaseAndClear(m_roomFloor);
  qvl::releaseAndClear(m_roomBorder);
  qvl::releaseAndClear(m_declaration);
  qvl::releaseAndClear(m_shadingDeclaration);
}

void WallRenderer_c::SetFloorColours(const float colours[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) m_floorColours[i][c] = colours[i][c];
}

void WallRenderer_c::Reset() {
  // The seen and the published generation both end at -1, so Update finds no new hand-off until
  // one is published; it then rebuilds even for equal records, because m_recordsKnown is false.
  m_seenGeneration = -1;
  m_recordsKnown = false;
  ReleaseGeometry();
  for (WallItem& item : m_items) DestroyItem(item);
  m_items.clear();
  m_runs.clear();
  m_itemGrid.Clear();
  m_hasItemGrid = false;
  // The jobs name items by index, so they cannot outlive the item list.
  m_cutQueue.clear();
  resetWallHandOff();
}

void WallRenderer_c::DestroyItem(WallItem& item) {
  for (PlacedWallPiece& piece : item.pieces) destroyPlacedPiece(piece, DeferredList());
  item.pieces.clear();
}

void WallRenderer_c::DeleteDeferredObjects() {
  for (qvl::GameObject_c* object : m_deferredObjects) deletePlacedObject(object);
  m_deferredObjects.clear();
}

void WallRenderer_c::ReleaseGeometry() {
  for (qvl::GeneratedMesh_c** mesh : {&m_floorMesh, &m_glassMesh, &m_shadingMesh}) {
    if (!*mesh) continue;
    // The draw items are taken out of m_target by the mesh's name, so this has to come before the
    // mesh is released.
    if (m_target) m_target->RemoveDrawItems((*mesh)->GetName());
    qvl::releaseAndClear(*mesh);
  }
}

void WallRenderer_c::ReadLevelRect() {
  // Without a grid the level is a 1 x 1 square, which keeps the divisions by width and height in
  // BuildFloor and ShadingTexels defined.
  m_level = {0.0f, 0.0f, 1.0f, 1.0f};
  m_levelWidth = m_levelHeight = 1;
  const WorldState* world = currentMatchWorld();
  const WallSet* walls = world ? world->getWalls() : nullptr;
  const WallGrid* grid = walls ? walls->getGrid() : nullptr;
  if (!grid) return;
  m_level = {static_cast<float>(static_cast<std::int32_t>(grid->bounds.x)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.y)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.width)),
             static_cast<float>(static_cast<std::int32_t>(grid->bounds.height))};
  m_levelWidth = static_cast<std::int32_t>(grid->bounds.width);
  m_levelHeight = static_cast<std::int32_t>(grid->bounds.height);
}

void WallRenderer_c::Update(float /*dt*/) {
  // Objects hidden and set aside since the last call are deleted here, before new ones can join
  // the list.
  DeleteDeferredObjects();
  const bool complex = !m_complexWalls || m_complexWalls->GetBool();
  const bool bases = !m_wallBases || m_wallBases->GetBool();
  bool changed = false;
  const std::int32_t generation = getWallHandOffGeneration();
  if (generation != m_seenGeneration) {
    m_seenGeneration = generation;
    const std::vector<WallRenderRecord>& records = getWallRecords();
    // A hand-off with the same bytes as the last one raises the generation but causes no rebuild.
    if (!m_recordsKnown || !sameRecords(records, m_records)) {
      m_records = records;
      m_recordsKnown = true;
      changed = true;
    }
  }
  if (complex != m_complexWallsSeen) {
    m_complexWallsSeen = complex;
    ReleaseGeometry();
    changed = true;
  }
  if (bases != m_wallBasesSeen) {
    m_wallBasesSeen = bases;
    changed = true;
  }
  if (changed) {
    ReadLevelRect();
    if (complex) {
      // The shading waits for the cuts: the first walls ask for it at once, later changes two
      // frames after the last cut job. From 0 with one job while the match plays: 0 + 2 = 2, the
      // job makes it 3, this frame's countdown leaves 2, the next 1, then 0, and the texture is
      // built.
      m_shadingCountdown = m_runs.empty() ? 1 : m_shadingCountdown + 2;
      Rebuild();
    } else {
      m_runs.clear();
      for (WallItem& item : m_items) DestroyItem(item);
      m_items.clear();
      m_itemGrid.Clear();
      m_hasItemGrid = false;
      m_cutQueue.clear();
    }
    // The glass walls stand for the records, so the floor is built again.
    ReleaseGeometry();
    ++m_rebuilds;
  }
  // While the match plays, ProcessCutJob runs once a frame, and the added count makes up for that
  // frame's countdown, so the shading waits. Otherwise the queue is emptied now and the texture is
  // built in this same call. The loop relies on each call taking a job off the queue.
  if (!m_cutQueue.empty()) {
    if (matchIsPlaying()) {
      ProcessCutJob();
      ++m_shadingCountdown;
    } else {
      while (!m_cutQueue.empty()) ProcessCutJob();
      m_shadingCountdown = 1;
    }
  }
  UpdateDebris(effectNowMs());
  if (m_shadingCountdown > 0 && --m_shadingCountdown == 0) BuildShadingTexture();
  // ReleaseGeometry leaves m_floorMesh null, which is the request to build the floor; if
  // BuildFloor cannot create the mesh, the next frame tries again.
  if (!m_floorMesh) {
    BuildFloor();
    if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene())
      scene->ComputeWorldBounds();
  }
}

// Matches the records to the items in four passes: find what each record confirms or replaces,
// remove unconfirmed items, build the replacements, then refill the ray grid. Waiting cuts are
// finished first, because their jobs name items by an index that the removal pass shifts.
void WallRenderer_c::Rebuild() {
  while (!m_cutQueue.empty()) ProcessCutJob();
  // The runs come from the starting rectangles and stay until Reset or until complex walls are
  // switched off, so later cuts are laid against the same uncut runs.
  if (m_runs.empty()) m_runs = buildWallRuns(getInitialWallRects());
  const std::int32_t generation = getWallHandOffGeneration();
  const float now = effectNowMs();

  struct Build {
    // Points into the published records, so nothing may publish a new set before the build loop is
    // through.
    const WallRenderRecord* record;
    std::int32_t run;
    bool supersededBefore;
  };
  std::vector<Build> builds;
  // The items by the base of their run, the runs that stand for themselves
  // by their base: a record looks only at those of its own base.
  WallRectIndex itemsByBase, runsByBase;
  for (std::size_t i = 0; i < m_items.size(); ++i)
    itemsByBase.Add(m_runs[static_cast<std::size_t>(m_items[i].run)].base, i);
  for (std::size_t k = 0; k < m_runs.size(); ++k)
    if (m_runs[k].parent == static_cast<std::int32_t>(k)) runsByBase.Add(m_runs[k].base, k);
  itemsByBase.Finish();
  runsByBase.Finish();
  std::vector<std::size_t> superseded;
  for (const WallRenderRecord& r : getWallRecords()) {
    const WallRect_s current = rectOf(r.box, r.heightClass);
    const WallRect_s reference = rectOf(r.parent, r.parentHeightClass);
    const WallRect_s base = rectOf(r.uncut, r.uncutHeightClass);
    int unchanged = -1;
    superseded.clear();
    const auto [firstItem, lastItem] = itemsByBase.Find(base);
    for (const std::size_t* at = firstItem; at != lastItem; ++at) {
      const std::size_t i = *at;
      const WallItem& item = m_items[i];
      // An item belongs to the record when it shows the record's parent rectangle, or when it was
      // built against the record's current or parent rectangle.
      const bool belongs = sameWallRect(item.shown, reference) ||
                           sameWallRect(item.builtReference, current) ||
                           sameWallRect(item.builtReference, reference);
      if (!belongs) continue;
      if (sameWallRect(item.shown, current)) {
        unchanged = static_cast<int>(i);
        break;
      }
      superseded.push_back(i);
    }
    std::int32_t run = -1;
    // The run of a replaced item is taken first, then that of a confirmed one; a record without an
    // item falls back on the first run of the same base that stands for itself.
    if (!superseded.empty()) {
      run = m_items[superseded.front()].run;
    } else if (unchanged >= 0) {
      run = m_items[static_cast<std::size_t>(unchanged)].run;
    } else {
      const auto [firstRun, lastRun] = runsByBase.Find(base);
      if (firstRun != lastRun) run = static_cast<std::int32_t>(*firstRun);
    }
    // A record merged into another run draws nothing of its own.
    if (run < 0 || m_runs[static_cast<std::size_t>(run)].parent != run) continue;
    if (unchanged >= 0) {
      m_items[static_cast<std::size_t>(unchanged)].generation = generation;
      continue;
    }
    bool before = false;
    for (std::size_t i : superseded) {
      WallItem& item = m_items[i];
      // An earlier record of this pass may have replaced the same item, as when a cut leaves two
      // parts: the second part still finds it through builtReference, sees the mark, and its build
      // goes without effects, while the first part's build keeps them.
      before = before || item.shown.heightClass == kSupersededClass;
      item.shown = {0, 0, 0, 0, kSupersededClass};
    }
    builds.push_back({&r, run, before});
  }

  // Sweep: what no record confirmed goes; a wall that went dissolves.
  std::vector<WallItem> kept;
  kept.reserve(m_items.size());
  for (WallItem& item : m_items) {
    if (item.generation == generation) {
      kept.push_back(std::move(item));
      continue;
    }
    // A marked item has a successor and goes silently; an unmarked one has lost its wall, so end
    // caps are spawned from its meshes at their place in the world. This must come before
    // DestroyItem, which clears the pieces.
    if (item.shown.heightClass != kSupersededClass) {
      for (const PlacedWallPiece& piece : item.pieces) {
        if (!piece.object || !piece.object->GetTransform()) continue;
        for (qvl::Mesh_c* mesh : piece.lod0)
          SpawnEndCap(mesh, piece.object->GetTransform()->GetWorldMatrix(), nullptr, now);
      }
    }
    DestroyItem(item);
  }
  m_items = std::move(kept);

  for (const Build& build : builds) {
    const WallRenderRecord& r = *build.record;
    const WallRun& run = m_runs[static_cast<std::size_t>(build.run)];
    const WallRect_s reference = rectOf(r.parent, r.parentHeightClass);
    const WallRect_s current = rectOf(r.box, r.heightClass);
    const WallRect_s refClip = clipWallRect(reference, run.resolved);
    const WallRect_s curClip = clipWallRect(current, run.resolved);
    const float time = cutTimeOf(r);
    m_items.emplace_back();
    WallItem& item = m_items.back();
    item.run = build.run;
    item.generation = generation;
    item.shown = rectOf(r.uncut, r.uncutHeightClass);
    item.builtReference = reference;
    item.pieceRect = run.resolved;
    // The pieces are laid for the whole run and cut down afterwards. PlacePieces takes its seed
    // from the level size and the run's base, so a wall that is cut again gets the same pieces
    // where it still stands.
    PlacePieces(run.resolved, item);
    const std::int32_t runClass = run.resolved.heightClass;
    // Cutting down to the parent rectangle happens at once and with both flags false, since that
    // part of the damage is older than this record's own cut.
    if (wallRectArea(refClip) < wallRectArea(run.resolved)) {
      CutItem(item.pieceRect, refClip, item, time, false, false);
      item.shown = reference;
      item.shown.heightClass = runClass;
      item.pieceRect = refClip;
      item.pieceRect.heightClass = runClass;
    }
    // The record's own cut goes on the queue. For a run and parent of 300 x 20 and a current box
    // of 120 x 20 the areas are 6000 and 2400: the cut above is skipped and a job from 300 down to
    // 120 is queued. The item's rectangle changes right away, before the job has run, so rays
    // already pass through the part about to go.
    if (wallRectArea(curClip) < wallRectArea(refClip)) {
      const bool effects = !build.supersededBefore;
      // With eight or more builds in one pass the first flag is dropped and the second kept; a
      // build whose item an earlier record had replaced loses both.
      m_cutQueue.push_back({static_cast<std::int32_t>(m_items.size() - 1), item.pieceRect, curClip,
                            time, effects && builds.size() < 8, effects});
      m_cutQueue.back().to.heightClass = runClass;
      item.shown = current;
      item.shown.heightClass = runClass;
      item.pieceRect = curClip;
      item.pieceRect.heightClass = runClass;
    }
  }

  // The entries are indices into m_items, so the grid is refilled once the list has its final
  // order.
  m_itemGrid.Clear();
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const WallItem& item = m_items[i];
    if (m_runs[static_cast<std::size_t>(item.run)].parent == item.run)
      m_itemGrid.Add(item.shown, static_cast<std::int32_t>(i));
  }
  m_itemGrid.Finish();
  m_hasItemGrid = true;
}

// Gives the distance along the ray to the nearest wall edge, or kNoHit. Only edges count, so a ray
// that starts inside a rectangle hits the side where it leaves. With complex walls off there is no
// grid and so no hit.
float WallRenderer_c::RayCast(const qvl::Point2_s& origin, const qvl::Point2_s& direction,
                              float length) const {
  if (!m_hasItemGrid) return kNoHit;
  length = std::min(length, kMaxRayLength);
  float dx = direction.x, dy = direction.y;
  const float squared = dx * dx + dy * dy;
  if (squared == 0.0f) return kNoHit;
  if (squared > 0.00001f) {
    const float norm = std::sqrt(squared);
    dx /= norm;
    dy /= norm;
  }
  const float ex = origin.x + dx * length, ey = origin.y + dy * length;
  // The ray's bounds, widened by a unit so that no crossing the edge test
  // would take (rounding included) is passed over.
  const float left = std::min(origin.x, ex) - 1.0f, right = std::max(origin.x, ex) + 1.0f;
  const float bottom = std::min(origin.y, ey) - 1.0f, top = std::max(origin.y, ey) + 1.0f;
  float best = kNoHit;
  m_itemGrid.Walk(origin.x, origin.y, ex, ey,
                  [&](const std::int32_t* first, const std::int32_t* last, float leave) {
    for (; first != last; ++first) {
      const WallRect_s& r = m_items[static_cast<std::size_t>(*first)].shown;
      const float x0 = static_cast<float>(r.minX), x1 = static_cast<float>(r.maxX);
      const float y0 = static_cast<float>(r.minY), y1 = static_cast<float>(r.maxY);
      if (x1 < left || x0 > right || y1 < bottom || y0 > top) continue;
      const float edges[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
      for (const auto& e : edges) {
        const float t = crossing(origin.x, origin.y, ex, ey, e[0], e[1], e[2], e[3]);
        if (t >= 0.0f && t < best) best = t;
      }
    }
    // A crossing found before the ray leaves this cell is nearer than any
    // in the cells after it (the margin covers the walk's rounding).
    return best < leave - kWalkMargin;
  });
  // best is a fraction of the ray: 0.4 of a ray 500 long is 200. It starts as kNoHit, so this test
  // works only while that constant is above 1.
  return best <= 1.0f ? best * length : kNoHit;
}

int WallRenderer_c::PickPiece(qvl::Random_c& random, float length, float thickness,
                              std::int32_t kind) const {
  return pickWallPiece(m_pieces, random, length, thickness, kind);
}

// Covers the rectangle from one end to the other: first a stretched base and, for half-height
// walls thicker than 4, a window, then pieces picked by the length that remains. The height class
// serves as the piece kind. PlacePiece halves the scales it is given, so a factor of 2 is the
// mesh's own size and 1 is half of it.
void WallRenderer_c::PlacePieces(const WallRect_s& rect, WallItem& item) {
  const WallRect_s& base = m_runs[static_cast<std::size_t>(item.run)].base;
  // The seed wraps like the 32-bit sum it is.
  const std::uint32_t seed =
      static_cast<std::uint32_t>(m_levelWidth) * 641u + static_cast<std::uint32_t>(m_levelHeight) * 612u +
      static_cast<std::uint32_t>(base.minY) * 317u + static_cast<std::uint32_t>(base.minX) * 479u + 9433u;
  qvl::Random_c random(seed, 0);
  const std::int32_t kind = rect.heightClass;
  const bool alongY = rect.maxY - rect.minY > rect.maxX - rect.minX;
  const float yaw = alongY ? kYawAlongY : 0.0f;
  const float minX = static_cast<float>(rect.minX), maxX = static_cast<float>(rect.maxX);
  const float minY = static_cast<float>(rect.minY), maxY = static_cast<float>(rect.maxY);
  const float start0 = alongY ? minY : minX;
  const float end = alongY ? maxY : maxX;
  const float length = end - start0;
  const float thickness = alongY ? maxX - minX : maxY - minY;
  const bool bases = !m_wallBases || m_wallBases->GetBool();
  // A turn by -90 degrees takes a piece's +x to +z and its +z to -x, so a run along y starts from
  // its maxX side, where one along x starts from minY.
  const auto at = [&](float along, float h) {
    return alongY ? Vector3_s{maxX, h, along} : Vector3_s{along, h, minY};
  };
  const auto place = [&](const Vector3_s& position, int piece, float sx, float sy, float sz) {
    if (piece < 0) return;
    item.pieces.push_back(PlacePiece(position, yaw, piece, sx, sy, sz));
  };
  if (length <= 0.0f) return;

  if (bases && kind != kPieceBlock) {
    const int piece = PickPiece(random, length, thickness, kPieceBase);
    if (piece >= 0) {
      const WallPieceDef& def = m_pieces[static_cast<std::size_t>(piece)];
      const Vector3_s centre{(minX + maxX) / 2.0f, 0.0f, (minY + maxY) / 2.0f};
      // Makes the strip 6 units longer than the wall. With a half length of 25 and a wall of 94:
      // (94 + 6) / 25 = 4, halved to 2, times the mesh's 50 gives 100.
      place(centre, piece, (length + 6.0f) / def.halfLength, alongY || kind == 1 ? 1.2f : 1.0f,
            thickness / def.halfDepth);
    }
  }
  const float h = bases && kind != kPieceBlock ? 1.5f : 0.0f;
  if (kind == kPieceHalfPanel && thickness > 4.0f) {
    const int piece = PickPiece(random, length, thickness, kPieceWindow);
    if (piece >= 0) {
      const qvl::Mesh_c* mesh = m_pieces[static_cast<std::size_t>(piece)].lod0;
      const float span = mesh ? mesh->GetBoundsMax().x + mesh->GetBoundsMin().x : 0.0f;
      // A single window is stretched over the whole length: PlacePiece halves the factor, so the
      // scale is length / span.
      if (span > 0.0f) place(at(start0, h), piece, 2.0f * length / span, 1.0f, 1.0f);
    }
  }
  for (float start = start0; start < end;) {
    const float remaining = end - start;
    const int piece = PickPiece(random, remaining, thickness, kind);
    if (piece < 0) break;
    const WallPieceDef& def = m_pieces[static_cast<std::size_t>(piece)];
    float d = 1.0f, advance = def.halfLength;
    // A block is drawn at up to its own size, so it advances by at most twice its half length; a
    // panel is drawn at half size and advances by its half length. With 320 to cover, the block of
    // half length 150 gets d = 2 and advances 300.
    if (kind == kPieceBlock) {
      d = remaining / def.halfLength;
      if (d < 2.0f) {
        advance = def.halfLength * d;
      } else {
        d = 2.0f;
        advance = 2.0f * def.halfLength;
      }
    }
    // Rather than leave a rest under 12.5, the piece is stretched to the end, and one that is too
    // long is shrunk. A panel of half length 50 with 60 left gets d = 60 / 50 = 1.2; one of 12.5
    // with 8 left gets 0.64.
    if (advance > remaining || remaining - advance < 12.5f) {
      d = d * remaining / advance;
      advance = remaining;
    }
    place(at(start, h), piece, d, 1.0f, thickness / def.halfDepth);
    start += advance;
  }
}

PlacedWallPiece WallRenderer_c::PlacePiece(const Vector3_s& position, float yaw, int piece,
                                           float scaleX, float scaleY, float scaleZ) {
  PlacedWallPiece placed;
  const WallPieceDef& def = m_pieces[static_cast<std::size_t>(piece)];
  if (piece < 0 || static_cast<std::size_t>(piece) >= m_pieces.size()) return placed;
  placed.piece = piece;
  auto* object = new qvl::GameObject_c();
  qvl::TransformComponent_c* transform = object->GetTransform();
  if (transform) {
    transform->SetPosition(position);
    // A turn about the upright axis as a quaternion, hence the half angle: -90 degrees gives y =
    // -0.707 and w = 0.707.
    transform->SetRotation({0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f)});
    transform->SetScale({scaleX / 2.0f, scaleY / 2.0f, scaleZ / 2.0f});
  }
  auto* renderable = static_cast<qvl::RenderableComponent_c*>(
      object->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  object->InitialiseComponents();
  if (renderable) {
    if (def.lod0) addMeshItems(*renderable, *def.lod0, kLayer1);
    if (def.lod1) {
      addMeshItems(*renderable, *def.lod1, kLayer2);
      renderable->SetLodSizes(50.0f, 0.0f, 0.0f);
    }
  }
  // Without a scene to draw it the piece holds its meshes only.
  if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene()) {
    scene->AddObjectAutoId(object);
    placed.object = object;
  } else {
    delete object;
  }
  // One reference per mesh for this piece, given back by destroyPlacedPiece; it is taken even when
  // there is no scene and the object was deleted.
  for (qvl::Mesh_c* mesh : {def.lod0, def.lod1}) {
    if (!mesh) continue;
    mesh->AddRef();
    (mesh == def.lod0 ? placed.lod0 : placed.lod1).push_back(mesh);
  }
  return placed;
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
      // With 200-unit cells a gap of 500 gives ceil(2.5) = 3 parts, with lines added at 166.7 and
      // 333.3. A gap of exactly 200 stays whole.
      const int parts = static_cast<int>(std::ceil(gap / kFloorCell));
      for (int k = 1; k < parts; ++k)
        split.push_back(lines[i] + static_cast<float>(k) * gap / static_cast<float>(parts));
    }
  }
  split.push_back(lines.back());
  return split;
}

// Adds one top face, plus side faces where the tile lies on the rim of its grid, as told by column
// and row. Callers that want no sides pass a middle position, such as column 1 and row 1 of 3 x 3.
void WallRenderer_c::BuildFloorTile(const Vector3_s& a, const Vector3_s& b,
                                    qvl::GeneratedMesh_c& mesh, float uvScale,
                                    const float offset[2], const float scale[2], int column,
                                    int row, int columns, int rows) {
  const float h = a.y;
  const Vector3_s top[4] = {{a.x, h, a.z}, {b.x, h, a.z}, {b.x, h, b.z}, {a.x, h, b.z}};
  addQuad(mesh, top, {1.0f, 0.0f, 0.0f}, [&](const Vector3_s& p, Vertex& v) {
    v.texCoord0[0] = uvScale * p.x;
    v.texCoord0[1] = uvScale * p.z;
    // For the game floor these run from 0 to 1 over the level: offset is minus its corner and
    // scale one over its size. With a level that starts at 100 and is 400 wide, x = 300 gives (300
    // - 100) * 0.0025 = 0.5.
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

// Builds a box of 33 quads: eight bands of four sides that follow one outline, and a lid; the
// underside is left open.
void WallRenderer_c::BuildGlassBox(const Vector3_s& a, const Vector3_s& b,
                                   qvl::GeneratedMesh_c& mesh) {
  const float height = b.y - a.y;
  // Each pair is how far the outline stands out from the wall and at what height: a foot 2 units
  // out, a groove one unit deep from 10 to 15, and a rim drawn in by 2 at the top. The height must
  // be at least 17, or the point at height - 2 falls below the one at 15.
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
  // The last outset is negative, so subtracting it moves the lid inward: a wall from 0 to 20 gets
  // a lid from 2 to 18.
  const float t = rings[8][0];
  const float y = a.y + rings[8][1];
  addQuad(mesh, {{a.x - t, y, a.z - t}, {b.x + t, y, a.z - t}, {b.x + t, y, b.z + t},
                 {a.x - t, y, b.z + t}},
          none, texCoords);
}

std::vector<std::uint8_t> WallRenderer_c::ShadingTexels(const LevelRect_s& level,
                                                        const std::vector<WallRect_s>& rects) {
  constexpr int kSize = kShadingTextureSize;
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSize * kSize * 4), 255);
  const auto texel = [&](float world, float origin, float size) {
    // A point a quarter of the way across the level lands a quarter of the way across the texture;
    // the cast cuts off the fraction.
    return static_cast<int>((world - origin) * static_cast<float>(kSize) / size);
  };
  const auto darken = [&](int x0, int y0, int x1, int y1, std::uint8_t value) {
    // Clamping keeps the writes inside the texture; a rectangle wholly outside ends with its first
    // index past its last and writes nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, kSize - 1), y1 = std::min(y1, kSize - 1);
    for (int y = y0; y <= y1; ++y) {
      std::uint8_t* p = texels.data() + static_cast<std::size_t>((y * kSize + x0) * 4);
      // The colour channels only; alpha stays as it is.
      for (int x = x0; x <= x1; ++x, p += 4) {
        // The darker value wins instead of adding up, so overlapping walls get no darker and the
        // order of the rectangles makes no difference.
        p[0] = std::min(p[0], value);
        p[1] = std::min(p[1], value);
        p[2] = std::min(p[2], value);
      }
    }
  };
  for (const WallRect_s& r : rects) {
    const int x0 = texel(static_cast<float>(r.minX), level.x, level.width);
    const int x1 = texel(static_cast<float>(r.maxX), level.x, level.width);
    const int y0 = texel(static_cast<float>(r.minY), level.y, level.height);
    const int y1 = texel(static_cast<float>(r.maxY), level.y, level.height);
    darken(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 240);
    darken(x0, y0, x1, y1, 150);
  }
  return texels;
}

void WallRenderer_c::BuildShadingTexture() {
  std::vector<WallRect_s> rects;
  for (const WallItem& item : m_items) {
    // Items without pieces, or whose first piece has no object or is hidden, leave no shading; the
    // first piece speaks for the whole item.
    if (m_runs[static_cast<std::size_t>(item.run)].parent != item.run || item.pieces.empty()) continue;
    const qvl::GameObject_c* object = item.pieces.front().object;
    const qvl::RenderableComponent_c* renderable = object ? object->GetRenderable() : nullptr;
    if (renderable && (renderable->GetItemFlags() & kVisibleBit)) rects.push_back(item.pieceRect);
  }
  m_shadingTexels = ShadingTexels(m_level, rects);
  qvl::releaseAndClear(m_shadingTexture);
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  qvl::Material_c* floorAO = qvl::VisualEffects_c::FindMaterial("FloorAO");
  if (!resources || !floorAO) return;
  m_shadingTexture = resources->CreateTexture(nullptr);
  if (!m_shadingTexture) return;
  if (m_shadingTexture->Create(kShadingTextureSize, kShadingTextureSize, 1, qvl::kFormatA8R8G8B8,
                               qvl::Texture_c::kKind2D, 0))
    m_shadingTexture->WriteLevel(0, m_shadingTexels.data());
  floorAO->SetTexture(0, m_shadingTexture);
}

void WallRenderer_c::BuildRoomFloor(const float room[4], qvl::GeneratedMesh_c& mesh, float uvScale,
                                    float mapping) {
  const float x = room[0], y = room[1], w = room[2], h = room[3];
  const float values[2] = {mapping, mapping};
  // Inset by one unit on each side, where BuildRoomBorder lays its strips.
  BuildFloorTile({x + 1.0f, 0.0f, y + 1.0f}, {x + w - 1.0f, 0.0f, y + h - 1.0f}, mesh, uvScale, values,
                 values, 1, 1, 3, 3);
}

void WallRenderer_c::BuildRoomBorder(const float room[4], qvl::GeneratedMesh_c& mesh, float uvScale,
                                     float mapping) {
  const float x = room[0], y = room[1], w = room[2], h = room[3];
  const float values[2] = {mapping, mapping};
  // The first two strips take the full width and the other two stop a unit short at both ends, so
  // that no corner is covered twice at the same height.
  const float strips[4][4] = {{x, y, x + w, y + 1.0f},
                              {x, y + h - 1.0f, x + w, y + h},
                              {x, y + 1.0f, x + 1.0f, y + h - 1.0f},
                              {x + w - 1.0f, y + 1.0f, x + w, y + h - 1.0f}};
  for (const auto& s : strips)
    BuildFloorTile({s[0], 0.0f, s[1]}, {s[2], 0.0f, s[3]}, mesh, uvScale, values, values, 1, 1, 3, 3);
}

void WallRenderer_c::BuildShadingQuad() {
  // The order and sizes of the fields must match the three elements declared below: 3, 2 and 4
  // floats.
  struct ShadingVertex_s {
    float position[3];
    float texCoord[2];
    float colour[4];
  };
  qvl::Material_c* floorAO = qvl::VisualEffects_c::FindMaterial("FloorAO");
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  if (!m_shadingMesh || !floorAO || !resources) return;
  if (!m_shadingDeclaration) {
    const qvl::VertexElementRecord_s elements[] = {{qvl::kUsagePosition, 0, qvl::kElementFloat, 3},
                                                   {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
                                                   {qvl::kUsageColour, 0, qvl::kElementFloat, 4}};
    m_shadingDeclaration = resources->GetVertexDeclaration(3, elements);
  }
  m_shadingMesh->Begin(true);
  m_shadingMesh->SetVertexDeclaration(m_shadingDeclaration, false);
  m_shadingMesh->SetMaterial(floorAO);
  auto* v = static_cast<ShadingVertex_s*>(m_shadingMesh->Allocate(4, 6));
  if (v) {
    const float x0 = m_level.x, y0 = m_level.y, x1 = m_level.x + m_level.width, y1 = m_level.y + m_level.height;
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    qvl::Vector4_s bounds[4];
    for (int i = 0; i < 4; ++i) {
      // Height 0.1 lies above the room floors at 0 and the game floor at -0.1, so the layers do
      // not share a depth.
      v[i] = {{corners[i][0], 0.1f, corners[i][1]}, {corners[i][2], corners[i][3]}, {1, 1, 1, 1}};
      bounds[i] = {corners[i][0], 0.1f, corners[i][1], 1.0f};
    }
    m_shadingMesh->AddQuadIndices(0, 1, 2, 3);
    m_shadingMesh->AddBoundsPoints(bounds, 4);
  }
  m_shadingMesh->End(m_target, false, kAllLods);
}

void WallRenderer_c::BuildFloor() {
  ReleaseGeometry();
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  if (!resources) return;
  m_floorMesh = resources->CreateGeneratedMesh("WallRendererFloor");
  m_shadingMesh = resources->CreateGeneratedMesh("WallRendererShading");
  m_glassMesh = resources->CreateGeneratedMesh("WallRendererGlass");
  if (!m_floorMesh || !m_glassMesh) return;
  if (!m_declaration) m_declaration = floorDeclaration();
  qvl::VertexDeclaration_c* declaration = m_declaration;
  // The quad multiplies the floor by the shading texture: it needs one.
  if (!m_shadingTexture) BuildShadingTexture();
  BuildShadingQuad();

  const std::vector<float> xs = FloorLines(m_level.x, m_level.width);
  const std::vector<float> zs = FloorLines(m_level.y, m_level.height);
  // The lower limit of 1 keeps a setting of zero from causing a division by zero.
  const float uvScale = 1.0f / std::max(m_floorUvScalar ? m_floorUvScalar->GetFloat() : 600.0f, 1.0f);
  const float offset[2] = {-m_level.x, -m_level.y};
  const float scale[2] = {1.0f / m_level.width, 1.0f / m_level.height};
  const int columns = static_cast<int>(xs.size()) - 1;
  const int rows = static_cast<int>(zs.size()) - 1;
  const auto line = [](const std::vector<float>& lines, int i) { return lines[static_cast<std::size_t>(i)]; };
  // Blocks of at most 200 x 200 units, each a batch of its own, so that
  // the renderer can cull them apart.
  bool first = true;
  const auto batch = [&](qvl::Material_c* material) {
    m_floorMesh->Begin(first);
    first = false;
    m_floorMesh->SetVertexDeclaration(declaration, false);
    m_floorMesh->SetMaterial(material);
  };
  for (int i0 = 0; i0 < columns;) {
    // At least one column is taken, so the loop moves on even when a single cell is wider than the
    // limit.
    int i1 = i0 + 1;
    while (i1 < columns && line(xs, i1 + 1) - line(xs, i0) <= kFloorCell) ++i1;
    for (int j0 = 0; j0 < rows;) {
      int j1 = j0 + 1;
      while (j1 < rows && line(zs, j1 + 1) - line(zs, j0) <= kFloorCell) ++j1;
      batch(m_gameFloor);
      for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j)
          BuildFloorTile({line(xs, i), -0.1f, line(zs, j)}, {line(xs, i + 1), -0.1f, line(zs, j + 1)},
                         *m_floorMesh, uvScale, offset, scale, i, j, columns, rows);
      m_floorMesh->End(m_target, false, kAllLods);
      j0 = j1;
    }
    i0 = i1;
  }

  const PresentedMatch* match = PresentedMatch::current();
  Encounter* encounter = match ? match->getPresentedEncounter() : nullptr;
  if (encounter && !encounter->getRooms().empty()) {
    const float mapping = 1.0f / std::max(m_roomFloorUvScalar ? m_roomFloorUvScalar->GetFloat() : 100.0f, 1.0f);
    for (const RectF& room : encounter->getRooms()) {
      const float rect[4] = {room.x, room.y, room.width, room.height};
      batch(m_roomFloor);
      BuildRoomFloor(rect, *m_floorMesh, uvScale, mapping);
      m_floorMesh->End(m_target, false, kAllLods);
      batch(m_roomBorder);
      BuildRoomBorder(rect, *m_floorMesh, uvScale, mapping);
      m_floorMesh->End(m_target, false, kAllLods);
    }
  }

  const bool complex = !m_complexWalls || m_complexWalls->GetBool();
  qvl::Material_c* glass = qvl::VisualEffects_c::FindMaterial("WallGlass");
  if (complex || !glass) return;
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
