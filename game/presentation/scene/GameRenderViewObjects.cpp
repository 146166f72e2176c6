// The render view's scene objects (stamping, pruning, the objects it makes
// on demand, effect spawning) and its conversions between screen and world.
#include <cmath>

#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathHelpers.h"
#include "engine/core/math/RayQuery.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/presentation/scene/VisualEffectSceneComponent.h"
#include "game/units/Player.h"

namespace {

// How high over the ground a unit's name tag hangs: above a standing
// soldier's head.
constexpr float kNameTagHeight = 80.0f;

// The length of a pick ray.
constexpr float kPickLength = 50000.0f;
// Where a point in the camera's plane is reported on screen.
constexpr float kFarOffScreen = -1.0e9f;

// May return null, so the callers here test it before use. They ask again on each call instead of
// keeping the pointer.
qvl::RenderScene_c* renderScene() {
  return qvl::GraphicsSystem_c::GetRenderScene();
}

// Null means either no scene or no object under the id. The cast is unchecked, so ids passed here
// must belong to SceneObject_c objects, not to some other kind of game object in the scene.
SceneObject_c* findSceneObject(std::uint32_t id) {
  qvl::RenderScene_c* scene = renderScene();
  return scene != nullptr ? static_cast<SceneObject_c*>(scene->FindObject(id)) : nullptr;
}

}  // namespace

// The view takes ownership, and a set given earlier is destroyed here. Null is allowed: the code
// below tests the pointer before each use, and then simply makes and updates nothing.
void GameRenderView_c::SetSceneObjectKinds(std::unique_ptr<SceneObjectKinds_c> kinds) {
  m_sceneObjectKinds = std::move(kinds);
}

// The id alone decides whether an object is reused; unit, plan and extra shape it only at
// creation, after which unit and plan are handed over again on every call.
SceneObject_c* GameRenderView_c::UpdatePlanObject(std::uint32_t id, Player* unit, Plan* plan,
                                                  std::uint8_t extra) {
  SceneObject_c* object = findSceneObject(id);
  if (object == nullptr) {
    qvl::RenderScene_c* scene = renderScene();
    if (scene == nullptr || !m_sceneObjectKinds) return nullptr;
    object = m_sceneObjectKinds->CreatePlanObject(unit, plan, extra);
    if (object == nullptr) return nullptr;
    scene->AddObject(object, id);
  }
  // New and found objects both pass through here, so an object made this frame already carries the
  // current stamp when PruneSceneObjects next asks whether it is finished.
  object->SetRenderLayer(m_frameCounter);
  if (m_sceneObjectKinds) m_sceneObjectKinds->UpdatePlanObject(object, unit, plan);
  return object;
}

SceneObject_c* GameRenderView_c::UpdateGlowObject(std::uint32_t id, const GlowDesc_s& glow) {
  // Works on a copy, so the caller's description keeps its height. Creation and update both get
  // the raised one: a glow at y = 0 is made at 0.1 and stays at 0.1 on later calls instead of
  // climbing.
  GlowDesc_s raised = glow;
  raised.position.y += 0.1f;
  SceneObject_c* object = findSceneObject(id);
  if (object == nullptr) {
    qvl::RenderScene_c* scene = renderScene();
    if (scene == nullptr || !m_sceneObjectKinds) return nullptr;
    object = m_sceneObjectKinds->CreateGlowObject(raised);
    if (object == nullptr) return nullptr;
    scene->AddObject(object, id);
  }
  object->SetRenderLayer(m_frameCounter);
  if (m_sceneObjectKinds) m_sceneObjectKinds->UpdateGlowObject(object, raised);
  return object;
}

SceneObject_c* GameRenderView_c::SetUnitRenderLayer(Player* unit) {
  if (unit == nullptr) return nullptr;
  // The unit's own reference, not an id, finds the model. Nothing here stores a new object in that
  // reference, so CreateUnitModel has to leave the two linked; otherwise the next call would find
  // none and make another.
  auto* object = static_cast<SceneObject_c*>(unit->modelRef().GetTarget());
  if (object == nullptr) {
    qvl::RenderScene_c* scene = renderScene();
    if (scene == nullptr || !m_sceneObjectKinds) return nullptr;
    object = m_sceneObjectKinds->CreateUnitModel(unit);
    if (object == nullptr) return nullptr;
    // The scene's own id counter: the match's counter numbers units and
    // plans, which presentation must never change.
    scene->AddObjectAutoId(object);
  }
  object->SetRenderLayer(m_frameCounter);
  return object;
}

