// CursorSceneComponent_c: the scene component of the world cursor, the one
// object that follows the pointer over the level. Moving it chooses the
// window's mouse cursor for the current input mode, unless that is
// suppressed (while the player's camera control is off). The input and
// turn-flow modes switch it to the kill-camera cursor in a unit's colour and
// start its timed moves.
#pragma once

#include <cstdint>

#include "game/encounter/PlaneTypes.h"
#include "game/presentation/scene/SceneComponent.h"
#include "game/presentation/scene/WorldCursor.h"

class CursorSceneComponent_c : public SceneComponent_c, public WorldCursor_c {
 public:
  using Pool_t = qvl::TComponentPool_c<CursorSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  // The window's cursor operation (the Game object's), given at start-up;
  // without it the choice is only recorded.
  using WindowCursorHook_t = void (*)(const char* file);
  static void SetWindowCursorHook(WindowCursorHook_t hook) { s_windowCursorHook = hook; }

  // The window cursor file for the state: the mouse pointer outside a match
  // or under the pause menu, then the kill-camera cursor, then the input
  // mode's cursor (the slide cursor in mode 0 while the slide flag is set).
  static const char* ChooseWindowCursor(bool inMatch, bool pauseMenu, bool killCamera,
                                        int inputMode, bool slide);

  CursorSceneComponent_c() = default;
  ~CursorSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }

  // The cursor's transform moves to (x, y, 0); unless suppressed, the
  // window cursor follows.
  void SetPosition(float x, float y) override;
  void SetWindowsCursorSuppressed(bool suppressed) override { m_suppressWindowsCursor = suppressed; }
  bool IsWindowsCursorSuppressed() const override { return m_suppressWindowsCursor; }
  // Chooses the window cursor from the match, the kill-camera flag and the
  // input mode, and hands it to the window.
  void UpdateWindowsCursor();
  // The file last handed to the window, or null before the first choice.
  const char* GetWindowCursorFile() const { return m_windowCursorFile; }

  // On: the kill-camera cursor in the colour; off: the plain cursors, and
  // the first size back to 0.
  void SetKillCameraCursor(bool on, const Colour4& colour);
  bool IsKillCameraCursor() const { return m_killCamera; }
  const Colour4& GetColour() const { return m_colour; }
  const float* GetSizes() const { return m_sizes; }

  // Records a move over the milliseconds from the cursor's point now.
  void StartTimedMove(std::int32_t milliseconds);
  void StopTimedMove() override {
    m_timedMove.running = false;
    m_timedMove.pending = false;
  }
  struct TimedMove_s {
    Vec2 start;
    std::int32_t startMs = 0;
    std::int32_t endMs = 0;
    std::int32_t value = 0;
    bool running = false;
    bool pending = false;
  };
  const TimedMove_s& GetTimedMove() const { return m_timedMove; }

 private:
  static inline WindowCursorHook_t s_windowCursorHook = nullptr;

  bool m_suppressWindowsCursor = false;
  bool m_killCamera = false;
  Colour4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_sizes[6] = {0.0f, 1.0f, 1.0f, 1.2f, 1.2f, 0.04f};
  TimedMove_s m_timedMove;
  const char* m_windowCursorFile = nullptr;
};
