#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {

// A 2D shape around a centre point.
class Shape_c {
 public:
  Shape_c() = default;
  Shape_c(float x, float y) : m_x(x), m_y(y) {}
  Shape_c(const Shape_c&) = default;
  Shape_c& operator=(const Shape_c&) = default;
  virtual ~Shape_c() = default;

  virtual bool Contains(const Point2_s& point) const = 0;

  float m_x = 0;
  float m_y = 0;
};

}  // namespace qvl
