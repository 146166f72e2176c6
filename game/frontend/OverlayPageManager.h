// OverlayPageManager_c: the second, smaller page manager that runs beside
// the front end's: its pages (the turn notifications) are drawn over
// whatever the front end shows, with a text page renderer of its own. The
// choose-turn page lists the games that wait for the player's turn.
#pragma once

#include "game/ui/FrontEndTextRenderer.h"
#include "game/ui/PageManager.h"

class FrontEndManager_c;

class OverlayPageManager_c : public PageManager_c {
 public:
  explicit OverlayPageManager_c(FrontEndManager_c* frontEnd);
  ~OverlayPageManager_c() override;

  FrontEndManager_c* GetFrontEnd() const { return mFrontEnd; }
  FrontEndTextRenderer_c& GetRenderer() { return mRenderer; }

 private:
  FrontEndManager_c* mFrontEnd;
  FrontEndTextRenderer_c mRenderer;
};
