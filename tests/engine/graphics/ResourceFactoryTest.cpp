/*
 * Checks the resource factory and the graphics system's start-up on a null device, from vertex
 * declarations and picking rays to constant uploads, statistics and loading through mounts. The
 * fixture creates the config, the resource system and the graphics system in that order, then
 * takes the factory from a static accessor. Tests drive the factory or the command recorder and
 * read the outcome back through locked buffers, command words or config variables. Many of the
 * pointers they receive are counted references, which have to be released before the fixture takes
 * the systems down in reverse order.
 */
#include "engine/graphics/ResourceInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DRenderInterface.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceStatistic.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/gfx/NullDevice.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// Gives every test its own set of systems, so counts and caches start afresh. The raw pointers are
// created and deleted by hand because the order matters; the graphics system sits in a unique_ptr
// so that a test can also destroy it early.
class ResourceFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = ResourceSystem_c::Create();
    device = gfx::NullDevice::Create(false);
    // The size is set before the graphics system is created, so the back buffers made during its
    // start-up can take it from the device.
    device->SetBackBufferSize(1280, 720);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    // The factory is reached through a static accessor, so this line has to follow the creation of
    // the graphics system. The fixture does not own it and never deletes it.
    factory = GraphicsSystem_c::GetResourceInterface();
  }
  void TearDown() override {
    // The graphics system goes first, while the resource system and the config it was created on
    // still exist. The other two are shut down before they are deleted.
    graphics.reset();
    resources->Shutdown();
    delete resources;
    config->Shutdown();
    delete config;
  }

  ConfigSystem_c* config = nullptr;
  ResourceSystem_c* resources = nullptr;
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  ResourceInterface_c* factory = nullptr;
};

TEST(GraphicsStartUpTest, TheGraphicsSystemRegistersItsComponentPools) {
  NullGraphics systems;
  // Pairs a pool's name with the update flag it has to carry; in this table two pools have the
  // flag set.
  const std::pair<const char*, bool> expected[] = {
      {"TransformComponent_c", false},  {"ViewComponent_c", false},
      {"RenderableComponent_c", false}, {"DebugCameraControlComponent_c", true},
      {"ShadowMapComponent_c", false},  {"StencilMesh_c", false},
      {"CpuSkinInstance_c", false},     {"StencilShadow_c", false},
      {"NodeAnimator_c", true}};
  for (const auto& [name, update] : expected) {
    const ComponentPool_c* found = nullptr;
    // The search is by name because the ids depend on the order of registration. It stops at the
    // first match, and an id without a pool is skipped.
    for (int id = 0; id < systems.components->GetPoolCount() && !found; ++id) {
      const ComponentPool_c* pool = systems.components->GetPool(id);
      if (pool && std::strcmp(pool->GetName(), name) == 0) found = pool;
    }
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->GetUpdateFlag(), update) << name;
  }
}

TEST_F(ResourceFactoryTest, TheNamedVertexFormatsExist) {
  // The sizes add up from the elements: a two-float position takes 8 bytes, a texture coordinate 8
  // and a colour 4, so "+Position2TexCoordX2Colour" gives 8 + 8 + 8 + 4 = 28. With three-float
  // position, normal and tangent the last format gives 3 * 12 + 8 = 44.
  struct Case {
    const char* name;
    std::int32_t elements, size;
  };
  for (const Case& c :
       {Case{"+Position2", 1, 8}, Case{"+Position2TexCoord", 2, 16}, Case{"+PositionColour", 2, 16},
        Case{"+Position2TexCoordX2Colour", 4, 28}, Case{"+PositionNormalTangentTexCoord", 4, 44}}) {
    VertexDeclaration_c* declaration = factory->FindVertexDeclaration(c.name);
    ASSERT_NE(declaration, nullptr) << c.name;
    EXPECT_EQ(declaration->GetElementCount(), c.elements) << c.name;
    EXPECT_EQ(declaration->GetVertexSize(), c.size) << c.name;
    // A successful find hands out a reference, so it is given back on each pass.
    declaration->Release();
  }
  EXPECT_EQ(factory->FindVertexDeclaration("+Position5"), nullptr);
  // Sizes are in bytes. Layout 0 holds 32 floats, and the bone layout holds 64 bones of twelve
  // floats: 64 * 12 * 4 = 3072.
  EXPECT_EQ(factory->GetVertexLayout0().GetSize(), 128);
  EXPECT_EQ(factory->GetVertexLayout2().GetSize(), 96);
  EXPECT_EQ(factory->GetBoneLayout3().GetSize(), 3072);
  EXPECT_EQ(factory->GetPixelLayout2().GetSize(), 32);

  IndexBuffer_c* indices = factory->GetSequentialIndices();
  ASSERT_NE(indices, nullptr);
  // The buffer holds the value i at position i. Reading entry 65534 shows that the run goes on to
  // the upper end of the 16-bit range without wrapping.
  const auto* values = static_cast<const std::uint16_t*>(indices->Lock(0, 0));
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[65534], 65534);
  indices->Unlock();
}

