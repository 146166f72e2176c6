/*
 * Tests a point against edges half the size from the centre: width 4 at x = 1 spans -1 to 3.
 */
#include "engine/core/math/Rectangle.h"

namespace qvl {

bool Rectangle_c::Contains(const Point2_s& point) const {
  float halfWidth = m_width / 2;
  float halfHeight = m_height / 2;
  return m_x - halfWidth <= point.x && point.x <= m_x + halfWidth && m_y - halfHeight <= point.y &&
         point.y <= m_y + halfHeight;
}

}  // namespace qvl
