// The match of the fuzz targets that play what they load: made once per
// process as the main job makes it (the match object, the five kinds of unit
// and the match's script callbacks), with helpers that write the input as a
// "memory:" file and bring the match back to empty after each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/config/RttiManager.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/WorldState.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/units/ConsoleRegistration.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"
#include "script/ConsoleRegistration.h"

class FuzzMatch {
 public:
  // The duel's turn length in ticks, and a tick.
  static constexpr std::int32_t kTurnTicks = 156;
  static constexpr float kTickMs = 32.0f;

  FuzzMatch() {
    Con::registerScriptHostEntries();
    Con::registerGameEncounterEntries();
    Con::registerGameUnitsEntries();
    Con::registerGameMatchEntries();
    Con::registerGameAiEntries();
    Sim::init();
    script::InitInterpreter();
    qvl::getRttiManager()->BuildTree();
    script::Evaluate(
        "new VorskManager(Match) { visMode = 0; singlePlayer = 1; checkEndCons = 0;"
        " DisableVorskTicking = 1; };",
        "fuzz");
    runDataScript("scripts/match/callbacks.cs");
    runDataScript("units/playerdata.cs");
    m_manager = VorskManager::getInstance();
  }

  VorskManager& manager() const { return *m_manager; }

  // The bytes as the "memory:" file at the path (written over each input).
  static bool writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    return saveEncounterBytes(path, data, static_cast<std::int32_t>(size), false);
  }

  // Everything an input loaded goes: worlds, snapshots, turn records and
  // the encounter, so that nothing grows from one input to the next.
  void reset() const {
    m_manager->clearMatch(0);
    m_manager->flushDeletedObjects();
  }

 private:
  static void runDataScript(const char* name) {
    std::ifstream in(std::string(VORSK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    script::Evaluate(text.str(), name);
  }

  VorskManager* m_manager = nullptr;
};
