/*
 * Backs the UI kit's textures with engine textures. The manager creates plain or updatable
 * textures, while the image creator wraps a texture found by name. Writes go into a master in
 * UpdateLevel, which then calls OnWritten so that an updatable texture can mark its copies dirty.
 * The manager's BeginFrame has to run before the frame's draws, to make the current list's copy
 * the bound one, and its EndFrame after the frame's last write, to bring that copy up to date.
 */
#include "engine/ui/QVLGFxTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"

namespace qvl {
namespace {

std::int32_t engineFormat(std::int32_t kitFormat) {
  switch (kitFormat) {
    case QVLGFx_Texture_c::kKitRGBA: return kFormatA8B8G8R8;
    case QVLGFx_Texture_c::kKitA8: return kFormatA8;
    default: return 0;
  }
}

// Copies the whole level 0 of source into destination; false when either
// cannot be mapped or they differ in size.
bool copyLevel(Texture_c* source, Texture_c* destination, std::int32_t level) {
  LockedLevel_s from, to;
  if (!source->LockLevel(from, level)) return false;
  const bool mapped = destination->LockLevel(to, level);
  if (mapped && from.data && to.data && from.size == to.size) {
    std::memcpy(to.data, from.data, static_cast<std::size_t>(from.size));
  }
  if (mapped) destination->UnlockLevel(level);
  source->UnlockLevel(level);
  return mapped;
}

}  // namespace

QVLGFx_Texture_c::QVLGFx_Texture_c(std::int32_t kitFormat, unsigned width, unsigned height,
                                   unsigned levels)
    : m_kitFormat(kitFormat), m_width(width), m_height(height), m_levels(std::max(levels, 1u)) {}

QVLGFx_Texture_c::~QVLGFx_Texture_c() {
  releaseAndClear(m_master);
  releaseAndClear(m_current);
}

Texture_c* QVLGFx_Texture_c::MakeEngineTexture(std::int32_t flags) const {
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  Texture_c* texture = resources ? resources->CreateTexture(nullptr) : nullptr;
  if (!texture) return nullptr;
  if (!texture->Create(static_cast<std::int32_t>(m_width), static_cast<std::int32_t>(m_height),
                       static_cast<std::int32_t>(m_levels), engineFormat(m_kitFormat),
                       Texture_c::kKind2D, flags)) {
    texture->Release();
    return nullptr;
  }
  return texture;
}

bool QVLGFx_Texture_c::Initialize() {
  // A second call keeps the first master. An image by name has none and gets false here, so
  // CreateImageByName sets its texture without calling Initialize.
  if (m_master || m_kitFormat == kKitImage) return m_master != nullptr;
  m_master = MakeEngineTexture(0);
  if (!m_master) return false;
  // m_current takes its own reference on the master, which is why the destructor releases both
  // pointers even when they are the same texture.
  SetCurrentTexture(m_master);
  return true;
}

void QVLGFx_Texture_c::SetCurrentTexture(Texture_c* texture) {
  // The new reference is taken before the old one is dropped, so passing the texture that is
  // already current cannot free it in between.
  if (texture) texture->AddRef();
  releaseAndClear(m_current);
  m_current = texture;
  // Only images take their size from the texture; the others keep the size they were built with,
  // which UpdateLevel clips against.
  if (texture && m_kitFormat == kKitImage) {
    m_width = static_cast<unsigned>(texture->GetWidth());
    m_height = static_cast<unsigned>(texture->GetHeight());
  }
}

void QVLGFx_Texture_c::Update(unsigned x, unsigned y, unsigned width, unsigned height,
                              const std::uint8_t* pixels, unsigned pitch) {
  UpdateLevel(x, y, width, height, pixels, pitch);
}

bool QVLGFx_Texture_c::UpdateLevel(unsigned x, unsigned y, unsigned width, unsigned height,
                                   const std::uint8_t* pixels, unsigned pitch) {
  if (!m_master || m_kitFormat != kKitA8 || !pixels) return false;
  // Clipped to the texture: nothing is written outside it.
  if (x >= m_width || y >= m_height) return true;
  // The start was checked above, so these subtractions cannot wrap. A write of 10 columns at x =
  // 60 into a texture 64 wide is cut to 4; the source rows still begin at their first byte.
  width = std::min(width, m_width - x);
  height = std::min(height, m_height - y);
  LockedLevel_s level;
  if (!m_master->LockLevel(level, 0) || !level.data) return false;
  auto* out = static_cast<std::uint8_t*>(level.data);
  for (unsigned row = 0; row < height; ++row) {
    // A pixel is one byte here, so x is added as it is: with pitch 256, y = 2, row = 1 and x = 5
    // the row starts at 3 * 256 + 5 = 773.
    const std::size_t at = static_cast<std::size_t>(y + row) * static_cast<std::size_t>(level.pitch) + x;
    if (at + width > static_cast<std::size_t>(level.size)) break;
    std::memcpy(out + at, pixels + static_cast<std::size_t>(row) * pitch, width);
  }
  m_master->UnlockLevel(0);
  OnWritten();
  return true;
}

QVLGFx_Updatable_Texture_c::~QVLGFx_Updatable_Texture_c() {
  for (Texture_c*& copy : m_copies) releaseAndClear(copy);
}

bool QVLGFx_Updatable_Texture_c::Initialize() {
  if (m_master) return true;
  m_master = MakeEngineTexture(Texture_c::kFlagSystemMemory);
  if (!m_master) return false;
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  const int lists = graphics ? std::max(graphics->GetRecorderCount(), 1) : 1;
  for (int i = 0; i < lists; ++i) {
    // A copy that cannot be created still takes its slot as null, which keeps index and list
    // number matched. Each slot starts dirty, so the first EndFrame of its list fills the copy
    // from the master.
    m_copies.push_back(MakeEngineTexture(0));
    m_dirty.push_back(1);
  }
  BeginFrame(graphics ? graphics->GetCurrentRecorder() : 0);
  return true;
}

// Each list has to receive the write: with two lists the flags become {1, 1}, EndFrame(0) leaves
// {0, 1}, and the second copy catches up at EndFrame(1).
void QVLGFx_Updatable_Texture_c::OnWritten() { std::fill(m_dirty.begin(), m_dirty.end(), 1); }

Texture_c* QVLGFx_Updatable_Texture_c::GetCopy(int list) const {
  return list >= 0 && list < static_cast<int>(m_copies.size()) ? m_copies[list] : nullptr;
}

bool QVLGFx_Updatable_Texture_c::IsDirty(int list) const {
  return list >= 0 && list < static_cast<int>(m_dirty.size()) && m_dirty[list];
}

void QVLGFx_Updatable_Texture_c::BeginFrame(int list) {
  if (Texture_c* copy = GetCopy(list)) SetCurrentTexture(copy);
}

void QVLGFx_Updatable_Texture_c::EndFrame(int list) {
  Texture_c* copy = GetCopy(list);
  if (!copy || !m_master || !IsDirty(list)) return;
  for (std::int32_t level = 0; level < m_master->GetLevelCount(); ++level) {
    copyLevel(m_master, copy, level);
  }
  m_dirty[list] = 0;
}

int QVLGFx_Texture_Manager_c::CurrentList() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  return graphics ? graphics->GetCurrentRecorder() : 0;
}