TEST_F(ResourceFactoryTest, DeclarationsAreSharedByTheirElementList) {
  const VertexElementRecord_s list[] = {{kUsagePosition, 0, kElementFloat, 3},
                                        {kUsageTexCoord, 0, kElementFloat, 2}};
  // The same two elements in the other order make a different declaration: the order of the list
  // is part of its identity.
  const VertexElementRecord_s swapped[] = {list[1], list[0]};
  // Differs from the first list in the component count of the position alone, two floats in place
  // of three.
  const VertexElementRecord_s shorter[] = {{kUsagePosition, 0, kElementFloat, 2},
                                           {kUsageTexCoord, 0, kElementFloat, 2}};
  VertexDeclaration_c* a = factory->GetVertexDeclaration(2, list);
  VertexDeclaration_c* b = factory->GetVertexDeclaration(2, list);
  VertexDeclaration_c* c = factory->GetVertexDeclaration(2, swapped);
  VertexDeclaration_c* d = factory->GetVertexDeclaration(2, shorter);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(c, a);
  // The named "+Position2TexCoord" has the same elements: it is shared too.
  VertexDeclaration_c* named = factory->FindVertexDeclaration("+Position2TexCoord");
  EXPECT_EQ(d, named);
  // The declaration's own element array serves as the key here, so the lookup must compare
  // contents and not the address of the list.
  EXPECT_EQ(factory->GetMatchingVertexDeclaration(2, &a->GetElement(0)), a);
  // This returns the reference from GetMatchingVertexDeclaration. The loop below then releases one
  // per call made above, so a pointer that occurs twice, such as a and b, is rightly released
  // twice.
  a->Release();
  for (VertexDeclaration_c* declaration : {a, b, c, d, named}) declaration->Release();

  // Three half floats are not an accepted element. The call gives null, and the unchanged count
  // shows that the refused list leaves no entry behind in the shared table.
  const VertexElementRecord_s refused[] = {{kUsageTexCoord, 0, kElementHalf, 3}};
  const std::int32_t shared = factory->GetDeclarations().Count();
  EXPECT_EQ(factory->GetVertexDeclaration(1, refused), nullptr);
  EXPECT_EQ(factory->GetDeclarations().Count(), shared);
}

