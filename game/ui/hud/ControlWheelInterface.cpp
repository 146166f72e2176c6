/*
 * Passes the wheel movie's segment events to the current action: over and down select a command,
 * press selects and executes it. m_chosenSegment holds the segment under the pointer, -1 for none,
 * and makes Highlight refuse calls while it is set. SetShown starts a countdown that OnUpdate
 * finishes by accepting input, and each update also moves the wheel after the pointer.
 */
#include "game/ui/hud/ControlWheelInterface.h"

#include "engine/core/string/NameHash.h"
#include "engine/input/InputSystem.h"
#include "game/ui/HUDManager.h"
#include "game/ui/UISound.h"

namespace {

constexpr std::uint32_t kSegmentPress = qvl::constHashString("SegmentPress");
constexpr std::uint32_t kSegmentOver = qvl::constHashString("SegmentOver");
constexpr std::uint32_t kSegmentOut = qvl::constHashString("SegmentOut");
constexpr std::uint32_t kSegmentDown = qvl::constHashString("SegmentDown");
constexpr std::uint32_t kPlayAudio = qvl::constHashString("PLAY_AUDIO");
constexpr std::uint32_t kCentrePress = qvl::constHashString("CENTER_PRESS");

int segmentOf(const uikit::Value* args, unsigned count) {
  // An event without arguments gives -1, the value m_chosenSegment uses for none.
  return count > 0 ? static_cast<int>(args[0].ToNumber()) : -1;
}

bool imShowing() { return getHUDManager()->IsShowingIM(); }

}  // namespace

void ControlWheelInterface_c::SetShown(bool shown) {
  SetVisible(shown);
  if (shown) {
    m_inputDelay = kInputDelay;
    return;
  }
  // Stops a countdown still running, which would otherwise turn input on for a hidden wheel.
  m_inputDelay = 0;
  SetAcceptsInput(false);
  SetWheelPosToMouse(true, 0, 0);
}

bool ControlWheelInterface_c::Highlight(unsigned segment) {
  if (m_chosenSegment != -1) return false;
  CallOn("Wheel_Inst", "HighlightSegment", {uikit::Value(segment)});
  PlayEffect("CWCycle");
  return true;
}

void ControlWheelInterface_c::Choose(unsigned segment) {
  // Only the movie and the sound are driven here; m_action is not told.
  CallOn("Wheel_Inst", "ChooseSegment", {uikit::Value(segment)});
  PlayEffect("CWSelect");
}

bool ControlWheelInterface_c::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                             unsigned count) {
  switch (hash) {
    case kSegmentPress:
      if (imShowing()) return true;
      if (m_action) {
        m_action->selectCommand(segmentOf(args, count));
        m_action->executeCommand();
      }
      PlayEffect("CWSelect");
      // Cleared after the press so Highlight works again before the pointer leaves the segment.
      m_chosenSegment = -1;
      return true;
    case kSegmentOver:
      if (imShowing()) return true;
      m_chosenSegment = segmentOf(args, count);
      PlayEffect("CWCycle");
      if (m_action) m_action->selectCommand(m_chosenSegment);
      return true;
    case kSegmentOut:
      if (!imShowing()) m_chosenSegment = -1;
      return true;
    case kSegmentDown:
      if (imShowing()) return true;
      m_chosenSegment = segmentOf(args, count);
      if (m_action) m_action->selectCommand(m_chosenSegment);
      return true;
    case kPlayAudio: OnPlaySoundCallback(args, count); return true;
    case kCentrePress:
      if (m_action) m_action->onConfirmButton();
      return true;
    default: return false;
  }
}

void ControlWheelInterface_c::OnPlaySoundCallback(const uikit::Value* args, unsigned count) {
  if (count > 0 && args[0].IsString()) playUIEffect(qvl::hashString(args[0].GetString().c_str()));
}

void ControlWheelInterface_c::SetupInput() {
  SetMouseInput(true, 0);
  SetTouchInput(true, true, 0);
  SetPadInput(false, false);
  SetKeyboardInput(false);
}

void ControlWheelInterface_c::OnUpdate(float) {
  // Set to 3, it runs 2, 1, 0 and input opens on the third update; at 0 it rests.
  if (m_inputDelay > 0 && --m_inputDelay == 0) SetAcceptsInput(true);
  FollowPointer();
}

void ControlWheelInterface_c::FollowPointer() {
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  const uikit::Movie* movie = GetMovie();
  if (!input || !input->mouse || !movie) return;
  const int x = input->mouse->x;
  const int y = input->mouse->y;
  // m_pointerSeen lets the first reading through even at 0, 0, which equals the initial fields.
  if (m_pointerSeen && x == m_pointerX && y == m_pointerY) return;
  m_pointerSeen = true;
  m_pointerX = x;
  m_pointerY = y;
  const uikit::Viewport& view = movie->GetViewport();
  if (view.width <= 0 || view.height <= 0) return;
  // Pixels become fractions of the view: x 480 in a view 1920 wide gives 0.25.
  SetWheelPosToMouse(false, static_cast<float>(x) / static_cast<float>(view.width),
                     static_cast<float>(y) / static_cast<float>(view.height));
}
