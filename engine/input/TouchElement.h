// qvl::TouchElement_c: a screen area (a button or a draggable handle) that
// touch contacts are routed to. Each frame its state machine goes from idle
// through began and held (or dragging, once the contact moves more than 4
// units) to released inside or outside; the input interface system turns
// began, released inside and dragging into touch events. An element belongs
// to an input level (3: every level) and stays idle while the active level
// is below its own.
#pragma once

#include "engine/core/math/MathTypes.h"
#include "engine/core/math/Rectangle.h"
#include "engine/core/memory/IList.h"
#include "engine/core/memory/WeakPtrTarget.h"

namespace qvl {

enum TouchElementState_e : int {
  TOUCH_NEW = 0,
  TOUCH_IDLE = 1,
  TOUCH_BEGAN = 2,
  TOUCH_HELD = 3,
  TOUCH_RELEASED_INSIDE = 4,
  TOUCH_DRAGGING = 5,
  TOUCH_RELEASED_OUTSIDE = 6,
};

class TouchElement_c : public IListNode_c, public WeakPtrTarget_c {
 public:
  static constexpr int kEveryLevel = 3;

  TouchElement_c() : WeakPtrTarget_c(this) {}

  // A contact at the point this frame; it touches the element only inside
  // the rectangle, but the position follows it everywhere.
  void TouchAt(const Point2_s& point);
  void Update(float dt);

  bool enabled = true;
  Rectangle_c rectangle;
  bool touched = false;
  int previousState = TOUCH_NEW;
  int state = TOUCH_NEW;
  float heldTime = 0;  // seconds
  float currentX = 0, currentY = 0;
  float previousX = 0, previousY = 0;
  float startX = 0, startY = 0;
  bool draggable = false;
  int level = kEveryLevel;

 private:
  void BecomeIdle();
};

}  // namespace qvl
