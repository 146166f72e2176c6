// The wall renderer's cuts: slicing an item's placed pieces by the vertical
// planes of the sides that moved, capping what stays and letting what went
// dissolve, with debris along the cut for small batches.
#include <cmath>
#include <cstring>

#include "engine/components/GameObject.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/SectionCapMesh.h"
#include "engine/graphics/SliceMesh.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WallSmoulder.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/walls/CutDebrisEffect.h"
#include "game/presentation/walls/WallDebris.h"
#include "game/presentation/walls/WallEndCapEffect.h"
#include "game/presentation/walls/WallRenderer.h"

namespace {

constexpr std::uint32_t kAllLayers = 0xF0000000u;
// SlicePieces starts no debris for a cut this old, and UpdateDebris drops debris once it is older.
constexpr float kDebrisLifeMs = 10000.0f;
constexpr float kDebrisOffset = 3.0f;

// No current match counts as not playing: cuts made then still reshape the pieces but start no end
// caps or debris.
bool matchPlaying() {
  const PresentedMatch* match = PresentedMatch::current();
  return match && match->isPlaybackPlaying();
}

qvl::Matrix44_s worldMatrixOf(const PlacedWallPiece& piece) {
  if (piece.object && piece.object->GetTransform()) return piece.object->GetTransform()->GetWorldMatrix();
  return {};
}

qvl::Vector3_s toWorld(const qvl::Vector3_s& p, const qvl::Matrix44_s& m) {
  const qvl::Vector4_s w = qvl::transformPoint4(p, m);
  return {w.x, w.y, w.z};
}

void addItems(qvl::RenderableComponent_c& renderable, const qvl::Mesh_c& mesh) {
  qvl::Vector_c<qvl::DrawItem_c> items = mesh.GetDrawItems();
  for (qvl::DrawItem_c& item : items)
    if (item.material && item.material->GetRenderState().receivesPointLights)
      item.flags |= qvl::DrawItem_c::kFlagPointLit;
  renderable.AddDrawItems(items, false, kAllLayers);
}

}  // namespace

// Takes one job per call, oldest first. The job is copied and removed before the cut, and an index
// that does not fit m_items drops it.
void WallRenderer_c::ProcessCutJob() {
  if (m_cutQueue.empty()) return;
  const WallCutJob job = m_cutQueue.front();
  m_cutQueue.erase(m_cutQueue.begin());
  if (job.item < 0 || static_cast<std::size_t>(job.item) >= m_items.size()) return;
  CutItem(job.from, job.to, m_items[static_cast<std::size_t>(job.item)], job.time, job.debris,
          job.endCaps);
}

// Each side that differs gives one plane through its new position, with the normal pointing out of
// the rectangle; the rectangle's y is the world's z. Moving maxX from 10 to 6 cuts at x = 6 with
// normal +x, so what lies beyond 6 goes. Later sides cut what earlier ones left.
void WallRenderer_c::CutItem(const WallRect_s& from, const WallRect_s& to, WallItem& item,
                             float time, bool debris, bool endCaps) {
  const float minX = static_cast<float>(to.minX), maxX = static_cast<float>(to.maxX);
  const float minY = static_cast<float>(to.minY), maxY = static_cast<float>(to.maxY);
  if (from.minX != to.minX) SlicePieces(item, {minX, 0.0f, minY}, {-1.0f, 0.0f, 0.0f}, time, debris, endCaps);
  if (from.maxX != to.maxX) SlicePieces(item, {maxX, 0.0f, minY}, {1.0f, 0.0f, 0.0f}, time, debris, endCaps);
  if (from.minY != to.minY) SlicePieces(item, {minX, 0.0f, minY}, {0.0f, 0.0f, -1.0f}, time, debris, endCaps);
  if (from.maxY != to.maxY) SlicePieces(item, {minX, 0.0f, maxY}, {0.0f, 0.0f, 1.0f}, time, debris, endCaps);
}

