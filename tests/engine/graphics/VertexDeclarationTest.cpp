/*
 * Checks vertex declarations, buffers, render targets and depth surfaces by what they ask of a
 * null device and by what survives a device reset. The null device logs its calls, so a test
 * clears the log, runs one operation and then reads the kinds and arguments of the calls it
 * caused. Reset tests request a reset, let the graphics system handle it and compare handles and
 * contents with those from before. Resources are mostly locals of the test body, so they are gone
 * before the fixture tears the graphics system down.
 */
#include "engine/graphics/VertexDeclaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DRenderTargets.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/D3DVertexDeclaration.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

using Call = gfx::DeviceCall_s;

// device is borrowed from graphics and must not be used once graphics is reset.
class DeviceResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    device = gfx::NullDevice::Create(false);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    // Switched on after the graphics system exists, which keeps its start-up calls out of the log.
    // Tests that count calls still clear the log first, since creating their own resources is
    // logged as well.
    device->SetLogging(true);
  }
  void TearDown() override {
    graphics.reset();
    config->Shutdown();
    delete config;
  }

  ConfigSystem_c* config = nullptr;
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
};

TEST_F(DeviceResourceTest, TwoStreamDeclaration) {
  D3DVertexDeclaration_c declaration;
  // Each record gives usage, stream, element type and component count. Offsets are left out
  // because the declaration works them out itself.
  const VertexElementRecord_s records[] = {{kUsagePosition, 0, kElementFloat, 3},
                                           {kUsageNormal, 1, kElementFloat, 3},
                                           {kUsageColour, 1, kElementColour, 4},
                                           {kUsageTexCoord, 0, kElementFloat, 2},
                                           {kUsageTexCoord, 0, kElementHalf, 2}};
  // Only the first three records go in here. Offsets run separately in each stream: the normal
  // takes 12 bytes of stream 1, so the colour starts at 12 and ends at 16, while the position
  // fills 12 bytes of stream 0. The vertex size is the sum, 28.
  ASSERT_TRUE(declaration.AddElements(3, records));
  EXPECT_EQ(declaration.GetStreamStride(0), 12);
  EXPECT_EQ(declaration.GetStreamStride(1), 16);
  EXPECT_EQ(declaration.GetElement(0).offset, 0);
  EXPECT_EQ(declaration.GetElement(1).offset, 0);
  EXPECT_EQ(declaration.GetElement(2).offset, 12);
  EXPECT_TRUE(declaration.GetElement(2).normalized);
  EXPECT_EQ(declaration.GetVertexSize(), 28);
  EXPECT_EQ(declaration.GetStreamCount(), 2);

  // Two texture coordinates: usage indices 0 and 1.
  ASSERT_TRUE(declaration.AddElements(2, records + 3));
  EXPECT_EQ(declaration.GetElement(3).usageIndex, 0);
  EXPECT_EQ(declaration.GetElement(4).usageIndex, 1);
  EXPECT_EQ(declaration.CountUsage(kUsageTexCoord), 2);
  EXPECT_EQ(declaration.FindUsage(kUsageTexCoord), 3);
  // The two lookups report a missing usage differently: FindUsage returns 16, the greatest number
  // of elements, and GetFirstElementOfUsage below returns -1. A caller has to test for the right
  // one.
  EXPECT_EQ(declaration.FindUsage(kUsageBlendWeights), 16);

  ASSERT_TRUE(declaration.Commit());
  EXPECT_EQ(declaration.GetFirstElementOfUsage(kUsageTexCoord), 3);
  EXPECT_EQ(declaration.GetFirstElementOfUsage(kUsageTangent), -1);
  // Reads the layout back from the device, which shows that Commit translated the engine's types
  // and usages and kept the offsets.
  const auto elements = device->GetDeclaration(declaration.GetDeviceDeclaration());
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[2].stream, 1);
  EXPECT_EQ(elements[2].offset, 12);
  EXPECT_EQ(elements[2].type, gfx::DeclColour);
  EXPECT_EQ(elements[2].usage, gfx::DeclUsageColour);
  EXPECT_EQ(elements[4].type, gfx::DeclFloat16x2);
  EXPECT_EQ(elements[4].usageIndex, 1);
}

