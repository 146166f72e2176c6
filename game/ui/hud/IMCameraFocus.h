// Where the camera looks for an in-game message: at a unit (by its type's
// name or its id), at a zone (by its name, or the first whose name starts
// with it; "gameZone" puts the camera back instead), or over a list of
// both, framed so that all of them show. The match's units and zones come
// in as named rectangles, so that the choice needs no world.
#pragma once

#include <string>
#include <vector>

class IMMessage;

// A unit (a rectangle of size 0 at its position) or a zone of the match.
struct IMFocusTarget {
  std::string name;
  int id = -1;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct IMCameraFocus {
  enum class Kind { kNone, kRestore, kArea, kDistance };
  Kind kind = Kind::kNone;
  // The ground point looked at, and the area size (kArea) or the camera
  // distance (kDistance).
  float x = 0;
  float y = 0;
  float value = 0;
};

// The focus for the message; kNone when its target matches nothing, or a
// list cannot be framed (a field of view of 0 or a view without height).
// fov is the camera's vertical field of view in radians, aspect the view's
// width over its height.
IMCameraFocus planIMCameraFocus(const IMMessage& im, const std::vector<IMFocusTarget>& units,
                                const std::vector<IMFocusTarget>& zones, float fov, float aspect);
