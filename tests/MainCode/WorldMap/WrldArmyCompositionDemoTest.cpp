// Composing and raising an army in the army management panel of the demo map on screen: the panel's own
// rows and portraits, the guest's refusal box, the new army and the fifth one refused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "DemoWorldModeFixture.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldArmyComposition.h"
#include "Math/RandStream.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace WC = WrldComposition;

namespace {

constexpr int COMPOSITION_CAMPAIGN = 1;
constexpr int COMPOSITION_GUEST = 72;
// Added to a person's id to get the sprite id of that general's troop mark, so person 72 would
// have mark 792283.
constexpr int COMPOSITION_TROOP_MARK_BASE = 792211;

class WrldArmyCompositionDemoTest : public CDemoWorldModeTest<COMPOSITION_CAMPAIGN> {
protected:
    // Runs the mode frame by frame, action before drawing. Opening or closing the panel takes
    // effect over several frames, so the tests pass 60 here before they read the list or check
    // that the panel is up or down.
    void ShowFrames(int nFrames) const
    {
        for (int n = 0; n < nFrames; ++n) {
            m_pMode->Action();
            m_pMode->Draw();
        }
    }
    // The listed persons of the capital who may join an army now and hold no post that makes them marshal,
    // in list order.
    std::vector<CPerson*> FreeListedPersons() const
    {
        // Works only with the panel open and its list filled: a person without a row sprite is
        // skipped, so a call made too early returns nothing. Null entries in the panel's list are
        // skipped as well. The tests take the first entries, so list order decides which generals
        // they use.
        std::vector<CPerson*> free;
        for (CPerson* pPerson : m_pMode->GetPanelPersons())
            if (pPerson && m_pMode->GetScene()->GetSprite(WC::PERSON_ROW_BASE + pPerson->m_nId) &&
                !pPerson->IsArmyCommander() && m_pMode->GetJoinRefusalFlags(*pPerson) == 0 && !pPerson->IsRuler() &&
                !pPerson->CheckGovernorJob())
                free.push_back(pPerson);
        return free;
    }
    std::string OpenBoxKeys() const
    {
        // The cast gives null both when no dialog is open and when the open one is of another
        // type, so "-" stands for either case.
        const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(m_pMode->GetOpenDialog());
        return pBox ? pBox->m_strTextKey : "-";
    }
};

TEST_F(WrldArmyCompositionDemoTest, TheCapitalRaisesAFourthArmyOfTwoListedGeneralsAndRefusesAFifth)
{
    CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pCapital, nullptr);
    m_pMode->SetSelectedCity(pCapital);
    m_pMode->OpenArmyManagementPanel();
    ShowFrames(60);
    ASSERT_TRUE(m_pMode->IsPersonListFilled());
    ASSERT_EQ(pCapital->m_ArmiesHome.size(), 3u);
    const std::vector<CPerson*> free = FreeListedPersons();
    ASSERT_GE(free.size(), 2u);
    // Taken after the panel has opened, so the closing comparison covers just the presses and
    // releases below, the two refusals included.
    const int nDraws = MATH_GetRandomDrawCount();

