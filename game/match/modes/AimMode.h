// AimMode: mode 2. The player aims the selected unit from the selected
// waypoint on: a click sets the aim (or, for a unit that lobs its shots, an
// indirect-fire point), a drag of the aim's icon moves it, undo takes the
// newest aim back. Aim orders (codes 3 and 39) are its kinds.
#pragma once

#include "game/match/modes/OrderPlacementMode.h"

class AimMode : public OrderPlacementMode {
 public:
  // A unit of this class fires indirectly, up to kMaxIndirectFire times a
  // stop.
  static constexpr std::int32_t kIndirectFireClass = 8;
  static constexpr std::int32_t kMaxIndirectFire = 4;

  void enter(int previous) override;
  void dragTo(const GroundPoint& point) override;
  void refreshHints() override { refreshAimHints(0); }
  void finish() override;
  bool canDragOrder() const override;
  bool findLastOrder(const PlanEdge& edge) const override;
  bool acceptsOrderType(std::int32_t type) const override { return type == 3 || type == 39; }
  bool placeAt(const Vec2& point) override;
  void onOrderRemoved() override;

  // Aims the selected unit at the point from the selected stop: existing
  // aims there turn to it, or a new aim (indirect fire for a unit that lobs)
  // is added. alternate: the event is the tutorial's second aiming step.
  bool placeAimAt(const Vec2& point, bool alternate);
  // The hint bar; leading is the list's value.
  void refreshAimHints(int leading);
};
