// The grown sides of the demo battle scenario on the demo data: each side's divisions led by distinct generals of
// its clan, taking the commander rows in turn with the reserves on rows 0 to 2, and army 0's formation as asked.
// Needs the demo data (TORVASK_DEMO_DATA).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>

#include "Common/DemoDataFolder.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/ArmyInfo.h"
#include "Platform/PathResolver.h"
#include "battlescenario/BattleScenario.h"

namespace {

using BattleFrameScenarioGrown = CDemoDataFolderTest<>;

const CPerson& General(const CArmyInfo& info, int nDivision)
{
    const CPerson* pPerson = info.m_Persons.FindById(info.m_nGeneralIDs[nDivision]);
    EXPECT_NE(pPerson, nullptr) << "division " << nDivision;
    return *pPerson;
}

} // namespace

TEST_F(BattleFrameScenarioGrown, EachSideTakesItsClansGeneralsAndTheRowsInTurn)
{
    CBattleScenario scenario;
    ASSERT_EQ(scenario.LoadGenerals(), "");
    const struct {
        int nSlot;
        int nArmyFormation;
        int nClan;
        int nExpectedFormation;
        float fFacing;
    } sides[] = {{0, 133, 22, 133, 90.0f}, {1, 133, 9, 1, 270.0f}, {0, -1, 22, 1, 90.0f}};
    for (const auto& side : sides) {
        CArmyInfo info;
        scenario.MakeGrownArmyInfo(side.nSlot, CPt2i(8500, 7000), info, side.nArmyFormation);
        EXPECT_EQ(info.m_nArmyFormationID, side.nExpectedFormation) << "slot " << side.nSlot;
        EXPECT_EQ(info.m_Facing.GetAngle(), side.fFacing);
        std::set<int> ids;
        for (int nDivision : CBattleScenario::GROWN_DIVISIONS) {
            const CPerson& general = General(info, nDivision);
            EXPECT_EQ(general.m_nNationId, side.nClan);
            EXPECT_EQ(general.m_nJob, JOB_GENERAL);
            ids.insert(general.m_nId);
        }
        EXPECT_EQ(ids.size(), std::size(CBattleScenario::GROWN_DIVISIONS)) << "one general per division";
        for (int n : {14, 15, 19, 21, 24}) EXPECT_EQ(info.m_nGeneralIDs[n], -1) << "division " << n;
        // Division d leads the troops of row d mod 4; the reserves 12, 13 and 20 those of rows 0, 1 and 2.
        const int asSameRow[][2] = {{4, 0}, {9, 1}, {10, 2}, {11, 3}, {12, 0}, {13, 1}, {20, 2}};
        for (const auto& pair : asSameRow) {
            EXPECT_EQ(General(info, pair[0]).m_nSoldiers, General(info, pair[1]).m_nSoldiers) << pair[0];
            EXPECT_EQ(General(info, pair[0]).m_nUnitType, General(info, pair[1]).m_nUnitType) << pair[0];
        }
        EXPECT_NE(General(info, 20).m_nSoldiers, General(info, 0).m_nSoldiers);
    }
}

TEST_F(BattleFrameScenarioGrown, AFolderWithoutTheCampaignListIsRefused)
{
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "grown-scenario-empty";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    PLAT_ForgetFolders();
    CBattleScenario scenario;
    const std::string reason = scenario.LoadGenerals();
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(empty);
    EXPECT_NE(reason.find("wrld_data_CampaignStartMasterList.ste"), std::string::npos) << reason;
}
