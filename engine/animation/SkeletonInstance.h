// qvl::SkeletonInstance_c: the animation state of one object. It owns every
// node of the object's animation graph (a node's id is its index in the
// node list), runs the graph each frame, collects the frame's clip events
// and root motion, keeps the switches and weights of the pose controls and
// the bones' matrices, and saves and restores its playback as a
// little-endian stream. The kit's instance binds a skeleton and samples.
#pragma once

#include <cstdint>

#include "engine/animation/AnimationNode.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class Animation_c;
class AnimationBlendTree_c;
class AnimationStateMachine_c;
class AnimationTrack_c;
class AnimationTransition_c;
class HavokSkeleton_c;
class Skeleton_c;

class SkeletonInstance_c {
 public:
  SkeletonInstance_c();
  SkeletonInstance_c(const SkeletonInstance_c&) = delete;
  SkeletonInstance_c& operator=(const SkeletonInstance_c&) = delete;
  virtual ~SkeletonInstance_c();

  virtual void BindSkeleton(Skeleton_c* skeleton) = 0;
  virtual void SetupLegIk() = 0;
  virtual void SetLegIkEnabled(bool enabled) { m_legIkEnabled = enabled; }
  virtual void SetupSpineBones() = 0;
  virtual void SetupHeadBone() = 0;
  virtual void SetupArmIk() = 0;
  virtual void SetupRifleBones() = 0;
  virtual void SetupSightAlignment(const Vector4_s& eyeOffset, const Vector4_s& sightOffset) = 0;
  // Stops the graph and deletes every node.
  virtual void ClearGraph();
  // Deletes the pooled transitions, the last nodes of the list.
  virtual void RemoveTransitions();
  // Ends playback, keeping the graph; empties the frame's events and motion.
  virtual void Stop();
  virtual bool RebuildPlayback() = 0;
  // Runs the graph, rebuilds the blending flags, collects the frame's
  // events and motion and moves the pose-control weights. Nothing before
  // SetRoot.
  virtual void Update(float dt);
  virtual void ApplyPose(float dt) = 0;
  virtual void UpdateBoneMatrices() = 0;
  virtual AnimationTrack_c* AddTrack(Animation_c* clip, float phaseOffset, bool looping,
                                     bool extractMotion) = 0;
  virtual void RetargetTrack(AnimationTrack_c* track, HavokSkeleton_c* source) = 0;
  virtual void StartTrackControl(AnimationTrack_c* track, float localTime) = 0;
  virtual void StopTrackControl(AnimationTrack_c* track) = 0;

  // Graph building; each new node's id is the node count before it.
  AnimationStateMachine_c* AddStateMachine();
  AnimationBlendTree_c* AddBlendTree(const Vector_c<AnimationNode_c*>& children, int syncMode,
                                     bool wrap);
  AnimationBlendTree_c* AddBlendTree(const Vector_c<AnimationNode_c*>& children,
                                     const Vector_c<float>& thresholds, int syncMode, bool wrap);
  // Makes the node the root and starts it at phase 0, weight 1, speed 1.
  void SetRoot(AnimationNode_c* node);
  // The first pooled transition that is not playing, or a new one.
  AnimationTransition_c* GetFreeTransition();
  AnimationNode_c* FindNode(std::int32_t id) const;

  // Control by node id. An id outside the graph (or of the wrong kind of
  // node) makes the queries answer false or 0 and the setters do nothing.
  void SetStateMachineValue(std::int32_t node, float value);
  float GetStateMachineValue(std::int32_t node) const;
  // Cross-fades the machine into one of its states.
  void RequestStateMachineTransition(std::int32_t machine, std::int32_t target, float duration,
                                     float startPhase);
  bool IsStateMachineActive(std::int32_t node) const;
  // Playing and not on its way out.
  bool IsStateMachineLocked(std::int32_t node) const;
  // Playing and fully faded in.
  bool IsStateMachineRunning(std::int32_t node) const;
  bool IsStateMachineBlendingIn(std::int32_t node) const;
  // Nothing before SetRoot.
  void SetRootSpeed(float speed);
  // The point in model space, moved by the bone's model matrix; the point
  // itself for a bone outside the skeleton.
  Vector3_s TransformPoint(int bone, const Vector3_s& point) const;

