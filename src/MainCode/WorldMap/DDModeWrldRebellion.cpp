// CDDModeWrld: the month's rebellion check (one castle's lord candidate rises at most) and assassinations.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataStructures/UIntMap.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int DUVANE_CLAN = 22;
constexpr int DUVANE_FATHER = 495;
constexpr int DUVANE_BROTHERS_FREE = 0x400;
const char* const BACKGROUND_RISE = "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp";
const char* const BACKGROUND_JOIN_US = "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp";
const char* const BACKGROUND_ASSASSIN = "images\\wrld\\dlgEventWithoptions_bkgndAssassianBodyguard.bmp";

// Clan 22 ruled by a son of person 495: the castle belongs to it and its ruler's father is 495.
bool IsDuvaneUnderSonOf495(const CCastle& castle)
{
    const CNation* pClan = castle.GetNation();
    return pClan && pClan->m_nId == DUVANE_CLAN && pClan->m_pRuler && pClan->m_pRuler->m_nFatherId == DUVANE_FATHER;
}

const char* RebellionKey(bool bAlly, bool bAllyIsPlayer, bool bOldIsPlayer)
{
    if (bAlly) {
        if (bAllyIsPlayer) return "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN_US";
        return bOldIsPlayer ? "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY"
                            : "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN";
    }
    return bOldIsPlayer ? "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION"
                        : "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG";
}

const char* AssassinationKey(int nResult)
{
    if (nResult & 0x1)
        return (nResult & 0x40) ? "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_CHARM"
                                : "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_FORCE";
    return (nResult & 0x4) ? "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_GUARDS"
                           : "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_RULER";
}

// The check asks for what it will read of the castles ahead in three steps, each on lines asked for
// before: a castle's record, then its residents' array and their jobs beside it, then the records of the
// residents that the choice of its lord reads.
constexpr int CASTLE_RECORD_AHEAD = 6;
constexpr int RESIDENT_ARRAY_AHEAD = 4;
constexpr int RESIDENTS_AHEAD = 2;

void PrefetchCastleRecord(const CCastle* pCastle)
{
    if (!pCastle) return;
    __builtin_prefetch(&pCastle->m_Residents);
    __builtin_prefetch(reinterpret_cast<const char*>(&pCastle->m_Residents + 1) - 1);
    __builtin_prefetch(&pCastle->m_nId);
}

void PrefetchResidentArray(const CCastle* pCastle)
{
    if (!pCastle) return;
    const std::vector<CPerson*>& residents = pCastle->m_Residents.GetFlat();
    if (residents.empty()) return;
    const std::vector<SPersonHot*>& hot = pCastle->m_Residents.GetFlatHot();
    __builtin_prefetch(residents.data());
    __builtin_prefetch(residents.data() + residents.size() - 1);
    __builtin_prefetch(hot.data());
    __builtin_prefetch(hot.data() + hot.size() - 1);
}

// The choice of a lord reads the records only of residents whose post is worth at least as much as every
// post before theirs (the first resident's, and all of them when the residents lie sorted by post, as
// after each persons' month, only those of the best post).
void PrefetchResidents(const CCastle* pCastle)
{
    if (!pCastle) return;
    const std::vector<CPerson*>& residents = pCastle->m_Residents.GetFlat();
    const std::vector<SPersonHot*>& hot = pCastle->m_Residents.GetFlatHot();
    int nBestValue = 0;
    for (size_t i = 0; i < residents.size(); ++i) {
        if (!hot[i]) continue;
        const int nValue = CPerson::GetValueOfJob(hot[i]->nJob);
        if (!residents[i] || nValue < nBestValue) continue;
        nBestValue = nValue;
        residents[i]->PrefetchFrontFields();
    }
}

// Each castle's best lord candidate, worked out at the first request and kept by castle id until the posts
// may have changed: a lord that wants to rebel asks for those of all his clan's castles, so a check would
// otherwise choose them again for every such lord. A castle whose id lies outside the table, or shares its
// slot with another castle, has its candidate chosen at each request.
class CCheckCandidates final : public CLordCandidates {
public:
    explicit CCheckCandidates(size_t nCastles)
        : m_Castles(nCastles * 2 + 64, nullptr), m_Candidates(m_Castles.size(), nullptr)
    {
    }

