// The viewer's render view: runs the passes of its mode in their order and
// composites the scene with the glow onto the back buffer. Forward mode
// draws the sun's shadow map first, and where "Main" is multisampled
// resolves it into "MainResolved", which the glow and the composite then
// read; deferred mode lights and composites inside the scene pass.
#pragma once

#include <cstdint>

#include "engine/graphics/RenderView.h"

namespace qvl {
class RenderTarget_c;
class ViewComponent_c;
}  // namespace qvl

namespace vorsk_view {

class ArenaView_c : public qvl::RenderView_c {
 public:
  // Makes the targets of the mode at the size, gives the sun its 1024x512
  // shadow map and makes the post resources.
  ArenaView_c(bool deferred, std::uint32_t width, std::uint32_t height);
  ~ArenaView_c() override;

  // Makes the targets again at a new size; the size it has changes nothing.
  void SetSize(std::uint32_t width, std::uint32_t height);

  // The camera the frames are drawn from.
  void SetCamera(qvl::ViewComponent_c* camera) { m_camera = camera; }
  void RenderFrame() override;

 private:
  // In forward mode with a multisampled "Main", "MainResolved" at the
  // view's size as the texture the post materials read.
  void CreateResolveTarget();
  void Composite();

  qvl::RenderTarget_c* m_resolved = nullptr;
  qvl::ViewComponent_c* m_camera = nullptr;
};

}  // namespace vorsk_view