// Removes what lies on the normal's side of the plane. For x = 6 with normal +x, d0 is -6, so x =
// 8 gives 2 and goes while x = 4 gives -2 and stays. A negative time cuts without effects. The
// index stands still after a piece is destroyed, because another piece then takes its place.
void WallRenderer_c::SlicePieces(WallItem& item, const qvl::Vector3_s& point,
                                 const qvl::Vector3_s& normal, float time, bool debris,
                                 bool endCaps) {
  const float d0 = -qvl::dot(normal, point);
  const bool effects = time >= 0.0f;
  for (std::size_t index = 0; index < item.pieces.size();) {
    PlacedWallPiece& piece = item.pieces[index];
    const qvl::Matrix44_s world = worldMatrixOf(piece);
    // The plane in the piece's own space: p_world = p_local x world, so the
    // local normal is world x n and the carried point fixes the distance.
    qvl::Matrix44_s inverse;
    // A placement that cannot be inverted leaves the piece uncut.
    if (!qvl::invertMatrix44(world, inverse)) {
      ++index;
      continue;
    }
    qvl::Vector3_s n{world.m[0][0] * normal.x + world.m[0][1] * normal.y + world.m[0][2] * normal.z,
                     world.m[1][0] * normal.x + world.m[1][1] * normal.y + world.m[1][2] * normal.z,
                     world.m[2][0] * normal.x + world.m[2][1] * normal.y + world.m[2][2] * normal.z};
    // Scale in the placement stretches n. With a uniform scale of 2, normal +x becomes (2, 0, 0)
    // and is brought back to length 1, while the point x = 6 is carried to 3, giving a local plane
    // distance of -3.
    const float length = std::sqrt(qvl::dot(n, n));
    if (length > 0.0f) n = {n.x / length, n.y / length, n.z / length};
    const qvl::Vector3_s localPoint = toWorld(point, inverse);
    const qvl::SlicePlane_s plane{n.x, n.y, n.z, -qvl::dot(n, localPoint)};
    // One outline gathers the sections of the piece's meshes, so a single cap closes them
    // together.
    qvl::SectionCapBuilder_c outline;
    outline.Init(plane, WallEndCapEffect_c::kCutterTolerance);

    std::vector<qvl::Mesh_c*> kept;
    for (qvl::Mesh_c* mesh : piece.lod0) {
      // Two opposite corners give the extent along the normal as long as the placement keeps the
      // box's axes parallel to the world's. A turn can swap them, so both orders are tested. For x
      // = 6, a box from 4 to 8 is sliced, one from 6 to 8 goes and one from 4 to 6 stays.
      const qvl::Vector3_s a = toWorld(mesh->GetBoundsMin(), world);
      const qvl::Vector3_s b = toWorld(mesh->GetBoundsMax(), world);
      const float da = qvl::dot(normal, a) + d0, db = qvl::dot(normal, b) + d0;
      if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
        if (qvl::Mesh_c* sliced = qvl::SliceMesh(mesh, {plane, &outline})) kept.push_back(sliced);
        // The end cap reads the uncut mesh, so the piece's reference is released after this.
        if (endCaps && effects) SpawnEndCap(mesh, world, &plane, time);
        mesh->Release();
      } else if (da >= 0.0f && db >= 0.0f) {
        if (endCaps && effects) SpawnEndCap(mesh, world, nullptr, time);
        mesh->Release();
      } else {
        kept.push_back(mesh);
      }
    }
    qvl::Vector_c<qvl::Vector3_s> capPoints;
    if (qvl::Mesh_c* cap = qvl::BuildCapMesh(
            {WallEndCapEffect_c::kCapTextureScale, qvl::VisualEffects_c::FindMaterial("WallEndCap"), nullptr},
            outline, capPoints)) {
      // The cap joins lod0, so it is drawn and can be sliced by later cuts like the other meshes.
      kept.push_back(cap);
      const float now = effectNowMs();
      if (debris && effects && matchPlaying() && now - time < kDebrisLifeMs && capPoints.Count() > 0) {
        std::vector<qvl::Vector3_s> points;
        for (const qvl::Vector3_s& p : capPoints) {
          const qvl::Vector3_s w = toWorld(p, world);
          points.push_back({w.x + normal.x * kDebrisOffset, w.y + normal.y * kDebrisOffset,
                            w.z + normal.z * kDebrisOffset});
        }
        SpawnDebris(time, points);
      }
    }
    piece.lod0 = kept;
    if (!kept.empty()) {
      // The draw items still describe the old meshes, so they are rebuilt from what was kept.
      if (qvl::RenderableComponent_c* renderable = piece.object ? piece.object->GetRenderable() : nullptr) {
        renderable->ClearDrawItems();
        for (qvl::Mesh_c* mesh : kept) addItems(*renderable, *mesh);
      }
      ++index;
      continue;
    }
    destroyPlacedPiece(piece, DeferredList());
    // The last piece fills the gap, so the order of pieces can change; the test avoids moving the
    // last one onto itself.
    if (index + 1 != item.pieces.size()) item.pieces[index] = std::move(item.pieces.back());
    item.pieces.pop_back();
  }
}

void WallRenderer_c::SpawnEndCap(qvl::Mesh_c* mesh, const qvl::Matrix44_s& world,
                                 const qvl::SlicePlane_s* plane, float time) {
  const float now = effectNowMs();
  if (!mesh || !matchPlaying() || !(now - time < WallEndCapEffect_c::kLifeMs)) return;
  if (!GameRenderView_c::GetInstance()) return;
  auto* effect = new WallEndCapEffect_c(time);
  qvl::VfxHandle_c handle;
  spawnOwnedEffect(handle, effect);
  // Setup releases an effect that has no renderable, so it runs after the spawn, and it is skipped
  // when the handle holds nothing.
  if (handle.Get()) effect->Setup(mesh, world, plane);
}

void WallRenderer_c::SpawnDebris(float time, const std::vector<qvl::Vector3_s>& outline) {
  // The effect is built on the smoulder inside this block, so the block is held by pointer and
  // keeps its address when m_debris grows or shifts.
  auto debris = std::make_unique<WallDebris>();
  std::vector<WallSmoulder::Point> points;
  for (const qvl::Vector3_s& p : outline) {
    const qvl::Vector4_s value{p.x, p.y, p.z, 1.0f};
    WallSmoulder::Point point;
    // The words take the float bits unchanged, with no conversion to integers.
    std::memcpy(point.words, &value, sizeof point.words);
    points.push_back(point);
  }
  debris->owner.setPoints(time, points);
  spawnOwnedEffect(debris->effect, new CutDebrisEffect_c(debris->owner));
  m_debris.push_back(std::move(debris));
}

void WallRenderer_c::UpdateDebris(float now) {
  for (std::size_t i = 0; i < m_debris.size();) {
    WallDebris& debris = *m_debris[i];
    const float time = debris.owner.getStartTime();
    // Debris also goes when the clock has moved back before its start. Started at 5000, it is kept
    // at 15000 and dropped at 15001.
    if (debris.effect.Get() && time <= now && now - time <= kDebrisLifeMs) {
      ++i;
      continue;
    }
    // The effect has to go before the smoulder it was built on.
    releaseOwnedEffect(debris.effect);
    m_debris.erase(m_debris.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
