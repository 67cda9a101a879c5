// CDDModeWrld: each clan's step of the computer's turn and its messages, armies in foreign territory, rulers' heirs.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgPopularityReward.h"
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"
#include "MainCode/Dialogs/DlgBreakTreaty.h"
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/IntList.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// AI_SetForeignPolicy answers with a code: RunClanStep turns 5 into a declaration of war, while
// AI_ShowForeignPolicyOffer handles 1 to 4 as treaty offers and 7 as a marriage offer. Other codes
// lead to no dialog.
constexpr int FOREIGN_POLICY_WAR = 5;
constexpr int FOREIGN_POLICY_MARRIAGE = 7;
// Compared with the landowner's relation to the clan whose army stands there: 20 still counts as
// tolerant, 19 leads to war.
constexpr int TERRITORY_RELATION_LIMIT = 20;
constexpr int WAR_REASON_TERRITORY = 26;
// Divides the gift fund into points by whole-number division, so a fund of 250 gives 2 points and
// one of 99 gives none.
constexpr int REWARD_POINTS_EACH = 100;
const CPt2i CLAN_AI_NOTICE_POS(213, 171);
const CPt2i CLAN_AI_TEXT_POS(50, 50);
const char* const NOTICE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
const char* const KEY_WAR = "LOCALTEXT_VRS_WRLD_DECLARATION_OF_WAR";
const char* const KEY_BREAK_TREATY = "LOCALTEXT_VRS_WRLD_BREAK_TREATY";
const char* const KEY_REWARD = "LOCALTEXT_VRS_WRLD_POPULARITY_REWARD";
const char* const KEY_NINJA_RESULT = "LOCALTEXT_VRS_WRLD_AI_NINJA_MISSION_RESULT";
const char* const KEY_JOINT_END = "LOCALTEXT_VRS_JOINT_MILITARY_ATTACK_DISCONTINUE";
const char* const KEY_JOINT_END_GONE = "LOCALTEXT_VRS_JOINT_MILITARY_ATTACK_DISCONTINUE_TARGET_NATION_ELIMINATED";
const char* const KEY_IN_TERRITORY = "LOCALTEXT_VRS_WRLD_IN_NATIONS_TERRITORY";
const char* const KEY_WAR_AND_UPSET = "LOCALTEXT_VRS_WRLD_NATION_DECLARE_WAR_ON_YOU_AND_OTHER_NATIONS_UPSET";
const char* const KEY_MARRIAGE = "LOCALTEXT_VRS_WRLD_MARRIAGE_OFFER";
// Indexed directly by the foreign policy code, 1 to 4. The empty entry at 0 keeps code and index
// equal, so the order must follow the codes.
const char* const KEYS_TREATY[] = {"", "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER",
                                   "LOCALTEXT_VRS_WRLD_POLITICAL_TREATY_OFFER",
                                   "LOCALTEXT_VRS_WRLD_TRADE_TREATY_OFFER", "LOCALTEXT_VRS_WRLD_PEACE_TREATY_OFFER"};

// A notice whose lines are text indices: clan names and keys' texts.
std::unique_ptr<CDDDialog> NewLinesNotice(const CIntList& lines, const char* pszKey)
{
    // The position of an entry in lines matters to callers: DLG_ShowClanName is later given the
    // index of the line that holds a clan's name.
    auto pNotice = std::make_unique<CDDDlgClickableImage>(NOTICE_BACKGROUND, CLAN_AI_NOTICE_POS, lines, CLAN_AI_TEXT_POS);
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return pNotice;
}

std::unique_ptr<CDDDialog> NewWarMessage(const CNationRelationEvent& event, const CCampaignData& campaign,
                                          const char* pszKey)
{
    // CDlgDeclarationOfWar::New can come back empty, hence the test before the text index is set;
    // the empty pointer is then handed on to the caller.
    std::unique_ptr<CDlgDeclarationOfWar> pMessage = CDlgDeclarationOfWar::New(event, campaign);
    if (pMessage) pMessage->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return pMessage;
}

} // namespace

