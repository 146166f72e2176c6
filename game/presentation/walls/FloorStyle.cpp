/*
 * Keeps one walls effect alive through a handle: starting a style kills the effect held before and
 * spawns a new one, and the destructor kills the last.
 */
#include "game/presentation/walls/FloorStyle.h"

#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/walls/WallsEffect.h"

FloorStyle_c::~FloorStyle_c() {
  ReleaseWalls();
}

void FloorStyle_c::ReleaseWalls() {
  // Read before the handle is emptied, because Kill needs the pointer afterwards.
  qvl::VfxInstance_c* effect = m_walls.Get();
  m_walls.Set(nullptr);
  if (effect) effect->Kill();
}

void FloorStyle_c::StartMatchStyle() {
  ReleaseWalls();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view || !qvl::VisualEffects_c::GetInstance()) return;
  const float white[3][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
  view->SpawnEffect(m_walls, new WallsEffect_c(white), 0);
}
