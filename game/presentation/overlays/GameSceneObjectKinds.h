// GameSceneObjectKinds_c: the game's factories of the scene objects the
// render view makes on demand (the world cursor, plan overlays, unit glows
// and unit models, each a scene object with its component and a
// renderable), and the hand-over to plans, glows and unit models each
// frame.
#pragma once

#include "game/presentation/scene/SceneObjectKinds.h"

class GameSceneObjectKinds_c : public SceneObjectKinds_c {
 public:
  SceneObject_c* CreateCursorObject() override;
  SceneObject_c* CreateGlowObject(const GlowDesc_s& glow) override;
  void UpdateGlowObject(SceneObject_c* object, const GlowDesc_s& glow) override;
  SceneObject_c* CreatePlanObject(Player* unit, Plan* plan, std::uint8_t extra) override;
  void UpdatePlanObject(SceneObject_c* object, Player* unit, Plan* plan) override;
  SceneObject_c* CreateUnitModel(Player* unit) override;
  void SyncUnitModel(SceneObject_c* model, Player& unit, bool hidden) override;
  void PresentUnitOverlays(GameRenderView_c& view, Player& unit) override;
  // The weapon mesh cache.
  void ReleaseKeptMeshes() override;
};

// The unit's model object (kind 2, with a skeleton), built for the unit and
// in its colour, which the unit's model reference then points at; null when
// it cannot be made.
SceneObject_c* createUnitModel(Player* unit);
