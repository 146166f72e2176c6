// GenBlockStore: the generator blocks loaded for the level generator (rooms,
// corridors, cover pieces), each an encounter it owns. The match manager owns
// one from its onAdd on.
#pragma once

#include <vector>

class Encounter;

class GenBlockStore {
 public:
  GenBlockStore() = default;
  ~GenBlockStore();
  GenBlockStore(const GenBlockStore&) = delete;
  GenBlockStore& operator=(const GenBlockStore&) = delete;

  const std::vector<Encounter*>& getBlocks() const { return m_blocks; }
  // Takes ownership of a block; null is ignored.
  void addBlock(Encounter* block);
  void clear();

 private:
  std::vector<Encounter*> m_blocks;
};
