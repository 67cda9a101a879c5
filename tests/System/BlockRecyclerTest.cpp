// Tests of the recycled blocks: given-back blocks are taken again, the bound, other threads, and node lists and
// vectors over the recycling allocator.
#include "System/BlockRecycler.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <thread>
#include <vector>

namespace {

// Sizes no other code recycles, so that each test sees only its own blocks.
using CSmallBlocks = CBlockRecycler<40, 8>;
using COtherBlocks = CBlockRecycler<48, 8>;
using CBoundBlocks = CBlockRecycler<56, 8>;
using CThreadBlocks = CBlockRecycler<88, 8>;

struct SNodeValue {
    int n[13];
};

TEST(BlockRecyclerTest, GivenBlocksAreTakenAgainBeforeTheHeapIsAsked)
{
    std::vector<void*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(CSmallBlocks::Take());
    const std::set<void*> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), taken.size());

    const size_t nKeptBefore = CSmallBlocks::CountKept();
    for (void* p : taken) CSmallBlocks::Give(p);
    EXPECT_EQ(CSmallBlocks::CountKept(), nKeptBefore + taken.size());
    EXPECT_EQ(COtherBlocks::CountKept(), 0u) << "blocks of another size are kept apart";

    // The last given is the first taken again, and every block taken comes from those given back.
    std::vector<void*> again;
    for (size_t i = 0; i < taken.size(); ++i) again.push_back(CSmallBlocks::Take());
    EXPECT_EQ(again.front(), taken.back());
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), distinct);
    EXPECT_EQ(CSmallBlocks::CountKept(), nKeptBefore);
    for (void* p : again) CSmallBlocks::Give(p);
    CSmallBlocks::Give(nullptr);
    EXPECT_EQ(CSmallBlocks::CountKept(), nKeptBefore + taken.size());
}

TEST(BlockRecyclerTest, BlocksBeyondTheBoundGoBackToTheHeap)
{
    const size_t nBlocks = CBoundBlocks::MAX_KEPT_BLOCKS + 100;
    std::vector<void*> taken(nBlocks);
    for (void*& p : taken) p = CBoundBlocks::Take();
    for (void* p : taken) CBoundBlocks::Give(p);
    EXPECT_EQ(CBoundBlocks::CountKept(), CBoundBlocks::MAX_KEPT_BLOCKS);
    // Taking them all again drains the kept ones, then asks the heap.
    for (void*& p : taken) p = CBoundBlocks::Take();
    EXPECT_EQ(CBoundBlocks::CountKept(), 0u);
    for (void* p : taken) CBoundBlocks::Give(p);
}

TEST(BlockRecyclerTest, EachThreadKeepsItsOwnBlocks)
{
    // A block taken on another thread and given back here joins this thread's blocks; the other thread's kept
    // blocks are freed when it ends (the leak checker sees any left).
    void* pFromThread = nullptr;
    std::thread([&pFromThread] {
        void* pKept = CThreadBlocks::Take();
        CThreadBlocks::Give(pKept);
        EXPECT_EQ(CThreadBlocks::CountKept(), 1u);
        pFromThread = CThreadBlocks::Take();
        CThreadBlocks::Give(CThreadBlocks::Take());
    }).join();
    const size_t nKeptBefore = CThreadBlocks::CountKept();
    CThreadBlocks::Give(pFromThread);
    EXPECT_EQ(CThreadBlocks::CountKept(), nKeptBefore + 1);
    EXPECT_EQ(CThreadBlocks::Take(), pFromThread);
    CThreadBlocks::Give(pFromThread);
}

TEST(BlockRecyclerTest, ListNodesAreRecycledAcrossListsAndSplices)
{
    using CNodeList = std::list<SNodeValue, CRecyclingAllocator<SNodeValue>>;
    CNodeList first;
    for (int i = 0; i < 20; ++i) first.push_back(SNodeValue{{i}});
    CNodeList second;
    second.splice(second.end(), first, first.begin(), std::next(first.begin(), 5));
    EXPECT_EQ(first.size(), 15u);
    EXPECT_EQ(second.front().n[0], 0);
    EXPECT_EQ(first.front().n[0], 5);

    std::set<const void*> nodes;
    for (const SNodeValue& value : first) nodes.insert(&value);
    for (const SNodeValue& value : second) nodes.insert(&value);
    first.clear();
    second.clear();

    // A new list of as many points is made of the same nodes, a copy included.
    CNodeList refilled;
    for (int i = 0; i < 10; ++i) refilled.push_back(SNodeValue{{100 + i}});
    const CNodeList copy = refilled;
    for (const SNodeValue& value : refilled) EXPECT_TRUE(nodes.count(&value)) << "node " << value.n[0];
    for (const SNodeValue& value : copy) EXPECT_TRUE(nodes.count(&value)) << "copied node " << value.n[0];
    EXPECT_EQ(copy.back().n[0], 109);
}

TEST(BlockRecyclerTest, VectorsTakeTheArraysOfPowersOfTwoGivenBackBeforeTheHeapIsAsked)
{
    // 20-byte elements: arrays of 1, 2, 4, ... elements are blocks of sizes nothing else recycles.
    struct SElement {
        int n[5];
    };
    using CVector = CRecyclingVector<SElement>;
    using CFourBlocks = CBlockRecycler<80, 8>;

    // Growing by doubling gives each outgrown array back.
    const size_t nFourBefore = CFourBlocks::CountKept();
    CVector grown;
    for (int i = 0; i < 5; ++i) grown.push_back(SElement{{i}});
    EXPECT_EQ(grown.capacity(), 8u);
    EXPECT_EQ(CFourBlocks::CountKept(), nFourBefore + 1);
    const SElement* pEight = grown.data();
    grown = CVector();
    EXPECT_EQ(grown.capacity(), 0u);

    // The next vectors of those sizes take exactly those arrays, and keep their values as vectors do.
    CVector again;
    again.reserve(8);
    EXPECT_EQ(again.data(), pEight);
    for (int i = 0; i < 8; ++i) again.push_back(SElement{{10 * i}});
    EXPECT_EQ(again[7].n[0], 70);
    EXPECT_EQ(again[3].n[0], 30);

    // Other lengths, and arrays beyond 8 KB, are the heap's: nothing kept changes.
    const size_t nFourKept = CFourBlocks::CountKept();
    {
        CVector odd;
        odd.reserve(3);
        CVector large;
        large.reserve(1024);
        EXPECT_EQ(large.capacity(), 1024u);
    }
    EXPECT_EQ(CFourBlocks::CountKept(), nFourKept);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockRecyclerTest, KeptBlocksArePoisonedForTheSanitizer)
{
    void* p = CSmallBlocks::Take();
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    CSmallBlocks::Give(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_EQ(CSmallBlocks::Take(), p);
    EXPECT_FALSE(__asan_address_is_poisoned(static_cast<char*>(p) + 39));
    CSmallBlocks::Give(p);
}
#endif

} // namespace
