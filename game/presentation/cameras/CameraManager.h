// CameraManager_c: the graph of camera nodes whose root yields the camera of
// each frame. Cutting to a controller makes its node the root; blending to
// one puts a blend node from the old root to the new node on top. The
// root's description becomes the camera state, which also moves the audio
// listener. Nodes that leave the graph go to free lists and are reused.
#pragma once

#include "engine/core/memory/IList.h"
#include "game/presentation/cameras/CameraDesc.h"
#include "game/presentation/scene/CameraState.h"
#include "game/presentation/cameras/CameraNode.h"

class CameraControllerBase_c;

class CameraManager_c {
 public:
  CameraManager_c();
  // Deletes every node, active or free, unlinking their controllers.
  ~CameraManager_c();
  CameraManager_c(const CameraManager_c&) = delete;
  CameraManager_c& operator=(const CameraManager_c&) = delete;

  // The manager the render view made, or null.
  static CameraManager_c* GetInstance();

  // Cuts to the controller at once.
  void SetController(CameraControllerBase_c* controller);
  // Blends from the current camera to the controller over the seconds.
  void BlendToController(CameraControllerBase_c* controller, float seconds);
  // Once per render-view update.
  void Update(float frameSeconds);
  // Every running blend reaches its end (the next update hands over to its
  // target) and every active softened controller jumps to its targets.
  void Settle();
  // Lets go of the node (and a blend node's children) and puts it on its
  // free list.
  void Recycle(CameraNode_c* node);

  // The aspect of the projection; the screen's when a graphics system is
  // there.
  void SetAspect(float aspect) { m_aspect = aspect; }

  CameraNode_c* GetRoot() const { return m_root; }
  const CameraDesc_s& GetDescription() const { return m_description; }
  const CameraState_s& GetState() const { return m_state; }
  const qvl::Vector3_s& GetListenerVelocity() const { return m_listenerVelocity; }
  int GetActiveControllerNodeCount() const { return m_activeControllers.Count(); }
  int GetActiveBlendNodeCount() const { return m_activeBlends.Count(); }
  int GetFreeControllerNodeCount() const { return m_freeControllers.Count(); }
  int GetFreeBlendNodeCount() const { return m_freeBlends.Count(); }

 private:
  ControllerCameraNode_c* TakeControllerNode(CameraControllerBase_c* controller);
  void BuildState(const CameraDesc_s& description);
  float CurrentAspect() const;
  void FeedListener();

  CameraNode_c* m_root = nullptr;
  qvl::IList_c<ControllerCameraNode_c> m_activeControllers;
  qvl::IList_c<BlendCameraNode_c> m_activeBlends;
  qvl::IList_c<ControllerCameraNode_c> m_freeControllers;
  qvl::IList_c<BlendCameraNode_c> m_freeBlends;
  CameraDesc_s m_description;
  CameraState_s m_state;
  qvl::Vector3_s m_lastListenerPosition;
  qvl::Vector3_s m_listenerVelocity;
  float m_aspect = 16.0f / 9.0f;
};
