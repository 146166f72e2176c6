// WallRenderer_c: draws the level's ground and walls from the wall records
// the wall set hands over. Once a frame it tests whether the records
// changed (against a copy of the last ones, so that a hand-off with the
// same content rebuilds nothing); a change matches the records to the drawn items, builds
// new items for walls that changed (rows of wall-panel pieces along the
// wall's run, cut back to the wall's present rectangle) and sweeps away the
// items no record holds. Cuts during playback are queued and made one a
// frame. It also builds the floor tiles with their skirts and, with the
// detailed walls off, a glass box for every wall into the walls effect's
// renderable, and answers how far a ray on the ground runs before it meets
// a drawn wall. One instance, made by the first walls effect; a device reset
// drops its geometry, which the next update builds again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/D3DResetHandler.h"
#include "game/encounter/WallSet.h"
#include "game/presentation/walls/WallItemGrid.h"
#include "game/presentation/walls/WallPieces.h"
#include "game/presentation/walls/WallRuns.h"

namespace qvl {
struct SlicePlane_s;
class Mesh_c;
class ConfigVar_c;
class GameObject_c;
class Random_c;
class GeneratedMesh_c;
class Material_c;
class Texture_c;
class RenderableComponent_c;
class VertexDeclaration_c;
}  // namespace qvl

// The drawn panels of one run.
struct WallItem {
  std::int32_t run = 0;
  // The hand-off generation that last confirmed the item.
  std::int32_t generation = 0;
  // What the item stands for now (class 5: superseded, all zero), the
  // record's reference rectangle when it was built, and the rectangle its
  // pieces were placed for or last cut to.
  WallRect_s shown{};
  WallRect_s builtReference{};
  WallRect_s pieceRect{};
  std::vector<PlacedWallPiece> pieces;
};

// A queued shrink of an item.
struct WallCutJob {
  std::int32_t item = 0;
  WallRect_s from{};
  WallRect_s to{};
  float time = 0.0f;
  bool debris = false;
  bool endCaps = false;
};

struct WallDebris;

class WallRenderer_c final : public qvl::D3DResetHandler_c {
 public:
  static constexpr std::int32_t kSupersededClass = 5;
  static constexpr float kMaxRayLength = 1200.0f;
  static constexpr float kNoHit = 3.4028235e38f;
  // The vertex of the floor and the glass walls (13 floats).
  struct FloorVertex_s {
    float position[3];
    float normal[3];
    float tangent[3];
    float texCoord0[2];
    float texCoord1[2];
  };
  // The level's rectangle on the ground: origin and size.
  struct LevelRect_s {
    float x;
    float y;
    float width;
    float height;
  };
  static constexpr float kFloorGrowth = 6.0f;
  static constexpr float kFloorCell = 200.0f;
  static constexpr float kSkirtDepth = -20.0f;
  static constexpr float kTallGlassHeight = 80.0f;
  static constexpr float kLowGlassHeight = 25.0f;
  static constexpr int kShadingTextureSize = 128;

  // The instance, or null before the first walls effect.
  static WallRenderer_c* GetInstance();
  // The instance, made when there is none.
  static WallRenderer_c* Create();

