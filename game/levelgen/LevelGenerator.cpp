/*
 * Fills an area with copies of prefabricated blocks by recursion. Each fillRect step draws a block
 * that fits, places it near a corner, has stampBlock copy it into the encounter, and recurses into
 * the two rectangles from splitRest plus any holes to refill. The steps share the kept blocks,
 * which are mirrored in place, and one stamp budget that the outermost step resets. Stamping
 * advances counters in the encounter, so room and area numbers depend on the order of the stamps.
 * The order of the random draws likewise decides the level, so moving a draw changes the result
 * for a given seed.
 */
#include "game/levelgen/LevelGenerator.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/levelgen/GenBlock.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/RandomGenerator.h"

namespace {

std::uint32_t integerDraw() {
  return static_cast<std::uint32_t>(Sim::gameRandom().next());
}

float unitDraw() {
  return Platform::getRandom();
}

// The name split at '*' (empty parts kept).
std::vector<std::string> starTokens(const char* name) {
  // At least one part comes back, even for null or an empty name, so callers may read element 0.
  // "a**b" gives "a", "" and "b".
  std::vector<std::string> tokens;
  const char* p = name ? name : "";
  for (;;) {
    const char* star = std::strchr(p, '*');
    if (star == nullptr) {
      tokens.emplace_back(p);
      return tokens;
    }
    tokens.emplace_back(p, star);
    p = star + 1;
  }
}

bool isHotspotName(const char* name) {
  return strcasecmp(starTokens(name)[0].c_str(), "hotspot") == 0;
}

// For a hotspot name (first '*' part "hotspot"): its room number n becomes
// base + n and maxRoom takes n into account; other names are returned as
// they are.
StringTableEntry renumberHotspot(StringTableEntry name, std::int32_t base, std::int32_t& maxRoom) {
  if (!isHotspotName(name)) return name;
  std::vector<std::string> tokens = starTokens(name);
  if (tokens.size() < 3) tokens.resize(3);
  const std::int32_t room = Con::toInt(tokens[2].c_str());
  // maxRoom tracks the number before the base is added, because stampBlock advances the base by
  // it. With base 5, "hotspot*a*2" becomes "hotspot*a*7" and maxRoom is at least 2.
  maxRoom = std::max(maxRoom, room);
  tokens[2] = std::to_string(base + room);
  std::string renamed = tokens[0];
  for (std::size_t i = 1; i < tokens.size(); ++i) renamed += "*" + tokens[i];
  return StringTable::insert(renamed);
}

// The x of a rectangle's mirror about the vertical line x = axis.
float mirroredLeft(float axis, float left, float width) {
  // With axis 100, left 20 and width 30, the right edge lies 50 before the axis, so the mirror
  // starts at 150.
  return axis + (axis - (left + width));
}

}  // namespace

LevelGenerator::~LevelGenerator() {
  clearSourceEncounters();
  for (GenBlock* block : m_blocks) delete block;
}

void LevelGenerator::addBlock(GenBlock* block) {
  if (block != nullptr) m_blocks.push_back(block);
}

void LevelGenerator::addSourceEncounter(Encounter* source) {
  if (source != nullptr) m_sources.push_back(source);
}

void LevelGenerator::clearSourceEncounters() {
  for (Encounter* source : m_sources) delete source;
  m_sources.clear();
}

GenBlock* LevelGenerator::makeRoomFrame(float x, float y, float w, float h) {
  const float t = Con::getFloatVariable("$levelGenStandardWallWidth");
  auto* frame = new GenBlock;
  frame->addWall(x, y, w, t);
  frame->addWall(x, y, t, h);
  frame->addWall(x + (w - t), y, t, h);
  frame->addWall(x, y + (h - t), w, t);
  frame->x = x;
  frame->y = y;
  frame->w = w;
  frame->h = h;
  return frame;
}

