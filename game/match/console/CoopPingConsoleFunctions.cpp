// The co-operative partner's two ping points: the scripts store them in the
// plan editor, which keeps them for the display.
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerCoopPingConsoleFunctions);

namespace {

// (active, x, y) into the first or the second ping.
template <int Ping>
const char* setCoopPingLocation(int, const char** argv) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  float x = 0.0f;
  float y = 0.0f;
  if (editor == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  if (!readFloatArgument(argv[0], argv[2], x) || !readFloatArgument(argv[0], argv[3], y)) {
    return "";
  }
  const std::uint8_t active = Con::toBool(argv[1]) ? 1 : 0;
  if (Ping == 1) {
    editor->coopPingActive = active;
    editor->coopPingX = x;
    editor->coopPingY = y;
  } else {
    editor->coopPing2Active = active;
    editor->coopPing2X = x;
    editor->coopPing2Y = y;
  }
  return "";
}

const ConsoleRow kCoopPingRows[] = {
    {"setCoopPingLocation", 3, "(active, x, y)", &setCoopPingLocation<1>},
    {"setCoopPingLocation2", 3, "(active, x, y)", &setCoopPingLocation<2>},
};

}  // namespace

CONSOLE_FILE_STEP(coopPingRowsStep, registerConsoleRows(kCoopPingRows));
