// MovieRenderRecord: what a UI interface keeps of its movie: the
// definition, the instance and the display handle its frames are drawn
// through, whether it is drawn into the 3D scene at its own size, whether
// edge anti-aliasing is off, and the renderer's batches recorded for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/Frame.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Movie.h"

namespace qvl {

class QVLScaleformInterface_c;

struct MovieRenderRecord {
  std::shared_ptr<uikit::MovieDef> definition;
  std::shared_ptr<uikit::Movie> movie;
  std::shared_ptr<uikit::DisplayHandle> display;
  bool worldSpace = false;
  bool edgeAntiAliasingOff = false;
  std::vector<std::int32_t> recordedBatches;

  // Loads the movie of the path with the owner as its user data; false when
  // there is no UI system, no path, or the kit has no movie there.
  bool LoadMovie(const char* path, QVLScaleformInterface_c* owner);
  // The viewport: the back buffer, or the stage's own size in world space.
  void UpdateViewport();
  void Advance(float seconds);
  // Captures the movie's frame, records its batches through the UI
  // system's renderer and replays them; every drawn movie is captured each
  // frame, so a still one is drawn like a changing one.
  void Draw();
  void AppendBatch(std::int32_t batch) { recordedBatches.push_back(batch); }
};

}  // namespace qvl
