/*
 * Turns the table of wall pieces into sorted definitions with meshes, chooses among them and takes
 * placed pieces out of the scene again. The order of calls matters: wallPieceTable makes the
 * definitions, loadWallPieceMeshes may replace a base's sizes, and sortWallPieceDefs then orders
 * them by size, since pickWallPiece stops at the first longer piece of a kind. After sorting, a
 * piece is known by its index, so the list must keep its order while placed pieces refer to it.
 */
#include "game/presentation/walls/WallPieces.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/components/GameObject.h"
#include "engine/components/ResourceSystem.h"
#include "engine/core/math/Random.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"

const WallPieceRow kWallPieceRows[kWallPieceRowCount] = {
    {"1mBlock_01", 50, 50, kPieceBlock},        {"1mBlock_02", 50, 50, kPieceBlock},
    {"2mBlock_01", 100, 50, kPieceBlock},       {"2mBlockWIDE_01", 100, 100, kPieceBlock},
    {"3mBlock_01", 150, 50, kPieceBlock},       {"3mBlockWIDE_01", 150, 100, kPieceBlock},
    {"4mBlock_01", 200, 50, kPieceBlock},       {"4mBlock_02", 200, 100, kPieceBlock},
    {"6mBlock_01", 300, 50, kPieceBlock},       {"FillerHH_Block03", 25, 12.5f, kPieceHalfPanel},
    {"1mPanel_HH_01", 50, 12.5f, kPieceHalfPanel}, {"2mPanel_HH_01", 100, 12.5f, kPieceHalfPanel},
    {"Filler_Block01", 25, 12.5f, kPiecePanel}, {"Filler_Block02", 25, 12.5f, kPiecePanel},
    {"Filler_Block03", 25, 12.5f, kPiecePanel}, {"1mPanel_01", 50, 12.5f, kPiecePanel},
    {"1mPanel_02", 50, 12.5f, kPiecePanel},     {"1mPanel_03", 50, 12.5f, kPiecePanel},
    {"2mPanel_01", 100, 12.5f, kPiecePanel},    {"2mPanel_02", 100, 12.5f, kPiecePanel},
    {"2mPanel_03", 100, 12.5f, kPiecePanel},    {"2mPanel_04", 100, 12.5f, kPiecePanel},
    {"3mPanel_01", 150, 12.5f, kPiecePanel},    {"3mPanel_02", 150, 12.5f, kPiecePanel},
    {"Base_01", 25, 12, kPieceBase},            {"Window", 50, 12.5f, kPieceWindow},
};

namespace {

// The renderable's own bit that draws it.
constexpr std::uint32_t kVisibleBit = 0x01000000u;

bool lessDef(const WallPieceDef& a, const WallPieceDef& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.halfLength != b.halfLength) return a.halfLength < b.halfLength;
  return a.halfDepth < b.halfDepth;
}

// Mesh and name are left out, so different rows of one size count as equal, such as 1mPanel_01 to
// 1mPanel_03.
bool sameDef(const WallPieceDef& a, const WallPieceDef& b) {
  return a.kind == b.kind && a.halfLength == b.halfLength && a.halfDepth == b.halfDepth;
}

