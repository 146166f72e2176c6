// Shared set-up of the level generator tests: a match manager with its
// generator, the generator's console entries and "memory:" files.
#pragma once

#include <memory>

#include "engine/files/MountManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/WallBlock.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/levelgen/GenBlock.h"
#include "game/levelgen/LevelGenerator.h"
#include "tests/game/support/MatchTestSupport.h"

class LevelGenTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerLevelGenEntries();
    MatchTest::SetUp();
    qvl::MountManager_c::Create();
  }
  LevelGenerator& generator() { return *manager->getLevelGenerator(); }

  // A block of the size with a plain frame of 8-unit walls; the generator
  // owns it.
  GenBlock& addFramedBlock(float w, float h) {
    GenBlock* block = new GenBlock;
    block->addWall(0, 0, w, 8);
    block->addWall(0, 0, 8, h);
    block->addWall(w - 8, 0, 8, h);
    block->addWall(0, h - 8, w, 8);
    block->w = w;
    block->h = h;
    generator().addBlock(block);
    return *block;
  }
  // The bounding box of the encounter's walls from the first to `count`.
  static RectF boundsOfWalls(const Encounter& encounter, std::size_t from, std::size_t count) {
    const auto& walls = encounter.getWalls().getWalls();
    RectF box = walls[from]->getBox();
    float right = box.right();
    float bottom = box.bottom();
    for (std::size_t i = from; i < from + count; ++i) {
      const RectF& r = walls[i]->getBox();
      box.x = std::min(box.x, r.x);
      box.y = std::min(box.y, r.y);
      right = std::max(right, r.right());
      bottom = std::max(bottom, r.bottom());
    }
    box.width = right - box.x;
    box.height = bottom - box.y;
    return box;
  }
};
