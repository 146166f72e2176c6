/*
 * Drives the OpenGL device through its own calls on a 64 x 64 window and checks the pixels that
 * come back. The fixture makes a window, a device on it, a plain shader pair and a vertex buffer,
 * and sets a known starting state; without a window or context the tests are skipped. Tests draw
 * through the helpers, build the expected picture on the CPU, and compare it with the back buffer
 * read through a system-memory texture. Device state carries over from one draw to the next within
 * a test, but each test starts with a new fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The layout must match the declaration made in SetUp: the position at byte 0, the colour at byte
// 12, 16 bytes in all. Declarations name a usage rather than a shader location, so the shaders'
// locations 0, 4 and 8 rest on the device's own mapping of position, colour and texture
// coordinate.
struct Vertex_s {
  float x, y, z;
  std::uint32_t colour;
};

// The textured pair: the colour of stage 0's texture at the vertex's
// texture coordinate.
const char* const kTexturedVertexShader = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 8) in vec2 texCoord;
layout(location = 0) out vec2 vertexTexCoord;
layout(std140, binding = 0) uniform VertexConstants { vec4 c[256]; };
void main() {
  gl_Position = vec4(position.xy * c[0].xy + c[0].zw, position.z, 1.0);
  vertexTexCoord = texCoord;
}
)";
const char* const kTexturedPixelShader = R"(#version 450 core
layout(location = 0) in vec2 vertexTexCoord;
layout(location = 0) out vec4 target;
layout(binding = 0) uniform sampler2D s0;
void main() { target = texture(s0, vertexTexCoord); }
)";

// 20 bytes, with the texture coordinate at byte 12 as the textured declaration says; the stream
// must be set again with this stride before such vertices are drawn.
struct TexturedVertex_s {
  float x, y, z;
  float u, v;
};

class GlBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    // These must be set before the window and the context are made. The last argument 0 keeps a
    // value already in the environment, so a run can choose another driver from outside.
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
    // The array is passed without a length, so the entry with stream 0xFF has to close it. The
    // second number is the byte offset inside the vertex.
    const gfx::VertexElement_s elements[] = {
        {0, 0, gfx::DeclFloat3, 0, gfx::DeclUsagePosition, 0},
        {0, 12, gfx::DeclColour, 0, gfx::DeclUsageColour, 0},
        {0xFF, 0, gfx::DeclUnused, 0, 0, 0}};
    declaration = device->CreateVertexDeclaration(elements);
    ASSERT_NE(declaration, 0u);
    // Room for 64 plain vertices, 1024 bytes, shared by the draw helpers. They don't check the
    // length, so a longer list needs a larger buffer here.
    vertices = device->CreateVertexBuffer(sizeof(Vertex_s) * 64, true);
    device->SetVertexShader(vertexShader);
    device->SetPixelShader(pixelShader);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, vertices, 0, sizeof(Vertex_s));
    // Scale in the first two values, offset in the last two. x = 0 gives -1 and x = 64 gives 64 *
    // 2 / 64 - 1 = 1; y is negated, so y = 0 gives 1, the top, and y = 64 gives -1.
    const float toClip[4] = {2.0f / kSize, -2.0f / kSize, -1.0f, 1.0f};
    device->SetVertexShaderConstantF(0, toClip, 1);
    SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    // Depth testing and culling start off, so a draw shows whatever its depth or winding; tests
    // that need either turn it on themselves.
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, gfx::CullNone);
  }

  void SetTint(float r, float g, float b, float a) {
    // Pixel register 0 multiplies the vertex colour and keeps its value until the next call, so
    // white leaves the vertex colours as they are. The textured pixel shader doesn't use it.
    const float tint[4] = {r, g, b, a};
    device->SetPixelShaderConstantF(0, tint, 1);
  }

  // Draws triangles from the vertices (three per triangle).
  void DrawTriangles(std::initializer_list<Vertex_s> list) {
    // The list is written from the buffer's start on each call and the old contents are given up,
    // so nothing may rely on vertices from an earlier draw.
    void* bytes = device->LockBuffer(vertices, 0, 0, gfx::LockDiscard);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, list.begin(), list.size() * sizeof(Vertex_s));
    device->UnlockBuffer(vertices);
    // Vertices that don't fill a triangle are dropped by the division: 7 vertices draw 2
    // triangles.
    device->DrawPrimitive(gfx::PrimitiveTriangleList, 0, static_cast<int>(list.size() / 3));
  }

  // Two triangles covering the rectangle.
  void DrawRectangle(float left, float top, float right, float bottom, float z,
                     std::uint32_t colour) {
    // Both triangles run clockwise on the screen, from left top to right top to right bottom, and
    // from left top to right bottom to left bottom, so culling or two-sided stencil treats them
    // alike.
    DrawTriangles({{left, top, z, colour}, {right, top, z, colour}, {right, bottom, z, colour},
                   {left, top, z, colour}, {right, bottom, z, colour}, {left, bottom, z, colour}});
  }

  // Switches to the textured pair and draws the rectangle with texture
  // coordinates 0 to 1 from stage 0's texture.
  void DrawTexturedRectangle(float left, float top, float right, float bottom) {
    // The textured pair is made on first use and kept for later calls in the same test, so tests
    // without textures don't pay for it.
    if (!texturedVertexShader) {
      texturedVertexShader = device->CreateVertexShader(kTexturedVertexShader);
      texturedPixelShader = device->CreatePixelShader(kTexturedPixelShader);
      const gfx::VertexElement_s elements[] = {
          {0, 0, gfx::DeclFloat3, 0, gfx::DeclUsagePosition, 0},
          {0, 12, gfx::DeclFloat2, 0, gfx::DeclUsageTexCoord, 0},
          {0xFF, 0, gfx::DeclUnused, 0, 0, 0}};
      texturedDeclaration = device->CreateVertexDeclaration(elements);
    }
    ASSERT_NE(texturedVertexShader, 0u);
    ASSERT_NE(texturedPixelShader, 0u);
    const TexturedVertex_s list[] = {{left, top, 0, 0, 0},     {right, top, 0, 1, 0},
                                     {right, bottom, 0, 1, 1}, {left, top, 0, 0, 0},
                                     {right, bottom, 0, 1, 1}, {left, bottom, 0, 0, 1}};
    void* bytes = device->LockBuffer(vertices, 0, sizeof(list), gfx::LockDiscard);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, list, sizeof(list));
    device->UnlockBuffer(vertices);
    // The textured shaders, declaration and stride stay set afterwards. DrawTriangles doesn't set
    // its own, so a plain draw later in the same test would have to bring the plain ones back
    // first.
    device->SetVertexShader(texturedVertexShader);
    device->SetPixelShader(texturedPixelShader);
    device->SetVertexDeclaration(texturedDeclaration);
    device->SetStreamSource(0, vertices, 0, sizeof(TexturedVertex_s));
    device->DrawPrimitive(gfx::PrimitiveTriangleList, 0, 2);
  }

  // A managed 2D texture of one level filled with the bytes, row by row.
  gfx::Handle MakeTexture(int width, int height, gfx::Format format,
                          const std::vector<std::uint8_t>& bytes) {
    const gfx::Handle texture =
        device->CreateTexture(width, height, 1, format, false, 0, gfx::Pool::Managed);
    gfx::LockedRect_s locked{};
    if (texture && device->LockTexture(texture, 0, 0, 0, locked)) {
      // The bytes go in as one block without looking at the pitch, so they must already be laid
      // out as the locked level is. That holds for a single row or compressed block, and for the 2
      // x 2 texture when its rows are 8 bytes apart.
      std::memcpy(locked.data, bytes.data(), bytes.size());
      device->UnlockTexture(texture);
    }
    return texture;
  }

  // The back buffer through the device's read-back call.
  Image_s ReadBack() {
    Image_s image;
    // The size is asked of the device instead of taken from kSize, because a reset can change it.
    const int width = device->GetBackBufferWidth();
    const int height = device->GetBackBufferHeight();
    const gfx::Handle copy = device->CreateTexture(width, height, 1, gfx::FormatA8R8G8B8, false,
                                                   0, gfx::Pool::SystemMemory);
    gfx::LockedRect_s locked{};
    EXPECT_NE(copy, 0u);
    EXPECT_TRUE(device->GetRenderTargetData(device->GetBackBuffer(0), copy));
    // If the lock fails the image stays empty, with no pixels to compare, and the copy is still
    // released below.
    if (device->LockTexture(copy, 0, 0, gfx::LockReadOnly, locked)) {
      image.width = width;
      image.height = height;
      image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      // Rows are copied one at a time, because the texture's pitch may be larger than width * 4
      // while the image's rows have no gaps.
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

  // Declared before the device and so destroyed after it: the device was made on this window.
  std::unique_ptr<os::SdlWindow> window;
  std::unique_ptr<gfx::GlDevice> device;
  gfx::Handle vertexShader = 0;
  gfx::Handle pixelShader = 0;
  gfx::Handle declaration = 0;
  gfx::Handle vertices = 0;
  gfx::Handle texturedVertexShader = 0;
  gfx::Handle texturedPixelShader = 0;
  gfx::Handle texturedDeclaration = 0;
};

TEST_F(GlBackendTest, ClearsTheViewportInsideTheScissorWhateverTheWriteMasks) {
  device->Clear(gfx::ClearTarget, 0xFF204060u, 1.0f, 0);
  Expected_c expected(kSize, kSize, 0xFF204060u);
  ExpectImage("clear-whole", expected);

  // A clear must ignore the write mask. The mask stays 0 for both clears that follow, and they are
  // still expected to show, alpha included.
  device->SetRenderState(RenderState::ColourWriteEnable, 0);
  // The viewport takes a corner and a size: 8 + 16 = 24 and 4 + 32 = 36 are the right and bottom
  // edges expected below.
  device->SetViewport(8, 4, 16, 32, 0.0f, 1.0f);
  device->Clear(gfx::ClearTarget, 0x80FF0000u, 1.0f, 0);
  expected.Rectangle(8, 4, 24, 36, 0x80FF0000u);
  ExpectImage("clear-viewport", expected);

  // The full viewport comes back first, so the scissor alone limits the next clear. The scissor is
  // given by its edges, not by a size: 40 to 60 across and 40 to 50 down.
  device->SetViewport(0, 0, kSize, kSize, 0.0f, 1.0f);
  device->SetScissorRect(40, 40, 60, 50);
  device->SetRenderState(RenderState::ScissorTestEnable, 1);
  device->Clear(gfx::ClearTarget, 0xFF00FF00u, 1.0f, 0);
  expected.Rectangle(40, 40, 60, 50, 0xFF00FF00u);
  ExpectImage("clear-scissor", expected);
}

TEST_F(GlBackendTest, ReadBackHasTheTopRowFirst) {
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  // OpenGL counts rows from the bottom, so a read-back without a flip would show these two white
  // rows at 62 and 63 instead of 0 and 1.
  DrawRectangle(0, 0, kSize, 2, 0, 0xFFFFFFFFu);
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
  const gfx::Handle managed =
      device->CreateTexture(kSize, kSize, 1, gfx::FormatA8R8G8B8, false, 0, gfx::Pool::Managed);
  EXPECT_FALSE(device->GetRenderTargetData(device->GetBackBuffer(0), small));
  EXPECT_FALSE(device->GetRenderTargetData(device->GetBackBuffer(0), managed));
}

TEST_F(GlBackendTest, CullModesRemoveTheTrianglesOfTheirWinding) {
  // As seen on the screen (y down): the left one clockwise, the right one
  // counter-clockwise.
  const float clockwise[3][2] = {{4, 8}, {28, 8}, {4, 40}};
  // The points go down first and then to the upper right, which is counter-clockwise with y down.
  // DrawTriangles below repeats both sets of points, so a change must be made in both places.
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
    // The edges are marked for both triangles, drawn or culled, before any filling: which pixels a
    // slanted side covers is up to the rasteriser.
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
  // The red square is nearer, at 0.25, and the green one behind it, at 0.75; they overlap from 24
  // to 40. With depth written, green fails 0.75 < 0.25 there and red stays. Without it the depth
  // is still the cleared 1.0, so green passes and covers red.
  for (bool writes : {true, false}) {
    device->Clear(gfx::ClearTarget | gfx::ClearZBuffer, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(RenderState::ZWriteEnable, writes ? 1 : 0);
    DrawRectangle(8, 8, 40, 40, 0.25f, 0xFFFF0000u);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    DrawRectangle(24, 24, 56, 56, 0.75f, 0xFF00FF00u);
    Expected_c expected(kSize, kSize, 0xFF000000u);
    // The expected picture has no depth, so the square painted last wins the overlap; the two
    // branches differ only in that order.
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
  // The sum 0xC0 + 0x40 is 0x100 and clamps to 0xFF, and the reversed subtraction falls below 0
  // and clamps to 0. Source alpha gives (192 * 64 + 64 * 191) / 255 = 96. The divisions cut off
  // the fraction, and a driver that rounds can differ by one step, which the comparison allows.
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
  // Alpha has its own factors, one and zero, so each cell ends with the source's alpha 0x40
  // whatever the colour factors are.
  device->SetRenderState(RenderState::SrcBlendAlpha, gfx::BlendOne);
  device->SetRenderState(RenderState::DestBlendAlpha, gfx::BlendZero);
  Expected_c expected(kSize, kSize, 0x80404040u);
  int cell = 0;
  for (const Case_s& c : cases) {
    device->SetRenderState(RenderState::SrcBlend, c.source);
    device->SetRenderState(RenderState::DestBlend, c.destination);
    device->SetRenderState(RenderState::BlendOp, c.operation);
    // Eight cells fit in a row, so the eighth case starts at x = 56. No two cells overlap, so each
    // blends with the cleared colour and not with an earlier result.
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
  // Stencil starts at 1 so that a step either way can be told from no change and stays clear of
  // the limit at 0.
  device->Clear(gfx::ClearTarget | gfx::ClearStencil, 0xFF000000u, 1.0f, 1);
  device->SetRenderState(RenderState::StencilEnable, 1);
  device->SetRenderState(RenderState::TwoSidedStencilMode, 1);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareAlways);
  device->SetRenderState(RenderState::CcwStencilFunc, gfx::CompareAlways);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilIncr);
  device->SetRenderState(RenderState::CcwStencilPass, gfx::StencilDecr);
  // With colour writes off, this pass changes the stencil and leaves the picture black.
  device->SetRenderState(RenderState::ColourWriteEnable, 0);
  // A clockwise rectangle on the left half and a counter-clockwise one on
  // the right: stencil 2 on the left, 0 on the right, 1 elsewhere.
  DrawTriangles({{0, 0, 0, 0}, {32, 0, 0, 0}, {32, 64, 0, 0},
                 {0, 0, 0, 0}, {32, 64, 0, 0}, {0, 64, 0, 0},
                 {32, 0, 0, 0}, {32, 64, 0, 0}, {64, 64, 0, 0},
                 {32, 0, 0, 0}, {64, 64, 0, 0}, {64, 0, 0, 0}});
  device->SetRenderState(RenderState::ColourWriteEnable, 0xF);
  // Back to one-sided stencil, with the pass operation set to keep, so the two rectangles below
  // test the counts without changing them.
  device->SetRenderState(RenderState::TwoSidedStencilMode, 0);
  device->SetRenderState(RenderState::StencilPass, gfx::StencilKeep);
  device->SetRenderState(RenderState::StencilFunc, gfx::CompareEqual);
  device->SetRenderState(RenderState::StencilRef, 2);
  // Both rectangles span the full width, and the stencil alone picks the half. If both windings
  // were counted up, the right half would also hold 2 and turn red.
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
  // Nothing but the constant changes between the two draws, so a device that missed the new value
  // would paint the right half red as well.
  SetTint(0.0f, 0.0f, 1.0f, 1.0f);
  DrawRectangle(32, 0, 64, 64, 0.0f, 0xFFFFFFFFu);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  expected.Rectangle(0, 0, 32, 64, 0xFFFF0000u);
  expected.Rectangle(32, 0, 64, 64, 0xFF0000FFu);
  ExpectImage("constants", expected);
}

TEST_F(GlBackendTest, IndexedDrawsUseTheBaseVertexAndStartIndex) {
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  // Filled by hand instead of through DrawTriangles, which would draw the vertices at once without
  // indices.
  void* bytes = device->LockBuffer(vertices, 0, 0, 0);
  const Vertex_s quad[] = {{0, 0, 0, 0}, {0, 0, 0, 0},  // skipped by the base vertex
                           {16, 16, 0, 0xFF00FF00u}, {48, 16, 0, 0xFF00FF00u},
                           {48, 48, 0, 0xFF00FF00u}, {16, 48, 0, 0xFF00FF00u}};
  std::memcpy(bytes, quad, sizeof(quad));
  device->UnlockBuffer(vertices);
  const gfx::Handle indices = device->CreateIndexBuffer(9 * 2, true, false);
  // The first three entries are there to be skipped by a start index of 3; the other six make two
  // triangles over four vertices.
  const std::uint16_t list[] = {9, 9, 9, 0, 1, 2, 0, 2, 3};
  std::memcpy(device->LockBuffer(indices, 0, 0, 0), list, sizeof(list));
  device->UnlockBuffer(indices);
  device->SetIndices(indices);
  // Base vertex 2 and start index 3: the first index read is 0, which becomes vertex 2 at (16,
  // 16), and index 3 becomes vertex 5 at (16, 48). The call after this one starts at 6 and would
  // need 6 more indices, up to 12, where the buffer holds 9.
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
  // ReadBack sizes its image from the device, so these checks see the size the device reports
  // after the reset.
  const Image_s image = ReadBack();
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 16);
  EXPECT_EQ(image.At(31, 15), 0xFF123456u);
  EXPECT_EQ(device->Present(), gfx::PresentResult::Ok);
}

TEST_F(GlBackendTest, TexturesSampleAsTheirFormatsSay) {
  struct Case_s {
    const char* name;
    gfx::Format format;
    int size;
    std::vector<std::uint8_t> bytes;
    std::uint32_t expected;
  };
  // A DXT1 block of one colour: both end points red (5:6:5), every index 0.
  const std::vector<std::uint8_t> redBlock = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  // Bytes are in memory order, lowest address first. In argb 0x30 is blue and 0xC0 alpha, giving
  // 0xC0906030; in abgr 0x30 is red. Missing channels are filled in: xrgb and l8 read as opaque
  // despite a stored 0 or no alpha, and a8 has black colour.
  const Case_s cases[] = {
      {"argb", gfx::FormatA8R8G8B8, 1, {0x30, 0x60, 0x90, 0xC0}, 0xC0906030u},
      {"xrgb", gfx::FormatX8R8G8B8, 1, {0x30, 0x60, 0x90, 0x00}, 0xFF906030u},
      {"abgr", gfx::FormatA8B8G8R8, 1, {0x30, 0x60, 0x90, 0xC0}, 0xC0306090u},
      {"l8", gfx::FormatL8, 1, {0x40}, 0xFF404040u},
      {"a8", gfx::FormatA8, 1, {0x40}, 0x40000000u},
      {"a8l8", gfx::FormatA8L8, 1, {0x40, 0x80}, 0x80404040u},
      {"dxt1", gfx::FormatDxt1, 4, redBlock, 0xFFFF0000u},
  };
  for (const Case_s& c : cases) {
    SCOPED_TRACE(c.name);
    // A format the device doesn't offer is passed over without failing the test.
    if (!device->IsFormatSupported(c.format, 0)) continue;
    const gfx::Handle texture = MakeTexture(c.size, c.size, c.format, c.bytes);
    ASSERT_NE(texture, 0u);
    device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, texture);
    DrawTexturedRectangle(0, 0, kSize, kSize);
    // The texture has a single colour, so the filter doesn't matter and one pixel in the middle is
    // enough.
    EXPECT_EQ(ReadBack().At(kSize / 2, kSize / 2), c.expected);
    device->ReleaseObject(texture);
  }
}

TEST_F(GlBackendTest, SamplerStatesChooseTheFilterAndTheAddressing) {
  // 2 x 2 texels: red, green on top, blue, white below.
  const gfx::Handle texture =
      MakeTexture(2, 2, gfx::FormatA8R8G8B8,
                  {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF,  // red, green
                   0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // blue, white
  ASSERT_NE(texture, 0u);
  device->SetTexture(0, texture);
  // Two texels stretched over 64 pixels are a magnification, so this is the filter that counts:
  // each texel covers a 32 x 32 square.
  device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::FilterPoint);
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  DrawTexturedRectangle(0, 0, kSize, kSize);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  expected.Rectangle(0, 0, 32, 32, 0xFFFF0000u);
  expected.Rectangle(32, 0, 64, 32, 0xFF00FF00u);
  expected.Rectangle(0, 32, 32, 64, 0xFF0000FFu);
  expected.Rectangle(32, 32, 64, 64, 0xFFFFFFFFu);
  ExpectImage("texture-point", expected);

  // Linear filtering blends the texels: the centre is their mean.
  device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::FilterLinear);
  device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::AddressClamp);
  device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::AddressClamp);
  DrawTexturedRectangle(0, 0, kSize, kSize);
  // Each colour channel is full in two of the four texels, so the mean is about 0x80. Pixel 32 has
  // its centre at 32.5 / 64, a little past the middle, which weights the right and lower texels
  // 0.516: green comes to about 131 or 132, hence the tolerance of 4.
  const std::uint32_t centre = ReadBack().At(kSize / 2, kSize / 2);
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(static_cast<int>((centre >> shift) & 0xFF), 0x80, 4) << shift;
  }
  device->ReleaseObject(texture);
}

TEST_F(GlBackendTest, TargetsAreDrawnIntoResolvedAndReadBack) {
  const gfx::Handle target = device->CreateTexture(16, 16, 1, gfx::FormatA8R8G8B8, false,
                                                   gfx::UsageRenderTarget, gfx::Pool::Default);
  ASSERT_NE(target, 0u);
  // Targets are drawn into, never locked.
  gfx::LockedRect_s locked{};
  EXPECT_FALSE(device->LockTexture(target, 0, 0, 0, locked));
  const gfx::Handle surface = device->GetTextureSurface(target, 0);
  ASSERT_NE(surface, 0u);
  device->SetRenderTarget(0, surface);
  // The depth surface in use belongs to the 64 x 64 back buffer, so it is detached while the 16 x
  // 16 target is drawn into.
  device->SetDepthStencilSurface(0);
  device->SetViewport(0, 0, 16, 16, 0.0f, 1.0f);
  device->Clear(gfx::ClearTarget, 0xFF2080C0u, 1.0f, 0);

  // Read back through a system-memory copy of the target's size.
  const gfx::Handle copy =
      device->CreateTexture(16, 16, 1, gfx::FormatA8R8G8B8, false, 0, gfx::Pool::SystemMemory);
  ASSERT_TRUE(device->GetRenderTargetData(surface, copy));
  ASSERT_TRUE(device->LockTexture(copy, 0, 0, gfx::LockReadOnly, locked));
  const auto* pixels = static_cast<const std::uint32_t*>(locked.data);
  EXPECT_EQ(pixels[0], 0xFF2080C0u);
  // The last pixel is at index 255 only if rows follow each other without padding, that is with a
  // pitch of 64 bytes.
  EXPECT_EQ(pixels[16 * 16 - 1], 0xFF2080C0u);
  device->UnlockTexture(copy);

  // A 4-sample surface is resolved into a texture by the copy.
  if (device->IsMultiSampleSupported(gfx::FormatA8R8G8B8, 4)) {
    const gfx::Handle multisampled =
        device->CreateRenderTargetSurface(16, 16, gfx::FormatA8R8G8B8, 4);
    ASSERT_NE(multisampled, 0u);
    device->SetRenderTarget(0, multisampled);
    device->Clear(gfx::ClearTarget, 0xFF40A000u, 1.0f, 0);
    // A surface with several samples can't be read back directly; it has to go through the resolve
    // into target first.
    EXPECT_FALSE(device->GetRenderTargetData(multisampled, copy));
    ASSERT_TRUE(device->StretchRect(multisampled, target, 16, 16));
    // surface is level 0 of target, so reading it gives the resolved colour in place of the one
    // cleared earlier.
    ASSERT_TRUE(device->GetRenderTargetData(surface, copy));
    ASSERT_TRUE(device->LockTexture(copy, 0, 0, gfx::LockReadOnly, locked));
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.data)[5], 0xFF40A000u);
    device->UnlockTexture(copy);
    device->ReleaseObject(multisampled);
  }

  // The target is sampled like any texture once the back buffer is drawn
  // into again.
  device->SetRenderTarget(0, device->GetBackBuffer(0));
  // The back buffer's own depth surface and the full viewport come back with it; otherwise the 16
  // x 16 viewport would still limit the clear and the draw.
  device->SetDepthStencilSurface(device->GetDepthStencilSurface());
  device->SetViewport(0, 0, kSize, kSize, 0.0f, 1.0f);
  device->Clear(gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
  device->SetTexture(0, target);
  DrawTexturedRectangle(16, 16, 48, 48);
  Expected_c expected(kSize, kSize, 0xFF000000u);
  // The target holds what was written to it last: the resolved colour if 4 samples are supported,
  // else the first clear.
  expected.Rectangle(16, 16, 48, 48,
                     device->IsMultiSampleSupported(gfx::FormatA8R8G8B8, 4) ? 0xFF40A000u
                                                                           : 0xFF2080C0u);
  ExpectImage("target-sampled", expected);

  // A copy of the back buffer into a managed texture can be locked.
  const gfx::Handle managed = device->CreateTexture(kSize, kSize, 1, gfx::FormatA8R8G8B8, false,
                                                    0, gfx::Pool::Managed);
  ASSERT_TRUE(device->StretchRect(device->GetBackBuffer(0), managed, kSize, kSize));
  ASSERT_TRUE(device->LockTexture(managed, 0, 0, gfx::LockReadOnly, locked));
  // Row 32 is found by the pitch and pixel 32 by its 4 bytes, so this is the point (32, 32),
  // inside the sampled square.
  const auto* row = static_cast<const std::uint8_t*>(locked.data) + 32 * locked.pitch;
  std::uint32_t middle = 0;
  std::memcpy(&middle, row + 32 * 4, 4);
  EXPECT_EQ(middle, expected.GetImage().At(32, 32));
  device->UnlockTexture(managed);
  for (gfx::Handle handle : {target, copy, managed}) device->ReleaseObject(handle);
}

TEST_F(GlBackendTest, OnlyTheSampleCountsTheDriverListsAreSupported) {
  // A driver asked for a count it lacks would give another: the device
  // refuses such a count instead.
  GLint listed = 0;
  // Asks OpenGL directly, on the context that SetUp's device made, so the device's answer is
  // checked against the driver's own list. With no counts listed, the vector is empty and both 2
  // and 4 must be refused.
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &listed);
  std::vector<GLint> counts(static_cast<std::size_t>(std::max(listed, 0)));
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, listed, counts.data());
  for (const int samples : {2, 4}) {
    const bool listedCount = std::find(counts.begin(), counts.end(), samples) != counts.end();
    EXPECT_EQ(device->IsMultiSampleSupported(gfx::FormatA8R8G8B8, samples), listedCount)
        << samples;
    // Making the surface must agree with the query: a handle for a listed count, 0 for another.
    const gfx::Handle surface = device->CreateRenderTargetSurface(16, 16, gfx::FormatA8R8G8B8, samples);
    EXPECT_EQ(surface != 0, listedCount) << samples;
    device->ReleaseObject(surface);
  }
  EXPECT_FALSE(device->IsMultiSampleSupported(gfx::FormatA8R8G8B8, 3));
}

TEST_F(GlBackendTest, ABrokenShaderIsRefused) {
  // The undeclared name can't compile; the device must report that by the handle 0, which SetUp
  // also takes as failure.
  EXPECT_EQ(device->CreatePixelShader("#version 450 core\nvoid main() { nonsense; }\n"), 0u);
  EXPECT_EQ(device->CreateVertexShader(""), 0u);
}

}  // namespace
