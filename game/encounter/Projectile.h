// Projectile: the base of the world objects a unit fires, throws or places
// (bullets, shots, thrown objects, mines, tripwires). It adds the owner's id
// and the launch operation.
#pragma once

#include <cstdint>

#include "game/encounter/WorldObject.h"

struct FireRequest;

class Projectile : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(Projectile)

 public:
  Projectile() = default;
  Projectile(const Projectile& other) = default;

  std::int32_t getOwnerId() const override { return m_ownerId; }
  void setOwnerId(std::int32_t id) { m_ownerId = id; }
  // Sends the object off as the request says; the base launches nothing.
  virtual bool launch(const FireRequest& request);

 protected:
  std::int32_t m_ownerId = -1;
};
