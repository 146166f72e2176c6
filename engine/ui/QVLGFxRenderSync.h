// qvl::QVLGFx_RenderSync_c: the render sync the UI mesh cache is built
// with. The UI renderer reads the cached meshes on the CPU in the frame
// that draws them, so no fence is ever needed: issuing one answers 0,
// nothing is pending and waiting returns at once.
#pragma once

#include "platform/uikit/Renderer.h"

namespace qvl {

class QVLGFx_RenderSync_c : public uikit::RenderSync {
 public:
  std::uint64_t IssueFence() override { return 0; }
  bool IsPending(std::uint64_t) override { return false; }
  void WaitFence(std::uint64_t) override {}
};

}  // namespace qvl
