/*
 * Tests the parsers for node hierarchies and their animations, then the objects that use the
 * parsed data. Hand-built byte strings go to the two Parse functions, first well formed and then
 * with one defect at a time. Hierarchies loaded through the mount manager are added to a
 * renderable, and the node transforms and draw items that appear are checked. An animator then
 * plays tracks that find their transforms by name hash. The fixtures work on shared pools and
 * mounts, so they register pools before adding components and unmount their file systems before
 * those members are destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NodeAnimator.h"
#include "engine/animation/NodeHierarchyAnimation.h"
#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/NodeHierarchy.h"
#include "engine/graphics/RenderableComponent.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tools/vorsk-mesh/HierWriter.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace qvl {
namespace {

// Little-endian bytes of the two file formats.
struct Bytes {
  std::string data;
  // Pushes the low byte first whatever the host's byte order: 10 becomes 0A 00 00 00. Returning
  // the object lets calls be chained in file order.
  Bytes& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    std::uint32_t v;
    // Copies the bit pattern; a cast would convert the value, turning 0.5 into 0.
    std::memcpy(&v, &f, 4);
    return u32(v);
  }
  // A string is its 32-bit length followed by the characters, with no terminator. An empty string
  // is therefore four zero bytes.
  Bytes& text(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    data += s;
    return *this;
  }
};

std::uint32_t hashOf(const char* name) { return HashedName_c(name).Hash(); }

// A track of keys whose rotation x and translation x are the frame number
// plus the track's offset.
void appendTrack(Bytes& b, const char* node, int keys, float offset) {
  // A track starts with the node's name hash and its key count, 8 bytes together.
  b.u32(hashOf(node)).u32(static_cast<std::uint32_t>(keys));
  for (int k = 0; k < keys; ++k) {
    // Seven floats make a key of 28 bytes: rotation x, y, z, w, then translation x, y, z. With
    // offset 100, key 3 has rotation (103, 0, 0, 1) and translation (103, 2, 3).
    b.f32(offset + k).f32(0).f32(0).f32(1).f32(offset + k).f32(2).f32(3);
  }
}

// A node record without children; the caller appends the child count.
void appendNode(Bytes& b, const char* name, const std::string& mesh) {
  b.u32(hashOf(name)).text(mesh);
  // The matrix is stored as four rows of three floats, numbered 0 to 11 here so that a misplaced
  // element shows up by its value.
  for (int i = 0; i < 12; ++i) b.f32(static_cast<float>(i));
}

TEST(NodeHierarchyAnimationTest, ReadsTracksAndRefusesBadCounts) {
  Bytes good;
  // The file head is the frame count, then the track count.
  good.u32(10).u32(2);
  appendTrack(good, "Lid", 10, 0.0f);
  // Two keys more than the 10 frames: a longer track is accepted and keeps its 12 keys, while a
  // track shorter than the frame count is refused below.
  appendTrack(good, "Base", 12, 100.0f);
  NodeAnimationData_s data;
  const char* reason = nullptr;
  ASSERT_TRUE(NodeHierarchyAnimation_c::Parse(good.data.data(), good.data.size(), data, reason));
  EXPECT_EQ(data.frameCount, 10);
  ASSERT_EQ(data.tracks.size(), 2u);
  EXPECT_EQ(data.tracks[1].name.Hash(), hashOf("Base"));
  ASSERT_EQ(data.tracks[1].keys.size(), 12u);
  EXPECT_FLOAT_EQ(data.tracks[1].keys[3].rotation.x, 103.0f);
  EXPECT_FLOAT_EQ(data.tracks[1].keys[3].translation.z, 3.0f);

  struct Case {
    const char* what;
    std::string bytes;
  };
  Bytes noFrames, manyTracks, manyKeys, shortTrack, cut;
  noFrames.u32(0).u32(0);
  manyTracks.u32(1).u32(1000);
  // At 28 bytes a key this count asks for about 7 GB, more than 32 bits can express, so it has to
  // be refused by comparing it with the bytes that remain, not by trying to read them.
  manyKeys.u32(1).u32(1).u32(hashOf("Lid")).u32(0x10000000);
  shortTrack.u32(10).u32(1);
  // Nine keys for ten frames would leave frame 9 without a key.
  appendTrack(shortTrack, "Lid", 9, 0.0f);
  // One byte less than the good file, so only the last float of the last key is incomplete.
  cut.data = good.data.substr(0, good.data.size() - 1);
  const Case cases[] = {{"empty", ""},
                        {"no frames", noFrames.data},
                        {"tracks beyond the data", manyTracks.data},
                        {"keys beyond the data", manyKeys.data},
                        {"fewer keys than frames", shortTrack.data},
                        {"cut short", cut.data}};
  for (const Case& c : cases) {
    // Cleared for each case, so a reason left by the case before cannot satisfy the check below.
    reason = nullptr;
    EXPECT_FALSE(NodeHierarchyAnimation_c::Parse(c.bytes.data(), c.bytes.size(), data, reason))
        << c.what;
    EXPECT_NE(reason, nullptr) << c.what;
  }
}

// Node hierarchies on the null device: the crate fixture of vorsk-mesh on
// disk and hierarchies written here in memory, mounted under "crate/" and
// "ram/", placed on an object with a transform and a renderable.
class NodeHierarchyTest : public testing::Test {
 protected:
  void SetUp() override {
    // The component system made in here has to exist before the object gets its components.
    systems = std::make_unique<NullGraphics>();
    MountManager_c* mounts = MountManager_c::Create();
    mounts->Mount("crate/", &disk, true);
    mounts->Mount("ram/", &ram, false);
    object = std::make_unique<Object_c>();
    transform = static_cast<TransformComponent_c*>(
        object->AddComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
    renderable = static_cast<RenderableComponent_c*>(
        object->AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    object->InitialiseComponents();
  }
  void TearDown() override {
    // Order matters: the object's components go back while the component system is still up. The
    // file systems are members that die after TearDown, so the mount manager must drop its
    // pointers to them here.
    object.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&disk);
    MountManager_c::GetInstance()->RemoveFileSystem(&ram);
    systems.reset();
  }
  void WriteToRam(const char* name, const std::string& bytes) {
    // The name carries no mount prefix because it goes straight to the file system; loading it
    // again goes through "ram/". The stream is destroyed on return, before a test opens the file
    // for reading.
    std::unique_ptr<Stream_c> out(ram.OpenWrite(name, false, 0));
    out->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }

  std::unique_ptr<NullGraphics> systems;
  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/hier"};
  RamFileSystem_c ram;
  std::unique_ptr<Object_c> object;
  TransformComponent_c* transform = nullptr;
  RenderableComponent_c* renderable = nullptr;
};

TEST_F(NodeHierarchyTest, EachNodeGetsATransformAndItsOwnMeshsItems) {
  NodeHierarchy_c crate;
  ASSERT_TRUE(crate.Load("crate/crate.qvlhier"));
  EXPECT_STREQ(crate.GetDirectory().Data(), "crate/");
  // Parent before children: the body, the lid, the handle.
  ASSERT_EQ(crate.GetMeshes().size(), 3u);
  for (const Mesh_c* mesh : crate.GetMeshes()) {
    ASSERT_NE(mesh, nullptr);
  }
  EXPECT_STREQ(crate.GetMeshes()[1]->GetName().Text(), "crate/crate_lid.qvlmesh");

  // The renderable may already have node transforms of its own, so the test measures the growth
  // and not the total.
  const std::int32_t mapped = renderable->GetNodeTransformCount();
  crate.AddToRenderable(renderable);
  EXPECT_EQ(renderable->GetNodeTransformCount(), mapped + 3);
  const char* nodes[] = {"Crate", "Lid", "Handle"};
  TransformComponent_c* body = renderable->FindNodeTransform(HashedName_c("Crate"), false);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetParent(), transform);
  const Vector_c<DrawItem_c>& items = renderable->GetDrawItems();
  // Each mesh brings its item and its shadow copy.
  ASSERT_EQ(items.Count(), 6);
  for (int m = 0; m < 3; ++m) {
    TransformComponent_c* node = renderable->FindNodeTransform(HashedName_c(nodes[m]), false);
    ASSERT_NE(node, nullptr) << nodes[m];
    // The body hangs from the object's own transform, and the lid and the handle are both children
    // of the body. The handle is not a child of the lid.
    EXPECT_EQ(node->GetParent(), m == 0 ? transform : body) << nodes[m];
    int bound = 0;
    for (const DrawItem_c& item : items) {
      // The index buffer tells which mesh an item came from, so the check does not depend on the
      // order of the items.
      if (item.indexBuffer != crate.GetMeshes()[m]->GetIndexBuffer()) continue;
      EXPECT_EQ(item.transform, node) << nodes[m];
      // The masked flags must equal the whole mask; having some of the bits set is not enough.
      EXPECT_EQ(item.flags & RenderableComponent_c::kLodBits, RenderableComponent_c::kLodBits);
      ++bound;
    }
    EXPECT_EQ(bound, 2) << nodes[m];
  }

  Mesh_c* lid = crate.GetMeshes()[1];
  // Unload must give back exactly one reference. The mesh is read again after Unload, which relies
  // on another holder keeping it alive.
  const std::int32_t references = lid->GetRefCount();
  crate.Unload();
  EXPECT_EQ(crate.GetRoot(), nullptr);
  EXPECT_TRUE(crate.GetMeshes().empty());
  EXPECT_EQ(lid->GetRefCount(), references - 1);
}

// The crate's animation, played on the object the hierarchy was given to,
// moves the node transforms the hierarchy made: at frame 9 the lid has
// turned by 60 degrees about x and the handle has slid back by 0.02.
TEST_F(NodeHierarchyTest, TheModelsAnimationDrivesItsNodeTransforms) {
  // The animator's pool must be registered before AddComponent is asked for its type below.
  systems->components->RegisterPool("NodeAnimator_c", &NodeAnimator_c::Pool_t::Instance(), 1,
                                    true);
  NodeHierarchy_c crate;
  ASSERT_TRUE(crate.Load("crate/crate.qvlhier"));
  crate.AddToRenderable(renderable);
  NodeHierarchyAnimation_c* opening = new NodeHierarchyAnimation_c();
  opening->AddRef();
  ASSERT_TRUE(opening->Load("crate/crate_open.qvlanim"));
  auto* animator = static_cast<NodeAnimator_c*>(
      object->AddComponent(NodeAnimator_c::Pool_t::Instance().GetTypeId()));
  ASSERT_NE(animator, nullptr);
  animator->Play(opening, 1.0f);
  // Playback runs at 30 frames a second. Aiming at 9.5 puts the time in the middle of frame 9, so
  // float rounding cannot tip it into a neighbouring frame.
  animator->Update(9.5f / 30.0f);
  const TransformComponent_c* lid = renderable->FindNodeTransform(HashedName_c("Lid"), false);
  const TransformComponent_c* handle =
      renderable->FindNodeTransform(HashedName_c("Handle"), false);
  ASSERT_NE(lid, nullptr);
  ASSERT_NE(handle, nullptr);
  // A unit quaternion holds the half angle: sin(-30 degrees) is -0.5 and cos(30 degrees) is
  // 0.8660254, which makes a turn of 60 degrees.
  EXPECT_NEAR(lid->GetRotation().x, -0.5f, 1e-6f);
  EXPECT_NEAR(lid->GetRotation().w, 0.8660254f, 1e-6f);
  EXPECT_FLOAT_EQ(lid->GetPosition().y, 0.35f);
  EXPECT_FLOAT_EQ(handle->GetPosition().z, 0.54f);
  // Destroys the animator before the test gives back its own reference to the animation. TearDown
  // then resets an empty pointer, which does nothing.
  object.reset();
  opening->Release();
}

TEST_F(NodeHierarchyTest, AMeshThatDoesNotLoadLeavesANullEntryAndNoItems) {
  vorskmesh::HierNode root;
  root.name = "Stand";
  root.mesh = "missing.qvlmesh";
  // This node names no mesh, so it adds a transform but no entry to the mesh list. That is why one
  // mesh and two transforms are expected.
  vorskmesh::HierNode arm;
  arm.name = "Arm";
  root.children.push_back(arm);
  WriteToRam("stand.qvlhier", vorskmesh::writeHierarchy(root));
  NodeHierarchy_c stand;
  ASSERT_TRUE(stand.Load("ram/stand.qvlhier"));
  ASSERT_EQ(stand.GetMeshes().size(), 1u);
  // The failed mesh keeps its place as a null entry and does not make Load fail, so code walking
  // GetMeshes has to test for null.
  EXPECT_EQ(stand.GetMeshes()[0], nullptr);
  const std::int32_t mapped = renderable->GetNodeTransformCount();
  stand.AddToRenderable(renderable);
  EXPECT_EQ(renderable->GetNodeTransformCount(), mapped + 2);
  EXPECT_EQ(renderable->GetDrawItems().Count(), 0);
  // A missing hierarchy file, unlike a missing mesh, does make Load fail.
  EXPECT_FALSE(stand.Load("ram/absent.qvlhier"));
}

// A hierarchy named by a mount prefix alone finds its meshes under that
// prefix.
TEST_F(NodeHierarchyTest, APathWithoutFolderFindsItsMeshesUnderItsMountPrefix) {
  // The same file system gets a second prefix that ends in a colon and not a slash. The directory
  // must then be cut after the colon, giving "mem:" and not an empty string.
  MountManager_c::GetInstance()->Mount("mem:", &ram, true);
  vorskmesh::HierNode root;
  root.name = "Stand";
  root.mesh = "leg.qvlmesh";
  WriteToRam("stand.qvlhier", vorskmesh::writeHierarchy(root));
  WriteToRam("leg.qvlmesh", vorskmesh::writeMesh(vorskmesh::makeBox(0.1f, 1, 0.1f, "leg")));
  WriteToRam("leg.qvlmtl", vorskmesh::writeMaterials({"leg"}));
  NodeHierarchy_c stand;
  ASSERT_TRUE(stand.Load("mem:stand.qvlhier"));
  EXPECT_STREQ(stand.GetDirectory().Data(), "mem:");
  ASSERT_EQ(stand.GetMeshes().size(), 1u);
  ASSERT_NE(stand.GetMeshes()[0], nullptr);
  EXPECT_STREQ(stand.GetMeshes()[0]->GetName().Text(), "mem:leg.qvlmesh");
}

TEST_F(NodeHierarchyTest, ReadsTheTreeAndRefusesBadRecords) {
  Bytes good;
  appendNode(good, "Root", "base.qvlmesh");
  // The child count follows the node's record and the children follow the count, depth first. Both
  // children here end with a count of 0.
  good.u32(2);
  appendNode(good, "Lid", "lid.qvlmesh");
  good.u32(0);
  appendNode(good, "Hinge", "");
  good.u32(0);
  const char* reason = nullptr;
  std::unique_ptr<NodeHierarchy_c::Node_s> root =
      NodeHierarchy_c::Parse(good.data.data(), good.data.size(), reason);
  ASSERT_NE(root, nullptr) << reason;
  EXPECT_EQ(root->name.Hash(), hashOf("Root"));
  EXPECT_STREQ(root->meshName.Data(), "base.qvlmesh");
  // Float 11 is the last of the fourth row. The file has no fourth column, so Parse fills it with
  // 0, 0, 0, 1; reading sixteen floats in a row would put 3 into m[0][3].
  EXPECT_FLOAT_EQ(root->matrix.m[3][2], 11.0f);
  EXPECT_FLOAT_EQ(root->matrix.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(root->matrix.m[0][3], 0.0f);
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[1]->name.Hash(), hashOf("Hinge"));
  EXPECT_TRUE(root->children[1]->meshName.IsEmpty());

  Bytes deep, wide, longName;
  // The loop runs from 0 to kMaxDepth inclusive and so nests kMaxDepth + 1 nodes. The last one has
  // a count of 0, which leaves the depth as the only fault in the data.
  for (int depth = 0; depth <= NodeHierarchy_c::kMaxDepth; ++depth) {
    appendNode(deep, "Link", "");
    deep.u32(depth == NodeHierarchy_c::kMaxDepth ? 0 : 1);
  }
  appendNode(wide, "Root", "");
  // Promises two children and supplies one.
  wide.u32(2);
  appendNode(wide, "Only", "");
  wide.u32(0);
  // The name claims 1000 bytes and five follow.
  longName.u32(hashOf("Root")).u32(1000).data += "short";
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {{"empty", ""},
                     {"nested too deeply", deep.data},
                     {"more children than the data holds", wide.data},
                     {"mesh name beyond the data", longName.data},
                     {"cut short", good.data.substr(0, good.data.size() - 2)}};
  for (const Case& c : cases) {
    reason = nullptr;
    EXPECT_EQ(NodeHierarchy_c::Parse(c.bytes.data(), c.bytes.size(), reason), nullptr) << c.what;
    EXPECT_NE(reason, nullptr) << c.what;
  }
}

class NodeAnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    m_components = new ComponentSystem_c();
    // Both pools are registered before the object asks for components of their types.
    m_components->RegisterPool("TransformComponent_c", &TransformComponent_c::Pool_t::Instance(),
                               16, false);
    m_components->RegisterPool("NodeAnimator_c", &NodeAnimator_c::Pool_t::Instance(), 1, true);
    MountManager_c::Create()->Mount("nodes:", &m_files, false);
    Bytes file;
    file.u32(10).u32(3);
    appendTrack(file, "Lid", 10, 0.0f);
    // No transform on the object has this name. The track sits between the other two so that
    // matching by position would show: Base would then receive values from 50 up and not from 100.
    appendTrack(file, "Missing", 10, 50.0f);
    appendTrack(file, "Base", 10, 100.0f);
    std::unique_ptr<Stream_c> out(m_files.OpenWrite("open.qvlanim", false, 0));
    out->Write(file.data.data(), static_cast<std::int32_t>(file.data.size()));
    // Closes the stream before Load opens the same file.
    out.reset();
    m_animation = new NodeHierarchyAnimation_c();
    // A new animation starts with no references; this one belongs to the fixture until TearDown.
    // Taking it before the first assertion means TearDown can release it even when SetUp stops
    // early.
    m_animation->AddRef();
    ASSERT_TRUE(m_animation->Load("nodes:open.qvlanim"));
    const int transformType = TransformComponent_c::Pool_t::Instance().GetTypeId();
    // The component id is the name hash, the same value the tracks carry, and this is how the
    // animator finds the transform for a track.
    m_lid = static_cast<TransformComponent_c*>(
        m_object.AddComponentWithId(transformType, static_cast<std::int32_t>(hashOf("Lid"))));
    m_base = static_cast<TransformComponent_c*>(
        m_object.AddComponentWithId(transformType, static_cast<std::int32_t>(hashOf("Base"))));
    m_animator = static_cast<NodeAnimator_c*>(
        m_object.AddComponent(NodeAnimator_c::Pool_t::Instance().GetTypeId()));
    ASSERT_NE(m_lid, nullptr);
    ASSERT_NE(m_base, nullptr);
    ASSERT_NE(m_animator, nullptr);
  }
  void TearDown() override {
    // The object is a member and outlives TearDown, so its components are destroyed by hand while
    // the component system still exists.
    m_object.DestroyComponents();
    m_animation->Release();
    m_components->Shutdown();
    delete m_components;
    MountManager_c::GetInstance()->RemoveFileSystem(&m_files);
  }

  RamFileSystem_c m_files;
  ComponentSystem_c* m_components = nullptr;
  NodeHierarchyAnimation_c* m_animation = nullptr;
  Object_c m_object;
  TransformComponent_c* m_lid = nullptr;
  TransformComponent_c* m_base = nullptr;
  NodeAnimator_c* m_animator = nullptr;
};

TEST_F(NodeAnimatorTest, StepsWholeFramesAndWrapsBothWays) {
  m_animator->Play(m_animation, 1.0f);
  // One reference is the fixture's and the other was taken by Play.
  EXPECT_EQ(m_animation->GetRefCount(), 2);
  m_animator->Update(0.1f);
  EXPECT_NEAR(m_animator->GetTime(), 3.0f, 1e-5f);
  // From 9.5, three more frames wrap to 2.5: frame 2's keys, not blended.
  m_animator->Play(m_animation, 1.0f);
  // 9.5 + 3 = 12.5, less the 10 frames of the animation, is 2.5. Blending would give the lid an x
  // of 2.5; taking the whole frame gives 2, and 102 for the base.
  m_animator->Update(9.5f / 30.0f);
  EXPECT_NEAR(m_animator->GetTime(), 9.5f, 1e-4f);
  m_animator->Update(0.1f);
  EXPECT_NEAR(m_animator->GetTime(), 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(m_lid->GetRotation().x, 2.0f);
  EXPECT_FLOAT_EQ(m_lid->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(m_base->GetPosition().x, 102.0f);
  EXPECT_FLOAT_EQ(m_base->GetPosition().y, 2.0f);
  // Backwards from frame 0 by 3 frames gives 7, not a negative frame.
  m_animator->Play(m_animation, -1.0f);
  // 0 - 3 = -3, and adding the 10 frames gives 7.
  m_animator->Update(0.1f);
  EXPECT_NEAR(m_animator->GetTime(), 7.0f, 1e-4f);
  EXPECT_FLOAT_EQ(m_lid->GetPosition().x, 7.0f);
}

TEST_F(NodeAnimatorTest, PlayingAgainRestartsAndThePoolRunsEnabledAnimators) {
  m_animator->Play(m_animation, 1.0f);
  m_animator->Update(0.1f);
  // Playing the same animation again sets the time back to 0 and must not pile up references: the
  // count stays at 2.
  m_animator->Play(m_animation, 2.0f);
  EXPECT_FLOAT_EQ(m_animator->GetTime(), 0.0f);
  EXPECT_EQ(m_animation->GetRefCount(), 2);
  // Goes through the pool and not the animator: 0.1 s at 30 frames a second and speed 2 is 6
  // frames.
  NodeAnimator_c::Pool_t::Instance().Update(0.1f);
  EXPECT_NEAR(m_animator->GetTime(), 6.0f, 1e-4f);
  EXPECT_FLOAT_EQ(m_lid->GetPosition().x, 6.0f);
  // A disabled animator is passed over by the pool, so its time stays at 6.
  m_animator->SetEnabled(false);
  NodeAnimator_c::Pool_t::Instance().Update(0.1f);
  EXPECT_NEAR(m_animator->GetTime(), 6.0f, 1e-4f);
  // Playing null is how an animator lets go of its animation; the fixture's reference remains.
  m_animator->Play(nullptr, 1.0f);
  EXPECT_EQ(m_animation->GetRefCount(), 1);
}

}  // namespace
}  // namespace qvl
