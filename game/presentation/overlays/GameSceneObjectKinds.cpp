#include "game/presentation/overlays/GameSceneObjectKinds.h"

#include <cstring>

#include "engine/animation/SkeletonComponent.h"
#include "engine/components/ComponentSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/overlays/PlayerGlowSceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"

namespace {

// The node of a unit's model that follows the object's own transform.
constexpr std::uint32_t kUnitModelNodeHash = 0xf81b58fb;

int renderableType() {
  return qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId();
}

// The type id of the pool registered under the name; 0 when there is none.
int typeIdOfPool(const char* name) {
  qvl::ComponentSystem_c* components = qvl::ComponentSystem_c::GetInstance();
  if (components == nullptr) return 0;
  for (int id = 0; id < components->GetPoolCount(); ++id) {
    const qvl::ComponentPool_c* pool = components->GetPool(id);
    if (pool != nullptr && pool->GetName() != nullptr && std::strcmp(pool->GetName(), name) == 0)
      return pool->GetTypeId();
  }
  return 0;
}

}  // namespace

SceneObject_c* GameSceneObjectKinds_c::CreateCursorObject() {
  return SceneObject_c::Create({typeIdOfPool("CursorSceneComponent_c"), renderableType()});
}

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

SceneObject_c* createUnitModel(Player* unit) {
  if (unit == nullptr) return nullptr;
  SceneObject_c* object =
      SceneObject_c::Create({typeIdOfPool("CharacterSceneComponent_c"), renderableType(),
                             qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()});
  if (object == nullptr) return nullptr;
  object->SetKind(SceneObject_c::kKindUnitModel);
  unit->modelRef().Set(&object->refList());
  if (qvl::RenderableComponent_c* renderable = object->GetRenderable())
    renderable->AddNodeTransform(qvl::HashedName_c::FromHash(kUnitModelNodeHash),
                                 qvl::getRootNodeName());
  return object;
}
