/*
 * Works out the overlays' fade from the input controller's record, storing the factor back there.
 */
#include "game/presentation/overlays/OverlayFade.h"

#include "engine/core/thread/TimeHelpers.h"
#include "game/input/InputController.h"

float currentOverlayFade() {
  InputController_c* input = InputController_c::Instance();
  if (input == nullptr) return 1.0f;
  InputController_c::OverlayRecord_s& overlay = input->GetOverlay();
  // The negated test also lets a NaN factor through to be recomputed. 500 ms gives 0.25; 3000 ms
  // stores 1.5, which ends the recomputing and is returned as 1.
  if (!(overlay.fadeFactor >= 1.0f)) {
    const int elapsed = qvl::getPerformanceTimeMs() - overlay.fadeStartMs;
    if (elapsed != 0) overlay.fadeFactor = static_cast<float>(elapsed) / OverlayFade_c::kFadeMilliseconds;
  }
  return overlay.fadeFactor < 1.0f ? overlay.fadeFactor : 1.0f;
}
