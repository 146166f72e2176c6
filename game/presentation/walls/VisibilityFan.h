// VisibilityFan_c: what can be seen from a point on the floor among
// segments (the sides of wall rectangles and of the level's border), as a
// list of angular pieces around the point, each the part of one segment
// that is nearest at those angles. Segments are collected first and then
// inserted nearest-first in order of their start angle; a crossing pair
// shares its span at the crossing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"

class VisibilityFan_c {
 public:
  // One angular piece: the segment it belongs to and its ends in polar form
  // about the origin, angles in [-pi, pi] with start <= end.
  struct Entry {
    std::int32_t id;
    float startAngle;
    float startDistance;
    float endAngle;
    float endDistance;
  };
  // A point of an extracted outline and its distance from the origin.
  struct FanPoint {
    float x;
    float y;
    float distance;
  };

  explicit VisibilityFan_c(const qvl::Point2_s& origin) : m_origin(origin) {}

  // Collects a segment; one that crosses the direction behind the origin
  // (angle +-pi) is stored as its two parts on either side.
  void AddSegment(const qvl::Point2_s& a, const qvl::Point2_s& b);
  // Builds the fan from what was collected.
  void Finish();
  // Appends the fan's outline between the angles a and b (brought to
  // [-pi, pi); an interval across the seam is taken in two parts) as pairs
  // of points, one pair per piece.
  void Extract(float a, float b, std::vector<FanPoint>& out) const;

  const qvl::Point2_s& GetOrigin() const { return m_origin; }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

 private:
  qvl::Point2_s PointOf(float angle, float distance) const;
  // The distance of the point where the ray at the angle meets the segment
  // p-q (p's when the ray runs along it).
  float RayDistance(float angle, const qvl::Point2_s& p, const qvl::Point2_s& q) const;
  // The piece's distance at the angle: its ends outside its span, else where
  // the ray meets the piece.
  float DistanceAt(const Entry& entry, float angle) const;
  // The part of the piece between the angles (within its span).
  Entry Part(const Entry& entry, float from, float to) const;
  // Inserts one piece so that only the nearest remains at every angle;
  // returns the index range it touched.
  void Insert(Entry entry, std::size_t& first, std::size_t& last);
  // Merges neighbours of one segment that meet exactly, within the range.
  void MergeAround(std::size_t first, std::size_t last);
  void ExtractInterval(float a, float b, std::vector<FanPoint>& out) const;

  qvl::Point2_s m_origin;
  std::vector<Entry> m_collected;
  std::vector<Entry> m_entries;
  std::int32_t m_segments = 0;
};
