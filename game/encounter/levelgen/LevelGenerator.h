// LevelGenerator: builds skirmish and multiplayer levels from generator
// blocks. It keeps the source encounters it was given for the current level;
// clearing a match drops them.
#pragma once

#include <vector>

class Encounter;

class LevelGenerator {
 public:
  LevelGenerator() = default;
  ~LevelGenerator();
  LevelGenerator(const LevelGenerator&) = delete;
  LevelGenerator& operator=(const LevelGenerator&) = delete;

  // Keeps a source encounter (owned); null is ignored.
  void addSourceEncounter(Encounter* source);
  const std::vector<Encounter*>& getSourceEncounters() const { return m_sources; }
  // Deletes the kept source encounters.
  void clearSourceEncounters();

 private:
  std::vector<Encounter*> m_sources;
};