TEST_F(DeviceResourceTest, RefusedElements) {
  struct Case {
    std::int32_t stream, type, count;
  };
  // Half and short elements come in twos and fours, so three of them have no device type. Stream 8
  // is paired with a valid type and count, which leaves the stream number as the only cause; the
  // last two cases lie on either side of the counts 1 to 4.
  for (const Case& c : {Case{0, kElementHalf, 3}, Case{0, kElementShort, 3}, Case{8, kElementFloat, 2},
                        Case{0, kElementFloat, 0}, Case{0, kElementFloat, 5}}) {
    D3DVertexDeclaration_c declaration;
    EXPECT_FALSE(declaration.AddElement(c.stream, kUsageTexCoord, c.type, c.count));
    // A refused element must leave the declaration as it was, without a half-added entry or a
    // grown stride.
    EXPECT_EQ(declaration.GetElementCount(), 0);
    EXPECT_EQ(declaration.GetVertexSize(), 0);
  }
  D3DVertexDeclaration_c full;
  // Sixteen elements is the limit. The seventeenth is refused, and the full declaration can still
  // be committed afterwards.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(full.AddElement(0, kUsageTexCoord, kElementFloat, 1));
  EXPECT_FALSE(full.AddElement(0, kUsageTexCoord, kElementFloat, 1));
  EXPECT_EQ(full.GetElementCount(), 16);
  EXPECT_TRUE(full.Commit());
}

TEST_F(DeviceResourceTest, LockDiscardsAtZeroAndDoesNotOverwriteElsewhere) {
  D3DVertexBuffer_c dynamic;
  // 16 vertices of 8 bytes make 128 bytes, so the later lock of 16 bytes at 120 would end at 136
  // and is refused.
  ASSERT_TRUE(dynamic.Create(16, 8, true));
  D3DIndexBuffer_c still;
  ASSERT_TRUE(still.Create(6, true, false));
  device->ClearLog();
  ASSERT_NE(dynamic.Lock(0, 32), nullptr);
  dynamic.Unlock();
  ASSERT_NE(dynamic.Lock(32, 32), nullptr);
  dynamic.Unlock();
  ASSERT_NE(still.Lock(4, 4), nullptr);
  still.Unlock();
  // Outside the buffer: refused.
  EXPECT_EQ(dynamic.Lock(120, 16), nullptr);
  std::vector<std::uint32_t> flags;
  for (const Call& call : device->GetLog()) {
    if (call.kind == Call::LockBuffer) flags.push_back(call.args[3]);
  }
  // Locking a dynamic buffer at offset 0 discards the old contents, and a later offset promises
  // not to touch data already in use; a static buffer passes no flag. Three entries for four locks
  // show that the refused one never reached the device.
  EXPECT_EQ(flags, (std::vector<std::uint32_t>{gfx::LockDiscard, gfx::LockNoOverwrite, 0}));
}

TEST_F(DeviceResourceTest, AResetKeepsStaticContentsAndRemakesDynamicBuffersEmpty) {
  D3DVertexBuffer_c still;
  D3DVertexBuffer_c dynamic;
  ASSERT_TRUE(still.Create(4, 4, false));
  ASSERT_TRUE(dynamic.Create(4, 4, true));
  EXPECT_FALSE(still.IsRegisteredForReset());
  EXPECT_TRUE(dynamic.IsRegisteredForReset());
  const std::uint32_t values[4] = {1, 2, 3, 4};
  still.Write(values, 0, sizeof(values));
  dynamic.Write(values, 0, sizeof(values));
  // Kept to show that the buffer was really made anew: after the reset the handle must be valid
  // and different.
  const gfx::Handle before = dynamic.GetDeviceBuffer();

  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());

  EXPECT_NE(dynamic.GetDeviceBuffer(), 0u);
  EXPECT_NE(dynamic.GetDeviceBuffer(), before);
  std::uint32_t read[4];
  std::memcpy(read, still.Lock(0, 16), sizeof(read));
  still.Unlock();
  EXPECT_EQ(std::memcmp(read, values, sizeof(read)), 0);
  std::memcpy(read, dynamic.Lock(0, 16), sizeof(read));
  dynamic.Unlock();
  // The OR of the four words is zero only if each of them is. Whoever fills a dynamic buffer has
  // to write it again after a reset.
  EXPECT_EQ(read[0] | read[1] | read[2] | read[3], 0u);
}

