// qvl::NodeHierarchy_c: a rigid model made of a tree of named nodes, each
// optionally carrying a mesh, read from a ".qvlhier" file. The file is
// little-endian, without header, one node record and its subtree: uint32
// name hash, uint32 mesh name length n, n bytes of mesh name (none for a
// node without mesh), 12 floats of matrix (rows 0 to 3, three columns),
// uint32 child count, then the children in the same layout. The nodes'
// meshes are named relative to the file's directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/string/HashedName.h"
#include "engine/core/string/String.h"

namespace qvl {

class Mesh_c;
class RenderableComponent_c;

class NodeHierarchy_c : public Resource_c {
 public:
  // Deeper trees are refused, so that reading and freeing them never runs
  // out of stack.
  static constexpr int kMaxDepth = 64;
  // The bytes of a node record without mesh name and children.
  static constexpr std::size_t kNodeBytes = 60;

  struct Node_s {
    // Known by its hash only.
    HashedName_c name;
    // The first three columns from the file, the fourth (0, 0, 0, 1).
    Matrix44_s matrix;
    // Relative to the hierarchy file's directory; empty for none.
    String_c meshName;
    std::vector<std::unique_ptr<Node_s>> children;
  };

  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }

  NodeHierarchy_c() = default;
  ~NodeHierarchy_c() override;

  int GetTypeIndex() const override { return s_typeIndex; }
  // Reads the file through the mount manager, keeps its directory and
  // loads the nodes' meshes. A file that cannot be read, or that Parse
  // refuses, fails the load with one debug-log line.
  bool Load(const char* path) override;
  // Frees the tree and releases the meshes.
  void Unload() override;

  // Finds or loads the mesh of every node that names one, parent before
  // children, into the mesh list: one reference each, a null entry for a
  // mesh that does not load.
  void LoadMeshes();
  // Gives the renderable a transform for every node, under its parent's
  // (the root node under the object's root transform), and each loaded
  // mesh's draw items, bound to its own node's transform.
  void AddToRenderable(RenderableComponent_c* renderable) const;

  // Null until loaded.
  const Node_s* GetRoot() const { return m_root.get(); }
  const String_c& GetDirectory() const { return m_directory; }
  // In the order LoadMeshes found them.
  const std::vector<Mesh_c*>& GetMeshes() const { return m_meshes; }

  // Reads the file's bytes into a tree. Refused, with the reason: records
  // cut short, name lengths and child counts beyond the bytes left, and
  // nesting beyond kMaxDepth.
  static std::unique_ptr<Node_s> Parse(const void* bytes, std::size_t size, const char*& reason);

 private:
  void ReleaseMeshes();
  void LoadNodeMeshes(const Node_s& node);
  // Walks the tree in the order of the mesh list; meshIndex counts the
  // nodes with a mesh name passed so far.
  void AddNodeToRenderable(RenderableComponent_c& renderable, const Node_s& node,
                           const HashedName_c& parent, std::size_t& meshIndex) const;

  std::unique_ptr<Node_s> m_root;
  String_c m_directory;
  std::vector<Mesh_c*> m_meshes;
};

}  // namespace qvl
