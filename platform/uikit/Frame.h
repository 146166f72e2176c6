// A captured frame of a movie: what the tree showed at the capture, as
// primitives a renderer plays in order (meshes with their matrix, colour
// transform, blend mode and fill, solid rectangles and mask brackets), and
// the display handle through which the newest capture is drawn.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/DisplayNode.h"

namespace uikit {

// Source vertex formats a mesh may arrive in.
enum class VertexFormat : std::uint8_t {
  kXY16,               // 4 bytes: x, y signed 16-bit
  kXYf,                // 8 bytes: x, y floats
  kXY16Colour,         // 8 bytes: x, y 16-bit, a 32-bit colour
  kXY16Alpha,          // 8 bytes: x, y 16-bit, an alpha byte at 4
  kXY16ColourFactors,  // 12 bytes: x, y 16-bit, a colour, two factor bytes at 8
  kXYfColourUV,        // 20 bytes: x, y floats, a colour at 8, u, v at 12
};

unsigned vertexFormatSize(VertexFormat format);

// The vertex of the format our movies write.
struct ColourUVVertex {
  float x, y;
  std::uint32_t colour;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(ColourUVVertex) == 20);

// Fill types, as the renderer's program table numbers them.
enum FillType : std::uint8_t {
  kFillMask = 1,
  kFillSolid = 2,
  kFillVertexColour = 3,
  kFillVertexColourExtraAlpha = 4,
  kFillTexture = 5,
  kFillTextureExtraAlpha = 6,
  kFillTextureVertexColour = 7,
  kFillTextureVertexColourExtraAlpha = 8,
  kFillTwoTextures = 9,
  kFillTwoTexturesExtraAlpha = 10,
  kFillTextureFromVertices = 11,
  kFillAlphaTexture = 12,
};

// Texture fill-mode bits of a fill.
enum TextureMode : std::uint8_t { kTextureClamp = 1, kTextureLinear = 2 };

struct Primitive {
  enum class Kind : std::uint8_t { kMesh, kText, kSolidRectangle, kMaskBegin, kMaskEnd, kMaskPop };

  Kind kind = Kind::kMesh;
  std::uint8_t fillType = kFillVertexColour;
  VertexFormat vertexFormat = VertexFormat::kXYfColourUV;
  std::vector<std::uint8_t> vertices;  // vertexCount records of the format
  std::uint32_t vertexCount = 0;
  std::vector<std::uint16_t> indices;
  Matrix2D matrix;
  ColourTransform cxform;
  BlendMode blend = BlendMode::kNormal;
  // The image or texture the fill samples; empty for untextured fills.
  std::string texture;
  std::uint8_t textureMode = kTextureClamp | kTextureLinear;
  // A solid rectangle's extent (stage pixels) and colour (0xAARRGGBB); a
  // text field's box in its own space.
  Rect rect;
  std::uint32_t colour = 0;
  // A text field's text (translated) and look; the renderer lays it out.
  std::string text;
  TextFormat textFormat;

  void AppendVertex(const ColourUVVertex& v) {
    const std::size_t at = vertices.size();
    vertices.resize(at + sizeof v);
    std::memcpy(vertices.data() + at, &v, sizeof v);
    ++vertexCount;
  }
  ColourUVVertex VertexAt(std::uint32_t i) const {
    ColourUVVertex v{};
    if (vertexFormat == VertexFormat::kXYfColourUV && (i + 1u) * sizeof v <= vertices.size()) {
      std::memcpy(&v, vertices.data() + i * sizeof v, sizeof v);
    }
    return v;
  }
};

// Where the movie is shown in the back buffer, in pixels.
struct Viewport {
  int bufferWidth = 960;
  int bufferHeight = 544;
  int left = 0;
  int top = 0;
  int width = 960;
  int height = 544;
  float scale = 1;
  float aspectRatio = 1;
  std::uint32_t flags = 0;
  bool operator==(const Viewport&) const = default;
};

struct Frame {
  std::vector<Primitive> primitives;
  float stageWidth = 960;
  float stageHeight = 544;
  Viewport viewport;
  float backgroundAlpha = 1;
  bool edgeAntiAliasing = true;
  // Counts the captures of the movie, from 1.
  std::uint64_t serial = 0;
};

// The newest captured frame of a movie, and whether it was drawn yet.
class DisplayHandle {
 public:
  void Publish(std::shared_ptr<const Frame> frame) {
    m_frame = std::move(frame);
    m_new = true;
  }
  bool HasNewCapture() const { return m_new; }
  // The newest frame (null before the first capture); it is no longer new.
  std::shared_ptr<const Frame> Take() {
    m_new = false;
    return m_frame;
  }
  const std::shared_ptr<const Frame>& Peek() const { return m_frame; }

 private:
  std::shared_ptr<const Frame> m_frame;
  bool m_new = false;
};

}  // namespace uikit
