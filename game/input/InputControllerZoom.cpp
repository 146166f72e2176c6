// The controller's camera zoom and framing: the zoom presets from the top-down
// camera's range, key zoom that speeds up in inverse-distance space, taps to
// the next preset, double taps to the ends of the range, and framing a box,
// a unit's plan or the units of a team.
#include <algorithm>
#include <cmath>

#include "engine/input/InputInformation.h"
#include "game/input/CameraFit.h"
#include "game/input/InputController.h"

namespace {

// The current distance must be more than this away from a preset for that preset to be the next
// one, so a tap close to a preset passes it over.
constexpr float kPresetGap = 20.0f;
// Measured between two releases of the same key.
constexpr std::uint32_t kDoubleTapMs = 350;
// A key zoom released sooner than this after its start is a tap; a longer one is a hold.
constexpr std::uint32_t kTapMs = 170;
constexpr std::uint32_t kBothKeysFrameMs = 300;
constexpr float kZoomAcceleration = 0.005f;
constexpr std::uint32_t kZoomHintTextOut = 0xD66E3375u;
constexpr std::uint32_t kZoomHintTextIn = 0x1969BB9Au;
constexpr float kZoomHintSeconds = 3.0f;
constexpr int kLongZoomsBeforeNoHint = 3;
constexpr float kFarPitchRadians = 1.2217305f;
constexpr float kDegrees = 0.017453292f;
// Camera distance per pixel of finger separation.
constexpr float kPinchScale = 2.35f;
// How long after a press or a pinch a single contact moves the view cursor.
constexpr std::uint32_t kTouchSettleMs = 50;
constexpr int kTutorialZoomedIn = 2;
constexpr int kTutorialZoomedOut = 3;

// Index of the zoom-out and zoom-in key in the controller's pairs.
constexpr int kOut = 0;
constexpr int kIn = 1;

int keyOf(const qvl::InputInformation_c* event) {
  return event != nullptr && event->userValueB > 0 ? kIn : kOut;
}

void grow(GroundPoint& low, GroundPoint& high, const GroundPoint& point) {
  low.x = std::min(low.x, point.x);
  low.y = std::min(low.y, point.y);
  high.x = std::max(high.x, point.x);
  high.y = std::max(high.y, point.y);
}

}  // namespace

// The presets run from farthest to nearest, and both searches below rely on that order. The second
// lies midway between the farthest and 400 in inverse distance: a farthest of 1200 gives 1 /
// 0.0016667 = 600, so the list is 1200, 600, 400, 250 and the nearest.
void InputController_c::SetZoomRange(float nearest, float farthest) {
  m_zoomPresets[0] = farthest;
  m_zoomPresets[1] = 1.0f / ((1.0f / farthest - 0.0025f) * 0.5f + 0.0025f);
  m_zoomPresets[2] = 400.0f;
  m_zoomPresets[3] = 250.0f;
  m_zoomPresets[4] = nearest;
}

// Walks from the farthest preset inwards: from 410, the preset 400 lies within the gap, so 250 is
// returned.
float InputController_c::NextZoomPresetIn(float distance) const {
  for (float preset : m_zoomPresets)
    if (preset < distance - kPresetGap) return preset;
  return GetNearestZoom();
}

// Walks from the nearest preset outwards. Index 0 is left to the fallback, so the farthest zoom is
// returned even from within the gap of it.
float InputController_c::NextZoomPresetOut(float distance) const {
  for (int i = kZoomPresetCount - 1; i > 0; --i)
    if (m_zoomPresets[i] > distance + kPresetGap) return m_zoomPresets[i];
  return GetFarthestZoom();
}

void InputController_c::ZoomOutToAtLeast(float fraction) {
  if (!m_host->hasTopDownCamera()) return;
  const float target = GetNearestZoom() + (GetFarthestZoom() - GetNearestZoom()) * fraction;
  if (target > m_host->cameraDistance()) m_host->setCameraDistance(target);
}

void InputController_c::ZoomInToAtMost(float fraction) {
  if (!m_host->hasTopDownCamera()) return;
  const float target = GetNearestZoom() + (GetFarthestZoom() - GetNearestZoom()) * fraction;
  if (target < m_host->cameraDistance()) m_host->setCameraDistance(target);
}

void InputController_c::UpdateCloseZoomFlag(float distance) {
  m_host->setCloseZoom(distance <= m_zoomPresets[2]);
}

bool InputController_c::IsZoomBlocked() const {
  return m_host->isShowingInGameMessage() || InputLevelIsZero() ||
         m_currentMode == kModeTurnReplay ||
         (m_currentMode == kModeReview && m_host->isPlaybackRunning());
}

