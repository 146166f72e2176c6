// deps: vorsk_engine_input vorsk_engine_core
// One input frame against a plain loop: the keyboard, the mouse and four
// pads updated, the 58-action set, and 60 callers over three levels served
// from a full frame of 32 records (32 keys go down and up on alternate
// frames). The baseline makes the same filter comparisons of 60 callers
// against 32 records over plain arrays. Goals: 20 us per frame, at most 3
// times the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/input/DXInputSystem.h"
#include "engine/input/InputActionSet.h"
#include "engine/input/InputInterfaceSystem.h"
#include "platform/input/NullInput.h"

namespace {

using namespace qvl;

constexpr int kActions = 58;
constexpr int kCallers = 60;
constexpr int kRecords = InputInterfaceSystem_c::kPoolSize;
constexpr int kFirstKey = 0x10;

struct Owner {
  void receive(const InputInformation_c* event) { received += event->index; }
  std::int64_t received = 0;
};

void FrameOurs(benchmark::State& state) {
  input::NullInput* source = new input::NullInput();
  for (int pad = 0; pad < 4; ++pad) {
    input::Guid_s instance;
    instance.bytes[0] = static_cast<std::uint8_t>(pad + 1);
    source->PlugXPad(pad, instance);
  }
  std::unique_ptr<DXInputSystem_c> input(DXInputSystem_c::Create(source));
  std::unique_ptr<InputInterfaceSystem_c> events(InputInterfaceSystem_c::Create());

  InputActionSet_c actions;
  InputToActionMap_c keyboardMap, padMap;
  for (int action = 0; action < kActions; ++action) {
    actions.DeclareDigital(action, action % 4 == 0 ? 500 : 0, 150);
    actions.DeclareAnalogue(action);
    keyboardMap.AddBinding(action, 0x50 + action, 0, 0.0f);
    padMap.AddBinding(action, action % PAD_BUTTON_COUNT, 0, 0.5f);
  }
  actions.SetKeyboardMap(keyboardMap);
  actions.SetPadMap(padMap);
  InputActionSet_c::SetControlScheme(0, &actions, nullptr, 0, 0);
  events->SetActionSet(&actions, kActions);

  Owner owner;
  for (int i = 0; i < kCallers; ++i) {
    events->AddCaller(&owner, &Owner::receive, i % 3, INPUT_DEVICE_KEYBOARD,
                      kFirstKey + i % kRecords, INPUT_TYPE_ANY, false);
  }
  events->activeLevel = 2;

  bool down = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    down = !down;
    for (int key = 0; key < kRecords; ++key) source->SetKey(kFirstKey + key, down);
    input->Update(1.0f / 60.0f);
    events->Update(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(owner.received);
  const std::chrono::duration<double, std::micro> elapsed =
      std::chrono::steady_clock::now() - start;
  state.counters["us_per_frame"] = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["goal_us"] = 20.0;
}

// The filter comparisons of every caller against every record.
void FrameBase(benchmark::State& state) {
  struct Record_s {
    int device, type, index;
    bool analogue, consumed;
  };
  struct Caller_s {
    bool enabled;
    int device, index, type;
    bool analogue;
  };
  Record_s records[kRecords];
  Caller_s callers[kCallers];
  for (int i = 0; i < kRecords; ++i) records[i] = {0, i % 2, kFirstKey + i, false, false};
  for (int i = 0; i < kCallers; ++i) callers[i] = {true, 0, kFirstKey + i % kRecords, 3, false};
  std::int64_t matches = 0;
  for (auto _ : state) {
    for (const Caller_s& caller : callers) {
      for (const Record_s& record : records) {
        if (record.consumed) break;
        matches += caller.enabled && (caller.device == 5 || caller.device == record.device) &&
                   (caller.index == -1 || caller.index == record.index) &&
                   caller.analogue == record.analogue &&
                   (caller.type == 3 || caller.type == record.type);
      }
    }
    benchmark::DoNotOptimize(records);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(matches);
}

}  // namespace

BENCHMARK(FrameOurs)->Name("input_frame/ours");
BENCHMARK(FrameBase)->Name("input_frame/base");
