/*
 * Checks the UI renderer on null graphics: how meshes turn into batches, which programs and render
 * states the batches get, and what their replay sends to the device. Recording follows a fixed
 * order: ResetBatches, BeginMovieRender with a record, Stage for viewport and view matrix, the
 * draws, EndDisplay and EndMovieRender. DrawRecordedBatches and ExecuteCommandList then play the
 * record back. Draw sends each mesh through the mesh cache and tells from the dropped-draw counter
 * whether it was taken. The later tests use the texture manager, the image creator and the mesh
 * cache without the renderer.
 */
#include "engine/ui/QVLGFxHAL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/ui/MovieRenderRecord.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

using uikit::ColourTransform;
using uikit::Fill;
using uikit::MeshInstance;
using uikit::Primitive;

class QVLGFxHALTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create()->Mount("/", &data, true);
    gfx = std::make_unique<NullGraphics>();
    textures = std::make_shared<QVLGFx_Texture_Manager_c>();
  }
  void TearDown() override {
    // The renderer goes before the textures it shares and before the graphics. The data folder,
    // mounted first, is removed last.
    hal.reset();
    textures.reset();
    gfx.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&data);
  }
  void Make(const QVLGFx_HAL_c::Params_s& params = {}) {
    // On a second call the new renderer is built before the old one is destroyed, and its counters
    // start again from zero.
    hal = QVLGFx_HAL_c::Create(textures, params);
    ASSERT_NE(hal, nullptr);
  }

  // A quad of vertex colour, or of the fill given, drawn through the cache.
  static Primitive Quad(float x, float y, float size, std::uint32_t colour = 0xFF336699u) {
    Primitive quad;
    quad.AppendVertex({x, y, colour, 0, 0});
    quad.AppendVertex({x + size, y, colour, 1, 0});
    quad.AppendVertex({x + size, y + size, colour, 1, 1});
    quad.AppendVertex({x, y + size, colour, 0, 1});
    // Two triangles on four vertices. The counts in the tests rest on this: a quad is 4 vertices
    // and 6 indices, or 12 bytes of 16-bit indices.
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
  }
  bool Draw(const Primitive& mesh, std::uint8_t fillType = uikit::kFillVertexColour,
            ColourTransform cxform = {}, std::uint8_t flags = 0, uikit::Texture* texture = nullptr) {
    MeshInstance instance;
    instance.mesh = &mesh;
    // Null for a mesh that the cache refuses, which the return value reports as a failed draw.
    instance.cacheItem = hal->GetMeshCache()->PreparePrimitive(mesh);
    instance.matrix = mesh.matrix;
    instance.cxform = cxform;
    Fill fill;
    fill.type = fillType;
    fill.flags = flags;
    fill.vertexFormat = mesh.vertexFormat;
    fill.textures[0] = texture;
    // A refusal shows only as a rise of the running counter, so the count from before the draw is
    // kept for comparison.
    const std::uint32_t before = hal->GetDroppedDraws();
    hal->DrawMeshes(fill, &instance, 1);
    return hal->GetDroppedDraws() == before && instance.cacheItem;
  }
  void Stage() {
    uikit::Viewport viewport;
    // BeginDisplay comes first because the view matrix is worked out against its viewport. The
    // stage is 960 x 544, so (0, 0) lands on clip (-1, 1).
    hal->BeginDisplay(viewport);
    hal->UpdateViewMatrix({0, 0, 960, 544}, {0, 0}, false);
  }
  const UIBatch& BatchOf(const MovieRenderRecord& record, std::size_t i) const {
    // A record holds batch numbers, not batches, so it can be read only until the renderer's
    // batches are reset. A bad position makes at() throw and fails the test.
    return hal->GetBatch(static_cast<std::uint32_t>(record.recordedBatches.at(i)));
  }

  Win7FileSystem_c data{VORSK_SOURCE_DIR "/data"};
  std::unique_ptr<NullGraphics> gfx;
  std::shared_ptr<QVLGFx_Texture_Manager_c> textures;
  std::unique_ptr<QVLGFx_HAL_c> hal;
};