void CDDModeWrld::AI_MainNations(int nClanId)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_MainNations:\n");
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    // The ids are copied before any clan acts, because a step can remove a nation from
    // m_NationList and would disturb a loop running over that list. An id of -1 takes every clan,
    // any other id just that one.
    std::vector<int> clans;
    for (const CNation* pClan : campaign.m_NationList)
        if (pClan && (nClanId == -1 || pClan->m_nId == nClanId)) clans.push_back(pClan->m_nId);
    // The turn update for all clans of the call comes before the first clan's step, so no clan
    // acts while another still waits for its update.
    if (nClanId == -1)
        campaign.UpdateClanTurns();
    else if (CNation* pClan = campaign.m_NationList.FindByID(nClanId))
        pClan->TurnUpdate();
    // Gathered over all clans of the call, shown after the last one.
    m_PlayerTargetMissions.clear();
    // Looked up again by id for each step: a clan collected above may have been eliminated by one
    // that acted before it, and is then passed over.
    for (int nId : clans)
        if (CNation* pClan = campaign.m_NationList.FindByID(nId)) RunClanStep(*pClan);
    if (!m_bQuietMode)
        for (CJob* pMission : m_PlayerTargetMissions) {
            std::unique_ptr<CDlgAINinjaMissionResult> pResult =
                pMission ? CDlgAINinjaMissionResult::New(*pMission, campaign) : nullptr;
            // A mission without a result dialog is skipped, and the remaining ones are still
            // shown.
            if (!pResult) continue;
            pResult->m_nEventTextIndex = GetEventTextIndex(KEY_NINJA_RESULT);
            ShowEventDialog(std::move(pResult), KEY_NINJA_RESULT);
        }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_MainNations\n");
}

// Runs one clan's turn in a fixed order: diplomacy for computer-led clans, then AI_Main, then the
// follow-up work that also applies to the player's clan. The caller must have checked
// m_pCampaignData, which is used here without a test.
void CDDModeWrld::RunClanStep(CNation& clan)
{
    CCampaignData& campaign = *m_pCampaignData;
    const int nPlayer = campaign.m_nPlayerNationID;
    CNation* pPlayer = campaign.m_NationList.FindByID(nPlayer);
    // Months count from 0, so 0 is January. The yearly work, heirs and rewards, hangs on this flag
    // and would run twelve times a year without it.
    const bool bJanuary = campaign.m_CampaignMonth.GetMonth() == 0;
    // Set afresh on each step, before EndOldJointAttack reads it to decide whether the player gets
    // a notice.
    clan.m_bComputerLed = clan.m_nId != nPlayer;
    if (clan.m_bComputerLed) {
        int nReason = 0;
        const int nCode = clan.AI_SetForeignPolicy(m_bQuietMode, &nReason);
        // War is carried out here and not offered as a dialog. Without a player nation code 5 has
        // no effect, and the second branch excludes it so that it isn't taken for an offer.
        if (nCode == FOREIGN_POLICY_WAR && pPlayer)
            clan.DeclareWar(pPlayer, nReason, nullptr, nullptr, nullptr);
        else if (nCode != 0 && nCode != FOREIGN_POLICY_WAR)
            AI_ShowForeignPolicyOffer(nCode, &clan, pPlayer, nReason);
        if (bJanuary) AI_CheckRulerOffspring(&clan);
        // With -1 the waiting events of all clans are looked at, not just this clan's. It runs
        // before the treaty report, which keeps silent about a clan at war with the player.
        QueueRelationEvents(-1);
        ReportBrokenTreaties(clan, pPlayer);
    }
    // The id is saved because AI_Main may remove the clan from the campaign. After that call the
    // reference clan must not be used; the code goes on with the pointer found anew, or stops if
    // there is none.
    const int nClanId = clan.m_nId;
    clan.AI_Main(m_bQuietMode);
    CNation* pClan = campaign.m_NationList.FindByID(nClanId);
    if (!pClan) return;
    // Missions aimed at the player are merely noted here; AI_MainNations turns them into result
    // dialogs after the last clan has acted.
    if (CJob* pMission = pClan->m_pMissionOfTurn; pMission && pMission->m_nTargetID == nPlayer)
        m_PlayerTargetMissions.push_back(pMission);
    if (bJanuary) HandOutRewards(*pClan);
    EndOldJointAttack(*pClan);
}

