// The kit's 2D renderer: it plays a movie's captured frame into the
// renderer interface (display bracket, view matrix, blend modes, meshes
// through the mesh cache, solid rectangles, masks), lays text out with the
// faces the loader's font map and font library name, places glyphs in the
// glyph cache and copies the cache's changed rows into its texture at the
// end of the frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/uikit/FontFace.h"
#include "platform/uikit/GlyphCache.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Renderer.h"
#include "platform/uikit/TextLayout.h"

namespace uikit {

class Renderer2D {
 public:
  Renderer2D(Renderer& renderer, Loader& loader, GlyphCacheConfig glyphConfig = {});

  void BeginFrame();
  // Draws the handle's newest frame, whether it was drawn before or not.
  void Display(DisplayHandle& handle);
  void Display(const Frame& frame);
  void EndFrame();

  GlyphCache& GetGlyphCache() { return m_glyphs; }
  Texture* GetGlyphTexture() const { return m_glyphTexture.get(); }
  // Glyphs that found no room this frame (they show from a later frame).
  unsigned GetMissedGlyphCount() const { return m_missedGlyphs; }

 private:
  struct ResolvedFont {
    FontFace* face = nullptr;
    std::uint8_t style = 0;
    float scale = 1;
  };
  // What a text's layout depends on.
  struct LayoutKey {
    std::uint32_t face;
    float size, width, height, scale;
    TextAlign align;
    bool wrap, autoFit;
    std::string text;
    bool operator==(const LayoutKey& other) const = default;
  };
  struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const;
  };
  struct KeptLayout {
    TextLayoutResult layout;
    std::uint64_t frame = 0;  // the last frame that drew it
  };
  ResolvedFont ResolveFont(const TextFormat& format);
  // The layout of the text, laid out again only when something it depends
  // on changed since an earlier frame.
  const TextLayoutResult& Layout(const ResolvedFont& font, const Primitive& text);
  FontFace* OpenFace(const std::string& path);
  Texture* ImageTexture(const std::string& name);
  void DrawMesh(const Primitive& mesh, Texture* texture);
  void DrawText(const Primitive& text);

  Renderer& m_renderer;
  Loader& m_loader;
  FontEngine m_fonts;
  GlyphCache m_glyphs;
  std::shared_ptr<Texture> m_glyphTexture;
  std::map<std::string, std::shared_ptr<FontFace>> m_faces;  // by path; null: refused
  std::map<std::string, std::shared_ptr<Texture>> m_images;  // by name; null: none
  // The layouts of this frame's and the last frame's texts: a text not
  // drawn for a whole frame is laid out again when it comes back.
  std::unordered_map<LayoutKey, KeptLayout, LayoutKeyHash> m_layouts;
  std::uint64_t m_frame = 0;
  // The glyph quads of a text, kept between draws for their storage.
  Primitive m_quads;
  BlendMode m_blend = BlendMode::kNormal;
  unsigned m_missedGlyphs = 0;
};

}  // namespace uikit
