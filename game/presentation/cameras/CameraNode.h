// The nodes of the camera manager's graph: a controller node asks one
// controller for its description each frame; a blend node blends two nodes
// over a fixed time with a smootherstep curve. The manager owns the nodes
// and keeps unused ones on free lists.
#pragma once

#include "engine/core/memory/IList.h"
#include "game/presentation/cameras/CameraDesc.h"

class CameraControllerBase_c;
class CameraManager_c;

class CameraNode_c : public qvl::IListNode_c {
 public:
  // The description of this frame.
  virtual const CameraDesc_s& GetDescription() = 0;
  virtual bool IsBlend() const = 0;
  virtual bool IsFinished() const = 0;
  // Once per manager update, from the root down.
  virtual void Update(CameraManager_c& /*manager*/) {}
  // The node that takes over once this one has finished; it is no longer
  // this node's. Null for a controller node.
  virtual CameraNode_c* TakeSuccessor() { return nullptr; }
  // Lets go of what the node uses before it is recycled.
  virtual void Release(CameraManager_c& manager) = 0;
};

class ControllerCameraNode_c : public CameraNode_c {
 public:
  ~ControllerCameraNode_c() override { UnlinkController(); }

  const CameraDesc_s& GetDescription() override { return m_description; }
  bool IsBlend() const override { return false; }
  bool IsFinished() const override { return false; }
  void Release(CameraManager_c& /*manager*/) override { UnlinkController(); }

  // Links the node and the controller both ways; a controller used by
  // another node is unlinked from it first.
  void LinkController(CameraControllerBase_c* controller);
  // Both sides forget the link; the description stays as it was last.
  void UnlinkController();
  CameraControllerBase_c* GetController() const { return m_controller; }
  CameraDesc_s& Description() { return m_description; }

 private:
  CameraDesc_s m_description;
  CameraControllerBase_c* m_controller = nullptr;
};

class BlendCameraNode_c : public CameraNode_c {
 public:
  // Smootherstep of t in [0, 1]: t^3 (t (6t - 15) + 10).
  static float Ease(float t);

  // The source's description moved toward the target's by the eased time.
  const CameraDesc_s& GetDescription() override;
  bool IsBlend() const override { return true; }
  bool IsFinished() const override { return m_duration <= m_elapsed; }
  // Updates both children, replacing a finished child by its successor.
  void Update(CameraManager_c& manager) override;
  CameraNode_c* TakeSuccessor() override;
  // Recycles both children.
  void Release(CameraManager_c& manager) override;

  void Start(CameraNode_c* source, CameraNode_c* target, float seconds);
  void Advance(float seconds) { m_elapsed += seconds; }
  CameraNode_c* GetSource() const { return m_source; }
  CameraNode_c* GetTarget() const { return m_target; }
  float GetElapsed() const { return m_elapsed; }
  float GetDuration() const { return m_duration; }

 private:
  CameraNode_c* UpdateChild(CameraManager_c& manager, CameraNode_c* child);

  CameraDesc_s m_description;
  CameraNode_c* m_source = nullptr;
  CameraNode_c* m_target = nullptr;
  float m_duration = 0.0f;
  float m_elapsed = 0.0f;
};