void InputController_c::OnZoomKeyDown(const qvl::InputInformation_c* event) {
  if (IsZoomBlocked()) {
    m_zoomKeysHeld[kOut] = m_zoomKeysHeld[kIn] = false;
    m_keyZoomRunning = false;
    return;
  }
  const int key = keyOf(event);
  if (m_host->isInTutorial() &&
      !(key == kOut ? m_host->isZoomOutAllowed() : m_host->isZoomInAllowed()))
    return;
  m_zoomKeysHeld[key] = true;
  if (m_zoomKeysHeld[kOut] && m_zoomKeysHeld[kIn]) {
    // UpdateZoom measures the wait for framing from here, so a further down event while both keys
    // are held restarts it.
    m_bothKeysTime = Now();
    m_bothKeysTimeSet = true;
  }
  // Only the press that starts the zoom sets its start time; a repeat or a second key leaves the
  // tap timing and the speed as they are.
  if (!m_keyZoomRunning) {
    m_keyZoomRunning = true;
    m_keyZoomStart = Now();
    m_zoomSpeed = 0.0f;
  }
}

void InputController_c::OnZoomKeyUp(const qvl::InputInformation_c* event) {
  // Letting go of one key while both are held clears both flags and returns before any tap is
  // judged. The key still down then no longer zooms, although the zoom stays marked as running.
  if (IsZoomBlocked() || (m_zoomKeysHeld[kOut] && m_zoomKeysHeld[kIn])) {
    m_zoomKeysHeld[kOut] = m_zoomKeysHeld[kIn] = false;
    if (IsZoomBlocked()) m_keyZoomRunning = false;
    return;
  }
  const int key = keyOf(event);
  const std::uint32_t now = Now();
  const std::uint32_t previous = m_zoomKeyRelease[key];
  m_zoomKeyRelease[key] = now;
  m_zoomKeysHeld[key] = false;
  if (m_host->isInTutorial() &&
      !(key == kOut ? m_host->isZoomOutAllowed() : m_host->isZoomInAllowed())) {
    m_keyZoomRunning = false;
    return;
  }
  if (m_host->hasTopDownCamera()) {
    // A press at 1000 ms released at 1120 is a tap, being before 1170, and goes to the next
    // preset. A second release at 1300 is before 1120 + 350 = 1470 and jumps to the end of the
    // range. The set flag keeps a first release from being compared with a time no release stored.
    if (m_zoomKeyReleaseSet[key] && now < previous + kDoubleTapMs) {
      m_host->setCameraDistance(key == kOut ? GetFarthestZoom() : GetNearestZoom());
      m_host->playSound(key == kOut ? "QZoomOut" : "QZoomIn");
      m_host->postTutorialEvent(key == kOut ? 3 : 2);
      float x, y, width, height;
      if (key == kOut && m_host->gameZone(x, y, width, height))
        m_host->setCameraTarget(x + width * 0.5f, 0.0f, y + height * 0.5f, false, true);
    } else if (m_keyZoomRunning) {
      if (now < m_keyZoomStart + kTapMs) {
        const float distance = m_host->cameraDistance();
        m_host->setCameraDistance(key == kOut ? NextZoomPresetOut(distance)
                                              : NextZoomPresetIn(distance));
      } else if (m_longZoomCounts[key] < kLongZoomsBeforeNoHint) {
        // Counts holds, not taps; after three on a key, UpdateZoom no longer shows the hint for
        // it.
        ++m_longZoomCounts[key];
      }
    }
    UpdateCloseZoomFlag(m_host->cameraDistance());
  }
  m_zoomKeyReleaseSet[key] = true;
  m_keyZoomStart = 0;
  m_keyZoomRunning = false;
}

// Returns whether a pinch began in this frame. It compares with the state the last call left, so a
// second call in the same frame would miss the start and the end.
bool InputController_c::SyncTouchCursor() {
  const bool active = m_host->isPinching();
  const bool started = active && !m_pinchLastFrame;
  m_pinchEnded = !active && m_pinchLastFrame;
  m_pinchLastFrame = active;
  const int contacts = m_host->touchContactCount();
  if (m_pinchEnded) {
    m_pinchSettle = true;
    m_pinchEndTime = Now();
  }
  // Must follow the block above: when both fingers lift together, the settling ends at once. If
  // one finger stays, the view cursor follows it only after the settle time.
  if (contacts == 0) m_pinchSettle = false;
  if (m_pinchSettle) {
    if (Now() - m_pinchEndTime > kTouchSettleMs) m_host->setViewCursor(m_pointer[0], m_pointer[1]);
  } else if (!active && contacts == 1 && Now() - m_lastPressTime > kTouchSettleMs) {
    m_host->setViewCursor(m_pointer[0], m_pointer[1]);
  }
  return started;
}

