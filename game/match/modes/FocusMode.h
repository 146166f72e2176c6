// FocusMode: mode 6. The player tells the selected unit, from the selected
// waypoint on, which enemies and zones to target or to ignore: a click on an
// enemy toggles between targeting and ignoring it, a click in an order zone
// toggles between targeting and ignoring the zone, and holding the press
// still draws a new zone to target. Several orders in a row are the normal
// use; confirm or the command action leaves.
#pragma once

#include <cstdint>

#include "game/encounter/ZoneDrawTool.h"
#include "game/match/modes/ActionModeBase.h"
#include "platform/script/StringTable.h"

class Order;
class OrderStack;
class Trigger;

class FocusMode : public ActionModeBase {
 public:
  // A press held this long (ms) without a drag starts drawing a zone.
  static constexpr std::int64_t kHoldToDrawMs = 300;
  // A drawn zone is at least this wide and high.
  static constexpr float kMinimumZoneSize = 60.0f;

  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void hoverAt(const GroundPoint& point) override;
  void dragTo(const GroundPoint& point) override;
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override;
  void onCommandButton() override;
  void onUndoButton() override;
  void registerInputs() override;

  // Targets or ignores the enemy under the point, or else the zone (the
  // given one, else the order zone under the point).
  void placeFocus(const Vec2& point, Trigger* zone);
  // Deletes the focus order under the pointer, else the newest one; leaves
  // when there is none.
  void undoFocus();
  void leaveFocus(int mode);
  bool isDrawingZone() const { return zoneDrawing; }

 private:
  void onAction(const qvl::InputInformation_c* event);
  void startDrawing();
  void showResult(int kind);
  // The enemy under the pointer that the unit may target, or null.
  static Player* focusableUnitHovered();
  static bool projectileUnit();

  ZoneDrawTool zoneTool;
  bool zoneDrawing = false;
  bool unitHovered = false;
  bool zoneHovered = false;
  // 0 none, 1 a result hint is shown.
  std::int32_t hintState = 0;
  std::int64_t pressTime = 0;
  Vec2 drawStart = {0.0f, 0.0f};
  // The order zone under the pointer, by name.
  StringTableEntry hoveredZone = nullptr;
};
