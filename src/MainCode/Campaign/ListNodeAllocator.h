// CListNodeAllocator: the allocator of the person and army lists, which takes single nodes from a shared pool.
#pragma once

#include <cstddef>
#include <new>

#include "MainCode/Campaign/ListNodePool.h"

template <typename T>
class CListNodeAllocator {
public:
    using value_type = T;

    CListNodeAllocator() = default;
    template <typename U>
    CListNodeAllocator(const CListNodeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n == 1) return static_cast<T*>(Pool().Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n == 1)
            Pool().Give(p);
        else
            ::operator delete(p);
    }

    template <typename U>
    bool operator==(const CListNodeAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    // Never destroyed: lists held by static objects still give their nodes back at the program's end.
    static CListNodePool& Pool()
    {
        static CListNodePool* const s_pPool = new CListNodePool(sizeof(T), alignof(T));
        return *s_pPool;
    }
};
