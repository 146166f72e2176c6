/*
 * Turns a file of nested node records into a tree, loads the meshes its nodes name and hands both
 * to a renderable. Load reads the bytes, Parse builds the tree through the recursive readNode, and
 * LoadMeshes flattens the mesh references into one list, parent before children. AddToRenderable
 * later walks the tree in that same order and matches nodes to meshes by counting alone, so the
 * two walks must visit and count nodes alike.
 */
#include "engine/graphics/NodeHierarchy.h"

#include <cstring>

#include "engine/animation/KitContainerFile.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/string/Paths.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderableComponent.h"

namespace qvl {

namespace {

// Little-endian reads over the file's bytes; every read is checked against
// what is left.
class NodeReader {
 public:
  NodeReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_left(size) {}

  std::size_t Left() const { return m_left; }

  // Builds the value from single bytes, so the result depends neither on the machine's byte order
  // nor on the alignment of the data.
  bool ReadU32(std::uint32_t& value) {
    if (m_left < 4) return false;
    value = static_cast<std::uint32_t>(m_bytes[0]) | static_cast<std::uint32_t>(m_bytes[1]) << 8 |
            static_cast<std::uint32_t>(m_bytes[2]) << 16 | static_cast<std::uint32_t>(m_bytes[3]) << 24;
    Skip(4);
    return true;
  }

