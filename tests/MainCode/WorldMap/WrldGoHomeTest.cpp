// Go home from the army info panel, clicked on the demo map: a fleet sails for its castle's harbour, and
// an army that finds no way home holds where it stands instead of walking the route it had.
#include <gtest/gtest.h>

#include <iterator>

#include "DataStructures/PathMapInformation.h"
#include "DemoWorldModeFixture.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"

namespace {

// Plays the player's click on a button of the army info panel and checks where the chosen fleet
// then means to go. Both tests take the same fleet from the demo campaign and differ in what they
// prepare: one keeps its castle's harbour, the other removes it and plants a route beforehand. The
// click then goes through the map mode's message handler, and the results are read from the army's
// path and destination.
constexpr int GO_HOME_CAMPAIGN = 1;
constexpr int GO_HOME_BUTTON = 50162;

class WrldGoHomeTest : public CDemoWorldModeTest<GO_HOME_CAMPAIGN> {
protected:
    // Returns null when the player has no fleet with a base castle, so each test asserts on it
    // before reading the castle.
    CWorldArmy* Fleet() const
    {
        for (CWorldArmy* pArmy : m_pMode->GetCampaignData()->m_ArmyList)
            if (pArmy->m_nKind == CWorldArmy::KIND_FLEET && pArmy->m_pBaseCastle &&
                pArmy->GetNationID() == m_pMode->GetCampaignData()->m_nPlayerNationID)
                return pArmy;
        return nullptr;
    }
    // The army shown in its panel, then Go home pressed and released over the button.
    void ClickGoHome(CWorldArmy& army) const
    {
        while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
        for (int n = 0; n < CDDModeWrld::CLOUD_SPRITE_COUNT; ++n)
            if (CDDSprite* pCloud = m_pMode->GetScene()->GetSprite(CDDModeWrld::CLOUD_SPRITE_FIRST + n))
                pCloud->SetVisible(false);
        army.m_bAutomatic = 0;
        army.m_bFortified = 0;
        m_pMode->SelectArmy(&army, false, false, false, false, false);
        m_pMode->SetArmyInfoPanelUp(true, army.m_nId);
        // Twenty frames let the panel slide in before the button's position is read; a box opened
        // meanwhile is closed so that it cannot take the click.
        for (int n = 0; n < 20; ++n) m_pMode->Action();
        while (m_pMode->GetOpenDialog()) m_pMode->CloseOpenDialog();
        const CDDSprite* pButton = m_pMode->GetScene()->GetSprite(GO_HOME_BUTTON);
        ASSERT_NE(pButton, nullptr);
        const MSG_LPARAM at = PLAT_MakePointParam(pButton->GetX() + pButton->GetWidth() / 2,
                                                  pButton->GetY() + pButton->GetHeight() / 2);
        m_pMode->SpecificHandleMessage(nullptr, MSG_LBUTTONDOWN, 0, at);
        m_pMode->SpecificHandleMessage(nullptr, MSG_LBUTTONUP, 0, at);
    }
};

TEST_F(WrldGoHomeTest, AFleetSailsForItsCastlesHarbour)
{
    CWorldArmy* pFleet = Fleet();
    ASSERT_NE(pFleet, nullptr);
    const CWrldSite* pHarbour = m_pMode->GetGeography().FindHarbour(pFleet->m_pBaseCastle->m_nPortSiteId);
    ASSERT_NE(pHarbour, nullptr);
    const CPathMapInformation& sea = *pFleet->m_pGrid;
    // A fleet already in the harbour's cell would have nowhere to sail, and the test would show
    // nothing.
    ASSERT_NE(sea.WorldToCell(pFleet->m_Position), sea.WorldToCell(pHarbour->m_Position));
    ClickGoHome(*pFleet);
    ASSERT_FALSE(pFleet->m_Path.empty());
    const CPt2i last = *std::prev(pFleet->m_Path.end());
    // Compared by cell, so the route may end at another point of the harbour's cell.
    EXPECT_EQ(sea.WorldToCell(last), sea.WorldToCell(pHarbour->m_Position));
    EXPECT_EQ(pFleet->m_ptDestination, last);
    EXPECT_EQ(MATH_GetRandomDrawCount(), m_nDraws);
}

TEST_F(WrldGoHomeTest, WithNoWayHomeTheOldRouteIsDroppedAndNothingWalks)
{
    CWorldArmy* pFleet = Fleet();
    ASSERT_NE(pFleet, nullptr);
    pFleet->m_pBaseCastle->m_nPortSiteId = -1;   // a castle without a harbour
    const CPathMapInformation& sea = *pFleet->m_pGrid;
    const CPt2i cell = sea.WorldToCell(pFleet->m_Position);
    pFleet->m_Path.clear();
    // The old route runs one to three cells along x from the fleet.
    for (int n = 1; n <= 3; ++n) pFleet->m_Path.push_back(sea.CellToWorld(cell + CPt2i(n, 0)));
    // With points in hand, standing still at the end cannot be put down to a lack of them.
    pFleet->m_dFortifyProgress = 15.0;   // points left to walk
    ClickGoHome(*pFleet);
    EXPECT_TRUE(pFleet->m_Path.empty());
    EXPECT_EQ(pFleet->m_ptDestination, pFleet->m_Position);
    EXPECT_EQ(m_pMode->GetMovingArmy(), nullptr);
}

} // namespace
