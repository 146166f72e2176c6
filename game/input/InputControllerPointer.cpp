// The controller's pointer: mouse and touch presses, drags and releases for
// the current mode, the pad and keyboard click at the view cursor, grab
// panning with the right button, the pad mouse moved by the left stick with
// its acceleration curve, panning by the right stick, the arrow keys and the
// screen edge, and the hover reports of every move.
#include <algorithm>
#include <cmath>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/input/InputInformation.h"
#include "game/input/InMatchActions.h"
#include "game/input/InputController.h"

namespace {

// Two presses pair up as a double press when they come at most 350 ms and 40 pixels apart; the
// distance limits here are squared so that no square root is needed.
constexpr std::uint32_t kDoublePressMs = 350;
constexpr float kDoublePressDistanceSquared = 1600.0f;
// A last press stored at (-100, -100) lies more than 40 pixels from any point on the screen, so no
// later press can pair with it.
constexpr float kFarPress = -100.0f;
constexpr std::uint32_t kDragAfterPressMs = 50;
constexpr float kPointerEdgeMargin = 32.0f;
constexpr float kPadEdgeMargin = 20.0f;
constexpr float kMouseEdgeLimit = 50.0f;
constexpr float kHoverDistanceSquared = 1.0f;
constexpr float kRightClickDistanceSquared = 4.0f;
constexpr const char* kPadMouseGroup = "PadMouse";

// One tunable of the pad mouse: its name in the config group, its default, its range and its step.
// PadMouseSetting picks the rows by index, so their order is part of the contract: 0 dead zone, 1
// sensitivity, 2 acceleration zone, 3 acceleration, 4 top speed.
struct PadMouseSetting_s {
  const char* name;
  float value, low, high, step;
};
// The acceleration zone records the range its default lies in, so that the
// default holds.
constexpr PadMouseSetting_s kPadMouseSettings[] = {
    {"Dead Zone", 0.2f, 0.0f, 0.5f, 0.01f},
    {"Sensitivity/speed", 250.0f, 100.0f, 1000.0f, 10.0f},
    {"Acceleration Zone", 0.5f, 0.0f, 1.0f, 0.01f},
    {"Acceleration", 2.0f, 0.0f, 10.0f, 0.1f},
    {"Top speed", 4.0f, 0.1f, 10.0f, 0.1f},
};

// A variable that is not a float is read as an integer and converted; a null one yields the
// fallback.
float settingValue(const qvl::ConfigVar_c* variable, float fallback) {
  if (variable == nullptr) return fallback;
  return variable->GetType() == qvl::CONFIGVAR_FLOAT ? variable->GetFloat()
                                                     : static_cast<float>(variable->GetInt());
}

}  // namespace

// Looks up each setting's config variable once and keeps the pointer. A slot stays null without a
// config system or variable, and PadMouseSetting then answers with the table's default.
void InputController_c::ReadPadMouseSettings() {
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  for (int i = 0; i < kPadMouseSettingCount; ++i) {
    const PadMouseSetting_s& setting = kPadMouseSettings[i];
    m_padMouseSettings[i] = nullptr;
    if (config == nullptr) continue;
    qvl::ConfigVar_c* variable =
        config->GetFloat(setting.name, kPadMouseGroup, setting.value, true, true);
    if (variable == nullptr) continue;
    // The range and step are float properties, so a variable of another type is kept without them.
    if (variable->GetType() == qvl::CONFIGVAR_FLOAT) {
      variable->SetFloatRange(setting.low, setting.high);
      variable->SetFloatStep(setting.step);
    }
    m_padMouseSettings[i] = variable;
  }
}

// Reads the variable on every call, so a changed setting takes effect on the next frame without
// another lookup.
float InputController_c::PadMouseSetting(int index) const {
  return settingValue(m_padMouseSettings[index], kPadMouseSettings[index].value);
}