TEST_F(ResourceFactoryTest, ScreenPointToRay) {
  // A camera at (1, 2, 3) looking along +z with a 90 degree square view:
  // the corners are 45 degrees off the axis. The point is measured from the
  // right and bottom edges, so (0, 0) is the lower right corner.
  Matrix44_s camera;
  camera.m[3][0] = 1.0f;
  camera.m[3][1] = 2.0f;
  camera.m[3][2] = 3.0f;
  // The projection keeps its default values, whose x and y scales of 1 give the 90 degree view.
  Matrix44_s projection;
  struct Case {
    float x, y;
    Vector3_s direction;
  };
  // A corner ray is (±1, ±1, 1) before it is normalised. Its length is the square root of 3, so
  // each component becomes about 0.577 in size.
  const float k = 1.0f / std::sqrt(3.0f);
  for (const Case& c : {Case{50, 50, {0, 0, 1}}, Case{0, 0, {k, -k, k}}, Case{100, 0, {-k, -k, k}},
                        Case{0, 100, {k, k, k}}, Case{100, 100, {-k, k, k}}}) {
    Vector3_s origin;
    Vector3_s direction;
    ASSERT_TRUE(ScreenPointToRay(100, 100, camera, projection, origin, direction, c.x, c.y));
    EXPECT_FLOAT_EQ(origin.x, 1.0f);
    EXPECT_FLOAT_EQ(origin.z, 3.0f);
    EXPECT_NEAR(direction.x, c.direction.x, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(direction.y, c.direction.y, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(direction.z, c.direction.z, 1e-6) << c.x << "," << c.y;
  }
  Vector3_s origin;
  Vector3_s direction;
  // With a width of zero there is no ray to compute, and the function says so by its return value.
  // The same holds below for a projection whose vertical scale is zero.
  EXPECT_FALSE(ScreenPointToRay(0, 100, camera, projection, origin, direction, 0, 0));
  projection.m[1][1] = 0.0f;
  EXPECT_FALSE(ScreenPointToRay(100, 100, camera, projection, origin, direction, 0, 0));
}

TEST_F(ResourceFactoryTest, FullScreenQuadIsShiftedHalfAPixel) {
  RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
  ASSERT_EQ(recorder->GetHalfPixelOffset(), -0.5f);
  recorder->BeginScene(true);
  recorder->SetViewport(0, 1280, 0, 720, 0.0f, 1.0f);
  recorder->DrawFullScreenQuad(0.0f, 0.0f, 1.0f, 1.0f);
  // The quad went into the frame's vertex buffer at offset 0.
  const auto& streams = recorder->GetCommandList()->GetReferences();
  // The command list keeps the resources it refers to in one mixed list, so the vertex buffer is
  // picked out by its type.
  VertexBuffer_c* buffer = nullptr;
  for (Resource_c* resource : streams) {
    if (auto* candidate = dynamic_cast<VertexBuffer_c*>(resource)) buffer = candidate;
  }
  ASSERT_NE(buffer, nullptr);
  // The first 16 bytes are one vertex: x and y of the position, then two texture coordinates.
  const auto* vertex = static_cast<const float*>(buffer->Lock(0, 16));
  ASSERT_NE(vertex, nullptr);
  // Clip space is 2 wide over 1280 pixels, so half a pixel is 0.5 * 2 / 1280 = 1 / 1280, and the
  // -0.5 offset moves x to the left by that much. Clip y points up, so the same offset raises y by
  // 1 / 720.
  EXPECT_FLOAT_EQ(vertex[0], -1.0f - 1.0f / 1280.0f);
  EXPECT_FLOAT_EQ(vertex[1], 1.0f + 1.0f / 720.0f);
  EXPECT_EQ(vertex[2], 0.0f);
  EXPECT_EQ(vertex[3], 0.0f);
  buffer->Unlock();
  const std::int32_t* words = recorder->GetCommandList()->GetWords();
  const std::int32_t end = recorder->GetCommandList()->GetWritePosition();
  // The draw is the last thing recorded and takes three words: the opcode, the primitive type and
  // the vertex count. Reading back from the write position avoids depending on the state commands
  // before it.
  EXPECT_EQ(words[end - 3], kOpDrawPrimitives);
  EXPECT_EQ(words[end - 2], kPrimTypeTriangleFan);
  EXPECT_EQ(words[end - 1], 4);
  recorder->ResetCommands();
}

TEST_F(ResourceFactoryTest, UserVerticesBeyondTheFramesBufferAreDropped) {
  RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
  recorder->BeginScene(true);
  VertexDeclaration_c* declaration = factory->FindVertexDeclaration("+Position2");
  // The draw calls below pass a vertex count but no stride, so the bound declaration has to supply
  // the 8 bytes per vertex.
  recorder->BindVertexDeclaration(declaration);
  std::vector<float> vertices(2 * 0x10000, 1.0f);  // 512 KiB
  // Two draws of 65536 vertices at 8 bytes ask for 1 MiB in total, after which not even a single
  // further vertex fits.
  recorder->DrawUserPrimitives(kPrimTypePointList, 0x10000, vertices.data());
  recorder->DrawUserPrimitives(kPrimTypePointList, 0x10000, vertices.data());
  const std::int32_t before = recorder->GetCommandList()->GetWritePosition();
  recorder->SetUserVertices(1, vertices.data());  // the buffer is full
  // An unchanged write position means that the refused vertices left no command behind that would
  // refer to data never copied.
  EXPECT_EQ(recorder->GetCommandList()->GetWritePosition(), before);
  recorder->ResetCommands();
  declaration->Release();
}

TEST_F(ResourceFactoryTest, ViewConstantsAndTheBonePalette) {
  RenderInterface_c* recorder = GraphicsSystem_c::GetRenderInterface();
  recorder->BeginScene(true);
  // A camera at (1, 2, 3) without rotation: the view moves the world by
  // (-1, -2, -3).
  const float view[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, -2, -3}};
  recorder->SetViewMatrix(view);
  Matrix44_s projection;
  // An x scale of 2 beside a y scale of 1 tells the two axes apart in the product.
  projection.m[0][0] = 2.0f;
  recorder->SetProjectionMatrix(projection);
  // The upload combines the view and the projection, so it comes after both setters.
  recorder->UploadViewConstants();
  const auto* area = static_cast<const float*>(recorder->GetVertexConstants(0).data);
  ASSERT_NE(area, nullptr);
  // Transposing puts the translation into the fourth float of a row: x gives -1 * 2 = -2 at index
  // 3, and y gives -2 * 1 = -2 at index 7. Floats 28 to 31 are the camera's position with a 1
  // behind it, recovered from the view's negated translation.
  EXPECT_FLOAT_EQ(area[0], 2.0f);   // row 0 of the transposed product
  EXPECT_FLOAT_EQ(area[3], -2.0f);  // the x translation, scaled
  EXPECT_FLOAT_EQ(area[7], -2.0f);
  EXPECT_FLOAT_EQ(area[16], 1.0f);
  EXPECT_FLOAT_EQ(area[28], 1.0f);
  EXPECT_FLOAT_EQ(area[29], 2.0f);
  EXPECT_FLOAT_EQ(area[30], 3.0f);
  EXPECT_FLOAT_EQ(area[31], 1.0f);

  // Input bones are 4x4 matrices of 16 floats with the translation in the last row. Seventy are
  // passed, more than the palette takes.
  std::vector<float> bones(70 * 16, 0.0f);
  for (int bone = 0; bone < 70; ++bone) {
    bones[bone * 16 + 0] = 1.0f;
    bones[bone * 16 + 12] = static_cast<float>(bone);  // translation x
  }
  // The count is cut to 64, and a bone is stored transposed as three rows of four floats. Input
  // float 12, the x translation, thus lands at index 3 of its bone: for bone 5 that is 5 * 12 + 3
  // = 63, which reads 5.
  recorder->SetBoneMatrices(70, bones.data());
  EXPECT_EQ(recorder->GetBoneCount(), 64);
  EXPECT_EQ(recorder->GetVertexConstants(3).size, 3072);
  EXPECT_FLOAT_EQ(recorder->GetBoneMatrices()[0], 1.0f);
  EXPECT_FLOAT_EQ(recorder->GetBoneMatrices()[5 * 12 + 3], 5.0f);
  recorder->ResetCommands();
}

TEST_F(ResourceFactoryTest, TheBackBufferTargetsExistAndAreFound) {
  for (int i = 0; i < 2; ++i) {
    const std::string name = "+Backbuffer" + std::to_string(i);
    RenderTarget_c* found = factory->FindRenderTarget(name.c_str());
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found, factory->GetBackBuffer(i));
    EXPECT_TRUE(found->IsBackBuffer());
    // The reference comes from FindRenderTarget; the pointer from GetBackBuffer is merely compared
    // and not released.
    found->Release();
  }
  EXPECT_EQ(factory->FindRenderTarget("+Backbuffer2"), nullptr);
  // No "+DepthStencil" unless the settings ask for it.
  EXPECT_EQ(factory->FindDepthStencilSurface("+DepthStencil"), nullptr);
  // Pairs of requested and resulting counts. The request is clamped to the range 1 to 3, so 0
  // becomes 1 and 7 becomes 3.
  for (const auto& [asked, kept] : {std::pair{0, 1}, std::pair{3, 3}, std::pair{7, 3}}) {
    factory->SetBackBufferCount(asked);
    EXPECT_EQ(factory->GetBackBufferCount(), kept);
  }
}

