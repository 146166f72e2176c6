// ZoneDrawTool: the drag that draws an order zone in the planning modes. The
// zone it makes belongs to the match's encounter; the tool only points at it
// while the drag is open.
#pragma once

#include "game/encounter/PlaneTypes.h"

class Trigger;

class ZoneDrawTool {
 public:
  // Starts a drag at the world point (clamped into the game zone); a zone of
  // a drag still open is removed first.
  void begin(Vec2 point);
  // Moves the current corner to the point (clamped into the game zone); the
  // first move makes the zone, later ones reshape it.
  void drag(Vec2 point);
  // Makes the order zone over the two corners, names it in the plan
  // editor's selection and adds it to the encounter.
  void createZone();
  // Ends the drag and removes the zone it made.
  void cancel();
  // Ends the drag and keeps the zone.
  void reset();

  bool isDragging() const { return m_dragging; }
  Trigger* getZone() const { return m_zone; }

 private:
  float m_x0 = 0.0f;
  float m_y0 = 0.0f;
  float m_x1 = 0.0f;
  float m_y1 = 0.0f;
  bool m_dragging = false;
  Trigger* m_zone = nullptr;  // owned by the encounter
};
