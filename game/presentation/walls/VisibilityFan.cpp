/*
 * Segments are turned into polar pieces about the origin and merged into one sorted list without
 * overlaps, in which the nearest segment holds an angle. AddSegment gathers the pieces, Finish
 * sorts them and passes them one by one to Insert and MergeAround, and Extract reads the result,
 * so a segment does not show until Finish has run. Pieces are cut through Part and DistanceAt,
 * which go back to the straight line between a piece's ends because distance does not change
 * linearly with angle.
 */
#include "game/presentation/walls/VisibilityFan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MathHelpers.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -1.5 pi
// gives -0.5 pi, then 1.5 pi, and returns 0.5 pi. An input of pi comes back as -pi.
float wrapAngle(float angle) {
  float wrapped = std::fmod(angle + kPi, 2.0f * kPi);
  if (wrapped < 0.0f) wrapped += 2.0f * kPi;
  return wrapped - kPi;
}

}  // namespace

qvl::Point2_s VisibilityFan_c::PointOf(float angle, float distance) const {
  return {m_origin.x + distance * std::cos(angle), m_origin.y + distance * std::sin(angle)};
}

float VisibilityFan_c::RayDistance(float angle, const qvl::Point2_s& p, const qvl::Point2_s& q) const {
  // The ray's point t = o + (cos, sin) enters only as t - o, taken as the
  // direction itself so that no precision is lost far from the world's
  // origin.
  const qvl::Point2_s& o = m_origin;
  // Solves for k where p + k (q - p) lies on the ray's line. With o at (0, 0), angle 0, p (2, -1)
  // and q (2, 1), f is -2 and k is 0.5, so the distance is 2. k is not clamped, so the angle must
  // be one the segment spans.
  const float ox_tx = -std::cos(angle), ty_oy = std::sin(angle);
  const float f = (q.y - p.y) * ox_tx + (q.x - p.x) * ty_oy;
  qvl::Point2_s hit = p;
  // f shrinks with the segment's length as well as with its angle to the ray, so a very short
  // segment also takes p's distance.
  if (std::fabs(f) >= 0.0001f) {
    const float k = (ox_tx * (o.y - p.y) + ty_oy * (o.x - p.x)) / f;
    hit = {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k};
  }
  return std::hypot(hit.x - o.x, hit.y - o.y);
}

float VisibilityFan_c::DistanceAt(const Entry& entry, float angle) const {
  if (angle <= entry.startAngle) return entry.startDistance;
  if (angle >= entry.endAngle) return entry.endDistance;
  return RayDistance(angle, PointOf(entry.startAngle, entry.startDistance),
                     PointOf(entry.endAngle, entry.endDistance));
}

VisibilityFan_c::Entry VisibilityFan_c::Part(const Entry& entry, float from, float to) const {
  return {entry.id, from, DistanceAt(entry, from), to, DistanceAt(entry, to)};
}

void VisibilityFan_c::AddSegment(const qvl::Point2_s& a, const qvl::Point2_s& b) {
  float angleA = std::atan2(a.y - m_origin.y, a.x - m_origin.x);
  float angleB = std::atan2(b.y - m_origin.y, b.x - m_origin.x);
  float distanceA = std::hypot(a.x - m_origin.x, a.y - m_origin.y);
  float distanceB = std::hypot(b.x - m_origin.x, b.y - m_origin.y);
  qvl::Point2_s p = a, q = b;
  if (angleA > angleB) {
    std::swap(angleA, angleB);
    std::swap(distanceA, distanceB);
    std::swap(p, q);
  }
  const std::int32_t id = m_segments++;
  // Seen from the origin a segment spans at most half a turn, so a larger difference means it
  // passes the seam. Angles -3 and 3 differ by 6 and become [-pi, -3] and [3, pi], with one id and
  // one seam distance.
  if (angleB - angleA > kPi) {
    // Across the seam behind the origin: from -pi to the start and from the
    // end to pi.
    const float seam = RayDistance(kPi, p, q);
    m_collected.push_back({id, -kPi, seam, angleA, distanceA});
    m_collected.push_back({id, angleB, distanceB, kPi, seam});
  } else {
    m_collected.push_back({id, angleA, distanceA, angleB, distanceB});
  }
}

void VisibilityFan_c::Finish() {
  std::vector<Entry> collected;
  // Emptying the collection lets a later round of AddSegment and Finish add to the same fan;
  // m_segments keeps counting, so ids stay distinct.
  collected.swap(m_collected);
  std::stable_sort(collected.begin(), collected.end(), [](const Entry& x, const Entry& y) {
    if (x.startAngle != y.startAngle) return x.startAngle < y.startAngle;
    return x.endAngle > y.endAngle;
  });
  for (const Entry& entry : collected) {
    std::size_t first = 0, last = 0;
    Insert(entry, first, last);
    MergeAround(first, last);
  }
}

