// Every allocation of a benchmark program, counted by a replaced operator new: include this header in one file of
// the program only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_nBenchAllocations{0};

// The replacements pair malloc with free themselves, which GCC's mismatch check cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t nBytes)
{
    g_nBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nBytes != 0 ? nBytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

inline long BENCH_GetAllocations()
{
    return g_nBenchAllocations.load(std::memory_order_relaxed);
}