TEST_F(QVLGFxHALTest, EmptyMoviesRecordNothingAndMoviesNeverShareABatch) {
  Make();
  MovieRenderRecord empty, first, second;
  hal->ResetBatches();
  hal->BeginFrame();
  for (MovieRenderRecord* record : {&empty, &first, &second}) {
    hal->BeginMovieRender(*record);
    Stage();
    if (record != &empty) {
      EXPECT_TRUE(Draw(Quad(0, 0, 10)));
      EXPECT_TRUE(Draw(Quad(20, 0, 10)));  // merges into the movie's batch
    }
    hal->EndDisplay();
    hal->EndMovieRender();
  }
  hal->EndFrame();
  // A movie without draws leaves no batch, although its begin and end ran like the others.
  EXPECT_TRUE(empty.recordedBatches.empty());
  ASSERT_EQ(first.recordedBatches.size(), 1u);
  ASSERT_EQ(second.recordedBatches.size(), 1u);
  EXPECT_NE(first.recordedBatches[0], second.recordedBatches[0]);
  // The empty movie has used up no number, so the first one that draws gets batch 0.
  EXPECT_EQ(first.recordedBatches[0], 0);
  EXPECT_EQ(BatchOf(first, 0).vertexCount, 8u);
  // The first movie's two quads took 8 vertices and 12 indices, and the second movie's batch
  // starts right behind them. Together they upload 16 vertices.
  EXPECT_EQ(BatchOf(second, 0).firstVertex, 8u);
  EXPECT_EQ(BatchOf(second, 0).firstIndex, 12u);
  EXPECT_EQ(hal->GetUploadedVertices(), 16u);

  // The replay draws each batch once from the frame's buffers.
  gfx->device->SetLogging(true);
  gfx->device->ClearLog();
  hal->DrawRecordedBatches(first);
  hal->DrawRecordedBatches(second);
  // The replay goes through the command list, so the list is executed before the device log is
  // read.
  gfx->graphics->ExecuteCommandList();
  std::vector<gfx::DeviceCall_s> draws;
  for (const auto& call : gfx->device->GetLog()) {
    if (call.kind == gfx::DeviceCall_s::DrawIndexedPrimitive) draws.push_back(call);
  }
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].args[2], 8u);   // minimum vertex
  EXPECT_EQ(draws[1].args[3], 8u);   // vertex count
  EXPECT_EQ(draws[1].args[4], 12u);  // start index
  // Twelve indices make four triangles, two for each quad.
  EXPECT_EQ(draws[1].args[5], 4u);   // triangles
}

TEST_F(QVLGFxHALTest, TheLastBatchOfAFrameIsTheFiveHundredTwelfth) {
  Make();
  MovieRenderRecord record;
  hal->ResetBatches();
  hal->BeginMovieRender(record);
  Stage();
  int drawn = 0;
  // One draw more than there are batches: the turn with i = 512 is the one refused.
  for (int i = 0; i < 513; ++i) {
    // Alternating fills never merge.
    drawn += Draw(Quad(0, 0, 4), i % 2 ? uikit::kFillVertexColour : uikit::kFillSolid) ? 1 : 0;
  }
  hal->EndDisplay();
  hal->EndMovieRender();
  EXPECT_EQ(drawn, 512);
  EXPECT_EQ(record.recordedBatches.size(), 512u);
  EXPECT_EQ(hal->GetDroppedDraws(), 1u);
  EXPECT_EQ(hal->GetBatch(511).vertexCount, 4u);
  // The refused draw has staged nothing: 512 quads of 4 vertices make 2048.
  EXPECT_EQ(hal->GetUploadedVertices(), 512u * 4u);
}

