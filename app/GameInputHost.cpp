/*
 * Answers the input controllers' questions about the running game and carries out their commands,
 * holding no game state of its own. Calls look up the object concerned (match, plan editor, HUD,
 * camera view, sound or input system) at that moment and forward to it. Where a lookup is tested
 * and finds nothing, a command does nothing and a query returns a neutral answer, so a controller
 * can keep polling while no match is loaded. The HUD calls go straight to the HUD manager, which
 * must exist by then. Camera calls pass through one filter that accepts the top-down camera alone,
 * and the selection calls work as a pair, one saving indices that the other turns back into a
 * selection.
 */
#include "app/GameInputHost.h"

#include "app/Game.h"

#include "engine/core/string/NameHash.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/hud/HintStringList.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

namespace {

// Looked up on every call and never kept, because the match may be absent; callers test for null
// before use.
VorskManager* match() {
  return VorskManager::getInstance();
}

// Folds "no tutorial manager" and "manager present but no tutorial active" into one null. Callers
// read null as "no restriction": zooming is allowed, no context is blocked and posted events are
// dropped.
TutorialManager_c* runningTutorial() {
  TutorialManager_c* tutorial = getTutorialManager();
  return tutorial != nullptr && tutorial->IsInTutorial() ? tutorial : nullptr;
}

GameRenderView_c* view() {
  return GameRenderView_c::GetInstance();
}

// The view's camera controller when it is the top-down one and the view
// shows the top-down camera.
TopDownCameraController_c* topDown() {
  GameRenderView_c* gameView = view();
  // With another camera up, such as the kill camera, the result is null. The camera setters below
  // then do nothing and the getters report zero, so input cannot move a top-down camera that is
  // not on screen.
  if (gameView == nullptr || gameView->GetCameraType() != CAM_TOP_DOWN) return nullptr;
  return asTopDownCameraController(gameView->GetCameraController());
}

}  // namespace

bool GameInputHost::isInMapPreview() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->isInMapPreview;
}

void GameInputHost::requestRefresh() {
  if (VorskManager* manager = match()) manager->needsRedraw = true;
}

bool GameInputHost::isInGamePause() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->inGamePause;
}

bool GameInputHost::isMatchOver() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->isGameOver();
}

// Reads the replay flag, which is separate from the playing flag that isPlaybackRunning reports;
// one does not stand in for the other.
bool GameInputHost::hasReviewStarted() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->playingReplay;
}

bool GameInputHost::isCampaignMission() const {
  constexpr std::int32_t kCampaignMission = 1;
  const VorskManager* manager = match();
  return manager != nullptr && manager->getMatchType() == kCampaignMission;
}

// Needs both a match in progress and an existing front end. isFrontEndInMatch differs in that it
// asks the front end itself and ignores the match manager.
bool GameInputHost::isFrontEndMatch() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->isInMatch() && FrontEndManager_c::GetInstance() != nullptr;
}

void GameInputHost::gotoFrontEndPage(std::uint32_t page) {
  if (FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance()) frontEnd->GotoPage(page);
}

// Runs the named script function without arguments and converts its console result to a bool, so
// the script's return value decides the answer.
bool GameInputHost::runScript(const char* name) {
  return Con::toBool(Con::executef(name));
}

bool GameInputHost::isInTutorial() const {
  return runningTutorial() != nullptr;
}

bool GameInputHost::isContextBlocked(int context) const {
  const TutorialManager_c* tutorial = runningTutorial();
  return tutorial != nullptr && tutorial->IsContextBlocked(context);
}

bool GameInputHost::isShowingInGameMessage() const {
  return getHUDManager()->IsShowingIM();
}

bool GameInputHost::isCommandWheelShown() const {
  return getHUDManager()->IsCommandWheelShown();
}

void GameInputHost::showCommandWheel() {
  getHUDManager()->SetCommandWheelShown(true);
}

void GameInputHost::enableTimeBar() {
  getHUDManager()->EnableTimeBar(true);
}

bool GameInputHost::isPlaybackRunning() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->playing;
}

int GameInputHost::playbackMs() const {
  const VorskManager* manager = match();
  return manager != nullptr ? static_cast<int>(manager->getCurrentTimeMs()) : 0;
}

int GameInputHost::turnStartMs() const {
  const VorskManager* manager = match();
  return manager != nullptr ? static_cast<int>(manager->turnStartTime) : 0;
}

