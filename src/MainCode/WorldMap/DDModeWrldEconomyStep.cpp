// CDDModeWrld: the computer's economic step at the start of its turn, and clans giving themselves up
// to the player or to another clan.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "System/Log.h"

namespace {

// Runs the computer's economic step and settles which clans give themselves up. The step shortens
// absences and updates the castles, then runs the visitor, joining, people, castle and emperor
// passes in that order. In the joining pass a clan that wants to join the player becomes a queued
// offer, while one that wants to join another clan is annexed within the pass and a notice is
// queued.
constexpr int ABSENCE_STEP = 3;
constexpr int FILEID_NOTICE_BACKGROUND = 3723;
const char* const KEY_SURRENDER = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_SURRENDER";
const char* const KEY_PEACEFULLY = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY";
const char* const KEY_AI_JOINING = "LOCALTEXT_VRS_WRLD_NATION_AI_NATIONS_JOINING";

} // namespace

void CDDModeWrld::AI_MainProductionAndSpending()
{
    if (!m_pCampaignData) return;
    const CWaitCursor wait;
    CCampaignData& campaign = *m_pCampaignData;
    // Counters above 3 drop by 3 and the others end at 0, so 7 becomes 4 while 3 and 2 both become
    // 0. Values of zero or less are left as they are.
    for (CPerson* pPerson : campaign.m_PersonList)
        if (pPerson && pPerson->m_nInactiveState > 0)
            pPerson->m_nInactiveState = pPerson->m_nInactiveState > ABSENCE_STEP ? pPerson->m_nInactiveState - ABSENCE_STEP : 0;
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainProductionAndSpending():\n");
    campaign.m_CastleList.UpdateFoodAndTax(-1, 1.0);
    campaign.m_CastleList.UpdateTurn(-1, 1.0);
    AI_MainVisitors();
    AI_MainNationsWantingToJoinOthers();
    AI_MainPeople();
    AI_MainCastles();
    AI_MainCheckForEmperorVisit();
}

void CDDModeWrld::AI_MainNationsWantingToJoinOthers()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainNationsWantingToJoinOthers():\n");
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    const int nPlayerId = campaign.m_nPlayerNationID;
    const CNation* pPlayer = campaign.m_NationList.FindByID(nPlayerId);
    // Clans offered, joining or chosen as host go in here and are passed over later both as joiner
    // and as host. Without it a clan could take in another one and then be annexed itself in the
    // same pass.
    std::set<int> handled;
    std::map<int, int> joining;
    for (CNation* pClan : campaign.m_NationList) {
        if (!pClan || pClan->m_nId == nPlayerId || handled.count(pClan->m_nId)) continue;
        // The player is tried before the other hosts. The offer only queues a question, so the
        // clan stays in the list for now.
        if (pPlayer && pClan->WantsToJoin(pPlayer, 0)) {
            OfferClanToPlayer(*pClan, *pPlayer);
            handled.insert(pClan->m_nId);
            continue;
        }
        for (const CNation* pHost : campaign.m_NationList) {
            if (!pHost || pHost == pClan || pHost->m_nId == nPlayerId || handled.count(pHost->m_nId)) continue;
            if (!pClan->WantsToJoin(pHost, 0)) continue;
            handled.insert(pClan->m_nId);
            handled.insert(pHost->m_nId);
            joining[pClan->m_nId] = pHost->m_nId;
        }
    }
    // Annexations wait until the clan list is no longer being walked, because each one ends a
    // clan. Ids are stored and looked up again, so a pair with a clan that has gone by then is
    // skipped.
    for (const auto& [nJoiningId, nHostId] : joining) {
        CNation* pJoining = campaign.m_NationList.FindByID(nJoiningId);
        CNation* pHost = campaign.m_NationList.FindByID(nHostId);
        if (!pJoining || !pHost) continue;
        // The order counts: entries 1 and 2 are the joining clan and its host, matching the
        // positions given to DLG_ShowClanName below.
        CIntList texts;
        texts.push_back(GetEventTextIndex(KEY_AI_JOINING));
        texts.push_back(GAME_GetNameTextIndex(pJoining->m_strName.GetBuffer()));
        texts.push_back(GAME_GetNameTextIndex(pHost->m_strName.GetBuffer()));
        // Taken before the annexation, which ends the joining clan.
        const std::u16string joiningName = DLG_ClanName(pJoining);
        const std::u16string hostName = DLG_ClanName(pHost);
        ProcessNationAnnexation(pHost, pJoining);
        auto pNotice = std::make_unique<CDDDlgClickableImage>(FILE_GetFileName(FILEID_NOTICE_BACKGROUND).c_str(),
                                                              CPt2i(213, 171), texts, CPt2i(50, 50));
        DLG_ShowClanName(*pNotice, 1, joiningName);
        DLG_ShowClanName(*pNotice, 2, hostName);
        QueueEventDialog(std::move(pNotice), KEY_AI_JOINING);
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainNationsWantingToJoinOthers()\n");
}

void CDDModeWrld::OfferClanToPlayer(const CNation& clan, const CNation& player)
{
    // Both clans must be at war with each other for the surrender text; a war seen from one side
    // alone gives the peaceful one.
    const bool bSurrender = player.IsAtWarWith(&clan) && clan.IsAtWarWith(&player);
    const char* pszKey = bSurrender ? KEY_SURRENDER : KEY_PEACEFULLY;
    auto pOffer = std::make_unique<CDlgConfirmNationJoinPlayer>(clan, pszKey);
    pOffer->m_nEventTextIndex = pOffer->m_nQuestionTag;
    QueueEventDialog(std::move(pOffer), pszKey);
}
