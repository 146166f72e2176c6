// qvl::EarClipper_c: triangulates simple polygons of 2D points by clipping
// ears. Loops must run counter-clockwise; a clockwise loop, or one in which
// no ear is found, gives no triangles.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

namespace qvl {

struct CapPoint_s {
  float u = 0.0f;
  float v = 0.0f;
};

class EarClipper_c {
 public:
  explicit EarClipper_c(const Vector_c<CapPoint_s>& points) : m_points(&points) {}
  explicit EarClipper_c(const Vector_c<CapPoint_s>&&) = delete;

  // Appends the loop's triangles (three point indices each) to Triangles.
  // After as many failed ear tests in a row as the loop has entries left,
  // the rest of the loop is given up.
  void Triangulate(const Vector_c<std::uint16_t>& loop);

  const Vector_c<std::uint16_t>& Triangles() const { return m_triangles; }

 private:
  struct Entry_s {
    std::uint16_t point;
    std::uint16_t next;
  };
  // B lies strictly left of the line from C to A, and no other entry of the
  // loop lies strictly inside the triangle.
  bool IsEar(std::uint16_t previous, std::uint16_t current, std::uint16_t next) const;

  const Vector_c<CapPoint_s>* m_points;
  Vector_c<Entry_s> m_entries;
  std::uint16_t m_head = 0;
  Vector_c<std::uint16_t> m_triangles;
};

}  // namespace qvl
