/*
 * Sets two facing rows of five meshes across the arena's middle when the stage loads its content.
 */
#include "tools/vorsk-view/SceneArena.h"

namespace vorsk_view {

bool SceneArena_c::LoadContent(std::string& error) {
  qvl::Mesh_c* red = LoadArenaMesh("red", error);
  qvl::Mesh_c* blue = LoadArenaMesh("blue", error);
  if (!red || !blue) return false;
  for (int i = 0; i < 5; ++i) {
    const float x = -240.0f + 120.0f * static_cast<float>(i);
    // Odd columns stand 30 nearer the middle: z goes -300, -270, -300 here.
    Place(red, x, 0, -300.0f + 30.0f * static_cast<float>(i % 2));
    Place(blue, x + 40.0f, 0, 280.0f - 30.0f * static_cast<float>(i % 2));
  }
  return true;
}

}  // namespace vorsk_view
