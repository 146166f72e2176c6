// The "ScreenPoints" console group: where a point of the ground or a unit
// shows in the game view's window, in pixels from its top left, so that a
// script (and a driver of the window) can point at what it plans; and the
// camera settled, so that those points hold.
#include <cstdio>

#include "app/ConsoleRegistration.h"
#include "engine/core/math/MapVectors.h"
#include "game/encounter/WorldObject.h"
#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/ViewCameras.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerScreenPointConsoleFunctions);

namespace {

// "X Y" of the ground point, rounded to whole pixels; "" without a view.
const char* screenPointText(float x, float y) {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (view == nullptr) return "";
  int sx = 0;
  int sy = 0;
  view->WorldToScreenInt(qvl::vec3FromXYH(x, y, 0.0f), sx, sy);
  char* buffer = Con::allocateReturnBuffer(32);
  std::snprintf(buffer, 32, "%d %d", sx, sy);
  return buffer;
}

}  // namespace

CONSOLE_GROUP_BEGIN(ScreenPoints, "Where ground points and units show in the window.");

CONSOLE_FUNCTION(groundScreenPoint, const char*, 3, 3,
                 "groundScreenPoint(x, y) \"X Y\": the ground point's pixel in the window, or "
                 "\"\" without a game view.") {
  return screenPointText(Con::toFloat(argv[1]), Con::toFloat(argv[2]));
}

CONSOLE_FUNCTION(unitScreenPoint, const char*, 2, 2,
                 "unitScreenPoint(id) \"X Y\": the unit's pixel in the window, or \"\" without "
                 "a game view or such a unit.") {
  const VorskManager* match = VorskManager::getInstance();
  const WorldObject* unit = match != nullptr ? match->getUnitById(Con::toInt(argv[1])) : nullptr;
  if (unit == nullptr) return "";
  return screenPointText(unit->getPosition().x, unit->getPosition().y);
}

CONSOLE_FUNCTION(settleCamera, void, 1, 1,
                 "settleCamera() Ends the game view's camera blends and puts its cameras where "
                 "they are heading, so that the screen points asked next stay where they are.") {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (ViewCameras_c* cameras = view != nullptr ? view->GetCameras() : nullptr)
    cameras->SettleCamera();
}

CONSOLE_GROUP_END(ScreenPoints);
