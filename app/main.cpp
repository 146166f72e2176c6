// The vorsk program: the game heap, the game interface, and the run of the
// program over them.
#include "app/Program.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/memory/Memory.h"
#include "engine/core/memory/TlsfHeap.h"
#include "engine/core/thread/LockingAllocator.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  return runProgram(g_scriptGame, argc, argv);
}
