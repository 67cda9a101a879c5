// The treaty boxes' demo data: campaign 1 of the master list shaped for negotiations (a clan of five military
// allies, a war held one way only, a shogun at the head of the player's clan, a ninja mission against him),
// and the pictures of the offer, the option lists and the gold question.
#include <memory>
#include <string>
#include <utility>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

// Shapes a campaign in memory for the treaty boxes and, separately, draws the boxes' backgrounds.
// The shaping saves nothing: WriteCampaigns calls it on the copy with id 1 and writes the list
// afterwards. The constants are clan ids looked up in that campaign, save the last, an identity
// value.
constexpr int TREATY_PLAYER = 12;
constexpr int TREATY_ALLIED_CLAN = 9;
constexpr int TREATY_ALLIES[] = {0, 1, 3, 4, 5};
constexpr int TREATY_ONE_WAY_FOE = 23;
constexpr int TREATY_PARTNER = 22;
constexpr int TREATY_SHOGUN_TITLE = 1;

// Changes both clans or neither: if one id is unknown, nothing is touched.
void TreatyAlly(CCampaignData& campaign, int nFirst, int nSecond, const CDate& date)
{
    CNation* a = campaign.m_NationList.FindByID(nFirst);
    CNation* b = campaign.m_NationList.FindByID(nSecond);
    if (!a || !b) return;
    // The pair is walked in both directions, so each side drops the other as an enemy and gets the
    // same treaty and date.
    for (auto [pClan, pOther] : {std::pair{a, b}, std::pair{b, a}}) {
        pClan->m_Enemies.Remove(pOther->m_nId);
        pClan->m_MilitaryTreaties.Insert(pOther->m_nId);
        CNation::GetTreatyDate(pClan->m_MilitaryTreatyDates, pOther->m_nId) = date;
    }
}

// A framed panel whose face darkens downwards.
std::unique_ptr<CMyImage> TreatyPanel(int nWidth, int nHeight, int r, int g, int b)
{
    return DEMO_Draw(nWidth, nHeight, [=](int x, int y) {
        if (x < 3 || y < 3 || x >= nWidth - 3 || y >= nHeight - 3) return DEMO_Rgb(200, 176, 120);
        // Multiplying first keeps the integer division from giving 0: at height 360, row 180
        // darkens by 20. The shade stays below 40, so the smallest base passed, 60, never goes
        // negative.
        const int nShade = y * 40 / nHeight;
        return DEMO_Rgb(r - nShade, g - nShade, b - nShade);
    });
}

} // namespace

void DEMO_ShapeTreatyCampaign(CCampaignData& campaign)
{
    for (int nAlly : TREATY_ALLIES) TreatyAlly(campaign, TREATY_ALLIED_CLAN, nAlly, CDate(1547, 2));
    TreatyAlly(campaign, TREATY_PLAYER, TREATY_PARTNER, CDate(1547, 8));
    // Only the foe's list changes; adding the reverse entry would make the war mutual.
    if (CNation* pFoe = campaign.m_NationList.FindByID(TREATY_ONE_WAY_FOE)) pFoe->m_Enemies.Insert(TREATY_PLAYER);
    CNation* pPlayer = campaign.m_NationList.FindByID(TREATY_PLAYER);
    if (!pPlayer) return;
    if (CPerson* pInCharge = pPlayer->GetPersonInCharge(true)) pInCharge->m_nIdentity = TREATY_SHOGUN_TITLE;
    CPerson* pNinja = nullptr;
    // There is no break, so the last matching ninja wins.
    for (CPerson* pPerson : campaign.m_PersonList)
        if (pPerson && pPerson->m_nJob == JOB_NINJA && pPerson->m_nNationId == TREATY_PARTNER) pNinja = pPerson;
    const CCastle* pCapital = pPlayer->GetCapital();
    // Without a ninja or a capital the mission is left out, but the changes above stay.
    if (!pNinja || !pCapital) return;
    CJob* pJob = campaign.CreateNewJob(pNinja, static_cast<int>(NINJA_ACTION_CASTLE_DAMAGE), pCapital->m_nId, -1);
    pJob->m_Date = campaign.m_CampaignMonth;
    pJob->m_dSuccessChance = 0.5;
    pJob->m_dwResultType = JOB_RESULTS_SUCCESS;
    pJob->m_nCost = 300;
    // The job goes ahead of those he already has.
    pNinja->m_Jobs.PushFront(pJob);
}

bool DEMO_WriteTreaties()
{
    // The first failed save ends the chain, and later panels are not even drawn.
    return DEMO_Save("images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp", TreatyPanel(600, 360, 70, 80, 100)) &&
           DEMO_Save("images\\wrld\\wrld_dlg_bkgnd_treatyOfferMilitaryWithCoordAttk.bmp",
                     TreatyPanel(600, 360, 100, 70, 60)) &&
           DEMO_Save(FILE_GetFileName(3457), TreatyPanel(600, 360, 60, 90, 70)) &&
           DEMO_Save("images\\wrld\\dlgEventWithOptions_bkgnd.bmp", TreatyPanel(460, 420, 80, 70, 90));
}