TEST_F(QVLGFxHALTest, DrawsPastTheIndexBufferOrTheSixteenBitVerticesAreRefused) {
  QVLGFx_HAL_c::Params_s params;
  // Room for 12 indices, or 24 bytes. The first quad takes 12 bytes, and the second would end
  // exactly at the limit, which already counts as too much.
  params.indices = 12;
  Make(params);
  MovieRenderRecord record;
  for (int frame = 0; frame < 2; ++frame) {
    hal->ResetBatches();
    hal->BeginMovieRender(record);
    Stage();
    EXPECT_TRUE(Draw(Quad(0, 0, 4)));
    EXPECT_FALSE(Draw(Quad(0, 0, 4)));  // 12 indices would fill all 24 bytes
    hal->EndDisplay();
    hal->EndMovieRender();
  }
  // One refusal a frame. ResetBatches frees the buffer, since the first quad fits again in the
  // second frame, but it leaves this counter running.
  EXPECT_EQ(hal->GetDroppedDraws(), 2u);

  Make();
  Primitive big;
  // 0x10001 is 65537 vertices, one more than 16-bit indices can reach. The three indices used are
  // small, so it is the vertex count that gets the mesh refused.
  for (std::uint32_t i = 0; i < 0x10001; ++i) big.AppendVertex({0, 0, 0, 0, 0});
  big.indices = {0, 1, 2};
  hal->ResetBatches();
  hal->BeginMovieRender(record);
  Stage();
  EXPECT_FALSE(Draw(big));
  // A refused mesh must not harm what follows: the next quad still finds its place.
  EXPECT_TRUE(Draw(Quad(0, 0, 4)));
  hal->EndDisplay();
  hal->EndMovieRender();
}

TEST_F(QVLGFxHALTest, PositionsFollowTheViewMatrixAndTheViewport) {
  Make();
  MovieRenderRecord record;
  hal->ResetBatches();
  hal->BeginMovieRender(record);
  Stage();  // the viewport is the buffer: nothing moves
  ASSERT_TRUE(Draw(Quad(0, 0, 480)));
  // Fetched once and read again after later draws. Each quad adds four entries, so the second
  // starts at v[4] and the rectangle at v[8].
  const UIVertex* v = hal->GetStagedVertices();
  EXPECT_FLOAT_EQ(v[0].x, -1.0f);
  EXPECT_FLOAT_EQ(v[0].y, 1.0f);
  // 480 is half of the stage's 960, so the right edge lands on 0. Downwards it is 480 of 544,
  // which gives 1 - 2 * 480 / 544, about -0.76.
  EXPECT_FLOAT_EQ(v[2].x, 0.0f);
  EXPECT_NEAR(v[2].y, 1.0f - 960.0f / 544.0f, 1e-5f);
  hal->EndDisplay();

  // The right half of a 1280-wide buffer.
  uikit::Viewport half;
  half.bufferWidth = 1280;
  half.bufferHeight = 720;
  half.left = 640;
  half.width = 640;
  half.height = 720;
  hal->BeginDisplay(half);
  hal->UpdateViewMatrix({0, 0, 960, 544}, {0, 0}, false);
  ASSERT_TRUE(Draw(Quad(0, 0, 960)));
  // The full stage width now spans pixels 640 to 1280 of 1280, which is clip 0 to 1.
  EXPECT_FLOAT_EQ(v[4].x, 0.0f);
  EXPECT_FLOAT_EQ(v[5].x, 1.0f);
  hal->EndDisplay();

  // The full-stage rectangle covers clip space whatever the buffer.
  hal->FillSolidRectangle({0, 0, 960, 544}, 0x80FF0000u);
  // Drawn after EndDisplay, so the half-width viewport set above no longer squeezes it. Entries 8
  // and 10 are opposite corners.
  EXPECT_FLOAT_EQ(v[8].x, -1.0f);
  EXPECT_FLOAT_EQ(v[8].y, 1.0f);
  EXPECT_FLOAT_EQ(v[10].x, 1.0f);
  EXPECT_FLOAT_EQ(v[10].y, -1.0f);
  EXPECT_EQ(v[8].colour, 0x80FF0000u);
  EXPECT_EQ(v[8].factors, 0xFFFFFFFFu);
  hal->EndMovieRender();
}

