// LevelGenerator: builds skirmish and multiplayer levels from generator
// blocks. It keeps the source encounters it was given for the current level;
// clearing a match drops them.
#pragma once

#include <vector>

class Encounter;
class Trigger;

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

  // Adds the named units to the match's current world beside its walls, the
  // first team1Count for side 1 and the rest for side 2, each hidden from
  // the units of the other sides (LevelGeneratorSpawn.cpp). With both zones,
  // side 1 takes the walls lying in zone A and side 2 those in zone B.
  void spawnInWorld(float minDist, const std::vector<const char*>& names, int team1Count,
                    const Trigger* zoneA, const Trigger* zoneB);

 private:
  std::vector<Encounter*> m_sources;
};
