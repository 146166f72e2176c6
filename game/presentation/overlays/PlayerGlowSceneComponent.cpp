#include "game/presentation/overlays/PlayerGlowSceneComponent.h"

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VertexDeclaration.h"

void PlayerGlowSceneComponent_c::OnDestroy() {
  qvl::releaseAndClear(m_mesh);
  qvl::releaseAndClear(m_declaration);
}

void PlayerGlowSceneComponent_c::Init(const qvl::Vector3_s& /*position*/, const float colourA[4],
                                      const float colourB[4], int kind, float /*size*/,
                                      const qvl::Vector3_s& /*offset*/, const char* name) {
  SetColours(colourA, colourB);
  m_kind = kind;
  m_name = name;
}

void PlayerGlowSceneComponent_c::SetColours(const float colourA[4], const float colourB[4]) {
  for (int i = 0; i < 4; ++i) {
    m_colourA[i] = colourA[i];
    m_colourB[i] = colourB[i];
  }
}

// The glow ring and the class icon are drawn by the glow overlay, which is
// not built yet: nothing is drawn.
void PlayerGlowSceneComponent_c::Update(float /*dt*/) {}
void PlayerGlowSceneComponent_c::Render() {}