// Turns one stick axis into a cursor or pan distance for this frame. The axis is a pair of
// neighbouring actions, firstAction and the one after it, so the two must stay adjacent in the
// enum. The caller keeps speed between frames, as the acceleration builds on it, and UpdatePointer
// also tests it to see whether the axis is in use.
float InputController_c::ReadPadMouseAxis(int firstAction, float& speed) {
  // What lies past the dead zone is stretched back to the full range, so movement starts from zero
  // at its rim: with a dead zone of 0.2, a reading of 0.4 gives 0.2 / 0.8 = 0.25 and a reading of
  // 1 gives 1.
  const float u = m_actionSet.GetAxis(firstAction, firstAction + 1).value;
  const float deadZone = PadMouseSetting(0);
  float v = 0.0f;
  if (u > deadZone)
    v = (u - deadZone) / (1.0f - deadZone);
  else if (u < -deadZone)
    v = (u + deadZone) / (1.0f - deadZone);
  if (v == 0.0f) {
    speed = 0.0f;
    return 0.0f;
  }
  // The curve's steps were made for 30 frames a second; they scale with the
  // frame time.
  const float step = m_frameDelta;
  // Inside the acceleration zone the speed follows the stick directly. Beyond it the speed grows
  // each frame while the direction holds, and starts again from the stick's value on a reversal or
  // from rest. With the defaults a full tilt starts at 1, gains 2 * step a frame and stops at 4,
  // so the result rises from 250 * step to 1000 * step.
  if (std::fabs(v) <= PadMouseSetting(2)) {
    speed = v;
  } else if (speed != 0.0f && (speed > 0.0f) == (v > 0.0f)) {
    const float top = PadMouseSetting(4);
    speed = std::clamp(speed + v * PadMouseSetting(3) * step, -top, top);
  } else {
    speed = v;
  }
  return PadMouseSetting(1) * speed * step;
}

// Moves x and y in place to the nearest point inside the margin and reports the signed distance
// cut off; true when either axis was cut. On a 1280 wide screen with a margin of 32, x = 1260
// becomes 1248 with an overshoot of 12, and x = 10 becomes 32 with an overshoot of -22.
bool InputController_c::ClampToScreenMargin(float margin, float& x, float& y, float& overshootX,
                                            float& overshootY) const {
  float width, height;
  m_host->screenSize(width, height);
  overshootX = overshootY = 0.0f;
  if (x < margin) {
    overshootX = x - margin;
    x = margin;
  } else if (x > width - margin) {
    overshootX = x - (width - margin);
    x = width - margin;
  }
  if (y < margin) {
    overshootY = y - margin;
    y = margin;
  } else if (y > height - margin) {
    overshootY = y - (height - margin);
    y = height - margin;
  }
  return overshootX != 0.0f || overshootY != 0.0f;
}

// Converts pixels to ground units by measuring how much ground one pixel covers at the screen's
// centre, so the pan keeps pace with the zoom. If one pixel covers 0.05 units, 12 pixels pan by
// 0.6. Nothing moves when either probe finds no ground.
void InputController_c::ScreenDeltaToWorldPan(float dx, float dy) {
  float width, height;
  m_host->screenSize(width, height);
  const float cx = width * 0.5f, cy = height * 0.5f;
  GroundPoint left, centre;
  if (!m_host->screenToGround(cx - 1.0f, cy, left) || !m_host->screenToGround(cx, cy, centre))
    return;
  const float size = std::hypot(centre.x - left.x, centre.y - left.y);
  m_host->panCamera(-dx * size, -dy * size);
}

// Takes x and y by value, so the clamping does not reach the caller's pointer.
void InputController_c::EdgeScroll(float margin, float x, float y) {
  float overshootX, overshootY;
  if (ClampToScreenMargin(margin, x, y, overshootX, overshootY))
    ScreenDeltaToWorldPan(overshootX, overshootY);
}

// The pick's result is not checked: with no ground found, callers get whatever the point holds
// then, with z at 0.
GroundPoint InputController_c::GroundUnder(float x, float y) const {
  GroundPoint ground;
  m_host->screenToGround(x, y, ground);
  ground.z = 0.0f;
  return ground;
}

void InputController_c::OnPointerEvent(const qvl::InputInformation_c* event) {
  if (event == nullptr || m_host->isPinching() || m_host->isModalUp()) return;
  // The turn-flow intro mode takes pointer events even while the match itself refuses them.
  if (m_currentMode != kModeTurnFlowIntro && !m_host->acceptsPointerInput()) return;
  switch (event->type) {
    case qvl::INPUT_PRESSED:
      OnPointerDown(event->x, event->y);
      break;
    case qvl::INPUT_RELEASED:
      OnPointerUp(event->x, event->y);
      break;
    case qvl::INPUT_DRAGGED:
      OnPointerDrag(event->x, event->y);
      break;
    default:
      break;
  }
}

