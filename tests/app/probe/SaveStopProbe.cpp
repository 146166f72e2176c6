// The vorsk program with one console function more, for the test of a stop
// signal that arrives while a save is pending:
//   saveThenSignal(name, bytes, signal) queues a save of that many bytes into
//   the slot "probe_<name>" and raises the signal in the process.
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/Program.h"
#include "app/ScriptGameInterface.h"
#include "engine/files/SaveGame.h"
#include "platform/script/Console.h"

namespace {

ScriptGameInterface g_scriptGame;
qvl::SaveGameRequest_c g_request;
std::vector<std::uint8_t> g_bytes;

}  // namespace

void registerProbeEntries();
CONSOLE_FILE(registerProbeEntries);

CONSOLE_FUNCTION(saveThenSignal, void, 4, 4, "saveThenSignal(name, bytes, signal)") {
  qvl::SaveGame_c* store = qvl::SaveGame_c::GetInstance();
  if (!store) return;
  g_bytes.assign(static_cast<std::size_t>(std::atoi(argv[2])), 0);
  for (std::size_t i = 0; i < g_bytes.size(); ++i)
    g_bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  qvl::SaveGameDesc_c slot;
  slot.m_texts[0] = argv[1];
  slot.m_texts[1] = "probe";
  store->SaveAsync(slot, g_bytes.data(), static_cast<std::int32_t>(g_bytes.size()), nullptr,
                   g_request);
  ::raise(std::atoi(argv[3]));
}

int main(int argc, char** argv) {
  registerProbeEntries();
  return runProgram(g_scriptGame, argc, argv);
}
