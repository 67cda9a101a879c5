// Blocks of one size kept for reuse: objects made and dropped many times a frame (orders, path points, the arrays of
// short lists) take the blocks their predecessors gave back instead of asking the heap each time. Each thread keeps
// its own blocks, up to a bound; a block given back by another thread than the one that took it simply joins that
// thread's blocks.
// Under the address sanitizer a kept block is poisoned, so that a use after its object is gone is still reported.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

template <std::size_t BYTES, std::size_t ALIGNMENT = alignof(std::max_align_t)>
class CBlockRecycler {
public:
    // At most 65,536 blocks, and at most 4 MB of larger blocks.
    static constexpr std::size_t MAX_KEPT_BLOCKS = std::min<std::size_t>(1 << 16, (std::size_t(4) << 20) / BYTES);
    static_assert(BYTES >= sizeof(void*) && ALIGNMENT >= alignof(void*), "a kept block holds the next one's address");

    static void* Take()
    {
        if (!t_bClosed) {
            SKept& kept = Kept();
            if (void* pBlock = kept.m_pFirst) {
                Poison(pBlock, false);
                kept.m_pFirst = *static_cast<void**>(pBlock);
                --kept.m_nCount;
                return pBlock;
            }
        }
        return ::operator new(BYTES, std::align_val_t{ALIGNMENT});
    }

    // Keeping a block allocates nothing: the kept blocks are chained through their own memory.
    static void Give(void* pBlock) noexcept
    {
        if (!pBlock) return;
        if (!t_bClosed) {
            SKept& kept = Kept();
            if (kept.m_nCount < MAX_KEPT_BLOCKS) {
                *static_cast<void**>(pBlock) = kept.m_pFirst;
                kept.m_pFirst = pBlock;
                ++kept.m_nCount;
                Poison(pBlock, true);
                return;
            }
        }
        ::operator delete(pBlock, std::align_val_t{ALIGNMENT});
    }

    // The blocks this thread keeps now.
    static std::size_t CountKept() { return t_bClosed ? 0 : Kept().m_nCount; }

private:
    struct SKept {
        void* m_pFirst = nullptr;
        std::size_t m_nCount = 0;
        ~SKept()
        {
            // Blocks given back after this thread's kept blocks are gone (objects owned by static objects) go
            // straight back to the heap.
            t_bClosed = true;
            while (void* pBlock = m_pFirst) {
                Poison(pBlock, false);
                m_pFirst = *static_cast<void**>(pBlock);
                ::operator delete(pBlock, std::align_val_t{ALIGNMENT});
            }
        }
    };

    static SKept& Kept()
    {
        thread_local SKept kept;
        return kept;
    }

    static void Poison(void* pBlock, bool bKept)
    {
#if defined(__SANITIZE_ADDRESS__)
        if (bKept)
            __asan_poison_memory_region(pBlock, BYTES);
        else
            __asan_unpoison_memory_region(pBlock, BYTES);
#else
        (void)pBlock;
        (void)bKept;
#endif
    }

    static inline thread_local bool t_bClosed = false;
};

// A standard allocator over the recycler for containers: single elements (list nodes) and arrays of a power of two
// elements up to 8 KB (the arrays of vectors, which grow by doubling) from the kept blocks, other arrays from the
// heap. A vector's array given back as it grows or goes is taken again by the next vector that needs one of its size.
template <typename T>
class CRecyclingAllocator {
public:
    using value_type = T;
    static constexpr std::size_t MAX_RECYCLED_BYTES = 8192;

    CRecyclingAllocator() noexcept = default;
    template <typename U>
    CRecyclingAllocator(const CRecyclingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (IsRecycled(n)) return static_cast<T*>(TAKERS[std::countr_zero(n)]());
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (IsRecycled(n))
            GIVERS[std::countr_zero(n)](p);
        else
            ::operator delete(p, std::align_val_t{alignof(T)});
    }

    template <typename U>
    bool operator==(const CRecyclingAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr std::size_t ALIGNMENT = std::max(alignof(T), alignof(void*));
    // Arrays of 1, 2, 4, ... elements, as many sizes as fit the bound.
    static constexpr std::size_t SIZES = std::bit_width(std::max<std::size_t>(MAX_RECYCLED_BYTES / sizeof(T), 1));

    static constexpr bool IsRecycled(std::size_t n) { return std::has_single_bit(n) && n * sizeof(T) <= MAX_RECYCLED_BYTES; }

    template <std::size_t K>
    using CBlocks = CBlockRecycler<std::max(sizeof(T) << K, sizeof(void*)), ALIGNMENT>;

    template <std::size_t... K>
    static constexpr std::array<void* (*)(), SIZES> MakeTakers(std::index_sequence<K...>)
    {
        return {&CBlocks<K>::Take...};
    }
    template <std::size_t... K>
    static constexpr std::array<void (*)(void*) noexcept, SIZES> MakeGivers(std::index_sequence<K...>)
    {
        return {&CBlocks<K>::Give...};
    }
    static constexpr std::array<void* (*)(), SIZES> TAKERS = MakeTakers(std::make_index_sequence<SIZES>{});
    static constexpr std::array<void (*)(void*) noexcept, SIZES> GIVERS = MakeGivers(std::make_index_sequence<SIZES>{});
};

// A vector whose arrays come from the kept blocks: for short lists made, grown and dropped in the frames.
template <typename T>
using CRecyclingVector = std::vector<T, CRecyclingAllocator<T>>;