// Starts a press unless the pad holds one or the point is over the HUD. It sets m_pointerDown,
// without which OnPointerUp and OnPointerDrag ignore their events.
void InputController_c::OnPointerDown(float x, float y) {
  if (m_padPress || m_host->isPointOverHUD(x, y)) return;
  const GroundPoint ground = GroundUnder(x, y);
  m_host->panCamera(0.0f, 0.0f);
  m_panAnchor[0] = x;
  m_panAnchor[1] = y;
  const std::uint32_t now = Now();
  const float dx = x - m_lastPress[0], dy = y - m_lastPress[1];
  // The unsigned subtraction stays right when the millisecond clock wraps. A press 30 pixels
  // across and 20 down from the last one, 300 ms later, is a double press, as 900 + 400 is within
  // 1600.
  const bool doublePress = m_lastPressSet && now - m_lastPressTime <= kDoublePressMs &&
                           dx * dx + dy * dy <= kDoublePressDistanceSquared;
  m_lastPress[0] = x;
  m_lastPress[1] = y;
  m_lastPressTime = now;
  m_lastPressSet = true;
  if (ActionMode* mode = GetCurrentMode())
    mode->pressAt(ground, true, doublePress, m_host->isShiftHeld());
  // Forgetting the pair makes a quick third press count as a new single one instead of a second
  // double press.
  if (doublePress) {
    m_lastPress[0] = m_lastPress[1] = kFarPress;
    m_lastPressTime = 0;
  }
  m_pointer[0] = x;
  m_pointer[1] = y;
  m_pointerDown = true;
}

void InputController_c::OnPointerUp(float x, float y) {
  if (!m_pointerDown) return;
  // The mode is told first, while m_dragMoved still says whether this press became a drag.
  if (ActionMode* mode = GetCurrentMode()) mode->releaseAt(GroundUnder(x, y), true);
  m_pointer[0] = x;
  m_pointer[1] = y;
  m_grabPanned = m_dragMoved = m_pointerDown = false;
}

void InputController_c::OnPointerDrag(float x, float y) {
  if (!m_pointerDown) return;
  // The first drag event of a press records where it began, taken from m_pointer before the end of
  // this method overwrites it.
  if (!m_dragMoved) {
    m_dragMoved = true;
    m_dragStart[0] = m_pointer[0];
    m_dragStart[1] = m_pointer[1];
  }
  const int contacts = m_host->touchContactCount();
  // For the first 50 ms after a press the view cursor stays put, so a slight slip during a tap
  // does not shift it. Having no touch contact, as with a mouse, passes this test too.
  if (contacts <= 1 && Now() - m_lastPressTime > kDragAfterPressMs)
    m_host->setViewCursor(x, y);
  else if (m_pinchSettle && Now() - m_pinchEndTime > kDragAfterPressMs)
    m_host->setViewCursor(x, y);
  // Only a single touch contact drags or pans here. Without a contact the mode still gets its
  // dragTo from UpdatePointer, because m_dragMoved is now set.
  if (contacts == 1) {
    if (ActionMode* mode = GetCurrentMode()) mode->dragTo(GroundUnder(x, y));
    // While something is being edited, dragged or aimed, the contact belongs to that action and
    // the camera moves only at the screen edge. Otherwise the contact grabs the ground, and the
    // camera pans by the distance between the ground under the last anchor and the ground under
    // the contact.
    if (m_editLock || m_dragging || pickLock || m_currentMode == kModeAim ||
        m_currentMode == kModeCheck || m_currentMode == kModeSweep) {
      EdgeScroll(kPointerEdgeMargin, x, y);
    } else {
      // The contact left of a pinch that ended this frame grabs no ground.
      if (!m_pinchEnded) {
        const GroundPoint anchor = GroundUnder(m_panAnchor[0], m_panAnchor[1]);
        const GroundPoint here = GroundUnder(x, y);
        m_host->panCamera(anchor.x - here.x, anchor.y - here.y);
      }
      m_grabPanned = true;
    }
  }
  m_panAnchor[0] = m_pointer[0] = x;
  m_panAnchor[1] = m_pointer[1] = y;
}

// Presses at the view cursor rather than at the event's position, which serves only for the HUD
// test. Until the release, m_padPress keeps mouse and touch presses out and the main HUD takes no
// input.
void InputController_c::OnPadClickDown(const qvl::InputInformation_c* event) {
  if (event != nullptr && m_host->isPointOverHUD(event->x, event->y)) return;
  m_padClickHeld = m_padPress = true;
  m_host->setMainHUDAcceptsInput(false);
  if (ActionMode* mode = GetCurrentMode()) mode->pressAt(GetCursorPoint(), false, false, false);
}

// A null event skips the HUD test, so OnPauseAction can end a held press wherever the cursor is
// before it opens the pause page.
void InputController_c::OnPadClickUp(const qvl::InputInformation_c* event) {
  if (event != nullptr && m_host->isPointOverHUD(event->x, event->y)) return;
  m_padClickHeld = m_dragMoved = m_padPress = false;
  m_host->setMainHUDAcceptsInput(true);
  if (ActionMode* mode = GetCurrentMode()) mode->releaseAt(GetCursorPoint(), false);
}

