// Reports a benchmark program prints after its ratio lines: tables measured
// outside the benchmark library's loop, such as whole processes timed one
// against another.
#pragma once

namespace bench {

using Report = void (*)();

// Registers a report (at static initialisation). The program prints every
// report after its benchmarks, unless only some benchmarks were asked for
// (--benchmark_filter); given the option alone, it prints that report and
// runs no benchmark.
int addReport(const char* option, Report print);

}  // namespace bench
