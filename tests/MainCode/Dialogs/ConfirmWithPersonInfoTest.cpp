// Tests of the confirmation with person panels: the governor's title by the question, the forecast's
// draws on the main stream, and the forces shown unless the question is the demotion warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignFixture.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgConfirmWithPersonInfo.h"
#include "MainCode/Persons/Person.h"
#include "Math/RandStream.h"
#include "DialogFixture.h"

namespace {

class ConfirmWithPersonInfoTest : public CDialogTest {
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        WriteAnswerButtons();
        FillSmallCampaign(m_campaign);
    }
    std::unique_ptr<CDDDlgConfirmWithPersonInfo> Open(CPerson* pPerson, const CCastleList& cities, const char* pszKey)
    {
        return std::make_unique<CDDDlgConfirmWithPersonInfo>(
            pPerson, cities, CPt2i(213, 171), FILE_GetFileName(3723).c_str(), FILE_GetFileName(215).c_str(),
            FILE_GetFileName(216).c_str(), CPt2i(50, 50), CPt2i(430, 273), CPt2i(505, 273), pszKey, false);
    }
    // A city of clan 9 with the given population and 100 troops, governed by a new lord of clan 9.
    CPerson& AddCity(int nCityId, int nLordId, int nPopulation)
    {
        CNation* pClan = m_campaign.m_NationList.FindByID(9);
        auto* pCity = new CCastle();
        pCity->m_nId = nCityId;
        pCity->m_pCampaign = &m_campaign;
        pCity->m_pNation = pClan;
        pCity->m_nNationId = 9;
        pCity->m_Resource.m_nPopulation = nPopulation;
        *pCity->m_Resource.GetInventoryOfUnitType(1) = 100;
        pClan->m_Castles.Add(pCity);
        m_campaign.m_CastleList.Add(pCity);
        CPerson* pLord = m_campaign.CreateNewPerson(nLordId);
        pLord->m_nJob = JOB_GOVERNOR;
        pLord->m_nBirthYear = 1510;
        pLord->m_nNationId = 9;
        pLord->m_nBaseCastleId = pCity->m_nId;
        pLord->m_pCastle = pCity;
        pLord->m_nLoyalty = 0;
        pLord->m_nSteadiness = 50;
        pLord->m_nPopularity = 1;
        pCity->m_pGovernor = pLord;
        return *pLord;
    }
    CCampaignData m_campaign;
};

TEST_F(ConfirmWithPersonInfoTest, ForecastDrawsOncePerCityWithALordOutsideTheCapital)
{
    CPerson* pGovernor = m_campaign.m_PersonList.FindById(91);
    ASSERT_NE(pGovernor, nullptr);
    ASSERT_NE(pGovernor->GetNation(), nullptr);
    const CCastleList& cities = pGovernor->GetNation()->m_Castles;
    MATH_SeedRandom(0, 99);
    auto pDialog = Open(pGovernor, cities, "LOCALTEXT_VRS_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY");
    // Castle 3 is the capital; castle 4's lord is the governor himself: one draw, no supporter.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    EXPECT_EQ(pDialog->GetSupporters().size(), 0u);
    EXPECT_EQ(pDialog->GetText(CDDDlgConfirmWithPersonInfo::SUPPORTER_TITLE_TEXT_ID), nullptr);
    ASSERT_NE(pDialog->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID), nullptr);
    EXPECT_EQ(std::u16string(pDialog->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID)->GetText()), u"200");
    EXPECT_NE(pDialog->GetSprite(6 + 91), nullptr);
    EXPECT_EQ(pDialog->GetDialogID(), DIALOG_ID_CONFIRM);
}

