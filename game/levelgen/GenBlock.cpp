/*
 * Holds the contents of a level block and mirrors or moves them in place. Mirroring reflects
 * walls, triggers and plans about the centre of the block's own rectangle, while translating
 * shifts the contents and leaves that rectangle alone. Code that moves the contents must therefore
 * keep the block's x and y in step, or a later mirror uses the wrong centre.
 */
#include "game/levelgen/GenBlock.h"

#include <utility>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"

// The block owns what its lists point to; an item handed to another owner must leave its list
// first, or it is deleted twice.
GenBlock::~GenBlock() {
  for (WallBlock* wall : walls) delete wall;
  for (Trigger* trigger : triggers) delete trigger;
  for (Plan* plan : plans) delete plan;
}

void GenBlock::addWall(float wallX, float wallY, float wallW, float wallH) {
  auto* wall = new WallBlock(false);
  wall->setRect({wallX, wallY, wallW, wallH});
  walls.push_back(wall);
}

void GenBlock::mirrorX() {
  mirror(true);
}

void GenBlock::mirrorY() {
  mirror(false);
}

void GenBlock::mirror(bool alongX) {
  const float origin = alongX ? x : y;
  const float extent = alongX ? w : h;
  // An item's near edge goes where its far edge was, reflected about the
  // block's centre line.
  const float twiceCentre = (extent * 0.5f + origin) * 2.0f;
  for (WallBlock* wall : walls) {
    RectF box = wall->getBox();
    if (alongX) {
      // In a block at x 100 and 200 wide, a wall at 110 and 30 wide moves to 400 - 140 = 260, so
      // its gap of 10 to the left edge becomes one of 10 to the right.
      box.x = twiceCentre - (box.width + box.x);
    } else {
      box.y = twiceCentre - (box.height + box.y);
    }
    wall->setRect(box);
  }
  for (Trigger* trigger : triggers) {
    RectF& box = trigger->rect;
    if (alongX) {
      box.x = twiceCentre - (box.width + box.x);
    } else {
      box.y = twiceCentre - (box.height + box.y);
    }
  }
  const float centre = origin + extent * 0.5f;
  auto reflect = [&](const Waypoint& point) {
    Waypoint mirrored = point;
    if (alongX) {
      mirrored.x = centre + (centre - point.x);
    } else {
      mirrored.y = centre + (centre - point.y);
    }
    return mirrored;
  };
  for (Plan* plan : plans) {
    // Every edge's ends are reflected from their old places before any is
    // written, so a waypoint two edges share is reflected once.
    std::vector<std::pair<Waypoint, Waypoint>> ends;
    ends.reserve(static_cast<std::size_t>(plan->edges.Count()));
    for (PlanEdge* edge : plan->edges) {
      ends.emplace_back(reflect(edge->getStartWaypoint()), reflect(edge->getEndWaypoint()));
    }
    // The edges must be walked in the same order as above, since the index alone matches them to
    // their stored ends.
    std::size_t index = 0;
    for (PlanEdge* edge : plan->edges) {
      edge->setStartWaypoint(ends[index].first);
      edge->setEndWaypoint(ends[index].second);
      edge->getStartWaypoint().changed = 1;
      edge->getEndWaypoint().changed = 1;
      ++index;
      for (OrderStack* stack : edge->stacks) {
        for (Order* order : stack->orders) order->flipAimAxis(alongX);
      }
    }
  }
  // Toggled, not set, because a second mirror along the same axis undoes the first.
  if (alongX) {
    mirroredX = !mirroredX;
  } else {
    mirroredY = !mirroredY;
  }
}

void GenBlock::translateContents(float dx, float dy) {
  for (WallBlock* wall : walls) {
    RectF box = wall->getBox();
    box.x += dx;
    box.y += dy;
    wall->setRect(box);
  }
  for (Trigger* trigger : triggers) {
    trigger->rect.x += dx;
    trigger->rect.y += dy;
  }
  for (Plan* plan : plans) plan->translate(dx, dy);
}
