// A kit control: plays one clip with its own local time, speed, weight and
// easing, wrapping (cycle limit -1) or clamping (cycle limit 1) inside the
// clip's cropped range and counting the cycles it passed.
#pragma once

#include "platform/animkit/Binding.h"
#include "platform/animkit/Clip.h"
#include "platform/animkit/SkeletonMapper.h"

namespace animkit {

class Control {
 public:
  Control(const Clip* clip, const Binding* binding) : m_clip(clip), m_binding(binding) {}

  // Advances the local time by speed x dt and the easing by dt.
  void step(float dt);
  // Starts raising (easeIn) or lowering (easeOut) the ease weight to 1 or 0
  // over the duration; 0 or less sets it at once.
  void easeIn(float duration);
  void easeOut(float duration);

  // The weight the control blends with: master weight x ease weight.
  float weight() const { return masterWeight * m_easeWeight; }

  const Clip* clip() const { return m_clip; }
  const Binding* binding() const { return m_binding; }

  float localTime = 0.0f;
  float speed = 1.0f;
  float masterWeight = 1.0f;
  int overflowCount = 0;
  int underflowCount = 0;
  // -1 plays round forever, 1 plays once and stops at the ends, where the
  // speed becomes 0.
  int cycleLimit = -1;
  float cropStart = 0.0f;
  float cropEnd = 0.0f;
  // When set, the clip drives the mapper's source skeleton and the control
  // plays it on the mapper's target.
  const SkeletonMapper* mapper = nullptr;

  float easeWeight() const { return m_easeWeight; }

 private:
  const Clip* m_clip;
  const Binding* m_binding;
  float m_easeWeight = 1.0f;
  // Ease weight change per second (0: none).
  float m_easeRate = 0.0f;
};

}  // namespace animkit
