/*
 * Enters an object in the graphics system's list of reset handlers at most once and removes it on
 * destruction, with m_registered telling whether there is an entry to remove.
 */
#include "engine/graphics/D3DResetHandler.h"

#include "engine/graphics/D3DGraphicsSystem.h"

namespace qvl {

D3DResetHandler_c::~D3DResetHandler_c() {
  if (!m_registered) return;
  m_registered = false;
  if (D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem()) {
    graphics->RemoveResetHandler(this);
  }
}

void D3DResetHandler_c::Register() {
  if (m_registered) return;
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  if (!graphics) return;
  // Set only when a graphics system was found, so an earlier call without one can be repeated.
  m_registered = true;
  graphics->AddResetHandler(this);
}

}  // namespace qvl
