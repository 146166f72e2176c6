/*
 * Holds the one attached view, which also serves as the wall edge sink; attaching another replaces
 * it in both roles.
 */
#include "game/match/MatchPresentation.h"

namespace {

MatchPresentation* g_presentation = nullptr;

}  // namespace

MatchPresentation* MatchPresentation::attached() {
  return g_presentation;
}

void MatchPresentation::attach(MatchPresentation* presentation) {
  g_presentation = presentation;
  WallEdgeSink::attach(presentation);
}

// If A is attached, then B, a late detach of A changes nothing and B stays.
void MatchPresentation::detach(MatchPresentation* presentation) {
  if (g_presentation != presentation) return;
  g_presentation = nullptr;
  WallEdgeSink::detach(presentation);
}

Vec2 MatchPresentation::groundPointUnder(float screenX, float screenY) {
  if (g_presentation == nullptr) return Vec2{screenX, screenY};
  return g_presentation->screenToWorld(screenX, screenY);
}
