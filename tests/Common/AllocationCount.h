// Counting the allocations a piece of code makes, through the address sanitizer's allocation hooks: where those
// are absent (a build without the sanitizer) nothing can be counted and the tests that need it are skipped.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace test_allocations {

inline std::atomic<bool> g_bCounting{false};
inline std::atomic<long> g_nCount{0};

inline void Count(const volatile void*, std::size_t)
{
    if (g_bCounting.load(std::memory_order_relaxed)) g_nCount.fetch_add(1, std::memory_order_relaxed);
}

inline void IgnoreFree(const volatile void*) {}

} // namespace test_allocations

// True when every allocation of the process can be counted from now on.
inline bool TEST_CanCountAllocations()
{
    static const bool s_bInstalled =
        __sanitizer_install_malloc_and_free_hooks != nullptr &&
        __sanitizer_install_malloc_and_free_hooks(test_allocations::Count, test_allocations::IgnoreFree) != 0;
    return s_bInstalled;
}

// The allocations of all threads while the work runs.
template <typename TWork>
long TEST_CountAllocations(TWork work)
{
    test_allocations::g_nCount = 0;
    test_allocations::g_bCounting = true;
    work();
    test_allocations::g_bCounting = false;
    return test_allocations::g_nCount.load();
}
