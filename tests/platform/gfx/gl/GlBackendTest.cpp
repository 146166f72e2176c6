#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/gl/GlDevice.h"
#include "platform/os/sdl/SdlWindow.h"
#include "tests/platform/gfx/support/Screenshot.h"
#include "tests/platform/gfx/support/SystemLeaks.h"

namespace {

using gfx::RenderState;
using screenshot::Expected_c;
using screenshot::Image_s;

constexpr int kSize = 64;

// Positions in pixels (x right, y down, z the depth), mapped to clip space
// by vertex register 0; the colour is the vertex's times pixel register 0.
const char* const kVertexShader = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 4) in vec4 colour;
layout(location = 0) out vec4 vertexColour;
layout(std140, binding = 0) uniform VertexConstants { vec4 c[256]; };
void main() {
  gl_Position = vec4(position.xy * c[0].xy + c[0].zw, position.z, 1.0);
  vertexColour = colour;
}
)";
const char* const kPixelShader = R"(#version 450 core
layout(location = 0) in vec4 vertexColour;
layout(location = 0) out vec4 target;
layout(std140, binding = 1) uniform PixelConstants { vec4 c[224]; };
void main() { target = vertexColour * c[0]; }
)";

struct Vertex_s {
  float x, y, z;
  std::uint32_t colour;
};

class GlBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("LP_NATIVE_VECTOR_WIDTH", "128", 0);
    std::string error;
    window.reset(os::SdlWindow::Create(error));
    if (!window) GTEST_SKIP() << "no window can be made here: " << error;
    ASSERT_TRUE(window->Open("test", kSize, kSize, 0, 0));
    device.reset(gfx::GlDevice::Create(window.get(), 1, error));
    if (!device) GTEST_SKIP() << "no OpenGL 4.5 core context here: " << error;

    vertexShader = device->CreateVertexShader(kVertexShader);
    pixelShader = device->CreatePixelShader(kPixelShader);
    ASSERT_NE(vertexShader, 0u);
    ASSERT_NE(pixelShader, 0u);
    const gfx::VertexElement_s elements[] = {
        {0, 0, gfx::DeclFloat3, 0, gfx::DeclUsagePosition, 0},
        {0, 12, gfx::DeclColour, 0, gfx::DeclUsageColour, 0},
        {0xFF, 0, gfx::DeclUnused, 0, 0, 0}};
    declaration = device->CreateVertexDeclaration(elements);
    ASSERT_NE(declaration, 0u);
    vertices = device->CreateVertexBuffer(sizeof(Vertex_s) * 64, true);
    device->SetVertexShader(vertexShader);
    device->SetPixelShader(pixelShader);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, vertices, 0, sizeof(Vertex_s));
    const float toClip[4] = {2.0f / kSize, -2.0f / kSize, -1.0f, 1.0f};
    device->SetVertexShaderConstantF(0, toClip, 1);
    SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, gfx::CullNone);
  }

  void SetTint(float r, float g, float b, float a) {
    const float tint[4] = {r, g, b, a};
    device->SetPixelShaderConstantF(0, tint, 1);
  }

  // Draws triangles from the vertices (three per triangle).
  void DrawTriangles(std::initializer_list<Vertex_s> list) {
    void* bytes = device->LockBuffer(vertices, 0, 0, gfx::LockDiscard);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, list.begin(), list.size() * sizeof(Vertex_s));
    device->UnlockBuffer(vertices);
    device->DrawPrimitive(gfx::PrimitiveTriangleList, 0, static_cast<int>(list.size() / 3));
  }

  // Two triangles covering the rectangle.
  void DrawRectangle(float left, float top, float right, float bottom, float z,
                     std::uint32_t colour) {
    DrawTriangles({{left, top, z, colour}, {right, top, z, colour}, {right, bottom, z, colour},
                   {left, top, z, colour}, {right, bottom, z, colour}, {left, bottom, z, colour}});
  }

  // The back buffer through the device's read-back call.
  Image_s ReadBack() {
    Image_s image;
    const int width = device->GetBackBufferWidth();
    const int height = device->GetBackBufferHeight();
    const gfx::Handle copy = device->CreateTexture(width, height, 1, gfx::FormatA8R8G8B8, false,
                                                   0, gfx::Pool::SystemMemory);
    gfx::LockedRect_s locked{};
    EXPECT_NE(copy, 0u);
    EXPECT_TRUE(device->GetRenderTargetData(device->GetBackBuffer(0), copy));
    if (device->LockTexture(copy, 0, 0, gfx::LockReadOnly, locked)) {
      image.width = width;
      image.height = height;
      image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      for (int row = 0; row < height; ++row) {
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * width,
                    static_cast<const std::uint8_t*>(locked.data) +
                        static_cast<std::size_t>(row) * locked.pitch,
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
      }
      device->UnlockTexture(copy);
    }
    device->ReleaseObject(copy);
    return image;
  }

  void ExpectImage(const char* name, const Expected_c& expected) {
    const std::string difference = screenshot::CompareComputed(name, ReadBack(), expected);
    EXPECT_TRUE(difference.empty()) << name << ": " << difference;
  }

  std::unique_ptr<os::SdlWindow> window;
  std::unique_ptr<gfx::GlDevice> device;
  gfx::Handle vertexShader = 0;
  gfx::Handle pixelShader = 0;
  gfx::Handle declaration = 0;
  gfx::Handle vertices = 0;
};

