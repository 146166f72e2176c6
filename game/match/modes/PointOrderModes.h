// CheckMode and SweepMode: modes 3 and 4, which place one point order at the
// selected waypoint: the Check mode a point the unit looks at when it
// arrives (one a stop; a new one replaces the old), the Sweep mode a point
// the unit aims at while it moves on (a sweep replaces an aim direction). A
// drag of the point's icon moves it.
#pragma once

#include "game/match/modes/OrderPlacementMode.h"

// What the two modes share: the point's drag and the hint bar's layout.
class PointOrderMode : public OrderPlacementMode {
 public:
  void dragTo(const GroundPoint& point) override;
  void refreshHints() override;
  bool findLastOrder(const PlanEdge& edge) const override;
  bool acceptsOrderType(std::int32_t type) const override { return type == orderType(); }
  bool canDragOrder() const override;

 protected:
  virtual std::int32_t orderType() const = 0;
  virtual const char* icon() const = 0;
  // The tutorial event of a moved point and the two steps that allow a drag.
  virtual int movedEvent() const = 0;
  virtual int dragStepType(int which) const = 0;
  // The hint of a selected point, then the three hints of placing one.
  virtual std::uint32_t selectedHint() const = 0;
  virtual std::uint32_t placeHint(int which) const = 0;
  // Sweep turns the unit as the point moves.
  virtual void afterMove(const Vec2& point) { (void)point; }
  void showIconOnEnter();
};

class CheckMode : public PointOrderMode {
 public:
  void enter(int previous) override;
  void finish() override;
  bool placeAt(const Vec2& point) override;
  void onOrderRemoved() override {}

 protected:
  std::int32_t orderType() const override;
  const char* icon() const override { return "CheckIcon"; }
  int movedEvent() const override { return 49; }
  int dragStepType(int which) const override { return which == 0 ? 49 : 50; }
  std::uint32_t selectedHint() const override { return 0x05B5778Cu; }
  std::uint32_t placeHint(int which) const override;
};

class SweepMode : public PointOrderMode {
 public:
  void enter(int previous) override;
  void update() override;
  void finish() override;
  bool placeAt(const Vec2& point) override;
  void onOrderRemoved() override {}

 protected:
  std::int32_t orderType() const override;
  const char* icon() const override { return "SweepIcon"; }
  int movedEvent() const override { return 46; }
  int dragStepType(int which) const override { return which == 0 ? 46 : 47; }
  std::uint32_t selectedHint() const override { return 0x98AB1C04u; }
  std::uint32_t placeHint(int which) const override;
  void afterMove(const Vec2& point) override { faceOnFirstEdge(point); }
};
