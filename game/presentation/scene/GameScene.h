// GameScene_c: the game scene. It owns the game view and renders a frame
// per time event; without a match a frame is the engine's own overlays.
#pragma once

#include <memory>

#include "engine/core/memory/Singleton.h"
#include "game/presentation/scene/GameRenderView.h"

class GameScene_c : public qvl::TSingleton_c<GameScene_c> {
 public:
  static GameScene_c* GetInstance() { return Instance(); }

  // Makes the game view.
  void Init();
  void Shutdown();
  // One frame: dt and the match time in seconds. When the device may draw,
  // the current recorder gets a cleared frame with the debug menu, the
  // queued 2D quads and text and the debug lines, which is then replayed
  // onto the device (which presents it) before the next recorder is made
  // current.
  void RenderFrame(float dt, float matchTime);
  int GetFrameCount() const { return m_frames; }

 private:
  friend class qvl::TSingleton_c<GameScene_c>;
  GameScene_c() = default;

  std::unique_ptr<GameRenderView_c> m_view;
  int m_frames = 0;
};