// The match manager takes times as float milliseconds. Whole milliseconds convert exactly up to
// 16,777,216, about 4.6 hours; beyond that they may be rounded.
bool GameInputHost::isAtTurnEnd(int timeMs) const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->isAtTurnEnd(static_cast<float>(timeMs));
}

void GameInputHost::playPlayback() {
  if (VorskManager* manager = match()) manager->play();
}

void GameInputHost::pausePlayback() {
  if (VorskManager* manager = match()) manager->pause();
}

void GameInputHost::goToTime(int timeMs) {
  if (VorskManager* manager = match()) manager->goToTime(static_cast<float>(timeMs));
}

void GameInputHost::goToTurnStart() {
  if (VorskManager* manager = match()) manager->goToTurnStart();
}

// A restart request is expressed as disabling the pause at the turn's end: true disables that
// pause, false enables it again.
void GameInputHost::setPlaybackRestart(bool restart) {
  if (VorskManager* manager = match()) manager->setDisableTurnPause(restart);
}

void GameInputHost::storeSelection() {
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->storeSelection(false);
}

// Saves the selection as plain numbers rather than pointers, for reselectUnit to restore later.
// Both outputs start at -1. The unit id is filled in as soon as a unit is selected, so an id with
// edge -1 is a valid result: a unit selected without a matching waypoint.
void GameInputHost::selectedUnitAndEdge(int& unitId, int& edgeIndex) const {
  unitId = edgeIndex = -1;
  const PlanEditor* editor = VorskManager::getPlanEditor();
  Player* unit = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  if (unit == nullptr) return;
  unitId = unit->getId();
  // The editor needs no test of its own here, since a null editor would have left the unit null
  // and returned above.
  const Waypoint* waypoint = editor->getCurrent().getWaypoint();
  Plan* plan = unit->getFirstPlan();
  const PlanProgress* progress = unit->getFirstPlanProgress();
  if (waypoint == nullptr || plan == nullptr) return;
  // Begins at the edge the unit is currently on, so edges already passed are not matched. With
  // progress at 2 and five edges, indices 2, 3 and 4 are tried; a negative or missing progress
  // starts from 0.
  for (std::int32_t i = progress != nullptr ? std::max(progress->edgeIndex, 0) : 0;
       i < plan->edges.Count(); ++i) {
    PlanEdge* edge = plan->edges[i];
    // Compares addresses, not coordinates, so two waypoints at the same spot are still told apart.
    if (edge != nullptr && &edge->getStartWaypoint() == waypoint) {
      edgeIndex = i;
      return;
    }
  }
}

// Counterpart of selectedUnitAndEdge. The unit is looked up by id again and the index is checked
// against the plan as it is now, because either may have changed since they were saved. A negative
// id, an unknown unit or a refused selection ends the call early.
void GameInputHost::reselectUnit(int unitId, int edgeIndex) {
  VorskManager* manager = match();
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (manager == nullptr || editor == nullptr || unitId < 0) return;
  // The cast is unchecked and relies on unit ids naming Player objects.
  auto* unit = static_cast<Player*>(manager->getUnitById(unitId));
  if (unit == nullptr || !editor->selectUnit(unit, false)) return;
  Plan* plan = unit->getFirstPlan();
  // An index of -1, or one past the end of a plan that has become shorter, skips the waypoint but
  // keeps the unit selected.
  if (plan != nullptr && edgeIndex >= 0 && edgeIndex < plan->edges.Count()) {
    PlanEdge* edge = plan->edges[edgeIndex];
    if (edge != nullptr) editor->selectWaypoint(&edge->getStartWaypoint(), plan, edge);
  }
  // Comes last so that the camera works from the new selection; it also runs when only the unit
  // was restored.
  if (TopDownCameraController_c* camera = topDown()) camera->keepSelectedWaypointInView();
}

// The match gives seconds and callers expect milliseconds: 2.5 becomes 2500, with any remaining
// fraction cut off. Without a match or a current world the answer is 5000, so callers never get
// zero merely because nothing is loaded.
int GameInputHost::turnLengthMs() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->getCurrentWorld() != nullptr
             ? static_cast<int>(manager->getTurnLength() * 1000.0f)
             : 5000;
}

int GameInputHost::activeTeam() const {
  const VorskManager* manager = match();
  return manager != nullptr ? manager->activeTeam : 1;
}

