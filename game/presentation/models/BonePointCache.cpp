/*
 * Answers where a bone, or a point between two bones, lies in the world, and remembers the answers
 * by key and time. Both public methods zero the result, look in the list, and walk the skeleton
 * only on a miss. The walk reads the model as it stands at the call, so the time is just a label
 * on the entry. The key holds no unit id, so one cache must serve one unit.
 */
#include "game/presentation/models/BonePointCache.h"

#include <cstring>

#include "engine/core/string/NameHash.h"
#include "game/encounter/WorldLookups.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"

bool BonePointCache::Find(std::uint32_t key, float time, qvl::Vector3_s& out) const {
  for (const Entry_s& entry : m_entries) {
    // The times are compared exactly, so a hit needs the very same float. A miss leaves out
    // untouched, which keeps the callers' zero.
    if (entry.key == key && entry.time == time) {
      out = entry.point;
      return true;
    }
  }
  return false;
}

void BonePointCache::Keep(std::uint32_t key, float time, const qvl::Vector3_s& point) {
  if (time > 0.0f) m_entries.PushBack(Entry_s{key, time, point});
}

bool BonePointCache::Walk(const char* bone, std::int32_t unitId, qvl::Vector3_s& out) {
  // The cast turns away world objects that are not players, as well as an id that finds nothing.
  auto* unit = dynamic_cast<Player*>(findUnitInCurrentWorld(unitId));
  if (unit == nullptr) return false;
  auto* object = static_cast<SceneObject_c*>(unit->modelRef().GetTarget());
  CharacterSceneComponent_c* model = CharacterSceneComponent_c::Of(object);
  if (model == nullptr) return false;
  ++m_walks;
  // Places the model at the unit before the bone is read; otherwise the point would belong to
  // where the model last stood.
  model->SyncToUnit();
  return getBoneWorldPosition(object, bone, out);
}

bool BonePointCache::getBonePoint(float time, const char* bone, std::int32_t unitId,
                                  qvl::Vector3_s& out) {
  out = {0.0f, 0.0f, 0.0f};
  if (bone == nullptr) return false;
  const std::uint32_t key = qvl::hashString(bone);
  if (Find(key, time, out)) return true;
  // Walk fills a local point, so a failed walk cannot leave a half-written result in out.
  qvl::Vector3_s point{0.0f, 0.0f, 0.0f};
  if (!Walk(bone, unitId, point)) return false;
  out = point;
  Keep(key, time, point);
  return true;
}

bool BonePointCache::getPointBetweenBones(float time, const char* first, const char* second,
                                          float fraction, std::int32_t unitId,
                                          qvl::Vector3_s& out) {
  out = {0.0f, 0.0f, 0.0f};
  if (first == nullptr || second == nullptr) return false;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &fraction, sizeof(bits));
  // The hashes are chained, first bone, second bone, then the fraction's bits, so swapping the
  // bones gives a different key, as it gives a different point.
  const std::uint32_t key = qvl::hashFnv1(
      &bits, sizeof(bits), qvl::hashFnv1String(second, qvl::hashString(first)));
  if (Find(key, time, out)) return true;
  qvl::Vector3_s a{0.0f, 0.0f, 0.0f}, b{0.0f, 0.0f, 0.0f};
  if (!Walk(first, unitId, a) || !Walk(second, unitId, b)) return false;
  // With x at 10 and 30 and a fraction of 0.25, the point's x is 15.
  out = {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction};
  Keep(key, time, out);
  return true;
}
