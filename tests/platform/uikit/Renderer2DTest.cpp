/*
 * Plays captured movie frames through the 2D kit into a renderer that draws nothing and logs each
 * call instead. A frame goes from the movie's display handle through Display, which asks the mesh
 * cache for each mesh, the image creator for pictures and the glyph cache for text, and then
 * issues the draws. The fixture supplies the parts around it: fonts read from disk, a font map and
 * library, and one known image. Tests call BeginFrame, Display and EndFrame in that order and
 * compare the log.
 */
#include "platform/uikit/Renderer2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/uikit/Movie.h"

namespace {

// A texture that remembers the regions written to it.
struct LogTexture : uikit::Texture {
  unsigned width, height;
  // Points at the renderer's log, so texture updates fall in line with the other calls; the
  // renderer must outlive their use.
  std::vector<std::string>* log;
  LogTexture(unsigned w, unsigned h, std::vector<std::string>* l) : width(w), height(h), log(l) {}
  unsigned GetWidth() const override { return width; }
  unsigned GetHeight() const override { return height; }
  void Update(unsigned x, unsigned y, unsigned w, unsigned h, const std::uint8_t*,
              unsigned pitch) override {
    char line[96];
    std::snprintf(line, sizeof line, "update %u,%u %ux%u pitch %u", x, y, w, h, pitch);
    log->push_back(line);
  }
};

struct Item : uikit::MeshCacheItem {};

// A renderer that writes down the calls the kit makes.
struct LogRenderer : uikit::Renderer, uikit::TextureManager, uikit::MeshCache {
  std::vector<std::string> log;
  // A copy of the fill of each draw, in drawing order, so fills[2] belongs to the third
  // DrawMeshes.
  std::vector<uikit::Fill> fills;
  std::vector<std::shared_ptr<LogTexture>> textures;
  Item item;
  bool cacheRefuses = false;

  void BeginFrame() override { log.push_back("BeginFrame"); }
  void EndFrame() override { log.push_back("EndFrame"); }
  void BeginDisplay(const uikit::Viewport& v) override {
    log.push_back("BeginDisplay " + std::to_string(v.width) + "x" + std::to_string(v.height));
  }
  void EndDisplay() override { log.push_back("EndDisplay"); }
  void UpdateViewMatrix(const uikit::Rect& r, uikit::Point, bool) override {
    log.push_back("UpdateViewMatrix " + std::to_string(static_cast<int>(r.right)) + "x" +
                  std::to_string(static_cast<int>(r.bottom)));
  }
  void ApplyBlendMode(uikit::BlendMode mode, bool) override {
    log.push_back("Blend " + std::to_string(static_cast<int>(mode)));
  }
  void DrawMeshes(const uikit::Fill& fill, const uikit::MeshInstance* meshes,
                  unsigned count) override {
    fills.push_back(fill);
    // Only the first mesh is described, so count must be at least 1.
    log.push_back("DrawMeshes fill " + std::to_string(fill.type) + " vertices " +
                  std::to_string(meshes[0].mesh->vertexCount) + " x" + std::to_string(count));
  }
  void FillSolidRectangle(const uikit::Rect&, std::uint32_t) override { log.push_back("FillSolid"); }
  void PushMaskBeginSubmit(const uikit::Primitive&) override { log.push_back("PushMask"); }
  void EndMaskSubmit() override { log.push_back("EndMask"); }
  void PopMask() override { log.push_back("PopMask"); }
  // One object plays renderer, texture manager and mesh cache, which puts the calls of all three
  // into a single ordered log.
  uikit::TextureManager* GetTextureManager() override { return this; }
  uikit::MeshCache* GetMeshCache() override { return this; }
  std::shared_ptr<uikit::Texture> CreateTexture(uikit::TextureFormat format, unsigned w,
                                                unsigned h, std::uint32_t use) override {
    log.push_back("CreateTexture " + std::string(format == uikit::TextureFormat::kA8 ? "A8 " : "RGBA ") +
                  std::to_string(w) + " use " + std::to_string(use));
    // A share is kept here, so a texture stays alive with the renderer even after the kit lets it
    // go.
    textures.push_back(std::make_shared<LogTexture>(w, h, &log));
    return textures.back();
  }
  uikit::MeshCacheItem* PreparePrimitive(const uikit::Primitive&) override {
    // One item serves for each primitive, since the tests only need it to be non-null; null is how
    // the cache refuses.
    return cacheRefuses ? nullptr : &item;
  }
};

struct DiskFile : uikit::File {
  std::vector<char> bytes;
  std::size_t at = 0;
  bool valid = false;
  bool IsValid() const override { return valid; }
  std::int64_t GetLength() const override { return static_cast<std::int64_t>(bytes.size()); }
  std::int32_t Read(void* out, std::int32_t count) override {
    // Gives at most what is left: with 10 bytes, at 8 and a count of 4, it copies 2 and returns 2.
    // At the end it returns 0.
    const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(count));
    std::copy_n(bytes.data() + at, n, static_cast<char*>(out));
    at += n;
    return static_cast<std::int32_t>(n);
  }
};

