/*
 * An update advances the running blends, lets active controllers write their nodes' descriptions,
 * asks the root to fold the graph into one description and derives the matrices and listener from
 * it. Finished blends are dropped last, so the closing frame of a blend is still shown and
 * recycling doesn't disturb the walks over the active lists. Controllers are linked to nodes here
 * but never deleted.
 */
#include "game/presentation/cameras/CameraManager.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/GraphicsSystem.h"
#include "game/presentation/cameras/CameraController.h"

namespace {

CameraManager_c* g_manager = nullptr;

// The listener feed assumes 30 updates a second.
constexpr float kListenerUpdatesPerSecond = 30.0f;

// Counts on a node's destructor taking it out of its list; otherwise First would return the
// deleted node again.
template <typename T>
void deleteAll(qvl::IList_c<T>& list) {
  while (T* node = list.First()) delete node;
}

}  // namespace

CameraManager_c::CameraManager_c() {
  g_manager = this;
}

CameraManager_c::~CameraManager_c() {
  // If a later manager has taken over as the instance, its pointer has to survive.
  if (g_manager == this) g_manager = nullptr;
  m_root = nullptr;
  deleteAll(m_activeBlends);
  deleteAll(m_activeControllers);
  deleteAll(m_freeBlends);
  deleteAll(m_freeControllers);
}

CameraManager_c* CameraManager_c::GetInstance() {
  return g_manager;
}

// A reused node still holds the description of its last use, so it is reset before linking. With a
// null controller it keeps these defaults, since Update skips nodes without one.
ControllerCameraNode_c* CameraManager_c::TakeControllerNode(CameraControllerBase_c* controller) {
  ControllerCameraNode_c* node = m_freeControllers.First();
  if (node == nullptr) node = new ControllerCameraNode_c();
  node->Description() = CameraDesc_s();
  node->LinkController(controller);
  m_activeControllers.InsertTail(node);
  return node;
}

void CameraManager_c::SetController(CameraControllerBase_c* controller) {
  ControllerCameraNode_c* node = TakeControllerNode(controller);
  if (m_root != nullptr) Recycle(m_root);
  m_root = node;
}

void CameraManager_c::BlendToController(CameraControllerBase_c* controller, float seconds) {
  ControllerCameraNode_c* node = TakeControllerNode(controller);
  if (m_root == nullptr) {
    m_root = node;
    return;
  }
  BlendCameraNode_c* blend = m_freeBlends.First();
  if (blend == nullptr) blend = new BlendCameraNode_c();
  // The old root may itself be a blend: when C interrupts a blend from A to B, the A-B blend
  // becomes the source and C the target, so the picture doesn't jump.
  blend->Start(m_root, node, seconds);
  m_activeBlends.InsertTail(blend);
  m_root = blend;
}

void CameraManager_c::Recycle(CameraNode_c* node) {
  // For a blend this recurses into the children still attached, so a target that lives on must be
  // detached with TakeSuccessor beforehand.
  node->Release(*this);
  if (node->IsBlend()) {
    m_freeBlends.InsertTail(static_cast<BlendCameraNode_c*>(node));
  } else {
    m_freeControllers.InsertTail(static_cast<ControllerCameraNode_c*>(node));
  }
}

void CameraManager_c::Update(float frameSeconds) {
  for (BlendCameraNode_c* blend = m_activeBlends.First(); blend != nullptr;
       blend = m_activeBlends.Next(blend))
    blend->Advance(frameSeconds);
  for (ControllerCameraNode_c* node = m_activeControllers.First(); node != nullptr;
       node = m_activeControllers.Next(node)) {
    CameraControllerBase_c* controller = node->GetController();
    if (controller == nullptr) continue;
    node->Description() = controller->GetDescription();
    controller->Update(node->Description());
  }
  if (m_root == nullptr) return;
  m_description = m_root->GetDescription();
  BuildState(m_description);
  FeedListener();
  m_root->Update(*this);
  if (m_root->IsFinished()) {
    CameraNode_c* successor = m_root->TakeSuccessor();
    Recycle(m_root);
    m_root = successor;
  }
}