void InputController_c::PinchZoom(float delta, float centreX, float centreY, bool started) {
  const bool zoomingIn = delta > 0.0f;
  if (m_host->isInTutorial() &&
      !(zoomingIn ? m_host->isZoomInAllowed() : m_host->isZoomOutAllowed()))
    return;
  const float distance = std::clamp(m_host->cameraDistance() - delta * kPinchScale,
                                    GetNearestZoom(), GetFarthestZoom());
  m_host->setCameraDistance(distance);
  if (started) {
    m_pinchCentre[0] = centreX;
    m_pinchCentre[1] = centreY;
    // Read after the new distance is set, so on the first frame the shift below comes to zero.
    m_pinchGround = GroundUnder(centreX, centreY);
  }
  // The ground that lay under the fingers when the pinch began stays there.
  const GroundPoint now = GroundUnder(m_pinchCentre[0], m_pinchCentre[1]);
  float x, y, z;
  m_host->cameraTarget(x, y, z);
  // If ground x 104 now lies under the stored screen point where 100 did, the target moves by -4
  // to bring 100 back. A ground point's y is the target's z.
  m_host->setCameraTarget(x + m_pinchGround.x - now.x, y, z + m_pinchGround.y - now.y, false,
                          true);
  UpdateCloseZoomFlag(distance);
  m_host->postTutorialEvent(zoomingIn ? kTutorialZoomedIn : kTutorialZoomedOut);
}

void InputController_c::UpdateZoom(bool blocked) {
  if (!m_host->hasTopDownCamera() || m_host->isShowingInGameMessage() ||
      (m_host->isInMapPreview() && !m_backdropHandlers) ||
      (m_currentMode == kModeReview && m_host->isPlaybackRunning()))
    return;
  const bool pinchStarted = SyncTouchCursor();
  float delta, centreX, centreY;
  // The blocked flag holds back only the pinch; held keys still zoom below.
  if (m_host->pinch(delta, centreX, centreY) && !blocked) {
    PinchZoom(delta, centreX, centreY, pinchStarted);
    return;
  }
  const bool bothHeld = m_zoomKeysHeld[kOut] && m_zoomKeysHeld[kIn];
  if (bothHeld && m_bothKeysTimeSet && !m_host->isInTutorial() &&
      Now() - m_bothKeysTime > kBothKeysFrameMs) {
    m_zoomSpeed = 0.0f;
    // Clearing the flag makes the framing happen once, not in every frame the keys stay down.
    m_bothKeysTimeSet = false;
    if (m_currentMode == kModeTurnReplay)
      FrameUnits(true, false, false);
    else
      FramePlan();
    return;
  }
  if (bothHeld || !m_keyZoomRunning) {
    // UpdateZoom refreshes the edit lock only in frames without a pinch, a framing or a key zoom;
    // otherwise the lock keeps its last value.
    UpdateEditLock();
    return;
  }
  const bool out = m_zoomKeysHeld[kOut];
  if (!out && !m_zoomKeysHeld[kIn]) return;
  const float distance = m_host->cameraDistance();
  // Stepping in inverse distance covers more ground far out: a step of 0.0005 takes 1000 to 667
  // but 400 only to 333. The speed is still the last frame's, so the first frame of a zoom does
  // not move the camera.
  float next = 1.0f / (m_zoomSpeed * m_frameDelta + 1.0f / distance);
  next = std::clamp(next, GetNearestZoom(), GetFarthestZoom());
  m_zoomDirection = out ? 1.0f : -1.0f;
  // Positive speed zooms in. From rest, the limit is reached once the frame deltas add up to 1.
  m_zoomSpeed = std::clamp(m_zoomSpeed - m_zoomDirection * kZoomAcceleration * m_frameDelta,
                           -kZoomAcceleration, kZoomAcceleration);
  if (m_host->isInTutorial()) {
    const bool allowed = out ? m_host->isZoomOutAllowed() : m_host->isZoomInAllowed();
    if (allowed)
      m_host->postTutorialEvent(out ? 3 : 2);
    else
      next = distance;
  }
  m_host->setCameraDistance(next);
  UpdateCloseZoomFlag(next);

  const int key = out ? kOut : kIn;
  if (!m_zoomHintShown && m_longZoomCounts[key] < kLongZoomsBeforeNoHint &&
      (IsInPlacementMode() || m_currentMode == kModePlayback)) {
    m_host->showHint(out ? kZoomHintTextOut : kZoomHintTextIn, kZoomHintSeconds, 1);
    m_zoomHintShown = true;
    m_zoomHintTime = Now();
  }
}