// On false the four outputs are left untouched, unlike mousePosition, which zeroes its own.
// Callers must check the result before reading them.
bool GameInputHost::gameZone(float& x, float& y, float& width, float& height) const {
  const VorskManager* manager = match();
  const Trigger* zone = manager != nullptr ? manager->getGameZone() : nullptr;
  if (zone == nullptr) return false;
  x = zone->rect.x;
  y = zone->rect.y;
  width = zone->rect.width;
  height = zone->rect.height;
  return true;
}

// Takes a copy of what framing the camera needs from each unit, so the caller holds no pointers
// into the world. The selected output is an index into the returned list, or -1 when no unit is
// selected, the selected one is not in this world, or there is no world.
std::vector<InputControllerHost::FramedUnit_s> GameInputHost::framedUnits(int& selected) const {
  selected = -1;
  std::vector<FramedUnit_s> units;
  const VorskManager* manager = match();
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  if (world == nullptr) return units;
  PlanEditor* editor = VorskManager::getPlanEditor();
  const Player* chosen = editor != nullptr ? editor->getSelectedPlayer() : nullptr;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    FramedUnit_s framed;
    const Vec2 at = unit->getPosition();
    framed.position = {at.x, at.y, 0.0f};
    framed.team = unit->getTeam();
    // Units that are out of play stay in the list and are only flagged, so the caller has to
    // filter them.
    framed.inPlay = unit->alive != 0;
    Plan* plan = unit->getFirstPlan();
    PlanProgress* progress = unit->getFirstPlanProgress();
    // Both objects are required, because the loop below reads the progress to find its starting
    // edge in the plan.
    framed.hasPlan = plan != nullptr && progress != nullptr;
    if (framed.hasPlan) {
      // Only the part of the plan still ahead is collected. With progress at 1 and four edges,
      // edges 1 to 3 are examined, and those that are null or not of the waypoint kind add no
      // point.
      for (std::int32_t i = std::max(progress->edgeIndex, 0); i < plan->edges.Count(); ++i) {
        PlanEdge* edge = plan->edges[i];
        if (edge == nullptr || edge->kind != PlanEdge::kWaypointKind) continue;
        const Waypoint& start = edge->getStartWaypoint();
        framed.planPoints.push_back({start.x, start.y, 0.0f});
      }
    }
    // Must come before the push: the size is then the index this unit is about to take. For the
    // third unit it is 2.
    if (unit == chosen) selected = static_cast<int>(units.size());
    units.push_back(std::move(framed));
  }
  return units;
}

bool GameInputHost::hasSelectedEdge() const {
  const PlanEditor* editor = VorskManager::getPlanEditor();
  return editor != nullptr && editor->getCurrent().getEdge() != nullptr;
}

bool GameInputHost::isModalUp() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->getOpenDialogCount() > 0;
}

bool GameInputHost::isZoomInAllowed() const {
  const TutorialManager_c* tutorial = runningTutorial();
  return tutorial == nullptr || tutorial->IsZoomInAllowed();
}

bool GameInputHost::isZoomOutAllowed() const {
  const TutorialManager_c* tutorial = runningTutorial();
  return tutorial == nullptr || tutorial->IsZoomOutAllowed();
}

void GameInputHost::postTutorialEvent(int type) {
  if (TutorialManager_c* tutorial = runningTutorial()) tutorial->PostEventType(type);
}

void GameInputHost::setCloseZoom(bool close) {
  getHUDManager()->SetCloseZoom(close);
}

// Builds a list holding a single text and hands it to the HUD with its display time in seconds.
void GameInputHost::showHint(std::uint32_t textId, float seconds, int list) {
  HintStringList hints;
  hints.displayTime = seconds;
  hints.addTextId(textId);
  (void)list;
  getHUDManager()->SetHintStrings(hints, true);
}

void GameInputHost::setMainHUDAcceptsInput(bool accepts) {
  getHUDManager()->SetMainHUDActive(accepts);
}

void GameInputHost::playSound(const char* name) {
  SoundManager_c* sound = SoundManager_c::GetInstance();
  if (sound == nullptr) return;
  PlayRecord_s record;
  // The effect is identified by the hash of its name, so a name spelled differently gives a
  // different id.
  record.effectId = qvl::hashString(name);
  sound->PlayEffect(record);
}

bool GameInputHost::isMainHUDExpanded() const {
  return getHUDManager()->IsMainHUDExpanded();
}

void GameInputHost::setMainHUDCollapsed(bool collapsed) {
  getHUDManager()->SetMainHUDCollapsed(collapsed, true);
}

void GameInputHost::showMainHUD(bool shown) {
  getHUDManager()->ShowMainHUD(shown);
}

