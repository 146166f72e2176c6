#include "engine/graphics/DebugMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/input/InputSystem.h"
#include "platform/gfx/NullDevice.h"
#include "platform/input/NullInput.h"

namespace qvl {
namespace {

class DebugMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.keyboard = new DXKeyboard_c(keys);
    resources = std::make_unique<ResourceSystem_c>();
    device = ::gfx::NullDevice::Create(false);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    ASSERT_NE(graphics, nullptr);
    // The configuration starts after the graphics system, so that the
    // graphics statistics stay out of the menus these tests read.
    config = ConfigSystem_c::Create();
    g2d.reset(Graphics2DSystem_c::Create());
    fonts.reset(FontSystem_c::Create());
    MountManager_c::Create()->Mount("Fonts/", &fontFolder, true);
  }
  void TearDown() override {
    menu.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&fontFolder);
    g2d.reset();
    fonts.reset();
    graphics.reset();
    resources->Shutdown();
    config->Shutdown();
    delete config;
  }

  // A small tree: "Alpha" with two visible variables, "Hidden" with none,
  // "Parent" with only a child namespace.
  void buildTree() {
    ConfigVar_c* zeta = config->GetInt("zeta", "Alpha", 1, true, true);
    zeta->SetDescription("A first");
    config->GetBool("Beta", "Alpha", false, true, true);
    config->GetInt("readOnly", "Alpha", 5, true, false);
    config->GetInt("secret", "Hidden", 0, false, true);
    config->GetFloat("v", "Parent/Child", 0.5f, true, true);
  }

  void openMenu(bool expandAll) {
    config->GetBool("InitialMenuExpand", "DebugMenu", false, false, false)->SetBool(expandAll);
    menu = std::make_unique<DebugMenu_c>();
    menu->Init();
    menu->SetOpen(true);
  }

  // One frame with the key pressed (or none).
  void frame(int key = -1) {
    g2d->Reset();
    if (key >= 0) keys.SetKey(key, true);
    input.Update(0.0f);
    menu->Draw();
    // The keyboard sees the key let go, so the next frame can press it again.
    if (key >= 0) keys.SetKey(key, false);
    input.Update(0.0f);
  }

  // The texts of the frame read back from the queued glyphs: the test font
  // gives byte k the page cell (k mod 16, k / 16) and an advance of 6, so a
  // text is a run of glyphs on one line, 6 pixels apart. Its shadows are
  // left out.
  std::vector<std::pair<float, std::string>> texts() const {
    std::vector<std::pair<float, std::string>> out;
    float lastLeft = 0;
    float lastTop = 0;
    for (int b = 0; b < g2d->GetBatchCount(); ++b) {
      const Batch2D_s& batch = g2d->GetBatch(b);
      for (int v = batch.firstVertex; v < batch.firstVertex + batch.vertexCount; v += 4) {
        const Vertex2D_s& corner = g2d->GetVertices()[v];
        if (corner.colour == FontSystem_c::kShadowColour) continue;
        const std::array<float, 4> pixels = quadPixels(v / 4);
        // The menu's own quads are wider than a glyph.
        if (pixels[2] > 1.5f) continue;
        const char code = static_cast<char>(std::lround(corner.u * 16) +
                                            16 * std::lround(corner.v * 16));
        if (out.empty() || pixels[1] != lastTop || std::fabs(pixels[0] - lastLeft - 6) > 0.01f)
          out.push_back({pixels[0], ""});
        out.back().second += code;
        lastLeft = pixels[0];
        lastTop = pixels[1];
      }
    }
    return out;
  }
  // The left-aligned texts: the rows' labels.
  std::vector<std::string> labels() const {
    const std::vector<std::pair<float, std::string>> all = texts();
    float left = 1e9f;
    for (const auto& text : all) left = std::min(left, text.first);
    std::vector<std::string> out;
    for (const auto& text : all) {
      if (std::fabs(text.first - left) < 0.01f) out.push_back(text.second);
    }
    return out;
  }

  // The menu's own quads: its first batch, drawn before any text.
  int menuQuads() const {
    return g2d->GetBatchCount() > 0 ? g2d->GetBatch(0).vertexCount / 4 : 0;
  }
  // The pixel rectangle {left, top, width, height} of queued quad i.
  std::array<float, 4> quadPixels(int quad) const {
    const Vertex2D_s* corners = g2d->GetVertices() + 4 * quad;
    const float width = static_cast<float>(graphics->GetScreenWidth());
    const float height = static_cast<float>(graphics->GetScreenHeight());
    const float offset = GraphicsSystem_c::GetRenderInterface()->GetHalfPixelOffset();
    const float left = (corners[0].x + 1.0f) * width / 2.0f - offset;
    const float top = (1.0f - corners[0].y) * height / 2.0f - offset;
    const float right = (corners[2].x + 1.0f) * width / 2.0f - offset;
    const float bottom = (1.0f - corners[2].y) * height / 2.0f - offset;
    return {left, top, right - left, bottom - top};
  }

  std::unique_ptr<ResourceSystem_c> resources;
  Win7FileSystem_c fontFolder{VORSK_SOURCE_DIR "/tests/fixtures/gfx/fonts"};
  ConfigSystem_c* config = nullptr;
  ::input::NullInput keys;
  InputSystem_c input;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  ::gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<Graphics2DSystem_c> g2d;
  std::unique_ptr<FontSystem_c> fonts;
  std::unique_ptr<DebugMenu_c> menu;
};

TEST_F(DebugMenuTest, ClosedMenuDrawsNothing) {
  buildTree();
  openMenu(true);
  menu->SetOpen(false);
  frame();
  EXPECT_EQ(g2d->GetVertexCount(), 0);
  EXPECT_TRUE(menu->GetRows().IsEmpty());
}