// Opens "fonts/<name>" from Debian's DejaVu folder.
struct FontOpener : uikit::FileOpener {
  std::unique_ptr<uikit::File> Open(const std::string& path) override {
    auto file = std::make_unique<DiskFile>();
    // Keeps only the part after the last '/', so the registered folder does not matter. Without a
    // '/', rfind gives npos, adding 1 wraps to 0, and the whole path is used.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/" + path.substr(path.rfind('/') + 1),
                     std::ios::binary);
    // A font that can't be opened gives a file that reports itself invalid and has no bytes, not a
    // null pointer.
    file->valid = static_cast<bool>(in);
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return file;
  }
};

struct Images : uikit::ImageCreator {
  LogRenderer* renderer;
  std::shared_ptr<uikit::Texture> CreateImageByName(const std::string& name) override {
    if (name != "flag") return nullptr;
    // Goes through the renderer, so the creation shows up in the log at the moment the kit first
    // needs the image.
    return renderer->CreateTexture(uikit::TextureFormat::kRGBA8, 64, 32, 0);
  }
};

struct UiKitRenderer2D : ::testing::Test {
  uikit::MovieRegistry registry;
  uikit::Loader loader{registry};
  LogRenderer renderer;
  uikit::Movie movie;

  void SetUp() override {
    loader.SetFileOpener(std::make_shared<FontOpener>());
    auto images = std::make_shared<Images>();
    // Must be set before an image is asked for, as the pointer has no initial value.
    images->renderer = &renderer;
    loader.SetImageCreator(images);
    auto map = std::make_shared<uikit::FontMap>();
    // A text finds its font in two steps: the map turns "$BoldFont" into "DejaVu Sans Bold", and
    // the library leads from that name to the font file.
    map->Add("$NormalFont", {"DejaVu Sans", uikit::kFontNormal, 1});
    map->Add("$BoldFont", {"DejaVu Sans Bold", uikit::kFontNormal, 1});
    loader.SetFontMap(map);
    AddFontLibrary();
    movie.Attach(&loader, "test", 960, 544);
  }
  void AddFontLibrary() {
    // The entry has fonts but no factory, which is why the movie loads yet creates no instance.
    uikit::MovieEntry fonts;
    fonts.fonts = {{"DejaVu Sans", "QVLInterfaces/gfxFontLib/DejaVuSans.ttf"},
                   {"DejaVu Sans Bold", "QVLInterfaces/gfxFontLib/DejaVuSans-Bold.ttf"}};
    registry.Register("QVLInterfaces/gfxFontLib/gfxfontlib.gfx", fonts);
    auto library = std::make_shared<uikit::FontLibrary>();
    auto def = loader.CreateMovie("QVLInterfaces/gfxFontLib/gfxfontlib.gfx");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->CreateInstance(), nullptr);  // a font movie has no instance
    library->AddFontsFrom(*def);
    loader.SetFontLibrary(library);
  }
};

