/*
 * Loads font files from the fixture folder through a mounted file system and checks glyph lookup,
 * text measurement and the quads that drawing queues in the 2D system. The device is a null one,
 * so the tests read the queued vertices instead of an image: four per quad, and two quads per
 * glyph while the drop shadow is on. The queue keeps growing until Reset, which tests call before
 * counting a new text. The graphics, 2D and font systems are created in that order and destroyed
 * in reverse, after the font itself.
 */
#include "engine/graphics/FontSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

// The fixtures vorsk-font writes: 'A' to 'D', a space and byte 233, each
// 8 x 12 on a 64 x 16 page, drawn 1 right (and 2 down in BMFont) of the pen
// and 10 apart.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = std::make_unique<ResourceSystem_c>();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    ASSERT_NE(graphics, nullptr);
    MountManager_c::Create()->Mount("fnt:", &disk, true);
    g2d.reset(Graphics2DSystem_c::Create());
    fonts.reset(FontSystem_c::Create());
  }
  void TearDown() override {
    // The font goes first, while the systems behind its material still exist. The mount manager
    // was given the address of the disk member, so that is taken out before the fixture is
    // destroyed.
    font.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&disk);
    fonts.reset();
    g2d.reset();
    graphics.reset();
    resources->Shutdown();
    config->Shutdown();
    delete config;
  }

  struct Releaser_s {
    // Fonts are counted by reference, so the pointer gives back the reference taken in load and
    // does not delete the font itself.
    void operator()(Font_c* font) const { font->Release(); }
  };
  using FontPtr = std::unique_ptr<Font_c, Releaser_s>;

  bool load(const char* name) {
    // The new font replaces the old one even when loading fails, so a test can examine what a
    // refused file leaves behind.
    font.reset(new Font_c());
    font->AddRef();
    return font->LoadFromFile((std::string("fnt:") + name).c_str());
  }
  int quads() const { return g2d->GetVertexCount() / 4; }
  // The left pixel of queued quad i.
  float quadLeft(int quad) const {
    const float width = static_cast<float>(graphics->GetScreenWidth());
    const float offset = GraphicsSystem_c::GetRenderInterface()->GetHalfPixelOffset();
    // Turns the quad's first x from the range -1 to 1 into pixels and takes off the half-pixel
    // shift. On a screen 800 wide, x = -0.5 gives 200 before the shift.
    return (g2d->GetVertices()[4 * quad].x + 1.0f) * width / 2.0f - offset;
  }

  ConfigSystem_c* config = nullptr;
  std::unique_ptr<ResourceSystem_c> resources;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/fonts"};
  std::unique_ptr<Graphics2DSystem_c> g2d;
  std::unique_ptr<FontSystem_c> fonts;
  FontPtr font;
};

TEST_F(FontTest, BothLayoutsGiveTheSameGlyphs) {
  struct Case {
    const char* file;
    std::int16_t yOffset;
  };
  for (const Case& c : {Case{"bm.fnt", 2}, Case{"own.fnt", 0}}) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(load(c.file));
    EXPECT_NE(font->GetMaterial(), nullptr);
    EXPECT_EQ(font->GetLineHeight(), 12);
    const FontGlyph_s* a = font->FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, c.yOffset);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 12);
    EXPECT_EQ(a->xAdvance, 10);
    // Texture coordinates are fractions of the page: 'A' starts at pixel 8 of 64, or 0.125, and
    // its 12 rows of 16 give 0.75.
    EXPECT_FLOAT_EQ(a->u, 8.0f / 64);
    EXPECT_FLOAT_EQ(a->du, 8.0f / 64);
    EXPECT_FLOAT_EQ(a->dv, 12.0f / 16);
    EXPECT_EQ(font->FindGlyph(300), nullptr);
    // Four glyphs with an advance of 10 each; the glyph's own width of 8 plays no part.
    EXPECT_EQ(FontSystem_c::MeasureText("ABCD", font.get()), 40);
  }
}

