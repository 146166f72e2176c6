/*
 * Owns the source encounters it is given; clearing or destroying the generator deletes them and
 * empties the list.
 */
#include "game/encounter/levelgen/LevelGenerator.h"

#include "game/encounter/Encounter.h"

LevelGenerator::~LevelGenerator() {
  clearSourceEncounters();
}

void LevelGenerator::addSourceEncounter(Encounter* source) {
  if (source != nullptr) m_sources.push_back(source);
}

void LevelGenerator::clearSourceEncounters() {
  for (Encounter* source : m_sources) delete source;
  m_sources.clear();
}
