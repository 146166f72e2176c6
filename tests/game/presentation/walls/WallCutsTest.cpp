/*
 * Tests how placed wall meshes are sliced when a wall is cut, and how the cap on the cut end is
 * animated. The fixture writes generated panel meshes into a RAM file system and mounts it before
 * the walls effect brings up the renderer. Slicing is judged by comparing the world extents of the
 * pieces before and after a shortened wall is handed over. The playback clock is shared with the
 * effects, so a test sets it before the hand-off or update that depends on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/GameObject.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/walls/WallEndCapEffect.h"
#include "game/presentation/walls/WallRecords.h"
#include "game/presentation/walls/WallRenderer.h"
#include "game/presentation/walls/WallsEffect.h"
#include "tests/game/presentation/EffectTestSupport.h"
#include "tools/vorsk-mesh/WallPanels.h"

namespace {

WallRenderRecord record(const WallRect_s& current, const WallRect_s& whole, float cutTime) {
  // The whole wall fills both parent and uncut, so a record with current equal to whole describes
  // a wall that was never cut.
  WallRenderRecord r{};
  const std::int32_t now[4] = {current.minX, current.maxX, current.minY, current.maxY};
  const std::int32_t all[4] = {whole.minX, whole.maxX, whole.minY, whole.maxY};
  for (int i = 0; i < 4; ++i) {
    r.box[i] = now[i];
    r.parent[i] = r.uncut[i] = all[i];
  }
  r.heightClass = current.heightClass;
  r.parentHeightClass = r.uncutHeightClass = whole.heightClass;
  // cutTimeBits holds the float's bit pattern, so the bytes are copied; a plain assignment would
  // store a converted number instead.
  std::memcpy(&r.cutTimeBits, &cutTime, sizeof cutTime);
  return r;
}

// The wall renderer over the wall-panel meshes vorsk-mesh makes, mounted
// from memory where the renderer looks for them.
class WallCutsTest : public EffectTest {
 protected:
  void SetUp() override {
    qvl::MountManager_c* mounts = qvl::MountManager_c::GetInstance();
    if (!mounts) mounts = qvl::MountManager_c::Create();
    m_files.CreateDirectory("Meshes");
    m_files.CreateDirectory("Meshes/WallPanels");
    for (const vorskmesh::File& file : vorskmesh::wallPanelMeshes()) {
      std::unique_ptr<qvl::Stream_c> out(
          m_files.OpenWrite(("Meshes/WallPanels/" + file.name).c_str(), false, 0));
      ASSERT_NE(out, nullptr);
      out->Write(file.bytes.data(), static_cast<std::int32_t>(file.bytes.size()));
    }
    mounts->Mount("/", &m_files, true);
    EffectTest::SetUp();
    const float white[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    walls = new WallsEffect_c(white);
    walls->AttachRenderable(renderable);
    renderer = WallRenderer_c::GetInstance();
  }
  // The renderer and the records handed over are cleared so that they do not carry over into the
  // next test. The file system is unmounted last, but it must be: the mount manager was given the
  // address of a member that dies with the fixture.
  void TearDown() override {
    delete walls;
    destroyWallRenderer();
    resetWallHandOff();
    EffectTest::TearDown();
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&m_files);
  }
  void handOff(const std::vector<WallRenderRecord>& records, bool initial) {
    publishWallRecords(records.data(), static_cast<int>(records.size()), initial);
    renderer->Update(0.0f);
  }
  // The world x extent of every placed piece's meshes, in piece order.
  std::vector<std::pair<float, float>> extents(const WallItem& item) {
    std::vector<std::pair<float, float>> out;
    for (const PlacedWallPiece& piece : item.pieces) {
      qvl::RenderableComponent_c* r = piece.object->GetRenderable();
      // Bounds are refreshed first, so that a piece sliced since the last call is measured as it
      // now stands.
      r->UpdateWorldBounds();
      out.push_back({r->GetWorldBounds().m_min.x, r->GetWorldBounds().m_max.x});
    }
    return out;
  }

  qvl::RamFileSystem_c m_files;
  WallsEffect_c* walls = nullptr;
  WallRenderer_c* renderer = nullptr;
};

TEST_F(WallCutsTest, TheMeshesLoadAndAreShadowCopiesDrawnIntoTheStencilOnly) {
  const std::vector<WallPieceDef>& defs = renderer->GetPieceDefs();
  for (const WallPieceDef& def : defs) {
    ASSERT_NE(def.lod0, nullptr) << def.name;
    ASSERT_NE(def.lod1, nullptr) << def.name;
    for (const qvl::DrawItem_c& item : def.lod0->GetDrawItems()) {
      // The base must have both 0x20 and 0x4 clear, the other kinds only 0x4.
      if (def.kind == kPieceBase) EXPECT_EQ(item.flags & 0x24u, 0u) << def.name;
      else EXPECT_NE(item.flags & 0x4u, 0x4u) << def.name;
    }
  }
  EXPECT_FLOAT_EQ(defs[24].halfLength, 12.5f) << "the base measures its mesh";
}

TEST_F(WallCutsTest, AWallShortenedAtOneEndSlicesOnlyThePiecesItsNewEndCrosses) {
  const WallRect_s whole{0, 300, 0, 10, 2};
  handOff({record(whole, whole, 0.0f)}, true);
  ASSERT_EQ(renderer->GetItems().size(), 1u);
  const auto before = extents(renderer->GetItems()[0]);

  clock.playbackTime = 3000.0f;
  handOff({record({0, 180, 0, 10, 2}, whole, 2500.0f)}, false);
  ASSERT_EQ(renderer->GetItems().size(), 1u);
  const WallItem& item = renderer->GetItems()[0];
  const auto after = extents(item);
  // The base is sliced at 180, panels wholly beyond it went, those inside
  // are as they were.
  for (const auto& [lo, hi] : after) {
    // The slack allows for overhang: 0.5 past the cut at 180, and 3.5 before the uncut end at 0.
    EXPECT_LE(hi, 180.5f);
    EXPECT_GE(lo, -3.5f);
  }
  int untouched = 0;
  // Extents are matched exactly, without a tolerance, because a piece the cut did not reach must
  // keep the very same bounds.
  for (const auto& e : after)
    for (const auto& b : before)
      if (e == b) ++untouched;
  EXPECT_GT(untouched, 0);
  EXPECT_LT(after.size(), before.size());
  EXPECT_EQ(renderer->GetDebrisCount(), 0) << "paused: no debris";
}

TEST_F(WallCutsTest, ACutWithEqualRectanglesOrANegativeTimeShowsNothing) {
  const WallRect_s whole{0, 300, 0, 10, 2};
  handOff({record(whole, whole, 0.0f)}, true);
  WallItem& item = const_cast<WallItem&>(renderer->GetItems()[0]);
  const auto before = extents(item);
  // Equal rectangles leave nothing to cut away, whatever the time. The second call has a real
  // difference, 300 down to 150, but a negative time.
  renderer->CutItem(whole, whole, item, 100.0f, true, true);
  EXPECT_EQ(extents(item), before);
  renderer->CutItem(whole, {0, 150, 0, 10, 2}, item, -1.0f, true, true);
  EXPECT_EQ(renderer->GetDebrisCount(), 0);
  EXPECT_EQ(effects->GetInstances().Count(), 0);
}

TEST_F(WallCutsTest, TheEndCapDrawsThreePassesAndSinksFromHalfASecond) {
  const std::vector<WallPieceDef>& defs = renderer->GetPieceDefs();
  qvl::VfxHandle_c handle;
  auto* cap = show(new WallEndCapEffect_c(1000.0f), handle);
  qvl::Matrix44_s world;
  clock.playbackTime = 1000.0f;
  ASSERT_TRUE(cap->Setup(defs[18].lod0, world, nullptr));
  const std::size_t lit = cap->GetBodyPasses().size();
  EXPECT_GT(lit, 0u);
  EXPECT_EQ(cap->GetOverlayPasses().size(), lit);
  EXPECT_EQ(cap->GetPlasmaPasses().size(), lit);
  // With the cut at 1000, plasma rises to 1 over the first 500. The sink then lasts 1299.5, from
  // 1500 to 2799.5, and 2149.75 is its midpoint: the height is down to 0.5 and both alphas to 0.5
  // * 0.5 = 0.25.
  const struct {
    float time;
    float overlay, plasma, height;
  } frames[] = {{1000.0f, 1.0f, 0.0f, 1.0f},
                {1250.0f, 1.0f, 0.5f, 1.0f},
                {1500.0f, 1.0f, 1.0f, 1.0f},
                {2149.75f, 0.25f, 0.25f, 0.5f},
                {2799.5f, 0.0f, 0.0f, 0.0f}};
  for (const auto& f : frames) {
    cap->Animate(f.time);
    EXPECT_NEAR(cap->GetOverlayPasses()[0]->GetRenderState().diffuseColour[3], f.overlay, 1e-3f) << f.time;
    EXPECT_NEAR(cap->GetPlasmaPasses()[0]->GetRenderState().diffuseColour[3], f.plasma, 1e-3f) << f.time;
    EXPECT_NEAR(cap->GetTransform()->GetWorldMatrix().m[1][1], f.height, 1e-3f) << f.time;
  }
  // Going back from 2799.5 to 1000 must work: the look follows from the time passed in, not from
  // earlier calls.
  cap->Animate(1000.0f);
  EXPECT_EQ(cap->GetOverlayPasses()[0]->GetRenderState().zCompare, qvl::kCompareModeLessEqual);
  cap->Animate(1600.0f);
  EXPECT_EQ(cap->GetOverlayPasses()[0]->GetRenderState().zCompare, qvl::kCompareModeEqual);

  // A seek back before the cut ends it at its next update.
  clock.playbackTime = 900.0f;
  // Update goes by the shared clock, unlike Animate, which is given its time.
  cap->Update(0.0f);
  EXPECT_TRUE(cap->IsReleased());
}

}  // namespace