// Only records where the grab starts; UpdatePointer does the panning each frame while m_rightDrag
// is set.
void InputController_c::OnRightButtonDown(const qvl::InputInformation_c*) {
  if (m_padPress) return;
  m_host->panCamera(0.0f, 0.0f);
  float x, y;
  if (!m_host->mousePosition(x, y)) return;
  m_pointer[0] = m_panAnchor[0] = m_rightPress[0] = x;
  m_pointer[1] = m_panAnchor[1] = m_rightPress[1] = y;
  m_pointerDown = m_rightDrag = true;
}

void InputController_c::OnRightButtonUp(const qvl::InputInformation_c*) {
  m_grabPanned = m_pointerDown = m_rightDrag = false;
}

// Tells a right-button drag from a click, and answers once per press: it clears the stored press
// although it is const, so a second call returns false. A position of (0, 0) stands for no press.
// A shift of 2 pixels along one axis is still a click (4 is not above 4), while 2 and 1 make a
// drag (5).
bool InputController_c::MouseMovedSincePress() const {
  if (m_rightPress[0] == 0.0f && m_rightPress[1] == 0.0f) return false;
  float x = 0.0f, y = 0.0f;
  m_host->mousePosition(x, y);
  const float dx = x - m_rightPress[0], dy = y - m_rightPress[1];
  m_rightPress[0] = m_rightPress[1] = 0.0f;
  return dx * dx + dy * dy > kRightClickDistanceSquared;
}

bool InputController_c::StandardCursorWanted(float mouseX, float mouseY) const {
  constexpr int kFirstTurnFlowMode = 14;
  return m_host->isModalUp() || m_host->isInGamePause() || m_host->isInMapPreview() ||
         !m_host->isFrontEndMatch() || m_host->isResultShown() || !m_host->isTransitionSettled() ||
         m_currentMode == kModeKillCamera || m_currentMode >= kFirstTurnFlowMode ||
         m_host->isMouseOutsideWindow(mouseX, mouseY);
}

