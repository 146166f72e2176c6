// deps: vorsk_game_ui vorsk_game_campaign vorsk_platform_uikit
// The front end's screens on our movies (no drawing):
// - a replay list delivery of 100 entries (the entry objects built, their
//   strings formatted, "dataReceived" invoked): us per delivery beside the
//   goal of 300 us, and against a plain loop formatting the same strings
//   (goal: at most 3 times);
// - the stats screen built from the statistics page's 90 items (4 sections
//   of name and value lines): us per build beside the goal of 200 us;
// - the first show of the list menu: the screen created, its movie loaded,
//   hidden, bound to a main menu page of six items and built: ms per show
//   beside the goal of 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "game/campaign/CharacterNames.h"
#include "game/ui/menus/GameModeTexts.h"
#include "game/ui/menus/ListMenuInterface.h"
#include "game/ui/menus/ReplayListInterface.h"
#include "game/ui/menus/StatsMenuInterface.h"
#include "game/ui/movies/FrontEndMovies.h"
#include "platform/uikit/Kit.h"

namespace {

class BenchPage : public MenuPage_c {
 public:
  BenchPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  using MenuPage_c::AddTextItem;
};

struct ScreensEngine {
  ScreensEngine() {
    registerFrontEndMovies(registry);
    ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(registry));
  }
  ~ScreensEngine() { delete ui; }
  uikit::MovieRegistry registry;
  qvl::ScaleformSystem_c* ui = nullptr;
};

ScreensEngine& engine() {
  static ScreensEngine screens;
  return screens;
}

// The statistics page's layout, 90 items: five sections of 1, 19, 3, 16 and
// 3 name and value lines, each after its header, and the closing header.
void fillStatistics(BenchPage& page) {
  const int sections[] = {1, 19, 3, 16, 3};
  std::int32_t instance = 0;
  std::int32_t title = 0x13F8EEFD;
  for (const int lines : sections) {
    page.AddTextItem(StatsMenuInterface::kHeaderItem, title++, "");
    for (int i = 0; i < lines; ++i) {
      page.AddTextItem(StatsMenuInterface::kNameItem, instance++, ("Statistic " + std::to_string(i)).c_str());
      page.AddTextItem(0xD121A8A5u, instance++, std::to_string(i * 37).c_str());
    }
  }
  page.AddTextItem(StatsMenuInterface::kHeaderItem, instance, "");
}

void StatsBuild(benchmark::State& state) {
  ScreensEngine& screens = engine();
  StatsMenuInterface* screen = nullptr;
  const std::uint32_t handle = screens.ui->CreateInterface(StatsMenuInterface::kInterfaceName, &screen);
  screen->Load(nullptr);
  BenchPage page;
  fillStatistics(page);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) screen->SetPageItems(page.GetItems());
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["us_per_build"] = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["goal_us"] = 200.0;
  state.counters["items"] = static_cast<double>(page.GetItems().size());
  screens.ui->ReleaseHandle(handle);
}

void ListMenuFirstShow(benchmark::State& state) {
  ScreensEngine& screens = engine();
  BenchPage page;
  for (const char* name : {"CAMPAIGN", "SKIRMISH", "MULTIPLAYER", "OPTIONS", "EXTRAS", "QUIT"})
    page.AddTextItem(qvl::hashString(name), 0, name);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ListMenuInterface* menu = nullptr;
    const std::uint32_t handle = screens.ui->CreateInterface(ListMenuInterface::kInterfaceName, &menu);
    menu->Load(nullptr);
    menu->Hide();
    menu->BindPage(HJMenuInterface::kMainMenuPage, &page);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    total += elapsed.count();
    state.PauseTiming();
    screens.ui->ReleaseHandle(handle);
    state.ResumeTiming();
  }
  state.counters["ms_per_show"] = total / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = 5.0;
}

std::vector<ReplayEntry_s> replayEntries() {
  std::vector<ReplayEntry_s> entries(100);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ReplayEntry_s& entry = entries[i];
    entry.playerA = "Player" + std::to_string(i);
    entry.levelA = static_cast<std::int32_t>(i % 30);
    entry.playerB = "Rival" + std::to_string(i);
    entry.levelB = static_cast<std::int32_t>(i % 17);
    entry.winner = static_cast<std::int32_t>(i % 3);
    entry.gameType = static_cast<std::int32_t>(i % 5);
    entry.timePlayed = 1000000 + static_cast<std::int64_t>(i) * 3600;
    entry.code = "QX" + std::to_string(100 + i);
  }
  return entries;
}

// The replay page the screen is bound to; the benchmark hands its
// deliveries in directly.
class BenchReplayPage : public BenchPage, public ReplayListTarget_c {
 public:
  std::int32_t GetChannel() const override { return kAllMatches; }
  std::int32_t GetGameModeFilter() const override { return -1; }
  std::string GetSortText() const override { return "Newest"; }
  void SetDataCallback(DataCallback_t callback) override { deliver = std::move(callback); }
  void RequestEntries(std::int32_t, std::int32_t) override {}
  void SetSearchString(const std::string&) override {}
  std::int32_t GetPendingDownload() const override { return -1; }
  void WatchReplay(const std::string&) override {}
  void ToggleFavourite(const std::string&) override {}
  DataCallback_t deliver;
};

void ReplayDeliveryOurs(benchmark::State& state) {
  ScreensEngine& screens = engine();
  ReplayListInterface* screen = nullptr;
  const std::uint32_t handle = screens.ui->CreateInterface(ReplayListInterface::kInterfaceName, &screen);
  screen->Load(nullptr);
  BenchReplayPage page;
  screen->BindPage(0xD70A5FF9u, &page);
  const std::vector<ReplayEntry_s> entries = replayEntries();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) page.deliver(0, 100, 100, entries);
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["us_per_delivery"] = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["goal_us"] = 300.0;
  screens.ui->ReleaseHandle(handle);
}

// The same strings formatted into plain strings.
void ReplayDeliveryBase(benchmark::State& state) {
  const std::vector<ReplayEntry_s> entries = replayEntries();
  std::vector<std::string> out(entries.size() * 6);
  for (auto _ : state) {
    std::size_t n = 0;
    for (const ReplayEntry_s& entry : entries) {
      char level[32];
      out[n++] = entry.playerA;
      std::snprintf(level, sizeof level, "Level %d%s", entry.levelA, "");
      out[n++] = level;
      out[n++] = entry.playerB;
      std::snprintf(level, sizeof level, "Level %d%s", entry.levelB, "");
      out[n++] = level;
      const qvl::TextString_c ago = formatTimeAgo(entry.timePlayed);
      out[n++] = std::string(ago.Data()) + " (" + gameModeDisplayName(entry.gameType) + ")";
      out[n++] = entry.code;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(ReplayDeliveryOurs)->Name("screens_replay_delivery/ours");
BENCHMARK(ReplayDeliveryBase)->Name("screens_replay_delivery/base");
BENCHMARK(StatsBuild)->Name("screens_stats_build");
BENCHMARK(ListMenuFirstShow)->Name("screens_list_menu_first_show");
