// The wall-panel pieces a run is drawn with: the table of the 26 meshes
// (blocks, half-height panels, panels, the base strip and the window), their
// loaded and sorted definitions, the choice of a piece for a remaining
// length and a wall thickness, and one placed piece in the render scene.
#pragma once

#include <cstdint>
#include <vector>

#include "game/presentation/walls/WallRecords.h"

namespace qvl {
class GameObject_c;
class Mesh_c;
class Random_c;
}  // namespace qvl

// Piece kinds.
constexpr std::int32_t kPieceBlock = 0;
constexpr std::int32_t kPieceHalfPanel = 1;
constexpr std::int32_t kPiecePanel = 2;
constexpr std::int32_t kPieceBase = 3;
constexpr std::int32_t kPieceWindow = 4;

// One row of the piece table: the mesh name put into
// "Meshes/WallPanels/%s.qvlmesh" (and "%s_LOD1"), its length and depth in
// world units and its kind.
struct WallPieceRow {
  const char* name;
  float length;
  float depth;
  std::int32_t kind;
};
constexpr int kWallPieceRowCount = 26;
extern const WallPieceRow kWallPieceRows[kWallPieceRowCount];

// A row as the renderer holds it: the meshes (counted references, either may
// be null when its file is missing), half the length and half the depth.
struct WallPieceDef {
  qvl::Mesh_c* lod0 = nullptr;
  qvl::Mesh_c* lod1 = nullptr;
  float halfLength = 0.0f;
  float halfDepth = 0.0f;
  std::int32_t kind = 0;
  // The row's name, for tests and the debug log.
  const char* name = "";
};

// One piece in the render scene: its render object (registered under the
// object's scene id) and the mesh references it draws.
struct PlacedWallPiece {
  qvl::GameObject_c* object = nullptr;
  // The index of its definition among the sorted ones.
  std::int32_t piece = -1;
  std::vector<qvl::Mesh_c*> lod0;
  std::vector<qvl::Mesh_c*> lod1;
};

// The definitions of the table's rows, in table order, without meshes.
std::vector<WallPieceDef> wallPieceTable();
// Loads both meshes of every definition and applies the load rules: a base
// takes its sizes from its mesh's bounds and loses its shadow copies, the
// shadow copies of the other meshes draw into the stencil shadow only.
void loadWallPieceMeshes(std::vector<WallPieceDef>& defs);
// Releases every definition's meshes.
void releaseWallPieceMeshes(std::vector<WallPieceDef>& defs);
// Sorts by kind, then half length, then half depth (a quicksort that leaves
// short ranges to a closing insertion sort; the order among equal rows,
// which the random choice indexes, follows from it).
void sortWallPieceDefs(std::vector<WallPieceDef>& defs);

// A low wall stays low only when it is long and thin (its longer side at
// least 2.5 times its shorter, which is below 10); otherwise it is a block.
WallRect_s classifyLowWall(const WallRect_s& rect);

// The index of the piece of the kind for the remaining length and the
// thickness, drawn at random among identical rows.
int pickWallPiece(const std::vector<WallPieceDef>& defs, qvl::Random_c& random, float length,
                  float thickness, std::int32_t kind);

// Removes the piece's render object from the scene and deletes it (unless
// the scene already let it go), then releases its meshes. With deferred,
// the object stays in the scene, hidden, until the caller's next frame:
// it goes to the list given.
void destroyPlacedPiece(PlacedWallPiece& piece, std::vector<qvl::GameObject_c*>* deferred);
// Deletes an object placed in the render scene, when the scene still holds
// it under its id.
void deletePlacedObject(qvl::GameObject_c* object);
