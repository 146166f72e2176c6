// SceneObjectKinds_c: the factories of the scene objects whose components
// sit on floors above the scene (plan overlays, unit glows, unit models, the
// world cursor), and the per-frame hand-over to them. The game gives the
// render view one at start-up (GameRenderView_c::SetSceneObjectKinds); each
// factory makes the object with its components initialised and set up, or
// answers null when it cannot, and the view skips it.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

class GameRenderView_c;
class Plan;
class Player;
class SceneObject_c;

// What a glow object shows: where, its two colours (RGBA), the icon kind,
// size and offset, the unit's name, and the world-space icon it lays out.
struct GlowDesc_s {
  qvl::Vector3_s position;
  float colourA[4] = {0, 0, 0, 0};
  float colourB[4] = {0, 0, 0, 0};
  int kind = 0;
  float size = 0.0f;
  qvl::Vector3_s offset;
  const char* name = "";
  void* worldSpaceIcon = nullptr;
  // Icons of one group are laid out together; -1 lays the icon out alone.
  std::int32_t layoutGroup = -1;
};

class SceneObjectKinds_c {
 public:
  virtual ~SceneObjectKinds_c() = default;

  virtual SceneObject_c* CreateCursorObject() = 0;
  virtual SceneObject_c* CreateGlowObject(const GlowDesc_s& glow) = 0;
  // Moves the glow's object to the position and hands it the colours, the
  // kind and the icon.
  virtual void UpdateGlowObject(SceneObject_c* object, const GlowDesc_s& glow) = 0;
  virtual SceneObject_c* CreatePlanObject(Player* unit, Plan* plan, std::uint8_t extra) = 0;
  // Hands the plan object the unit and the plan; a different unit (by id) or
  // plan flags it for rebuilding.
  virtual void UpdatePlanObject(SceneObject_c* object, Player* unit, Plan* plan) = 0;
  // The unit's model object, which the unit's model reference then points at.
  virtual SceneObject_c* CreateUnitModel(Player* unit) = 0;
  // The presentation pass's hand-over to a unit's model: its hidden state,
  // then it follows the unit and takes on the unit's colour and fade.
  virtual void SyncUnitModel(SceneObject_c* model, Player& unit, bool hidden) = 0;
  // The presentation pass's hand-over of a unit's overlays: its plan overlay
  // and its glow with the class icon, through the view (none by default).
  virtual void PresentUnitOverlays(GameRenderView_c& view, Player& unit) {
    (void)view;
    (void)unit;
  }
  // Lets go of the meshes the unit models keep loaded from one model to the
  // next (none by default); called when a match is cleared.
  virtual void ReleaseKeptMeshes() {}
};