  // Once a frame: takes a new hand-off, rebuilds when the records changed,
  // and builds the floor when there is none.
  void Update(float dt);
  // Forgets everything built and handed over.
  void Reset();
  // Releases the floor and glass meshes (their draw items leave the target
  // renderable first).
  void ReleaseGeometry();
  // Builds the floor tiles and the glass walls into the target renderable.
  void BuildFloor();
  // Takes the changed records: matches them to the items, sweeps the items
  // no record holds and builds items for the records without one.
  void Rebuild();
  // The distance along the ground ray (x and y of the ground plane) to the
  // first edge of a drawn wall, kNoHit when none is met within the length
  // (held to 1200) or the direction is zero.
  float RayCast(const qvl::Point2_s& origin, const qvl::Point2_s& direction, float length) const;
  // The piece of the kind for the remaining length and the thickness.
  int PickPiece(qvl::Random_c& random, float length, float thickness, std::int32_t kind) const;
  // Lays out and places every piece of the item along the rectangle.
  void PlacePieces(const WallRect_s& rect, WallItem& item);
  // One piece in the render scene at the position (world), turned by the
  // yaw about the vertical axis and scaled by half the given scales.
  PlacedWallPiece PlacePiece(const qvl::Vector3_s& position, float yaw, int piece, float scaleX,
                             float scaleY, float scaleZ);
  // Makes the first queued cut and removes it from the queue.
  void ProcessCutJob();
  // Slices the item's pieces along every side of to that differs from from.
  void CutItem(const WallRect_s& from, const WallRect_s& to, WallItem& item, float time,
               bool debris, bool endCaps);
  // Slices the item's pieces by the vertical plane through the point whose
  // normal points to the side that goes.
  void SlicePieces(WallItem& item, const qvl::Vector3_s& point, const qvl::Vector3_s& normal,
                   float time, bool debris, bool endCaps);
  // Spawns the dissolving part of a mesh that a cut took away: the part
  // beyond the plane (in the mesh's space), or the whole mesh without one.
  // Only while the match plays and within 1800 ms of the cut.
  void SpawnEndCap(qvl::Mesh_c* mesh, const qvl::Matrix44_s& world, const qvl::SlicePlane_s* plane,
                   float time);
  // The debris of recent cuts, kept by the renderer (never by a world).
  int GetDebrisCount() const { return static_cast<int>(m_debris.size()); }

  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }
  void SetTargetRenderable(qvl::RenderableComponent_c* renderable) { m_target = renderable; }
  // Room 0, room 1 and the exterior, each R, G, B.
  void SetFloorColours(const float colours[3][3]);
  const LevelRect_s& GetLevelRect() const { return m_level; }
  int GetRebuildCount() const { return m_rebuilds; }
  qvl::GeneratedMesh_c* GetFloorMesh() const { return m_floorMesh; }
  qvl::GeneratedMesh_c* GetGlassMesh() const { return m_glassMesh; }
  qvl::GeneratedMesh_c* GetShadingMesh() const { return m_shadingMesh; }
  const std::vector<WallRun>& GetRuns() const { return m_runs; }
  const std::vector<WallItem>& GetItems() const { return m_items; }
  const std::vector<WallCutJob>& GetCutQueue() const { return m_cutQueue; }
  const std::vector<WallPieceDef>& GetPieceDefs() const { return m_pieces; }
  // Deferred deletion: render objects of destroyed pieces stay in the scene,
  // hidden, until the next update deletes them.
  void SetDeferredDeletion(bool deferred) { m_deferredDeletion = deferred; }

  void OnLostDevice() override {}
  void OnResetDevice() override { ReleaseGeometry(); }

  // The floor's grid lines along one axis: the grown edges, with every gap
  // wider than a cell split into equal parts.
  static std::vector<float> FloorLines(float start, float size);
  // One floor tile between the corners at their height, with skirts down to
  // -20 on the outer edges of the grid; appended to the mesh.
  static void BuildFloorTile(const qvl::Vector3_s& nearCorner, const qvl::Vector3_s& farCorner,
                             qvl::GeneratedMesh_c& mesh, float uvScale, const float offset[2],
                             const float scale[2], int column, int row, int columns, int rows);
  // The floor shading's 128 x 128 texels (four bytes each, R G B A): white,
  // R, G and B at most 240 within two texels of a rectangle and at most 150
  // under it.
  static std::vector<std::uint8_t> ShadingTexels(const LevelRect_s& level,
                                                 const std::vector<WallRect_s>& rects);
  // Remakes the shading texture from the drawn items and hands it to the
  // "FloorAO" material.
  void BuildShadingTexture();
  const std::vector<std::uint8_t>& GetShadingTexels() const { return m_shadingTexels; }
  // A room {x, y, width, height}: its floor, one unit in from its edges,
  // and its border, four strips one unit wide, each into an open mesh whose
  // material the caller set.
  static void BuildRoomFloor(const float room[4], qvl::GeneratedMesh_c& mesh, float uvScale,
                             float mapping);
  static void BuildRoomBorder(const float room[4], qvl::GeneratedMesh_c& mesh, float uvScale,
                              float mapping);
  // One glass wall between the corners: eight bands of rings and a top.
  static void BuildGlassBox(const qvl::Vector3_s& nearCorner, const qvl::Vector3_s& farCorner,
                            qvl::GeneratedMesh_c& mesh);

 private:
  WallRenderer_c();
  ~WallRenderer_c() override;
  friend void destroyWallRenderer();

  void ReadLevelRect();
  void BuildShadingQuad();
  // Deletes the render objects whose deletion was deferred.
  void DeleteDeferredObjects();
  void DestroyItem(WallItem& item);
  // Leaves a debris object along the cut's outline (world points).
  void SpawnDebris(float time, const std::vector<qvl::Vector3_s>& outline);
  // Drops the debris whose effect ended or whose cut is 10 s past.
  void UpdateDebris(float now);
  // The list deferred deletions go to, or null while they are not deferred.
  std::vector<qvl::GameObject_c*>* DeferredList() {
    return m_deferredDeletion ? &m_deferredObjects : nullptr;
  }

  std::int32_t m_seenGeneration = -1;
  // The records of the last hand-off seen; none known after a reset.
  std::vector<WallRenderRecord> m_records;
  bool m_recordsKnown = false;
  LevelRect_s m_level = {0.0f, 0.0f, 1.0f, 1.0f};
  bool m_active = false;
  qvl::RenderableComponent_c* m_target = nullptr;
  qvl::GeneratedMesh_c* m_floorMesh = nullptr;
  qvl::GeneratedMesh_c* m_glassMesh = nullptr;
  qvl::GeneratedMesh_c* m_shadingMesh = nullptr;
  qvl::ConfigVar_c* m_roomFloorUvScalar = nullptr;
  qvl::Material_c* m_roomFloor = nullptr;
  qvl::Material_c* m_roomBorder = nullptr;
  qvl::VertexDeclaration_c* m_shadingDeclaration = nullptr;
  qvl::ConfigVar_c* m_floorUvScalar = nullptr;
  qvl::ConfigVar_c* m_complexWalls = nullptr;
  qvl::ConfigVar_c* m_wallBases = nullptr;
  bool m_complexWallsSeen = true;
  bool m_wallBasesSeen = true;
  std::int32_t m_levelWidth = 1;
  std::int32_t m_levelHeight = 1;
  std::vector<WallRun> m_runs;
  std::vector<WallItem> m_items;
  std::vector<WallPieceDef> m_pieces;
  std::vector<WallCutJob> m_cutQueue;
  WallItemGrid m_itemGrid;
  bool m_hasItemGrid = false;
  std::int32_t m_shadingCountdown = 0;
  bool m_deferredDeletion = false;
  std::vector<qvl::GameObject_c*> m_deferredObjects;
  std::vector<std::unique_ptr<WallDebris>> m_debris;
  std::vector<std::uint8_t> m_shadingTexels;
  qvl::Texture_c* m_shadingTexture = nullptr;
  float m_floorColours[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  qvl::Material_c* m_gameFloor = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  int m_rebuilds = 0;
};

// Deletes the instance; the last step of the program's exit.
void destroyWallRenderer();