void CDDModeWrld::QueueRelationEvents(int nFirstClanId)
{
    CCampaignData& campaign = *m_pCampaignData;
    const int nPlayer = campaign.m_nPlayerNationID;
    // Events to be removed are collected first, since deleting them inside the loop would change
    // m_RelationEvents while it is being walked.
    std::vector<CNationRelationEvent*> shown;
    for (CNationRelationEvent* pEvent : campaign.m_RelationEvents) {
        if (!pEvent || (nFirstClanId != -1 && pEvent->m_nNationId1 != nFirstClanId)) continue;
        // Ends up as the other party of an event that involves the player, on whichever side the
        // player stands. With player 3, an event between 5 and 3 gives 5, while one between 5 and
        // 8 leaves -1.
        int nOther = -1;
        if (pEvent->m_nNationId1 == nPlayer)
            nOther = pEvent->m_nNationId2;
        else if (pEvent->m_nNationId2 == nPlayer)
            nOther = pEvent->m_nNationId1;
        // Events between other clans, events whose other party no longer exists and all events in
        // quiet mode are passed over and stay in the list.
        if (nOther == -1 || !campaign.m_NationList.FindByID(nOther) || m_bQuietMode) continue;
        QueueEventDialog(NewWarMessage(*pEvent, campaign, KEY_WAR), KEY_WAR);
        shown.push_back(pEvent);
    }
    // An event that got its dialog leaves the list; one that got none waits for a later turn.
    for (CNationRelationEvent* pEvent : shown) campaign.m_RelationEvents.RemoveAndDelete(pEvent);
}

void CDDModeWrld::ReportBrokenTreaties(CNation& clan, const CNation* pPlayer)
{
    const int nPlayer = pPlayer ? pPlayer->m_nId : -1;
    // A war with the player or quiet mode suppresses the message, but the lists are emptied below
    // all the same.
    if (pPlayer && !clan.IsAtWarWith(pPlayer) && !m_bQuietMode) {
        const bool bMilitary = clan.m_BrokenMilitaryTreaties.Contains(nPlayer);
        const bool bPolitical = clan.m_BrokenPoliticalTreaties.Contains(nPlayer);
        const bool bTrade = clan.m_BrokenTradeTreaties.Contains(nPlayer);
        // An entry in a broken-treaty list is not enough by itself: the treaty must also be absent
        // now. If the sole entry is a trade treaty that has since been concluded again, no message
        // appears.
        const bool bBroken = (bMilitary && !clan.IsMilitaryAlly(pPlayer)) ||
                             (bPolitical && !clan.HasPoliticalTreatyWith(pPlayer)) ||
                             (bTrade && !clan.HasTradeTreatyWith(pPlayer));
        if (bBroken) {
            CIntList kinds;
            // The numbers match the treaty offer codes used in KEYS_TREATY: 1 military, 2
            // political, 3 trade.
            if (bMilitary) kinds.push_back(1);
            if (bPolitical) kinds.push_back(2);
            if (bTrade) kinds.push_back(3);
            auto pMessage = std::make_unique<CDlgBreakTreaty>(clan, kinds);
            pMessage->m_nEventTextIndex = GetEventTextIndex(KEY_BREAK_TREATY);
            QueueEventDialog(std::move(pMessage), KEY_BREAK_TREATY);
        }
    }
    // Emptied on every call, reported or not, so a break is considered in one step at most and
    // can't surface turns later.
    clan.m_BrokenMilitaryTreaties.Clear();
    clan.m_BrokenPoliticalTreaties.Clear();
    clan.m_BrokenTradeTreaties.Clear();
}

void CDDModeWrld::HandOutRewards(CNation& clan)
{
    const bool bPlayer = clan.m_nId == m_pCampaignData->m_nPlayerNationID;
    CPersonList candidates;
    clan.CollectGovernors(candidates);
    // Posts may be vacant, so null pointers are left out. The officials join the governors already
    // collected, and the same list serves both ways of handing out.
    for (CPerson* pOfficial : {clan.m_pRuler, clan.m_pPrimeMinister, clan.m_pSuccessor, clan.m_pEconomicMinister,
                               clan.m_pMilitaryMinister, clan.m_pCultureMinister})
        if (pOfficial) candidates.Add(pOfficial);
    // Computer-led clans, and the player's clan in quiet mode, distribute without a dialog.
    // Otherwise the player chooses among the same candidates.
    if (!bPlayer || m_bQuietMode) {
        clan.DistributeGifts(candidates);
        return;
    }
    const int nCount = clan.m_nGiftFund / REWARD_POINTS_EACH;
    // A fund below one full point brings up no dialog; the fund is not changed here.
    if (nCount <= 0) return;
    auto pReward = std::make_unique<CDDDlgPopularityReward>(nCount, candidates, m_pCampaignData.get());
    pReward->m_nEventTextIndex = GetEventTextIndex(KEY_REWARD);
    QueueEventDialog(std::move(pReward), KEY_REWARD);
}

