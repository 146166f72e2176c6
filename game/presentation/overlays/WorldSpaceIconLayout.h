// The screen-space layout of the world-space icons: each group of icons is
// one rectangle around their projected anchors; overlapping rectangles are
// pushed apart (at most six passes, half steps first, a 3-pixel margin);
// every icon then takes the fade, the scale that gives it its wanted pixel
// size, and its group's push as a world-space offset.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

namespace qvl {
class Component_c;
}  // namespace qvl

// What the layout needs of the view: where a world point lands on screen and
// how many pixels a radius covers there.
class IconLayoutScreen {
 public:
  virtual qvl::Point2_s WorldToScreen(const qvl::Vector3_s& point) const = 0;
  virtual float ScreenSizeOfRadius(const qvl::Vector3_s& point, float radius) const = 0;

 protected:
  ~IconLayoutScreen() = default;
};

class WorldSpaceIconLayout {
 public:
  static constexpr int kMaxPasses = 6;
  static constexpr float kMargin = 3.0f;

  // Lays the components out with the fade (above 0); every component is a
  // WorldSpaceUIComponent_c, as the live list of their pool holds them.
  static void Run(qvl::Component_c* const* components, std::int32_t count, float fade,
                  const IconLayoutScreen& screen);
};

// The top-down camera's icon fade at a camera distance: 0 up to 400, rising
// to 1 at 600.
float topDownIconFadeAt(float distance);
// The fade of the view's camera: topDownIconFadeAt the distance of a live
// top-down controller while the top-down camera shows and no intro camera
// runs; else 0.
float topDownIconFade();