    CPerson* For(const CCastle& castle) override
    {
        const int nId = castle.m_nId;
        if (nId < 0 || static_cast<size_t>(nId) >= m_Castles.size()) return castle.ChooseBestGovernorCandidate();
        const auto nSlot = static_cast<size_t>(nId);
        if (m_Castles[nSlot] == &castle) return m_Candidates[nSlot];
        if (m_Castles[nSlot]) return castle.ChooseBestGovernorCandidate();
        m_Castles[nSlot] = &castle;
        m_Candidates[nSlot] = castle.ChooseBestGovernorCandidate();
        return m_Candidates[nSlot];
    }

    void Forget() { std::fill(m_Castles.begin(), m_Castles.end(), nullptr); }

private:
    std::vector<const CCastle*> m_Castles;
    std::vector<CPerson*> m_Candidates;
};

} // namespace

void CDDModeWrld::CheckForRebellions()
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    // What the castles ahead will be read for is asked for while this castle's lord is chosen; the list
    // does not change before the check ends (a rebellion ends it), so its array stays valid.
    const std::vector<CCastle*>& castles = campaign.m_CastleList.GetFlat();
    const size_t nCastles = castles.size();
    const auto prefetchAhead = [&castles, nCastles](size_t i) {
        if (i + CASTLE_RECORD_AHEAD < nCastles) PrefetchCastleRecord(castles[i + CASTLE_RECORD_AHEAD]);
        if (i + RESIDENT_ARRAY_AHEAD < nCastles) PrefetchResidentArray(castles[i + RESIDENT_ARRAY_AHEAD]);
        if (i + RESIDENTS_AHEAD < nCastles) PrefetchResidents(castles[i + RESIDENTS_AHEAD]);
    };
    for (size_t i = 0; i < CASTLE_RECORD_AHEAD && i < nCastles; ++i) {
        PrefetchCastleRecord(castles[i]);
        if (i < RESIDENT_ARRAY_AHEAD) PrefetchResidentArray(castles[i]);
        if (i < RESIDENTS_AHEAD) PrefetchResidents(castles[i]);
    }
    CCheckCandidates candidates(nCastles);
    for (size_t i = 0; i < nCastles; ++i) {
        prefetchAhead(i);
        CCastle* pCastle = castles[i];
        if (!pCastle) continue;
        CPerson* pLord = candidates.For(*pCastle);
        if (pLord) {
            // A lord who is his castle's governor without the post's job is given it, which may change posts:
            // the candidates are then chosen again.
            const CCastle* pHome = pLord->GetCastle();
            const bool bMayAppoint = pHome && pHome->GetGovernor() == pLord && pLord->m_nJob != JOB_GOVERNOR;
            const bool bGovernor = pLord->CheckGovernorJob();
            if (bMayAppoint) candidates.Forget();
            if (!bGovernor && MATH_RandInt(1, 100, RAND_STREAM_MAIN) > 20) pLord = nullptr;
        }
        if (pLord && pLord->IsRuler()) continue;
        if (pCastle->m_nId == 14 && pCastle->GetNationID() == 10 && GetCurrentDate().GetYear() < 1560) continue;
        if (!pLord) continue;
        if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 75) continue;
        if (IsDuvaneUnderSonOf495(*pCastle) && pLord->m_nFatherId != DUVANE_FATHER &&
            !(campaign.m_nClanEventFlagsB & DUVANE_BROTHERS_FREE))
            continue;
        if (!pLord->WantsToRebel(49, false, false, &candidates)) continue;
        Rebel(pCastle, pLord);
        return;
    }
}

