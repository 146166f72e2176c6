#pragma once

#include "engine/core/math/Shape.h"

namespace qvl {

// An axis-aligned rectangle around its centre.
class Rectangle_c : public Shape_c {
 public:
  Rectangle_c() = default;
  Rectangle_c(float x, float y, float width, float height)
      : Shape_c(x, y), m_width(width), m_height(height) {}
  Rectangle_c(const Rectangle_c&) = default;
  Rectangle_c& operator=(const Rectangle_c&) = default;

  // Edges included.
  bool Contains(const Point2_s& point) const override;

  float m_width = 0;
  float m_height = 0;
};

}  // namespace qvl