TEST_F(DebugMenuTest, RowsListShownNamespacesAndVisibleVariablesSortedByName) {
  buildTree();
  openMenu(true);
  frame();
  // "Config" and "DebugMenu" hold only hidden variables, "Hidden" too;
  // "Parent" has no variables but a child namespace.
  const std::vector<std::string> expected = {"Alpha",  "  Beta",  "  readOnly", "  A first",
                                             "Parent", "  Child", "    v"};
  EXPECT_EQ(labels(), expected);
  ASSERT_EQ(menu->GetRows().Count(), 7);
  EXPECT_EQ(menu->GetRows()[0].depth, 1);
  EXPECT_EQ(menu->GetRows()[6].depth, 3);
}

TEST_F(DebugMenuTest, ShowAllVarsListsHiddenVariablesToo) {
  buildTree();
  config->GetBool("ShowAllVars", "Config", false, false, false)->SetBool(true);
  openMenu(true);
  frame();
  const std::vector<std::string> rows = labels();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "  secret"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "  ShowAllVars"), rows.end());
}

TEST_F(DebugMenuTest, OnlyTheRootOpensWithoutInitialExpand) {
  buildTree();
  openMenu(false);
  frame();
  const std::vector<std::string> expected = {"Alpha", "Parent"};
  EXPECT_EQ(labels(), expected);
  // Activating a namespace row opens it.
  frame(KEY_RETURN);
  frame();
  EXPECT_EQ(labels().size(), 5u);
}

TEST_F(DebugMenuTest, KeysEditOnlyEditableVariables) {
  buildTree();
  openMenu(true);
  frame();
  ConfigVar_c* beta = config->FindVariable("Beta", "Alpha");
  ConfigVar_c* readOnly = config->FindVariable("readOnly", "Alpha");
  ConfigVar_c* zeta = config->FindVariable("zeta", "Alpha");

  frame(KEY_DOWN);  // Beta
  frame(KEY_RIGHT);
  EXPECT_TRUE(beta->GetBool());
  frame(KEY_SPACE);
  EXPECT_FALSE(beta->GetBool());

  frame(KEY_DOWN);  // readOnly
  frame(KEY_RIGHT);
  EXPECT_EQ(readOnly->GetInt(), 5);

  frame(KEY_DOWN);  // zeta
  frame(KEY_RIGHT);
  EXPECT_EQ(zeta->GetInt(), 2);
  frame(KEY_LEFT);
  frame(KEY_LEFT);
  EXPECT_EQ(zeta->GetInt(), 0);
  frame(KEY_RETURN);
  EXPECT_EQ(zeta->GetInt(), 0);
}

TEST_F(DebugMenuTest, CursorStaysInsideTheRows) {
  buildTree();
  openMenu(true);
  frame();
  frame(KEY_UP);
  EXPECT_EQ(menu->GetCursor(), 0u);
  // A page is longer than the list: page down stops at the last row.
  frame(KEY_NEXT);
  EXPECT_EQ(menu->GetCursor(), 6u);
  frame(KEY_DOWN);
  EXPECT_EQ(menu->GetCursor(), 6u);
  frame(KEY_PRIOR);
  EXPECT_EQ(menu->GetCursor(), 0u);
  EXPECT_EQ(menu->GetScrollTop(), 0u);
}

TEST_F(DebugMenuTest, PagesScrollWhenTheListIsLongerThanThePage) {
  for (int i = 0; i < 40; ++i)
    config->GetInt(("var" + std::to_string(100 + i)).c_str(), "Long", i, true, true);
  config->GetUInt("Height", "DebugMenu", 256, false, false)->SetUInt(65);
  openMenu(true);
  frame();
  const std::uint32_t page = menu->GetPageRows();
  ASSERT_GT(page, 0u);
  ASSERT_LT(page, 41u);
  frame(KEY_NEXT);
  EXPECT_EQ(menu->GetCursor(), page);
  EXPECT_EQ(menu->GetScrollTop(), 1u);
  EXPECT_EQ(labels().size(), page);
  // A scroll bar is drawn beside the rows.
  EXPECT_EQ(menuQuads(), 2);
}

TEST_F(DebugMenuTest, SizeHasAFloorAndNegativePositionsCountFromTheRightEdge) {
  buildTree();
  config->GetUInt("Width", "DebugMenu", 480, false, false)->SetUInt(100);
  config->GetInt("X", "DebugMenu", 2, false, false)->SetInt(-10);
  openMenu(true);
  EXPECT_EQ(menu->GetWidth(), 256);
  frame();
  ASSERT_GE(menuQuads(), 1);
  const std::array<float, 4> background = quadPixels(0);
  EXPECT_NEAR(background[2], 256 + 4, 0.01);
  EXPECT_EQ(g2d->GetVertices()[0].colour, 0xA0000000u);
  // The menu's right edge (left + width) lies 12 pixels from the screen's.
  const float left = background[0] + 2;
  EXPECT_NEAR(left + 256, graphics->GetScreenWidth() - 12, 0.01);
}

TEST_F(DebugMenuTest, DeepNamespacesDoNotOverrunTheLabel) {
  std::string path = "N";
  for (int i = 0; i < 80; ++i) path += "/N";
  config->GetInt("deep", path.c_str(), 0, true, true);
  openMenu(true);
  frame();
  frame(KEY_NEXT);
  frame(KEY_NEXT);
  frame(KEY_NEXT);
  frame(KEY_NEXT);
  frame(KEY_NEXT);
  for (const std::string& label : labels()) EXPECT_LT(label.size(), 128u);
}

}  // namespace
}  // namespace qvl