TEST_F(ResourceFactoryTest, StatisticsCountLiveResourcesAndTheirBytes) {
  // Statistics are read back as integer config variables. They are as recent as the last publish,
  // so PublishStats has to run before a new reading.
  auto stat = [this](const char* group, const char* name) {
    return config->GetInt(name, group, -1, true, false)->GetInt();
  };
  const char* counts = "Graphics/Stats/Resource counts";
  const char* sizes = "Graphics/Stats/Resource sizes";
  factory->PublishStats();
  // The graphics system already has render targets of its own, so their bytes are taken as a
  // baseline and subtracted later.
  const std::int32_t targetBytes = stat(sizes, "RenderTarget");
  RenderTarget_c* target = factory->CreateRenderTarget("readable");
  ASSERT_TRUE(target->Create(32, 16, kFormatA8R8G8B8, 0, 0, 0, RenderTarget_c::kFlagReadBack));
  Texture_c* texture = factory->CreateTexture("dynamic");
  ASSERT_TRUE(
      texture->Create(64, 64, 1, kFormatA8R8G8B8, Texture_c::kKind2D, Texture_c::kFlagDynamic));
  factory->PublishStats();
  // The read-back texture counts the target's bytes twice.
  EXPECT_EQ(target->GetSize(), 32 * 16 * 4 * 2);
  EXPECT_EQ(stat(sizes, "RenderTarget") - targetBytes, 32 * 16 * 4 * 2);
  const std::int32_t texturesBefore = stat(counts, "Texture");
  EXPECT_GE(texturesBefore, 3);  // the defaults, the target's two and ours

  const std::int64_t textureBytes = factory->GetResourceBytes(ResourceStatistic_c::kTexture);
  texture->Release();
  // The resource system gets an update between the release and the next publish, so that a removal
  // which waits for the update is also seen in the figures.
  resources->Update(0.0f);
  factory->PublishStats();
  EXPECT_EQ(stat(counts, "Texture"), texturesBefore - 1);
  // The released texture had one level of 64 by 64 pixels at 4 bytes, so the total falls by 16384.
  EXPECT_EQ(factory->GetResourceBytes(ResourceStatistic_c::kTexture), textureBytes - 64 * 64 * 4);

  target->Release();
  resources->Update(0.0f);
  // No PublishStats follows, so the checks below rely on ReleaseResources to bring the published
  // figures up to date.
  factory->ReleaseResources();
  int sum = 0;
  for (const char* type :
       {"DepthStencilSurface", "RenderTarget", "PixelShader", "VertexShader", "ShaderProgram",
        "VertexBuffer", "IndexBuffer", "Texture", "VertexDeclaration"}) {
    sum += stat(counts, type);
  }
  EXPECT_EQ(stat("Graphics/Stats", "ResourceCount"), sum);
  // The factory's own shaders, declarations and textures are gone, and so
  // are those the objects made after the device held.
  EXPECT_EQ(stat(counts, "VertexShader"), 0);
  EXPECT_EQ(stat(counts, "PixelShader"), 0);
  EXPECT_EQ(stat(counts, "VertexDeclaration"), 0);
  EXPECT_EQ(stat(counts, "Texture"), 0);
}

