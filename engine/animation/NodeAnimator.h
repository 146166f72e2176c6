// qvl::NodeAnimator_c: plays a node animation on the transforms of its
// object, looping forever from frame 0. Each track drives the object's
// transform component stored under the track's name hash.
#pragma once

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"

namespace qvl {

class NodeAnimator_c;
class NodeHierarchyAnimation_c;

// The animators' pool: its update runs each enabled animator, as worker
// jobs when the pool runs on jobs.
class NodeAnimatorPool_c : public TComponentPool_c<NodeAnimator_c> {
 public:
  static NodeAnimatorPool_c& Instance();
  void Update(float dt) override;

 protected:
  void UpdateComponent(Component_c* component, float dt) override;
};

class NodeAnimator_c : public Component_c {
 public:
  using Pool_t = NodeAnimatorPool_c;
  static constexpr float kFramesPerSecond = 30.0f;

  NodeAnimator_c() = default;
  // Releases the animation.
  ~NodeAnimator_c() override;

  int GetTypeId() const override;

  // Plays the animation (a reference is taken; the one played before is
  // released) at the speed, from frame 0, also when it plays already.
  void Play(NodeHierarchyAnimation_c* animation, float speed);
  // Advances the time by speed x dt x 30 frames, wrapped into the frame
  // count (backwards too), and sets every driven transform to the keys of
  // the frame the time lies in. Nothing without an animation.
  void Update(float dt);

  NodeHierarchyAnimation_c* GetAnimation() const { return m_animation; }
  // In frames.
  float GetTime() const { return m_time; }
  float GetSpeed() const { return m_speed; }

 private:
  NodeHierarchyAnimation_c* m_animation = nullptr;
  float m_time = 0.0f;
  float m_speed = 0.0f;
};

}  // namespace qvl
