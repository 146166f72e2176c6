/*
 * Keeps one process-wide count of begun frames: beginFrame raises it, reset zeroes it, and the
 * draw flags are ignored.
 */
#include "game/campaign/SaveFramePresenter.h"

namespace {

int g_frames = 0;

}  // namespace

namespace SaveFramePresenter {

void reset() {
  g_frames = 0;
}

void beginFrame(bool) {
  ++g_frames;
}

void endFrame(bool) {}

int frameCount() {
  return g_frames;
}

}  // namespace SaveFramePresenter
