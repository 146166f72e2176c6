/*
 * Exercises the engine's 2D drawing with fixed content. Load makes the materials and fonts in turn
 * and stops at the first that fails; the scene holds a reference to each until it is destroyed.
 * Draw then goes through the shared 2D, font and debug line systems in that order. The line step
 * also replaces the render interface's view and projection, and leaves them replaced when it
 * returns.
 */
#include "tools/vorsk-view/Scene2D.h"

#include <cmath>

#include "engine/components/Resource.h"
#include "engine/components/ResourceSystem.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"

namespace vorsk_view {

namespace {

// A 2D material of the texture with the blend factors (One and Zero: no
// blending).
qvl::Material_c* makeMaterial(const char* name, const char* texturePath, std::int32_t source,
                              std::int32_t destination, std::string& error) {
  qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface();
  qvl::Texture_c* texture = factory->LoadTexture(texturePath, false);
  if (!texture) {
    error = std::string("the texture ") + texturePath + " is missing";
    return nullptr;
  }
  qvl::Material_c* material = qvl::ResourceSystem_c::GetInstance()->CreateMaterial(name);
  if (!material) {
    texture->Release();
    error = std::string("the material ") + name + " cannot be made";
    return nullptr;
  }
  material->SetTexture(0, texture);
  // The reference LoadTexture gave is returned here and on the failure path above, so this
  // function keeps none and relies on the material's own hold.
  texture->Release();
  // Point filtering with no mip levels keeps the edges between texels sharp when a quad is not
  // drawn at the texture's own size.
  material->SetTextureFilteringModes(0, qvl::kFilterPoint, qvl::kFilterPoint, qvl::kFilterNone);
  if (qvl::ShaderProgram_c* program =
          factory->GetShaderProgram("Shaders/vs_2D.hlsl", "Shaders/ps_2D.hlsl")) {
    material->SetShaderProgram(program, 0);
    program->Release();
  }
  qvl::MaterialRenderState& state = material->GetRenderState();
  // With neither depth test nor depth writes, the order of drawing alone decides which quad lies
  // on top.
  state.zEnable = false;
  state.zWrites = false;
  // Either factor differing is enough to turn blending on: One with One, as the added material
  // uses, blends because the destination is not Zero.
  state.alphaBlend = source != qvl::kBlendModeOne || destination != qvl::kBlendModeZero;
  material->SetBlendModes(source, destination, source, destination);
  material->UpdateTransparency();
  return material;
}

// The reference taken here becomes the caller's on success and is given back on failure. A font
// that loads but has no material also counts as unreadable, since text could not be drawn with it.
qvl::Font_c* loadFont(const char* path, std::string& error) {
  qvl::Font_c* font = new qvl::Font_c();
  font->AddRef();
  if (font->LoadFromFile(path) && font->GetMaterial()) return font;
  font->Release();
  error = std::string("the font ") + path + " cannot be read";
  return nullptr;
}


// Packs the channels with alpha in the top byte: argb(255, 255, 160, 64) is 0xFFFFA040. Nothing is
// masked, so a value above 255 would spill into the channel above it.
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

// Load can stop part way, so some of these may still be null here.
Scene2D_c::~Scene2D_c() {
  releaseAndClear(m_checker);
  releaseAndClear(m_blended);
  releaseAndClear(m_added);
  releaseAndClear(m_menuFont);
  releaseAndClear(m_textFont);
}

bool Scene2D_c::Load(std::string& error) {
  m_checker = makeMaterial("View2D/Checker", "Textures/Default.dds", qvl::kBlendModeOne,
                           qvl::kBlendModeZero, error);
  if (!m_checker) return false;
  m_blended = makeMaterial("View2D/Blended", "Textures/White.dds", qvl::kBlendModeSrcAlpha,
                           qvl::kBlendModeInvSrcAlpha, error);
  if (!m_blended) return false;
  m_added = makeMaterial("View2D/Added", "Textures/White.dds", qvl::kBlendModeOne,
                         qvl::kBlendModeOne, error);
  if (!m_added) return false;
  m_menuFont = loadFont("Fonts/Courier New_10.fnt", error);
  if (!m_menuFont) return false;
  m_textFont = loadFont("Textures/Arial_11.fnt", error);
  return m_textFont != nullptr;
}

void Scene2D_c::Draw(float time, int width, int height) {
  DrawQuads(time);
  DrawTexts(width);
  DrawLines(width, height);
}

void Scene2D_c::DrawQuads(float time) {
  qvl::Graphics2DSystem_c* g2d = qvl::Graphics2DSystem_c::GetInstance();
  // Opaque checkered tiles, one of them tinted, one sliding with the time.
  g2d->DrawQuad(40, 40, 128, 128, 0, 0, 1, 1, argb(255, 255, 255, 255), m_checker);
  // Texture coordinates up to 2 span the texture twice each way over the same 128 pixels, which
  // halves the size of the checks.
  g2d->DrawQuad(184, 40, 128, 128, 0, 0, 2, 2, argb(255, 255, 160, 64), m_checker);
  // The sine moves the tile up to 40 pixels either way, so its left edge runs from 288 to 368. At
  // 288 it covers the last 24 pixels of the tinted tile, being drawn after it.
  const int slide = static_cast<int>(std::lround(40.0 * std::sin(time)));
  // Half the width goes with half the texture's range, so the checks keep their proportions.
  g2d->DrawQuad(328 + slide, 40, 64, 128, 0, 0, 0.5f, 1, argb(255, 96, 192, 255), m_checker);
  // Translucent squares over each other and over a tile.
  g2d->DrawQuad(120, 120, 120, 90, 0, 0, 1, 1, argb(160, 230, 40, 40), m_blended);
  g2d->DrawQuad(180, 150, 120, 90, 0, 0, 1, 1, argb(160, 40, 200, 60), m_blended);
  g2d->DrawQuad(240, 180, 120, 90, 0, 0, 1, 1, argb(160, 50, 80, 230), m_blended);
  // Added colours: where they overlap, the sum.
  g2d->DrawQuad(440, 60, 110, 110, 0, 0, 1, 1, argb(255, 160, 0, 0), m_added);
  g2d->DrawQuad(500, 60, 110, 110, 0, 0, 1, 1, argb(255, 0, 160, 0), m_added);
  // With a white texture, all three colours meet from x 500 to 550 and y 120 to 170, giving a grey
  // of 160, 160, 160 over black.
  g2d->DrawQuad(470, 120, 110, 110, 0, 0, 1, 1, argb(255, 0, 0, 160), m_added);
  // A gradient from a colour at each corner.
  g2d->QueueQuad(660, 40, 240, 180, 0, 0, 1, 1, argb(255, 255, 0, 0), argb(255, 0, 255, 0),
                 argb(255, 0, 0, 255), argb(255, 255, 255, 0), m_blended, 1.0f);
}

void Scene2D_c::DrawTexts(int width) {
  qvl::FontSystem_c* fonts = qvl::FontSystem_c::GetInstance();
  // The drop shadow is a setting of the shared font system, not of a single call, so it is set
  // before the first text and turned on again at the end.
  fonts->SetDropShadow(true);
  const std::uint32_t white = argb(255, 255, 255, 255);
  const std::uint32_t yellow = argb(255, 255, 220, 80);
  fonts->DrawText(40, 300, white, m_menuFont, qvl::FontSystem_c::kAlignLeft,
                  "Courier New 10: The quick brown fox jumps over the lazy dog 0123456789");
  fonts->DrawText(40, 318, yellow, m_menuFont, qvl::FontSystem_c::kAlignLeft,
                  "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
  fonts->DrawText(40, 344, white, m_textFont, qvl::FontSystem_c::kAlignLeft,
                  "Arial 11: The quick brown fox jumps over the lazy dog 0123456789");
  // The x given is the point the text is aligned to: at a width of 1280 this line is centred on
  // 640 and the next ends at 1240.
  fonts->DrawText(width / 2, 370, yellow, m_textFont, qvl::FontSystem_c::kAlignCentre,
                  "Centred text");
  fonts->DrawText(width - 40, 370, white, m_textFont, qvl::FontSystem_c::kAlignRight,
                  "Right-aligned text");
  fonts->SetDropShadow(false);
  fonts->DrawText(40, 396, argb(255, 120, 255, 120), m_textFont, qvl::FontSystem_c::kAlignLeft,
                  "Without the drop shadow");
  fonts->SetDropShadow(true);
}

void Scene2D_c::DrawLines(int width, int height) {
  // The debug lines are given in pixels: the projection maps the screen to
  // clip space, with depth 0.5 in front of the cleared depth.
  qvl::RenderInterface_c* render = qvl::GraphicsSystem_c::GetRenderInterface();
  qvl::Matrix44_s pixels;
  // Pixels 0 to width become -1 to 1, and y is negated because it grows downwards on the screen
  // but upwards in clip space. In a 1280x720 window, x 40 becomes 40 * 2 / 1280 - 1 = -0.9375. The
  // offsets sit in the fourth row, as for row vectors.
  pixels.m[0][0] = 2.0f / static_cast<float>(width);
  pixels.m[1][1] = -2.0f / static_cast<float>(height);
  pixels.m[3][0] = -1.0f;
  pixels.m[3][1] = 1.0f;
  const float identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  render->SetViewMatrix(identity);
  render->SetProjectionMatrix(pixels);
  // The upload follows both matrices, so that the constants hold the new pair.
  render->UploadViewConstants();

  qvl::Vector_c<qvl::DebugLine>& lines = qvl::GraphicsSystem_c::GetDebugRenderer()->GetFrameLines();
  auto line = [&lines](float x0, float y0, float x1, float y1, float r, float g, float b) {
    lines.PushBack({{x0, y0, 0.5f, 1}, {x1, y1, 0.5f, 1}, {r, g, b, 1}});
  };
  // A frame round the lower part of the screen, its diagonals and a fan.
  const float top = 430.0f;
  // The frame begins below the last line of text and stands upright only while the window is more
  // than 450 pixels high.
  const float bottom = static_cast<float>(height) - 20.0f;
  const float right = static_cast<float>(width) - 40.0f;
  line(40, top, right, top, 1, 1, 1);
  line(right, top, right, bottom, 1, 1, 1);
  line(right, bottom, 40, bottom, 1, 1, 1);
  line(40, bottom, 40, top, 1, 1, 1);
  line(40, top, right, bottom, 1, 0.3f, 0.3f);
  line(40, bottom, right, top, 0.3f, 1, 0.3f);
  // Both ends are included, which makes nine lines. At a width of 1280 they run from x 640 at the
  // top to 40, 190, 340 and so on up to 1240 at the bottom.
  for (int i = 0; i <= 8; ++i) {
    const float x = 40.0f + (right - 40.0f) * static_cast<float>(i) / 8.0f;
    line(static_cast<float>(width) / 2.0f, top, x, bottom, 0.3f, 0.6f, 1);
  }
}

}  // namespace vorsk_view