void CameraManager_c::Settle() {
  // A blend gets just its missing time: 0.75 seconds for a one-second blend at 0.25.
  for (BlendCameraNode_c* blend = m_activeBlends.First(); blend != nullptr;
       blend = m_activeBlends.Next(blend))
    blend->Advance(blend->GetDuration() - blend->GetElapsed());
  for (ControllerCameraNode_c* node = m_activeControllers.First(); node != nullptr;
       node = m_activeControllers.Next(node)) {
    if (CameraController_c* controller = asCameraController(node->GetController()))
      controller->SnapToTargets();
  }
}

float CameraManager_c::CurrentAspect() const {
  if (qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance()) {
    const float height = graphics->GetScreenHeightF();
    // A height of zero can't be divided by, so m_aspect serves then too.
    if (height > 0.0f) return graphics->GetScreenWidthF() / height;
  }
  return m_aspect;
}

void CameraManager_c::BuildState(const CameraDesc_s& d) {
  m_state.projection = qvl::makePerspectiveFovMatrix(d.fov, CurrentAspect(), d.nearPlane, d.farPlane);
  // right = normalise((0, 1, 0) x direction); a vertical direction has none,
  // so the previous right vector stays.
  const qvl::Vector3_s& f = d.direction;
  const float horizontal = std::sqrt(f.z * f.z + f.x * f.x);
  if (horizontal > 0.0f) m_state.right = {f.z / horizontal, 0.0f, -f.x / horizontal};
  const qvl::Vector3_s& r = m_state.right;
  // up = direction x right, of unit length only if the direction is. For (0, 0, 1) right is (1, 0,
  // 0) and up is (0, 1, 0).
  m_state.up = {f.y * r.z - f.z * r.y, f.z * r.x - f.x * r.z, f.x * r.y - f.y * r.x};
  qvl::AffineMatrix_s world;
  const qvl::Vector3_s rows[4] = {r, m_state.up, f, d.position};
  for (int row = 0; row < 4; ++row) {
    world.m[row][0] = rows[row].x;
    world.m[row][1] = rows[row].y;
    world.m[row][2] = rows[row].z;
  }
  // The rows are the camera's axes and position in the world; this inverse needs the axes
  // perpendicular and of unit length.
  m_state.view = qvl::invertOrthonormalAffine(world);
  m_state.position = d.position;
  m_state.direction = f;
  m_state.fov = d.fov;
  m_state.nearPlane = d.nearPlane;
  m_state.farPlane = d.farPlane;
}

void CameraManager_c::FeedListener() {
  qvl::AudioDevice_c* audio = qvl::AudioDevice_c::GetInstance();
  if (audio == nullptr) return;
  const qvl::Vector3_s& p = m_state.position;
  // Moving 0.5 units since the last feed gives 15 units a second.
  m_listenerVelocity = {(p.x - m_lastListenerPosition.x) * kListenerUpdatesPerSecond,
                        (p.y - m_lastListenerPosition.y) * kListenerUpdatesPerSecond,
                        (p.z - m_lastListenerPosition.z) * kListenerUpdatesPerSecond};
  m_lastListenerPosition = p;
  // The device reads four floats per vector.
  const float position[4] = {p.x, p.y, p.z, 0.0f};
  const float velocity[4] = {m_listenerVelocity.x, m_listenerVelocity.y, m_listenerVelocity.z, 0.0f};
  const float front[4] = {m_state.direction.x, m_state.direction.y, m_state.direction.z, 0.0f};
  const float top[4] = {m_state.up.x, m_state.up.y, m_state.up.z, 0.0f};
  audio->SetListener(position, velocity, front, top);
}
