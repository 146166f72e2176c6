// The scripts' entry to the area fill: ScriptEncounter.fillArea.
#include <cmath>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerFillAreaMethod);

namespace {

// The largest area side a fill takes: far beyond any level, and small enough
// that every block's side still shortens the nested areas in float steps.
constexpr float kMaxAreaSide = 1000000.0f;

// The reason the arguments cannot make a fill that ends, or empty.
std::string checkFill(const RectF& area, const FillSettings& s) {
  const float values[] = {area.x, area.y, area.width, area.height, s.minGap, s.maxGap, s.minSide};
  for (float value : values) {
    if (!std::isfinite(value)) return "an argument is not a finite number";
  }
  if (!(s.minSide > 0.0f)) return "minSide must be positive";
  if (!(s.minGap >= 0.0f && s.minGap <= s.maxGap)) return "need 0 <= minGap <= maxGap";
  if (area.width > kMaxAreaSide || area.height > kMaxAreaSide) return "the area is too large";
  if (s.corner < -1 || s.corner > 3) return "corner must be -1 or 0 to 3";
  return {};
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, fillArea, void, 12, 12,
               "(x, y, w, h, minGap, maxGap, minSide, corner, plainRooms, copyPlans)") {
  Encounter* encounter = object->getEncounter();
  if (encounter == nullptr) return;
  VorskManager* manager = VorskManager::getInstance();
  LevelGenerator* generator = manager ? manager->getLevelGenerator() : nullptr;
  if (generator == nullptr) {
    logConsoleRefusal("fillArea", "no match manager with a level generator");
    return;
  }
  const RectF area{Con::toFloat(argv[2]), Con::toFloat(argv[3]), Con::toFloat(argv[4]),
                   Con::toFloat(argv[5])};
  FillSettings settings;
  settings.minGap = Con::toFloat(argv[6]);
  settings.maxGap = Con::toFloat(argv[7]);
  settings.minSide = Con::toFloat(argv[8]);
  settings.corner = Con::toInt(argv[9]);
  settings.plainRooms = Con::toInt(argv[10]) != 0;
  settings.copyPlans = Con::toInt(argv[11]) != 0;
  const std::string refusal = checkFill(area, settings);
  if (!refusal.empty()) {
    logConsoleRefusal("fillArea", refusal);
    return;
  }
  // The fill replaces the walls the encounter had.
  encounter->getWalls().clearAndNotify();
  if (!generator->fillRect(area, settings, 0, *encounter)) {
    logConsoleRefusal("fillArea", "the fill stopped at its depth or block bound");
  }
}
