// Editing the walls of the current world: the editing switch, dragging the
// selected block by one of its handles, cutting a box out of the walls and a
// blast that also breaks them ("setEditingTerrain" itself is registered with
// the other terrain functions in MatchEditing.cpp). Without a match or a current world the
// console functions do nothing and write one line to the debug log.
#include <cstdint>

#include "game/encounter/Explosion.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerTerrainEditing);

namespace {

constexpr float kSmallestSide = 2.0f;
constexpr float kBlastFraction = 0.6f;
constexpr float kBlastLifetime = 1000.0f;

// Which edges a handle drags: the left or right one, the top or bottom one.
struct HandleEdges {
  bool left;
  bool right;
  bool top;
  bool bottom;
};

bool edgesOf(std::int32_t handle, HandleEdges& edges) {
  switch (handle) {
    case 0:
      edges = {true, false, true, false};
      return true;
    case 1:
      edges = {false, true, true, false};
      return true;
    case 2:
      edges = {true, false, false, true};
      return true;
    case 3:
      edges = {false, true, false, true};
      return true;
    case 4:
      edges = {true, false, false, false};
      return true;
    case 5:
      edges = {false, false, true, false};
      return true;
    case 6:
      edges = {false, true, false, false};
      return true;
    case 7:
      edges = {false, false, false, true};
      return true;
    case 8:
      edges = {false, false, false, false};
      return true;
    default:
      return false;
  }
}

VorskManager* matchWithWorld(const char* function) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->getCurrentWorld() == nullptr ||
      manager->getCurrentWorld()->getWalls() == nullptr) {
    logConsoleRefusal(function, "no match with a current world");
    return nullptr;
  }
  return manager;
}

bool readFloats(const char* function, const char** argv, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    if (!readFloatArgument(function, argv[i], out[i])) return false;
  }
  return true;
}

}  // namespace

void VorskManager::setEditingTerrain(bool on) {
  if (on) {
    if (m_isEditingTerrain) return;
    goToBeginning();
    m_disablePlaying = true;
    m_isEditingTerrain = true;
    return;
  }
  if (m_isEditingTerrain) {
    // The edits become the turn's start.
    storeCurrentAsBase();
    m_disablePlaying = false;
    m_selectedBlock = nullptr;
  }
  m_isEditingTerrain = false;
}

void VorskManager::moveBlockHandle(float dx, float dy) {
  if (m_selectedBlock == nullptr) return;
  RectF box = m_selectedBlock->getBox();
  const RectF before = box;
  if (blockHandle == 9) {
    box.x += dx;
    box.y += dy;
  } else {
    HandleEdges edges{};
    if (!edgesOf(blockHandle, edges)) return;
    if (edges.left) {
      box.x += dx;
      box.width -= dx;
    }
    if (edges.right) box.width += dx;
    if (edges.top) {
      box.y += dy;
      box.height -= dy;
    }
    if (edges.bottom) box.height += dy;
  }
  if (box.width < kSmallestSide) {
    box.width = kSmallestSide;
    box.x = before.x;
  }
  if (box.height < kSmallestSide) {
    box.height = kSmallestSide;
    box.y = before.y;
  }
  m_selectedBlock->setRect(box);
  onTerrainEdited();
}

namespace {

// (dx, dy): the scripts' drag, with their own handle.
const char* terrainEditMove(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  float d[2];
  if (m == nullptr || !m->isEditingTerrain() || m->getSelectedBlock() == nullptr) return "";
  if (!readFloats(argv[0], argv + 1, 2, d)) return "";
  const std::int32_t handle = m->blockHandle;
  m->blockHandle = m->scriptBlockHandle;
  m->moveBlockHandle(d[0], d[1]);
  m->blockHandle = handle;
  return "";
}

// (x, y, w, h): the rectangle is cut out of every wall it overlaps.
const char* deformBox(int, const char** argv) {
  VorskManager* m = matchWithWorld(argv[0]);
  float r[4];
  if (m == nullptr || !readFloats(argv[0], argv + 1, 4, r)) return "";
  m->getCurrentWorld()->getWalls()->cutRect(r[0], r[1], r[2], r[3]);
  return "";
}

// (x, y, size): a blast of that size with no owner, which breaks the walls
// in the square of 0.6 x size around it.
const char* explodeHere(int, const char** argv) {
  VorskManager* m = matchWithWorld(argv[0]);
  float v[3];
  if (m == nullptr || !readFloats(argv[0], argv + 1, 3, v)) return "";
  const float reach = v[2] * kBlastFraction;
  Explosion::explode(*m->getCurrentWorld(), v[0], v[1], v[2], reach, kBlastLifetime, nullptr, 0, 0);
  m->getCurrentWorld()->getWalls()->cutRect(v[0] - reach, v[1] - reach, 2.0f * reach, 2.0f * reach);
  return "";
}

const ConsoleRow kTerrainRows[] = {
    {"terrainEditMove", 2, "(dx, dy)", &terrainEditMove},
    {"deformBox", 4, "(x, y, w, h)", &deformBox},
    {"explodeHere", 3, "(x, y, size)", &explodeHere},
};

}  // namespace

CONSOLE_FILE_STEP(terrainRowsStep, registerConsoleRows(kTerrainRows));
