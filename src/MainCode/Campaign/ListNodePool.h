// CListNodePool: blocks of one size handed out from large chunks, for the nodes of the person and army lists.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// A list node made right after a large record (a person is several kilobytes) lands among that record's
// pages: a walk over a list then visits one page per entry, and the campaign walks its person and army
// lists all the time (an army disbanded is looked for in every clan's army lists). The nodes taken from
// here lie side by side, so a walk over a list stays within a few pages. Freed blocks are kept for the
// next nodes; the chunks are never given back. Person lists may be filled on the network thread, hence
// the lock.
class CListNodePool {
public:
    CListNodePool(size_t nBlockSize, size_t nAlignment);
    CListNodePool(const CListNodePool&) = delete;
    CListNodePool& operator=(const CListNodePool&) = delete;

    void* Take();
    void Give(void* pBlock);

private:
    static constexpr size_t BLOCKS_PER_CHUNK = 4096;

    void AddChunk();

    std::mutex m_Mutex;
    size_t m_nBlockSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_Chunks;
    size_t m_nUsedInLastChunk = BLOCKS_PER_CHUNK;
    void* m_pFree = nullptr;
};
