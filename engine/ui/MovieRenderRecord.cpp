/*
 * Loads a movie and draws it in two stages. Draw captures the movie, has the kit's renderer turn
 * the capture into batches whose numbers are appended to this record, and then replays those
 * numbers. LoadMovie must succeed first, and without the UI system's renderers Draw stops after
 * the capture.
 */
#include "engine/ui/MovieRenderRecord.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/ui/ScaleformSystem.h"

namespace qvl {

bool MovieRenderRecord::LoadMovie(const char* path, QVLScaleformInterface_c* owner) {
  ScaleformSystem_c* ui = ScaleformSystem_c::GetInstance();
  uikit::Loader* loader = ui ? ui->GetLoader() : nullptr;
  if (!path || !loader) return false;
  const bool mounted = ui->MountMoviePack(path);
  bool loaded = false;
  // The wait flags ask for a finished load, since a pack mounted above is unmounted before this
  // function returns.
  definition = loader->CreateMovie(path, uikit::Loader::kLoadWaitCompletion |
                                             uikit::Loader::kLoadWaitFrame1 |
                                             uikit::Loader::kLoadOrdinary);
  if (definition) movie = definition->CreateInstance(false);
  if (definition && movie) {
    movie->SetUserData(owner);
    movie->SetMouseCursorCount(1);
    movie->SetControllerCount(1);
    UpdateViewport();
    display = movie->GetDisplayHandle();
    movie->SetBackgroundAlpha(0);
    movie->SetViewScaleMode(uikit::ScaleMode::kExactFit);
    movie->SetViewAlignment(4);
    if (edgeAntiAliasingOff) movie->SetEdgeAntiAliasing(false);
    movie->Advance(0, true);
    recordedBatches.clear();
    loaded = true;
  }
  if (mounted) ui->UnmountMoviePack(path);
  return loaded;
}

void MovieRenderRecord::UpdateViewport() {
  if (!definition || !movie) return;
  int width = static_cast<int>(definition->GetWidth());
  int height = static_cast<int>(definition->GetHeight());
  // A 1280 x 720 stage on a 1920 x 1080 screen gets a 1920 x 1080 viewport, or 1280 x 720 in world
  // space. Without a graphics system the stage size stays.
  if (!worldSpace) {
    if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) {
      width = graphics->GetScreenWidth();
      height = graphics->GetScreenHeight();
    }
  }
  uikit::Viewport viewport;
  viewport.bufferWidth = viewport.width = width;
  viewport.bufferHeight = viewport.height = height;
  movie->SetViewport(viewport);
}

void MovieRenderRecord::Advance(float seconds) {
  if (movie) movie->Advance(seconds, false);
}

void MovieRenderRecord::Draw() {
  if (!movie) return;
  movie->Capture();
  ScaleformSystem_c* ui = ScaleformSystem_c::GetInstance();
  QVLGFx_HAL_c* renderer = ui ? ui->GetRenderer() : nullptr;
  uikit::Renderer2D* kitRenderer = ui ? ui->GetRenderer2D() : nullptr;
  if (!renderer || !kitRenderer || !display) return;
  // Every capture yields a frame, so the batches replayed are always this
  // frame's.
  if (display->HasNewCapture()) {
    // The old numbers go before Display, which leads to new ones being appended; if kept, they
    // could point at batches the renderer has since reused.
    recordedBatches.clear();
    renderer->BeginMovieRender(*this);
    kitRenderer->Display(*display);
    renderer->EndMovieRender();
  }
  renderer->DrawRecordedBatches(*this);
}

}  // namespace qvl
