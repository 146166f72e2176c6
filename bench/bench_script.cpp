// deps: vorsk_platform_script
// The script interpreter against Lua 5.4 on programs written the same way in both
// languages: calls, strings, methods, global arrays, object churn, integer loops and
// dispatch. Ours runs in-process (compile and run); Lua runs as a "lua5.4" subprocess that
// times the same work with os.clock and prints the seconds. Both count processor time, so
// a busy machine does not tilt the comparison.
//
// The whole-process report (after the ratios, or alone with --whole-process) times the
// program itself, "vorsk FILE.cs" in the build folder with its packs, against
// "lua5.4 FILE.lua" on the pairs of bench/whole: start-up included, as a user meets it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchReports.h"

#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"

namespace {

// Times ten script programs twice each, once in this process and once through a Lua subprocess,
// and then compares whole program starts. A table holds each pair of sources with the one result
// both must reach. At start-up every row is registered as an "/ours" and a "/base" benchmark, and
// both hand the library their own measured seconds in place of its clock. The whole-process part
// spawns both programs in turn, collects time, memory and output for each child, and prints
// medians and ratios. A pair whose outputs differ gets a message instead of figures.
struct Program_s {
  // Goes into the benchmark's name and into the temporary Lua file's name, so it must be unique
  // and fit for a path in single quotes.
  const char* name;
  // Must leave its answer in the global $result, which is read back after the last iteration.
  const char* ours;
  // Must set result and end with a newline, because the closing clock line is appended straight
  // after it.
  const char* lua;
  // Compared as text, so the number's form counts: a Lua float would print as "1000000.0" and fail
  // against "1000000".
  const char* expected;  // both print or store this result
};

// The five small functions of the dispatch programs.
#define BENCH_SWITCH_OPS                                   \
  "function op0(%x) { return %x + 7; }\n"            \
  "function op1(%x) { return (%x * 3) % 1000003; }\n" \
  "function op2(%x) { return %x + 1; }\n"            \
  "function op3(%x) { return %x + 11; }\n"           \
  "function op4(%x) { return (%x * 5) % 1000003; }\n"
// The constants must match the script versions, as both languages are held to the same 721352.
// From 0 the first five steps give 7, 21, 22, 33 and 165. The functions stay global because
// call500k finds them by name in _G.
#define BENCH_SWITCH_OPS_LUA                                \
  "function op0(x) return x + 7 end\n"               \
  "function op1(x) return (x * 3) % 1000003 end\n"   \
  "function op2(x) return x + 1 end\n"               \
  "function op3(x) return x + 11 end\n"              \
  "function op4(x) return (x * 5) % 1000003 end\n"

// The registered benchmarks keep references to these rows, so the table must live as long as the
// run. Changing a loop count changes the expected text too: words100k has 100,000 "w" letters plus
// 488,890 digits, which gives 588890.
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

// The library may call a benchmark function several times while it settles the iteration count, so
// the flag keeps the set-up to one pass. All our programs therefore share one interpreter.
void SetUpScripts() {
  static bool done = false;
  if (done) return;
  done = true;
  Sim::init();
  script::InitInterpreter();
}

double CpuSeconds() {
  timespec t;
  // Counts the calling thread's processor time only, so work handed to another thread would not
  // show in the result.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunOurs(benchmark::State& state, const Program_s& p) {
  SetUpScripts();
  for (auto _ : state) {
    double start = CpuSeconds();
    // The source text is passed in on each iteration, so compiling it is part of the measured
    // time.
    script::Evaluate(p.ours, "bench.cs");
    state.SetIterationTime(CpuSeconds() - start);
  }
  // Checked once, outside the timed part, so it covers the last iteration's result. Making one
  // side a std::string compares the characters, not two pointers.
  if (std::string(Con::getVariable("$result")) != p.expected)
    state.SkipWithError("wrong result from our interpreter");
}

// Writes the program with clock calls around it to a temporary file, runs that file once per
// iteration and reads back the seconds and the result.
void RunLua(benchmark::State& state, const Program_s& p) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::string("vorsk-bench-") + p.name + ".lua");
  {
    // The inner block closes and flushes the file before lua5.4 opens it.
    std::ofstream out(file);
    // Lua compiles the whole file before its first line runs, so t0 leaves out both process
    // start-up and compiling.
    out << "local t0 = os.clock()\n"
        << p.lua << "local t1 = os.clock()\n"
        << "print(string.format('%.9f %s', t1 - t0, tostring(result)))\n";
  }
  std::string command = "lua5.4 '" + file.string() + "'";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    // This catches a failure to start the shell. If lua5.4 itself is not found, the pipe still
    // opens but yields no fields, and the check after the read reports it.
    if (!pipe) {
      state.SkipWithError("cannot run lua5.4");
      break;
    }
    double seconds = 0;
    char result[64] = "";
    // The width 63 leaves room for the terminating zero in the 64-byte buffer.
    int got = std::fscanf(pipe, "%lf %63s", &seconds, result);
    // Closed before the result is judged, so the child is reaped on the failing path too.
    pclose(pipe);
    if (got != 2 || std::string(result) != p.expected) {
      state.SkipWithError("lua5.4 did not give the expected result");
      // SkipWithError does not leave the loop by itself. Breaking instead of returning still
      // reaches the removal of the file.
      break;
    }
    // Reports Lua's own measurement, so the cost of the shell and the pipe stays out.
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove(file);
}