void GameInputHost::toggleControlsPrompt() {
  QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance();
  if (save == nullptr) return;
  save->FinishPendingStep();
  save->ReadPrefVariables();
  PrefsRecord& prefs = save->Prefs();
  // Flipped after both calls above, so that the toggle applies to the preferences as they leave
  // them.
  prefs.padHints = !prefs.padHints;
}

bool GameInputHost::hasTopDownCamera() const {
  return topDown() != nullptr;
}

float GameInputHost::cameraDistance() const {
  const TopDownCameraController_c* camera = topDown();
  return camera != nullptr ? camera->GetDistance() : 0.0f;
}

void GameInputHost::setCameraDistance(float distance) {
  if (TopDownCameraController_c* camera = topDown()) camera->SetDistance(distance);
}

void GameInputHost::cameraTarget(float& x, float& y, float& z) const {
  x = y = z = 0.0f;
  if (const TopDownCameraController_c* camera = topDown()) {
    const CameraTarget_s target = camera->GetTarget();
    x = target.x;
    y = target.y;
    z = target.z;
  }
}

void GameInputHost::setCameraTarget(float x, float y, float z, bool wrap, bool snap) {
  // SetTarget takes snap before wrap, the reverse of this method's parameters. Both are bools, so
  // the compiler would not notice a swap.
  if (TopDownCameraController_c* camera = topDown()) camera->SetTarget({x, y, z}, snap, wrap);
}

void GameInputHost::setCameraPitch(float radians) {
  if (TopDownCameraController_c* camera = topDown()) camera->SetPitch(radians, false);
}

// The angle is the camera's field of view, not the pitch that setCameraPitch changes.
float GameInputHost::cameraAngle() const {
  const TopDownCameraController_c* camera = topDown();
  return camera != nullptr ? camera->GetDescription().fov : 0.0f;
}

bool GameInputHost::isKillCameraShown() const {
  const GameRenderView_c* gameView = view();
  return gameView != nullptr && gameView->GetCameraType() == CAM_KILL;
}

bool GameInputHost::pollIntroCamera() {
  GameRenderView_c* gameView = view();
  return gameView == nullptr || gameView->PollIntroCamera();
}

void GameInputHost::setCameraControl(bool enabled) {
  if (GameRenderView_c* gameView = view()) gameView->setCameraControl(enabled);
}

void GameInputHost::viewCursor(float& x, float& y) const {
  const GameRenderView_c* gameView = view();
  x = gameView != nullptr ? static_cast<float>(gameView->GetScreenPointX()) : 0.0f;
  y = gameView != nullptr ? static_cast<float>(gameView->GetScreenPointY()) : 0.0f;
}

void GameInputHost::setViewCursor(float x, float y) {
  if (GameRenderView_c* gameView = view())
    gameView->SetScreenPoint(static_cast<int>(x), static_cast<int>(y));
}

// The ground is the plane at height zero, so z is fixed and the view supplies only x and y.
// Without a view the point is left unchanged.
bool GameInputHost::screenToGround(float x, float y, GroundPoint& ground) const {
  const GameRenderView_c* gameView = view();
  if (gameView == nullptr) return false;
  ground.z = 0.0f;
  return gameView->ScreenToWorld(x, y, ground.x, ground.y, true);
}

// Gives zero for both sizes without a graphics system, so test them before dividing.
void GameInputHost::screenSize(float& width, float& height) const {
  const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  width = graphics != nullptr ? graphics->GetScreenWidthF() : 0.0f;
  height = graphics != nullptr ? graphics->GetScreenHeightF() : 0.0f;
}

void GameInputHost::panCamera(float dx, float dy) {
  if (GameRenderView_c* gameView = view()) gameView->PanCamera(dx, dy, 0.0f);
}

bool GameInputHost::mousePosition(float& x, float& y) const {
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  const qvl::Mouse_c* mouse = input != nullptr ? input->mouse : nullptr;
  if (mouse == nullptr) {
    x = y = 0.0f;
    return false;
  }
  x = static_cast<float>(mouse->x);
  y = static_cast<float>(mouse->y);
  return true;
}

bool GameInputHost::isShiftHeld() const {
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  const qvl::Keyboard_c* keyboard = input != nullptr ? input->keyboard : nullptr;
  return keyboard != nullptr &&
         (keyboard->current[qvl::KEY_LSHIFT] != 0 || keyboard->current[qvl::KEY_RSHIFT] != 0);
}

