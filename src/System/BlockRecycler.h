// Blocks of one size kept for reuse: objects made and dropped many times a frame (orders, path points) take the
// blocks their predecessors gave back instead of asking the heap each time. Each thread keeps its own blocks, up to
// a bound; a block given back by another thread than the one that took it simply joins that thread's blocks.
// Under the address sanitizer a kept block is poisoned, so that a use after its object is gone is still reported.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

template <std::size_t BYTES, std::size_t ALIGNMENT = alignof(std::max_align_t)>
class CBlockRecycler {
public:
    static constexpr std::size_t MAX_KEPT_BLOCKS = 1 << 16;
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

// A standard allocator over the recycler for node containers (lists): one element at a time from the kept blocks,
// arrays from the heap.
template <typename T>
class CRecyclingAllocator {
public:
    using value_type = T;

    CRecyclingAllocator() noexcept = default;
    template <typename U>
    CRecyclingAllocator(const CRecyclingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n == 1) return static_cast<T*>(CBlockRecycler<sizeof(T), alignof(T)>::Take());
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            CBlockRecycler<sizeof(T), alignof(T)>::Give(p);
        else
            ::operator delete(p, std::align_val_t{alignof(T)});
    }

    template <typename U>
    bool operator==(const CRecyclingAllocator<U>&) const noexcept
    {
        return true;
    }
};
