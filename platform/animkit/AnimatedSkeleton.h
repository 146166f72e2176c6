// An animated skeleton: a list of controls stepped together and blended,
// bone by bone, into a pose.
#pragma once

#include "platform/animkit/Control.h"
#include "platform/animkit/Memory.h"
#include "platform/animkit/Pose.h"
#include "platform/animkit/Skeleton.h"

namespace animkit {

// A bone whose controls weigh this much or less takes its reference pose.
inline constexpr float kReferencePoseWeightThreshold = 0.01f;

class AnimatedSkeleton {
 public:
  // The skeleton must outlive this; the controls are the caller's.
  explicit AnimatedSkeleton(const Skeleton& skeleton) : m_skeleton(&skeleton) {}
  explicit AnimatedSkeleton(const Skeleton&&) = delete;

  // Appends the control.
  void addControl(Control* control);
  // Removes the control; the last one takes its place.
  void removeControl(Control* control);
  int controlCount() const { return static_cast<int>(m_controls.size()); }
  Control* control(int i) const { return m_controls[i]; }

  // Steps every control by dt.
  void step(float dt);
  // Samples every control and blends them into the pose's local array and
  // the float slots (one per skeleton slot). Per bone only the controls
  // whose tracks drive it take part: translations and scales are weighed,
  // rotations weighed in one hemisphere and normalised.
  void sampleAndBlend(Pose& pose, KitVector<float>& floatSlots);

 private:
  // A control's track-to-bone table, made when it is added and made again
  // when its binding or its clip's track count changes.
  struct TrackBones {
    std::uint32_t revision = 0;
    KitVector<int> bones;
  };
  const KitVector<int>& trackBones(std::size_t index);

  // Maps the sampled tracks of a control played through a mapper onto this
  // skeleton: m_sampled then holds one transform per bone and bones the
  // bones the mapper pairs.
  void mapSampled(const Control& control, KitVector<int>& bones);

  const Skeleton* m_skeleton;
  KitVector<Control*> m_controls;
  // One per control, in the same order.
  KitVector<TrackBones> m_trackBones;
  // Scratch arrays, kept between calls: no block is taken per frame.
  KitVector<Transform> m_sampled;
  KitVector<Transform> m_mappedSource;
  KitVector<Transform> m_mappedTarget;
  KitVector<Transform> m_sum;
  KitVector<float> m_weights;
  KitVector<float> m_floatSum;
  KitVector<float> m_floatWeights;
  KitVector<int> m_bones;
};

// The bone each of the clip's transform tracks drives (-1: none): by the
// binding's partitions, else its track-to-bone table, else track i bone i.
void bonesOfTracks(const Clip& clip, const Binding* binding, const Skeleton& skeleton,
                   KitVector<int>& out);

}  // namespace animkit
