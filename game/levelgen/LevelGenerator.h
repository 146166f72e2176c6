// LevelGenerator: builds skirmish and multiplayer levels out of generator
// blocks. It keeps every loaded block for the life of the match manager and
// the encounters the blocks came from until the match is cleared. A fill
// places one fitting block into a corner of an area, leaves a random
// corridor beside it, and fills the two rectangles left over the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class Encounter;
class GenBlock;
class Trigger;

// The arguments a fill keeps through its recursion.
struct FillSettings {
  float minGap = 0.0f;   // smallest corridor, and the margin a block needs to fit
  float maxGap = 0.0f;   // largest corridor
  float minSide = 0.0f;  // smallest area side worth filling
  // -1 random, else 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  std::int32_t corner = -1;
  bool plainRooms = false;  // stamp empty room frames of the blocks' sizes
  bool copyPlans = false;   // stamp the blocks' plans too
};

class LevelGenerator {
 public:
  // A fill nests at most this deep and stamps at most this many blocks; the
  // areas beyond stay empty. Levels of any sensible size stay far below.
  static constexpr int kMaxFillDepth = 256;
  static constexpr int kMaxStampsPerFill = 100000;

  LevelGenerator() = default;
  ~LevelGenerator();
  LevelGenerator(const LevelGenerator&) = delete;
  LevelGenerator& operator=(const LevelGenerator&) = delete;

  // Takes ownership of a block; null is ignored.
  void addBlock(GenBlock* block);
  const std::vector<GenBlock*>& getBlocks() const { return m_blocks; }
  // Keeps a source encounter (owned); null is ignored.
  void addSourceEncounter(Encounter* source);
  const std::vector<Encounter*>& getSourceEncounters() const { return m_sources; }
  // Deletes the kept source encounters; the blocks stay.
  void clearSourceEncounters();

  // Adds the named units to the match's current world beside its walls, the
  // first team1Count for side 1 and the rest for side 2, each hidden from
  // the units of the other sides (LevelGeneratorSpawn.cpp). With both zones,
  // side 1 takes the walls lying in zone A and side 2 those in zone B.
  void spawnInWorld(float minDist, const std::vector<const char*>& names, int team1Count,
                    const Trigger* zoneA, const Trigger* zoneB);
  // One step of the recursive fill of the area (see the file comment). The
  // script function "initLevelGen" runs before the outermost step. Draws come
  // from the game generator (integers) and the platform generator (units).
  // True unless the fill reached its depth or block bound.
  bool fillRect(const RectF& area, const FillSettings& settings, int depth, Encounter& encounter);
  // Copies the block's walls, zones and (with copyPlans) plans into the
  // encounter at the offset, renumbering hotspot rooms; in symmetric
  // generation every wall and zone also gets its mirror about the match
  // manager's symmetry line.
  static void stampBlock(const GenBlock& block, float dx, float dy, Encounter& encounter,
                         bool copyPlans);
  // The two rectangles of the area left to fill once a block of size
  // (bw, bh) stands at (px, py) in the corner; `odd` is the split draw's
  // parity. The corridor strips towards the corner belong to neither.
  static std::vector<RectF> splitRest(const RectF& area, std::int32_t corner, bool odd, float px,
                                      float py, float bw, float bh);
  // A new block (the caller owns it) of four plain walls along the
  // rectangle's sides: top, left, right, bottom.
  static GenBlock* makeRoomFrame(float x, float y, float w, float h);

 private:
  std::vector<GenBlock*> m_blocks;
  std::vector<Encounter*> m_sources;
  // The blocks the running fill may still stamp.
  int m_stampsLeft = 0;
};
