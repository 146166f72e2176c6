// OrderPlacementMode: the base of the modes that attach one kind of target
// order to the selected waypoint of the selected unit's plan (Aim, Check and
// Sweep). On entry it decides between moving an order of its kinds that is
// already there (the order handle) and placing a new one (placement
// pending); a press on the selected order takes its handle, a drag moves it,
// a click on open ground places at the point, undo deletes the newest such
// order, confirm finishes into the Path mode and the command action opens
// the command wheel. The concrete modes say which orders they own and how
// they place and move them.
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"

class Order;
class OrderStack;
class PlanEdge;

class OrderPlacementMode : public ActionModeBase {
 public:
  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void onConfirmButton() override { finish(); }
  void onCommandButton() override;
  void onUndoButton() override { undo(); }
  void registerInputs() override;

  // Plays "Done", places at the cursor when a placement is pending, and
  // goes back to the Path mode.
  virtual void finish();
  // Opens the command wheel unless the right button dragged the camera.
  void confirmOrWheel();
  // Deletes the newest order of the mode's kinds after the last turn-wait
  // order of the selected edge's last stack, or leaves with "Locked".
  void undo();
  // To the command wheel (toWheel) or the Path mode; nothing while the HUD
  // shows an in-game message.
  void leave(bool toWheel);
  virtual bool canUndo() const;
  virtual bool canDragOrder() const = 0;
  // The newest order of the mode's kinds on the edge.
  virtual bool findLastOrder(const PlanEdge& edge) const = 0;
  virtual bool acceptsOrderType(std::int32_t type) const = 0;
  // Places (or moves) the mode's order at the point; true when it did.
  virtual bool placeAt(const Vec2& point);
  virtual void onOrderRemoved() = 0;

  bool isOrderHandleActive() const { return orderHandleActive; }
  bool isPlacementPending() const { return placementPending; }

 protected:
  // The selected stack's order when the selection names one.
  static Order* selectedOrder();
  // The last order stack of the selected edge when it is a waypoint edge.
  static OrderStack* selectedLastStack();
  // The order handle's drag step: the move since the last step, and the
  // press point moved on.
  Vec2 dragStep(const Vec2& point);
  // The selected unit turns to the point while the plan's first edge is
  // selected in the first turn.
  static void faceOnFirstEdge(const Vec2& point);
  // Refuses while held input is up (releasing it); false without a plan
  // and a unit.
  static bool readyToPlace();

  Vec2 pressPoint = {0.0f, 0.0f};
  qvl::TRef_c<Player> pressedUnit;
  bool orderHandleActive = false;
  bool unitSelected = false;
  bool placementPending = false;
  bool leaving = false;
  bool finishing = false;

 private:
  void onAction(const qvl::InputInformation_c* event);
};
