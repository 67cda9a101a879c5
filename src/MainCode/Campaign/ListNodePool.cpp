// CListNodePool: the chunks and the free blocks of the person lists' nodes.
#include "MainCode/Campaign/ListNodePool.h"

#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Under the address sanitizer a block not in use is poisoned, so that a use of a removed node is still
// reported. The free list's link is written before the poisoning and read after the unpoisoning.
void SetInUse(void* pBlock, size_t nBytes, bool bInUse)
{
#if defined(__SANITIZE_ADDRESS__)
    if (bInUse)
        __asan_unpoison_memory_region(pBlock, nBytes);
    else
        __asan_poison_memory_region(pBlock, nBytes);
#else
    (void)pBlock;
    (void)nBytes;
    (void)bInUse;
#endif
}
} // namespace

CListNodePool::CListNodePool(size_t nBlockSize, size_t nAlignment)
{
    const size_t nMin = nBlockSize < sizeof(void*) ? sizeof(void*) : nBlockSize;
    const size_t nAlign = nAlignment < alignof(void*) ? alignof(void*) : nAlignment;
    m_nBlockSize = (nMin + nAlign - 1) / nAlign * nAlign;
}

void* CListNodePool::Take()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pFree) {
        void* pBlock = m_pFree;
        SetInUse(pBlock, m_nBlockSize, true);
        std::memcpy(&m_pFree, pBlock, sizeof m_pFree);
        return pBlock;
    }
    if (m_nUsedInLastChunk == BLOCKS_PER_CHUNK) AddChunk();
    void* pBlock = m_Chunks.back().get() + m_nUsedInLastChunk * m_nBlockSize;
    ++m_nUsedInLastChunk;
    SetInUse(pBlock, m_nBlockSize, true);
    return pBlock;
}

void CListNodePool::Give(void* pBlock)
{
    if (!pBlock) return;
    const std::lock_guard<std::mutex> lock(m_Mutex);
    std::memcpy(pBlock, &m_pFree, sizeof m_pFree);
    SetInUse(pBlock, m_nBlockSize, false);
    m_pFree = pBlock;
}

void CListNodePool::AddChunk()
{
    // operator new[] gives memory aligned for any fundamental type, and the block size is a multiple
    // of the nodes' alignment.
    m_Chunks.emplace_back(new unsigned char[BLOCKS_PER_CHUNK * m_nBlockSize]);
    m_nUsedInLastChunk = 0;
    SetInUse(m_Chunks.back().get(), BLOCKS_PER_CHUNK * m_nBlockSize, false);
}
