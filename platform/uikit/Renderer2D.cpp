/*
 * Walks a captured frame's primitives in order and turns each into renderer calls; a text becomes
 * textured quads cut from one glyph texture. A text goes from font resolution through a kept
 * layout to the glyph cache, and its quads leave by the same mesh path as the movie's own meshes.
 * A frame runs as BeginFrame, then the Display calls, then EndFrame: the first ages the kept
 * layouts, the last uploads the glyph rows changed in between. Images and faces are looked up once
 * by name or path and kept, failures included.
 */
#include "platform/uikit/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/uikit/TextLayout.h"

namespace uikit {

namespace {

// The glyphs of one mesh: their corners stay within 16-bit indices.
constexpr std::size_t kGlyphsPerMesh = 0xFFFF / 4;

// Leaves the transform flag out for an identity transform. A tinted mesh with multiply blending
// gets 4 | 1 = 5, a plain one 0.
std::uint8_t fillFlags(const Primitive& p) {
  std::uint8_t flags = p.cxform.IsIdentity() ? 0 : kFillFlagCxform;
  if (p.blend == BlendMode::kMultiply) flags |= kFillFlagMultiply;
  return flags;
}

}  // namespace

// The texture has the same side as the glyph cache, so a slot's position in the cache is also its
// texel position. Without a texture manager, or when the texture cannot be made, m_glyphTexture
// stays null and DrawText draws nothing.
Renderer2D::Renderer2D(Renderer& renderer, Loader& loader, GlyphCacheConfig glyphConfig)
    : m_renderer(renderer), m_loader(loader), m_glyphs(glyphConfig) {
  if (TextureManager* textures = renderer.GetTextureManager()) {
    m_glyphTexture = textures->CreateTexture(TextureFormat::kA8, glyphConfig.textureSize,
                                             glyphConfig.textureSize, kTextureUpdatable);
  }
}

// Equal keys must hash alike, so a field added to LayoutKey may be left out here but not the
// reverse. Collisions are settled by the key's operator==.
std::size_t Renderer2D::LayoutKeyHash::operator()(const LayoutKey& key) const {
  std::size_t hash = std::hash<std::string>()(key.text);
  for (const float f : {key.size, key.width, key.height, key.scale}) {
    hash = hash * 31 + std::hash<float>()(f);
  }
  return hash * 31 + key.face * 8 + static_cast<std::size_t>(key.align) * 4 +
         (key.wrap ? 2u : 0u) + (key.autoFit ? 1u : 0u);
}

void Renderer2D::BeginFrame() {
  ++m_frame;
  // A layout last drawn in frame 5 survives the start of frame 6 (7 <= 6 fails) and goes at the
  // start of frame 7. This is the one place layouts are erased, so references from Layout hold
  // until the next BeginFrame.
  std::erase_if(m_layouts, [this](const auto& entry) { return entry.second.frame + 2 <= m_frame; });
  m_glyphs.BeginFrame();
  m_missedGlyphs = 0;
  m_renderer.BeginFrame();
}

void Renderer2D::EndFrame() {
  unsigned first = 0, end = 0;
  if (m_glyphTexture && m_glyphs.TakeDirtyRows(first, end)) {
    const unsigned size = m_glyphs.GetConfig().textureSize;
    // kA8 is one byte a pixel, so the side serves as row pitch and as the step to the first dirty
    // row: with side 512, rows 10 to 14 start at byte 5120 and are 4 high. The upload comes before
    // the renderer's EndFrame, so glyphs placed this frame reach the texture within it.
    m_glyphTexture->Update(0, first, size, end - first,
                           m_glyphs.Pixels().data() + static_cast<std::size_t>(first) * size, size);
  }
  m_renderer.EndFrame();
}

void Renderer2D::Display(DisplayHandle& handle) {
  // The local pointer keeps the frame alive while it is drawn; a handle without a frame draws
  // nothing.
  const std::shared_ptr<const Frame> frame = handle.Take();
  if (frame) Display(*frame);
}

void Renderer2D::Display(const Frame& frame) {
  m_renderer.BeginDisplay(frame.viewport);
  m_renderer.UpdateViewMatrix({0, 0, frame.stageWidth, frame.stageHeight}, {0, 0}, false);
  // m_blend mirrors the mode last given to the renderer, and the loop below skips equal modes.
  // Setting both here keeps one display's last mode from leaking into the next.
  m_blend = BlendMode::kNormal;
  m_renderer.ApplyBlendMode(m_blend, false);
  for (const Primitive& p : frame.primitives) {
    if (p.blend != m_blend) {
      m_blend = p.blend;
      m_renderer.ApplyBlendMode(m_blend, false);
    }
    switch (p.kind) {
      case Primitive::Kind::kMesh:
        DrawMesh(p, p.texture.empty() ? nullptr : ImageTexture(p.texture));
        break;
      case Primitive::Kind::kText: DrawText(p); break;
      case Primitive::Kind::kSolidRectangle: m_renderer.FillSolidRectangle(p.rect, p.colour); break;
      case Primitive::Kind::kMaskBegin: m_renderer.PushMaskBeginSubmit(p); break;
      case Primitive::Kind::kMaskEnd: m_renderer.EndMaskSubmit(); break;
      case Primitive::Kind::kMaskPop: m_renderer.PopMask(); break;
    }
  }
  m_renderer.EndDisplay();
}

Texture* Renderer2D::ImageTexture(const std::string& name) {
  const auto it = m_images.find(name);
  if (it != m_images.end()) return it->second.get();
  ImageCreator* creator = m_loader.GetImageCreator();
  std::shared_ptr<Texture> texture = creator ? creator->CreateImageByName(name) : nullptr;
  if (!texture) m_loader.LogMessage(("no image is named " + name).c_str());
  // A null result is stored too, so a missing image is asked for and logged once, not on every
  // draw. The map owns the texture and drops no entry, which keeps the returned raw pointer valid.
  return m_images.emplace(name, std::move(texture)).first->second.get();
}

void Renderer2D::DrawMesh(const Primitive& mesh, Texture* texture) {
  // A textured fill without its texture is not drawn.
  if (mesh.fillType >= kFillTexture && mesh.fillType <= kFillAlphaTexture && !texture) return;
  MeshCache* cache = m_renderer.GetMeshCache();
  MeshInstance instance;
  instance.mesh = &mesh;
  instance.cacheItem = cache ? cache->PreparePrimitive(mesh) : nullptr;
  // Covers both a missing cache and a mesh the cache refuses.
  if (!instance.cacheItem) return;
  instance.matrix = mesh.matrix;
  instance.cxform = mesh.cxform;
  Fill fill;
  fill.type = mesh.fillType;
  fill.flags = fillFlags(mesh);
  fill.vertexFormat = mesh.vertexFormat;
  fill.textures[0] = texture;
  fill.textureModes[0] = mesh.textureMode;
  // The instance points at the caller's mesh, and DrawText refills its mesh once this returns, so
  // the pointer is good only for the duration of the call.
  m_renderer.DrawMeshes(fill, &instance, 1);
}

FontFace* Renderer2D::OpenFace(const std::string& path) {
  const auto it = m_faces.find(path);
  if (it != m_faces.end()) return it->second.get();
  std::shared_ptr<FontFace> face;
  FileOpener* opener = m_loader.GetFileOpener();
  std::unique_ptr<File> file = opener ? opener->Open(path) : nullptr;
  std::vector<std::uint8_t> bytes;
  if (file && file->ReadAll(bytes)) {
    // Failed paths take an entry as well, so the number handed over differs for each path: the
    // first tried gets 1, the second 2, even if the first did not open.
    face = m_fonts.OpenFace(std::move(bytes), static_cast<std::uint32_t>(m_faces.size() + 1));
  }
  if (!face) m_loader.LogMessage(("the font face " + path + " does not open").c_str());
  return m_faces.emplace(path, std::move(face)).first->second.get();
}

// The font map may rename the font, scale it and add faux styles; the format's own bold and italic
// are then merged in as bits, so asking twice changes nothing. The face stays null when the
// library has no such name or the file does not open, and callers must test it.
Renderer2D::ResolvedFont Renderer2D::ResolveFont(const TextFormat& format) {
  ResolvedFont font;
  std::string name = format.font;
  if (const auto& map = m_loader.GetFontMap()) {
    if (const FontMap::Mapping* mapping = map->Find(format.font)) {
      name = mapping->sourceFont;
      font.scale = mapping->scale > 0 ? mapping->scale : 1;
      if (mapping->flags & (kFontFauxBold)) font.style |= kStyleFauxBold;
      if (mapping->flags & (kFontFauxItalic)) font.style |= kStyleFauxItalic;
    }
  }
  const auto& library = m_loader.GetFontLibrary();
  const std::string* path = library ? library->FindFace(name) : nullptr;
  if (!path) return font;
  font.face = OpenFace(*path);
  if (format.bold) font.style |= kStyleFauxBold;
  if (format.italic) font.style |= kStyleFauxItalic;
  if (format.outline) font.style |= kStyleOutline;
  return font;
}

const TextLayoutResult& Renderer2D::Layout(const ResolvedFont& font, const Primitive& text) {
  const TextFormat& format = text.textFormat;
  // Holds what layoutText reads, with the face standing for the font name. Colour and style are
  // absent because they do not move glyphs: a text that only changes colour keeps its layout.
  LayoutKey key{font.face->GetId(), format.size, text.rect.right, text.rect.bottom, font.scale,
                format.align, format.wrap, format.autoFit, text.text};
  const auto [it, made] = m_layouts.try_emplace(std::move(key));
  if (made) {
    it->second.layout =
        layoutText(*font.face, text.text, format, text.rect.right, text.rect.bottom, font.scale);
  }
  // Stamped on reuse as well as on creation; otherwise a text drawn every frame would be purged
  // and laid out again.
  it->second.frame = m_frame;
  return it->second.layout;
}

void Renderer2D::DrawText(const Primitive& text) {
  const ResolvedFont font = ResolveFont(text.textFormat);
  if (!font.face || !m_glyphTexture) return;
  const TextLayoutResult& layout = Layout(font, text);
  const unsigned maxHeight = m_glyphs.GetConfig().maxSlotHeight;
  const float texel = 1.0f / static_cast<float>(m_glyphs.GetConfig().textureSize);
  // Sizes too tall for a slot are rendered smaller and drawn scaled up.
  const unsigned raster = std::min(layout.pixelSize, maxHeight * 3 / 4);
  // With maxSlotHeight 64 the raster size is capped at 48, so a 96 pixel text is rendered at 48
  // and stretched by 2.
  const float stretch = static_cast<float>(layout.pixelSize) / static_cast<float>(raster);
  const std::uint32_t colour = text.textFormat.colour;
  // The corners are written in place: the buffer holds every glyph's four
  // and is kept from text to text.
  Primitive& quads = m_quads;
  quads.vertexCount = 0;
  quads.indices.clear();
  // Sized for the case where every glyph is drawn: 10 glyphs need 40 corners and 60 indices.
  // Skipped glyphs leave stale bytes at the end, so vertexCount, not the buffer's size, tells how
  // many corners are valid.
  quads.vertices.resize(std::min<std::size_t>(layout.glyphs.size(), kGlyphsPerMesh) * 4 *
                        sizeof(ColourUVVertex));
  quads.indices.reserve(std::min<std::size_t>(layout.glyphs.size(), kGlyphsPerMesh) * 6);
  quads.fillType = kFillAlphaTexture;
  quads.matrix = text.matrix;
  quads.cxform = text.cxform;
  quads.blend = text.blend;
  for (const PlacedGlyph& g : layout.glyphs) {
    // Keyed by the raster size, not the layout's, so all sizes above the cap share slots.
    GlyphCache::Key key{font.face->GetId(), g.glyph, static_cast<std::uint16_t>(raster),
                        font.style};
    const GlyphCache::Slot* slot = m_glyphs.Find(key);
    if (!slot) {
      GlyphBitmap bitmap;
      // Failed and empty glyphs get no slot, so they are tried again at the next draw.
      if (!font.face->Render(g.glyph, raster, font.style, bitmap)) continue;
      if (bitmap.width == 0 || bitmap.height == 0) continue;  // a space
      slot = m_glyphs.Place(key, bitmap);
      if (!slot) {
        // With no room in the cache the glyph is left out and counted, and the rest of the text
        // still draws.
        ++m_missedGlyphs;
        continue;
      }
    }
    if (slot->width == 0) continue;
    // The slot's offsets and size are in raster pixels, hence the stretch; top is subtracted
    // because y grows downward from the baseline. With pen x 10, left 2, width 20 and stretch 2,
    // the quad spans 14 to 54. Texture coordinates stay unstretched.
    const float x0 = g.x + static_cast<float>(slot->left) * stretch;
    const float y0 = g.y - static_cast<float>(slot->top) * stretch;
    const float x1 = x0 + static_cast<float>(slot->width) * stretch;
    const float y1 = y0 + static_cast<float>(slot->height) * stretch;
    const float u0 = static_cast<float>(slot->x) * texel, v0 = static_cast<float>(slot->y) * texel;
    const float u1 = u0 + static_cast<float>(slot->width) * texel;
    const float v1 = v0 + static_cast<float>(slot->height) * texel;
    const ColourUVVertex corners[4] = {
        {x0, y0, colour, u0, v0}, {x1, y0, colour, u1, v0}, {x1, y1, colour, u1, v1},
        {x0, y1, colour, u0, v1}};
    std::memcpy(quads.vertices.data() + quads.vertexCount * sizeof(ColourUVVertex), corners,
                sizeof corners);
    // Fits 16 bits because a full mesh is flushed below: the last glyph's base is at most 16382 *
    // 4 = 65528, its last corner 65531.
    const auto base = static_cast<std::uint16_t>(quads.vertexCount);
    quads.vertexCount += 4;
    // Two triangles sharing the diagonal from corner 0 to 2; the second glyph gives 4, 5, 6, 4, 6,
    // 7.
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) quads.indices.push_back(base + i);
    // One mesh holds at most 16-bit indices' worth of corners.
    if (quads.vertexCount == kGlyphsPerMesh * 4) {
      DrawMesh(quads, m_glyphTexture.get());
      quads.indices.clear();
      quads.vertexCount = 0;
    }
  }
  // Draws the remainder; nothing is left when every glyph was skipped or the last one filled a
  // mesh.
  if (quads.vertexCount) DrawMesh(quads, m_glyphTexture.get());
}

}  // namespace uikit
