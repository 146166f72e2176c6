/*
 * Finds the units outside the visible ground area and draws an arrow for each at the screen's
 * edge. Build replaces the marker list from the view and the units, working on the ground and
 * projecting just the edge point to pixels. Draw turns the stored markers into clip-space quads
 * and issues one indexed draw, creating its graphics resources on first use. Both work to the same
 * limit of 24 units, which sizes the vertex and index arrays.
 */
#include "game/ui/hud/OffScreenMarkers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectMaterials.h"

namespace {

using Point = OffScreenMarkers_c::Point_s;

// The sign tells on which side of the line a-b the point p lies; 0 is on the line.
float cross(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool inside(const Point corners[4], Point p) {
  // Around the quadrilateral: top-left, top-right, bottom-right, bottom-left.
  const Point loop[4] = {corners[0], corners[1], corners[3], corners[2]};
  // A point is outside once it lies on different sides of two edges. Testing for mixed signs works
  // for either winding of the corners, and a point on the border counts as inside.
  bool positive = false, negative = false;
  for (int i = 0; i < 4; ++i) {
    const float c = cross(loop[i], loop[(i + 1) % 4], p);
    positive |= c > 0;
    negative |= c < 0;
  }
  return !(positive && negative);
}

// Where the segment p0-p1 crosses the segment q0-q1, when it does.
bool crossing(Point p0, Point p1, Point q0, Point q1, Point& at) {
  const float rx = p1.x - p0.x, ry = p1.y - p0.y;
  const float sx = q1.x - q0.x, sy = q1.y - q0.y;
  const float denominator = rx * sy - ry * sx;
  // Parallel segments, or one of zero length, have no single crossing, and the divisions below
  // need a denominator other than 0.
  if (denominator == 0) return false;
  // t is the position along p0-p1 and u along q0-q1; both must lie in 0 to 1 for the segments
  // themselves to meet.
  const float t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / denominator;
  const float u = ((q0.x - p0.x) * ry - (q0.y - p0.y) * rx) / denominator;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = Point{p0.x + t * rx, p0.y + t * ry};
  return true;
}

}  // namespace

float OffScreenMarkers_c::ScaleAt(float squaredDistance) {
  if (squaredDistance >= 230400.0f) return 0.5f;
  if (squaredDistance <= 256.0f) return 1.0f;
  // The factor is 1 / (480² - 16²), so the scale falls evenly with the squared distance and no
  // square root is needed. Distance 240 (57600 squared) gives about 0.875.
  return 1.0f - (squaredDistance - 256.0f) * 4.3451055e-6f * 0.5f;
}

// Angles run counter-clockwise from an arrow pointing up, as WriteQuad turns them: left is a
// quarter turn, bottom a half. Corners combine two edge bits, such as 3 for top and left. The top
// edge, 1, takes the default of 0.
float OffScreenMarkers_c::AngleOf(std::uint32_t direction) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (direction) {
    case 2: return pi / 2;
    case 4: return 3 * pi / 2;
    case 8: return pi;
    case 3: return pi / 4;
    case 5: return 7 * pi / 4;
    case 10: return 3 * pi / 4;
    case 12: return 5 * pi / 4;
    default: return 0;
  }
}

void OffScreenMarkers_c::Build(const View_s& view, const std::vector<Unit_s>& units) {
  m_markers.clear();
  if (!m_enabled) return;
  const Point* c = view.corners;
  struct Edge_s {
    Point a, b;
    std::uint32_t direction;
    float dx, dy;
  };
  // Each edge carries its direction bit and an offset of 8 pixels back into the screen. The order
  // matters at a corner, where the first edge hit wins: top and bottom come before left and right.
  const Edge_s edges[4] = {{c[0], c[1], 1, 0, 8},
                           {c[2], c[3], 8, 0, -8},
                           {c[0], c[2], 2, 8, 0},
                           {c[1], c[3], 4, -8, 0}};
  // The limit counts units before the visibility test, so visible ones use up places too.
  const std::size_t examined = units.size() < kMaxUnits ? units.size() : kMaxUnits;
  for (std::size_t i = 0; i < examined; ++i) {
    const Unit_s& unit = units[i];
    const Point u = unit.ground;
    if (inside(c, u)) continue;
    OffScreenMarker marker;
    Point p{};
    float dx = 0, dy = 0;
    bool found = false;
    for (const Edge_s& edge : edges) {
      if (crossing(view.centre, u, edge.a, edge.b, p)) {
        marker.direction = edge.direction;
        dx = edge.dx;
        dy = edge.dy;
        found = true;
        break;
      }
    }
    // With no edge crossed, the corners are compared with the unit in turn, and the bottom-right
    // one is taken when none of the first three fits.
    if (!found) {
      if (c[0].x < u.x && c[0].y > u.y) {
        marker.direction = 3, p = c[0], dx = 8, dy = 8;
      } else if (c[1].x > u.x && c[1].y > u.y) {
        marker.direction = 5, p = c[1], dx = -8, dy = 8;
      } else if (c[2].x < u.x && c[2].y < u.y) {
        marker.direction = 10, p = c[2], dx = 8, dy = -8;
      } else {
        marker.direction = 12, p = c[3], dx = -8, dy = -8;
      }
    }
    const Point screen = view.toScreen(p, view.context);
    // The offset is added after the projection because it is in pixels, while p is on the ground.
    marker.x = screen.x + dx;
    marker.y = screen.y + dy;
    // The distance runs from the edge point to the unit, so the arrow's size tells how far outside
    // the view the unit is.
    const float ddx = u.x - p.x, ddy = u.y - p.y;
    marker.scale = ScaleAt(ddx * ddx + ddy * ddy);
    marker.red = unit.red;
    marker.green = unit.green;
    marker.blue = unit.blue;
    m_markers.push_back(marker);
  }
}

