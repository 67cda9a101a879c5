// CDDModeWrld: the monthly steps for persons: wandering visitors, every person's month and July's title promotions.
#include <memory>
#include <utility>
#include <vector>

#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int NINJA_FOR_HIRE = 0x2000;
constexpr int HIRE_GOLD = 250;
constexpr int FILEID_NOTICE = 3723;
const CPt2i NO_POINT(-1000, -1000);
const char* const KEY_VISITOR = "LOCALTEXT_VRS_WRLD_VISITOR_REQUEST";
const char* const KEY_PROMOTION_PLAYER = "LOCALTEXT_VRS_WRLD_TITLE_PROMOTION_PLAYERS";
const char* const KEY_PROMOTION_COMPUTER = "LOCALTEXT_VRS_WRLD_TITLE_PROMOTION_AI";
const char* const KEY_TITLE_OLD = "LOCALTEXT_VRS_WRLD_TITLE_OLD";
const char* const KEY_TITLE_NEW = "LOCALTEXT_VRS_WRLD_TITLE_NEW";
constexpr int TITLE_LINES_X = 140;
constexpr int TITLE_LINES_Y = 205;
constexpr int TITLE_GAP = 10;
constexpr int TITLE_FIRST_TEXT_ID = 1;

int CountAvailableNinjas(const CCastle* pCastle)
{
    int nCount = 0;
    if (pCastle)
        for (const CPerson* pPerson : pCastle->m_Residents)
            if (pPerson && pPerson->m_nJob == JOB_NINJA && pPerson->m_bAlive && pPerson->m_nInactiveState == 0)
                ++nCount;
    return nCount;
}

// The persons' month asks for the records of the resident this many places on.
constexpr size_t MONTH_AHEAD = 2;

// Asks the processor for all that a person's month reads and writes: the front of the record, the line of
// the title, fame, traits and joining date, the reward's deeds behind the popularity, and the histories the
// month adds to.
void PrefetchMonth(const CPerson& person)
{
    person.PrefetchFrontFields();
    __builtin_prefetch(&person.m_nIdentity);
    __builtin_prefetch(person.m_Reward.GetDeeds());
    person.m_Memory.PrefetchMonthlyHistories();
}

// The old and the new title under the notice's text, each after its label, the label measured in its own font.
void AddTitleLines(CDDDlgClickableImage& notice, int nOldTitle, int nNewTitle)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const std::pair<const char*, int> lines[] = {{KEY_TITLE_OLD, nOldTitle}, {KEY_TITLE_NEW, nNewTitle}};
    int nId = TITLE_FIRST_TEXT_ID;
    int y = TITLE_LINES_Y;
    for (const auto& [pszLabel, nTitle] : lines) {
        CTextBlock* pLabel = notice.NewText(nId++, FRONTEND_GetTextBlock(pszLabel), CPt2i(TITLE_LINES_X, y));
        const int nLabelWidth = pLabel ? GAME_GetTextSize(*pLabel, -1).width : 0;
        const CTextBlock* pTitleText = pTexts ? GAME_GetTitleText(nTitle, *pTexts) : nullptr;
        CTextBlock* pTitle = notice.NewText(nId++, pTitleText, CPt2i(TITLE_LINES_X + nLabelWidth + TITLE_GAP, y));
        y += (pTitle ? GAME_GetTextSize(*pTitle, -1).height : 0) + TITLE_GAP;
    }
}

} // namespace

void CDDModeWrld::AI_MainVisitors()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainVisitors():\n");
    if (m_pCampaignData) {
        std::vector<int> wanderers;
        for (const CPerson* pPerson : m_pCampaignData->m_PersonList)
            if (pPerson && pPerson->IsUnaffiliated()) wanderers.push_back(pPerson->m_nId);
        for (int nId : wanderers)
            if (CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId)) pPerson->MoveToRandomNearbyCastle();
        for (CCastle* pCastle : m_pCampaignData->m_CastleList) AI_CheckCastleVisitors(pCastle);
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainVisitors()\n");
}