// Without a current match nothing is held.
bool GameRenderView_c::isUnitPresentationHeld() const {
  const PresentedMatch* match = PresentedMatch::current();
  return match != nullptr && (match->isMapPreviewShown() || match->isPlannerBusy());
}

// A hidden unit's model is stamped like a shown one, so hiding does not let the object lapse; the
// flag only reaches the kinds, through SyncUnitModel.
void GameRenderView_c::showUnitModel(Player& unit, bool hidden) {
  SceneObject_c* model = SetUnitRenderLayer(&unit);
  if (model != nullptr && m_sceneObjectKinds) m_sceneObjectKinds->SyncUnitModel(model, unit, hidden);
}

void GameRenderView_c::showUnitOverlays(Player& unit) {
  // Runs before the test below, so the kinds are also told of dead, unseen and untagged units and
  // decide for themselves what to show.
  if (m_sceneObjectKinds) m_sceneObjectKinds->PresentUnitOverlays(*this, unit);
  if (unit.alive == 0 || !unit.isVisible() || unit.nameTagText.Length() == 0) return;
  const Vec2 at = unit.getPosition();
  // Match positions are flat, and their y is the world's z: a unit at (3, 5) gets its tag at (3,
  // 80, 5). The text is copied into the tag's own string, so the tag does not depend on the unit
  // afterwards.
  m_nameTags.push_back({{at.x, kNameTagHeight, at.y}, unit.nameTagText.Data()});
}

void GameRenderView_c::CreateCursorObject() {
  // The early return for an existing cursor also keeps the camera-input count from being raised a
  // second time.
  if (m_cursorObject || !m_sceneObjectKinds) return;
  m_cursorObject.reset(m_sceneObjectKinds->CreateCursorObject());
  if (m_cursorObject) AddCameraInput(1);
}

WorldCursor_c* GameRenderView_c::CursorComponent() const {
  // The checked cast gives null when the cursor object carries some other scene component, which
  // callers must treat like having no cursor.
  return m_cursorObject ? dynamic_cast<WorldCursor_c*>(m_cursorObject->GetSceneComponent()) : nullptr;
}

bool GameRenderView_c::SetCursorEnabled(bool enabled) {
  m_cursorEnabled = enabled;
  WorldCursor_c* cursor = CursorComponent();
  if (cursor == nullptr) return false;
  // Read before the next line overwrites it, so that a caller can restore the earlier state. The
  // view's own flag is set even when there is no cursor object.
  const bool wasEnabled = !cursor->IsWindowsCursorSuppressed();
  cursor->SetWindowsCursorSuppressed(!enabled);
  return wasEnabled;
}

qvl::VfxHandle_c& GameRenderView_c::SpawnEffect(qvl::VfxHandle_c& out, qvl::VfxInstance_c* effect,
                                                int layer) {
  // Emptied first, so both early exits below hand back an empty handle, whatever the caller's
  // handle held before.
  out.Set(nullptr);
  qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  if (effect == nullptr || effects == nullptr) return out;
  effects->StartInstance(out, effect, static_cast<std::uint32_t>(layer));
  if (qvl::RenderScene_c* scene = renderScene()) {
    // The component list must include the visual-effect type, because the unchecked cast below
    // relies on it. Without a scene or an object the effect is still started at the end, just with
    // no scene object to stand for it.
    SceneObject_c* object = SceneObject_c::Create(
        {qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId(),
         VisualEffectSceneComponent_c::Pool().GetTypeId()});
    if (object != nullptr) {
      static_cast<VisualEffectSceneComponent_c*>(object->GetSceneComponent())->SetEffect(out);
      object->SetAutoRemove(false);
      scene->AddObject(object, effect->GetSerial());
      object->SetRenderLayer(m_frameCounter);
    }
  }
  effect->Start();
  return out;
}

