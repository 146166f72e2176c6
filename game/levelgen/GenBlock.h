// GenBlock: one prefabricated room of the level generator (walls, zones and
// optional plans), normalised so that its corner lies at the origin. The
// generator mirrors blocks in place between fill steps and stamps copies of
// them into the encounter being generated. The block owns everything it lists.
#pragma once

#include <vector>

class Plan;
class Trigger;
class WallBlock;

class GenBlock {
 public:
  GenBlock() = default;
  ~GenBlock();
  GenBlock(const GenBlock&) = delete;
  GenBlock& operator=(const GenBlock&) = delete;

  // Appends a full-height wall with that rectangle.
  void addWall(float wallX, float wallY, float wallW, float wallH);
  // Mirrors walls, zones and plan waypoints left to right (mirrorX) or top to
  // bottom (mirrorY) within the block's rectangle and toggles the flag.
  void mirrorX();
  void mirrorY();
  // Moves every wall, zone and plan waypoint by (dx, dy); the rectangle stays.
  void translateContents(float dx, float dy);

  std::vector<WallBlock*> walls;
  std::vector<Trigger*> triggers;
  std::vector<Plan*> plans;
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool mirroredY = false;
  bool mirroredX = false;

 private:
  void mirror(bool alongX);
};
