/*
 * Runs, one after the other, the register functions of the script host, the game's folders and the
 * program's own files, which give the scripts their console entries. A new register function has
 * to be added to this list to run with the others.
 */
#include "app/ConsoleRegistration.h"

#include "game/ai/ConsoleRegistration.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/online/ConsoleRegistration.h"
#include "game/sound/ConsoleRegistration.h"
#include "game/ui/ConsoleRegistration.h"
#include "game/units/ConsoleRegistration.h"
#include "script/ConsoleRegistration.h"

namespace Con {

void registerProgramEntries() {
  registerScriptHostEntries();
  registerGameEncounterEntries();
  registerLevelGenEntries();
  registerGameUnitsEntries();
  registerGameMatchEntries();
  registerGameAiEntries();
  registerGameMatchDiagnosticsEntries();
  registerGameMatchConsoleEntries();
  registerGameCampaignEntries();
  registerGameOnlineEntries();
  registerGameSoundEntries();
  registerGameUiEntries();
  registerGameFrontEndEntries();
  // From here on come the functions that this file's own header declares; the ones above come from
  // the folders' headers.
  registerPlatformConsoleFunctions();
  registerScriptGameInterface();
  registerStartupReport();
  registerScreenPointConsoleFunctions();
  registerScriptedInputConsoleFunctions();
}

}  // namespace Con
