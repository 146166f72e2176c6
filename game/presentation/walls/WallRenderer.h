// WallRenderer_c: draws the level's ground and walls from the wall records
// the wall set hands over: once a frame it tests whether the records
// changed (by their FNV-1 hash, so that a hand-off with the same content
// rebuilds nothing) and, when there is no floor, builds the floor tiles with
// their skirts and a glass box for every wall into the walls effect's
// renderable. One instance, made by the first walls effect; a device reset
// drops its geometry, which the next update builds again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/D3DResetHandler.h"

namespace qvl {
class ConfigVar_c;
class GeneratedMesh_c;
class Material_c;
class RenderableComponent_c;
class VertexDeclaration_c;
}  // namespace qvl

class WallRenderer_c final : public qvl::D3DResetHandler_c {
 public:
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

  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }
  void SetTargetRenderable(qvl::RenderableComponent_c* renderable) { m_target = renderable; }
  // Room 0, room 1 and the exterior, each R, G, B.
  void SetFloorColours(const float colours[3][3]);
  const LevelRect_s& GetLevelRect() const { return m_level; }
  std::uint32_t GetRecordsHash() const { return m_recordsHash; }
  int GetRebuildCount() const { return m_rebuilds; }
  qvl::GeneratedMesh_c* GetFloorMesh() const { return m_floorMesh; }
  qvl::GeneratedMesh_c* GetGlassMesh() const { return m_glassMesh; }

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
  // One glass wall between the corners: eight bands of rings and a top.
  static void BuildGlassBox(const qvl::Vector3_s& nearCorner, const qvl::Vector3_s& farCorner,
                            qvl::GeneratedMesh_c& mesh);

 private:
  WallRenderer_c();
  ~WallRenderer_c() override;
  friend void destroyWallRenderer();

  void ReadLevelRect();

  std::int32_t m_seenGeneration = -1;
  std::uint32_t m_recordsHash = 0;
  LevelRect_s m_level = {0.0f, 0.0f, 1.0f, 1.0f};
  bool m_active = false;
  qvl::RenderableComponent_c* m_target = nullptr;
  qvl::GeneratedMesh_c* m_floorMesh = nullptr;
  qvl::GeneratedMesh_c* m_glassMesh = nullptr;
  qvl::ConfigVar_c* m_floorUvScalar = nullptr;
  qvl::ConfigVar_c* m_complexWalls = nullptr;
  bool m_complexWallsSeen = true;
  float m_floorColours[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  qvl::Material_c* m_gameFloor = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  int m_rebuilds = 0;
};

// Deletes the instance; the last step of the program's exit.
void destroyWallRenderer();
