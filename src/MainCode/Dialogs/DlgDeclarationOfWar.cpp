// CDlgDeclarationOfWar: the declaring clan's figures and its ruler speaking the reason.
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/UnitFactors.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace {

// Builds the box in which a ruler tells the player of war beside the figures of his clan. New
// finds the event's declaring clan and gives no box when it is gone; the constructor relies on the
// clan being there, gathers its figures once and lays out the texts. The reason code chooses the
// spoken line through this table, so its order must follow the codes from FIRST_REASON to
// LAST_REASON, one entry for each.
const char* const DOW_REASON_KEYS[] = {
    "LOCALTEXT_VRS_DOW_REASON_PERSONAL_REVENGE",       "LOCALTEXT_VRS_DOW_REASON_RELIGION",
    "LOCALTEXT_VRS_DOW_REASON_SELF_DEFENSE",           "LOCALTEXT_VRS_DOW_REASON_ON_TO_TOKYO",
    "LOCALTEXT_VRS_DOW_REASON_TRESPASSING",            "LOCALTEXT_VRS_DOW_REASON_PLAYER_ACTION",
    "LOCALTEXT_VRS_DOW_REASON_FAILED_MARRIAGE",        "LOCALTEXT_VRS_DOW_REASON_ALLY_CALL",
    "LOCALTEXT_VRS_DOW_REASON_CHOOSE_BETWEEN_ALLIES",  "LOCALTEXT_VRS_DOW_REASON_HELP_ALLY",
    "LOCALTEXT_VRS_DOW_REASON_I_DONT_LIKE_YOU",        "LOCALTEXT_VRS_DOW_REASON_AGAINST_BIGGEST_NATION",
    "LOCALTEXT_VRS_DOW_REASON_SHOGUN_CALL_JOINT_ATTACK", "LOCALTEXT_VRS_DOW_REASON_ALLY_CALL_JOINT_ATTACK",
    "LOCALTEXT_VRS_DOW_REASON_REBEL",                  "LOCALTEXT_VRS_DOW_REASON_YOU_ARE_WEAK",
    "LOCALTEXT_VRS_DOW_REASON_YOU_ARE_A_WEAK_ALLY",
};
constexpr int DOW_DEFAULT_REASON = 32;
constexpr int DOW_VALUE_FONT = 28;
constexpr int DOW_PORTRAIT_FONT = 30;

} // namespace

const char* CDlgDeclarationOfWar::ReasonKey(int nReason)
{
    // Replacing a code outside the range first keeps the index within the 17 entries: 22 gives
    // entry 0 and 38 gives entry 16, while 21 or 39 becomes 32 and gives entry 10.
    if (nReason < FIRST_REASON || nReason > LAST_REASON) nReason = DOW_DEFAULT_REASON;
    return DOW_REASON_KEYS[nReason - FIRST_REASON];
}

CDlgDeclarationOfWar::SFigures CDlgDeclarationOfWar::Figures(const CNation& clan)
{
    SFigures figures;
    figures.nCities = clan.GetCastleCount();
    // Armies are counted from two places, the clan's own list and the home list of each castle: 3
    // in the first and castles with 2 and 1 make 6. Null castles are passed over.
    figures.nArmies = static_cast<int>(clan.m_ArmyList.size());
    for (const CCastle* pCastle : clan.m_Castles)
        if (pCastle) figures.nArmies += static_cast<int>(pCastle->m_ArmiesHome.size());
    // The division is done in float and rounded afterwards, so the fraction still counts: a castle
    // strength of 500 with a factor of 2 shows as 250.
    const float fStrength = static_cast<float>(clan.GetCastleStrength()) / UNITS_GetDefaultPersonFactor();
    figures.nStrength = MATH_RoundF(fStrength);
    // The economy as the clan's assessment keeps it (its castles' food limits), as the treaty question shows it.
    figures.nEconomy = clan.m_Assessment.m_anFoodLimit[5];
    return figures;
}

