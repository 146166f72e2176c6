// deps: vorsk_platform_script
// The script interpreter against Lua 5.4 on three programs written the same way in both
// languages. Ours runs in-process (compile and run); Lua runs as a "lua5.4" subprocess that
// times the same work with os.clock and prints the seconds. Both count processor time, so
// a busy machine does not tilt the comparison.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"

namespace {

struct Program_s {
  const char* name;
  const char* ours;
  const char* lua;
  const char* expected;  // both print or store this result
};

const Program_s kPrograms[] = {
    {"fib27",
     "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }\n"
     "$result = fib(27);\n",
     "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "result = fib(27)\n",
     "196418"},
    {"words100k",
     "%s = \"\";\n"
     "for (%i = 0; %i < 100000; %i++) %s = %s @ \"w\" @ %i @ \" \";\n"
     "%count = 0; %p = 0; %len = strlen(%s);\n"
     "while (%p < %len) {\n"
     "  %q = strpos(%s, \" \", %p);\n"
     "  %w = getSubStr(%s, %p, %q - %p);\n"
     "  %count += strlen(%w);\n"
     "  %p = %q + 1;\n"
     "}\n"
     "$result = %count;\n",
     "local parts = {}\n"
     "for i = 0, 99999 do parts[#parts + 1] = \"w\" .. i .. \" \" end\n"
     "local s = table.concat(parts)\n"
     "local count, p, len = 0, 1, #s\n"
     "while p <= len do\n"
     "  local q = string.find(s, \" \", p, true)\n"
     "  local w = string.sub(s, p, q - 1)\n"
     "  count = count + #w\n"
     "  p = q + 1\n"
     "end\n"
     "result = count\n",
     "588890"},
    {"methods1m",
     "%o = new ScriptObject(BenchCounter) { count = 0; };\n"
     "function BenchCounter::bump(%this, %by) { %this.count = %this.count + %by; }\n"
     "for (%i = 0; %i < 1000000; %i++) %o.bump(1);\n"
     "$result = %o.count;\n"
     "%o.delete();\n",
     "local Counter = {}\n"
     "Counter.__index = Counter\n"
     "function Counter:bump(by) self.count = self.count + by end\n"
     "local o = setmetatable({count = 0}, Counter)\n"
     "for i = 0, 999999 do o:bump(1) end\n"
     "result = o.count\n",
     "1000000"},
};

void SetUpScripts() {
  static bool done = false;
  if (done) return;
  done = true;
  Sim::init();
  script::InitInterpreter();
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunOurs(benchmark::State& state, const Program_s& p) {
  SetUpScripts();
  for (auto _ : state) {
    double start = CpuSeconds();
    script::Evaluate(p.ours, "bench.cs");
    state.SetIterationTime(CpuSeconds() - start);
  }
  if (std::string(Con::getVariable("$result")) != p.expected)
    state.SkipWithError("wrong result from our interpreter");
}

void RunLua(benchmark::State& state, const Program_s& p) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::string("vorsk-bench-") + p.name + ".lua");
  {
    std::ofstream out(file);
    out << "local t0 = os.clock()\n"
        << p.lua << "local t1 = os.clock()\n"
        << "print(string.format('%.9f %s', t1 - t0, tostring(result)))\n";
  }
  std::string command = "lua5.4 '" + file.string() + "'";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("cannot run lua5.4");
      break;
    }
    double seconds = 0;
    char result[64] = "";
    int got = std::fscanf(pipe, "%lf %63s", &seconds, result);
    pclose(pipe);
    if (got != 2 || std::string(result) != p.expected) {
      state.SkipWithError("lua5.4 did not give the expected result");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove(file);
}

int Register() {
  for (const Program_s& p : kPrograms) {
    benchmark::RegisterBenchmark((std::string(p.name) + "/ours").c_str(),
                                 [&p](benchmark::State& s) { RunOurs(s, p); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(p.name) + "/base").c_str(),
                                 [&p](benchmark::State& s) { RunLua(s, p); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}
const int kRegistered = Register();

}  // namespace