TEST_F(UiKitRenderer2D, PlaysAFrameIntoTheRendererAndCopiesNewGlyphRows) {
  uikit::Renderer2D kit2d(renderer, loader);
  // The constructor already makes the glyph texture, so its CreateTexture line comes before
  // BeginFrame in the log.
  ASSERT_NE(kit2d.GetGlyphTexture(), nullptr);
  auto box = uikit::DisplayNode::MakeRectangle("box", 100, 50, 0xFF204080u);
  box->blend = uikit::BlendMode::kAdd;
  movie.GetRoot().AddChild(box);
  movie.GetRoot().AddChild(uikit::DisplayNode::MakeImage("pic", "flag", 64, 32));
  // The image creator returns null for this name, so the node must draw nothing and leave no line
  // in the log.
  movie.GetRoot().AddChild(uikit::DisplayNode::MakeImage("gone", "missing", 64, 32));
  uikit::TextFormat bold;
  bold.font = "$BoldFont";
  bold.size = 24;
  movie.GetRoot().AddChild(uikit::DisplayNode::MakeText("t", "Go", 200, 40, bold));
  uikit::TextFormat unknown;
  // The map has no such name, so this text is left out as well.
  unknown.font = "$NoSuchFont";
  movie.GetRoot().AddChild(uikit::DisplayNode::MakeText("u", "Hidden", 200, 40, unknown));
  movie.Advance(0);

  kit2d.BeginFrame();
  kit2d.Display(*movie.GetDisplayHandle());
  kit2d.EndFrame();
  // The box asks for kAdd, logged as 7, and the picture sets the mode back to 0; the text needs no
  // further change. The three draws are box, picture and text, the last with 4 vertices for each
  // of "G" and "o". New glyph rows are copied at EndFrame, after the draws that use them.
  const std::vector<std::string> expected = {
      "CreateTexture A8 2048 use 16",
      "BeginFrame",
      "BeginDisplay 960x544",
      "UpdateViewMatrix 960x544",
      "Blend 0",
      "Blend 7",
      "DrawMeshes fill 3 vertices 4 x1",
      "Blend 0",
      "CreateTexture RGBA 64 use 0",
      "DrawMeshes fill 11 vertices 4 x1",
      "DrawMeshes fill 12 vertices 8 x1",
      "EndDisplay",
      "update 0,0 2048x" + std::string("?"),
      "EndFrame",
  };
  ASSERT_EQ(renderer.log.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The height of the copied part depends on how tall the glyphs come out, so this line is
    // matched by its start and its pitch only.
    if (expected[i].back() == '?') {
      EXPECT_EQ(renderer.log[i].rfind("update 0,0 2048x", 0), 0u) << renderer.log[i];
      EXPECT_NE(renderer.log[i].find("pitch 2048"), std::string::npos);
    } else {
      EXPECT_EQ(renderer.log[i], expected[i]) << i;
    }
  }
  // The third fill is the text's, and it must read from the glyph texture.
  EXPECT_EQ(renderer.fills[2].textures[0], kit2d.GetGlyphTexture());
  // Just "G" and "o": the text with the unknown font adds no glyphs.
  EXPECT_EQ(kit2d.GetGlyphCache().GetGlyphCount(), 2u);

  // The same frame again: the glyphs are cached, nothing is copied.
  renderer.log.clear();
  movie.Capture();
  kit2d.BeginFrame();
  kit2d.Display(*movie.GetDisplayHandle());
  kit2d.EndFrame();
  EXPECT_EQ(std::count_if(renderer.log.begin(), renderer.log.end(),
                          [](const std::string& s) { return s.rfind("update", 0) == 0; }),
            0);
  // A still movie (no new capture) is drawn all the same.
  renderer.log.clear();
  // Without a new capture the display has to draw the last frame again, or a movie at rest would
  // vanish from the screen.
  kit2d.BeginFrame();
  kit2d.Display(*movie.GetDisplayHandle());
  kit2d.EndFrame();
  EXPECT_EQ(std::count_if(renderer.log.begin(), renderer.log.end(),
                          [](const std::string& s) { return s.rfind("DrawMeshes", 0) == 0; }),
            3);
}

TEST_F(UiKitRenderer2D, MeshesTheCacheRefusesAreNotDrawn) {
  uikit::Renderer2D kit2d(renderer, loader);
  movie.GetRoot().AddChild(uikit::DisplayNode::MakeRectangle("box", 10, 10, 0xFFFFFFFFu));
  movie.Advance(0);
  // Set before the frame is played, so the box, though visible and opaque, gets a null item and
  // must be skipped without a draw.
  renderer.cacheRefuses = true;
  kit2d.BeginFrame();
  kit2d.Display(*movie.GetDisplayHandle());
  kit2d.EndFrame();
  EXPECT_TRUE(renderer.fills.empty());
}

}  // namespace
