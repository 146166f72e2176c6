#include "game/presentation/scene/FrameImage.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/graphics/GraphicsSystem.h"
#include "game/presentation/scene/GameScene.h"
#include "platform/gfx/BackBufferReadBack.h"
#include "platform/gfx/ImageEncoder.h"

bool writeFrameImage(float playbackSeconds, const std::string& path, std::string& error) {
  GameScene_c* scene = GameScene_c::GetInstance();
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
  if (!scene || !device) {
    error = "no game scene is drawn";
    return false;
  }
  scene->RenderStill(playbackSeconds);
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
  if (!gfx::ReadBackBuffer(*device, width, height, bgra)) {
    error = "the frame cannot be read back from this graphics device";
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!gfx::EncodePng(width, height, bgra.data(), png, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot be written";
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written) {
    error = "cannot be written";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

double timeFrameStills(float playbackSeconds, int count) {
  GameScene_c* scene = GameScene_c::GetInstance();
  if (!scene) return -1.0;
  count = count < 1 ? 1 : count;
  // The first still builds what the others only draw again; it is not timed.
  scene->RenderStill(playbackSeconds);
  const auto start = std::chrono::steady_clock::now();
  for (int still = 0; still < count; ++still) scene->RenderStill(playbackSeconds);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / count;
}
