/*
 * Switches a progress screen together with the render view's processing flag, and sends its bar a
 * clamped fraction, so 1.2 arrives as 1 and -0.5 as 0.
 */
#include "game/ui/hud/ProcessingScreenInterface.h"

#include "game/presentation/scene/GameRenderView.h"

void ProcessingScreenInterface_c::SetBarActive(bool active) {
  SetShown(active);
  Call("BarActive", {uikit::Value(active)});
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetProcessing(active);
}

void ProcessingScreenInterface_c::SetLoadBar(float fraction) {
  // A NaN fraction is sent as 0.
  const float clamped = fraction > 1.0f ? 1.0f : fraction >= 0.0f ? fraction : 0.0f;
  Call("SetLoadBar", {uikit::Value(static_cast<double>(clamped))});
}
