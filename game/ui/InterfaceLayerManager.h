// InterfaceLayerManager_c: every UI interface on screen, each with a layer
// number, drawn once a frame in layer order. The larger (unsigned) layer is
// drawn first, further back, so -1 and -11 lie behind everything; among
// equal layers the one registered last is drawn last, in front. Each entry
// holds one reference on its interface, released by handle on removal.
// Nodes come from blocks of 64 so that registering a screen allocates only
// its list element.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace qvl {
class QVLScaleformInterface_c;
}

class InterfaceLayerManager_c {
 public:
  struct LayerNode_s {
    std::uint32_t layer = 0;
    std::uint32_t handle = 0;
    qvl::QVLScaleformInterface_c* ui = nullptr;
    LayerNode_s* nextFree = nullptr;
  };
  static constexpr std::uint32_t kBlockNodes = 64;

  InterfaceLayerManager_c();
  ~InterfaceLayerManager_c();
  InterfaceLayerManager_c(const InterfaceLayerManager_c&) = delete;
  InterfaceLayerManager_c& operator=(const InterfaceLayerManager_c&) = delete;

  // Registers the handle at the layer, with a reference on its interface
  // (none when the handle is not live). An earlier entry of the handle stays.
  void SetLayer(std::uint32_t handle, std::uint32_t layer);
  // Removes the first entry of the handle, releasing its reference.
  void RemoveInterface(std::uint32_t handle);
  // Draws every entry's interface, back to front.
  void DrawAll();
  // Removes every entry.
  void Clear();

  // The handles in draw order, and the layers beside them.
  std::vector<std::uint32_t> GetDrawOrder() const;
  std::size_t GetBlockCount() const { return m_blocks.size(); }
  // Nodes in use in the block, and the most that ever were at once.
  std::uint32_t GetBlockUse(std::size_t block) const;
  std::uint32_t GetBlockPeak(std::size_t block) const { return m_blocks[block]->peak; }

 private:
  struct Block_s {
    LayerNode_s nodes[kBlockNodes];
    LayerNode_s* freeHead = nullptr;
    std::uint32_t freeCount = 0;
    std::uint32_t peak = 0;
  };
  LayerNode_s* TakeNode();
  void ReturnNode(LayerNode_s* node);
  void ReleaseEntry(LayerNode_s* node);

  std::list<LayerNode_s*> m_drawList;
  std::vector<std::unique_ptr<Block_s>> m_blocks;
};

// The manager, made on first use.
InterfaceLayerManager_c* getInterfaceLayerManager();
// Clears and deletes the manager; the game scene's teardown calls it, and
// the UI system's shutdown comes after.
void destroyInterfaceLayerManager();
