// qvl::HavokAnimationTrack_c: the graph's track over a kit control playing
// the clip's binding. The skeleton instance adds the control to its animated
// skeleton while the track plays; the kit steps its local time. The track
// answers time, phase, speed and weight from the control and the clip and
// reports the clip's events and root motion of the coming frame.
#pragma once

#include "engine/animation/AnimationTrack.h"
#include "platform/animkit/Control.h"
#include "platform/animkit/Memory.h"
#include "platform/animkit/SkeletonMapper.h"

namespace qvl {

class HavokSkeleton_c;

class HavokAnimationTrack_c : public AnimationTrack_c {
 public:
  explicit HavokAnimationTrack_c(std::int32_t id) : AnimationTrack_c(id) {}
  // Takes the control out of the owner's animated skeleton first.
  ~HavokAnimationTrack_c() override;

  void SetControl(::animkit::KitPtr<::animkit::Control> control);
  ::animkit::Control* GetControl() const { return m_control.get(); }
  // Plays the clip, made for the source skeleton, through the mapper; the
  // track holds the source while the mapper lives.
  void SetMapper(::animkit::KitPtr<::animkit::SkeletonMapper> mapper, HavokSkeleton_c* source);

  // Starts the control at the phase's local time (0 for a negative phase).
  void Activate(float syncPhase) override;
  void Deactivate() override;
  void Update(float /*dt*/) override {}
  // The control's speed becomes rate x speed.
  void SetSpeed(float speed) override;
  float GetSpeed() const override { return m_control->speed; }
  float GetLocalTime() const override { return m_control->localTime; }
  void SetLocalTime(float time) override { m_control->localTime = time; }
  void SetWeight(float weight) override { m_control->masterWeight = weight; }
  float GetWeight() const override { return m_control->masterWeight; }
  float LocalTimeToPhase(float localTime) const override;
  float GetSyncPhase() const override { return LocalTimeToPhase(GetLocalTime()); }
  float PhaseToLocalTime(float phase) const override;
  float TimeToPhase(float phase) const override;
  float GetDuration() const override;
  void CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) override;
  void AccumulateMotion(float dt, Vector3_s* translation, float* rotation) override;
  // The base record, then while playing the control's local time, speed,
  // weight and cycle counts.
  void WriteState(BinaryWriter_c* writer) const override;
  bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) override;
  void ResetState() override;

 private:
  void ReleaseMapper();

  ::animkit::KitPtr<::animkit::Control> m_control;
  ::animkit::KitPtr<::animkit::SkeletonMapper> m_mapper;
  HavokSkeleton_c* m_mapperSource = nullptr;
};

}  // namespace qvl
