/*
 * Builds the render view's scene objects from component type ids and passes each frame's data on
 * to their components. Creation asks SceneObject_c for an object with the wanted scene component
 * and a renderable, then initialises that component; the update methods later fetch the same
 * component and refresh it. Unit models also get a skeleton and are tied to their unit through its
 * model reference.
 */
#include "game/presentation/overlays/GameSceneObjectKinds.h"

#include "engine/animation/SkeletonComponent.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/models/CharacterSceneComponent.h"
#include "game/presentation/models/CursorSceneComponent.h"
#include "game/presentation/models/WeaponMeshCache.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/overlays/UnitOverlays.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"

namespace {

int renderableType() {
  return qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId();
}

}  // namespace

SceneObject_c* GameSceneObjectKinds_c::CreateCursorObject() {
  return SceneObject_c::Create({CursorSceneComponent_c::Pool().GetTypeId(), renderableType()});
}

// Position, colours, kind, size, offset and name are set at creation; the layout group is passed
// on only by UpdateGlowObject.
SceneObject_c* GameSceneObjectKinds_c::CreateGlowObject(const GlowDesc_s& glow) {
  SceneObject_c* object =
      SceneObject_c::Create({PlayerGlowSceneComponent_c::Pool().GetTypeId(), renderableType()});
  if (object == nullptr) return nullptr;
  static_cast<PlayerGlowSceneComponent_c*>(object->GetSceneComponent())
      ->Init(glow.position, glow.colourA, glow.colourB, glow.kind, glow.size, glow.offset,
             glow.name);
  return object;
}

void GameSceneObjectKinds_c::UpdateGlowObject(SceneObject_c* object, const GlowDesc_s& glow) {
  if (qvl::TransformComponent_c* transform = object->GetTransform())
    transform->SetPosition(glow.position);
  // The cast does not check the component's type, so the object must be one that CreateGlowObject
  // made. The null test covers only a missing component.
  auto* component = static_cast<PlayerGlowSceneComponent_c*>(object->GetSceneComponent());
  if (component == nullptr) return;
  component->SetColours(glow.colourA, glow.colourB);
  component->SetKind(glow.kind);
  component->SetLayoutGroup(glow.layoutGroup);
}

SceneObject_c* GameSceneObjectKinds_c::CreatePlanObject(Player* unit, Plan* plan,
                                                        std::uint8_t extra) {
  SceneObject_c* object =
      SceneObject_c::Create({PlanSceneComponent_c::Pool().GetTypeId(), renderableType()});
  if (object == nullptr) return nullptr;
  static_cast<PlanSceneComponent_c*>(object->GetSceneComponent())->Init(unit, plan, extra);
  return object;
}

void GameSceneObjectKinds_c::UpdatePlanObject(SceneObject_c* object, Player* unit, Plan* plan) {
  if (auto* component = static_cast<PlanSceneComponent_c*>(object->GetSceneComponent()))
    component->ShowUnitAndPlan(unit, plan);
}

SceneObject_c* GameSceneObjectKinds_c::CreateUnitModel(Player* unit) {
  return createUnitModel(unit);
}

// The unit's own presentation is updated first, because SyncToUnit and UpdateModel then work from
// the unit. A model with another component is left alone, and in that case the unit's presentation
// is not updated either.
void GameSceneObjectKinds_c::SyncUnitModel(SceneObject_c* model, Player& unit, bool hidden) {
  CharacterSceneComponent_c* component = CharacterSceneComponent_c::Of(model);
  if (component == nullptr) return;
  component->SetVisible(!hidden);
  unit.updatePresentation();
  component->SyncToUnit();
  component->UpdateModel(unit);
}

void GameSceneObjectKinds_c::PresentUnitOverlays(GameRenderView_c& view, Player& unit) {
  presentUnitOverlays(view, unit);
}

// Makes the object first and fills it from the unit afterwards; a null unit or a failed creation
// returns null before the unit's model reference is touched.
SceneObject_c* createUnitModel(Player* unit) {
  if (unit == nullptr) return nullptr;
  SceneObject_c* object =
      SceneObject_c::Create({CharacterSceneComponent_c::Pool().GetTypeId(), renderableType(),
                             qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()});
  if (object == nullptr) return nullptr;
  object->SetKind(SceneObject_c::kKindUnitModel);
  // Set before Build, so the unit's reference already points at the object while the meshes are
  // being loaded.
  unit->modelRef().Set(&object->refList());
  if (CharacterSceneComponent_c* model = CharacterSceneComponent_c::Of(object)) {
    model->Build(*unit);
    // The first update runs here, so the model has the unit's colour before the caller receives
    // it.
    model->UpdateModel(*unit);
  }
  return object;
}

void GameSceneObjectKinds_c::ReleaseKeptMeshes() { releaseHandleArray(); }
