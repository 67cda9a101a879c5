// Tests of removing armies from a long army list: every entry of the army goes, the others keep their order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"

namespace {
std::vector<const CWorldArmy*> Entries(const CWorldArmyList& list)
{
    return std::vector<const CWorldArmy*>(list.begin(), list.end());
}
} // namespace

TEST(WorldArmyListRemoveTest, LongListsRemoveEveryEntryOfTheArmyAndKeepTheOrder)
{
    std::vector<std::unique_ptr<CWorldArmy>> armies;
    for (int i = 0; i < 200; ++i) armies.push_back(std::make_unique<CWorldArmy>());
    for (size_t nSize : {10u, 200u}) {
        CWorldArmyList list;
        std::vector<const CWorldArmy*> expected;
        for (size_t i = 0; i < nSize; ++i) {
            list.Add(armies[i].get());
            expected.push_back(armies[i].get());
        }
        list.Add(armies[3].get());
        list.Remove(armies[3].get());
        list.Remove(armies[5].get());
        // A change other than a removal, then removals again: the list is looked through anew.
        list.AddFront(armies[7].get());
        list.Remove(armies[7].get());
        list.Remove(armies[0].get());
        list.Remove(nullptr);
        const CWorldArmyList copy(list);
        list.Remove(armies[9].get());
        std::erase(expected, armies[3].get());
        std::erase(expected, armies[5].get());
        std::erase(expected, armies[7].get());
        std::erase(expected, armies[0].get());
        EXPECT_EQ(Entries(copy), expected) << nSize;
        std::erase(expected, armies[9].get());
        EXPECT_EQ(Entries(list), expected) << nSize;
    }
}