    m_pMode->OnCreateArmyModePress();
    m_pMode->OnPersonRowPress(WC::PERSON_ROW_BASE + COMPOSITION_GUEST);
    // The box's key is a headline followed by its reasons, joined with "|". The guest is refused
    // on two grounds at once, so three parts are expected, in this order.
    const std::string cannot = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY";
    EXPECT_EQ(OpenBoxKeys(), cannot + "|" + cannot + "_IS_GUEST|" + cannot + "_NOT_OLD_ENOUGH");
    // With the guest's box closed, the later "-" shows that raising the army opened no box of its
    // own.
    m_pMode->CloseOpenDialog();
    // The order matters: free[1] is pressed last, and it is the one expected as marshal below.
    for (CPerson* pPerson : {free[0], free[1]}) m_pMode->OnPersonRowPress(WC::PERSON_ROW_BASE + pPerson->m_nId);
    EXPECT_TRUE(m_pMode->GetScene()->GetSprite(WC::PERSON_ROW_BASE + free[1]->m_nId)->GetCol() == 1);
    EXPECT_EQ(m_pMode->GetScene()->GetSprite(WC::PORTRAIT_BASE + free[1]->m_nId)->GetCol(), 1);
    m_pMode->OnMarshalRelease();
    ASSERT_EQ(m_pMode->GetMarshalId(), free[1]->m_nId);
    ASSERT_NE(m_pMode->GetScene()->GetSprite(WC::PORTRAIT_BADGE_ID), nullptr);
    m_pMode->OnArmyOkRelease();
    ASSERT_EQ(pCapital->m_ArmiesHome.size(), 4u);
    // The new army is reached through its marshal, which also proves that free[1] commands it;
    // free[0] must then be among its members.
    const CWorldArmy* pArmy = free[1]->GetCommandedArmy();
    ASSERT_NE(pArmy, nullptr);
    EXPECT_TRUE(pArmy->m_Persons.Contains(free[0]));
    EXPECT_EQ(pArmy->m_pBaseCastle, pCapital);
    EXPECT_EQ(pArmy->m_bAutomatic, 0);
    EXPECT_EQ(OpenBoxKeys(), "-");

    // Four armies are now at home, so this second OK must be refused and leave the count at 4.
    m_pMode->OnArmyOkRelease();
    EXPECT_EQ(OpenBoxKeys(), "LOCALTEXT_VRS_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES");
    EXPECT_EQ(pCapital->m_ArmiesHome.size(), 4u);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws);
}

// A composition left by lowering the panel gives the city back what it took; one raised by OK keeps it
// once the panel is down.
TEST_F(WrldArmyCompositionDemoTest, LoweringThePanelGivesBackWhatAnUnraisedCompositionTook)
{
    CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pCapital, nullptr);
    // Snapshot of everything a composition may move: the city's stock of unit types 0 to 4, then
    // unit type and soldiers for each general. Two generals give 5 + 2 * 2 = 9 numbers. Snapshots
    // compare only if the generals are passed in the same order.
    const auto troops = [&](const std::vector<CPerson*>& generals) {
        std::vector<int> all;
        for (int t = 0; t < 5; ++t) all.push_back(*pCapital->m_Resource.GetInventoryOfUnitType(t));
        for (const CPerson* pPerson : generals) all.insert(all.end(), {pPerson->m_nUnitType, pPerson->m_nSoldiers});
        return all;
    };
    const auto compose = [&] {
        m_pMode->SetSelectedCity(pCapital);
        m_pMode->OpenArmyManagementPanel();
        ShowFrames(60);
        ASSERT_TRUE(m_pMode->IsArmyPanelOpen());
        // Picked again on each opening; the snapshots rely on the first two being the same
        // generals as in the outer list.
        const std::vector<CPerson*> free = FreeListedPersons();
        ASSERT_GE(free.size(), 2u);
        m_pMode->OnCreateArmyModePress();
        for (CPerson* pPerson : {free[0], free[1]}) m_pMode->OnPersonRowPress(WC::PERSON_ROW_BASE + pPerson->m_nId);
    };
    // Rows exist only while the panel is up, so it is opened once just to learn the generals and
    // lowered again before the first snapshot. The size check stands outside because ASSERT macros
    // cannot be used in a lambda that returns a value.
    const std::vector<CPerson*> free = [&] {
        m_pMode->SetSelectedCity(pCapital);
        m_pMode->OpenArmyManagementPanel();
        ShowFrames(60);
        std::vector<CPerson*> persons = FreeListedPersons();
        m_pMode->CloseArmyManagementPanel();
        ShowFrames(60);
        return persons;
    }();
    ASSERT_GE(free.size(), 2u);
    const std::vector<CPerson*> generals = {free[0], free[1]};
    const std::vector<int> before = troops(generals);
    compose();
    // Without this check the comparison after closing would also pass if composing had moved
    // nothing.
    ASSERT_NE(troops(generals), before) << "the generals took troops";
    m_pMode->CloseArmyManagementPanel();
    ShowFrames(60);
    ASSERT_FALSE(m_pMode->IsArmyPanelOpen());
    EXPECT_EQ(troops(generals), before);

    compose();
    // Taken before OK, so the last comparison catches troops handed back either by raising the
    // army or in the frames after it.
    const std::vector<int> raised = troops(generals);
    m_pMode->OnMarshalRelease();
    m_pMode->OnArmyOkRelease();
    ASSERT_NE(free[1]->GetCommandedArmy(), nullptr);
    ShowFrames(60);
    EXPECT_EQ(troops(generals), raised);
}