void CDDModeWrld::AI_CheckCastleVisitors(CCastle* pCastle)
{
    if (!m_pCampaignData || !pCastle) return;
    CPersonList visitors;
    pCastle->CollectUnaffiliated(visitors);
    const int n = static_cast<int>(visitors.size());
    const int nChance = n > 10 ? 0 : (10 - n) * 10;
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= nChance)
        if (CPerson* pNew = pCastle->CreateNinjaVisitor(0, "data\\cmn", "")) visitors.Add(pNew);
    const CNation* pOwner = pCastle->GetNation();
    const int h = CountAvailableNinjas(pOwner ? pOwner->GetCapital() : nullptr);
    for (CPerson* pVisitor : CPersonList(visitors)) {
        CNation* pClan = pVisitor ? pVisitor->GetNation() : nullptr;
        CCastle* pCapital = pClan ? pClan->GetCapital() : nullptr;
        if (!pCapital || pVisitor->GetCastle() != pCapital) continue;
        if (MATH_RandInt(1, 1000, RAND_STREAM_MAIN) > (10 - h) * 2) continue;
        const bool bForHire = (pVisitor->m_nNinjaSpeciality & NINJA_FOR_HIRE) != 0;
        if (pClan->m_nId == m_pCampaignData->m_nPlayerNationID) {
            const int nGold = pCapital->m_Resource.m_nGold;
            if (m_bQuietMode || (bForHire && nGold < HIRE_GOLD)) continue;
            auto pAsk = std::make_unique<CDlgNonVendorVisitor>(pVisitor, bForHire ? nGold : -1);
            pAsk->m_nEventTextIndex = GetEventTextIndex(KEY_VISITOR);
            QueueEventDialog(std::move(pAsk), KEY_VISITOR);
            continue;
        }
        if (!bForHire) continue;
        const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        const CPerson* pGovernor = pCastle->GetGovernor();
        const int nThreshold = pGovernor ? pGovernor->m_nPoliticalSkill : 30;
        if (r >= nThreshold || pCapital->m_Resource.m_nGold < HIRE_GOLD) continue;
        pVisitor->SetJobFlag(JOB_NINJA);
        if (CCastle* pHome = pVisitor->GetCastle()) pHome->SendPersonTo(pVisitor, pCapital, NO_POINT, false);
        pVisitor->SetJobFlag(JOB_NINJA);
        pCapital->m_Resource.m_nGold -= HIRE_GOLD;
    }
}

