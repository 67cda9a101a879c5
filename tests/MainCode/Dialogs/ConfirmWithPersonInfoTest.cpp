// Tests of the confirmation with person panels: the governor's title by the question, the forecast's
// draws on the main stream, and the forces shown unless the question is the demotion warning.
#include <gtest/gtest.h>

#include <memory>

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

} // namespace
