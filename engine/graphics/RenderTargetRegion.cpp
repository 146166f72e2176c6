/*
 * Lays a pixel rectangle over a render target and keeps the viewport, scissor and texture
 * coordinates that follow from it in step. Set computes the fields, SetSubRegion feeds it shifted
 * coordinates, and Bind hands the result to the render interface. The target pointer changes
 * through Hold, which keeps the reference count right for copies, resets and destruction.
 */
#include "engine/graphics/RenderTargetRegion.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/RenderTarget.h"

namespace qvl {

// Assignment works here because the member initialisers have already made target null, so Hold has
// nothing stale to release.
RenderTargetRegion_s::RenderTargetRegion_s(const RenderTargetRegion_s& other) {
  *this = other;
}

RenderTargetRegion_s& RenderTargetRegion_s::operator=(const RenderTargetRegion_s& other) {
  if (this == &other) return *this;
  Hold(other.target);
  left = other.left;
  right = other.right;
  top = other.top;
  bottom = other.bottom;
  minDepth = other.minDepth;
  maxDepth = other.maxDepth;
  uvLeft = other.uvLeft;
  uvTop = other.uvTop;
  uvRight = other.uvRight;
  uvBottom = other.uvBottom;
  return *this;
}

RenderTargetRegion_s::~RenderTargetRegion_s() {
  Hold(nullptr);
}

// Takes the new reference before dropping the old one, so the new target cannot be freed by that
// release. Passing the same target again changes no count.
void RenderTargetRegion_s::Hold(RenderTarget_c* other) {
  if (other == target) return;
  if (other) other->AddRef();
  if (target) target->Release();
  target = other;
}

void RenderTargetRegion_s::Set(RenderTarget_c* newTarget, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height) {
  Hold(newTarget);
  left = x;
  right = x + width;
  top = y;
  bottom = y + height;
  minDepth = 0.0f;
  maxDepth = 1.0f;
  const float targetWidth = target ? static_cast<float>(target->GetWidth()) : 0.0f;
  const float targetHeight = target ? static_cast<float>(target->GetHeight()) : 0.0f;
  // With a target 256 wide, x 64 and width 128, right is 192 and u runs from 0.25 to 0.75. The
  // test avoids dividing by zero.
  uvLeft = targetWidth > 0.0f ? static_cast<float>(left) / targetWidth : 0.0f;
  uvRight = targetWidth > 0.0f ? static_cast<float>(right) / targetWidth : 0.0f;
  uvTop = targetHeight > 0.0f ? static_cast<float>(top) / targetHeight : 0.0f;
  uvBottom = targetHeight > 0.0f ? static_cast<float>(bottom) / targetHeight : 0.0f;
}

void RenderTargetRegion_s::SetSubRegion(const RenderTargetRegion_s& source, std::int32_t x,
                                        std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
  Set(source.target, source.left + x, source.top + y, width, height);
}

void RenderTargetRegion_s::Reset() {
  *this = RenderTargetRegion_s();
}

void RenderTargetRegion_s::Bind(std::int32_t slot) const {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render || !target) return;
  render->SetViewport(left, right, top, bottom, minDepth, maxDepth);
  if (render->GetRenderTarget(slot) != target) {
    // An open scene is closed around the change of target and reopened after it.
    if (render->IsInScene()) {
      render->EndScene(false);
      render->BindRenderTarget(slot, target);
      render->BeginScene(false);
    } else {
      render->BindRenderTarget(slot, target);
    }
  }
  render->SetScissor(left, top, right, bottom);
  render->SetScissorEnable(true);
}

Texture_c* RenderTargetRegion_s::GetTexture() const {
  return target ? target->GetTexture() : nullptr;
}

void RenderTargetRegion_s::GetUVRect(float& outLeft, float& outTop, float& outRight,
                                     float& outBottom) const {
  outLeft = uvLeft;
  outTop = uvTop;
  outRight = uvRight;
  outBottom = uvBottom;
}

}  // namespace qvl
