// The integer console functions MathAdd, MathSub, MathMul and MathDiv (32-bit
// two's-complement results as "%i" text), "setWallHeights" and
// "compressAndUploadGameLog".
#include <cstdint>
#include <cstdio>

#include "game/encounter/WallSet.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/os/Shell.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerMathConsoleFunctions);

namespace {

const char* intText(std::int32_t value) {
  char* buffer = Con::allocateReturnBuffer(64);
  std::snprintf(buffer, 64, "%i", value);
  return buffer;
}

std::uint32_t arg(const char* text) {
  return static_cast<std::uint32_t>(Con::toInt(text));
}

// Sums and products wrap through unsigned arithmetic.
const char* mathAdd(int, const char** argv) {
  return intText(static_cast<std::int32_t>(arg(argv[1]) + arg(argv[2])));
}

const char* mathSub(int, const char** argv) {
  return intText(static_cast<std::int32_t>(arg(argv[1]) - arg(argv[2])));
}

const char* mathMul(int, const char** argv) {
  return intText(static_cast<std::int32_t>(arg(argv[1]) * arg(argv[2])));
}

// Division by 0 and INT_MIN / -1 (which has no 32-bit result) give 0.
const char* mathDiv(int, const char** argv) {
  const std::int32_t a = Con::toInt(argv[1]);
  const std::int32_t b = Con::toInt(argv[2]);
  if (b == 0 || (a == INT32_MIN && b == -1)) return intText(0);
  return intText(a / b);
}

const char* setWallHeightsCommand(int, const char** argv) {
  setWallHeights(Con::toFloat(argv[1]), Con::toFloat(argv[2]));
  return "";
}

// Hands the game log to the upload script, when shell execution is allowed.
const char* compressAndUploadGameLog(int, const char**) {
  return Con::getBoolArg(os::shellOpen("gamelog/compressAndUpload.bat"));
}

const ConsoleRow kMathRows[] = {
    {"MathAdd", 2, "Add 2 large numbers", &mathAdd},
    {"MathSub", 2, "Subtract 2 large numbers", &mathSub},
    {"MathMul", 2, "Multiply 2 large numbers", &mathMul},
    {"MathDiv", 2, "Divide 2 large numbers", &mathDiv},
    {"setWallHeights", 2, "tall height, low height", &setWallHeightsCommand},
    {"compressAndUploadGameLog", 0, "", &compressAndUploadGameLog},
};

}  // namespace

CONSOLE_FILE_STEP(mathRowsStep, registerConsoleRows(kMathRows));
