// The visual-effects system as a viewer scene runs it: made when none
// exists yet, given the camera basis, the game time and the frame step each
// frame as the game's render view and engine give them, with the test
// effect drawing through an object of the render scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/VfxHandle.h"
#include "tools/vorsk-view/TestEffect.h"

namespace qvl {
class GameObject_c;
class ViewComponent_c;
class VisualEffects_c;
}  // namespace qvl

namespace vorsk_view {

class ViewerEffects_c {
 public:
  ViewerEffects_c() = default;
  // Kills the effect, takes its object out of the render scene and deletes
  // it, and deletes the system when this made it. It goes before the scene
  // deletes its other objects.
  ~ViewerEffects_c();
  ViewerEffects_c(const ViewerEffects_c&) = delete;
  ViewerEffects_c& operator=(const ViewerEffects_c&) = delete;

  // Makes the system when there is none, an object in the render scene for
  // the effect to draw through, and starts the effect in the system. False,
  // with the reason in error, when one of them cannot be made.
  bool Start(std::vector<qvl::Vector3_s> smokeSources, std::vector<TestEffect_c::Tracer_s> tracers,
             std::string& error);
  // The frame at the time in seconds, seen by the camera: the camera basis,
  // then the game time and the step from the last frame, which rebuilds
  // the effect. The first frame builds it as it is at age 0.
  void Update(float time, qvl::ViewComponent_c* camera);

  // The running effect; null once it has ended.
  TestEffect_c* GetEffect() const;

 private:
  std::unique_ptr<qvl::VisualEffects_c> m_ownSystem;
  qvl::GameObject_c* m_object = nullptr;
  qvl::VfxHandle_c m_effect;
  bool m_built = false;
  float m_lastTime = 0.0f;
};

}  // namespace vorsk_view