TEST_F(DeviceResourceTest, AHandlerDeletedBeforeTheResetIsNotTold) {
  // Allocated by hand so that it can be destroyed in the middle of the test. Its destructor has to
  // take it off the reset list, or the reset would call into freed memory.
  auto* dynamic = new D3DIndexBuffer_c();
  ASSERT_TRUE(dynamic->Create(3, true, true));
  const int objects = device->GetObjectCount();
  delete dynamic;
  EXPECT_EQ(device->GetObjectCount(), objects - 1);
  graphics->RequestReset();
  EXPECT_TRUE(graphics->HandleDeviceReset());
  // An unchanged count shows that the reset did not remake the deleted buffer.
  EXPECT_EQ(device->GetObjectCount(), objects - 1);
}

TEST_F(DeviceResourceTest, TargetsRenderIntoTexturesSurfacesOrTheBackBuffer) {
  D3DRenderTarget_c texture;
  ASSERT_TRUE(texture.Create(64, 32, kFormatA8R8G8B8, 0, 0, 0, RenderTarget_c::kFlagReadBack));
  ASSERT_NE(texture.GetTexture(), nullptr);
  // A target with a texture has no separate surface: its surface handle is the handle of the
  // texture.
  EXPECT_EQ(texture.GetDeviceSurface(),
            static_cast<D3DTexture_c*>(texture.GetTexture())->GetDeviceTexture());
  ASSERT_NE(texture.GetReadBackTexture(), nullptr);
  // The read-back texture counts once more.
  EXPECT_EQ(texture.GetSize(), 64 * 32 * 4 * 2);
  EXPECT_TRUE(texture.IsRegisteredForReset());

  D3DRenderTarget_c plain;
  ASSERT_TRUE(plain.Create(64, 32, kFormatA8R8G8B8, 0, 0, 0, 0));
  EXPECT_EQ(plain.GetSize(), 64 * 32 * 4);
  LockedLevel_s locked;
  // Contents can be locked only if the target was created with kFlagReadBack, as there is no
  // texture to copy them into otherwise.
  EXPECT_FALSE(plain.LockContents(locked));

  device->ClearLog();
  D3DRenderTarget_c multisampled;
  ASSERT_TRUE(multisampled.Create(64, 32, kFormatA8R8G8B8, 1, 0, 0, 0));
  ASSERT_EQ(device->GetLog().size(), 1u);
  EXPECT_EQ(device->GetLog()[0].kind, gfx::DeviceCall_s::CreateRenderTargetSurface);
  // The multisample setting 1 reaches the device as 2 samples. Such a target is a bare surface, so
  // it has no texture to sample from.
  EXPECT_EQ(device->GetLog()[0].args[4], 2u);
  EXPECT_EQ(multisampled.GetTexture(), nullptr);

  D3DRenderTarget_c back;
  // A back buffer target is created with zero size and format and takes its width from the device.
  ASSERT_TRUE(back.Create(0, 0, 0, 0, 1, 1, 0));
  EXPECT_TRUE(back.IsBackBuffer());
  EXPECT_EQ(back.GetDeviceSurface(), device->GetBackBuffer(0));
  EXPECT_EQ(back.GetWidth(), device->GetBackBufferWidth());

  EXPECT_FALSE(D3DRenderTarget_c().Create(64, 32, kFormatDXT1, 0, 0, 0, 0));
}

TEST_F(DeviceResourceTest, ReadBackAndResolvesGoThroughTheDevicesCopies) {
  D3DRenderTarget_c target;
  ASSERT_TRUE(target.Create(8, 8, kFormatA8R8G8B8, 0, 0, 0, RenderTarget_c::kFlagReadBack));
  LockedLevel_s drawn;
  // Writing the texture directly takes the place of drawing. The byte 0x5A is then followed
  // through both kinds of copy.
  ASSERT_TRUE(target.GetTexture()->LockLevel(drawn, 0));
  std::memset(drawn.data, 0x5A, static_cast<std::size_t>(drawn.size));
  target.GetTexture()->UnlockLevel(0);
  device->ClearLog();
  LockedLevel_s read;
  ASSERT_TRUE(target.LockContents(read));
  // Locking the contents first copies the target into the read-back texture; the pointer in read
  // refers to that copy, whose last byte is at 8 * 8 * 4 - 1 = 255.
  EXPECT_EQ(device->GetLog()[0].kind, gfx::DeviceCall_s::GetRenderTargetData);
  EXPECT_EQ(static_cast<const std::uint8_t*>(read.data)[8 * 8 * 4 - 1], 0x5A);
  target.UnlockContents();

  D3DTexture_c flat;
  ASSERT_TRUE(flat.Create(8, 8, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0));
  D3DTexture_c cube;
  ASSERT_TRUE(cube.Create(8, 8, 1, kFormatA8R8G8B8, Texture_c::kKindCube, 0));
  device->ClearLog();
  // A cube is not a valid destination here, and the call is dropped before anything reaches the
  // device. The 2D texture next gets exactly one StretchRect.
  target.ResolveToRect(&cube, 8, 8);
  EXPECT_TRUE(device->GetLog().empty());
  target.ResolveTo(&flat);
  ASSERT_EQ(device->GetLog().size(), 1u);
  EXPECT_EQ(device->GetLog()[0].kind, gfx::DeviceCall_s::StretchRect);
  LockedLevel_s copied;
  ASSERT_TRUE(flat.LockLevel(copied, 0));
  EXPECT_EQ(static_cast<const std::uint8_t*>(copied.data)[5], 0x5A);
  flat.UnlockLevel(0);
}