TEST_F(FontTest, TextEndsAtAControlByteAndHighBytesDraw) {
  ASSERT_TRUE(load("bm.fnt"));
  struct Case {
    const char* text;
    int glyphs;
  };
  // Byte 0xE9 is negative where char is signed, so it must be read as 233 to find its glyph and
  // not be taken for a control byte.
  for (const Case& c : {Case{"AB\tCD", 2}, Case{"A\nB", 1}, Case{"\xE9\xE9", 2}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    g2d->Reset();
    fonts->DrawText(0, 0, 0xFFFFFFFFu, font.get(), FontSystem_c::kAlignLeft, c.text);
    // Each glyph with its drop shadow.
    EXPECT_EQ(quads(), 2 * c.glyphs);
  }
}

TEST_F(FontTest, AlignmentMovesThePenByTheMeasuredWidth) {
  ASSERT_TRUE(load("own.fnt"));
  // Without shadows, quads 0 to 3 are the four letters themselves.
  fonts->SetDropShadow(false);
  struct Case {
    int alignment;
    float left;  // the pen, plus the glyph's x offset of 1
  };
  // ABCD measures 40, so the pen moves from 100 to 80 when centred and to 60 when right-aligned;
  // the x offset adds 1. The fourth letter lies three advances, or 30 pixels, further on.
  for (const Case& c : {Case{FontSystem_c::kAlignLeft, 101}, Case{FontSystem_c::kAlignCentre, 81},
                        Case{FontSystem_c::kAlignRight, 61}}) {
    g2d->Reset();
    fonts->DrawText(100, 0, 0xFFFFFFFFu, font.get(), c.alignment, "ABCD");
    ASSERT_EQ(quads(), 4);
    EXPECT_NEAR(quadLeft(0), c.left, 0.01) << c.alignment;
    EXPECT_NEAR(quadLeft(3), c.left + 30, 0.01) << c.alignment;
  }
}

TEST_F(FontTest, ShadowedGlyphsFillTheQueueAndLongFormatsAreCut) {
  ASSERT_TRUE(load("bm.fnt"));
  // 1024 glyphs with a shadow each make 2048 quads, or 8192 vertices, which fills the queue
  // exactly.
  const std::string glyphs1024(1024, 'A');
  fonts->DrawText(0, 0, 0xFFFFFFFFu, font.get(), FontSystem_c::kAlignLeft, glyphs1024.c_str());
  EXPECT_EQ(g2d->GetVertexCount(), Graphics2DSystem_c::kVertexCapacity);
  // The shadow is queued ahead of its glyph so that the glyph is drawn over it.
  EXPECT_EQ(g2d->GetVertices()[0].colour, FontSystem_c::kShadowColour);
  // With the queue full, further text is dropped and the vertex count stays where it is.
  fonts->DrawText(0, 0, 0xFFFFFFFFu, font.get(), FontSystem_c::kAlignLeft, "B");
  EXPECT_EQ(g2d->GetVertexCount(), Graphics2DSystem_c::kVertexCapacity);

  g2d->Reset();
  fonts->SetDropShadow(false);
  const std::string long3000(3000, 'A');
  fonts->DrawTextFormat(0, 0, 0xFFFFFFFFu, font.get(), FontSystem_c::kAlignLeft, "%s",
                        long3000.c_str());
  // Formatted text is cut to 2047 characters. With shadows off that is 8188 vertices, still below
  // the queue's limit, so the cut comes from the formatting and not from a full queue.
  EXPECT_EQ(quads(), 2047);
}

TEST_F(FontTest, DamagedFilesAreRefusedOrReadUpToTheDamage) {
  struct Case {
    const char* file;
    bool loads;
    bool hasA;
    bool hasB;
    int lineHeight;
    bool aShowsGlyph0 = false;  // a code without its own record shows glyph 0
  };
  // A file that loads keeps what was read before the damage: the truncated one has its line height
  // of 12 but no glyphs, while the one with the oversized block has neither.
  const Case cases[] = {
      {"bm_truncated.fnt", true, false, false, 12},  // the chars block is cut
      {"bm_oversized_block.fnt", true, false, false, 0},
      {"bm_outside.fnt", true, true, true, 12, true},  // 'A' lies past the page
      {"own_bad_index.fnt", true, false, true, 12},
      {"bm_short.fnt", false, false, false, 0},
      {"own_short.fnt", false, false, false, 0},
      {"own_count.fnt", false, false, false, 0},
      {"own_highest.fnt", false, false, false, 0},
      {"missing.fnt", false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(load(c.file), c.loads);
    if (!c.loads) {
      // A refused file leaves no material behind, and the remaining checks do not apply to it.
      EXPECT_EQ(font->GetMaterial(), nullptr);
      continue;
    }
    EXPECT_EQ(font->FindGlyph('A') != nullptr, c.hasA);
    EXPECT_EQ(font->FindGlyph('B') != nullptr, c.hasB);
    EXPECT_EQ(font->GetLineHeight(), c.lineHeight);
    if (c.aShowsGlyph0) {
      // Both lookups return the same record, so a glyph outside the page is replaced by glyph 0
      // and not left pointing past the texture.
      EXPECT_EQ(font->FindGlyph('A'), font->FindGlyph(' '));
    }
  }
}

TEST_F(FontTest, AFontWithoutItsPageDrawsNothing) {
  // A missing page does not fail the load: the glyph records are there and text could be measured,
  // but without a material DrawText queues nothing.
  ASSERT_TRUE(load("bm_no_page.fnt"));
  EXPECT_EQ(font->GetMaterial(), nullptr);
  EXPECT_NE(font->FindGlyph('A'), nullptr);
  fonts->DrawText(0, 0, 0xFFFFFFFFu, font.get(), FontSystem_c::kAlignLeft, "ABCD");
  EXPECT_EQ(quads(), 0);
}

}  // namespace
}  // namespace qvl