TEST_F(ConfirmWithPersonInfoTest, DemotionWarningShowsNoForcesAndAClanlessPersonNoForecast)
{
    CPerson* pGovernor = m_campaign.m_PersonList.FindById(91);
    auto pDemotion = Open(pGovernor, pGovernor->GetNation()->m_Castles, CDDDlgConfirmWithPersonInfo::DEMOTION_WARNING);
    EXPECT_EQ(pDemotion->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID), nullptr);
    EXPECT_NE(pDemotion->GetText(CDDDlgConfirmWithPersonInfo::GOVERNOR_TITLE_TEXT_ID), nullptr);

    CPerson loner(false);
    loner.m_nId = 400;
    MATH_SeedRandom(0, 99);
    auto pLoner = Open(&loner, m_campaign.m_CastleList, CDDDlgConfirmWithPersonInfo::NEW_GOVERNOR_WARNING);
    EXPECT_EQ(MATH_GetRandomDrawCount(), 0);
    EXPECT_EQ(pLoner->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID), nullptr);
    // Both answer like any confirmation.
    Run(*pLoner, {Char(u'y')});
    EXPECT_TRUE(pLoner->m_bAnswerYes);
}

TEST_F(ConfirmWithPersonInfoTest, FiveSupportersShowFourPanelsByPopulationAndTheirTroopsOppose)
{
    // Clan 9 (capital 3) gets five cities whose governors follow governor 91 for certain: no loyalty, an
    // unpopular ruler and a leader far more popular than both.
    CNation* pClan = m_campaign.m_NationList.FindByID(9);
    CPerson* pGovernor = m_campaign.m_PersonList.FindById(91);
    pGovernor->m_nPopularity = 5000;
    pClan->m_pRuler->m_nPopularity = 1;
    const int anPopulation[] = {1000, 5000, 3000, 4000, 2000};
    for (int i = 0; i < 5; ++i) AddCity(10 + i, 200 + i, anPopulation[i]);
    const int nClanTroops = pClan->m_Castles.GetTotalTroopStrength();
    MATH_SeedRandom(0, 99);
    auto pDialog = Open(pGovernor, pClan->m_Castles, "LOCALTEXT_VRS_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY");
    // The first draw for castle 4 (his own) and the five cities; the second draws nothing for certain lords.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 6);
    ASSERT_EQ(pDialog->GetSupporters().size(), 5u);
    for (const CCastle* pCity : pDialog->GetSupporters()) EXPECT_NE(pCity->m_nId, 3) << "never the capital";
    // Largest first: cities 11, 13, 12, 14; city 10 (the smallest) gets no panel.
    const struct {
        int nLord, x, y;
        const char* pszPopulation;
    } panels[] = {{201, 306, 150, "5000"}, {203, 426, 150, "4000"}, {202, 546, 150, "3000"}, {204, 306, 265, "2000"}};
    for (int i = 0; i < 4; ++i) {
        const CDDSprite* pPortrait = pDialog->GetSprite(6 + panels[i].nLord);
        ASSERT_NE(pPortrait, nullptr) << panels[i].nLord;
        EXPECT_EQ(CPt2i(pPortrait->GetX(), pPortrait->GetY()), CPt2i(213 + panels[i].x, 171 + panels[i].y));
        ASSERT_NE(pDialog->GetText(18 + i), nullptr) << i;
        EXPECT_EQ(std::u16string(pDialog->GetText(18 + i)->GetText()),
                  std::u16string(panels[i].pszPopulation, panels[i].pszPopulation + 4));
    }
    EXPECT_EQ(pDialog->GetSprite(6 + 200), nullptr) << "a fifth panel";
    for (int nID : {8, 10, 11, 12, 13}) EXPECT_NE(pDialog->GetText(nID), nullptr) << "title " << nID;
    // The opposing forces are the five cities' troops, the royal ones the rest of the clan's.
    ASSERT_NE(pDialog->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID), nullptr);
    EXPECT_EQ(std::u16string(pDialog->GetText(CDDDlgConfirmWithPersonInfo::OPPOSING_TEXT_ID)->GetText()), u"500");
    ASSERT_NE(pDialog->GetText(CDDDlgConfirmWithPersonInfo::ROYAL_TEXT_ID), nullptr);
    const std::string royal = std::to_string(nClanTroops - 500);
    EXPECT_EQ(std::u16string(pDialog->GetText(CDDDlgConfirmWithPersonInfo::ROYAL_TEXT_ID)->GetText()),
              std::u16string(royal.begin(), royal.end()));
}

