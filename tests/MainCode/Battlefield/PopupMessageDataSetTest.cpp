// Tests of the popup message sets: the order kept by gathering, and who owns the records.
#include <gtest/gtest.h>

#include "MainCode/Battlefield/PopupMessageDataSet.h"

// Checks that a gathering set lists the records of other popup message sets in the order they were
// added, without owning them, and that an owning set refuses to gather.
TEST(PopupMessageDataSetTest, GatheringKeepsTheOrderAndNeverTakesTheRecordsOver)
{
    auto pFirst = std::make_unique<CPopupMessageDataSet>(true);
    CPopupMessageDataSet second(true);
    for (int nType : {1, 2}) pFirst->Add(new CPopupMessageData(nType, nullptr, 0, -1, -1, -1));
    for (int nType : {4, 5, 46}) second.Add(new CPopupMessageData(nType, nullptr, 0, -1, -1, 7));

    // Built without the argument true, so it does not own what it lists.
    CPopupMessageDataSet gathered;
    EXPECT_TRUE(gathered.AddAll(*pFirst));
    EXPECT_TRUE(gathered.AddAll(second));
    ASSERT_EQ(gathered.size(), 5u);
    const int anTypes[] = {1, 2, 4, 5, 46};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(gathered[i]->m_nType, anTypes[i]);
    EXPECT_EQ(gathered[4]->m_nFourth, 7);

    gathered.Clear();
    EXPECT_EQ(pFirst->size(), 2u) << "emptying the gathered set leaves the owners' records alone";
    EXPECT_EQ((*pFirst)[1]->m_nType, 2);
    EXPECT_FALSE(pFirst->AddAll(second)) << "an owning set gathers nothing";
    EXPECT_EQ(pFirst->size(), 2u);
    // The gathered set was emptied first, so it keeps no pointer to the records that go with their
    // owner here.
    pFirst.reset();
    EXPECT_EQ(second[0]->m_nType, 4);
}
