// The vorsk program: creates the Game, starts it and hands over to the game
// interface, which runs the entry script and the game loop.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/memory/Memory.h"
#include "engine/core/memory/TlsfHeap.h"
#include "engine/core/thread/LockingAllocator.h"
#include "engine/system/Engine.h"

namespace {

// The exit code when start-up fails (the graphics system cannot start).
constexpr int kExitInitFailed = 100;

// The game heap: one TLSF heap over a single 400 MiB block, shared by every
// thread behind a lock, installed before main as the process default.
constexpr std::uint32_t kGameHeapSize = 0x19000000u;

struct GameHeap_s {
  GameHeap_s() {
    void* block = qvl::memAlloc(kGameHeapSize);
    if (!block) return;
    qvl::TlsfHeap_c* heap = qvl::TlsfHeap_c::Create(block, kGameHeapSize);
    if (!heap) return;
    qvl::setDefaultAllocator(new qvl::LockingAllocator_c(heap));
  }
};
GameHeap_s g_gameHeap;

// The script engine's game object exists before main and lives until exit.
ScriptGameInterface g_scriptGame;

int run(int argc, char** argv) {
  Game::create();
  Game* game = Game::getInstance();
  if (!game) return kExitInitFailed;
  int exitCode = kExitInitFailed;
  if (game->init(nullptr, 960, 544)) {
    qvl::g_applicationInstance = nullptr;
    exitCode = g_scriptGame.main(argc, argv);
  }
  game->shutdown();
  Game::destroy();
  return exitCode;
}

}  // namespace

// Running out of memory outside a script (a script reports its own location) ends the
// program with a message and exit code 1 instead of an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vorsk: out of memory\n");
    std::fflush(nullptr);
    std::_Exit(1);
  }
}