void CDDModeWrld::Rebel(CCastle* pCastle, CPerson* pLord)
{
    CCampaignData& campaign = *m_pCampaignData;
    ++m_nRebellionCount;
    const CNation* pOld = pLord->GetNation();
    const bool bOldIsPlayer = pOld && pOld->m_nId == campaign.m_nPlayerNationID;
    const bool bLordSonOf495 = pLord->m_nFatherId == DUVANE_FATHER;
    const CCastle* pHome = pLord->GetCastle();
    const std::string strOldName = pOld ? pOld->GetName().GetText() : "";
    const std::string strCity = pHome ? pHome->GetName().GetText() : "";
    const int nOldFlag = pOld ? pOld->m_nFlagNumber : -1;
    const int nOldColour = pOld ? pOld->m_nColourId : -1;
    const char* pszBackground = BACKGROUND_RISE;
    const char* pszKey = nullptr;
    const CNation* pNew = nullptr;
    CNation* pAlly = pLord->FindRebelAlly();
    if (pAlly) {
        if (CCastle* pLordCastle = pLord->GetCastle()) pLordCastle->TransferToNation(pAlly, 0.0, false);
        if (pLord->m_nLoyalty < 75) pLord->m_nLoyalty = 75;
        {
            const CWaitCursor wait;
            UpdateCastleSprites(pLord->GetCastle());
            UpdateInfluenceMap();
        }
        pNew = pAlly;
        const bool bAllyIsPlayer = pAlly->m_nId == campaign.m_nPlayerNationID;
        if (bAllyIsPlayer) pszBackground = BACKGROUND_JOIN_US;
        pszKey = RebellionKey(true, bAllyIsPlayer, bOldIsPlayer);
    } else {
        pNew = CreateNewNationWithRuler(pLord, 0, 0, CMyString(""), -1);
        pszKey = RebellionKey(false, false, bOldIsPlayer);
    }
    const std::string strNewName = pNew ? pNew->GetName().GetText() : std::string();
    auto pMessage = std::make_unique<CDlgRebellion>(pLord, nOldFlag, nOldColour, strOldName.c_str(), strCity.c_str(),
                                                    pNew ? pNew->m_nFlagNumber : DLG_NO_FLAG,
                                                    pNew ? pNew->m_nColourId : 0, strNewName.c_str(), pAlly != nullptr,
                                                    pszBackground, pszKey);
    pMessage->m_nEventTextIndex = GetEventTextIndex(pszKey);
    QueueEventDialog(std::move(pMessage), pszKey);
    if (IsDuvaneUnderSonOf495(*pCastle) && bLordSonOf495) campaign.m_nClanEventFlagsB |= DUVANE_BROTHERS_FREE;
}

void CDDModeWrld::HandleAssassinationAttempt(CPerson* pVisitor)
{
    if (!m_pCampaignData || !pVisitor) return;
    CCampaignData& campaign = *m_pCampaignData;
    const CNation* pPlayer = campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
    CPerson* pRuler = pPlayer ? pPlayer->m_pRuler : nullptr;
    if (!pRuler) {
        LOG_Write(LOG_LEVEL_ERROR, "Handling assassination attempt: the player's clan has no ruler; no attempt\n");
        return;
    }
    CUIntMap outcomes;
    const int nResult = pVisitor->TryToAssassinateThisPerson(pRuler, &outcomes);
    LOG_Write(LOG_LEVEL_ERROR, "Handling assassination attempt: finished attempt to assassinate ruler\n");
    const char* pszKey = AssassinationKey(nResult);
    LOG_Write(LOG_LEVEL_ERROR, "Handling assassination attempt: killing people who became dead or dimmed\n");
    for (const auto& [nId, nCause] : outcomes)
        if (CPerson* pPerson = campaign.m_PersonList.FindById(static_cast<int>(nId))) pPerson->Die(nCause, -1, true);
    LOG_Write(LOG_LEVEL_ERROR, "Handling assassination attempt: creating result dialog\n");
    auto pNotice =
        std::make_unique<CDDDlgClickableImage>(CPt2i(212, 170), BACKGROUND_ASSASSIN, pszKey, CPt2i(50, 50), false);
    pNotice->m_nEventTextIndex = GetEventTextIndex(pszKey);
    ShowEventDialog(std::move(pNotice), pszKey);
}