void InputController_c::UpdateEditLock() {
  m_editLock = false;
  if (!m_host->hasSelectedEdge()) return;
  switch (m_currentMode) {
    case kModeAim:
    case kModeCheck:
    case kModeSweep:
    case kModeFocus:
      break;
    default:
      return;
  }
  if (m_host->isZonePickerActive()) m_editLock = true;
  const float dx = m_dragStart[0] - m_pointer[0];
  const float dy = m_dragStart[1] - m_pointer[1];
  // The 5 is a squared distance, so a drag of 2 by 1 is just enough. A drag that panned the view
  // does not lock.
  if (m_dragMoved && !m_grabPanned && dx * dx + dy * dy >= 5.0f) m_editLock = true;
}

// A box 400 wide and 200 high grows by a quarter to 500 by 250. At 4:3 a height of 250 covers only
// 333 across, so the extent rises to 500 / 1.3333 = 375. The target sits at 58% of the box's
// height, not at its middle.
void InputController_c::FrameBounds(const GroundPoint& low, const GroundPoint& high) {
  if (!m_host->hasTopDownCamera()) return;
  const float x = low.x + (high.x - low.x) * 0.5f;
  const float z = low.y + (high.y - low.y) * 0.58f;
  float extent = (high.y - low.y) * 1.25f;
  const float width = (high.x - low.x) * 1.25f;
  if (extent * 1.3333334f < width) extent = width / 1.3333334f;
  const float fit = cameraFitDistance(extent, m_host->cameraAngle());
  const float distance = std::clamp(fit, GetNearestZoom(), GetFarthestZoom());
  m_host->setCameraTarget(x, 0.0f, z, false, false);
  m_host->setCameraDistance(distance);
  UpdateCloseZoomFlag(m_host->cameraDistance());
}

void InputController_c::FramePlan() {
  int selected = -1;
  const std::vector<InputControllerHost::FramedUnit_s> units = m_host->framedUnits(selected);
  if (selected < 0 || selected >= static_cast<int>(units.size()) || !units[selected].hasPlan)
    return;
  const InputControllerHost::FramedUnit_s& unit = units[selected];
  GroundPoint low = unit.position, high = unit.position;
  for (const GroundPoint& point : unit.planPoints) grow(low, high, point);
  FrameBounds(low, high);
}

void InputController_c::FrameUnits(bool teamOnly, bool unitsOnly, bool setPitch) {
  int selected = -1;
  const std::vector<InputControllerHost::FramedUnit_s> units = m_host->framedUnits(selected);
  const InputControllerHost::FramedUnit_s* first = nullptr;
  if (selected >= 0 && selected < static_cast<int>(units.size())) {
    first = &units[selected];
  } else {
    const int team = m_host->activeTeam();
    for (const InputControllerHost::FramedUnit_s& unit : units)
      if (unit.inPlay && unit.team == team) {
        first = &unit;
        break;
      }
  }
  // This unit seeds the box and names the team, so its position is framed even if the loop below
  // skips it.
  if (first == nullptr) return;
  const int team = first->team;
  GroundPoint low = first->position, high = first->position;

  // With turns of 5000 ms, a playback time of 12500 gives the window 10000 to 15000, so during
  // playback a unit that left play at 11000 still counts. The minimum of 1 prevents a division by
  // zero.
  const int turnLength = std::max(1, m_host->turnLengthMs());
  const int playback = m_host->playbackMs();
  const int windowStart = (playback / turnLength) * turnLength;
  const int windowEnd = windowStart + turnLength;
  const bool playing = m_host->isPlaybackRunning();
  for (const InputControllerHost::FramedUnit_s& unit : units) {
    bool counts;
    if (!playing)
      counts = unit.inPlay;
    else if (unit.outOfTurn)
      counts = false;
    else
      counts = unit.inPlay || (unit.leftPlayMs >= windowStart && unit.leftPlayMs <= windowEnd);
    if (!counts || !unit.hasPlan || (teamOnly && unit.team != team)) continue;
    grow(low, high, unit.position);
    if (!unitsOnly)
      for (const GroundPoint& point : unit.planPoints) grow(low, high, point);
  }
  FrameBounds(low, high);

  // Needs the distance FrameBounds has just set. With a range of 100 to 1100, a distance of 600
  // gives 50 + 20 * 0.5 = 60 degrees; the far pitch is the 70 degrees where this slope ends.
  if (setPitch && m_host->hasTopDownCamera()) {
    const float farthest = GetFarthestZoom(), nearest = GetNearestZoom();
    const float distance = m_host->cameraDistance();
    const float pitch =
        farthest > distance
            ? (50.0f + 20.0f * (distance - nearest) / (farthest - nearest)) * kDegrees
            : kFarPitchRadians;
    m_host->setCameraPitch(pitch);
  }
}
