// Tests of the owning containers of render objects: the text-block map and the pointer list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/DDLine.h"
#include "Engine/DDPtrList.h"
#include "Engine/TextBlockMap.h"

namespace {

// The ID is set before the block is handed over, since the map files a block under the ID it
// carries.
std::unique_ptr<CTextBlock> Block(int nID, const char16_t* pszText)
{
    auto pBlock = std::make_unique<CTextBlock>();
    pBlock->SetID(nID);
    pBlock->SetText(pszText);
    return pBlock;
}

TEST(TextBlockMapTest, KeepsBlocksInIdOrderAndRefusesATakenId)
{
    CTextBlockMap map;
    ASSERT_NE(map.Add(Block(9, u"nine")), nullptr);
    ASSERT_NE(map.Add(Block(-2, u"minus two")), nullptr);
    ASSERT_NE(map.Add(Block(4, u"four")), nullptr);
    // A taken ID is refused with null and the block already there stays; the look-up below proves
    // that its text was not replaced.
    EXPECT_EQ(map.Add(Block(4, u"other four")), nullptr);
    EXPECT_EQ(std::u16string(map.Find(4)->GetText()), u"four");

    // The IDs went in as 9, -2, 4, so the order found here comes from the map and not from the
    // insertions.
    std::vector<int> ids;
    for (const auto& [nID, pBlock] : map) ids.push_back(pBlock->GetID());
    EXPECT_EQ(ids, (std::vector<int>{-2, 4, 9}));

    // Remove hands the block back to the caller, and a second Remove of the same ID finds nothing.
    std::unique_ptr<CTextBlock> pRemoved = map.Remove(4);
    ASSERT_NE(pRemoved, nullptr);
    EXPECT_EQ(map.Find(4), nullptr);
    EXPECT_EQ(map.Remove(4), nullptr);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(DDPtrListTest, AppendAllMovesOwnership)
{
    CDDPtrList first, second;
    first.Append(std::make_unique<CDDLine>());
    // The raw pointer stays good through AppendAll and Remove, because only ownership moves while
    // the object keeps its address.
    CDDRenderObject* pMoved = second.Append(std::make_unique<CDDLine>());
    second.Append(std::make_unique<CTextBlock>());
    first.AppendAll(second);
    EXPECT_EQ(first.GetCount(), 3);
    EXPECT_EQ(second.GetCount(), 0);
    EXPECT_EQ(first.GetAt(1), pMoved);
    EXPECT_EQ(first.GetAt(3), nullptr);

    std::unique_ptr<CDDRenderObject> pTaken = first.Remove(pMoved);
    EXPECT_EQ(pTaken.get(), pMoved);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.Remove(pMoved), nullptr);
}

} // namespace
