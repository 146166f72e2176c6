// deps: vorsk_platform_script
// Cost of a console call from C++ with three text arguments against a direct
// call, and of a field write and read on an object against a hash map of strings.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "platform/script/SimObject.h"

namespace {

// Measures what the script layer adds to two cheap operations, each paired with a plain C++
// counterpart. The call pair makes the same choice between strings through Con::execute and
// directly; callOurs runs registerBenchEntries before its first call. The field pair rewrites one
// field and reads it back.
void registerBenchEntries();
CONSOLE_FILE(registerBenchEntries);

// The name takes argv[0], so three arguments make a count of 4. With alpha, beta, gamma the first
// letters differ and alpha comes back.
CONSOLE_FUNCTION(benchThreeArgs, const char*, 4, 4, "benchThreeArgs(a, b, c)") {
  return argv[1][0] == argv[3][0] ? argv[2] : argv[1];
}

// Kept out of line so the baseline pays for a real call. Arguments a and c must not be empty.
[[gnu::noinline]] std::string_view directThreeArgs(std::string_view a, std::string_view b,
                                                   std::string_view c) {
  return a[0] == c[0] ? b : a;
}

void callOurs(benchmark::State& state) {
  registerBenchEntries();
  for (auto _ : state) {
    const char* argv[] = {"benchThreeArgs", "alpha", "beta", "gamma"};
    benchmark::DoNotOptimize(Con::execute(4, argv));
  }
}

void callBase(benchmark::State& state) {
  std::string a = "alpha", b = "beta", c = "gamma";
  for (auto _ : state) {
    // Makes the compiler treat a as changed, or it could work the answer out once for all passes.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(directThreeArgs(a, b, c));
  }
}

void fieldOurs(benchmark::State& state) {
  Sim::init();
  SimObject* object = new SimObject;
  object->registerObject();
  // Interned once, outside the timing.
  StringTableEntry name = StringTable::insert("score");
  int i = 0;
  const char* values[] = {"12", "13"};
  for (auto _ : state) {
    // Alternates 13, 12, 13, so each write changes the value.
    object->setDataField(name, nullptr, values[++i & 1]);
    benchmark::DoNotOptimize(object->getDataField(name, nullptr));
  }
  object->deleteObject();
  Sim::shutdown();
}

void fieldBase(benchmark::State& state) {
  std::unordered_map<std::string, std::string> fields;
  std::string name = "score";
  int i = 0;
  const char* values[] = {"12", "13"};
  for (auto _ : state) {
    // Only the first pass inserts the key; later ones overwrite.
    fields[name] = values[++i & 1];
    benchmark::DoNotOptimize(fields.find(name)->second.c_str());
  }
}

}  // namespace

BENCHMARK(callOurs)->Name("call/ours");
BENCHMARK(callBase)->Name("call/base");
BENCHMARK(fieldOurs)->Name("field/ours");
BENCHMARK(fieldBase)->Name("field/base");
