/*
 * Steps a frame-based animation and writes the current frame's keys to the owner's transforms. The
 * pool calls Update on the enabled animators; Play swaps the animation and rewinds. Keys are not
 * interpolated, so a pose holds until the time reaches another frame.
 */
#include "engine/animation/NodeAnimator.h"

#include <cmath>

#include "engine/animation/NodeHierarchyAnimation.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"

namespace qvl {

NodeAnimatorPool_c& NodeAnimatorPool_c::Instance() {
  static NodeAnimatorPool_c pool;
  return pool;
}

void NodeAnimatorPool_c::Update(float dt) { UpdateEveryEnabled(dt); }

void NodeAnimatorPool_c::UpdateComponent(Component_c* component, float dt) {
  static_cast<NodeAnimator_c*>(component)->Update(dt);
}

NodeAnimator_c::~NodeAnimator_c() {
  if (m_animation) m_animation->Release();
}

int NodeAnimator_c::GetTypeId() const { return Pool_t::Instance().GetTypeId(); }

void NodeAnimator_c::Play(NodeHierarchyAnimation_c* animation, float speed) {
  if (animation != m_animation) {
    // References change hands only when the animation does, so restarting the same one does not
    // add another.
    if (animation) animation->AddRef();
    if (m_animation) m_animation->Release();
    m_animation = animation;
  }
  m_speed = speed;
  m_time = 0.0f;
}

void NodeAnimator_c::Update(float dt) {
  const NodeAnimationData_s* data = m_animation ? m_animation->GetData() : nullptr;
  if (!data || data->frameCount <= 0) return;
  const float frames = static_cast<float>(data->frameCount);
  // fmod keeps the sign of its dividend. With 10 frames, time 1, speed -1 and dt 0.1 it gives -2,
  // which wraps to 8.
  float time = std::fmod(m_speed * dt * kFramesPerSecond + m_time, frames);
  // Played backwards the remainder is negative: wrap it into the frames. A
  // time that is not finite starts again at frame 0.
  if (time < 0.0f) time += frames;
  // A tiny negative remainder plus frames can round to frames itself, one past the last frame;
  // that restarts too.
  if (!(time >= 0.0f && time < frames)) time = 0.0f;
  m_time = time;
  const std::int32_t frame = static_cast<std::int32_t>(std::floor(time));
  Object_c* owner = GetOwner();
  if (!owner) return;
  const int transformType = TransformComponent_c::Pool_t::Instance().GetTypeId();
  for (const NodeAnimationTrack_s& track : data->tracks) {
    auto* transform = static_cast<TransformComponent_c*>(
        owner->FindNamedComponent(transformType, track.name.Hash()));
    if (!transform) continue;
    const NodeAnimationKey_s& key = track.keys[frame];
    transform->SetRotation(key.rotation);
    transform->SetPosition(key.translation);
  }
}

}  // namespace qvl
