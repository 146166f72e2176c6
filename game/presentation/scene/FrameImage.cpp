/*
 * Draws stills of the game scene on demand, either to save the back buffer as an image or to
 * measure what a still costs. Both go through the scene's RenderStill.
 */
#include "game/presentation/scene/FrameImage.h"

#include <chrono>

#include "engine/graphics/GraphicsSystem.h"
#include "game/presentation/scene/GameScene.h"
#include "platform/gfx/BackBufferImage.h"

bool writeFrameImage(float playbackSeconds, const std::string& path, std::string& error) {
  GameScene_c* scene = GameScene_c::GetInstance();
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
  if (!scene || !device) {
    error = "no game scene is drawn";
    return false;
  }
  scene->RenderStill(playbackSeconds);
  return gfx::WriteBackBufferImage(*device, path, error);
}

double timeFrameStills(float playbackSeconds, int count) {
  GameScene_c* scene = GameScene_c::GetInstance();
  if (!scene) return -1.0;
  // A count of 0 or less becomes 1, which also keeps the division at the end away from zero.
  count = count < 1 ? 1 : count;
  // The first still builds what the others only draw again; it is not timed.
  scene->RenderStill(playbackSeconds);
  // A steady clock does not run backwards, so a change of the system time cannot distort the mean.
  const auto start = std::chrono::steady_clock::now();
  for (int still = 0; still < count; ++still) scene->RenderStill(playbackSeconds);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / count;
}