void GameRenderView_c::PruneSceneObjects() {
  qvl::RenderScene_c* scene = renderScene();
  if (scene == nullptr) return;
  // Finished objects are gathered first and removed afterwards, since removing them inside the
  // loop would change the list being walked.
  qvl::Vector_c<SceneObject_c*> finished;
  for (qvl::GameObject_c* entry : scene->GetObjects()) {
    auto* object = dynamic_cast<SceneObject_c*>(entry);
    if (object == nullptr || !object->IsAutoRemove()) continue;
    SceneComponent_c* component = object->GetSceneComponent();
    if (component != nullptr && component->IsFinished(m_frameCounter)) finished.PushBack(object);
  }
  for (SceneObject_c* object : finished) {
    // Taken out of the scene before it is deleted, so the scene does not keep a pointer to a dead
    // object.
    scene->RemoveObject(object);
    delete object;
  }
}

void GameRenderView_c::UpdateSceneComponents(float frameSeconds) {
  qvl::RenderScene_c* scene = renderScene();
  if (scene == nullptr) return;
  // An update may add objects; those added now wait for the next frame.
  const std::int32_t count = scene->GetObjects().Count();
  // The second bound covers updates that remove objects: with 5 at the start and 2 removed on the
  // way, the loop ends at index 3. The list is fetched anew at each step because an update may
  // change it.
  for (std::int32_t i = 0; i < count && i < scene->GetObjects().Count(); ++i) {
    auto* object = dynamic_cast<SceneObject_c*>(scene->GetObjects()[i]);
    if (object != nullptr && object->GetSceneComponent() != nullptr)
      object->GetSceneComponent()->Update(frameSeconds);
  }
}

bool GameRenderView_c::ScreenRay(float x, float y, qvl::Vector3_s& origin,
                                 qvl::Vector3_s& direction) const {
  const CameraState_s& camera = GetCameraState();
  // The view matrix leads from world to camera, so its inverse is needed to carry the ray back
  // into the world.
  const qvl::Matrix44_s world = qvl::expandAffineToMatrix44(qvl::invertAffine(camera.view));
  const qvl::Point2_s size = ViewportSize();
  return qvl::unprojectScreenPoint({x, y}, size, world, camera.projection, origin, direction);
}

bool GameRenderView_c::ScreenToWorld(float x, float y, float& outX, float& outY,
                                     bool groundOnly) const {
  qvl::Vector3_s origin, direction;
  if (!ScreenRay(x, y, origin, direction)) return false;
  // Results go to locals first, so the caller's outputs change only on success.
  qvl::Vector3_s point, normal;
  if (groundOnly || PickSceneObject(SceneObject_c::kKindUnitModel, origin, direction, point,
                                    normal) == nullptr) {
    // The ground is the plane y = 0. It is tried when picking is skipped or finds no unit model; a
    // miss in PickSceneObject leaves the point unset, and this call fills it.
    if (!qvl::intersectRayPlane(origin, direction, 0.0f, {0.0f, 1.0f, 0.0f}, point)) return false;
  }
  outX = point.x;
  outY = point.z;
  return true;
}

qvl::Point2_s GameRenderView_c::WorldToScreen(const qvl::Vector3_s& point) const {
  const CameraState_s& camera = GetCameraState();
  const qvl::Vector4_s c =
      qvl::transformPoint4(point, qvl::multiplyAffineByMatrix44(camera.view, camera.projection));
  // Guards the divisions that follow.
  if (c.w == 0.0f) return {kFarOffScreen, kFarOffScreen};
  const float nx = c.x / c.w;
  const float ny = c.y / c.w;
  const qvl::Point2_s size = ViewportSize();
  // Maps -1..1 to pixels and flips y, which points up before and down after. In a 1920 by 1080
  // viewport, nx = ny = 0.5 gives x = 0.75 * 1920 = 1440 and y = 0.25 * 1080 = 270.
  return {(nx * 0.5f + 0.5f) * size.x, (1.0f - (ny * 0.5f + 0.5f)) * size.y};
}

void GameRenderView_c::WorldToScreenInt(const qvl::Vector3_s& point, int& x, int& y) const {
  const qvl::Point2_s screen = WorldToScreen(point);
  // Far off screen stays far off screen without leaving the range of int.
  auto truncate = [](float v) {
    // Written as a negated test so that NaN, which fails every comparison, is caught here too;
    // converting NaN or an out-of-range float to int is undefined. The marker -1.0e9 lies inside
    // the limits and passes unchanged.
    if (!(v > -2.0e9f)) return -2000000000;
    if (!(v < 2.0e9f)) return 2000000000;
    return static_cast<int>(v);
  };
  x = truncate(screen.x);
  y = truncate(screen.y);
}

