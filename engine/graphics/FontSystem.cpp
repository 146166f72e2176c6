/*
 * Loads bitmap fonts and writes text with them as textured quads. Loading sets up the material
 * before parsing, because the page texture supplies the size that BMFont coordinates are scaled
 * by. Drawing looks up each byte's glyph, queues its quads with the 2D system and moves x by the
 * advance. Measuring follows the same stopping and skipping rules, which alignment depends on.
 */
#include "engine/graphics/FontSystem.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "platform/os/DebugLog.h"

namespace qvl {

Font_c::~Font_c() {
  Unload();
}

void Font_c::Unload() {
  if (m_material) m_material->Release();
  // Clearing the pointer lets Unload run again, from a reload or the destructor, without a second
  // release.
  m_material = nullptr;
}

void Font_c::SetUpMaterial(const char* path) {
  Unload();
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (!graphics || !resources) return;
  std::string base = path;
  const std::size_t dot = base.find_last_of('.');
  const std::size_t slash = base.find_last_of("/\\");
  // Only a dot after the last slash starts an extension: "fonts/title.fnt" becomes "fonts/title",
  // while "fonts.v2/title" stays whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  Texture_c* page = factory->LoadTexture((base + ".dds").c_str(), false);
  if (!page) {
    os::debugLogLine("%s: the glyph page %s.dds is missing, the font draws nothing", path,
                 base.c_str());
    return;
  }
  m_material = resources->CreateMaterial((base + ".qvlmtl").c_str());
  if (m_material) {
    if (ShaderProgram_c* program =
            factory->GetShaderProgram("Shaders/vs_2D.hlsl", "Shaders/ps_2D.hlsl")) {
      m_material->SetShaderProgram(program, 0);
      program->Release();
    }
    m_material->SetTexture(0, page);
    m_material->SetTextureFilteringModes(0, kFilterPoint, kFilterPoint,
                                         kFilterNone);
    MaterialRenderState& state = m_material->GetRenderState();
    state.zEnable = false;
    state.zWrites = false;
    state.alphaBlend = true;
    m_material->SetBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeSrcAlpha,
                              kBlendModeInvSrcAlpha);
    m_material->UpdateTransparency();
  }
  // The page reference obtained from the loader is given back whether or not a material was
  // created.
  page->Release();
}

bool Font_c::LoadFromFile(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* bytes = nullptr;
  const std::int64_t size = mounts && path ? mounts->ReadFile(path, &bytes, false) : 0;
  if (size <= 0) {
    // The buffer belongs to this function and is freed on both paths; delete[] accepts null.
    delete[] bytes;
    os::debugLogLine("%s: the font file cannot be read", path ? path : "(null)");
    return false;
  }
  SetUpMaterial(path);
  // Without a page the parser gets a size of 0 by 0, so the glyph metrics still load.
  Texture_c* page = m_material ? m_material->GetTexture(0) : nullptr;
  std::string error;
  std::string warning;
  const bool parsed = ParseFontFile(reinterpret_cast<const std::uint8_t*>(bytes),
                                    static_cast<std::size_t>(size), page ? page->GetWidth() : 0,
                                    page ? page->GetHeight() : 0, m_font, error, warning);
  delete[] bytes;
  if (!parsed) {
    os::debugLogLine("%s: refused: %s", path, error.c_str());
    // A refused file must not leave behind the material set up for it.
    Unload();
    return false;
  }
  if (!warning.empty()) os::debugLogLine("%s: %s", path, warning.c_str());
  // Replaces the alpha blending from SetUpMaterial, which runs before the layout is known. Here
  // the glyph colour is added and the background fades by its inverse: 0.25 over 0.8 gives 0.25 +
  // 0.8 * 0.75 = 0.85, and black leaves the background as it was.
  if (m_font.bmFont && m_material) {
    m_material->SetBlendModes(kBlendModeOne, kBlendModeInvSrcColor, kBlendModeSrcColor,
                              kBlendModeInvSrcColor);
    m_material->GetRenderState().alphaBlend = true;
    m_material->UpdateTransparency();
  }
  return true;
}

const FontGlyph_s* Font_c::FindGlyph(std::uint32_t code) const {
  if (code >= m_font.glyphIndex.size()) return nullptr;
  const std::uint16_t index = m_font.glyphIndex[code];
  // The own layout's index table is stored unchecked, so an entry beyond the glyph list is caught
  // here and gives null.
  return index < m_font.glyphs.size() ? &m_font.glyphs[index] : nullptr;
}

FontSystem_c* FontSystem_c::Create() {
  FontSystem_c* system = new FontSystem_c();
  system->Register(false);
  return system;
}

int FontSystem_c::MeasureText(const char* text, const Font_c* font) {
  if (!text || !font) return 0;
  int width = 0;
  // Read as unsigned, bytes from 128 up count as characters instead of negative values that would
  // end the text. The terminating zero is below 32 and stops the loop too.
  for (const auto* at = reinterpret_cast<const unsigned char*>(text); *at >= 32; ++at) {
    if (const FontGlyph_s* glyph = font->FindGlyph(*at)) width += glyph->xAdvance;
  }
  return width;
}

void FontSystem_c::DrawText(int x, int y, std::uint32_t colour, const Font_c* font, int alignment,
                            const char* text) {
  Graphics2DSystem_c* g2d = Graphics2DSystem_c::GetInstance();
  if (!g2d || !font || !text || !font->GetMaterial()) return;
  if (alignment == kAlignCentre) {
    const int width = MeasureText(text, font);
    // Halves the width rounding down for either sign, where plain division rounds toward zero: 7
    // gives 3 and -7 gives -4.
    x -= width >= 0 ? width / 2 : -((1 - width) / 2);
  } else if (alignment == kAlignRight) {
    x -= MeasureText(text, font);
  }
  Material_c* material = font->GetMaterial();
  for (const auto* at = reinterpret_cast<const unsigned char*>(text); *at >= 32; ++at) {
    const FontGlyph_s* glyph = font->FindGlyph(*at);
    if (!glyph) continue;
    // The shadow is queued before its own glyph but after the previous one. It leaves x alone, so
    // it does not affect spacing.
    if (m_dropShadow) {
      g2d->DrawQuad(x + glyph->xOffset + 2, y + glyph->yOffset + 2, glyph->width, glyph->height,
                    glyph->u, glyph->v, glyph->du, glyph->dv, m_shadowColour, material);
    }
    g2d->DrawQuad(x + glyph->xOffset, y + glyph->yOffset, glyph->width, glyph->height, glyph->u,
                  glyph->v, glyph->du, glyph->dv, colour, material);
    x += glyph->xAdvance;
  }
}

void FontSystem_c::DrawTextFormat(int x, int y, std::uint32_t colour, const Font_c* font,
                                  int alignment, const char* format, ...) {
  char buffer[kTextBufferSize];
  va_list args;
  va_start(args, format);
  // Cuts the text to 2047 characters and still writes the terminator that DrawText needs.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DrawText(x, y, colour, font, alignment, buffer);
}

}  // namespace qvl