// The texture fixtures, counting how often a file is opened; each open
// waits a little, so that a second loader arrives during the first load.
class CountingFileSystem : public FileSystem_c {
 public:
  CountingFileSystem() : FileSystem_c(false) {}
  Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) override {
    ++opens;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return disk.OpenRead(path, shareFlags, reserved);
  }
  // Existence and size queries pass straight through without being counted, so the counter stands
  // for real opens alone.
  bool Exists(const char* path) override { return disk.Exists(path); }
  int64_t GetSize(const char* path) override { return disk.GetSize(path); }

  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/textures"};
  // Atomic because the loaders may open files from two threads at once.
  std::atomic<int> opens{0};
};

TEST_F(ResourceFactoryTest, ATexturePathIsLoadedOnceForTwoThreads) {
  CountingFileSystem files;
  MountManager_c::Create()->Mount("tex:", &files, true);
  const std::int32_t before = factory->GetResourceCount(ResourceStatistic_c::kTexture);
  // Each thread writes its own slot, and the slots are read after both joins, so the array needs
  // no lock.
  Texture_c* loaded[2] = {};
  std::thread first([&] { loaded[0] = factory->LoadTexture("tex:dxt5.dds", false); });
  std::thread second([&] { loaded[1] = factory->LoadTexture("tex:dxt5.dds", false); });
  first.join();
  second.join();
  // The mount holds the address of a local object, so it has to be removed before the test
  // returns. The lookups of the absent file further down run with this file system already
  // unmounted.
  MountManager_c::GetInstance()->RemoveFileSystem(&files);
  ASSERT_NE(loaded[0], nullptr);
  EXPECT_EQ(loaded[0], loaded[1]);
  EXPECT_EQ(files.opens.load(), 1);
  // One more texture, not two: the thread that came second received the first one's result and did
  // not create a copy to throw away.
  EXPECT_EQ(factory->GetResourceCount(ResourceStatistic_c::kTexture), before + 1);
  EXPECT_EQ(loaded[0]->GetWidth(), 16);
  // A missing path gives null, or the default texture when asked for it.
  EXPECT_EQ(factory->LoadTexture("tex:absent.dds", false), nullptr);
  Texture_c* fallback = factory->LoadTexture("tex:absent.dds", true);
  EXPECT_EQ(fallback, factory->GetDefaultTexture());
  // One release per reference: both loads returned the same texture but count separately, and the
  // fallback is listed twice because LoadTexture and GetDefaultTexture each gave one. The null
  // check matters as a failed EXPECT does not stop the test.
  for (Texture_c* texture : {loaded[0], loaded[1], fallback, fallback}) {
    if (texture) texture->Release();
  }
}

