/*
 * Cuts an indexed triangle mesh with a plane and writes the side whose signed distance is zero or
 * less into new buffers. Slice checks the source, then for each draw item copies its vertices,
 * measures each triangle's corners and adds interpolated vertices where edges cross the plane.
 * Shadow copies are not cut again; they take over their partners' ranges. The private methods read
 * the source, output and stream layout that Slice stores in members, so they work only during a
 * Slice call.
 */
#include "engine/graphics/MeshSlicer.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Colour.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

namespace {

constexpr std::int32_t kPositionStride = 12;
// Indices are 16-bit, so 0x10000 vertices, numbered 0 to 65535, are the most the output can
// address.
constexpr std::int32_t kMaxVertices = 0x10000;

float readFloat(const std::uint8_t* at) {
  float value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void writeFloat(std::uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

std::uint32_t readU32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

Colour_c lerp(const Colour_c& a, const Colour_c& b, float t) {
  return {a.m_r + (b.m_r - a.m_r) * t, a.m_g + (b.m_g - a.m_g) * t, a.m_b + (b.m_b - a.m_b) * t,
          a.m_a + (b.m_a - a.m_a) * t};
}

}  // namespace

// A corner on the removed side moves back along the normal by its distance, which needs a unit
// normal to land on the plane. With normal (1, 0, 0) and the plane at x = 2, a box from x = 0 to 5
// has s = 3 at its far corners, so it shrinks to 0 to 2.
void MeshSlicer_c::SlicedBounds(const SlicePlane_s& plane, Vector3_s& boundsMin,
                                Vector3_s& boundsMax) {
  const Vector3_s n{plane.a, plane.b, plane.c};
  Vector3_s low{1e10f, 1e10f, 1e10f};
  Vector3_s high{-1e10f, -1e10f, -1e10f};
  for (int corner = 0; corner < 8; ++corner) {
    Vector3_s p{corner & 1 ? boundsMax.x : boundsMin.x, corner & 2 ? boundsMax.y : boundsMin.y,
                corner & 4 ? boundsMax.z : boundsMin.z};
    const float s = plane.Distance(p);
    if (s > 0.0f) p = {p.x - s * n.x, p.y - s * n.y, p.z - s * n.z};
    low = vectorMin(low, p);
    high = vectorMax(high, p);
  }
  boundsMin = low;
  boundsMax = high;
}

// Takes a vertex number of the source, not of the output, and works for either stream layout.
Vector3_s MeshSlicer_c::PositionOf(std::int32_t vertex) const {
  const std::uint8_t* at =
      m_source->positions
          ? m_source->positions + static_cast<std::size_t>(vertex) * kPositionStride
          : m_source->vertices + static_cast<std::size_t>(vertex) * m_mainStride +
                m_source->declaration->GetElement(m_positionElement).offset;
  return {readFloat(at), readFloat(at + 4), readFloat(at + 8)};
}

// Writes only the elements of the given stream, so a mesh with two streams needs one call for
// each. The output record must be zeroed beforehand.
void MeshSlicer_c::InterpolateVertex(float t, const std::uint8_t* a, const std::uint8_t* b,
                                     std::uint8_t* out, std::int32_t stream) {
  const VertexDeclaration_c& declaration = *m_source->declaration;
  for (std::int32_t i = 0; i < declaration.GetElementCount(); ++i) {
    const VertexElement_s& element = declaration.GetElement(i);
    if (element.stream != stream) continue;
    const std::int32_t at = element.offset;
    // Colours are blended channel by channel, because interpolating the packed 32-bit value would
    // carry from one channel into the next.
    if (element.usage == kUsageColour && element.type == kElementColour) {
      Colour_c from, to;
      from.FromARGB(readU32(a + at));
      to.FromARGB(readU32(b + at));
      const std::uint32_t packed = packVertexColour(lerp(from, to, t));
      std::memcpy(out + at, &packed, sizeof packed);
      continue;
    }
    if (element.type != kElementFloat) continue;
    if (element.usage == kUsageTexCoord) {
      for (std::int32_t k = 0; k < 2 && k < element.componentCount; ++k) {
        const float x = readFloat(a + at + 4 * k), y = readFloat(b + at + 4 * k);
        writeFloat(out + at + 4 * k, x + (y - x) * t);
      }
      continue;
    }
    if (element.usage > kUsageTangent) continue;
    float value[4] = {};
    for (std::int32_t k = 0; k < element.componentCount && k < 4; ++k) {
      const float x = readFloat(a + at + 4 * k), y = readFloat(b + at + 4 * k);
      value[k] = x + (y - x) * t;
    }
    if (element.usage != kUsagePosition) {
      // Normals and tangents stay unit length.
      float length = 0.0f;
      for (std::int32_t k = 0; k < element.componentCount && k < 4; ++k) length += value[k] * value[k];
      length = std::sqrt(length);
      // Opposite normals at t = 0.5 blend to zero; such a vector stays zero instead of being
      // divided by its length.
      if (length > 0.0f) {
        for (float& v : value) v /= length;
      }
    } else if (m_cap && element.componentCount >= 3) {
      // The vertex takes the position the builder returns, so the mesh's cut edge and the recorded
      // outline use the same coordinates.
      const Vector3_s snapped = m_cap->AddSectionPoint({value[0], value[1], value[2]});
      value[0] = snapped.x;
      value[1] = snapped.y;
      value[2] = snapped.z;
    }
    for (std::int32_t k = 0; k < element.componentCount && k < 4; ++k) {
      writeFloat(out + at + 4 * k, value[k]);
    }
  }
}

// Both streams grow by one record together, so one index serves both. The output address is taken
// after the resize, which may move the buffer.
void MeshSlicer_c::AddInterpolatedVertex(const Entry_s& entry) {
  const SliceSource_s& source = *m_source;
  if (source.positions) {
    const std::size_t at = m_out->positions.size();
    m_out->positions.resize(at + kPositionStride, 0);
    InterpolateVertex(entry.t, source.positions + static_cast<std::size_t>(entry.a) * kPositionStride,
                      source.positions + static_cast<std::size_t>(entry.b) * kPositionStride,
                      m_out->positions.data() + at, 0);
  }
  // Elements that are not interpolated stay zero.
  const std::size_t at = m_out->vertices.size();
  m_out->vertices.resize(at + static_cast<std::size_t>(m_mainStride), 0);
  InterpolateVertex(entry.t, source.vertices + static_cast<std::size_t>(entry.a) * m_mainStride,
                    source.vertices + static_cast<std::size_t>(entry.b) * m_mainStride,
                    m_out->vertices.data() + at, m_mainStream);
  ++m_out->vertexCount;
}

// The result is emptied first and filled as the items are cut, so a refusal can leave part of a
// mesh in it: use it only when true comes back.
bool MeshSlicer_c::Slice(const SliceSource_s& source, const SlicePlane_s& plane,
                         SectionCapBuilder_c* cap, SliceResult_s& out, const char*& reason) {
  out = SliceResult_s{};
  const VertexDeclaration_c* declaration = source.declaration;
  if (!plane.HasNormal()) {
    reason = "the plane has no normal";
    return false;
  }
  if (!declaration || !source.vertices || !source.indices) {
    reason = "no geometry";
    return false;
  }
  if (declaration->FindUsage(kUsageBlendIndices) < VertexDeclaration_c::kMaxElements ||
      declaration->FindUsage(kUsageBlendWeights) < VertexDeclaration_c::kMaxElements) {
    reason = "a skinned mesh";
    return false;
  }
  if (declaration->GetStreamCount() > 2) {
    reason = "more than two vertex streams";
    return false;
  }
  if (source.indexCount >= 65536 || source.indexCount < 0 || source.vertexCount < 0) {
    reason = "65536 indices or more";
    return false;
  }
  m_positionElement = declaration->FindUsage(kUsagePosition);
  m_mainStream = source.positions ? 1 : 0;
  m_mainStride = declaration->GetStreamStride(m_mainStream);
  if (m_mainStride <= 0 || (!source.positions && (m_positionElement >= VertexDeclaration_c::kMaxElements ||
                                                  declaration->GetElement(m_positionElement).stream != 0))) {
    reason = "no positions";
    return false;
  }
  m_source = &source;
  m_out = &out;
  m_cap = cap;

  // With shadow copies only the first half is sliced; the copies follow.
  bool shadowCopies = false;
  for (const SliceItem_s& item : source.items) {
    if (item.flags & kShadowCopyFlags) shadowCopies = true;
  }
  // With six items of which the last three are shadow copies, items 0 to 2 are cut and 3 to 5 get
  // their ranges afterwards.
  const std::size_t sliced = shadowCopies ? source.items.size() / 2 : source.items.size();
  std::vector<SliceItem_s> items = source.items;
  Entry_s entries[4];
  std::int32_t polygon[4];
  for (std::size_t i = 0; i < sliced; ++i) {
    SliceItem_s& item = items[i];
    if (item.startIndex < 0 || item.indexCount < 0 || item.minVertexIndex < 0 ||
        item.vertexCount < 0 || item.startIndex + item.indexCount > source.indexCount ||
        item.minVertexIndex + item.vertexCount > source.vertexCount) {
      reason = "a draw item outside the buffers";
      return false;
    }
    // The item's whole vertex range is copied, used or not, so renumbering is a plain offset. With
    // 40 vertices already written and an item starting at vertex 100, source vertex 103 becomes 40
    // + 103 - 100 = 43.
    m_itemBase = out.vertexCount;
    m_itemFirstVertex = item.minVertexIndex;
    if (m_itemBase + item.vertexCount > kMaxVertices) {
      reason = "more vertices than 16-bit indices reach";
      return false;
    }
    // The item's own vertices first, in both streams.
    if (source.positions) {
      out.positions.insert(out.positions.end(),
                           source.positions + static_cast<std::size_t>(item.minVertexIndex) * kPositionStride,
                           source.positions + static_cast<std::size_t>(item.minVertexIndex + item.vertexCount) *
                                                  kPositionStride);
    }
    out.vertices.insert(out.vertices.end(),
                        source.vertices + static_cast<std::size_t>(item.minVertexIndex) * m_mainStride,
                        source.vertices + static_cast<std::size_t>(item.minVertexIndex + item.vertexCount) *
                                              m_mainStride);
    out.vertexCount += item.vertexCount;
    const std::size_t firstIndex = out.indices.size();
    for (std::int32_t at = item.startIndex; at + 2 < item.startIndex + item.indexCount; at += 3) {
      std::int32_t corner[3];
      float s[3];
      for (int k = 0; k < 3; ++k) {
        corner[k] = source.indices[at + k];
        // The offset holds only for vertices copied with this item; any other corner would end up
        // as the number of an unrelated vertex.
        if (corner[k] < item.minVertexIndex || corner[k] >= item.minVertexIndex + item.vertexCount) {
          reason = "an index outside its draw item's vertices";
          return false;
        }
        s[k] = plane.Distance(PositionOf(corner[k]));
      }
      // Each edge (previous, current) of (2, 0), (0, 1), (1, 2).
      int count = 0;
      // The entries list the kept polygon in the triangle's winding. Three kept corners give 3
      // entries, two give 4, one gives 3 and none gives 0, so four places are enough.
      bool whole = true;
      for (int current = 0; current < 3; ++current) {
        const int previous = (current + 2) % 3;
        const bool previousKept = s[previous] <= 0.0f, currentKept = s[current] <= 0.0f;
        if (previousKept && currentKept) {
          entries[count++] = {corner[current], corner[current], 0.0f};
        } else if (!previousKept && currentKept) {
          // t is where the distance reaches zero on the way from previous to current: s = 1 and s
          // = -3 give -1 / (-3 - 1) = 0.25. The cut point is met before the kept corner, so it
          // goes in first.
          entries[count++] = {corner[previous], corner[current],
                              -s[previous] / (s[current] - s[previous])};
          entries[count++] = {corner[current], corner[current], 0.0f};
          whole = false;
        } else if (previousKept && !currentKept) {
          // Only the cut point is added, as the previous corner gets its entry from the edge that
          // ends in it. If that corner lies on the plane, t is zero and its own vertex is used
          // again.
          entries[count++] = {corner[previous], corner[current],
                              s[previous] / (s[previous] - s[current])};
          whole = false;
        } else {
          whole = false;
        }
      }
      if (whole) {
        for (int k = 0; k < 3; ++k) {
          out.indices.push_back(static_cast<std::uint16_t>(m_itemBase + corner[k] - m_itemFirstVertex));
        }
        continue;
      }
      if (count < 3) continue;
      // Start at an entry whose first vertex is kept.
      int first = 0;
      while (first < count && !(plane.Distance(PositionOf(entries[first].a)) <= 0.0f)) ++first;
      if (first == count) first = 0;
      // Starting there puts the cut point where the outline leaves the kept side before the one
      // where it returns, and the builder gets them in that order. With only corner 0 kept, the
      // list cut(2,0), corner 0, cut(0,1) becomes corner 0, cut(0,1), cut(2,0).
      for (int k = 0; k < count; ++k) {
        const Entry_s& entry = entries[(first + k) % count];
        // t = 0 stands for a vertex that was copied with the item, so it is renumbered and not
        // added again.
        if (entry.t == 0.0f) {
          polygon[k] = m_itemBase + entry.a - m_itemFirstVertex;
          continue;
        }
        if (out.vertexCount >= kMaxVertices) {
          reason = "more vertices than 16-bit indices reach";
          return false;
        }
        polygon[k] = out.vertexCount;
        AddInterpolatedVertex(entry);
      }
      if (m_cap) m_cap->PairSegments();
      // Splits the polygon into a fan around its first vertex: four entries give (0, 1, 2) and (0,
      // 2, 3), which keeps the winding.
      for (int k = 1; k + 1 < count; ++k) {
        out.indices.push_back(static_cast<std::uint16_t>(polygon[0]));
        out.indices.push_back(static_cast<std::uint16_t>(polygon[k]));
        out.indices.push_back(static_cast<std::uint16_t>(polygon[k + 1]));
      }
    }
    item.startIndex = static_cast<std::int32_t>(firstIndex);
    item.indexCount = static_cast<std::int32_t>(out.indices.size() - firstIndex);
    item.minVertexIndex = m_itemBase;
    item.vertexCount = out.vertexCount - m_itemBase;
  }
  for (std::size_t i = sliced; i < items.size(); ++i) {
    const SliceItem_s& partner = items[i - sliced];
    items[i].startIndex = partner.startIndex;
    items[i].indexCount = partner.indexCount;
    items[i].minVertexIndex = partner.minVertexIndex;
    items[i].vertexCount = partner.vertexCount;
  }
  if (out.indices.empty()) {
    reason = "nothing is left";
    return false;
  }
  // An item with nothing left is dropped here, though its vertices stay in the buffers. Item
  // positions can therefore shift against the source; drawItem still identifies each one.
  for (const SliceItem_s& item : items) {
    if (item.indexCount > 0) out.items.push_back(item);
  }
  return true;
}

}  // namespace qvl
