// qvl::AnimationTrack_c: a leaf of the animation graph that plays one clip.
// It holds one reference on its clip. The kit's track does the playing.
#pragma once

#include "engine/animation/AnimationNode.h"

namespace qvl {

class Animation_c;

class AnimationTrack_c : public AnimationNode_c {
 public:
  explicit AnimationTrack_c(std::int32_t id) : AnimationNode_c(id) {}
  ~AnimationTrack_c() override;

  // Keeps the fields and takes one reference on the clip.
  void Init(SkeletonInstance_c* owner, Animation_c* clip, bool looping, float phaseOffset,
            bool extractMotion);

  int GetNodeType() const override { return kTrack; }
  int GetSyncMarkerCount() const override;
  void SetFlagsRecursive(std::uint8_t flags) override { m_flags = flags; }

  Animation_c* GetClip() const { return m_clip; }
  bool IsLooping() const { return m_looping; }
  bool ExtractsMotion() const { return m_extractMotion; }
  float GetPhaseOffset() const { return m_phaseOffset; }

 protected:
  Animation_c* m_clip = nullptr;
  bool m_looping = false;
  bool m_extractMotion = false;
  // Added to every phase handed to the clip.
  float m_phaseOffset = 0.0f;
  SkeletonInstance_c* m_owner = nullptr;
};

}  // namespace qvl