float GameRenderView_c::ScreenSizeOfRadius(const qvl::Vector3_s& point, float radius) const {
  const CameraState_s& camera = GetCameraState();
  const qvl::Vector4_s c =
      qvl::transformPoint4(point, qvl::multiplyAffineByMatrix44(camera.view, camera.projection));
  const float tangent = std::tan(camera.fov / 2.0f);
  if (c.w == 0.0f || tangent == 0.0f) return 0.0f;
  // Scales by half the height, so fov counts as the vertical angle, in radians. With a 90 degree
  // fov (tangent 1), radius 1, w = 10 and height 1080 the result is 1 / 10 * 540 = 54 pixels.
  return (radius / tangent) / c.w * (ViewportSize().y * 0.5f);
}

SceneObject_c* GameRenderView_c::PickSceneObject(int mask, const qvl::Vector3_s& origin,
                                                 const qvl::Vector3_s& direction,
                                                 qvl::Vector3_s& point,
                                                 qvl::Vector3_s& normal) const {
  qvl::RenderScene_c* scene = renderScene();
  if (scene == nullptr) return nullptr;
  qvl::RayQuery_c ray(origin, direction, kPickLength);
  SceneObject_c* hit = nullptr;
  for (qvl::GameObject_c* entry : scene->GetObjects()) {
    auto* object = dynamic_cast<SceneObject_c*>(entry);
    // Kinds are tested as bits, so a mask can join several of them.
    if (object == nullptr || (object->GetKind() & mask) == 0) continue;
    qvl::RenderableComponent_c* renderable = object->GetRenderable();
    // All objects share one ray and the last to report a hit wins. The result is the nearest only
    // as long as IntersectRay accepts nothing farther than the hit the ray already holds.
    if (renderable != nullptr && renderable->IntersectRay(ray)) hit = object;
  }
  if (hit != nullptr) {
    point = ray.m_hitPoint;
    normal = ray.m_hitNormal;
  }
  return hit;
}

qvl::Point2_s GameRenderView_c::ViewportSize() const {
  if (const qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface()) {
    const qvl::Viewport& viewport = render->GetViewport();
    const int width = viewport.right - viewport.left;
    const int height = viewport.bottom - viewport.top;
    // An empty viewport falls through to the screen size, and without a graphics system to the
    // view's own size, so a zero extent here does not reach the conversions.
    if (width > 0 && height > 0)
      return {static_cast<float>(width), static_cast<float>(height)};
  }
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance())
    return {graphics->GetScreenWidthF(), graphics->GetScreenHeightF()};
  return {static_cast<float>(m_width), static_cast<float>(m_height)};
}

Vec2 GameRenderView_c::screenToWorld(float screenX, float screenY) const {
  Vec2 at{0.0f, 0.0f};
  // The result can be ignored because a miss leaves the outputs untouched, and so the zeros set
  // above remain.
  ScreenToWorld(screenX, screenY, at.x, at.y, false);
  return at;
}

bool projectScreenToGround(float x, float y, float& outX, float& outY) {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  return view != nullptr && view->ScreenToWorld(x, y, outX, outY, true);
}

bool getBoneWorldPosition(SceneObject_c* object, const char* boneName, qvl::Vector3_s& out) {
  if (object == nullptr || boneName == nullptr) return false;
  auto* skeleton = static_cast<qvl::SkeletonComponent_c*>(
      object->FindComponent(qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
  qvl::SkeletonInstance_c* instance = skeleton != nullptr ? skeleton->GetInstance() : nullptr;
  qvl::TransformComponent_c* transform = object->GetTransform();
  if (instance == nullptr || instance->GetSkeleton() == nullptr || transform == nullptr)
    return false;
  const int bone = instance->GetSkeleton()->FindBone(boneName);
  if (bone < 0) return false;
  // The bone's own origin, carried through its current pose, gives its place in model space; the
  // object's world matrix then moves that into the world.
  const qvl::Vector3_s local = instance->TransformPoint(bone, {0.0f, 0.0f, 0.0f});
  out = qvl::transformPointAffine(qvl::affineFromMatrix44(transform->GetWorldMatrix()), local);
  return true;
}
