/*
 * Sets up the overlay's text renderer and registers its two pages, then closes them when the
 * manager goes.
 */
#include "game/frontend/OverlayPageManager.h"

#include "game/frontend/pages/ChooseTurnPage.h"
#include "game/frontend/pages/TurnNotificationsPage.h"

namespace {

constexpr const char* kFontName = "Textures/Arial_11.fnt";
constexpr int kFrontEndInputGroup = 1;

}  // namespace

OverlayPageManager_c::OverlayPageManager_c(FrontEndManager_c* frontEnd) : mFrontEnd(frontEnd) {
  mRenderer.SetFont(kFontName, kFrontEndInputGroup);
  registerTurnNotificationsPage(*this);
  registerChooseTurnPage(*this);
}

// The renderer is destroyed before the base class, so closing the pages there would be too late.
OverlayPageManager_c::~OverlayPageManager_c() {
  // The pages go while the renderer still exists.
  ClosePages();
}
