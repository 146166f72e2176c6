// The vorsk program with two console functions more, for the test of the
// last resort that ends the program on an exception nothing caught:
//   throwError(text) throws a std::runtime_error of the text;
//   throwErrorOnThread(text) throws it on a thread of its own.
#include <stdexcept>
#include <string>
#include <thread>

#include "app/Program.h"
#include "app/ScriptGameInterface.h"
#include "platform/script/Console.h"

namespace {

ScriptGameInterface g_scriptGame;

}  // namespace

void registerProbeEntries();
CONSOLE_FILE(registerProbeEntries);

CONSOLE_FUNCTION(throwError, void, 2, 2, "throwError(text)") {
  throw std::runtime_error(argv[1]);
}

CONSOLE_FUNCTION(throwErrorOnThread, void, 2, 2, "throwErrorOnThread(text)") {
  const std::string text = argv[1];
  std::thread([text] { throw std::runtime_error(text); }).join();
}

int main(int argc, char** argv) {
  registerProbeEntries();
  return runProgram(g_scriptGame, argc, argv);
}
