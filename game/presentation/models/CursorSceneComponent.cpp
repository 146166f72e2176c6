#include "game/presentation/models/CursorSceneComponent.h"

#include "engine/components/TransformComponent.h"

void CursorSceneComponent_c::SetPosition(float x, float y) {
  if (qvl::TransformComponent_c* transform = GetTransform()) transform->SetPosition({x, y, 0.0f});
}
