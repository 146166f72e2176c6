/*
 * Owns the encounters passed to addBlock and deletes them in clear, which the destructor also
 * runs.
 */
#include "game/encounter/levelgen/GenBlockStore.h"

#include "game/encounter/Encounter.h"

GenBlockStore::~GenBlockStore() {
  clear();
}

void GenBlockStore::addBlock(Encounter* block) {
  if (block != nullptr) m_blocks.push_back(block);
}

void GenBlockStore::clear() {
  for (Encounter* block : m_blocks) delete block;
  m_blocks.clear();
}