TEST_F(ResourceFactoryTest, AnImageFileReadsATgaFileThroughTheMounts) {
  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/textures"};
  MountManager_c::Create()->Mount("tex:", &disk, true);
  const struct {
    const char* path;
    bool loads;
  } cases[] = {{"tex:top_down32.tga", true},
               {"tex:bottom_up24.tga", true},
               {"tex:absent.tga", false},
               {"tex:bad_16bit.tga", false},
               {"tex:bad_truncated.tga", false}};
  for (const auto& c : cases) {
    // A fresh image per case, so the pixel count tells about this load and not an earlier one. A
    // failed load must leave the image empty, also for the truncated file, where reading has
    // already begun.
    RgbaImage_c image;
    EXPECT_EQ(graphics->LoadImageFile(c.path, image), c.loads) << c.path;
    EXPECT_EQ(image.GetPixelCount() > 0, c.loads) << c.path;
  }
  MountManager_c::GetInstance()->RemoveFileSystem(&disk);
}

TEST_F(ResourceFactoryTest, TheResourceSystemMakesEmptyRegisteredMaterials) {
  Material_c* material = resources->CreateMaterial("Graphics/testMaterial");
  ASSERT_NE(material, nullptr);
  // The caller's reference and the name table's.
  EXPECT_EQ(material->GetRefCount(), 2);
  Resource_c* found = resources->GetResource(Material_c::s_typeIndex, "Graphics/testMaterial");
  EXPECT_EQ(found, material);
  EXPECT_EQ(material->GetTexture(0), nullptr);
  // The lookup added a reference of its own, which is returned separately from the creator's
  // below.
  found->Release();
  material->Release();
}

TEST_F(ResourceFactoryTest, TheSetUpAfterTheDeviceMakesTheLightingDebugLinesAndScene) {
  ASSERT_NE(GraphicsSystem_c::GetLightingManager(), nullptr);
  EXPECT_EQ(GraphicsSystem_c::GetLightingManager()->GetActivePointLightCount(), 0);
  ASSERT_NE(GraphicsSystem_c::GetDebugRenderer(), nullptr);
  EXPECT_EQ(GraphicsSystem_c::GetDebugRenderer()->GetRecorderCount(), 1);
  ASSERT_NE(GraphicsSystem_c::GetRenderScene(), nullptr);
  EXPECT_TRUE(GraphicsSystem_c::GetRenderScene()->IsInitialised());
  // The immediate bindings start on the first back buffer.
  EXPECT_EQ(graphics->GetRenderTarget(0), factory->GetBackBuffer(0));
  // Destroying the system early is allowed here, since the reset in TearDown then finds an empty
  // pointer and does nothing. The accessor must give null afterwards and not the address of the
  // destroyed manager.
  graphics.reset();
  EXPECT_EQ(GraphicsSystem_c::GetLightingManager(), nullptr);
}

}  // namespace
}  // namespace qvl