void CDDModeWrld::EndOldJointAttack(CNation& clan)
{
    CCampaignData& campaign = *m_pCampaignData;
    const int nPartnerId = clan.m_nJointPartnerId;
    // -1 means there is no partner. A clan entered as its own partner is ignored as well.
    if (nPartnerId == -1 || nPartnerId == clan.m_nId) return;
    // The agreement survives a count of exactly 12 months and ends from 13 on. Since this is
    // checked in each clan's step, no separate timer is needed.
    if (campaign.m_CampaignMonth.GetMonthsSince(clan.m_JointTargetDate) <= 12) return;
    CNation* pPartner = campaign.m_NationList.FindByID(nPartnerId);
    // The notice is meant for the player as partner of a computer-led clan. In all other cases the
    // attack is cancelled silently.
    if (pPartner && !m_bQuietMode && clan.m_bComputerLed && nPartnerId == campaign.m_nPlayerNationID) {
        const CNation* pTarget = campaign.m_NationList.FindByID(clan.m_nJointTargetId);
        CIntList lines;
        // Three lines when the target still exists: clan, sentence, target. The indices 0 and 2
        // given to DLG_ShowClanName below depend on this order. When the target is gone, the other
        // sentence is used and the third line is dropped.
        lines.push_back(GAME_GetNameTextIndex(clan.GetName().GetText().c_str()));
        lines.push_back(GetEventTextIndex(pTarget ? KEY_JOINT_END : KEY_JOINT_END_GONE));
        if (pTarget) lines.push_back(GAME_GetNameTextIndex(pTarget->GetName().GetText().c_str()));
        const char* pszKey = pTarget ? KEY_JOINT_END : KEY_JOINT_END_GONE;
        std::unique_ptr<CDDDialog> pNotice = NewLinesNotice(lines, pszKey);
        DLG_ShowClanName(*pNotice, 0, clan);
        if (pTarget) DLG_ShowClanName(*pNotice, 2, *pTarget);
        QueueEventDialog(std::move(pNotice), pszKey);
    }
    // Runs even if the partner nation no longer exists, in which case pPartner is null. It comes
    // last so that the notice is built from the joint target as it stood before cancelling.
    clan.CancelJointAttack(pPartner);
}

void CDDModeWrld::AI_CheckForArmiesInNationsTerritory(CNation* pClan)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeWrld::AI_CheckForArmiesInNationsTerritory:\n");
    if (!pClan || !m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    const int nClanId = pClan->m_nId;
    const bool bPlayer = nClanId == campaign.m_nPlayerNationID;
    // Positions are copied so that the main loop holds no army pointers: it declares wars on the
    // way and looks the nations up anew. Armies at home in castles are gathered besides those in
    // m_ArmyList.
    std::vector<CPt2i> positions;
    for (const CWorldArmy* pArmy : pClan->m_ArmyList)
        if (pArmy) positions.push_back(pArmy->GetPosition());
    for (const CCastle* pCastle : pClan->m_Castles)
        for (const CWorldArmy* pArmy : pCastle->m_ArmiesHome)
            if (pArmy) positions.push_back(pArmy->GetPosition());
    // Ids of landowners already dealt with. Three armies in one clan's land thus cost 10 points of
    // relation once, not three times.
    std::vector<int> handled;
    for (const CPt2i& position : positions) {
        CNation* pSelf = campaign.m_NationList.FindByID(nClanId);
        // The army's cell is traced to the city that influences it, and the city's nation counts
        // as the owner of the land. Cells without a city, cities without a nation and the clan's
        // own land are skipped.
        const CCastle* pCity =
            pSelf ? campaign.m_InfluenceMap.GetCityAtCell(campaign.m_LandPathMap.WorldToCell(position), false)
                  : nullptr;
        CNation* pOther = pCity ? pCity->GetNation() : nullptr;
        if (!pOther || pOther == pSelf || std::count(handled.begin(), handled.end(), pOther->m_nId)) continue;
        handled.push_back(pOther->m_nId);
        // Counts as war when both sides see it so; a one-sided state is treated as peace.
        const bool bAtWar = pSelf->IsAtWarWith(pOther) && pOther->IsAtWarWith(pSelf);
        // It is the landowner's view of the intruder that counts, not the reverse. A relation of
        // 25 costs 10 points here, so a later check that finds 15 takes the war branch instead.
        if (pOther->GetRelation(pSelf) >= TERRITORY_RELATION_LIMIT) {
            // Military allies and clans already at war lose nothing by the armies' presence.
            if (!bAtWar && !pOther->IsMilitaryAlly(pSelf)) pOther->AdjustRelation(pSelf, -10, 7);
            if (bPlayer && !m_bQuietMode) {
                CIntList lines;
                lines.push_back(GetEventTextIndex(KEY_IN_TERRITORY));
                lines.push_back(GAME_GetNameTextIndex(pOther->GetName().GetText().c_str()));
                std::unique_ptr<CDDDialog> pNotice = NewLinesNotice(lines, KEY_IN_TERRITORY);
                DLG_ShowClanName(*pNotice, 1, *pOther);
                QueueEventDialog(std::move(pNotice), KEY_IN_TERRITORY);
            }
        } else if (!bAtWar) {
            bool bUpset = false;
            // bUpset is handed over by address and decides afterwards whether the second notice
            // follows the declaration of war.
            pOther->DeclareWar(pSelf, WAR_REASON_TERRITORY, nullptr, &bUpset, pSelf);
            if (bPlayer && !m_bQuietMode) {
                // Limited to events whose first nation is the new enemy, so other waiting events
                // are left for RunClanStep.
                QueueRelationEvents(pOther->m_nId);
                if (bUpset) {
                    auto pNotice = std::make_unique<CDDDlgClickableImage>(CLAN_AI_NOTICE_POS, NOTICE_BACKGROUND,
                                                                          KEY_WAR_AND_UPSET, CLAN_AI_TEXT_POS, false);
                    pNotice->m_nEventTextIndex = GetEventTextIndex(KEY_WAR_AND_UPSET);
                    QueueEventDialog(std::move(pNotice), KEY_WAR_AND_UPSET);
                }
            }
        }
    }
    LOG_Write(LOG_LEVEL_TRACE, "Leaving CDDModeWrld::AI_CheckForArmiesInNationsTerritory\n");
}

