// The renderer interface the kit's 2D renderer draws captured frames
// through, with the texture manager, images and mesh cache beside it. The
// program implements them on its own graphics; the kit only calls them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/Frame.h"

namespace uikit {

enum class TextureFormat : std::uint8_t { kA8, kRGBA8 };

// Texture use flags.
enum TextureUse : std::uint32_t { kTextureUpdatable = 0x10 };

class Texture {
 public:
  virtual ~Texture() = default;
  virtual unsigned GetWidth() const = 0;
  virtual unsigned GetHeight() const = 0;
  // Writes a region (pitch bytes a row); the texture clips it to its size.
  virtual void Update(unsigned x, unsigned y, unsigned width, unsigned height,
                      const std::uint8_t* pixels, unsigned pitch) = 0;
};

class TextureManager {
 public:
  virtual ~TextureManager() = default;
  // Null when the texture cannot be made.
  virtual std::shared_ptr<Texture> CreateTexture(TextureFormat format, unsigned width,
                                                 unsigned height, std::uint32_t use) = 0;
};

// The images movies show by name.
class ImageCreator {
 public:
  virtual ~ImageCreator() = default;
  // Null for a name that gives no image.
  virtual std::shared_ptr<Texture> CreateImageByName(const std::string& name) = 0;
};

// What the mesh cache keeps of a prepared mesh; the renderer's own.
class MeshCacheItem {
 public:
  virtual ~MeshCacheItem() = default;
};

class MeshCache {
 public:
  virtual ~MeshCache() = default;
  // The cache item of the mesh, null when it cannot be cached (the mesh is
  // then not drawn).
  virtual MeshCacheItem* PreparePrimitive(const Primitive& mesh) = 0;
};

// Fences in the renderer's stream of draws: what was drawn before a fence
// is done with once the fence has passed. A renderer that draws on the CPU
// within the frame has nothing pending.
class RenderSync {
 public:
  virtual ~RenderSync() = default;
  // A fence after the draws given so far; 0 when there is none to wait for.
  virtual std::uint64_t IssueFence() = 0;
  virtual bool IsPending(std::uint64_t fence) = 0;
  // Returns once the fence has passed.
  virtual void WaitFence(std::uint64_t fence) = 0;
};

// Fill flags: multiply blending, and a colour transform in use.
enum FillFlags : std::uint8_t { kFillFlagMultiply = 1, kFillFlagCxform = 4 };

struct Fill {
  std::uint8_t type = kFillVertexColour;
  std::uint8_t flags = 0;
  VertexFormat vertexFormat = VertexFormat::kXYfColourUV;
  Texture* textures[2] = {nullptr, nullptr};
  std::uint8_t textureModes[2] = {0, 0};
};

struct MeshInstance {
  const Primitive* mesh = nullptr;
  MeshCacheItem* cacheItem = nullptr;
  Matrix2D matrix;
  ColourTransform cxform;
  // Stage to texture coordinates, for fills that compute them.
  Matrix2D textureMatrix;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // A movie's display: its viewport in the back buffer.
  virtual void BeginDisplay(const Viewport& viewport) = 0;
  virtual void EndDisplay() = 0;
  // The stage rectangle shown, and the offset of the rectangle inside the
  // viewport; flipY keeps y growing upward.
  virtual void UpdateViewMatrix(const Rect& viewRect, Point offset, bool flipY) = 0;
  virtual void ApplyBlendMode(BlendMode mode, bool sourcePremultiplied) = 0;
  virtual void DrawMeshes(const Fill& fill, const MeshInstance* meshes, unsigned count) = 0;
  // A rectangle of stage pixels in one colour (0xAARRGGBB).
  virtual void FillSolidRectangle(const Rect& rect, std::uint32_t colour) = 0;
  virtual void PushMaskBeginSubmit(const Primitive& mask) = 0;
  virtual void EndMaskSubmit() = 0;
  virtual void PopMask() = 0;
  virtual TextureManager* GetTextureManager() = 0;
  virtual MeshCache* GetMeshCache() = 0;
};

}  // namespace uikit
