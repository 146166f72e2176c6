/*
 * Cuts a polygon into triangles by walking a ring of entries linked by index and unlinking the
 * middle entry of each ear. The ring is rebuilt for each loop, while the triangles of successive
 * calls pile up in one list.
 */
#include "engine/graphics/EarClipper.h"

#include <cmath>

namespace qvl {

namespace {

// The line through p and q: its unit left normal n and offset c, so that
// n . x + c is positive to the left of p towards q.
struct Line_s {
  float nu = 0.0f, nv = 0.0f, c = 0.0f;
  Line_s(const CapPoint_s& p, const CapPoint_s& q) {
    const float du = q.u - p.u, dv = q.v - p.v;
    const float length = std::sqrt(du * du + dv * dv);
    // Coinciding points leave the normal and offset at zero, so Left is false for every point and
    // nothing is divided by zero.
    if (length > 0.0f) {
      nu = -dv / length;
      nv = du / length;
    }
    c = -(nu * p.u + nv * p.v);
  }
  bool Left(const CapPoint_s& x) const { return nu * x.u + nv * x.v + c > 0.0f; }
};

}  // namespace

bool EarClipper_c::IsEar(std::uint16_t previous, std::uint16_t current, std::uint16_t next) const {
  const Vector_c<CapPoint_s>& points = *m_points;
  const CapPoint_s& a = points[m_entries[previous].point];
  const CapPoint_s& b = points[m_entries[current].point];
  const CapPoint_s& c = points[m_entries[next].point];
  if (!Line_s(c, a).Left(b)) return false;
  const Line_s ab(a, b), bc(b, c), ca(c, a);
  // The walk covers the entries outside the candidate triangle. With three entries left, the one
  // after next is previous, so it ends at once.
  for (std::uint16_t other = m_entries[next].next; other != previous; other = m_entries[other].next) {
    const CapPoint_s& x = points[m_entries[other].point];
    if (ab.Left(x) && bc.Left(x) && ca.Left(x)) return false;
  }
  return true;
}

void EarClipper_c::Triangulate(const Vector_c<std::uint16_t>& loop) {
  std::int32_t n = loop.Count();
  // Entries link by 16-bit index, which bounds the loop length.
  if (n < 3 || n > 0xFFFF) return;
  m_entries.SetCount(n);
  for (std::int32_t i = 0; i < n; ++i) {
    m_entries[i].point = loop[i];
    m_entries[i].next = static_cast<std::uint16_t>((i + 1) % n);
  }
  m_head = 0;
  std::uint16_t previous = static_cast<std::uint16_t>(n - 1);
  std::uint16_t current = m_head;
  std::int32_t failed = 0;
  while (n > 2) {
    const std::uint16_t next = m_entries[current].next;
    if (IsEar(previous, current, next)) {
      m_triangles.PushBack(m_entries[previous].point);
      m_triangles.PushBack(m_entries[current].point);
      m_triangles.PushBack(m_entries[next].point);
      m_entries[previous].next = next;
      if (current == m_head) m_head = next;
      current = next;
      --n;
      failed = 0;
    } else {
      // A clip resets the count, so reaching n means a full lap without an ear. Triangles already
      // appended stay.
      if (++failed >= n) return;
      previous = current;
      current = next;
    }
  }
}

}  // namespace qvl
