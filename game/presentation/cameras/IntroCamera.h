// IntroCamera_c: the camera of a match's start. It drives a softened
// controller aimed at the middle of the game zone from far away, turning
// round it and coming nearer, and hands over to the top-down camera when it
// ends. Its first update finishes it (the softened values go on easing
// toward where that update sent them until it is ended); a skip does too.
#pragma once

#include <memory>

#include "engine/components/Updatable.h"
#include "engine/core/math/Aabb.h"
#include "game/presentation/cameras/CameraController.h"

class ViewCameras_c;

class IntroCamera_c final : public qvl::Updatable_c {
 public:
  static constexpr float kSpinSeconds = 4.5f;

  // Aims at the game zone's box and, unless the map preview shows, makes
  // its controller the camera at once (the cameras own it then). Pauses a
  // playback that waits for the intro.
  explicit IntroCamera_c(ViewCameras_c& owner);
  // The top-down camera takes over: cut to in the map preview, else blended
  // to over 1 s. A playback that waited for the intro starts from 0.
  ~IntroCamera_c() override;
  IntroCamera_c(const IntroCamera_c&) = delete;
  IntroCamera_c& operator=(const IntroCamera_c&) = delete;

  void Update(float frameSeconds, float playbackStep) override;
  void Skip() { m_finished = true; }
  bool IsFinished() const { return m_finished; }
  // The length of the box's half-extent.
  float GetRadius() const { return m_radius; }
  // The controller it drives (the cameras' once it became the camera).
  CameraController_c* GetController() const { return m_controller; }

 private:
  ViewCameras_c& m_owner;
  qvl::Aabb_c m_bounds;
  float m_radius = 0.0f;
  // Owned until it becomes the camera; the cameras own it then.
  std::unique_ptr<CameraController_c> m_ownController;
  CameraController_c* m_controller = nullptr;
  float m_elapsed = 0.0f;
  bool m_finished = false;
};
