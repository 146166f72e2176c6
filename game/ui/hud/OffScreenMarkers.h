// OffScreenMarkers_c: a small arrow at the screen's edge for every unit in
// play outside the visible part of the level, pointing at it and shrinking
// with its distance. The view's corners and centre are projected to the
// ground; a unit outside their quadrilateral gets a marker where the line
// from the centre to it leaves the view (or at the nearest corner). The
// arrows are drawn as textured quads in clip space with one indexed draw.
#pragma once

#include <cstdint>
#include <vector>

namespace qvl {
class IndexBuffer_c;
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl

struct OffScreenMarker {
  // Bits of the screen edges: 1 top, 2 left, 4 right, 8 bottom.
  std::uint32_t direction = 0;
  float x = 0, y = 0;
  float scale = 1.0f;
  float red = 1, green = 1, blue = 1, alpha = 0.8f;
};

class OffScreenMarkers_c {
 public:
  static constexpr int kMaxUnits = 24;

  struct Point_s {
    float x, y;
  };
  // The view on the ground, corners in the order top-left, top-right,
  // bottom-left, bottom-right; toScreen projects a ground point to pixels.
  struct View_s {
    Point_s corners[4];
    Point_s centre;
    Point_s (*toScreen)(Point_s ground, const void* context);
    const void* context;
  };
  struct Unit_s {
    Point_s ground;
    float red, green, blue;
  };

  // One corner of an arrow's quad in the effects' vertex layout: clip-space
  // position, texture coordinate, RGBA colour.
  struct Vertex_s {
    float x, y, z;
    float u, v;
    float red, green, blue, alpha;
  };

  OffScreenMarkers_c() { m_markers.reserve(kMaxUnits); }
  // Releases the material, the declaration and the index buffer.
  ~OffScreenMarkers_c();
  OffScreenMarkers_c(const OffScreenMarkers_c&) = delete;
  OffScreenMarkers_c& operator=(const OffScreenMarkers_c&) = delete;

  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  // This frame's markers for the first 24 units in play; disabled, none.
  void Build(const View_s& view, const std::vector<Unit_s>& units);
  // Disabled: none. The caller keeps the last frame's markers when it has
  // no view to build from.
  void Clear() { m_markers.clear(); }
  const std::vector<OffScreenMarker>& GetMarkers() const { return m_markers; }

  // 1.0 up to distance 16, 0.5 from 480, a straight line between.
  static float ScaleAt(float squaredDistance);
  static float AngleOf(std::uint32_t direction);
  // The marker's arrow over a viewport of the size in pixels: a square of
  // half size 0.025 x scale in clip space, turned by the direction's angle
  // and centred on the marker, the texture's top towards where it points.
  static void WriteQuad(const OffScreenMarker& marker, float viewportWidth, float viewportHeight,
                        Vertex_s out[4]);
  // All markers with the "OffScreenMarker" material in one indexed draw;
  // nothing without markers or a graphics device. The material, the
  // declaration and the index buffer are made at the first draw.
  void Draw(float viewportWidth, float viewportHeight);

 private:
  bool PrepareDrawing();

  std::vector<OffScreenMarker> m_markers;
  bool m_enabled = false;
  qvl::Material_c* m_material = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::IndexBuffer_c* m_indexBuffer = nullptr;
};
