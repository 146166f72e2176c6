// BonePointCache: the world positions of a unit's skeleton bones (or of a
// point between two bones) that an effect has already asked for at given
// times. Finding a bone syncs the unit's model to the unit and walks its
// skeleton; a second ask for the same bone (or pair and fraction) and the
// same time is answered from the cache. A time of 0 or less ("now") is
// worked out every time and never kept. Entries are only added while the
// cache lives (it lives inside its effect).
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

class BonePointCache {
 public:
  // The bone's world position at the time, into out; false (out zero)
  // without the unit, its model or the bone.
  bool getBonePoint(float time, const char* bone, std::int32_t unitId, qvl::Vector3_s& out);
  // The point the fraction of the way from the first bone to the second.
  bool getPointBetweenBones(float time, const char* first, const char* second, float fraction,
                            std::int32_t unitId, qvl::Vector3_s& out);

  std::int32_t GetEntryCount() const { return m_entries.Count(); }
  // How many times a model's skeleton was walked.
  std::int32_t GetWalkCount() const { return m_walks; }

 private:
  struct Entry_s {
    std::uint32_t key;
    float time;
    qvl::Vector3_s point;
  };

  bool Find(std::uint32_t key, float time, qvl::Vector3_s& out) const;
  void Keep(std::uint32_t key, float time, const qvl::Vector3_s& point);
  // The bone's world position in the unit's model now.
  bool Walk(const char* bone, std::int32_t unitId, qvl::Vector3_s& out);

  qvl::Vector_c<Entry_s> m_entries;
  std::int32_t m_walks = 0;
};
