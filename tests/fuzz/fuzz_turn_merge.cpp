// deps: vorsk_game_sim vorsk_script vorsk_platform_script
// Two sides' turn files from outside, collated as the match collates its own
// plan with the opponent's, and the collated turn loaded and played for one
// turn (at most the duel's length). The input is the first file's length
// (4 bytes, little-endian), the first file, then the second.
#include <cstddef>
#include <cstdint>

#include "game/sim/TurnFileMerge.h"
#include "tests/fuzz/MatchFuzz.h"

namespace {

constexpr const char* kFirst = "memory:fuzz/side1.enc";
constexpr const char* kSecond = "memory:fuzz/side2.enc";
constexpr const char* kCollated = "memory:fuzz/collated.enc";
constexpr float kLongestRunThroughMs = 6 * FuzzMatch::kTurnTicks * FuzzMatch::kTickMs;

void playCollated(VorskManager& manager) {
  std::string error;
  if (!mergeTurnFiles(kFirst, kSecond, kCollated, nullptr, true, 1, &error)) return;
  WorldState* world = manager.loadEncounterFile(kCollated, false);
  if (world == nullptr) return;
  manager.resetForLoad(true, world);
  const float turnTicks = manager.getTurnLength() / FuzzMatch::kTickMs;
  const std::int32_t ticks =
      turnTicks < FuzzMatch::kTurnTicks ? static_cast<std::int32_t>(turnTicks) : FuzzMatch::kTurnTicks;
  // The turns before the collated one are run through when there are as
  // many as a duel has.
  if (manager.turnStartTime <= kLongestRunThroughMs) manager.goToTime(manager.turnStartTime);
  manager.step(ticks > 0 ? ticks : 1, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzMatch match;
  if (size < 4 || size > (1u << 20)) return 0;
  const std::size_t firstSize = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                                static_cast<std::size_t>(data[2]) << 16 |
                                static_cast<std::size_t>(data[3]) << 24;
  if (firstSize > size - 4) return 0;
  if (FuzzMatch::writeFile(kFirst, data + 4, firstSize) &&
      FuzzMatch::writeFile(kSecond, data + 4 + firstSize, size - 4 - firstSize)) {
    playCollated(match.manager());
  }
  match.reset();
  return 0;
}
