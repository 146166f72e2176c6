// deps: vorsk_game_online
// Merging the server's list of 500 games into a list holding them, against
// reading the same list alone (goal: at most twice, and below 2 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "game/online/MPGameList.h"

namespace {

constexpr int kGames = 500;
const std::string kLocal = "00000000000000aa";

// The server's list: 34 columns per game, every game against its own
// opponent.
std::string serverList() {
  std::string text = "ActiveGames|1|" + std::to_string(kGames);
  for (int id = 1; id <= kGames; ++id) {
    char opponent[17];
    std::snprintf(opponent, sizeof opponent, "%016x", 0x1000 + id);
    const std::string columns[34] = {
        std::to_string(id), kLocal, opponent, "1700000000", "0", "", "", "Charge", "",
        std::to_string(id % 9), "", "0", "0", "0", "10", "3", "4", "1", "2", "1", "2", "1",
        "0", "0", "0", "1700000000", "1700000001", "0", "1", "0", "0", "0", "me",
        "opponent " + std::to_string(id)};
    for (const std::string& column : columns) text += "\t" + column;
  }
  return text + "\n";
}

void MergeOurs(benchmark::State& state) {
  const std::string text = serverList();
  MPGameList_c list;
  {
    MPGameList_c first;
    first.ReadServerList(text);
    for (const MPGameRecord& game : first.Games()) list.AddGame(game);
  }
  for (auto _ : state) {
    MPGameList_c server;
    server.ReadServerList(text);
    server.PutLocalPlayerFirst(kLocal);
    list.MergeServerList(server, kLocal);
    benchmark::DoNotOptimize(list.Count());
  }
  if (list.Count() != kGames) state.SkipWithError("the merge lost games");
}

void MergeBase(benchmark::State& state) {
  const std::string text = serverList();
  for (auto _ : state) {
    MPGameList_c server;
    server.ReadServerList(text);
    benchmark::DoNotOptimize(server.Count());
  }
}

}  // namespace

BENCHMARK(MergeOurs)->Name("merge_server_list_500/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(MergeBase)->Name("merge_server_list_500/base")->Unit(benchmark::kMicrosecond);
