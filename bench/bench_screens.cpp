// deps: vorsk_game_ui vorsk_platform_uikit
// The front end's screens on our movies (no drawing):
// - the stats screen built from the statistics page's 90 items (4 sections
//   of name and value lines): us per build beside the goal of 200 us;
// - the first show of the list menu: the screen created, its movie loaded,
//   hidden, bound to a main menu page of six items and built: ms per show
//   beside the goal of 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/ListMenuInterface.h"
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

}  // namespace

BENCHMARK(StatsBuild)->Name("screens_stats_build");
BENCHMARK(ListMenuFirstShow)->Name("screens_list_menu_first_show");