std::shared_ptr<uikit::Texture> QVLGFx_Texture_Manager_c::CreateTexture(
    uikit::TextureFormat format, unsigned width, unsigned height, std::uint32_t use) {
  const std::int32_t kitFormat =
      format == uikit::TextureFormat::kA8 ? QVLGFx_Texture_c::kKitA8 : QVLGFx_Texture_c::kKitRGBA;
  // Either bit is enough: a use of 0x10 or 0x20 alone gives an updatable texture.
  if (use & kUpdatableUse) {
    auto texture = std::make_shared<QVLGFx_Updatable_Texture_c>(kitFormat, width, height, 1);
    if (!texture->Initialize()) return nullptr;
    m_updatable.push_back(texture);
    return texture;
  }
  auto texture = std::make_shared<QVLGFx_Texture_c>(kitFormat, width, height, 1);
  return texture->Initialize() ? texture : nullptr;
}

void QVLGFx_Texture_Manager_c::DropUnused() {
  // A count of 1 means that only the manager's own pointer is left. Walking from the end, erase
  // shifts only entries already visited.
  for (std::size_t i = m_updatable.size(); i-- > 0;) {
    if (m_updatable[i].use_count() == 1) m_updatable.erase(m_updatable.begin() + static_cast<long>(i));
  }
}

void QVLGFx_Texture_Manager_c::BeginFrame() {
  DropUnused();
  const int list = CurrentList();
  for (std::size_t i = m_updatable.size(); i-- > 0;) m_updatable[i]->BeginFrame(list);
}

void QVLGFx_Texture_Manager_c::EndFrame() {
  DropUnused();
  const int list = CurrentList();
  for (std::size_t i = m_updatable.size(); i-- > 0;) m_updatable[i]->EndFrame(list);
}

std::shared_ptr<uikit::Texture> QVLGFx_Image_Creator_c::CreateImageByName(const std::string& name) {
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  if (!resources) return nullptr;
  auto image = std::make_shared<QVLGFx_Texture_c>(QVLGFx_Texture_c::kKitImage, 0, 0, 1);
  Texture_c* texture = nullptr;
  if (!name.empty()) {
    // A render target's texture by the target's name: what the render view
    // draws for a movie, such as the map preview.
    if (RenderTarget_c* target = resources->FindRenderTarget(name.c_str())) {
      texture = target->GetTexture();
      // The texture gets its own reference before the target, which may hold the other one, is
      // released.
      if (texture) texture->AddRef();
      target->Release();
    }
    if (!texture) texture = resources->LoadTexture(name.c_str(), false);
  }
  if (!texture) texture = resources->GetDefaultTexture();
  if (!texture) return nullptr;
  image->SetCurrentTexture(texture);
  // SetCurrentTexture holds its own reference, so the local one is given back.
  texture->Release();
  return image;
}

}  // namespace qvl