// The per-frame pass. The mouse is read first, then the sticks, and the resulting m_pointer
// becomes the view cursor before the current mode hears of a drag or hover.
void InputController_c::UpdatePointer() {
  bool moved = false, edgeScrolled = false, padMoved = false, mouseMoved = false;
  const bool inGamePause = m_host->isInGamePause();
  float mouseX, mouseY;
  if (m_host->mousePosition(mouseX, mouseY)) {
    if (m_rightDrag) {
      if (m_host->isShowingInGameMessage() || inGamePause)
        m_grabPanned = m_pointerDown = m_rightDrag = false;
      if (m_rightDrag && !m_editLock && !m_dragging && !pickLock) {
        const GroundPoint anchor = GroundUnder(m_panAnchor[0], m_panAnchor[1]);
        const GroundPoint here = GroundUnder(mouseX, mouseY);
        m_host->panCamera(anchor.x - here.x, anchor.y - here.y);
        m_grabPanned = true;
        m_panAnchor[0] = mouseX;
        m_panAnchor[1] = mouseY;
      }
    }
    // A grab under way does not count as being over the HUD, so sliding across it does not take
    // the camera control away mid-pan.
    const bool overHUD = m_host->isPointOverHUD(mouseX, mouseY) && !m_grabPanned;
    const bool noCamera =
        overHUD || m_currentMode == kModeWait || m_currentMode == kModeCommandWheel;
    // Told on a change only, so that what the turn transition sets holds
    // while the pointer stays where it is.
    if (!m_cameraControlSet || m_cameraControlOff != noCamera) {
      m_cameraControlSet = true;
      m_cameraControlOff = noCamera;
      m_host->setCameraControl(!noCamera);
      m_host->setPointerOverHUD(noCamera);
    }
    m_standardCursor = noCamera || StandardCursorWanted(mouseX, mouseY);
    m_host->showWindowCursor(m_standardCursor);
    m_mouseCursor = true;
    // Only a mouse that really moved, or its first reading, takes m_pointer over, so a resting
    // mouse does not pull back a cursor the pad is steering.
    if (mouseX != m_lastMouse[0] || mouseY != m_lastMouse[1] || !m_lastMouseSet) {
      m_lastMouse[0] = mouseX;
      m_lastMouse[1] = mouseY;
      m_lastMouseSet = true;
      m_pointer[0] = mouseX;
      m_pointer[1] = mouseY;
      moved = mouseMoved = true;
      float overshootX, overshootY;
      if (!inGamePause && IsInPlacementMode() && m_currentMode != kModePath &&
          ClampToScreenMargin(kPointerEdgeMargin, m_pointer[0], m_pointer[1], overshootX,
                              overshootY)) {
        // The limit stops a mouse far outside the margin from flinging the camera: at x = -60 the
        // overshoot of -92 pans as -50.
        ScreenDeltaToWorldPan(std::clamp(overshootX, -kMouseEdgeLimit, kMouseEdgeLimit),
                              std::clamp(overshootY, -kMouseEdgeLimit, kMouseEdgeLimit));
        edgeScrolled = true;
      }
    }
  }

  const bool backdrop = m_host->isInMapPreview();
  if (!(m_currentMode == kModeCommandWheel || m_host->isModalUp() || inGamePause ||
        m_host->isResultShown() || (backdrop && !m_backdropHandlers))) {
    float cx = 0.0f, cy = 0.0f, vx = 0.0f, vy = 0.0f;
    if (!backdrop) {
      cx = ReadPadMouseAxis(ACTION_CURSOR_X_NEGATIVE, m_padCursorSpeed[0]);
      cy = ReadPadMouseAxis(ACTION_CURSOR_Y_NEGATIVE, m_padCursorSpeed[1]);
    }
    if (m_currentMode != kModeWait) {
      vx = ReadPadMouseAxis(ACTION_PAN_X_NEGATIVE, m_panSpeed[0]);
      vy = ReadPadMouseAxis(ACTION_PAN_Y_NEGATIVE, m_panSpeed[1]);
    }
    const bool panningBefore = m_panSpeed[0] != 0.0f || m_panSpeed[1] != 0.0f;
    if (!edgeScrolled && (m_padCursorSpeed[0] != 0.0f || m_padCursorSpeed[1] != 0.0f)) {
      // When the mouse and the stick move in the same frame, the mouse wins and the stick's
      // distance is dropped.
      if (!mouseMoved) {
        m_mouseCursor = false;
        padMoved = moved = true;
        m_pointer[0] += cx;
        m_pointer[1] -= cy;
      }
      if (!IsWorldPointerBlocked()) {
        // The pad cursor stays inside the margin; pushing it further pans.
        float overshootX, overshootY;
        ClampToScreenMargin(kPadEdgeMargin, m_pointer[0], m_pointer[1], overshootX, overshootY);
        // The overshoot replaces the right stick's pan on this axis, and raising the speed to at
        // least 1 lets the pan below run even with that stick at rest. At x = 1275 on a 1280 wide
        // screen the cursor returns to 1260 and the view pans by 15 pixels.
        if (overshootX != 0.0f) {
          vx = overshootX;
          m_panSpeed[0] = std::max(m_panSpeed[0], 1.0f);
        }
        if (overshootY != 0.0f) {
          vy = overshootY;
          m_panSpeed[1] = std::max(m_panSpeed[1], 1.0f);
        }
      }
    }
    if (m_panSpeed[0] != 0.0f || m_panSpeed[1] != 0.0f) {
      ScreenDeltaToWorldPan(vx, vy);
      moved = true;
    } else if (panningBefore) {
      m_host->panCamera(0.0f, 0.0f);
    }
  }

  if (moved) m_host->setViewCursor(m_pointer[0], m_pointer[1]);

  const GroundPoint hover = GetCursorPoint();
  const float hx = hover.x - m_hoverPoint.x, hy = hover.y - m_hoverPoint.y;
  // A camera moving under a still pointer also counts as a move once the ground point has shifted
  // by more than one unit. The stored point changes only then, so slow drift adds up instead of
  // being lost.
  if (hx * hx + hy * hy > kHoverDistanceSquared) {
    m_hoverPoint = hover;
    moved = true;
  }

  if (moved) {
    if (padMoved && m_buttons.anyHeld()) ReleaseButtons();
    ActionMode* mode = GetCurrentMode();
    // A held pad click becomes a drag on the first move after it; any other move is a hover.
    if (m_dragMoved || (m_padClickHeld && !m_host->isPinching())) {
      if (!m_dragMoved) {
        m_dragMoved = true;
        m_dragStart[0] = m_pointer[0];
        m_dragStart[1] = m_pointer[1];
      }
      if (mode != nullptr) mode->dragTo(hover);
    } else if (mode != nullptr) {
      mode->hoverAt(hover);
    }
    if (!inGamePause) m_host->postTutorialEvent(0);
  }
  // Clearing this during a pinch makes the next drag record a fresh start point.
  if (m_host->isPinching()) m_dragMoved = false;
}
