/*
 * Ties the intro view to the object's lifetime. The constructor fits a controller to the game
 * zone's box and gives it to the owning cameras, Update sends it to a yaw and a distance, and the
 * destructor puts a top-down controller in its place. In the map preview the controller stays with
 * this object and the owner's camera is left alone until the end.
 */
#include "game/presentation/cameras/IntroCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/config/ConfigSystem.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/ViewCameras.h"

namespace {

constexpr float kTurns = 0.8f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kStartDistance = 1.9f;
constexpr float kEndDistance = 0.6f;

bool inMapPreview() {
  const PresentedMatch* match = PresentedMatch::current();
  return match != nullptr && match->isMapPreviewShown();
}

bool playbackAtIntro() {
  const PresentedMatch* match = PresentedMatch::current();
  return match != nullptr && match->isPlaybackAtIntro();
}

}  // namespace

IntroCamera_c::IntroCamera_c(ViewCameras_c& owner)
    : m_owner(owner),
      m_bounds({1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}),
      m_ownController(std::make_unique<CameraController_c>()),
      m_controller(m_ownController.get()) {
  Activate();
  if (const PresentedMatch* match = PresentedMatch::current()) match->getGameZoneBox(m_bounds);
  const qvl::Vector3_s& lo = m_bounds.m_min;
  const qvl::Vector3_s& hi = m_bounds.m_max;
  const qvl::Vector3_s half{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  // For a box of 600 x 80 x 800 the half-extents are 300, 40 and 400, so the radius is about 502
  // and the start distance 1.9 times that, about 953.
  m_radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
  const qvl::Vector3_s centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  m_controller->SetTarget(centre, false, true);
  m_controller->SetDistance(kStartDistance * m_radius);
  m_controller->SetYaw(0.0f, false);
  m_controller->SetPitch(0.2f, false);
  m_controller->SetNearFar(200.0f, 0.0f);
  // release() gives up ownership, but m_controller still points at the same object, so the calls
  // below go on setting it up.
  if (!inMapPreview()) m_owner.SetController(m_ownController.release());
  m_controller->SetRates(3.0f, 3.0f, 0.4f);
  m_controller->SetDistance(kStartDistance * m_radius);
  // Registered for the settings; the spin ends with the first update.
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance())
    config->GetBool("InfiniteSpin", "Game/IntroCam", false, true, true);
  if (playbackAtIntro()) PresentedMatch::current()->pause();
}

IntroCamera_c::~IntroCamera_c() {
  // GameCameras_c takes ownership in either call and deletes the controller it held, so
  // m_controller must not be used after this.
  auto* topDown = new TopDownCameraController_c();
  if (inMapPreview())
    m_owner.SetController(topDown);
  else
    m_owner.BlendToController(topDown, 1.0f);
  if (playbackAtIntro()) {
    PresentedMatch* match = PresentedMatch::current();
    match->setIntroDone();
    match->goToTime(0.0f);
    match->play();
  }
}

void IntroCamera_c::Update(float frameSeconds, float /*playbackStep*/) {
  m_elapsed += frameSeconds;
  const float t = std::clamp(m_elapsed / kSpinSeconds, 0.0f, 1.0f);
  // A camera switch may have replaced (and deleted) the controller.
  if (m_ownController || m_owner.GetController() == m_controller) {
    // A first frame of 0.045 s gives t = 0.01, so the yaw goes to about 0.05 radians and the
    // distance to 1.887 radii. The test above compares addresses only, so it does not touch a
    // deleted controller.
    m_controller->SetYaw(t * kTurns * kTwoPi, false);
    m_controller->SetDistance(kStartDistance * m_radius +
                              (kEndDistance * m_radius - kStartDistance * m_radius) * t);
  }
  m_finished = true;
  Deactivate();
}