// The second step asks each inclined city's lord again, with the strengths of both sides: a lord who is too
// steady refuses without a draw, an uncertain one draws a second time, and one whose nature holds him back
// draws and refuses whatever the draw.
TEST_F(ConfirmWithPersonInfoTest, TheSecondStepDrawsForUncertainLordsAndKeepsOnlyThoseWhoJoin)
{
    CNation* pClan = m_campaign.m_NationList.FindByID(9);
    CPerson* pGovernor = m_campaign.m_PersonList.FindById(91);
    pGovernor->m_nPopularity = 5000;
    pClan->m_pRuler->m_nPopularity = 1;
    // City 10's lord follows for certain on the first step but is too steady to join; 11 and 12's lords are
    // uncertain and join on a draw within their chance; 13's lord is uncertain and never joins.
    AddCity(10, 200, 1000).m_nSteadiness = 90;
    for (int nLord : {201, 202, 203}) {
        CPerson& lord = AddCity(nLord - 190, nLord, 1000 + nLord);
        lord.m_nLoyalty = 84;
        lord.m_nPopularity = 2000;
        lord.m_nTrait5 = nLord == 203 ? 50 : 0;
        lord.m_nSteadiness = nLord == 203 ? 0 : 50;
    }
    const std::vector<const CCastle*> cities(pClan->m_Castles.begin(), pClan->m_Castles.end());
    ASSERT_EQ(cities.size(), 6u);
    ASSERT_EQ(cities[0]->m_nId, 3) << "the capital, never asked";
    ASSERT_EQ(cities[1]->GetGovernor(), pGovernor) << "his own city: certain, asked once";
    std::vector<int> chances;
    for (size_t i = 1; i < cities.size(); ++i)
        chances.push_back(cities[i]->GetGovernor()->GetChancesToJoinRebel(pGovernor, 50, 0));
    ASSERT_EQ(chances[0], 100);
    ASSERT_EQ(chances[1], 100);
    for (size_t i = 2; i < chances.size(); ++i) {
        ASSERT_GT(chances[i], 0) << i;
        ASSERT_LT(chances[i], 100) << i;
    }
    bool bSeenARefusalByDraw = false;
    for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
        // The draws that the two steps take, in the clan's city order.
        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        std::vector<size_t> inclined;
        for (size_t i = 0; i < chances.size(); ++i)
            if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= chances[i]) inclined.push_back(i);
        std::vector<int> expected;
        int nDraws = static_cast<int>(chances.size());
        for (size_t i : inclined) {
            const int nLord = cities[i + 1]->GetGovernor()->m_nId;
            if (nLord == 91 || nLord == 200) continue;
            ++nDraws;
            const bool bDrawn = MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= chances[i];
            if (bDrawn && nLord != 203) expected.push_back(cities[i + 1]->m_nId);
            bSeenARefusalByDraw = bSeenARefusalByDraw || (!bDrawn && nLord != 203);
        }
        // Larger cities first.
        std::sort(expected.begin(), expected.end(), std::greater<int>());

        MATH_SeedRandom(RAND_STREAM_MAIN, nSeed);
        auto pDialog = Open(pGovernor, pClan->m_Castles, "LOCALTEXT_VRS_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY");
        EXPECT_EQ(MATH_GetRandomDrawCount(), nDraws) << nSeed;
        std::vector<int> supporters;
        for (const CCastle* pCity : pDialog->GetSupporters()) supporters.push_back(pCity->m_nId);
        EXPECT_EQ(supporters, expected) << nSeed;
        EXPECT_EQ(pDialog->GetText(CDDDlgConfirmWithPersonInfo::SUPPORTER_TITLE_TEXT_ID) != nullptr, !expected.empty())
            << nSeed;
    }
    EXPECT_TRUE(bSeenARefusalByDraw) << "no seed in which an uncertain lord drew against joining";
}

} // namespace
