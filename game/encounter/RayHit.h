// RayHit: one result of a world query. Segment casts fill every field; the
// point, rectangle and radius queries fill `object` alone.
#pragma once

#include <vector>

#include "game/encounter/PlaneTypes.h"

class WorldObject;

struct RayHit {
  // Entry parameter along the cast segment: 0 at the start, 1 at the end.
  float t = 0.0f;
  WorldObject* object = nullptr;
  // Outward normal of the face entered; (0, 0) when the start lies inside.
  Vec2 normal;
  // start + t * (end - start).
  Vec2 point;
};

using RayHitBuffer = std::vector<RayHit>;