// The composition entry under the pointer shows its general's troop mark; the mark itself, standing out
// over the entry's corner, keeps it shown; off the entry the mark hides again.
TEST_F(WrldArmyCompositionDemoTest, TheEntryUnderThePointerShowsItsTroopMark)
{
    CCastle* pCapital = m_pMode->GetCampaignData()->m_CastleList.FindByID(1);
    ASSERT_NE(pCapital, nullptr);
    m_pMode->SetSelectedCity(pCapital);
    m_pMode->OpenArmyManagementPanel();
    ShowFrames(60);
    const std::vector<CPerson*> free = FreeListedPersons();
    ASSERT_FALSE(free.empty());
    CPerson& general = *free[0];
    ASSERT_NE(general.m_nUnitType, -1);
    // Set before the editor opens, so the outcome does not hang on the campaign's own values. The
    // mask clears one bit and keeps the rest: 0x2001 becomes 0x0001.
    general.m_nStanding = 300;
    general.m_nNinjaSpeciality &= ~0x2000;
    m_pMode->ShowDivisionEditor(&general);
    const CDDScene& scene = *m_pMode->GetScene();
    const CDDSprite* pEntry = scene.GetSprite(WC::ENTRY_BASE + general.m_nId);
    const CDDSprite* pMark = scene.GetSprite(COMPOSITION_TROOP_MARK_BASE + general.m_nId);
    const CDDSprite* pBox = scene.GetSprite(CDDModeWrld::DIVISION_BOX_ID);
    ASSERT_TRUE(pEntry && pMark && pBox);
    ASSERT_FALSE(pEntry->IsHidden());
    EXPECT_TRUE(pMark->IsHidden());
    // Sends the move straight to the message handler. No frame runs before the checks, so hover
    // and mark must change while the message is handled.
    const auto moveTo = [this](int x, int y) {
        m_pMode->HandleMessage(nullptr, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(x, y));
    };
    moveTo(pEntry->GetX() + pEntry->GetWidth() / 2, pEntry->GetY() + pEntry->GetHeight() / 2);
    EXPECT_EQ(m_pMode->GetHoverSpriteId(), pEntry->GetID());
    EXPECT_FALSE(pMark->IsHidden());
    // The mark must start higher than the entry for the next point to test the overhang. With the
    // mark's top at 100 and the entry's at 110, the pointer goes to 101, on the mark but above the
    // entry, and the hover id must still be the entry's.
    ASSERT_LT(pMark->GetY(), pEntry->GetY());
    moveTo(pMark->GetX() + pMark->GetWidth() / 2, pMark->GetY() + 1);
    EXPECT_EQ(m_pMode->GetHoverSpriteId(), pEntry->GetID());
    EXPECT_FALSE(pMark->IsHidden());
    // The box's corner below the entry.
    const int nBelow = pEntry->GetY() + pEntry->GetHeight() + 2;
    // The point must lie under the entry yet still inside the box. An entry at 110 with height 20
    // gives 132, so the box has to reach beyond 132.
    ASSERT_LT(nBelow, pBox->GetY() + pBox->GetHeight());
    moveTo(pBox->GetX() + 2, nBelow);
    EXPECT_NE(m_pMode->GetHoverSpriteId(), pEntry->GetID());
    EXPECT_TRUE(pMark->IsHidden());
}

} // namespace
