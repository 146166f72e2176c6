/*
 * Keeps the world cursor's position and picks the window's mouse cursor to suit the game's state.
 * A move sets the transform and then, unless suppressed, runs the choice, which reads the match,
 * the input controller and the kill-camera flag and passes the chosen file to the hook. Changing
 * the kill-camera state does not itself run the choice, so the window follows at the next
 * UpdateWindowsCursor.
 */
#include "game/presentation/models/CursorSceneComponent.h"

#include "engine/components/TransformComponent.h"
#include "engine/core/thread/TimeHelpers.h"
#include "game/input/InputController.h"
#include "game/match/PresentedMatch.h"

namespace {

// The value a timed move records beside its times.
constexpr std::int32_t kTimedMoveValue = 1350;

constexpr const char* kPointer = "WinCursors/MousePointer.cur";
constexpr const char* kCrossHair = "WinCursors/CrossHair.cur";

// The slide flag counts in mode 0 alone; modes without a case, such as 1 and 5, fall back to the
// cross-hair.
const char* modeCursor(int inputMode, bool slide) {
  switch (inputMode) {
    case 0:
      return slide ? "WinCursors/SlideCursor.cur" : kCrossHair;
    case 2:
      return "WinCursors/Aim.cur";
    case 3:
      return "WinCursors/Check.cur";
    case 4:
      return "WinCursors/Sweep.cur";
    case 6:
      return "WinCursors/Focus.cur";
    default:
      return kCrossHair;
  }
}

}  // namespace

const char* CursorSceneComponent_c::ChooseWindowCursor(bool inMatch, bool pauseMenu,
                                                       bool killCamera, int inputMode,
                                                       bool slide) {
  // The order sets the precedence: the plain pointer wins even while the kill camera is on.
  if (!inMatch || pauseMenu) return kPointer;
  if (killCamera) return "WinCursors/KillCam.cur";
  return modeCursor(inputMode, slide);
}

void CursorSceneComponent_c::SetPosition(float x, float y) {
  if (qvl::TransformComponent_c* transform = GetTransform()) transform->SetPosition({x, y, 0.0f});
  if (!m_suppressWindowsCursor) UpdateWindowsCursor();
}

void CursorSceneComponent_c::UpdateWindowsCursor() {
  const PresentedMatch* match = PresentedMatch::current();
  const InputController_c* input = InputController_c::Instance();
  // Where the input controller shows the standard pointer (over the HUD,
  // in a popup, ...), the world cursor leaves it.
  const bool standard = input != nullptr && input->UsesStandardCursor();
  // The standard pointer is requested through the pause-menu argument, and a missing controller
  // counts as mode 0.
  m_windowCursorFile = ChooseWindowCursor(
      match != nullptr && match->isInMatch(),
      standard || (match != nullptr && match->isInGamePauseShown()), m_killCamera,
      input != nullptr ? input->GetMode() : 0,
      match != nullptr && match->isSlideShown());
  if (s_windowCursorHook) s_windowCursorHook(m_windowCursorFile);
}

void CursorSceneComponent_c::SetKillCameraCursor(bool on, const Colour4& colour) {
  m_killCamera = on;
  if (on) {
    m_colour = colour;
  } else {
    m_sizes[0] = 0.0f;
  }
}

// Only records the move, replacing one already running: 500 ms started at 10000 ends at 10500.
// Without a transform it starts from a default Vec2.
void CursorSceneComponent_c::StartTimedMove(std::int32_t milliseconds) {
  const qvl::TransformComponent_c* transform = GetTransform();
  const std::int32_t now = qvl::getPerformanceTimeMs();
  m_timedMove.start = transform != nullptr
                          ? Vec2{transform->GetPosition().x, transform->GetPosition().y}
                          : Vec2{};
  m_timedMove.startMs = now;
  m_timedMove.endMs = now + milliseconds;
  m_timedMove.value = kTimedMoveValue;
  m_timedMove.running = true;
  m_timedMove.pending = true;
}