void LevelGenerator::stampBlock(const GenBlock& block, float dx, float dy, Encounter& encounter,
                                bool copyPlans) {
  const VorskManager* manager = VorskManager::getInstance();
  const bool symmetric = manager != nullptr && manager->symetricalGen;
  const float axis = manager != nullptr ? manager->symPoint : -1.0f;
  for (const WallBlock* source : block.walls) {
    const RectF& box = source->getBox();
    auto* wall = new WallBlock(source->isLowWall());
    wall->setRect({box.x + dx, box.y + dy, box.width, box.height});
    encounter.getWalls().addWall(wall);
    if (symmetric) {
      const RectF& placed = wall->getBox();
      auto* mirror = new WallBlock(source->isLowWall());
      mirror->setRect(
          {mirroredLeft(axis, placed.x, placed.width), placed.y, placed.width, placed.height});
      encounter.getWalls().addWall(mirror);
    }
  }
  // Shared by zones and plans, so that the base later moves past the highest room number of
  // either.
  std::int32_t maxRoom = 0;
  for (const Trigger* source : block.triggers) {
    const StringTableEntry name =
        renumberHotspot(source->name, encounter.hotspotIndexBase, maxRoom);
    const RectF placed{source->rect.x + dx, source->rect.y + dy, source->rect.width,
                       source->rect.height};
    if (isHotspotName(source->name))
      encounter.addRoom(placed.x, placed.y, placed.width, placed.height);
    auto* trigger = new Trigger(name);
    trigger->rect = placed;
    // The count of blocks stamped so far numbers the area, and the mirror adds 1000: a count of 2
    // gives 2 and 1002.
    if (trigger->area) trigger->areaNumber = encounter.stampedBlockCount;
    encounter.addTrigger(trigger);
    if (symmetric) {
      auto* mirror = new Trigger(source->name);
      mirror->rect = {mirroredLeft(axis, placed.x, placed.width), placed.y, placed.width,
                      placed.height};
      if (mirror->area) mirror->areaNumber = encounter.stampedBlockCount + 1000;
      encounter.addTrigger(mirror);
    }
  }
  if (copyPlans) {
    for (const Plan* source : block.plans) {
      auto* plan = new Plan;
      source->copyInto(*plan);
      plan->name = renumberHotspot(plan->name, encounter.hotspotIndexBase, maxRoom);
      plan->translate(dx, dy);
      encounter.getSplits().push_back(plan);
    }
  }
  encounter.stampedBlockCount += 1;
  // Moves the base past this block's rooms: base 4 with rooms 0 to 2 uses 4 to 6, and the next
  // block starts at 7.
  encounter.hotspotIndexBase += maxRoom + 1;
}

std::vector<RectF> LevelGenerator::splitRest(const RectF& area, std::int32_t corner, bool odd,
                                             float px, float py, float bw, float bh) {
  const float X = area.x;
  const float Y = area.y;
  const float W = area.width;
  const float H = area.height;
  const float AR = X + W;
  const float AB = Y + H;
  const float R = px + bw;
  const float B = py + bh;
  const float T = py;
  // An odd split gives the full width to the strip above or below the block, an even one the full
  // height to the strip beside it. For area (0, 0, 100, 80) and a 30 by 20 block at (5, 5) in
  // corner 0, odd leaves (35, 0, 65, 25) and (0, 25, 100, 55); even leaves (35, 0, 65, 80) and (0,
  // 25, 35, 55).
  switch (corner) {
    case 0:
      if (odd) return {{R, Y, AR - R, B - Y}, {X, B, W, AB - B}};
      return {{R, Y, AR - R, H}, {X, B, R - X, AB - B}};
    case 1:
      if (odd) return {{X, Y, px - X, B - Y}, {X, B, W, AB - B}};
      return {{X, Y, px - X, H}, {px, B, AR - px, AB - B}};
    case 2:
      if (odd) return {{X, Y, W, T - Y}, {R, T, AR - R, AB - T}};
      return {{R, Y, AR - R, H}, {X, Y, R - X, T - Y}};
    default:
      if (odd) return {{X, Y, W, T - Y}, {X, T, px - X, AB - T}};
      return {{X, Y, px - X, H}, {px, Y, AR - px, T - Y}};
  }
}