  bool ReadFloat(float& value) {
    std::uint32_t bits = 0;
    if (!ReadU32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }

  // Makes no check itself: the caller must compare count with Left first. The text points into the
  // file's buffer and has no terminating zero.
  const char* Take(std::size_t count) {
    const char* at = reinterpret_cast<const char*>(m_bytes);
    Skip(count);
    return at;
  }

 private:
  void Skip(std::size_t count) {
    m_bytes += count;
    m_left -= count;
  }

  const std::uint8_t* m_bytes;
  std::size_t m_left;
};

// The reader is shared by the whole recursion and moves on through the bytes, so children are read
// right where their parent's record ends. A failure at any level returns null all the way up,
// which frees the nodes built so far and keeps the deepest reason.
std::unique_ptr<NodeHierarchy_c::Node_s> readNode(NodeReader& reader, int depth,
                                                  const char*& reason) {
  // The root is read at depth 1, so 64 levels are accepted and a node on level 65 is refused.
  if (depth > NodeHierarchy_c::kMaxDepth) {
    reason = "nodes nested too deeply";
    return nullptr;
  }
  auto node = std::make_unique<NodeHierarchy_c::Node_s>();
  std::uint32_t hash = 0, nameLength = 0;
  if (!reader.ReadU32(hash) || !reader.ReadU32(nameLength)) {
    reason = "truncated node";
    return nullptr;
  }
  node->name = HashedName_c::FromHash(hash);
  if (nameLength > reader.Left()) {
    reason = "mesh name length beyond the data";
    return nullptr;
  }
  if (nameLength > 0) {
    node->meshName.Assign(reader.Take(nameLength), static_cast<std::int32_t>(nameLength));
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (!reader.ReadFloat(node->matrix.m[row][column])) {
        reason = "truncated node";
        return nullptr;
      }
    }
    node->matrix.m[row][3] = row == 3 ? 1.0f : 0.0f;
  }
  std::uint32_t childCount = 0;
  if (!reader.ReadU32(childCount)) {
    reason = "truncated node";
    return nullptr;
  }
  // Each child needs at least kNodeBytes: 4 + 4 + 48 + 4 = 60. With 150 bytes left, 150 / 60
  // allows two children and a count of three is refused. Testing this before the reserve keeps a
  // bad count from asking for a huge allocation.
  if (childCount > reader.Left() / NodeHierarchy_c::kNodeBytes) {
    reason = "child count beyond the data";
    return nullptr;
  }
  node->children.reserve(childCount);
  for (std::uint32_t i = 0; i < childCount; ++i) {
    std::unique_ptr<NodeHierarchy_c::Node_s> child = readNode(reader, depth + 1, reason);
    if (!child) return nullptr;
    node->children.push_back(std::move(child));
  }
  return node;
}

// The folder part of the path, or its mount prefix ("memory:") when it
// names no folder, so that the nodes' mesh names are found beside it.
String_c directoryOf(const char* path) {
  String_c directory = getDirectoryPart(path);
  if (!directory.IsEmpty()) return directory;
  const char* colon = std::strrchr(path, ':');
  // For "memory:a.qvlhier" the colon is at position 6, so the first 7 characters, "memory:", are
  // kept.
  return colon ? String_c(path, static_cast<std::int32_t>(colon - path + 1)) : String_c();
}

}  // namespace

NodeHierarchy_c::~NodeHierarchy_c() { ReleaseMeshes(); }

void NodeHierarchy_c::Unload() {
  m_root.reset();
  ReleaseMeshes();
}

void NodeHierarchy_c::ReleaseMeshes() {
  for (Mesh_c* mesh : m_meshes) {
    if (mesh) mesh->Release();
  }
  m_meshes.clear();
}

// The old list is released first, so a second call replaces the entries instead of appending to
// them.
void NodeHierarchy_c::LoadMeshes() {
  ReleaseMeshes();
  if (m_root) LoadNodeMeshes(*m_root);
}

void NodeHierarchy_c::LoadNodeMeshes(const Node_s& node) {
  if (!node.meshName.IsEmpty()) {
    // The two parts are joined as they stand, so the directory has to bring its own separator or
    // colon at the end.
    const String_c path = m_directory + node.meshName;
    ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
    // A failed load still adds its null entry, because skipping it would shift every later mesh to
    // the wrong node.
    m_meshes.push_back(resources ? resources->LoadMesh(path.Data()) : nullptr);
  }
  for (const std::unique_ptr<Node_s>& child : node.children) LoadNodeMeshes(*child);
}

void NodeHierarchy_c::AddToRenderable(RenderableComponent_c* renderable) const {
  if (!renderable || !m_root) return;
  std::size_t meshIndex = 0;
  AddNodeToRenderable(*renderable, *m_root, getRootNodeName(), meshIndex);
}

void NodeHierarchy_c::AddNodeToRenderable(RenderableComponent_c& renderable, const Node_s& node,
                                          const HashedName_c& parent,
                                          std::size_t& meshIndex) const {
  renderable.AddNodeTransform(node.name, parent);
  // The items added next follow this node's transform.
  renderable.SetRootNode(node.name);
  if (!node.meshName.IsEmpty()) {
    const Mesh_c* mesh = meshIndex < m_meshes.size() ? m_meshes[meshIndex] : nullptr;
    // Counts every node with a mesh name, even if its mesh is null. For a list of mesh, null,
    // mesh, the third named node must still find entry 2.
    ++meshIndex;
    if (mesh) {
      renderable.AddDrawItems(mesh->GetDrawItems(), false, RenderableComponent_c::kLodBits);
    }
  }
  for (const std::unique_ptr<Node_s>& child : node.children) {
    AddNodeToRenderable(renderable, *child, node.name, meshIndex);
  }
}

std::unique_ptr<NodeHierarchy_c::Node_s> NodeHierarchy_c::Parse(const void* bytes, std::size_t size,
                                                                const char*& reason) {
  NodeReader reader(static_cast<const std::uint8_t*>(bytes), size);
  return readNode(reader, 1, reason);
}

// Unloads before reading, so a failed load leaves the hierarchy without tree and meshes rather
// than with the old ones.
bool NodeHierarchy_c::Load(const char* path) {
  Unload();
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* buffer = nullptr;
  const std::int64_t size = mounts ? mounts->ReadFile(path, &buffer, true) : -1;
  const char* reason = "missing or empty file";
  std::unique_ptr<Node_s> root;
  if (size > 0) root = Parse(buffer, static_cast<std::size_t>(size), reason);
  delete[] buffer;
  if (!root) {
    logKitLoadFailure(path, reason);
    return false;
  }
  m_root = std::move(root);
  m_directory = directoryOf(path);
  // Needs both m_root and m_directory, which is why it comes after them.
  LoadMeshes();
  return true;
}

}  // namespace qvl
