/*
 * Keeps one list of entries sorted from the largest layer to the smallest, so drawing is a plain
 * walk along it. Registering takes a node from a block's free list, fills it and inserts it in
 * place; removal unlinks the node, drops its interface reference and returns it to its block. The
 * list holds bare pointers into the blocks, so a node must leave the list before it is returned.
 */
#include "game/ui/InterfaceLayerManager.h"

#include <algorithm>
#include <functional>

#include "engine/ui/ScaleformSystem.h"

namespace {

InterfaceLayerManager_c* g_manager = nullptr;

}  // namespace

InterfaceLayerManager_c* getInterfaceLayerManager() {
  if (!g_manager) g_manager = new InterfaceLayerManager_c();
  return g_manager;
}

void destroyInterfaceLayerManager() {
  delete g_manager;
  g_manager = nullptr;
}

InterfaceLayerManager_c::InterfaceLayerManager_c() {
  // One block of free nodes from the start.
  ReturnNode(TakeNode());
}

// The references must be released here, while the blocks that hold the nodes still exist.
InterfaceLayerManager_c::~InterfaceLayerManager_c() { Clear(); }

InterfaceLayerManager_c::LayerNode_s* InterfaceLayerManager_c::TakeNode() {
  Block_s* block = nullptr;
  for (const auto& b : m_blocks) {
    if (b->freeHead) {
      block = b.get();
      break;
    }
  }
  if (!block) {
    m_blocks.push_back(std::make_unique<Block_s>());
    block = m_blocks.back().get();
    // Each node is pushed on the head, so a new block hands out nodes[63] first and nodes[0] last.
    for (LayerNode_s& node : block->nodes) {
      node.nextFree = block->freeHead;
      block->freeHead = &node;
    }
    block->freeCount = kBlockNodes;
  }
  LayerNode_s* node = block->freeHead;
  block->freeHead = node->nextFree;
  node->nextFree = nullptr;
  --block->freeCount;
  // With 61 nodes left free, 64 - 61 = 3 are in use; the peak never falls.
  block->peak = std::max(block->peak, kBlockNodes - block->freeCount);
  return node;
}

// A plain < between pointers into different blocks has no specified result, while std::less gives
// a total order. A node that lies in no block is ignored.
void InterfaceLayerManager_c::ReturnNode(LayerNode_s* node) {
  // The block whose storage holds the node, by address range.
  const std::less<const LayerNode_s*> before;
  for (const auto& block : m_blocks) {
    const LayerNode_s* first = block->nodes;
    if (!before(node, first) && before(node, first + kBlockNodes)) {
      *node = LayerNode_s();
      node->nextFree = block->freeHead;
      block->freeHead = node;
      ++block->freeCount;
      return;
    }
  }
}

std::uint32_t InterfaceLayerManager_c::GetBlockUse(std::size_t block) const {
  return kBlockNodes - m_blocks[block]->freeCount;
}

void InterfaceLayerManager_c::SetLayer(std::uint32_t handle, std::uint32_t layer) {
  LayerNode_s* node = TakeNode();
  node->layer = layer;
  node->handle = handle;
  qvl::ScaleformSystem_c* system = qvl::ScaleformSystem_c::GetInstance();
  node->ui = system ? system->GetInterface(handle, true) : nullptr;
  // Stepping past equal layers too puts the entry after them: 4099 added to 4100, 4099, 4098 lands
  // just before 4098.
  auto at = m_drawList.begin();
  while (at != m_drawList.end() && (*at)->layer >= layer) ++at;
  m_drawList.insert(at, node);
}

void InterfaceLayerManager_c::ReleaseEntry(LayerNode_s* node) {
  // The entry's own reference goes, whether or not the UI system still maps
  // the handle; a destroyed interface leaves the map itself.
  if (node->ui) node->ui->Release();
  ReturnNode(node);
}

void InterfaceLayerManager_c::RemoveInterface(std::uint32_t handle) {
  for (auto it = m_drawList.begin(); it != m_drawList.end(); ++it) {
    if ((*it)->handle == handle) {
      LayerNode_s* node = *it;
      m_drawList.erase(it);
      ReleaseEntry(node);
      return;
    }
  }
}

void InterfaceLayerManager_c::DrawAll() {
  for (LayerNode_s* node : m_drawList) {
    // An entry registered without a live interface keeps its place but is skipped.
    if (node->ui) node->ui->Draw();
  }
}

void InterfaceLayerManager_c::Clear() {
  while (!m_drawList.empty()) {
    LayerNode_s* node = m_drawList.front();
    m_drawList.pop_front();
    ReleaseEntry(node);
  }
}

std::vector<std::uint32_t> InterfaceLayerManager_c::GetDrawOrder() const {
  std::vector<std::uint32_t> order;
  for (const LayerNode_s* node : m_drawList) order.push_back(node->handle);
  return order;
}
