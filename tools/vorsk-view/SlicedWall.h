// A wall box cut open by a plane: what lies on the plane's far side is
// thrown away and the cross-section is closed by a flat cap, as the game
// shows walls that shots have broken.
#pragma once

#include <string>

#include "engine/graphics/SectionCapBuilder.h"

namespace qvl {
class Material_c;
class Mesh_c;
}  // namespace qvl

namespace vorsk_view {

class SlicedWall_c {
 public:
  // Section points closer than this (in the wall's units) are one point.
  static constexpr float kGridStep = 0.5f;
  // Texture coordinates of the cap per unit of the plane.
  static constexpr float kCapTextureScale = 1.0f / 64.0f;

  SlicedWall_c() = default;
  // Releases both meshes.
  ~SlicedWall_c();
  SlicedWall_c(const SlicedWall_c&) = delete;
  SlicedWall_c& operator=(const SlicedWall_c&) = delete;

  // Cuts the wall by the plane, given in the wall's own space, and builds
  // the cap drawn with the material. False, with the reason in error, when
  // the cut leaves nothing or no cap closes it.
  bool Build(qvl::Mesh_c* wall, const qvl::SlicePlane_s& plane, qvl::Material_c* capMaterial,
             std::string& error);

  // What is left of the wall and its cap, each held by this object; null
  // before Build succeeds.
  qvl::Mesh_c* GetWall() const { return m_wall; }
  qvl::Mesh_c* GetCap() const { return m_cap; }

 private:
  qvl::Mesh_c* m_wall = nullptr;
  qvl::Mesh_c* m_cap = nullptr;
};

}  // namespace vorsk_view
