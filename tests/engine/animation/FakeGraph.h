// A skeleton instance without a kit and a track that plays a clip of a
// given duration with one sync marker at its start, for the graph's tests.
#pragma once

#include <cmath>

#include "engine/animation/AnimationTrack.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

namespace qvl {

// Keeps its own clock instead of reading a clip. With one marker at the start, a whole duration is
// one phase unit, so phase and local time convert by a plain division or multiplication.
class FakeTrack : public AnimationTrack_c {
 public:
  FakeTrack(std::int32_t id, float duration) : AnimationTrack_c(id), m_duration(duration) {}

  // A negative phase starts the track at 0. Otherwise the whole part is dropped: at duration 2,
  // phase 1.25 gives 0.5.
  void Activate(float phase) override {
    AnimationNode_c::Activate(phase);
    m_time = phase >= 0.0f ? PhaseToLocalTime(phase) : 0.0f;
  }
  // Reaching the end wraps the time and keeps the overshoot: at duration 1 and speed 1, 0.95 plus
  // a step of 0.1 gives 0.05.
  void Update(float dt) override {
    m_time += m_speed * dt;
    if (m_time >= m_duration) m_time = std::fmod(m_time, m_duration);
  }
  // The rate is multiplied in here, so GetSpeed returns the product and Update must not apply the
  // rate again.
  void SetSpeed(float speed) override { m_speed = m_rate * speed; }
  float GetSpeed() const override { return m_speed; }
  float GetLocalTime() const override { return m_time; }
  void SetLocalTime(float t) override { m_time = t; }
  void SetWeight(float w) override { m_weight = w; }
  float GetWeight() const override { return m_weight; }
  float LocalTimeToPhase(float t) const override { return t / m_duration; }
  float GetSyncPhase() const override { return LocalTimeToPhase(m_time); }
  float PhaseToLocalTime(float p) const override { return (p - std::floor(p)) * m_duration; }
  // The result is in clip time, with the speed left out. A target already passed is reached after
  // the wrap: at duration 2 and time 1.5, phase 0.25 lies at 0.5, so the answer is 2 - 1.5 + 0.5 =
  // 1.
  float TimeToPhase(float p) const override {
    const float target = PhaseToLocalTime(p);
    return target >= m_time ? target - m_time : m_duration - m_time + target;
  }
  int GetSyncMarkerCount() const override { return 1; }
  float GetDuration() const override { return m_duration; }
  void CollectEvents(float, Vector_c<AnimationFrameEvent_s>*) override {}
  void AccumulateMotion(float, Vector3_s*, float*) override {}
  // The time follows the base record only for an active track.
  void WriteState(BinaryWriter_c* writer) const override {
    AnimationNode_c::WriteState(writer);
    if (IsActive()) writer->WriteFloat(m_time);
  }
  // The base must be read first, because it restores the active state that decides whether a time
  // follows.
  bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) override {
    if (!AnimationNode_c::ReadState(reader, instance)) return false;
    return !IsActive() || readFiniteFloat(reader, m_time);
  }

 private:
  float m_duration;
  float m_time = 0.0f;
  float m_speed = 1.0f;
  float m_weight = 0.0f;
};

class FakeInstance : public SkeletonInstance_c {
 public:
  // Clearing here runs while this class's overrides still apply; in a base destructor they no
  // longer would.
  ~FakeInstance() override { ClearGraph(); }

  // The id is the node count before the append, so the track must be appended before another node
  // takes that number.
  FakeTrack* AddFakeTrack(float duration) {
    auto* track = new FakeTrack(GetNodeCount(), duration);
    AppendNode(track);
    return track;
  }

  void BindSkeleton(Skeleton_c*) override {}
  void SetupLegIk() override {}
  void SetupSpineBones() override {}
  void SetupHeadBone() override {}
  void SetupArmIk() override {}
  void SetupRifleBones() override {}
  void SetupSightAlignment(const Vector4_s&, const Vector4_s&) override {}
  bool RebuildPlayback() override { return true; }
  void ApplyPose(float) override {}
  void UpdateBoneMatrices() override {}
  // The clip and the flags are ignored: each call gives a one-second track.
  AnimationTrack_c* AddTrack(Animation_c*, float, bool, bool) override {
    return AddFakeTrack(1.0f);
  }
  void RetargetTrack(AnimationTrack_c*, HavokSkeleton_c*) override {}
  void StartTrackControl(AnimationTrack_c*, float) override {}
  void StopTrackControl(AnimationTrack_c*) override {}
};

}  // namespace qvl
