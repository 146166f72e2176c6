// deps: vorsk_game_sim vorsk_platform_script
// Unit placement on a generated-looking level of 1400 x 1200 with rooms of
// walls: wall-wise placement of 8 against 8 units beside the walls of the
// two start zones (in ms), against the plain start-zone cell placement of
// the same 16 units.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/VorskManager.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/Sim.h"

namespace {

constexpr float kWidth = 1400.0f;
constexpr float kHeight = 1200.0f;

// Five names shared by the datablock registration and both benchmarks; a name used for a unit must
// be one that setUpOnce has registered, since zoneCells looks its data up by name.
const char* const kNames[] = {"MachineGunner", "ShotGunner", "Sniper", "RocketMan", "Grenadier"};

// Both benchmarks reach this through makeLevel, and the library may call a benchmark function
// several times while it settles on an iteration count, so the static flag keeps the process-wide
// registrations to one set.
void setUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  auto* manager = new VorskManager;
  manager->registerObject();
  manager->getMapCheck().generatedMapOk = true;
  for (const char* name : kNames) {
    auto* data = new PlayerData;
    data->name = StringTable::insert(name);
    data->registerObject();
  }
}

// The names given here are the keys by which wallWise finds its triggers and zoneCells names its
// zones, so they must match in all three places.
void addZone(Encounter& encounter, const char* name, const RectF& rect) {
  auto* zone = new Trigger(StringTable::insert(name), true);
  zone->setRect(rect);
  encounter.addTrigger(zone);
}

// Rooms of 160 x 140 on a 200 x 200 pitch, each of four walls with a door gap
// in the top and left walls.
ScriptEncounter* makeLevel() {
  setUpOnce();
  auto* holder = new ScriptEncounter;
  holder->registerObject();
  holder->newEncounter();
  Encounter& encounter = *holder->getEncounter();
  addZone(encounter, "gameZone", {0, 0, kWidth, kHeight});
  // The start zones take 30% of the width at either side: x from 0 to 420 here and from 980 to
  // 1400 for the second, leaving 560 between them.
  addZone(encounter, "start1", {0, 0, 0.3f * kWidth, kHeight});
  addZone(encounter, "start2", {0.7f * kWidth, 0, 0.3f * kWidth, kHeight});
  // Offsets from a room's corner as x, y, width, height. The top wall leaves a gap from x 60 to
  // 100 and the left one from y 48 to 88, so both doors are 40 wide.
  const RectF walls[] = {{0, 0, 60, 8}, {100, 0, 60, 8}, {0, 140, 160, 8},
                         {0, 8, 8, 40}, {0, 88, 8, 52},  {152, 8, 8, 132}};
  // With these limits rx runs from 20 to 1220 and ry from 20 to 1020: 7 by 6 rooms, 252 wall
  // blocks in all.
  for (float rx = 20; rx + 160 < kWidth; rx += 200) {
    for (float ry = 20; ry + 150 < kHeight; ry += 200) {
      for (const RectF& w : walls) {
        auto* wall = new WallBlock;
        wall->setRect({rx + w.x, ry + w.y, w.width, w.height});
        encounter.getWalls().addWall(wall);
      }
    }
  }
  return holder;
}

// The names repeat every five, so index 15 wraps to the first, which appears four times and the
// others three times.
std::vector<const char*> sixteenNames() {
  std::vector<const char*> names;
  for (int i = 0; i < 16; ++i) names.push_back(kNames[i % 5]);
  return names;
}

void wallWise(benchmark::State& state) {
  ScriptEncounter* holder = makeLevel();
  Encounter& encounter = *holder->getEncounter();
  Trigger* zone1 = encounter.findTriggerByName("start1");
  Trigger* zone2 = encounter.findTriggerByName("start2");
  const std::vector<const char*> names = sixteenNames();
  std::size_t placed = 0;
  for (auto _ : state) {
    // Clearing lies inside the timed loop, so each iteration starts without the last one's units
    // and its time includes their removal.
    encounter.clearUnits();
    // The same seed before every placement makes the iterations draw the same random sequence and
    // so do comparable work.
    Platform::setRandomSeed(7);
    holder->spawnWallWise(300.0f, names, 8, zone1, zone2);
    placed = encounter.getPlayerEntries().size();
  }
  // Entries left by the last iteration, which shows whether all 16 units found a place.
  state.counters["units"] = static_cast<double>(placed);
  holder->deleteObject();
}

void zoneCells(benchmark::State& state) {
  ScriptEncounter* holder = makeLevel();
  Encounter& encounter = *holder->getEncounter();
  VorskManager* manager = VorskManager::getInstance();
  for (auto _ : state) {
    // Clearing, seeding and adding the units stay off the clock, so only putUnitsInZones is
    // measured.
    state.PauseTiming();
    encounter.clearUnits();
    encounter.placedUnitCount = 0;
    Platform::setRandomSeed(7);
    // All units start at the level's centre, outside both start zones, the first eight on side 1
    // and the rest on side 2.
    for (int i = 0; i < 16; ++i)
      encounter.addUnit(700, 600, i < 8 ? 1 : 2, manager->findPlayerData(kNames[i % 5]), "");
    state.ResumeTiming();
    encounter.putUnitsInZones({"start1"}, {"start2"});
  }
  holder->deleteObject();
}

}  // namespace

BENCHMARK(wallWise)->Name("spawnUnitsWallWiseWithZones_8v8/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(zoneCells)->Name("spawnUnitsWallWiseWithZones_8v8/base")->Unit(benchmark::kMillisecond);
