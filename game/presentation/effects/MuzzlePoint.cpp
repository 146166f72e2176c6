/*
 * Goes from the shooter's id to its Player, then to its character model, and stores the model's
 * muzzle point once; a failed lookup leaves m_cached false, so the next call tries again.
 */
#include "game/presentation/effects/MuzzlePoint.h"

#include "game/encounter/WorldLookups.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"

bool MuzzlePoint_c::Find(qvl::Vector3_s& out) {
  if (m_cached) {
    out = m_point;
    return true;
  }
  auto* shooter = dynamic_cast<Player*>(findUnitInCurrentWorld(m_shooterId));
  if (shooter == nullptr) return false;
  const CharacterSceneComponent_c* model =
      CharacterSceneComponent_c::Of(static_cast<SceneObject_c*>(shooter->modelRef().GetTarget()));
  if (model == nullptr || !model->GetMuzzlePoint(m_point)) return false;
  m_cached = true;
  out = m_point;
  return true;
}
