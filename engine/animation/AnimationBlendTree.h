// qvl::AnimationBlendTree_c: children laid out along a blend parameter,
// optionally in a circle. It plays the two children around the parameter,
// cross-weighted linearly, and can keep them in step by their cycle
// durations or by their next sync marker.
#pragma once

#include "engine/animation/AnimationNode.h"

namespace qvl {

class AnimationBlendTree_c : public AnimationNode_c {
 public:
  enum SyncMode_e { SYNC_NONE = 0, SYNC_DURATION = 1, SYNC_MARKERS = 2 };

  struct Entry_s {
    AnimationNode_c* m_node = nullptr;
    float m_threshold = 0.0f;
  };

  explicit AnimationBlendTree_c(std::int32_t id) : AnimationNode_c(id) {}

  // Adds the children in order with their thresholds (1 where a threshold
  // is missing); with wrap the first child follows the last once more.
  // Children without a parent get this tree as theirs.
  void AddChildren(const Vector_c<AnimationNode_c*>& children, const Vector_c<float>& thresholds,
                   int syncMode, bool wrap);
  // The same with thresholds spread evenly over [0, 1] ([0, 1) with wrap).
  void AddChildrenEvenly(const Vector_c<AnimationNode_c*>& children, int syncMode, bool wrap);

  int GetNodeType() const override { return kBlendTree; }
  void Activate(float syncPhase) override;
  void Deactivate() override;
  void Update(float dt) override;
  void SetSpeed(float speed) override;
  float GetSpeed() const override { return m_speed * m_rate; }
  float GetLocalTime() const override { return m_time; }
  void SetLocalTime(float /*time*/) override {}
  // Keeps the weight; the children get their shares at the next selection.
  void SetWeight(float weight) override { m_weight = weight; }
  float GetWeight() const override { return m_weight; }
  float LocalTimeToPhase(float t) const override;
  float GetSyncPhase() const override { return m_phase; }
  float PhaseToLocalTime(float p) const override;
  float TimeToPhase(float p) const override;
  int GetSyncMarkerCount() const override;
  float GetDuration() const override;
  void SetFlagsRecursive(std::uint8_t flags) override;
  void CollectEvents(float dt, Vector_c<AnimationFrameEvent_s>* out) override;
  void AccumulateMotion(float dt, Vector3_s* translation, float* rotation) override;
  void WriteState(BinaryWriter_c* writer) const override;
  bool ReadState(BinaryReader_c* reader, SkeletonInstance_c* instance) override;
  void ResetState() override;

  void SetParameter(float value) { m_parameter = value; }
  float GetParameter() const { return m_parameter; }
  float GetAlpha() const { return m_alpha; }
  int GetLower() const { return m_lower; }
  int GetUpper() const { return m_upper; }
  float GetFactorLower() const { return m_factorLower; }
  float GetFactorUpper() const { return m_factorUpper; }
  const Vector_c<Entry_s>& GetEntries() const { return m_entries; }

 private:
  // Picks the pair around the parameter, stops the children that leave it,
  // starts those that enter it at the tree's phase and shares the weight.
  void SelectChildren();
  AnimationNode_c* Lower() const { return m_entries[m_lower].m_node; }
  AnimationNode_c* Upper() const { return m_entries[m_upper].m_node; }
  // Both playing indices name entries (false for a tree without any).
  bool HasPair() const {
    return m_lower >= 0 && m_upper >= 0 && m_lower < m_entries.Count() &&
           m_upper < m_entries.Count();
  }

  Vector_c<Entry_s> m_entries;
  int m_syncMode = SYNC_NONE;
  float m_weight = 1.0f;
  float m_parameter = 0.0f;
  float m_alpha = 0.0f;
  bool m_wrap = false;
  int m_lower = 0;
  int m_upper = 1;
  float m_phase = 0.0f;
  float m_time = 0.0f;
  float m_speed = 1.0f;
  float m_factorLower = 1.0f;
  float m_factorUpper = 1.0f;
};

// The time between two children's times, each taken as a fraction of its
// duration and interpolated on the circle.
float blendNodeTimes(float timeA, const AnimationNode_c* a, float timeB, const AnimationNode_c* b,
                     float alpha);
// The phase between two children's phases, interpolated on the circle of
// the first one's markers.
float blendNodePhases(float phaseA, const AnimationNode_c* a, float phaseB,
                      const AnimationNode_c* b, float alpha);

}  // namespace qvl