void CDDModeWrld::AI_ShowForeignPolicyOffer(int nCode, CNation* pOffering, CNation* pPlayer, int nReason)
{
    (void)nReason;
    if (!pOffering || !pPlayer || !m_pCampaignData) return;
    CPerson* pMinister = pOffering->m_pPrimeMinister;
    if (nCode >= 1 && nCode <= 4) {
        // The special text and background replace the usual ones when code 1 comes from a clan
        // whose ruler has identity 1; codes 2 to 4 ignore the ruler.
        const bool bShogun = nCode == 1 && pOffering->m_pRuler && pOffering->m_pRuler->m_nIdentity == 1;
        const char* pszKey = bShogun ? "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER_SHOUGON" : KEYS_TREATY[nCode];
        auto pOffer = std::make_unique<CDDDlgConfirmTreaty>(
            pMinister, pOffering, pPlayer, m_pCampaignData.get(), CPt2i(213, 171),
            bShogun ? "images\\wrld\\wrld_dlg_bkgnd_treatyOfferMilitaryWithCoordAttk.bmp"
                    : "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp",
            CDDDlgConfirm::FILEID_YES, CDDDlgConfirm::FILEID_NO, CDDDlgConfirmTreaty::QUESTION_POS,
            CDDDlgConfirmTreaty::OK_POS, CDDDlgConfirmTreaty::CANCEL_POS, pszKey, false);
        pOffer->m_nEventTextIndex = GetEventTextIndex(pszKey);
        QueueEventDialog(std::move(pOffer), pszKey);
        return;
    }
    if (nCode != FOREIGN_POLICY_MARRIAGE) return;
    CPersonList couple;
    pOffering->FindMarriageCandidates(pPlayer, couple);
    if (couple.size() < 2) return;
    CPerson* pMan = nullptr;
    CPerson* pWoman = nullptr;
    // Sorts the candidates by sex whatever their order in the list; the last living one of each
    // sex wins. Two men, or a couple with one dead, leave a pointer empty and no proposal is made.
    for (CPerson* pPerson : couple) {
        if (!pPerson || !pPerson->m_bAlive) continue;
        (pPerson->m_bMale ? pMan : pWoman) = pPerson;
    }
    if (!pMan || !pWoman) return;
    std::unique_ptr<CDlgMarriageProposal> pProposal =
        CDlgMarriageProposal::New(*pMan, *pWoman, 0, KEY_MARRIAGE, *m_pCampaignData);
    if (!pProposal) return;
    pProposal->m_nQuestionTag = GetEventTextIndex(KEY_MARRIAGE);
    pProposal->m_nEventTextIndex = GetEventTextIndex(KEY_MARRIAGE);
    ShowEventDialog(std::move(pProposal), KEY_MARRIAGE);
}

