/*
 * Translates the engine's list of vertex elements into the device's form and owns the one handle
 * made from it. Commit makes the new handle before it releases the old one, so a refused list
 * leaves the previous declaration in use.
 */
#include "engine/graphics/D3DVertexDeclaration.h"

#include "engine/graphics/D3DGraphicsSystem.h"

namespace qvl {
namespace {

gfx::Device* device() {
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  return graphics ? graphics->GetDevice() : nullptr;
}

}  // namespace

D3DVertexDeclaration_c::~D3DVertexDeclaration_c() {
  Release();
}

void D3DVertexDeclaration_c::Release() {
  if (!m_declaration) return;
  // With no device the handle is simply dropped; zeroing it below makes a second call, as from the
  // destructor after Unload, do nothing.
  if (gfx::Device* d = device()) d->ReleaseObject(m_declaration);
  m_declaration = 0;
}

void D3DVertexDeclaration_c::Unload() {
  Release();
  m_statistic.Remove();
}

bool D3DVertexDeclaration_c::Commit() {
  gfx::Device* d = device();
  if (!d) return false;
  gfx::VertexElement_s elements[kMaxElements + 1];
  for (std::int32_t i = 0; i < m_elementCount; ++i) {
    const VertexElement_s& element = m_elements[i];
    elements[i] = gfx::VertexElement_s{static_cast<std::uint16_t>(element.stream),
                                       static_cast<std::uint16_t>(element.offset),
                                       element.deviceType,
                                       0,
                                       element.deviceUsage,
                                       static_cast<std::uint8_t>(element.usageIndex)};
  }
  // The array has one slot more than kMaxElements, so the end marker fits even behind a full list.
  elements[m_elementCount] = gfx::VertexElement_s{0xFF, 0, gfx::DeclUnused, 0, 0, 0};
  const gfx::Handle declaration = d->CreateVertexDeclaration(elements);
  if (!declaration) return false;
  Release();
  m_declaration = declaration;
  FillFirstElementOfUsage();
  return true;
}

}  // namespace qvl