// Cuts n and the stored pieces until two share a span, then settles that span by distance.
// Inserting [1, 2] into a stored [0, 3] first leaves [0, 1] and [1, 3], then [1, 2] and [2, 3],
// and the comparison covers [1, 2] alone.
void VisibilityFan_c::Insert(Entry n, std::size_t& first, std::size_t& last) {
  // The stored pieces are sorted and do not overlap, so their ends rise:
  // the walk starts at the first one that ends after n starts.
  std::size_t i = static_cast<std::size_t>(
      std::upper_bound(m_entries.begin(), m_entries.end(), n.startAngle,
                       [](float angle, const Entry& e) { return angle < e.endAngle; }) -
      m_entries.begin());
  first = last = i;
  const auto touch = [&](std::size_t at) {
    first = std::min(first, at);
    last = std::max(last, at);
  };
  while (true) {
    if (i == m_entries.size()) {
      m_entries.push_back(n);
      touch(i);
      return;
    }
    if (n.endAngle < m_entries[i].startAngle) {
      m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i), n);
      touch(i);
      return;
    }
    if (n.startAngle >= m_entries[i].endAngle) {
      ++i;
      continue;
    }
    // They overlap: align the starts.
    if (m_entries[i].startAngle < n.startAngle) {
      const Entry e = m_entries[i];
      m_entries[i] = Part(e, e.startAngle, n.startAngle);
      m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       Part(e, n.startAngle, e.endAngle));
      touch(i);
      ++i;
    } else if (m_entries[i].startAngle > n.startAngle) {
      const float s = m_entries[i].startAngle;
      m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i), Part(n, n.startAngle, s));
      touch(i);
      ++i;
      // n ended exactly where the stored piece starts, which the strict test above lets through,
      // so nothing is left to compare.
      if (n.endAngle == s) return;
      n = Part(n, s, n.endAngle);
    }
    // Align the ends.
    bool hasRest = false;
    Entry rest{};
    const float e1 = m_entries[i].endAngle;
    if (e1 < n.endAngle) {
      rest = Part(n, e1, n.endAngle);
      hasRest = true;
      n = Part(n, n.startAngle, e1);
    } else if (e1 > n.endAngle) {
      const Entry e = m_entries[i];
      m_entries[i] = Part(e, e.startAngle, n.endAngle);
      m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       Part(e, n.endAngle, e.endAngle));
    }
    touch(i);
    // The same span: the nearer stays; a crossing pair shares it.
    Entry& e = m_entries[i];
    if (n.startDistance <= e.startDistance && n.endDistance <= e.endDistance) {
      e = n;
    } else if (!(e.startDistance <= n.startDistance && e.endDistance <= n.endDistance)) {
      // One is nearer at the start and the other at the end. With n going from 2 to 5 and e from 4
      // to 3, n is kept up to the crossing and e after it. Without a crossing inside the span the
      // stored piece stays.
      qvl::Point2_s crossing;
      if (qvl::intersectSegments2D(PointOf(n.startAngle, n.startDistance), PointOf(n.endAngle, n.endDistance),
                                   PointOf(e.startAngle, e.startDistance), PointOf(e.endAngle, e.endDistance),
                                   crossing)) {
        const float x = std::atan2(crossing.y - m_origin.y, crossing.x - m_origin.x);
        if (x > e.startAngle && x < e.endAngle) {
          const Entry before = e.startDistance <= n.startDistance ? e : n;
          const Entry after = e.endDistance <= n.endDistance ? e : n;
          // Both halves are computed before the insert, which may move the storage that e refers
          // to.
          const Entry head = Part(before, e.startAngle, x);
          const Entry tail = Part(after, x, e.endAngle);
          m_entries[i] = head;
          m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
          ++i;
          touch(i);
        }
      }
    }
    if (!hasRest) return;
    n = rest;
    ++i;
  }
}

void VisibilityFan_c::MergeAround(std::size_t first, std::size_t last) {
  std::size_t i = first > 0 ? first - 1 : 0;
  std::size_t end = std::min(last + 1, m_entries.size());
  while (i + 1 < end) {
    Entry& a = m_entries[i];
    const Entry& b = m_entries[i + 1];
    // Exact comparison works because both sides of a cut are given the same angle value. The seam
    // parts of one segment stay apart, as pi and -pi differ.
    if (a.id == b.id && a.endAngle == b.startAngle) {
      a.endAngle = b.endAngle;
      a.endDistance = b.endDistance;
      m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      --end;
    } else {
      ++i;
    }
  }
}

void VisibilityFan_c::Extract(float a, float b, std::vector<FanPoint>& out) const {
  a = wrapAngle(a);
  b = wrapAngle(b);
  // After wrapping, a larger start means the interval passes the seam: 3 to 3.5 becomes 3 to about
  // -2.78, taken in two parts in turning order.
  if (a > b) {
    ExtractInterval(a, kPi, out);
    ExtractInterval(-kPi, b, out);
  } else {
    ExtractInterval(a, b, out);
  }
}

void VisibilityFan_c::ExtractInterval(float a, float b, std::vector<FanPoint>& out) const {
  const auto push = [&](float angle, float distance) {
    const qvl::Point2_s p = PointOf(angle, distance);
    out.push_back({p.x, p.y, distance});
  };
  for (const Entry& e : m_entries) {
    if (e.endAngle < a) continue;
    // The pieces are sorted by start, so no later one can reach the interval. Angles without a
    // piece add no points.
    if (e.startAngle > b) break;
    const float from = std::max(a, e.startAngle);
    push(from, DistanceAt(e, from));
    if (e.endAngle > b) {
      push(b, DistanceAt(e, b));
      break;
    }
    push(e.endAngle, e.endDistance);
  }
}
