// qvl::HavokAnimation_c: a clip over the kit's clip and its binding, read
// from our container format (name + ".hkx"): duration, sync markers and
// events from the clip's annotations, sampled bone positions and the
// extracted root motion.
#pragma once

#include <memory>

#include "engine/animation/Animation.h"
#include "platform/animkit/Binding.h"
#include "platform/animkit/Clip.h"

namespace qvl {

class HavokSkeleton_c;

class HavokAnimation_c : public Animation_c {
 public:
  // Set when the kit's system registers "HavokAnimation_c" (-1 before).
  static inline int s_havokTypeIndex = -1;
  static int StaticTypeIndex() { return s_havokTypeIndex; }

  HavokAnimation_c();
  ~HavokAnimation_c() override;

  int GetTypeIndex() const override { return s_havokTypeIndex; }
  bool Load(const char* path) override { return LoadFromFile(path); }
  // Frees the loaded clip and binding.
  void Unload() override;

  bool LoadFromFile(const char* name) override;
  float GetDuration() const override;
  Vector3_s GetMotionTranslation(float fromTime, float toTime) const override;
  float GetMotionYaw(float fromTime, float toTime) const override;

  // Where the bone is at toTime, in the model frame the character had at
  // fromTime. A bone without a track (or with an ancestor without one)
  // gives the origin.
  Vector3_s GetBonePosition(const HavokSkeleton_c* skeleton, int bone, float fromTime,
                            float toTime) const;
  // The root motion from fromTime to toTime; a toTime past the duration
  // counts whole cycles.
  ::animkit::Transform GetMotionDelta(float fromTime, float toTime) const;
  // The turn about the y axis that a root motion delta makes.
  static float YawOf(const ::animkit::Transform& delta);
  // The whole cycles GetMotionDelta counts for toTime, and the rest of it.
  int CountCycles(float& toTime) const;

  // Null when not loaded.
  ::animkit::Clip* GetKitAnimation() { return m_kitAnimation.get(); }
  ::animkit::Binding* GetKitBinding() { return m_kitBinding.get(); }

 private:
  void ReadAnnotations();

  std::unique_ptr<::animkit::Clip> m_kitAnimation;
  std::unique_ptr<::animkit::Binding> m_kitBinding;
};

}  // namespace qvl
