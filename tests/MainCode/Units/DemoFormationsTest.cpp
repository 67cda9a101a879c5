// Tests of the demo formation files: they read with the game's readers and hold what the battles need.
#include <gtest/gtest.h>

#include <set>

#include "Common/DemoDataFolder.h"
#include "MainCode/Units/FormationSet.h"
#include "System/File.h"

namespace {

class DemoFormationsTest : public CDemoDataFolderTest<> {
protected:
    // False means that the file did not open or that its contents were refused; the set is read
    // only after a successful open.
    static bool ReadSet(const char* pszPath, CFormationSet& set)
    {
        CFile file;
        return file.Open(pszPath, "rb") && set.Read(file);
    }
};

} // namespace

TEST_F(DemoFormationsTest, BothSetsReadAndEveryNamedFormationExists)
{
    for (const char* pszPath : {"data\\cmn\\cmn_data_DefaultFormationLists.fed",
                                "data\\cmn\\cmn_data_DatabaseFormationLists.fed"}) {
        CFormationSet set;
        ASSERT_TRUE(ReadSet(pszPath, set)) << pszPath;
        for (int nId : {1, 16}) EXPECT_NE(set.m_BattFormations.FindById(nId), nullptr) << nId;
        for (int nId : {5, 8, 11, 15, 16, 17, 19}) EXPECT_NE(set.m_DivFormations.FindById(nId), nullptr) << nId;
        // Formations refer to each other by id, so a missing one would show only when a battle
        // looks it up. This loop checks each division's battalion formations, and the army loop
        // below does the same for division formations.
        for (const CDivFormation* pDivision : set.m_DivFormations)
            for (int nBatt : pDivision->m_SlotBattFormations) EXPECT_NE(set.m_BattFormations.FindById(nBatt), nullptr);
        const CArmyFormationList& armies = set.m_ArmyFormations;
        // The first twelve must be available as well as present, unlike the ids in the next loop,
        // which only have to exist.
        for (int nId = 1; nId <= 12; ++nId) {
            ASSERT_NE(armies.FindFirstById(nId), nullptr) << nId;
            EXPECT_TRUE(armies.FindFirstById(nId)->IsAvailable());
        }
        for (int nId : {38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 133, 134})
            EXPECT_NE(armies.FindFirstById(nId), nullptr) << nId;
        for (const CArmyFormation* pArmy : armies) {
            // GetRootId follows the parents upward and gives -1 when one is missing. For 105 the
            // way up ends at 103.
            EXPECT_NE(armies.GetRootId(pArmy), -1) << pArmy->m_nId << " has a broken parent chain";
            for (int nDiv : pArmy->m_SlotDivFormations) EXPECT_NE(set.m_DivFormations.FindById(nDiv), nullptr);
        }
        EXPECT_EQ(armies.GetRootId(armies.FindFirstById(105)), 103);
        EXPECT_EQ(armies.FindFirstById(103)->m_ConditionFormations.size(), 2u);
        for (int nTerrain : {1, 2, 10, 17, 18, 22, 23, 25, 33, 36, 42, 43})
            EXPECT_NE(armies.ChooseInitialFormation(nTerrain, false, 0, 1), nullptr) << nTerrain;
    }
}

TEST_F(DemoFormationsTest, CustomListHoldsTheFormationMadeFromFormationSeven)
{
    CArmyFormationList list;
    CFile file;
    ASSERT_TRUE(file.Open("data\\cmn\\profile1\\customized_army_formation_clan6.frm", "rb"));
    ASSERT_TRUE(list.Read(file));
    // Stops here on a wrong count, since the lines below read entry 0.
    ASSERT_EQ(list.GetCount(), 1);
    // The stored id is 635, while the source id still names formation 7.
    EXPECT_EQ(list.Get(0)->m_nId, 134 + 501);
    EXPECT_EQ(list.Get(0)->m_nSourceFormationId, 7);
    list.Clear(true);
}
