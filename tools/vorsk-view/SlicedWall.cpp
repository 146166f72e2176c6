/*
 * Cuts a wall mesh by a plane and closes the opening: the slicing gathers the cut's section in an
 * outline, from which the cap is then built.
 */
#include "tools/vorsk-view/SlicedWall.h"

#include "engine/components/Resource.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SectionCapMesh.h"
#include "engine/graphics/SliceMesh.h"

namespace vorsk_view {

SlicedWall_c::~SlicedWall_c() {
  qvl::releaseAndClear(m_cap);
  qvl::releaseAndClear(m_wall);
}

bool SlicedWall_c::Build(qvl::Mesh_c* wall, const qvl::SlicePlane_s& plane,
                         qvl::Material_c* capMaterial, std::string& error) {
  // The old meshes go first, so that a rebuild leaks neither and a failed cut leaves both null.
  qvl::releaseAndClear(m_cap);
  qvl::releaseAndClear(m_wall);
  qvl::SectionCapBuilder_c outline;
  outline.Init(plane, kGridStep);
  m_wall = qvl::SliceMesh(wall, {plane, &outline});
  if (!m_wall) {
    error = "the cut leaves nothing of the wall";
    return false;
  }
  qvl::Vector_c<qvl::Vector3_s> positions;
  m_cap = qvl::BuildCapMesh({kCapTextureScale, capMaterial, nullptr}, outline, positions);
  if (!m_cap) {
    error = "no cap closes the cut through the wall";
    return false;
  }
  return true;
}

}  // namespace vorsk_view
