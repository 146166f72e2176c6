// deps: vorsk_platform_script
// The script interpreter against Lua 5.4 on programs written the same way in both
// languages: calls, strings, methods, global arrays, object churn, integer loops and dispatch. Ours runs in-process (compile and run); Lua runs as a "lua5.4" subprocess that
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

// The five small functions of the dispatch programs.
#define BENCH_SWITCH_OPS                                   \
  "function op0(%x) { return %x + 7; }\n"            \
  "function op1(%x) { return (%x * 3) % 1000003; }\n" \
  "function op2(%x) { return %x + 1; }\n"            \
  "function op3(%x) { return %x + 11; }\n"           \
  "function op4(%x) { return (%x * 5) % 1000003; }\n"
#define BENCH_SWITCH_OPS_LUA                                \
  "function op0(x) return x + 7 end\n"               \
  "function op1(x) return (x * 3) % 1000003 end\n"   \
  "function op2(x) return x + 1 end\n"               \
  "function op3(x) return x + 11 end\n"              \
  "function op4(x) return (x * 5) % 1000003 end\n"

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
    {"sieve2m",
     "for (%i = 2; %i < 2000000; %i++) $flag[%i] = 1;\n"
     "%count = 0;\n"
     "for (%i = 2; %i < 2000000; %i++) {\n"
     "  if ($flag[%i] == 1) {\n"
     "    %count++;\n"
     "    for (%j = %i * %i; %j < 2000000; %j += %i) $flag[%j] = 0;\n"
     "  }\n"
     "}\n"
     "$result = %count;\n",
     "flag = {}\n"
     "for i = 2, 1999999 do flag[i] = 1 end\n"
     "local count = 0\n"
     "for i = 2, 1999999 do\n"
     "  if flag[i] == 1 then\n"
     "    count = count + 1\n"
     "    for j = i * i, 1999999, i do flag[j] = 0 end\n"
     "  end\n"
     "end\n"
     "result = count\n",
     "148933"},
    {"objects100k",
     "for (%i = 0; %i < 100000; %i++) %o[%i] = new ScriptObject();\n"
     "for (%i = 0; %i < 100000; %i++) %o[%i].delete();\n"
     "$result = %i;\n",
     "local objects, nextId = {}, 1024\n"
     "local function new() local o = {id = nextId} objects[nextId] = o nextId = nextId + 1 "
     "return o.id end\n"
     "local o = {}\n"
     "for i = 0, 99999 do o[i] = new() end\n"
     "for i = 0, 99999 do objects[o[i]] = nil end\n"
     "result = 100000\n",
     "100000"},
    {"modloops",
     "%sum = 0;\n"
     "for (%i = 0; %i < 1000; %i++)\n"
     "  for (%j = 0; %j < 1000; %j++) %sum = (%sum + %i * %j) % 1000003;\n"
     "$result = %sum;\n",
     "local sum = 0\n"
     "for i = 0, 999 do for j = 0, 999 do sum = (sum + i * j) % 1000003 end end\n"
     "result = sum\n",
     "501503"},
    {"args4",
     "function walk(%a, %b, %c, %d) {\n"
     "  if (%d < 1) return %a - %b + %c;\n"
     "  return walk(%b, %c, %a + 1, %d - 1) + walk(%c + 1, %a, %b, %d - 1);\n"
     "}\n"
     "$result = walk(1, 2, 3, 20);\n",
     "function walk(a, b, c, d)\n"
     "  if d < 1 then return a - b + c end\n"
     "  return walk(b, c, a + 1, d - 1) + walk(c + 1, a, b, d - 1)\n"
     "end\n"
     "result = walk(1, 2, 3, 20)\n",
     "9553692"},
    {"switch500k", BENCH_SWITCH_OPS
     "function apply(%k, %x) {\n"
     "  switch (%k) {\n"
     "    case 0: return op0(%x);\n"
     "    case 1: return op1(%x);\n"
     "    case 2: return op2(%x);\n"
     "    case 3: return op3(%x);\n"
     "    default: return op4(%x);\n"
     "  }\n"
     "}\n"
     "%acc = 0;\n"
     "for (%i = 0; %i < 500000; %i++) %acc = apply(%i % 5, %acc);\n"
     "$result = %acc;\n",
     BENCH_SWITCH_OPS_LUA
     "function apply(k, x)\n"
     "  if k == 0 then return op0(x) elseif k == 1 then return op1(x)\n"
     "  elseif k == 2 then return op2(x) elseif k == 3 then return op3(x)\n"
     "  else return op4(x) end\n"
     "end\n"
     "local acc = 0\n"
     "for i = 0, 499999 do acc = apply(i % 5, acc) end\n"
     "result = acc\n",
     "721352"},
    {"call500k", BENCH_SWITCH_OPS
     "%acc = 0;\n"
     "for (%i = 0; %i < 500000; %i++) %acc = call(\"op\" @ %i % 5, %acc);\n"
     "$result = %acc;\n",
     BENCH_SWITCH_OPS_LUA
     "local acc = 0\n"
     "for i = 0, 499999 do acc = _G[\"op\" .. (i % 5)](acc) end\n"
     "result = acc\n",
     "721352"},
    {"strings200k",
     "%total = 0;\n"
     "for (%i = 0; %i < 200000; %i++) {\n"
     "  %line = \"item\" @ %i;\n"
     "  %line = %line SPC %i * 2 SPC \"end\";\n"
     "  %total += strlen(%line);\n"
     "}\n"
     "$result = %total;\n",
     "local total = 0\n"
     "for i = 0, 199999 do\n"
     "  local line = \"item\" .. i\n"
     "  line = line .. \" \" .. (i * 2) .. \" end\"\n"
     "  total = total + #line\n"
     "end\n"
     "result = total\n",
     "4033335"},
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
