// GameScene_c: the game's entry into world presentation. The Game object
// makes and initialises it once the engine's component and graphics systems
// exist: it registers the scene component pools, makes the one game render
// view and hands it to the render scene. Once per time event it updates the
// view (when the Game object is ready) and has the render scene render.
#pragma once

#include <array>
#include <memory>

#include "engine/core/memory/Singleton.h"
#include "game/presentation/scene/GameRenderView.h"

namespace qvl {
class ComponentPool_c;
}  // namespace qvl

class GameScene_c : public qvl::TSingleton_c<GameScene_c> {
 public:
  static constexpr int kPoolCount = 7;
  // The scene component pools in their registration order, which fixes their
  // component type ids, with their first capacities (they grow when full).
  struct PoolSlot_s {
    const char* name;
    int capacity;
  };
  static constexpr PoolSlot_s kPools[kPoolCount] = {
      {"SceneComponent_c", 64},           {"CursorSceneComponent_c", 1},
      {"CharacterSceneComponent_c", 20},  {"PlayerGlowSceneComponent_c", 20},
      {"PlanSceneComponent_c", 64},       {"VisualEffectSceneComponent_c", 64},
      {"WorldSpaceUIComponent_c", 30}};
  // The pool of each slot; their classes live on the floors above the
  // scene, so the game hands them over. A null pool is not registered.
  using Pools_t = std::array<qvl::ComponentPool_c*, kPoolCount>;

  static GameScene_c* GetInstance() { return Instance(); }

  // Registers the pools, makes the view and makes it the render scene's,
  // and loads the scene's font.
  void Init(const Pools_t& pools = {});
  // Destroys the interface layers, releases the font, unloads and deletes
  // the view.
  void Shutdown();
  // One frame: the frame time and the match time in seconds. The view is
  // updated only once the Game object is ready; the render scene always
  // renders (when the device may draw).
  void RenderFrame(float frameSeconds, float playbackSeconds);
  // A still of the match time: a frame of frame time 0 without the
  // cross-fade that hides a jump of the clock, its effects brought to that
  // time, so that it shows the match as it is at that time.
  void RenderStill(float playbackSeconds);
  GameRenderView_c* GetView() const { return m_view.get(); }
  int GetFrameCount() const { return m_frames; }

  // Whether the Game object has finished its initialisation; until then a
  // frame is black with the 2D pass only.
  static void SetGameReady(bool ready) { s_gameReady = ready; }
  static bool IsGameReady() { return s_gameReady; }

 private:
  friend class qvl::TSingleton_c<GameScene_c>;
  GameScene_c() = default;
  ~GameScene_c();
  // The render scene renders, when the device may draw.
  void Render();

  static inline bool s_gameReady = false;
  std::unique_ptr<GameRenderView_c> m_view;
  int m_frames = 0;
};