void CDDModeWrld::AI_CheckRulerOffspring(CNation* pClan)
{
    if (!pClan || !m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    CPerson* pRuler = pClan->m_pRuler;
    // No heirs are considered for a missing, underage or dead ruler, nor for one whose inactive
    // state is not 0.
    if (!pRuler || !pRuler->IsAliveAdult() || pRuler->m_nInactiveState != 0) return;
    // Gives 28, 29 or 30: the age from which a ruler without living children is certain to get
    // one.
    const int nLimit = MATH_RandInt(-2, 0, RAND_STREAM_MAIN) + 30;
    const int nYear = campaign.GetYear();
    const int nAge = pRuler->GetAge(nYear);
    CPersonList family;
    pClan->GetRoyalFamily(false, 0, family, false, true, false);
    std::vector<int> children;
    // Children with a negative age, not yet born in the current year, don't count as heirs.
    for (const CPerson* pPerson : family)
        if (pPerson && pPerson->m_bAlive && pPerson->IsChildOf(pRuler->m_nId) && pPerson->GetAge(nYear) >= 0)
            children.push_back(pPerson->m_nId);
    // The 30 percent draw is made just when the first condition fails and the ruler is an adult,
    // so the order of the tests affects how many numbers are taken from the main stream.
    const bool bBirth = (children.empty() && nAge >= nLimit) ||
                        (pRuler->IsAdult() && MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 30);
    if (bBirth) {
        const int r = MATH_RandInt(0, 2, RAND_STREAM_MAIN);
        // The child may arrive already grown, to make up for lost years: a ruler of 45 with limit
        // 29 and r 1 gets one of 15. For a ruler of 20 the sum is negative and becomes 0, a
        // newborn.
        const int nChildAge = std::max(0, nAge - nLimit - r);
        // The spouse has to be in place before CreateChild, so a ruler whose spouse id finds
        // nobody gets one first.
        if (!campaign.m_PersonList.FindById(pRuler->m_nSpouseId)) MakeRulersSpouse(*pRuler, nChildAge);
        pRuler->CreateChild(nChildAge);
        return;
    }
    const int nRulerPopularity = pRuler->m_nPopularity;
    for (int nId : children) {
        CPerson* pChild = campaign.m_PersonList.FindById(nId);
        if (!pChild) continue;
        const int k = MATH_RandInt(2, 4, RAND_STREAM_MAIN);
        // A child gains 2 to 4 percent of the ruler's popularity, up to 90 percent of it. With a
        // ruler at 50 and k 4 a child goes from 30 to 32; one at 44 stops at 45. A child above the
        // cap is brought down to it.
        pChild->m_nPopularity = std::min(pChild->m_nPopularity + MATH_Round(k * 0.01 * nRulerPopularity),
                                         MATH_Round(0.9 * nRulerPopularity));
    }
}

void CDDModeWrld::MakeRulersSpouse(CPerson& ruler, int nChildAge)
{
    CCampaignData& campaign = *m_pCampaignData;
    CPerson* pSpouse = campaign.CreateNewPerson(-1);
    // A normal draw around 22, with 15 and 30 given as bounds.
    const int nAge = static_cast<int>(MATH_RandNormal(22, 1, false, true, 15, 30));
    pSpouse->GenerateRandom(pSpouse->m_nId, "data\\cmn", ruler.GetCastle(), &campaign, -1, false, "",
                            ruler.m_bMale ? 1 : 0, nAge, nullptr);
    pSpouse->SetNation(ruler.m_nNationId);
    // The castle must be set before the lookup below, which takes the spouse off the generals'
    // list of that castle.
    pSpouse->SetCastle(ruler.m_nBaseCastleId, false, false);
    pSpouse->SetJobFlag(JOB_HOUSEHOLD);
    // Household members are no generals: a loaded save drops them from the list, so the turn must too.
    if (CCastle* pHome = pSpouse->GetCastle()) pHome->m_Generals.Remove(pSpouse, false);
    pSpouse->MarkForRefresh();
    // The marriage is entered on both sides; with one link missing, looking up the partner would
    // work from one person but not from the other.
    pSpouse->SetSpouseId(ruler.m_nId);
    ruler.SetSpouseId(pSpouse->m_nId);
    CDate wedding = campaign.m_CampaignMonth;
    wedding = CDate(campaign.GetYear() - nChildAge + 1, wedding.GetMonth());
    ruler.m_dateMarriage = wedding;
    pSpouse->m_dateMarriage = wedding;
}