TEST_F(QVLGFxHALTest, ProgramsComeFromTheTableByFillRowAndSpace) {
  Make();
  MovieRenderRecord screen, world;
  world.worldSpace = true;
  ColourTransform tint;
  // One factor other than 1 is enough to need the programs with a colour transform.
  tint.mul[0] = 0.5f;
  hal->ResetBatches();
  hal->BeginMovieRender(screen);
  Stage();
  Draw(Quad(0, 0, 4));
  Draw(Quad(0, 0, 4), uikit::kFillVertexColour, tint);
  Draw(Quad(0, 0, 4), uikit::kFillVertexColour, {}, uikit::kFillFlagMultiply);
  // The four draws walk through the rows in order: plain is 0, the transform adds 1 and the
  // multiply flag adds 2, so both together give 3.
  Draw(Quad(0, 0, 4), uikit::kFillVertexColour, tint, uikit::kFillFlagMultiply);
  hal->EndDisplay();
  hal->EndMovieRender();
  hal->BeginMovieRender(world);
  Stage();
  hal->ApplyBlendMode(uikit::BlendMode::kNormal, false);
  Draw(Quad(0, 0, 4));
  hal->EndDisplay();
  hal->EndMovieRender();

  const QVLGFxShaderSet_c& shaders = hal->GetShaders();
  ASSERT_EQ(screen.recordedBatches.size(), 4u);
  for (int row = 0; row < 4; ++row) {
    ShaderProgram_c* program = BatchOf(screen, row).material->GetShaderProgram(0);
    // Checked apart from the comparison below, which two null pointers would also pass.
    EXPECT_NE(program, nullptr) << row;
    EXPECT_EQ(program, shaders.GetProgram(false, row, uikit::kFillVertexColour)) << row;
    EXPECT_FALSE(BatchOf(screen, row).material->GetRenderState().zEnable);
  }
  EXPECT_NE(shaders.GetProgram(false, 0, 3), shaders.GetProgram(true, 0, 3));
  const Material_c& ws = *BatchOf(world, 0).material;
  EXPECT_EQ(ws.GetShaderProgram(0), shaders.GetProgram(true, 0, uikit::kFillVertexColour));
  // World-space batches are depth tested, unlike the screen's, and both of their alpha factors are
  // zero even though a normal blend was asked for.
  EXPECT_TRUE(ws.GetRenderState().zEnable);
  EXPECT_EQ(ws.GetRenderState().blendSourceAlpha, kBlendModeZero);
  EXPECT_EQ(ws.GetRenderState().blendDestAlpha, kBlendModeZero);
}

TEST_F(QVLGFxHALTest, PremultipliedSourcesBlendByOneInColourOnly) {
  Make();
  hal->ApplyBlendMode(uikit::BlendMode::kNormal, true);
  // A reference into the current material, read again after each call: the test counts on
  // ApplyBlendMode changing that material in place.
  const MaterialRenderState& state = hal->GetCurrentMaterial()->GetRenderState();
  // Premultiplied colour already contains its alpha, so it is added with factor one. The alpha
  // channel keeps its usual source factor.
  EXPECT_EQ(state.blendSource, kBlendModeOne);
  EXPECT_EQ(state.blendDest, kBlendModeInvSrcAlpha);
  EXPECT_EQ(state.blendSourceAlpha, kBlendModeSrcAlpha);
  hal->ApplyBlendMode(uikit::BlendMode::kLighten, false);
  EXPECT_EQ(state.blendOp, kBlendOpMaximum);
  EXPECT_EQ(state.blendSource, kBlendModeOne);
  EXPECT_EQ(state.blendDestAlpha, kBlendModeOne);
  hal->ApplyBlendMode(uikit::BlendMode::kSubtract, false);
  EXPECT_EQ(state.blendOp, kBlendOpReverseSubtract);
}

TEST_F(QVLGFxHALTest, ColourTransformsAreWrittenBeforeTheirBatches) {
  Make();
  MovieRenderRecord record;
  ColourTransform tint;
  tint.mul[1] = 0.25f;
  tint.add[3] = 0.5f;
  hal->ResetBatches();
  hal->BeginMovieRender(record);
  Stage();
  ASSERT_TRUE(Draw(Quad(0, 0, 4), uikit::kFillVertexColour, tint));
  hal->EndDisplay();
  hal->EndMovieRender();
  gfx->device->SetLogging(true);
  // Cleared after the recording, so a constant write found below belongs to the replay.
  gfx->device->ClearLog();
  hal->DrawRecordedBatches(record);
  gfx->graphics->ExecuteCommandList();
  bool constants = false;
  for (const auto& call : gfx->device->GetLog()) {
    // The first argument is the start register, so this looks for a write that begins at register
    // 0.
    if (call.kind == gfx::DeviceCall_s::SetVertexShaderConstantF && call.args[0] == 0) constants = true;
  }
  EXPECT_TRUE(constants);
}

