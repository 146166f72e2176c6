// CursorSceneComponent_c: the scene component of the world cursor, the one
// object that follows the pointer over the level. Moving it chooses the
// window's mouse cursor for the current input mode, unless that is
// suppressed (while the player's camera control is off).
#pragma once

#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/WorldCursor.h"

class CursorSceneComponent_c : public SceneComponent_c, public WorldCursor_c {
 public:
  using Pool_t = qvl::TComponentPool_c<CursorSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  CursorSceneComponent_c() = default;
  ~CursorSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }

  void SetPosition(float x, float y) override;
  void SetWindowsCursorSuppressed(bool suppressed) override { m_suppressWindowsCursor = suppressed; }
  bool IsWindowsCursorSuppressed() const override { return m_suppressWindowsCursor; }

 private:
  bool m_suppressWindowsCursor = false;
};
