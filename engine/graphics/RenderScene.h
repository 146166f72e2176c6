// qvl::RenderScene_c: the renderer's one scene. This least version is made,
// initialised and shut down by the graphics system until its objects, views
// and culling are built.
#pragma once

namespace qvl {

class RenderScene_c {
 public:
  void Init() { m_initialised = true; }
  void Shutdown() { m_initialised = false; }
  bool IsInitialised() const { return m_initialised; }

 private:
  bool m_initialised = false;
};

}  // namespace qvl