TEST_F(DeviceResourceTest, DepthSurfacesAreSampledTexturesUnlessMultisampled) {
  device->ClearLog();
  D3DDepthStencilSurface_c sampled;
  ASSERT_TRUE(sampled.Create(256, 128, kFormatD24S8, 0));
  ASSERT_NE(sampled.GetTexture(), nullptr);
  ASSERT_EQ(device->GetLog().size(), 1u);
  EXPECT_EQ(device->GetLog()[0].kind, gfx::DeviceCall_s::CreateTexture);
  // The requested D24S8 is created as INTZ, a depth format that shaders can sample. The engine's
  // size still counts four bytes per pixel.
  EXPECT_EQ(device->GetLog()[0].args[4], gfx::FormatIntz);
  EXPECT_EQ(sampled.GetSize(), 256 * 128 * 4);

  D3DDepthStencilSurface_c multisampled;
  ASSERT_TRUE(multisampled.Create(256, 128, kFormatD16, 2));
  EXPECT_EQ(multisampled.GetTexture(), nullptr);
  EXPECT_EQ(device->GetLog().back().kind, gfx::DeviceCall_s::CreateDepthStencilSurface);
  // The multisample setting 2 arrives as 4 samples. A multisampled depth surface cannot be sampled
  // like the one above, so it is created as a plain surface without a texture.
  EXPECT_EQ(device->GetLog().back().args[4], 4u);

  D3DDepthStencilSurface_c own;
  // Zero size and format select the depth surface that the device already has, so the format is
  // read from it.
  ASSERT_TRUE(own.Create(0, 0, 0, 0));
  EXPECT_EQ(own.GetDeviceSurface(), device->GetDepthStencilSurface());
  EXPECT_EQ(own.GetFormat(), kFormatD24S8);

  // After a reset every one has a surface again; the device's own comes
  // back as a depth texture of its size.
  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_NE(sampled.GetDeviceSurface(), 0u);
  EXPECT_NE(multisampled.GetDeviceSurface(), 0u);
  EXPECT_NE(own.GetDeviceSurface(), 0u);
  EXPECT_NE(own.GetTexture(), nullptr);
}

TEST_F(DeviceResourceTest, TargetsComeBackAfterAReset) {
  D3DRenderTarget_c target;
  ASSERT_TRUE(target.Create(16, 16, kFormatA8R8G8B8, 0, 0, 0, RenderTarget_c::kFlagReadBack));
  D3DRenderTarget_c back;
  ASSERT_TRUE(back.Create(0, 0, 0, 0, 1, 1, 0));
  Texture_c* readBack = target.GetReadBackTexture();
  // The extra reference keeps the old read-back texture alive through the reset. Without it the
  // new one could be allocated at the same address, and comparing the pointers would prove
  // nothing.
  readBack->AddRef();
  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_NE(target.GetDeviceSurface(), 0u);
  EXPECT_NE(target.GetReadBackTexture(), nullptr);
  EXPECT_NE(target.GetReadBackTexture(), readBack);
  // Compared with the back buffer as it is after the reset, since a handle remembered from before
  // may no longer be the current one.
  EXPECT_EQ(back.GetDeviceSurface(), device->GetBackBuffer(0));
  // Still 1024 bytes counted twice, so remaking the target does not add its size a second time.
  EXPECT_EQ(target.GetSize(), 16 * 16 * 4 * 2);
  readBack->Release();
}

}  // namespace
}  // namespace qvl