// Partitions [lo, hi] around the middle element until the ranges are 20
// long or shorter; equal elements stop both scans and are swapped.
void quickPartition(std::vector<WallPieceDef>& defs, int lo, int hi) {
  while (hi - lo + 1 > 20) {
    // A copy, since the swaps below can move the element itself. For the 26 table rows the first
    // pivot is index (0 + 25) / 2 = 12.
    const WallPieceDef pivot = defs[static_cast<std::size_t>((lo + hi) / 2)];
    int i = lo, j = hi;
    while (i <= j) {
      while (lessDef(defs[static_cast<std::size_t>(i)], pivot)) ++i;
      while (lessDef(pivot, defs[static_cast<std::size_t>(j)])) --j;
      if (i <= j) {
        std::swap(defs[static_cast<std::size_t>(i)], defs[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    }
    // The recursion takes the smaller side and the loop keeps the larger, which holds the call
    // depth to the logarithm of the count.
    if (j - lo < hi - i) {
      quickPartition(defs, lo, j);
      lo = i;
    } else {
      quickPartition(defs, i, hi);
      hi = j;
    }
  }
}

qvl::Mesh_c* loadPieceMesh(qvl::ResourceSystem_c* resources, const char* name, const char* suffix) {
  if (!resources) return nullptr;
  char path[128];
  std::snprintf(path, sizeof path, "Meshes/WallPanels/%s%s.qvlmesh", name, suffix);
  return resources->LoadMesh(path);
}

}  // namespace

std::vector<WallPieceDef> wallPieceTable() {
  std::vector<WallPieceDef> defs;
  defs.reserve(kWallPieceRowCount);
  for (const WallPieceRow& row : kWallPieceRows)
    defs.push_back({nullptr, nullptr, row.length / 2.0f, row.depth / 2.0f, row.kind, row.name});
  return defs;
}

void loadWallPieceMeshes(std::vector<WallPieceDef>& defs) {
  qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance();
  for (WallPieceDef& def : defs) {
    def.lod0 = loadPieceMesh(resources, def.name, "");
    def.lod1 = loadPieceMesh(resources, def.name, "_LOD1");
    for (qvl::Mesh_c* mesh : {def.lod0, def.lod1}) {
      if (!mesh) continue;
      if (def.kind == kPieceBase)
        mesh->RemoveShadowItems();
      else
        mesh->ConvertShadowItemsToStencil();
    }
    // The mesh bounds replace the 12.5 and 6 that the table gives a base; without the mesh those
    // stay.
    if (def.kind == kPieceBase && def.lod0) {
      def.halfLength = (def.lod0->GetBoundsMax().x - def.lod0->GetBoundsMin().x) / 2.0f;
      def.halfDepth = (def.lod0->GetBoundsMax().z - def.lod0->GetBoundsMin().z) / 2.0f;
    }
  }
}

void releaseWallPieceMeshes(std::vector<WallPieceDef>& defs) {
  for (WallPieceDef& def : defs) {
    qvl::releaseAndClear(def.lod0);
    qvl::releaseAndClear(def.lod1);
  }
}

void sortWallPieceDefs(std::vector<WallPieceDef>& defs) {
  const int count = static_cast<int>(defs.size());
  if (count > 1) quickPartition(defs, 0, count - 1);
  // Finishes the short ranges left unsorted. The strict comparison moves an entry past larger ones
  // and stops at an equal one, so equal rows keep the order the partitions gave them.
  for (std::size_t i = 1; i < defs.size(); ++i) {
    WallPieceDef moving = defs[i];
    std::size_t j = i;
    for (; j > 0 && lessDef(moving, defs[j - 1]); --j) defs[j] = defs[j - 1];
    defs[j] = moving;
  }
}

WallRect_s classifyLowWall(const WallRect_s& rect) {
  if (rect.heightClass != 1) return rect;
  const std::int32_t width = rect.maxX - rect.minX, depth = rect.maxY - rect.minY;
  const float longer = static_cast<float>(std::max(width, depth));
  const float shorter = static_cast<float>(std::min(width, depth));
  WallRect_s out = rect;
  // 20 by 8 stays low, as 20 >= 2.5 x 8 and 8 < 10; 30 by 10 becomes a block, since its shorter
  // side is not below 10.
  if (!(longer >= 2.5f * shorter && shorter < 10.0f)) out.heightClass = 0;
  return out;
}

// Takes the longest piece whose half length fits, or the shortest of the kind when none fits; a
// block may take the next longer piece if that is nearer. For a block of length 90 the candidates
// are 75 and 100: 90 - 75 = 15 exceeds 100 - 90 = 10, so 100 wins. Gives -1 when the list holds no
// piece of the kind.
int pickWallPiece(const std::vector<WallPieceDef>& defs, qvl::Random_c& random, float length,
                  float thickness, std::int32_t kind) {
  const int count = static_cast<int>(defs.size());
  const auto def = [&](int i) -> const WallPieceDef& { return defs[static_cast<std::size_t>(i)]; };
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    if (def(i).kind != kind) continue;
    if (def(i).halfLength <= length) {
      chosen = i;
      continue;
    }
    if (chosen < 0)
      chosen = i;
    else if (kind == kPieceBlock && length - def(chosen).halfLength > def(i).halfLength - length)
      chosen = i;
    break;
  }
  if (chosen < 0) return -1;
  int first = chosen, last = chosen;
  while (first > 0 && def(first - 1).kind == kind && def(first - 1).halfLength == def(chosen).halfLength)
    --first;
  while (last + 1 < count && def(last + 1).kind == kind &&
         def(last + 1).halfLength == def(chosen).halfLength)
    ++last;
  // Among the pieces of that length, the first whose half depth exceeds the thickness wins, else
  // the deepest. Blocks of half length 100 have half depths 25 and 50, so a thickness of 30 takes
  // 50, and so does 60.
  int thick = last;
  for (int i = first; i <= last; ++i) {
    if (def(i).halfDepth > thickness) {
      thick = i;
      break;
    }
  }
  int a = thick, b = thick;
  while (a > 0 && sameDef(def(a - 1), def(thick))) --a;
  while (b + 1 < count && sameDef(def(b + 1), def(thick))) ++b;
  // A lone row draws no random number, so the sequence moves on only where there is a choice.
  return a == b ? a : random.NextIntBetween(a, b + 1);
}

void deletePlacedObject(qvl::GameObject_c* object) {
  if (!object) return;
  qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene();
  // The scene deletes what it still holds when it is emptied; an object it
  // no longer holds under its id has gone with it.
  if (!scene || scene->FindObject(object->GetSceneId()) != object) return;
  scene->RemoveObject(object);
  delete object;
}

void destroyPlacedPiece(PlacedWallPiece& piece, std::vector<qvl::GameObject_c*>* deferred) {
  if (piece.object) {
    if (deferred) {
      if (qvl::RenderableComponent_c* renderable = piece.object->GetRenderable())
        renderable->SetItemFlags(renderable->GetItemFlags() & ~kVisibleBit);
      deferred->push_back(piece.object);
    } else {
      deletePlacedObject(piece.object);
    }
    // Clearing the pointer here and the mesh lists below makes a second call on the same piece do
    // nothing.
    piece.object = nullptr;
  }
  for (std::vector<qvl::Mesh_c*>* meshes : {&piece.lod0, &piece.lod1}) {
    for (qvl::Mesh_c* mesh : *meshes)
      if (mesh) mesh->Release();
    meshes->clear();
  }
}