TEST_F(QVLGFxHALTest, UpdatableTexturesRefreshEachCopyAndGoWhenReleased) {
  struct Case {
    std::uint32_t use;
    bool updatable;
  };
  // Either of the bits 0x10 and 0x20, or both, gives an updatable texture, while 0x40 gives a
  // plain one.
  for (const Case& c : {Case{0x10, true}, Case{0x20, true}, Case{0x30, true}, Case{0x40, false}}) {
    // The local pointer ends with each turn, which leaves the manager as the last holder for the
    // sweep below.
    auto texture = textures->CreateTexture(uikit::TextureFormat::kA8, 8, 8, c.use);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(dynamic_cast<QVLGFx_Updatable_Texture_c*>(texture.get()) != nullptr, c.updatable);
  }
  // The updatable ones only the manager holds go at the next hook.
  EXPECT_EQ(textures->GetUpdatableCount(), 3u);
  textures->BeginFrame();
  EXPECT_EQ(textures->GetUpdatableCount(), 0u);

  auto glyphs = std::static_pointer_cast<QVLGFx_Updatable_Texture_c>(
      textures->CreateTexture(uikit::TextureFormat::kA8, 8, 8, uikit::kTextureUpdatable));
  // Leaves copy 0 clean, so the dirty flag seen after Update can come only from that update.
  textures->EndFrame();
  EXPECT_FALSE(glyphs->IsDirty(0));
  const std::uint8_t pixels[4 * 4] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  glyphs->Update(6, 6, 4, 4, pixels, 4);  // clipped to 2 x 2
  EXPECT_TRUE(glyphs->IsDirty(0));
  // The sweep spares this texture because glyphs still holds it. The same call brings the new
  // pixels into copy 0 and makes that copy current.
  textures->BeginFrame();
  EXPECT_EQ(glyphs->GetCurrentTexture(), glyphs->GetCopy(0));
  textures->EndFrame();
  EXPECT_FALSE(glyphs->IsDirty(0));
  LockedLevel_s level;
  ASSERT_TRUE(glyphs->GetCopy(0)->LockLevel(level, 0));
  const auto* bytes = static_cast<const std::uint8_t*>(level.data);
  // The clipped update covers columns and rows 6 and 7, so (7, 7) holds the new value and (5, 5)
  // is untouched. Rows are stepped by the pitch, which may be wider than 8.
  EXPECT_EQ(bytes[7 * level.pitch + 7], 9);
  EXPECT_EQ(bytes[5 * level.pitch + 5], 0);
  glyphs->GetCopy(0)->UnlockLevel(0);
}

TEST_F(QVLGFxHALTest, AnImageWithoutItsTextureShowsTheDefault) {
  QVLGFx_Image_Creator_c images;
  auto image = std::dynamic_pointer_cast<QVLGFx_Texture_c>(
      images.CreateImageByName("Textures/NoSuchImage.dds"));
  // A missing file still yields an image object, so callers have something to draw.
  ASSERT_NE(image, nullptr);
  Texture_c* fallback = GraphicsSystem_c::GetResourceInterface()->GetDefaultTexture();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(image->GetCurrentTexture(), fallback);
  EXPECT_EQ(image->GetWidth(), static_cast<unsigned>(fallback->GetWidth()));
  EXPECT_EQ(image->GetKitFormat(), QVLGFx_Texture_c::kKitImage);
  // Gives back the reference that GetDefaultTexture handed out.
  fallback->Release();
}

