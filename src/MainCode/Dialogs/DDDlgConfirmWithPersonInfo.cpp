// CDDDlgConfirmWithPersonInfo: the question before a governor goes, with his portrait and a rebellion forecast.
#include "MainCode/Dialogs/DDDlgConfirmWithPersonInfo.h"

#include <cstring>
#include <memory>
#include <string>

#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/Portraits.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Asks for confirmation about a governor and forecasts which other governors would side with him.
// BuildPanels does the work during construction: it shows the person, picks likely rebels by a
// random roll, then lets each of them decide by weighing rebel against loyal strength. Those who
// join end up in m_pSupporters, which AddSupporters sorts and shows and AddForces turns into
// opposing and royal troop figures. Without a person or his nation, the forecast is skipped and
// the supporter list stays empty.
constexpr int PORTRAIT_ID_BASE = 6;
constexpr int ICON_SET_BASE = 100;
constexpr int ICON_SPRITE_BASE = 60000;
constexpr int REBEL_SPARE = 50;
constexpr const char* STRENGTH_TITLE = "LOCALTEXT_VRS_CONFIRMINFO_GOVERNORSTRENGTH_TITLE";
constexpr const char* CITY_TITLE = "LOCALTEXT_VRS_CONFIRMINFO_GOVERNORCITY_TITLE";

// A null question key matches nothing, so the dialog then takes the rebel title and shows the
// forces.
bool IsKey(const char* pszKey, const char* pszOther) { return pszKey && std::strcmp(pszKey, pszOther) == 0; }

} // namespace

CDDDlgConfirmWithPersonInfo::CDDDlgConfirmWithPersonInfo(CPerson* pPerson, const CCastleList& cities,
                                                         const CPt2i& pos, const char* pszBackgroundPath,
                                                         const char* pszOkPath, const char* pszCancelPath,
                                                         const CPt2i& ptText, const CPt2i& ptOk,
                                                         const CPt2i& ptCancel, const char* pszQuestionKey,
                                                         bool bCoversParents)
    : CDDDlgConfirm(pos, pszBackgroundPath, pszOkPath, pszCancelPath, ptText, ptOk, ptCancel, pszQuestionKey,
                    bCoversParents, BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_pPerson(pPerson), m_szQuestionKey(pszQuestionKey), m_pSupporters(std::make_unique<CCastleList>())
{
    // Adds to m_pSupporters, so the list has to exist before this call.
    BuildPanels(cities);
}

const CCastleList& CDDDlgConfirmWithPersonInfo::GetSupporters() const
{
    return *m_pSupporters;
}

void CDDDlgConfirmWithPersonInfo::AddPersonPanel(const CPt2i& pt, CPerson* pPerson, const char* pszTitleKey,
                                                 const CPt2i& ptTitle, int nTitleTextID)
{
    // An id beyond the range costs only the portrait; the title below is still shown.
    if (pPerson && (pPerson->m_nId < 0 || pPerson->m_nId > MAX_PERSON_ID)) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgConfirmWithPersonInfo: no portrait for person %d (ids go to %d)\n",
                  pPerson->m_nId, MAX_PERSON_ID);
    } else if (pPerson) {
        // Set and sprite share one number, and each person gets eight icon sprite ids of his own:
        // person 12 has portrait 18 and icons from 60096. The highest portrait id, 50006, stays
        // below the icons' 60000.
        GAME_NewPersonPortraitSprite(*this, *pPerson, pt, PORTRAIT_ID_BASE + pPerson->m_nId,
                                     PORTRAIT_ID_BASE + pPerson->m_nId, ICON_SET_BASE,
                                     ICON_SPRITE_BASE + 8 * pPerson->m_nId);
    }
    if (pszTitleKey)
        NewText(nTitleTextID, FRONTEND_GetTextBlock(pszTitleKey), ptTitle == CPt2i(-1, -1) ? CPt2i(5, 20) : ptTitle);
}

void CDDDlgConfirmWithPersonInfo::AddNumber(int nID, const CTextBlock* pFont, const CPt2i& pt, int nValue)
{
    CTextBlock number;
    // Copying the title's block first gives the number the same look; only the text is then
    // replaced.
    if (pFont) number.CopyFrom(*pFont);
    const std::string text = std::to_string(nValue);
    number.SetText(text.c_str());
    NewText(nID, &number, pt);
}

