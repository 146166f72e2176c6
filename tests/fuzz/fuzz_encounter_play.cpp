// deps: vorsk_game_sim vorsk_script vorsk_platform_script
// Encounter files from outside, played: each input is loaded into the match
// as the console's "loadEncounter" loads a turn file, handed over again from
// a script's encounter, played for a turn of the duel's length, sought back
// to the beginning and to the middle of that turn, and saved. Nothing of an
// input stays in the match for the next one.
#include <cstddef>
#include <cstdint>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "tests/fuzz/MatchFuzz.h"

namespace {

constexpr const char* kInput = "memory:fuzz/play.enc";
constexpr const char* kSaved = "memory:fuzz/saved.enc";

void play(VorskManager& manager) {
  WorldState* world = manager.loadEncounterFile(kInput, false);
  if (world == nullptr) return;
  manager.resetForLoad(true, world);

  // The script's way in: the same file, loaded by a script's encounter and
  // handed over to the match, whose clock the first load set.
  auto* script = new ScriptEncounter;
  if (script->registerObject()) {
    script->newEncounter();
    if (script->getEncounter()->load(kInput, false, true, false)) script->actuallyLoad();
    script->deleteObject();
  } else {
    delete script;
  }

  manager.step(FuzzMatch::kTurnTicks, true);
  manager.goToTime(0.0f);
  manager.goToTime(FuzzMatch::kTurnTicks / 2 * FuzzMatch::kTickMs);
  manager.saveCurrentTurn(kSaved, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzMatch match;
  if (size > (1u << 20)) return 0;
  if (FuzzMatch::writeFile(kInput, data, size)) play(match.manager());
  match.reset();
  return 0;
}