TEST(QVLGFxMeshCacheTest, ParametersAreForcedAndApplyOnlyWhenChanged) {
  QVLGFx_RenderSync_c sync;
  QVLGFx_Simple_Mesh_Cache_c cache(sync);
  QVLGFx_Simple_Mesh_Cache_c::Params_t params = QVLGFx_Simple_Mesh_Cache_c::kRendererParams;
  params[5] = 100;
  params[6] = 9;
  ASSERT_TRUE(cache.SetParams(params));
  // Slots 5, 6 and 7 end up at fixed values whatever was asked: 100 becomes 262144 and 9 becomes
  // 1. Slot 4 is kept and sets the staging size.
  EXPECT_EQ(cache.GetParams()[5], 262144u);
  EXPECT_EQ(cache.GetParams()[6], 1u);
  EXPECT_EQ(cache.GetParams()[7], 0x40000000u);
  EXPECT_EQ(cache.GetStagingSize(), params[4]);
  EXPECT_EQ(cache.GetReserveCount(), 1);
  ASSERT_TRUE(cache.SetParams(params));
  // The same request again counts as unchanged, although the stored values differ from it, so
  // nothing is reserved a second time.
  EXPECT_EQ(cache.GetReserveCount(), 1);

  // A mesh with an index past its vertices is not cached.
  Primitive mesh;
  mesh.AppendVertex({0, 0, 0, 0, 0});
  // Index 1 points past the single vertex. Three zeros are accepted below, although they make a
  // triangle without area.
  mesh.indices = {0, 1};
  EXPECT_EQ(cache.PreparePrimitive(mesh), nullptr);
  mesh.indices = {0, 0, 0};
  auto* item = dynamic_cast<QVLGFx_MeshCacheItem_s*>(cache.PreparePrimitive(mesh));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->indexOffset, 32u);  // 20 bytes rounded to 16
  EXPECT_EQ(cache.GetItemCount(), 1u);
  // This sync leaves no fence pending, so the blocks are freed at the end of the same frame.
  cache.EndFrame();
  EXPECT_EQ(cache.GetItemCount(), 0u);
}

// A sync whose fences stay pending until waited on.
class PendingSync : public uikit::RenderSync {
 public:
  std::uint64_t IssueFence() override { return ++issued; }
  // Fences count up from 1, so one that has passed takes the earlier ones with it.
  bool IsPending(std::uint64_t fence) override { return fence > passed; }
  void WaitFence(std::uint64_t fence) override {
    // Notes how many blocks exist at the moment of the wait, before the cache can free them. The
    // pointer is null until the test has built the cache.
    itemsWhileWaiting = cache ? cache->GetItemCount() : 0;
    passed = fence;
  }
  std::uint64_t issued = 0, passed = 0;
  const QVLGFx_Simple_Mesh_Cache_c* cache = nullptr;
  std::size_t itemsWhileWaiting = 0;
};

TEST(QVLGFxMeshCacheTest, AFramesBlocksGoOnlyOnceItsFenceHasPassed) {
  QVLGFx_RenderSync_c cpuSync;
  EXPECT_EQ(cpuSync.IssueFence(), 0u);
  EXPECT_FALSE(cpuSync.IsPending(0));
  // Even a number that was not issued counts as passed, so waiting on this sync cannot stall.
  EXPECT_FALSE(cpuSync.IsPending(7));

  PendingSync sync;
  QVLGFx_Simple_Mesh_Cache_c cache(sync);
  ASSERT_TRUE(cache.SetParams(QVLGFx_Simple_Mesh_Cache_c::kRendererParams));
  Primitive mesh;
  mesh.AppendVertex({0, 0, 0, 0, 0});
  mesh.indices = {0, 0, 0};
  ASSERT_NE(cache.PreparePrimitive(mesh), nullptr);
  // Set only now because the two need each other: the cache takes the sync when it is built.
  sync.cache = &cache;
  const std::uint64_t before = sync.issued;
  cache.EndFrame();
  EXPECT_EQ(sync.issued, before + 1);
  // EndFrame issued one fence and waited for that very one, and the block was freed only after the
  // wait.
  EXPECT_EQ(sync.passed, sync.issued);
  EXPECT_EQ(sync.itemsWhileWaiting, 1u) << "the block is held while its fence is pending";
  EXPECT_EQ(cache.GetItemCount(), 0u);
}

}  // namespace
}  // namespace qvl