void CDDDlgConfirmWithPersonInfo::BuildPanels(const CCastleList& cities)
{
    const bool bOldGovernor = IsKey(m_szQuestionKey, DEMOTION_WARNING) || IsKey(m_szQuestionKey, NEW_GOVERNOR_WARNING);
    const char* pszTitle =
        bOldGovernor ? "LOCALTEXT_VRS_CONFIRMINFO_OLDGOVERNOR_TITLE" : "LOCALTEXT_VRS_CONFIRMINFO_REBEL_TITLE";
    AddPersonPanel(CPt2i(46, 150), m_pPerson, pszTitle, CPt2i(29, 113), GOVERNOR_TITLE_TEXT_ID);
    CNation* pNation = m_pPerson ? m_pPerson->GetNation() : nullptr;
    // From here on m_pPerson is known to be set, which AddForces relies on.
    if (!pNation) return;
    const CCastle* pCapital = pNation->GetCapital();
    CCastleList joining;
    for (CCastle* pCity : cities) {
        CPerson* pLord = pCity ? pCity->GetGovernor() : nullptr;
        if (!pLord || pCity == pCapital) continue;
        const int nChance = pLord->GetChancesToJoinRebel(m_pPerson, REBEL_SPARE, 0);
        // The roll is made for every city that gets this far, whatever the chance, so skipping it
        // would shift later draws from the stream. A chance of 30 joins on rolls 1 to 30; 0 never
        // joins and 100 always does.
        if (nChance >= MATH_RandInt(1, 100, 0)) joining.Add(pCity);
    }
    // A copy, so removing the joining cities leaves the nation's own list alone. The capital was
    // never a candidate and so counts as loyal if it is in that list.
    CCastleList loyal(pNation->m_Castles);
    loyal.RemoveCastlesOf(joining);
    // Both totals are fixed before anyone decides, so each lord weighs the same figures and the
    // order of cities doesn't change them.
    const double dRebel = joining.GetTotalStrength(), dLoyal = loyal.GetTotalStrength();
    for (CCastle* pCity : joining) {
        CPerson* pLord = pCity->GetGovernor();
        // The person's own city may count towards the rebel strength, but he is not listed as his
        // own supporter.
        if (pCity == pCapital || !pLord || pLord == m_pPerson) continue;
        if (pLord->DecidesToJoinRebel(m_pPerson, dRebel, dLoyal, REBEL_SPARE)) m_pSupporters->Add(pCity);
    }
    if (m_pSupporters->size() > 0) AddSupporters(*m_pSupporters);
    // The demotion warning shows no troop figures; every other question does, even with no
    // supporters.
    if (!IsKey(m_szQuestionKey, DEMOTION_WARNING)) AddForces(*m_pSupporters, pNation->m_Castles);
}

void CDDDlgConfirmWithPersonInfo::AddSupporters(CCastleList& supporters)
{
    NewText(SUPPORTER_TITLE_TEXT_ID, FRONTEND_GetTextBlock("LOCALTEXT_VRS_CONFIRMINFO_SUPPORTER_TITLE"),
            CPt2i(289, 113));
    NewText(10, FRONTEND_GetTextBlock(STRENGTH_TITLE), CPt2i(250, 235));
    NewText(12, FRONTEND_GetTextBlock(CITY_TITLE), CPt2i(250, 247));
    if (supporters.size() > 3) {
        NewText(11, FRONTEND_GetTextBlock(STRENGTH_TITLE), CPt2i(45, 252));
        NewText(13, FRONTEND_GetTextBlock(CITY_TITLE), CPt2i(45, 277));
    }
    // Only the first four get a panel, so the sort decides who is seen. It reorders m_pSupporters
    // itself, which is why GetSupporters returns the same order.
    supporters.SortByPopulation();
    CLocalTextManager* pTexts = GAME_GetTextManager();
    int i = 0;
    for (CCastle* pCity : supporters) {
        // Four is also the limit of the text ids: numbers use 18 to 21 and names 22 to 25, so a
        // fifth number would take the first name's id.
        if (i == MAX_SUPPORTER_PANELS) break;
        // Three panels to a row: i = 0, 1, 2 stand at x 306, 426, 546 with y 150, and i = 3 starts
        // the next row at (306, 265).
        const CPt2i pt(306 + (i % 3) * 120, 150 + (i / 3) * 115);
        // With a null title key only the portrait is added, so the title point and id go unused.
        AddPersonPanel(pt, pCity->GetGovernor(), nullptr, CPt2i(0, 0), 0);
        AddNumber(18 + i, FRONTEND_GetTextBlock(STRENGTH_TITLE), CPt2i(pt.x, pt.y + 85), pCity->GetPopulation());
        const int nName = pTexts ? GAME_GetCityNameTextIndex(pCity->GetName().GetBuffer(), *pTexts) : -1;
        NewText(22 + i, DLG_GetTextBlock(nName), CPt2i(pt.x, pt.y + 97));
        ++i;
    }
}

void CDDDlgConfirmWithPersonInfo::AddForces(const CCastleList& supporters, const CCastleList& clanCastles)
{
    const int nTotal = clanCastles.GetTotalTroopStrength();
    int nOpposing = supporters.GetTotalTroopStrength();
    // With no supporting troops, the person's own soldiers stand as the opposing force.
    if (nOpposing == 0) nOpposing = m_pPerson->GetSoldierCount();
    const CTextBlock* pOpposing = FRONTEND_GetTextBlock("LOCALTEXT_VRS_CONFIRMINFO_OPPOSINGFORCES_TITLE");
    NewText(14, pOpposing, CPt2i(131, 146));
    AddNumber(OPPOSING_TEXT_ID, pOpposing, CPt2i(161, 159), nOpposing);
    const CTextBlock* pRoyal = FRONTEND_GetTextBlock("LOCALTEXT_VRS_CONFIRMINFO_ROYALFORCES_TITLE");
    NewText(16, pRoyal, CPt2i(131, 183));
    // The total covers all the clan's castles, so the opposing part is taken out: 5000 in all with
    // 1200 opposing leaves 3800.
    AddNumber(ROYAL_TEXT_ID, pRoyal, CPt2i(161, 196), nTotal - nOpposing);
}