std::unique_ptr<CDlgDeclarationOfWar> CDlgDeclarationOfWar::New(const CNationRelationEvent& event,
                                                                 const CCampaignData& campaign)
{
    CNation* pClan = campaign.m_NationList.FindByID(event.m_nNationId1);
    if (!pClan) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Declaration of war: clan %d is gone: no box\n", event.m_nNationId1);
        return nullptr;
    }
    // The caller owns the box. It keeps the clan's id and a copy of the figures but no pointer to
    // the clan, so the numbers stay as they were when it opened.
    return std::make_unique<CDlgDeclarationOfWar>(event, *pClan);
}

CDlgDeclarationOfWar::CDlgDeclarationOfWar(const CNationRelationEvent& event, CNation& clan)
    : CDDDlgClickableImage(BACKGROUND, CPt2i(213, 171)), m_nDeclaringClanId(clan.m_nId),
      m_nTargetClanId(event.m_nNationId2), m_nReason(event.m_nReason), m_Figures(Figures(clan))
{
    DLG_NewKeyText(*this, m_ShownKeys, 0, "LOCALTEXT_VRS_DOW_MAINMESSAGE", CPt2i(57, 50));
    DLG_NewBanner(*this, clan.m_nColourId, clan.m_nFlagNumber, {8, 8, 9, 9, 100, 110}, CPt2i(57, 80), true);
    DLG_NewKeyText(*this, m_ShownKeys, 1, "LOCALTEXT_VRS_DOW_NATIONNAME_TITLE", CPt2i(102, 75));
    // The name takes over the font of its title so that the two match on their line. The title,
    // text 1, must therefore be made first; without it the name keeps DOW_VALUE_FONT.
    if (CTextBlock* pName = DLG_NewPlainText(*this, 2, DLG_ClanName(&clan), DOW_VALUE_FONT, CPt2i(212, 75)))
        if (const CTextBlock* pTitle = GetText(1)) pName->SetFont(pTitle->GetFont());
    DLG_NewKeyText(*this, m_ShownKeys, 3, "LOCALTEXT_VRS_DOW_CITYCOUNT", CPt2i(102, 95));
    DLG_NewNumberText(*this, 4, m_Figures.nCities, DOW_VALUE_FONT, CPt2i(212, 95));
    DLG_NewKeyText(*this, m_ShownKeys, 5, "LOCALTEXT_VRS_DOW_ARMYCOUNT", CPt2i(102, 115));
    DLG_NewNumberText(*this, 6, m_Figures.nArmies, DOW_VALUE_FONT, CPt2i(212, 115));
    DLG_NewKeyText(*this, m_ShownKeys, 7, "LOCALTEXT_VRS_DOW_NATIONSTRENGTH", CPt2i(347, 75));
    DLG_NewNumberText(*this, 8, m_Figures.nStrength, DOW_VALUE_FONT, CPt2i(457, 75));
    DLG_NewKeyText(*this, m_ShownKeys, 9, "LOCALTEXT_VRS_DOW_NATIONECONOMY", CPt2i(347, 95));
    DLG_NewNumberText(*this, 10, m_Figures.nEconomy, DOW_VALUE_FONT, CPt2i(457, 95));
    // A clan without a ruler gets no portrait, but the bubble and the reason are still shown.
    if (CPerson* pRuler = clan.m_pRuler) {
        const std::string portrait = pRuler->GetPortraitFileName(true);
        const std::u16string name = pRuler->GetDisplayName();
        NewPortraitSprite3(portrait.c_str(), name.c_str(), 0, 0, DOW_PORTRAIT_FONT, 1, 1, 86, 140, 100, false,
                           CPt2i(4, 63));
    }
    NewSprite3(BUBBLE, 10, 10, 1, 1, 182, 140, 100, false);
    // The bubble lies on layer 100, so the words go to 101 to be drawn over it.
    if (CTextBlock* pReason = DLG_NewKeyText(*this, m_ShownKeys, REASON_TEXT_ID, ReasonKey(m_nReason), CPt2i(221, 152)))
        pReason->SetLayer(101);
}