// Returns a value only so that a constant's initialiser can call it.
int Register() {
  for (const Program_s& p : kPrograms) {
    // The lambda's reference is to the table row itself, not to a loop copy, so it stays valid
    // after this function returns.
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
// Runs during static initialisation, before main, so the benchmarks are known when the library
// looks for them. It stands after the table it reads.
const int kRegistered = Register();

// --- Whole processes ---------------------------------------------------------

// The pairs of bench/whole (NAME.cs and NAME.lua doing the same work and
// printing the same checksum), in the order of the report.
const char* const kWholePrograms[] = {"empty",  "objects100k", "sieve2m",   "sieve1m",   "args4",
                                      "switch1m", "loops3000", "call1m", "appends200k"};
// An odd count gives the median a true middle value.
constexpr int kWholeRuns = 5;
// The table's verdict text spells out 1.5 by hand, so change both together.
constexpr double kRatioGoal = 1.5;
constexpr double kStartupGoalMs = 10.0;
constexpr double kStartupGoalMB = 10.0;

// The defaults describe a failed run: an early return leaves ok false and the figures at zero. A
// child that ends with a non-zero code also has ok false, but its figures and output are filled
// in.
struct ProcessRun_s {
  bool ok = false;
  double wallMs = 0.0;
  double cpuMs = 0.0;
  double peakMB = 0.0;
  std::string output;
};

double MonotonicMs() {
  timespec t;
  // The monotonic clock does not jump when the system time is set, so differences stay meaningful.
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs the program (searched on the path) in the folder, its standard output
// going to a file read afterwards and its standard error dropped; the wall
// time from spawning to reaping, the child's processor time and its peak
// resident memory.
ProcessRun_s RunProcess(const std::vector<std::string>& arguments, const char* folder) {
  ProcessRun_s run;
  // One fixed name is enough because runs follow one another, and opening with "wb" empties
  // whatever an earlier run left.
  const std::string outputFile =
      (std::filesystem::temp_directory_path() / "vorsk-bench-whole-process.out").string();
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which outlive the spawn. The cast is needed
  // because the call takes non-const pointers, and the list must end with a null.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::FILE* output = std::fopen(outputFile.c_str(), "wb");
  std::FILE* nothing = std::fopen("/dev/null", "wb");
  if (!output || !nothing) {
    if (output) std::fclose(output);
    if (nothing) std::fclose(nothing);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions take effect in the child only, so this process keeps its own output streams and
  // working folder.
  posix_spawn_file_actions_adddup2(&actions, fileno(output), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(nothing), 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder);
  const double start = MonotonicMs();
  pid_t child = -1;
  // Returns an error number directly, zero meaning success. A name without a slash, such as
  // lua5.4, is looked up on the path.
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::fclose(output);
  std::fclose(nothing);
  if (failed != 0) return run;
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where the totals for all children would mix the runs
  // together.
  if (wait4(child, &status, 0, &usage) != child) return run;
  // Taken before the output file is read, so that reading is not counted.
  run.wallMs = MonotonicMs() - start;
  {
    std::ifstream output(outputFile, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(outputFile);
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
  // Linux reports the peak in kilobytes, so 20480 becomes 20 MB.
  run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // The exit code has meaning only after a normal exit, so a child killed by a signal counts as
  // failed.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Takes a copy so that sorting leaves the caller's order alone. Five values give index 2, the
// middle one; an even count gives the upper of the two middle values.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

double LoadAverage() {
  double load = 0.0;
  // getloadavg returns how many samples it filled in, so anything but 1 falls back to zero.
  return getloadavg(&load, 1) == 1 ? load : 0.0;
}

void PrintWholeProcesses() {
  const std::string ours = std::string(VORSK_BINARY_DIR) + "/app/vorsk";
  const std::string programs = std::string(VORSK_SOURCE_DIR) + "/bench/whole/";
  std::printf("whole processes: vorsk FILE.cs against lua5.4 FILE.lua, medians of %d runs "
              "taken A B A B (load average %.1f at the start)\n",
              kWholeRuns, LoadAverage());
  std::printf("%-12s %9s %9s %7s %8s %7s %9s %9s\n", "program", "ours ms", "lua ms", "ratio",
              "cpu ratio", "goal", "ours MB", "lua MB");
  // Both stay at zero in the closing line if the "empty" pair fails its check.
  double startupMs = 0.0;
  double startupMB = 0.0;
  for (const char* name : kWholePrograms) {
    const std::vector<std::string> a = {ours, programs + name + ".cs"};
    const std::vector<std::string> b = {"lua5.4", programs + name + ".lua"};
    // The first run of each checks the checksums (and warms the caches).
    const ProcessRun_s checkA = RunProcess(a, VORSK_BINARY_DIR);
    const ProcessRun_s checkB = RunProcess(b, VORSK_BINARY_DIR);
    // The test for empty output matters because two programs that print nothing would otherwise
    // agree.
    if (!checkA.ok || !checkB.ok || checkA.output.empty() || checkA.output != checkB.output) {
      std::printf("%-12s the two programs did not both end well with the same checksum "
                  "(ours \"%s\", lua \"%s\")\n",
                  name, checkA.output.c_str(), checkB.output.c_str());
      continue;
    }
    std::vector<double> wallA, wallB, cpuA, cpuB, peakA, peakB;
    // Alternating the two programs spreads a slow change in machine load over both instead of over
    // one.
    for (int i = 0; i < kWholeRuns; ++i) {
      const ProcessRun_s runA = RunProcess(a, VORSK_BINARY_DIR);
      const ProcessRun_s runB = RunProcess(b, VORSK_BINARY_DIR);
      wallA.push_back(runA.wallMs);
      cpuA.push_back(runA.cpuMs);
      peakA.push_back(runA.peakMB);
      wallB.push_back(runB.wallMs);
      cpuB.push_back(runB.cpuMs);
      peakB.push_back(runB.peakMB);
    }
    // The floor of 0.001 ms avoids a division by zero. Medians of 30 ms and 20 ms give 1.5, which
    // still meets the goal.
    const double ratio = Median(wallA) / std::max(Median(wallB), 1e-3);
    const double cpuRatio = Median(cpuA) / std::max(Median(cpuB), 1e-3);
    // The verdict looks at the wall-time ratio alone; the processor ratio is shown for comparison.
    std::printf("%-12s %9.1f %9.1f %7.2f %8.2f %7s %9.1f %9.1f\n", name, Median(wallA),
                Median(wallB), ratio, cpuRatio, ratio <= kRatioGoal ? "<= 1.5" : "OVER 1.5",
                Median(peakA), Median(peakB));
    // The script that quits at once measures little but start-up, so its medians also feed the
    // closing line.
    if (std::string(name) == "empty") {
      startupMs = Median(wallA);
      startupMB = Median(peakA);
    }
  }
  std::printf("start-up of a script that quits at once: %.1f ms (goal %.0f ms), %.1f MB "
              "(goal %.0f MB)\n",
              startupMs, kStartupGoalMs, startupMB, kStartupGoalMB);
}

// Registers the report under its flag during static initialisation; the constant exists only to
// make that call happen.
const int kWholeProcessReport = bench::addReport("--whole-process", PrintWholeProcesses);

}  // namespace