bool LevelGenerator::fillRect(const RectF& area, const FillSettings& settings, int depth,
                              Encounter& encounter) {
  if (depth == 0) {
    Con::executef("initLevelGen");
    m_stampsLeft = kMaxStampsPerFill;
  }
  const float X = area.x;
  const float Y = area.y;
  const float W = area.width;
  const float H = area.height;
  // Tested before the bounds, so an area too small to fill counts as finished even beyond the
  // depth limit.
  if (W < settings.minSide || H < settings.minSide) return true;
  if (depth > kMaxFillDepth || m_stampsLeft <= 0) return false;

  // The block: a fitting one, drawn among the fitting ones in block order.
  if (!settings.plainRooms) {
    // Mirroring twice restores a block, so blocks an earlier step left mirrored return to their
    // loaded orientation here.
    for (GenBlock* block : m_blocks) {
      if (block->mirroredX) block->mirrorX();
      if (block->mirroredY) block->mirrorY();
    }
  }
  std::vector<GenBlock*> candidates;
  for (GenBlock* block : m_blocks) {
    if (settings.minGap + block->w < W && settings.minGap + block->h < H)
      candidates.push_back(block);
  }
  // Also keeps the remainder below from dividing by zero.
  if (candidates.empty()) return true;
  GenBlock* chosen = candidates[integerDraw() % candidates.size()];
  std::unique_ptr<GenBlock> frame;
  if (settings.plainRooms) {
    frame.reset(makeRoomFrame(chosen->x, chosen->y, chosen->w, chosen->h));
  } else if (depth == 0) {
    if (unitDraw() < 0.5f) chosen->mirrorX();
    if (unitDraw() < 0.5f) chosen->mirrorY();
  }
  GenBlock& r = frame ? *frame : *chosen;

  // The corridors beside the block; the outermost block touches the corner.
  const float limX = std::min(W - r.w, settings.maxGap);
  const float limY = std::min(H - r.h, settings.maxGap);
  // The fit test guarantees that W - r.w exceeds minGap. With W = 100, r.w = 60, gaps from 5 to 30
  // and a draw of 0.5, offX is 5 + 0.5 * 25 = 17.5.
  float offX = settings.minGap + unitDraw() * (limX - settings.minGap);
  float offY = settings.minGap + unitDraw() * (limY - settings.minGap);
  // Set after the two draws rather than instead of them, so the sequence advances as in nested
  // steps.
  if (depth == 0) offX = offY = 0.0f;

  // The corner: the draw is taken even when the corner is fixed, so that the
  // rest of the sequence does not depend on it.
  const std::uint32_t cornerDraw = integerDraw();
  const std::int32_t corner =
      settings.corner == -1 ? static_cast<std::int32_t>(cornerDraw & 3) : settings.corner;

  const float bw = r.w;
  const float bh = r.h;
  const float AR = X + W;
  const float AB = Y + H;
  const bool right = corner == 1 || corner == 3;
  const bool bottom = corner == 2 || corner == 3;
  const float px = right ? AR - bw - offX : X + offX;
  const float py = bottom ? AB - offY - bh : Y + offY;
  stampBlock(r, px, py, encounter, settings.copyPlans);
  --m_stampsLeft;

  // The rest of the area, as two rectangles; the corridor strips towards
  // the corner stay empty.
  const bool odd = (integerDraw() & 1) != 0;
  std::vector<RectF> rest = splitRest(area, corner, odd, px, py, bw, bh);

  // Holes the block leaves may be filled again. A hole is kept within the
  // block's own rectangle, so that every nested fill works on a smaller area.
  const RectF placedBlock{px, py, bw, bh};
  for (const Trigger* trigger : r.triggers) {
    if (!trigger->blockHole || strcasecmp(trigger->name, "blockHole") != 0) continue;
    // The variable acts as a probability: at 0.25 a draw of 0.1 refills the hole and one of 0.4
    // does not.
    const bool refill = unitDraw() < Con::getFloatVariable("$LevelGenBlockHoleChange");
    RectF hole{trigger->rect.x + px, trigger->rect.y + py, trigger->rect.width,
               trigger->rect.height};
    if (refill && rectIntersect(hole, placedBlock)) rest.push_back(hole);
  }

  // Comes after stamping and the hole scan, which both need the block in the orientation it was
  // placed in.
  if (!settings.plainRooms) {
    if (unitDraw() < 0.5f) {
      r.mirrorX();
    } else {
      r.mirrorY();
    }
  }
  // r may refer to the frame, so it is freed only after the last use of r, yet before the
  // recursion, so that nested steps do not pile up frames.
  frame.reset();

  bool whole = true;
  // fillRect stands first in the && so that a bound hit in one rectangle does not skip the others.
  for (const RectF& sub : rest) whole = fillRect(sub, settings, depth + 1, encounter) && whole;
  return whole;
}