bool GameInputHost::mouseWheelMoved() const {
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  const qvl::Mouse_c* mouse = input != nullptr ? input->mouse : nullptr;
  // The cast ignores any movement smaller than one whole step in either direction.
  return mouse != nullptr && static_cast<int>(mouse->wheel) != 0;
}

int GameInputHost::touchContactCount() const {
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  return input != nullptr && input->touchpad != nullptr ? input->touchpad->CountActiveContacts()
                                                        : 0;
}

bool GameInputHost::isPinching() const {
  const qvl::InputInterfaceSystem_c* events = qvl::InputInterfaceSystem_c::GetInstance();
  const qvl::PinchGestureRecogniser_c* pinch = events != nullptr ? events->GetPinch() : nullptr;
  float delta = 0.0f;
  // Only the success of the query matters here; the delta is thrown away. Use pinch to get the
  // values.
  return pinch != nullptr && pinch->GetPinchDelta(delta);
}

// The outputs are cleared first, so the centre reads zero whenever no pinch is under way.
bool GameInputHost::pinch(float& delta, float& centreX, float& centreY) const {
  delta = centreX = centreY = 0.0f;
  const qvl::InputInterfaceSystem_c* events = qvl::InputInterfaceSystem_c::GetInstance();
  const qvl::PinchGestureRecogniser_c* recogniser = events != nullptr ? events->GetPinch() : nullptr;
  if (recogniser == nullptr || !recogniser->GetPinchDelta(delta)) return false;
  const qvl::Point2_s centre = recogniser->GetPinchCentre();
  centreX = centre.x;
  centreY = centre.y;
  return true;
}

bool GameInputHost::isPointOverHUD(float x, float y) const {
  return getHUDManager()->IsPointOverHUD(x, y);
}

// The pointer counts while planning, with the turn primed, after the match is over or in the map
// preview. Without a match it is refused.
bool GameInputHost::acceptsPointerInput() const {
  const VorskManager* manager = match();
  return manager != nullptr && (manager->isInPlanningPhase() || manager->isTurnPrimed() ||
                                manager->isGameOver() || manager->isInMapPreview);
}

bool GameInputHost::isResultShown() const {
  const VorskManager* manager = match();
  return manager != nullptr && manager->resultsShown;
}

void GameInputHost::setPointerOverHUD(bool over) {
  if (VorskManager* manager = match()) manager->pointerOverHUD = over;
}

// No match counts as settled, so a caller waiting for the transition is not held up when there is
// none.
bool GameInputHost::isTransitionSettled() const {
  constexpr std::uint32_t kSettled = 16;
  const VorskManager* manager = match();
  return manager == nullptr || manager->getTransitionState() == kSettled;
}

bool GameInputHost::isMouseOutsideWindow(float x, float y) const {
  const qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  const Game* game = Game::getInstance();
  // In full screen there is no outside, so the answer is false whatever the position.
  if (graphics == nullptr || graphics->IsFullScreen() || game == nullptr) return false;
  float client[2];
  game->getClientSize(client);
  // The far edges count as inside: with a client width of 1280, x = 1280 is inside and 1281 is
  // outside.
  return x < 0.0f || y < 0.0f || x > client[0] || y > client[1];
}

void GameInputHost::showWindowCursor(bool standard) {
  Game* game = Game::getInstance();
  if (game == nullptr) return;
  game->showCursor(true);
  // Passing false leaves the current cursor image alone. Repeated calls with true are harmless,
  // since setting the file already shown changes nothing.
  if (standard) game->setWindowCursor("WinCursors/MousePointer.cur");
}

bool GameInputHost::isFrontEndInMatch() const {
  const FrontEndManager_c* frontEnd = FrontEndManager_c::GetInstance();
  return frontEnd != nullptr && frontEnd->IsInMatch();
}

bool GameInputHost::cameraZoomReach(float& distance, float& farthest) const {
  const TopDownCameraController_c* camera = topDown();
  if (camera == nullptr) {
    distance = farthest = 0.0f;
    return false;
  }
  // This is the current value of the softened distance, whereas cameraDistance returns
  // GetDistance; do not assume the two are equal.
  distance = camera->GetSoftenedDistance().GetCurrent();
  farthest = camera->GetMaximumDistance();
  return true;
}

void GameInputHost::setLevelOutLevel(float level) {
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->SetLevelOutVolume(level);
}

void GameInputHost::stopLevelOut() {
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->StopLevelOut();
}