OffScreenMarkers_c::~OffScreenMarkers_c() {
  // Both stay null until the first draw has made them.
  if (m_declaration) m_declaration->Release();
  if (m_indexBuffer) m_indexBuffer->Release();
}

void OffScreenMarkers_c::WriteQuad(const OffScreenMarker& marker, float viewportWidth,
                                   float viewportHeight, Vertex_s out[4]) {
  const float angle = AngleOf(marker.direction);
  const float c = std::cos(angle), s = std::sin(angle);
  // Pixels become clip coordinates from -1 to 1, with y turned to point up. In a 1280 by 720
  // viewport, the pixel (320, 180) becomes (-0.5, 0.5).
  const float cx = (marker.x / viewportWidth - 0.5f) * 2.0f;
  const float cy = ((viewportHeight - marker.y) / viewportHeight - 0.5f) * 2.0f;
  const float half = marker.scale * 0.025f;
  // Top-left, top-right, bottom-right, bottom-left of the upright arrow.
  constexpr float corners[4][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0] * half, y = corners[i][1] * half;
    // Turns the corner about the arrow's middle, then moves it to the marker. At a quarter turn,
    // the top (0, half) lands at (-half, 0), so the arrow points left.
    out[i] = {cx + x * c - y * s, cy + x * s + y * c, 0.0f,      corners[i][2], corners[i][3],
              marker.red,         marker.green,       marker.blue, marker.alpha};
  }
}

// Makes what is still lacking and keeps it for later frames. After a failure the member concerned
// stays null, so the next Draw tries again.
bool OffScreenMarkers_c::PrepareDrawing() {
  qvl::GraphicsSystem_c* graphics = qvl::GraphicsSystem_c::GetInstance();
  if (!graphics) return false;
  if (!m_material) {
    m_material = qvl::VisualEffects_c::FindMaterial("OffScreenMarker");
    if (!m_material) return false;
    EffectMaterialStates_s states;
    // The arrows blend by their alpha and ignore depth, so the scene cannot cover them.
    states.cull = kEffectCullNone;
    states.alphaBlend = 1;
    states.source = states.sourceAlpha = kEffectBlendSrcAlpha;
    states.dest = states.destAlpha = kEffectBlendInvSrcAlpha;
    states.depthTest = 0;
    states.depthWrites = 0;
    applyEffectMaterialStates(*m_material, states);
  }
  if (!m_declaration) m_declaration = effectVertexDeclaration();
  if (!m_indexBuffer) {
    constexpr int kIndexCount = kMaxUnits * 6;
    qvl::IndexBuffer_c* buffer = graphics->CreateIndexBuffer(nullptr);
    if (!buffer) return false;
    if (!buffer->Create(kIndexCount, true, false)) {
      buffer->Release();
      return false;
    }
    std::uint16_t indices[kIndexCount];
    for (int quad = 0; quad < kMaxUnits; ++quad) {
      const auto first = static_cast<std::uint16_t>(4 * quad);
      // Two triangles share the diagonal of each quad: quad 1 has the vertices 4 to 7 and the
      // indices 4, 5, 6, 6, 7, 4. The pattern is the same for each quad, so the buffer is filled
      // once for all 24.
      const std::uint16_t six[6] = {first,
                                    static_cast<std::uint16_t>(first + 1),
                                    static_cast<std::uint16_t>(first + 2),
                                    static_cast<std::uint16_t>(first + 2),
                                    static_cast<std::uint16_t>(first + 3),
                                    first};
      std::copy(six, six + 6, indices + 6 * quad);
    }
    buffer->Write(indices, 0, kIndexCount * 2);
    // The member is set after the buffer is filled, so a non-null pointer means it is ready to
    // draw.
    m_indexBuffer = buffer;
  }
  return m_declaration != nullptr;
}

void OffScreenMarkers_c::Draw(float viewportWidth, float viewportHeight) {
  // The viewport sizes are divisors in WriteQuad, so they must be above 0.
  if (m_markers.empty() || viewportWidth <= 0 || viewportHeight <= 0) return;
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  if (!render || !PrepareDrawing()) return;
  const int count = static_cast<int>(std::min<std::size_t>(m_markers.size(), kMaxUnits));
  Vertex_s vertices[kMaxUnits * 4];
  for (int i = 0; i < count; ++i)
    WriteQuad(m_markers[static_cast<std::size_t>(i)], viewportWidth, viewportHeight, vertices + 4 * i);
  render->BindVertexDeclaration(m_declaration);
  if (!render->SetUserVertices(4 * count, vertices)) return;
  render->BindIndexBuffer(m_indexBuffer);
  m_material->Bind(0);
  // Uses just the front of the index buffer: 3 markers draw 12 vertices through 18 indices.
  render->DrawIndexedPrimitives(qvl::kPrimTypeTriangleList, 0, 4 * count, 0, 6 * count);
}