void CDDModeWrld::AI_MainPeople()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainPeople():\n");
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    const int nYear = campaign.GetYear();
    std::vector<int> unborn;
    // The father test goes through the list's index of persons by id; the persons' slots are walked in the list's
    // order, those a few places on asked for ahead. Only the unborn have their records (family ids) read.
    {
        const std::vector<CPerson*>& persons = campaign.m_PersonList.GetFlat();
        const std::vector<SPersonHot*>& hot = campaign.m_PersonList.GetFlatHot();
        for (size_t i = 0; i < persons.size(); ++i) {
            const SPersonHot* pHot = PERSON_TakeSlot(hot, i);
            const CPerson* pPerson = persons[i];
            if (pPerson && pHot->GetAge(nYear) < 0 && pPerson->m_nFatherId != -1 &&
                !campaign.m_PersonList.FindById(pPerson->m_nFatherId))
                unborn.push_back(pHot->nId);
        }
    }
    for (int nId : unborn)
        if (CPerson* pPerson = campaign.m_PersonList.FindById(nId)) pPerson->Die(7, -1, true);
    campaign.m_PersonList.RefreshTraitDerivedValues();
    const int nPlayer = campaign.m_nPlayerNationID;
    std::vector<CPerson*> residents;
    // The next castle's residents are asked for (the fields its sort reads) while this castle's are worked
    // on; the month moves persons but never adds or removes a castle.
    auto itAhead = campaign.m_CastleList.begin();
    if (itAhead != campaign.m_CastleList.end()) ++itAhead;
    for (CCastle* pCastle : campaign.m_CastleList) {
        if (itAhead != campaign.m_CastleList.end()) {
            if (*itAhead)
                for (const CPerson* pAhead : (*itAhead)->m_Residents)
                    if (pAhead) pAhead->PrefetchFrontFields();
            ++itAhead;
        }
        if (!pCastle) continue;
        pCastle->m_Residents.SortByJobDescending();
        residents.assign(pCastle->m_Residents.begin(), pCastle->m_Residents.end());
        for (size_t i = 0; i < MONTH_AHEAD && i < residents.size(); ++i)
            if (residents[i]) PrefetchMonth(*residents[i]);
        for (size_t i = 0; i < residents.size(); ++i) {
            // The record and histories of a resident a few places on are asked for while this one's month is
            // worked out.
            if (i + MONTH_AHEAD < residents.size() && residents[i + MONTH_AHEAD])
                PrefetchMonth(*residents[i + MONTH_AHEAD]);
            CPerson* pPerson = residents[i];
            if (!pPerson || pPerson->IsChild(true)) continue;
            pPerson->GainMonthlyPopularity();
            pPerson->CheckJobSatisfaction();
            pPerson->DriftLoyaltyTowardSatisfaction();
            pPerson->RecordMonthInMemory();
            if (pPerson->m_nNationId != nPlayer || !pPerson->IsNotable()) continue;
            pPerson->m_nAIMarks &= ~1;
            if (pPerson->HasPendingGrievance())
                pPerson->m_nAIMarks |= 2;
            else
                pPerson->m_nAIMarks &= ~2;
        }
    }
    // The dead-person check reads the slots, a record only to name a dead person found.
    const std::vector<CPerson*>& persons = campaign.m_PersonList.GetFlat();
    const std::vector<SPersonHot*>& hot = campaign.m_PersonList.GetFlatHot();
    for (size_t i = 0; i < persons.size(); ++i) {
        const SPersonHot* pHot = PERSON_TakeSlot(hot, i);
        const CPerson* pPerson = persons[i];
        if (pPerson && !pHot->bAlive && pHot->nId != campaign.m_nPendingDeathID && !pHot->bHistorical) {
            const CCastle* pCastle = pPerson->GetCastle();
            LOG_Write(LOG_LEVEL_ERROR, "Found dead person in personlist: name:%s, id:%d, job:%d, cityname:%s\n",
                      pPerson->m_szFullName, pPerson->m_nId, static_cast<int>(pPerson->m_nJob),
                      pCastle ? pCastle->GetName().GetText().c_str() : "");
        }
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainPeople()\n");
}

void CDDModeWrld::AI_MainCheckForEmperorVisit()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainCheckForEmperorVisit():\n");
    if (m_pCampaignData && m_pCampaignData->m_CampaignMonth.GetMonth() == 6) {
        CCampaignData& campaign = *m_pCampaignData;
        for (CNation* pClan : campaign.m_NationList) {
            CPerson* pRuler = pClan ? pClan->m_pRuler : nullptr;
            if (!pRuler) continue;
            const int nBest = pRuler->GetBestAvailableIdentity();
            if (nBest == -1 || campaign.TurnRandom(1, 100) >= 25) continue;
            const int nOldTitle = pRuler->m_nIdentity;
            pRuler->m_nIdentity = nBest;
            const bool bPlayer = pClan->m_nId == campaign.m_nPlayerNationID;
            if (m_bQuietMode || (!bPlayer && nBest < 4)) continue;
            const char* pszKey = bPlayer ? KEY_PROMOTION_PLAYER : KEY_PROMOTION_COMPUTER;
            auto pNotice = std::make_unique<CDDDlgClickableImage>(FILEID_NOTICE, CPt2i(213, 171), CPt2i(50, 200),
                                                                  pRuler, pszKey, CPt2i(50, 50));
            AddTitleLines(*pNotice, nOldTitle, nBest);
            // The portrait is made; the ruler may die before the notice is shown.
            pNotice->m_pPerson = nullptr;
            pNotice->m_nEventTextIndex = GetEventTextIndex(pszKey);
            QueueEventDialog(std::move(pNotice), pszKey);
        }
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainCheckForEmperorVisit()\n");
}
