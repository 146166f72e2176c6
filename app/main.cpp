// The vorsk program: creates the Game, starts it and hands over to the game
// interface, which runs the entry script and the game loop.
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/Engine.h"

namespace {

// The exit code when start-up fails (the graphics system cannot start).
constexpr int kExitInitFailed = 100;

// The script engine's game object exists before main and lives until exit.
ScriptGameInterface g_scriptGame;

}  // namespace

int main(int argc, char** argv) {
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
