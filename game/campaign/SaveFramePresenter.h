// SaveFramePresenter: draws frames while a blocking save or load runs. No
// window is drawn yet, so it only counts the frames it was asked for.
#pragma once

namespace SaveFramePresenter {

void reset();
void beginFrame(bool draw);
void endFrame(bool draw);
// Frames begun since the last reset.
int frameCount();

}  // namespace SaveFramePresenter
