// qvl::RenderTargetRegion_s: a rectangle of a render target, with the
// viewport, scissor and texture coordinates that go with it. Post passes
// (the glow chain, the shadow-map blur) read one region and write another.
// A region holds a reference to its target.
#pragma once

#include <cstdint>

namespace qvl {

class RenderTarget_c;
class Texture_c;

struct RenderTargetRegion_s {
  RenderTargetRegion_s() = default;
  RenderTargetRegion_s(const RenderTargetRegion_s& other);
  RenderTargetRegion_s& operator=(const RenderTargetRegion_s& other);
  ~RenderTargetRegion_s();

  // The rectangle (x, y, width, height) of the target; the UV rectangle is
  // the same rectangle over the target's size (0 when it has none).
  void Set(RenderTarget_c* target, std::int32_t x, std::int32_t y, std::int32_t width,
           std::int32_t height);
  // A rectangle of the source's target, placed relative to the source.
  void SetSubRegion(const RenderTargetRegion_s& source, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height);
  // Back to an empty region: no target, a zero rectangle.
  void Reset();
  // Makes the region the viewport, scissor and colour target of the slot;
  // a target that is bound already is not bound again. An empty region
  // binds nothing.
  void Bind(std::int32_t slot) const;
  // The target's texture; null for an empty region.
  Texture_c* GetTexture() const;
  void GetUVRect(float& left, float& top, float& right, float& bottom) const;

  RenderTarget_c* target = nullptr;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  float minDepth = 0.0f;
  float maxDepth = 1.0f;
  float uvLeft = 0.0f;
  float uvTop = 0.0f;
  float uvRight = 0.0f;
  float uvBottom = 0.0f;

 private:
  void Hold(RenderTarget_c* other);
};

}  // namespace qvl