TEST_F(GlBackendTest, ClearsTheViewportInsideTheScissorWhateverTheWriteMasks) {
  device->Clear(gfx::ClearTarget, 0xFF204060u, 1.0f, 0);
  Expected_c expected(kSize, kSize, 0xFF204060u);
  ExpectImage("clear-whole", expected);

  device->SetRenderState(RenderState::ColourWriteEnable, 0);
  device->SetViewport(8, 4, 16, 32, 0.0f, 1.0f);
  device->Clear(gfx::ClearTarget, 0x80FF0000u, 1.0f, 0);
  expected.Rectangle(8, 4, 24, 36, 0x80FF0000u);
  ExpectImage("clear-viewport", expected);

  device->SetViewport(0, 0, kSize, kSize, 0.0f, 1.0f);
  device->SetScissorRect(40, 40, 60, 50);
  device->SetRenderState(RenderState::ScissorTestEnable, 1);
  device->Clear(gfx::ClearTarget, 0xFF00FF00u, 1.0f, 0);
  expected.Rectangle(40, 40, 60, 50, 0xFF00FF00u);
  ExpectImage("clear-scissor", expected);
}

TEST_F(GlBackendTest, ReadBackHasTheTopRowFirst) {
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  device->DrawQuad(0, 0, kSize, 2, 0xFFFFFFFFu);
  const Image_s image = ReadBack();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  EXPECT_EQ(image.At(5, 0), 0xFFFFFFFFu);
  EXPECT_EQ(image.At(5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(image.At(5, 2), 0xFF000000u);
  EXPECT_EQ(image.At(5, kSize - 1), 0xFF000000u);

  // The copy must be a system-memory texture of the back buffer's size.
  const gfx::Handle small =
      device->CreateTexture(8, 8, 1, gfx::FormatA8R8G8B8, false, 0, gfx::Pool::SystemMemory);
  EXPECT_FALSE(device->GetRenderTargetData(device->GetBackBuffer(0), small));
  EXPECT_EQ(device->CreateTexture(kSize, kSize, 1, gfx::FormatDxt1, false, 0,
                                  gfx::Pool::SystemMemory),
            0u);
}

TEST_F(GlBackendTest, CullModesRemoveTheTrianglesOfTheirWinding) {
  // As seen on the screen (y down): the left one clockwise, the right one
  // counter-clockwise.
  const float clockwise[3][2] = {{4, 8}, {28, 8}, {4, 40}};
  const float counterClockwise[3][2] = {{36, 8}, {36, 40}, {60, 8}};
  struct Case_s {
    const char* name;
    std::uint32_t cull;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
  };
  for (const Case_s& c : {Case_s{"cull-none", gfx::CullNone, true, true},
                          Case_s{"cull-clockwise", gfx::CullClockwise, false, true},
                          Case_s{"cull-counter-clockwise", gfx::CullCounterClockwise, true,
                                 false}}) {
    device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(RenderState::CullMode, c.cull);
    DrawTriangles({{4, 8, 0, 0xFFFF0000u}, {28, 8, 0, 0xFFFF0000u}, {4, 40, 0, 0xFFFF0000u},
                   {36, 8, 0, 0xFF0000FFu}, {36, 40, 0, 0xFF0000FFu}, {60, 8, 0, 0xFF0000FFu}});
    Expected_c expected(kSize, kSize, 0xFF000000u);
    expected.TriangleEdges(clockwise);
    expected.TriangleEdges(counterClockwise);
    if (c.clockwiseDrawn) expected.Triangle(clockwise, 0xFFFF0000u);
    if (c.counterClockwiseDrawn) expected.Triangle(counterClockwise, 0xFF0000FFu);
    ExpectImage(c.name, expected);
  }
}

TEST_F(GlBackendTest, DepthTestAndDepthWrites) {
  device->SetRenderState(RenderState::ZEnable, 1);
  device->SetRenderState(RenderState::ZFunc, gfx::CompareLess);
  for (bool writes : {true, false}) {
    device->Clear(gfx::ClearTarget | gfx::ClearZBuffer, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(RenderState::ZWriteEnable, writes ? 1 : 0);
    DrawRectangle(8, 8, 40, 40, 0.25f, 0xFFFF0000u);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    DrawRectangle(24, 24, 56, 56, 0.75f, 0xFF00FF00u);
    Expected_c expected(kSize, kSize, 0xFF000000u);
    if (writes) {
      expected.Rectangle(24, 24, 56, 56, 0xFF00FF00u);
      expected.Rectangle(8, 8, 40, 40, 0xFFFF0000u);
    } else {
      expected.Rectangle(8, 8, 40, 40, 0xFFFF0000u);
      expected.Rectangle(24, 24, 56, 56, 0xFF00FF00u);
    }
    ExpectImage(writes ? "depth-writes" : "depth-no-writes", expected);
  }
}

TEST_F(GlBackendTest, BlendFactorsAndOperations) {
  // Destination 0x40 in every channel (alpha 0x80), source 0xC0 (alpha 0x40).
  struct Case_s {
    std::uint32_t source;
    std::uint32_t destination;
    std::uint32_t operation;
    int channel;  // expected colour channel value
  };
  const Case_s cases[] = {
      {gfx::BlendOne, gfx::BlendZero, gfx::BlendOpAdd, 0xC0},
      {gfx::BlendOne, gfx::BlendOne, gfx::BlendOpAdd, 0xFF},
      {gfx::BlendSrcAlpha, gfx::BlendInvSrcAlpha, gfx::BlendOpAdd, (0xC0 * 0x40 + 0x40 * 0xBF) / 0xFF},
      {gfx::BlendOne, gfx::BlendOne, gfx::BlendOpSubtract, 0x80},
      {gfx::BlendOne, gfx::BlendOne, gfx::BlendOpRevSubtract, 0x00},
      {gfx::BlendOne, gfx::BlendOne, gfx::BlendOpMin, 0x40},
      {gfx::BlendDestAlpha, gfx::BlendZero, gfx::BlendOpAdd, 0xC0 * 0x80 / 0xFF},
      {gfx::BlendFactor, gfx::BlendZero, gfx::BlendOpAdd, 0xC0 * 0x20 / 0xFF},
  };
  device->Clear(gfx::ClearTarget, 0x80404040u, 1.0f, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::BlendFactor, 0xFF202020u);
  // The grid: one 8 x 8 cell per case; alpha is written as the source's.
  device->SetRenderState(RenderState::SeparateAlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlendAlpha, gfx::BlendOne);
  device->SetRenderState(RenderState::DestBlendAlpha, gfx::BlendZero);
  Expected_c expected(kSize, kSize, 0x80404040u);
  int cell = 0;
  for (const Case_s& c : cases) {
    device->SetRenderState(RenderState::SrcBlend, c.source);
    device->SetRenderState(RenderState::DestBlend, c.destination);
    device->SetRenderState(RenderState::BlendOp, c.operation);
    const float left = static_cast<float>(cell % 8) * 8.0f;
    const float top = static_cast<float>(cell / 8) * 8.0f;
    DrawRectangle(left, top, left + 8, top + 8, 0.0f, 0x40C0C0C0u);
    const std::uint32_t v = static_cast<std::uint32_t>(c.channel);
    expected.Rectangle(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + 8,
                       static_cast<int>(top) + 8, 0x40000000u | v << 16 | v << 8 | v);
    ++cell;
  }
  ExpectImage("blend-grid", expected);
}

TEST_F(GlBackendTest, TwoSidedStencilCountsEachWindingApart) {
  device->Clear(gfx::ClearTarget | gfx::ClearStencil, 0xFF000000u, 1.0f, 1);
  device->SetRenderState(RenderState::StencilEnable, 1);
  device->SetRenderState(RenderState::TwoSidedStencilMode, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device->SetRenderState(RenderState::CcwStencilFunc, gfx::CompareAlways);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilIncr);
  device->SetRenderState(RenderState::CcwStencilPass, gfx::StencilDecr);
  device->SetRenderState(RenderState::ColourWriteEnable, 0);
  // A clockwise rectangle on the left half and a counter-clockwise one on
  // the right: stencil 2 on the left, 0 on the right, 1 elsewhere.
  DrawTriangles({{0, 0, 0, 0}, {32, 0, 0, 0}, {32, 64, 0, 0},
                 {0, 0, 0, 0}, {32, 64, 0, 0}, {0, 64, 0, 0},
                 {32, 0, 0, 0}, {32, 64, 0, 0}, {64, 64, 0, 0},
                 {32, 0, 0, 0}, {64, 64, 0, 0}, {64, 0, 0, 0}});
  device->SetRenderState(RenderState::ColourWriteEnable, 0xF);
  device->SetRenderState(RenderState::TwoSidedStencilMode, 0);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device->SetRenderState(RenderState::StencilRef, 2);
  DrawRectangle(0, 16, 64, 48, 0.0f, 0xFFFF0000u);
  device->SetRenderState(RenderState::StencilRef, 0);
  DrawRectangle(0, 16, 64, 48, 0.0f, 0xFF0000FFu);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  expected.Rectangle(0, 16, 32, 48, 0xFFFF0000u);
  expected.Rectangle(32, 16, 64, 48, 0xFF0000FFu);
  ExpectImage("stencil-two-sided", expected);
}

TEST_F(GlBackendTest, ChangedConstantsReachTheNextDraw) {
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  SetTint(1.0f, 0.0f, 0.0f, 1.0f);
  DrawRectangle(0, 0, 32, 64, 0.0f, 0xFFFFFFFFu);
  SetTint(0.0f, 0.0f, 1.0f, 1.0f);
  DrawRectangle(32, 0, 64, 64, 0.0f, 0xFFFFFFFFu);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  expected.Rectangle(0, 0, 32, 64, 0xFFFF0000u);
  expected.Rectangle(32, 0, 64, 64, 0xFF0000FFu);
  ExpectImage("constants", expected);
}

TEST_F(GlBackendTest, IndexedDrawsUseTheBaseVertexAndStartIndex) {
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  void* bytes = device->LockBuffer(vertices, 0, 0, 0);
  const Vertex_s quad[] = {{0, 0, 0, 0}, {0, 0, 0, 0},  // skipped by the base vertex
                           {16, 16, 0, 0xFF00FF00u}, {48, 16, 0, 0xFF00FF00u},
                           {48, 48, 0, 0xFF00FF00u}, {16, 48, 0, 0xFF00FF00u}};
  std::memcpy(bytes, quad, sizeof(quad));
  device->UnlockBuffer(vertices);
  const gfx::Handle indices = device->CreateIndexBuffer(9 * 2, true, false);
  const std::uint16_t list[] = {9, 9, 9, 0, 1, 2, 0, 2, 3};
  std::memcpy(device->LockBuffer(indices, 0, 0, 0), list, sizeof(list));
  device->UnlockBuffer(indices);
  device->SetIndices(indices);
  device->DrawIndexedPrimitive(gfx::PrimitiveTriangleList, 2, 0, 4, 3, 2);
  // An index range beyond the buffer draws nothing.
  device->DrawIndexedPrimitive(gfx::PrimitiveTriangleList, 0, 0, 4, 6, 2);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  expected.Rectangle(16, 16, 48, 48, 0xFF00FF00u);
  ExpectImage("indexed", expected);
}

TEST_F(GlBackendTest, ResetMakesTheBackBufferAtTheNewSize) {
  device->SetBackBufferSize(32, 16);
  ASSERT_TRUE(device->Reset());
  device->Clear(gfx::ClearTarget, 0xFF123456u, 1.0f, 0);
  const Image_s image = ReadBack();
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 16);
  EXPECT_EQ(image.At(31, 15), 0xFF123456u);
  EXPECT_EQ(device->Present(), gfx::PresentResult::Ok);
}

TEST_F(GlBackendTest, ABrokenShaderIsRefused) {
  EXPECT_EQ(device->CreatePixelShader("#version 450 core\nvoid main() { nonsense; }\n"), 0u);
  EXPECT_EQ(device->CreateVertexShader(""), 0u);
}

}  // namespace
