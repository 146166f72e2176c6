// VORSK_SAMPLE_LOOPS marks a function whose loops move samples: GCC also
// compiles it for AVX2, and the program picks that version when it loads on
// a processor that has it. Sanitizer builds keep one version.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(VORSK_SANITIZE)
#define VORSK_SAMPLE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define VORSK_SAMPLE_LOOPS
#endif