  // The playback state, little-endian. Writes nothing and answers false
  // before SetRoot.
  bool WriteState(BinaryWriter_c* writer) const;
  // Restores a state written by a graph built with the same node ids. On a
  // short, corrupt or foreign stream it answers false and leaves the
  // instance stopped, with no transitions and every node inactive.
  bool ReadState(BinaryReader_c* reader);

  AnimationNode_c* GetRoot() const { return m_root; }
  int GetNodeCount() const { return m_nodes.Count(); }
  int GetTransitionCount() const { return m_transitions.Count(); }
  const Vector_c<AnimationFrameEvent_s>& GetEvents() const { return m_events; }
  const Vector3_s& GetMotionTranslation() const { return m_motionTranslation; }
  float GetMotionRotation() const { return m_motionRotation; }
  const Vector_c<Matrix44_s>& GetModelMatrices() const { return m_modelMatrices; }
  const Vector_c<Matrix44_s>& GetSkinMatrices() const { return m_skinMatrices; }
  Skeleton_c* GetSkeleton() const { return m_skeleton; }

  // Pose-control switches and targets set by game code; each weight moves
  // towards 1 while its switch is on and towards 0 while it is off.
  bool m_legIkEnabled = false;
  float m_legIkWeight = 0.0f;
  bool m_bodyAimEnabled = false;
  std::int32_t m_spine1Bone = -1;
  std::int32_t m_spine2Bone = -1;
  std::int32_t m_spine3Bone = -1;
  std::int32_t m_neckBone = -1;
  std::int32_t m_rightForearmBone = -1;
  std::int32_t m_rightHandBone = -1;
  std::int32_t m_weaponBone = -1;
  std::int32_t m_pelvisBone = -1;
  std::int32_t m_leftUpperArmBone = -1;
  Vector3_s m_aimDirection{0.0f, 0.0f, 1.0f};
  float m_bodyAimWeight = 0.0f;
  bool m_headLookEnabled = false;
  std::int32_t m_headBone = -1;
  Vector3_s m_lookTarget{0.0f, 0.0f, 1.0f};
  float m_headLookWeight = 0.0f;
  bool m_supportHandEnabled = false;
  std::int32_t m_supportHandBone = -1;
  std::int32_t m_supportWeaponBone = -1;
  Vector3_s m_supportHandOffset;
  bool m_supportHandAltGrip = false;
  float m_supportHandWeight = 0.0f;
  bool m_armIkEnabled = false;
  float m_armIkWeight = 0.0f;
  bool m_recoilEnabled = false;
  float m_recoilKick = 0.0f;
  float m_recoilWeight = 0.0f;
  bool m_sightAlignEnabled = false;
  float m_sightAlignWeight = 0.0f;
  std::int32_t m_sightHeadBone = -1;
  std::int32_t m_sightWeaponBone = -1;
  Vector3_s m_eyeOffset;
  Vector3_s m_sightOffset;
  bool m_weaponShiftEnabled = false;
  float m_weaponShiftWeight = 0.0f;
  bool m_bodyShiftEnabled = false;
  float m_bodyShiftWeight = 0.0f;
  // Chooses the slower release of the weapon-shift and body-shift weights.
  bool m_slowRelease = true;

 protected:
  // The node when the id is in the list, else null.
  AnimationNode_c* NodeAt(std::int32_t id) const;
  // Appends the node; it becomes the instance's.
  void AppendNode(AnimationNode_c* node) { m_nodes.PushBack(node); }
  // Every node reachable from the root plays something that exists and
  // the playing graph has no loop.
  bool IsPlayableGraph() const;
  // Leaves the instance stopped and every node inactive after a failed read.
  void DiscardReadState();

  Skeleton_c* m_skeleton = nullptr;
  Vector_c<Matrix44_s> m_modelMatrices;
  Vector_c<Matrix44_s> m_skinMatrices;
  Vector_c<AnimationNode_c*> m_nodes;
  Vector_c<AnimationNode_c*> m_transitions;
  AnimationNode_c* m_root = nullptr;
  Vector_c<AnimationFrameEvent_s> m_events;
  Vector3_s m_motionTranslation;
  float m_motionRotation = 0.0f;

 private:
  void MoveControlWeights();
};

}  // namespace qvl
