// CDDModeWrld: the general historical events every campaign runs at the month's end, whatever clan the player leads.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldGeneralEventState.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Plays out a fixed series of historical events on the campaign. CheckForGeneralEvents gathers the
// campaign, the player's clan, one random draw and the ids of the listed persons into a state, and
// RunHistoricalEvents hands it to the event checks in order. Each check tests its own conditions,
// changes clans, persons, castles or armies, and may show a notice. Several mark a bit in the
// campaign's flag words so that they happen once; the others depend on conditions alone. Later
// checks see what earlier ones changed, so their order matters.
constexpr int GENERAL_EVENTS_EVENT_LOG_LEVEL = 100;
constexpr int CATEGORY_GENERAL = 1;
const CPt2i GENERAL_EVENTS_DIALOG_POS(213, 171);
const CPt2i NOTICE_TEXT_POS(50, 50);

// Scenario clans, persons and castles the events name.
constexpr int GENERAL_EVENTS_CLAN_2 = 2;
constexpr int GENERAL_EVENTS_CLAN_9 = 9;
constexpr int GENERAL_EVENTS_CLAN_10 = 10;
constexpr int GENERAL_EVENTS_CLAN_11 = 11;
constexpr int GENERAL_EVENTS_CLAN_12 = 12;
constexpr int GENERAL_EVENTS_CLAN_14 = 14;
constexpr int CLAN_15 = 15;
constexpr int GENERAL_EVENTS_CLAN_22 = 22;
constexpr int CLAN_61 = 61;
constexpr int FATHER_OF_CLAN_22_RULER = 495;
constexpr int HEIR_A = 293;
constexpr int HEIR_B = 505;
constexpr int RULER_192 = 192;
constexpr int RULER_312 = 312;
constexpr int CLOSE_TO_192 = 529;
constexpr int CLOSE_TO_312 = 315;
constexpr int RETAINER_242 = 242;
constexpr int RULER_266 = 266;
constexpr int CASTLE_CAPITAL_CITY = 5;
constexpr int CASTLE_13 = 13;
constexpr int CASTLE_29 = 29;
constexpr int RELIGION_CHRISTIAN = 2;

// Bits of m_nGeneralEventFlags.
constexpr int GEF_CHRISTIAN = 0x1;
constexpr int GEF_ALLIANCE = 0x8;
constexpr int GEF_MARCH = 0x10;
constexpr int GEF_FIREARMS_ARRIVED = 0x100;
constexpr int GEF_FIREARMS_USED = 0x200;
// Only read here: while it is set the suicides are off, and a suicide does not set it, which is
// why they can recur.
constexpr int GEF_EVIL_RULER = 0x800;
constexpr int GEF_CLAN_2_WAR = 0x40000;
constexpr int GEF_HEIR_WON = 0x80000;
// Bit of m_nClanEventFlagsB: clan 22's succession dispute happened.
constexpr int CEF_B_SUCCESSION_DISPUTE = 0x200;

const char* const KEY_HEIR_WON = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_DUVANE_HEIR_WON";
const char* const KEY_ALLIANCE = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_VORSAN_BRANNOCK_TALVERN";
const char* const KEY_RIFLE_INTRODUCTION = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION";
const char* const KEY_RIFLE_FIRST_USED = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED";
const char* const KEY_SUICIDE = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE";
const char* const KEY_GENERAL_LEAVING = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_GENERAL_LEAVING";
const char* const KEY_BATTLE = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_BATTLE_OF_OKEHASAMA";
const char* const KEY_MARCH = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_TALVERN_RULER_CAMPAIGN_TO_KYOTO";
const char* const KEY_IKKO_IKKI = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_IKKO_IKKI";
// Serves both to create the clan and to find it again by name, so the two uses must stay the same.
const char* const CLAN_61_NAME = "Sorrel";
const char* const RIFLE_INTRODUCTION_PICTURE = "images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP";
const char* const RIFLE_FIRST_USED_PICTURE = "images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP";

constexpr int FILEID_HEIR_WON = 10003;
constexpr int FILEID_SUICIDE = 10005;
constexpr int FILEID_GENERAL_LEAVING = 10006;
constexpr int FILEID_BATTLE = 10007;
constexpr int FILEID_MARCH = 10008;
constexpr int FILEID_IKKO_IKKI = 10009;
constexpr int FILEID_ALLIANCE = 10058;

// The march army: raised at clan 10's capital with these values.
constexpr int MARCH_ARMY_POLICY = 25635;
constexpr int MARCH_ARMY_COUNT = 3;
constexpr int MARCH_ARMY_FLAGS = 16;
constexpr int MARCH_ARMY_FLAG_BIT = 0x4;

constexpr int RELATION_CAUSE_EVENT = 11;
constexpr int RELATION_STEP = 70;

bool HasBit(int nWord, int nBit) { return (nWord & nBit) != 0; }

// Must run before ShowEventDialog takes the dialog over. The key should be the one given to
// ShowEventDialog, as the text index is derived from it.
void MarkGeneral(CDDDialog& dialog, const char* pszKey)
{
    dialog.m_nEventCategory = CATEGORY_GENERAL;
    dialog.m_bEventFlag = true;
    dialog.m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
}

// A notice on a background picture (a path); nothing in quiet mode.
void ShowNotice(CDDModeWrld& mode, const std::string& background, const char* pszKey)
{
    // Leaves before the dialog is built. Only the notice is skipped; the event's changes to the
    // campaign are made by the caller in quiet mode too.
    if (mode.IsQuietMode()) return;
    auto pNotice =
        std::make_unique<CDDDlgClickableImage>(GENERAL_EVENTS_DIALOG_POS, background.c_str(), pszKey, NOTICE_TEXT_POS, false);
    MarkGeneral(*pNotice, pszKey);
    mode.ShowEventDialog(std::move(pNotice), pszKey);
}

// A notice with the person's portrait. The dialog keeps no pointer to him: he may die right after.
void ShowPortraitNotice(CDDModeWrld& mode, int nFileId, const CPt2i& ptPortrait, CPerson* pPerson,
                        const char* pszKey, const CPt2i& ptText)
{
    if (mode.IsQuietMode()) return;
    auto pNotice = std::make_unique<CDDDlgClickableImage>(nFileId, GENERAL_EVENTS_DIALOG_POS, ptPortrait, pPerson, pszKey, ptText);
    pNotice->m_pPerson = nullptr;
    MarkGeneral(*pNotice, pszKey);
    mode.ShowEventDialog(std::move(pNotice), pszKey);
}

// The null tests matter: without them a missing person would match a clan that has no ruler.
bool IsRulerOf(const CPerson* pPerson, const CNation* pClan)
{
    return pPerson && pClan && pClan->m_pRuler == pPerson;
}

bool IsAlive(const CPerson* pPerson) { return pPerson && pPerson->m_bAlive; }

// Clan X towards each partner in turn: peace when at war, a military treaty when it has none, then the
// relation raised by 70. Called from both sides, each pair's relation moves twice.
void BindClans(CNation& clan, const std::vector<CNation*>& partners)
{
    // Peace with every partner comes before the first treaty. The frame step removes treaties with
    // clans on the enemy list, so one signed during a war would not last.
    for (CNation* pOther : partners)
        if (clan.IsAtWarWith(pOther)) clan.MakePeace(pOther, 1, nullptr, 1.0, 0.0);
    for (CNation* pOther : partners)
        if (!clan.IsMilitaryAlly(pOther)) clan.SignMilitaryTreaty(pOther, 15, 1.0, nullptr, 0.0, false);
    for (CNation* pOther : partners) clan.AdjustRelation(pOther, RELATION_STEP, RELATION_CAUSE_EVENT);
}

// Each clan keeps its own view of the other, so the step of 70 is taken off on both sides.
void LowerBoth(CNation& first, CNation& second)
{
    first.AdjustRelation(&second, -RELATION_STEP, RELATION_CAUSE_EVENT);
    second.AdjustRelation(&first, -RELATION_STEP, RELATION_CAUSE_EVENT);
}

// E1: the succession dispute in clan 22 (no dialog).
void CheckSuccessionDispute(const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* pClan = state.Clan(GENERAL_EVENTS_CLAN_22);
    if (HasBit(campaign.m_nClanEventFlagsB, CEF_B_SUCCESSION_DISPUTE) || !pClan || pClan->m_nId == state.m_nPlayerId)
        return;
    // The dispute needs a ruler who is a son of person 495, and both heirs listed and still in
    // clan 22.
    if (!pClan->m_pRuler || pClan->m_pRuler->m_nFatherId != FATHER_OF_CLAN_22_RULER) return;
    const CPerson* pHeirA = state.Listed(HEIR_A);
    const CPerson* pHeirB = state.Listed(HEIR_B);
    if (!pHeirA || !pHeirB || pHeirA->GetNation() != pClan || pHeirB->GetNation() != pClan) return;
    // Set before the search for a popular person: if none is found, the event is used up without
    // any effect.
    campaign.m_nClanEventFlagsB |= CEF_B_SUCCESSION_DISPUTE;
    CPersonList popular;
    pClan->GetMostPopularPersons(popular, 1, 1, true, true);
    const CPerson* pMostPopular = popular.empty() ? nullptr : *popular.begin();
    if (!pMostPopular) return;
    // Just one heir is raised, the first who is a son of 495 and not the ruler himself. If 293
    // rules, 505 gets the top popularity and a loyalty of 25.
    for (int nId : {HEIR_A, HEIR_B}) {
        CPerson* pHeir = state.Listed(nId);
        if (pHeir && pHeir->GetNation() == pClan && pHeir->m_nFatherId == FATHER_OF_CLAN_22_RULER &&
            pHeir != pClan->m_pRuler) {
            pHeir->m_nPopularity = pMostPopular->m_nPopularity;
            pHeir->m_nLoyalty = 25;
            break;
        }
    }
    CPersonList governors;
    pClan->CollectGovernors(governors);
    // The less steady a governor, the more he loses: steadiness 40 costs 30, 75 costs 12 by
    // integer division, and 100 costs nothing.
    for (CPerson* pGovernor : governors) pGovernor->AdjustSatisfaction(-((100 - pGovernor->m_nSteadiness) / 2), 8);
}

// E2: clan 22's heir wins the civil war and takes clan 15's castles.
void CheckHeirVictory(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* p22 = state.Clan(GENERAL_EVENTS_CLAN_22);
    CNation* p15 = state.Clan(CLAN_15);
    if (HasBit(campaign.m_nGeneralEventFlags, GEF_HEIR_WON) || !p22 || p22->m_nId == state.m_nPlayerId || !p15) return;
    // From 1549 on, draws of 50 to 100 pass, which is 51 chances in 100 at each call.
    if (campaign.GetYear() < 1549 || state.m_nDraw < 50) return;
    campaign.m_nGeneralEventFlags |= GEF_HEIR_WON;
    // Clan 15 may vanish with its last castle: its castles are held by id, the capital last.
    std::vector<int> castleIds;
    for (const CCastle* pCastle : p15->m_Castles)
        if (pCastle->m_nId != p15->m_nCapitalId) castleIds.push_back(pCastle->m_nId);
    if (p15->GetCapital()) castleIds.push_back(p15->m_nCapitalId);
    // Every castle is looked up again by id, because each transfer may have side effects on the
    // lists.
    for (int nId : castleIds)
        if (CCastle* pCastle = campaign.m_CastleList.FindByID(nId))
            mode.ChangeCityClan(pCastle, GENERAL_EVENTS_CLAN_22, false, false, nullptr);
    // Looked up afresh, as the pointer from before the transfers may no longer hold.
    p22 = state.Clan(GENERAL_EVENTS_CLAN_22);
    if (!p22) return;
    CCastle* p29 = campaign.m_CastleList.FindByID(CASTLE_29);
    // Castle 29 becomes the capital only if clan 22 really holds it by now; otherwise the capital
    // stays where it is.
    if (p29 && p29->GetNationID() == GENERAL_EVENTS_CLAN_22) p22->MoveCapital(p29);
    CNation* p14 = state.Clan(GENERAL_EVENTS_CLAN_14);
    // An existing treaty skips the whole binding, so the relation is not raised again for clans
    // already allied.
    if (p14 && !p22->IsMilitaryAlly(p14)) {
        BindClans(*p14, {p22});
        BindClans(*p22, {p14});
    }
    ShowNotice(mode, FILE_GetFileName(FILEID_HEIR_WON), KEY_HEIR_WON);
}

// E3: the alliance of clans 10, 11 and 12.
void CheckAlliance(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* p12 = state.Clan(GENERAL_EVENTS_CLAN_12);
    CNation* p11 = state.Clan(GENERAL_EVENTS_CLAN_11);
    CNation* p10 = state.Clan(GENERAL_EVENTS_CLAN_10);
    if (HasBit(campaign.m_nGeneralEventFlags, GEF_ALLIANCE) || !p12 || !p11 || !p10) return;
    // Only a player leading clan 12 is spared; one who leads clan 10 or 11 is bound into the
    // alliance like a computer clan.
    if (state.m_nPlayerId == GENERAL_EVENTS_CLAN_12) return;
    // When all three are already allied the bit stays clear, so the event can still come if a
    // treaty breaks later.
    if (p12->IsMilitaryAlly(p11) && p12->IsMilitaryAlly(p10) && p10->IsMilitaryAlly(p11)) return;
    if (p10->GetCastleCount() < 2 || p11->GetCastleCount() < 2) return;
    const int nYear = campaign.GetYear();
    // Both years are included, and only draws of 97 to 100 pass, so the chance is 4 in 100 at each
    // call.
    if (nYear < 1550 || nYear > 1564 || state.m_nDraw <= 96) return;
    campaign.m_nGeneralEventFlags |= GEF_ALLIANCE;
    // Every clan binds itself to the other two, so the three pairs are each handled from both
    // sides and six raises of 70 are made in all.
    BindClans(*p10, {p11, p12});
    BindClans(*p11, {p12, p10});
    BindClans(*p12, {p11, p10});
    ShowNotice(mode, FILE_GetFileName(FILEID_ALLIANCE), KEY_ALLIANCE);
}

// E4 and E5: firearms arrive, then are first used.
void CheckFirearms(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    // The arrival has no condition but its bit, so it comes at the first call. In a campaign that
    // is already in 1549 or later, the first use follows within the same call.
    if (!HasBit(campaign.m_nGeneralEventFlags, GEF_FIREARMS_ARRIVED)) {
        campaign.m_nGeneralEventFlags |= GEF_FIREARMS_ARRIVED;
        ShowNotice(mode, RIFLE_INTRODUCTION_PICTURE, KEY_RIFLE_INTRODUCTION);
    }
    if (!HasBit(campaign.m_nGeneralEventFlags, GEF_FIREARMS_USED) &&
        HasBit(campaign.m_nGeneralEventFlags, GEF_FIREARMS_ARRIVED) && campaign.GetYear() >= 1549) {
        campaign.m_nGeneralEventFlags |= GEF_FIREARMS_USED;
        ShowNotice(mode, RIFLE_FIRST_USED_PICTURE, KEY_RIFLE_FIRST_USED);
    }
}

// The victim of E6: the person close to a known ruler, else the most moral of the clan's popular persons.
CPerson* FindSuicideVictim(const SWrldGeneralEventState& state, CNation& player)
{
    const CPerson* p192 = state.Listed(RULER_192);
    const CPerson* p312 = state.Listed(RULER_312);
    CPerson* pVictim = nullptr;
    if (IsAlive(p192) && IsRulerOf(p192, &player))
        pVictim = state.Person(CLOSE_TO_192);
    else if (IsAlive(p312) && IsRulerOf(p312, &player))
        pVictim = state.Person(CLOSE_TO_312);
    if (pVictim) return pVictim;
    CPersonList popular;
    player.GetMostPopularPersons(popular, 10, 5, false, false);
    return popular.FindHighestMorals();
}

// E6: a suicide under an evil ruler; can strike every month.
void CheckEvilRulerSuicide(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* pPlayer = state.Player();
    if (HasBit(campaign.m_nGeneralEventFlags, GEF_EVIL_RULER) || !campaign.m_bEvilFactorEvents) return;
    // The ruler's morals must be 20 or less and the draw 80 or more, which is 21 chances in 100.
    if (!pPlayer || !pPlayer->m_pRuler || pPlayer->m_pRuler->m_nMorals > 20 || state.m_nDraw < 80) return;
    CPerson* pVictim = FindSuicideVictim(state, *pPlayer);
    if (!pVictim) return;
    // Shown before the death, while the victim can still be drawn for the portrait.
    ShowPortraitNotice(mode, FILEID_SUICIDE, CPt2i(50, 70), pVictim, KEY_SUICIDE, CPt2i(35, 70));
    pVictim->Die(7, -1, true);
}

// E7: a disloyal historical general of the player's clan goes over to its strongest enemy.
void CheckDeserter(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CNation* pPlayer = state.Player();
    if (state.m_nDraw < 70 || !pPlayer) return;
    CPersonList candidates;
    pPlayer->CollectPersons(candidates, true, false, -1, true);
    CPerson* pDeserter = nullptr;
    for (CPerson* pPerson : candidates)
        if (pPerson->m_nLoyalty <= 30 && pPerson->m_nJob == JOB_GENERAL && pPerson->m_bHistorical) {
            pDeserter = pPerson;
            break;
        }
    if (!pDeserter) return;
    CNationList enemies;
    state.m_pCampaign->m_NationList.GetNationsWithRelation(enemies, pPlayer, 1);
    CNation* pTarget = enemies.FindStrongest(-1);
    CCastle* pTargetCapital = pTarget ? pTarget->GetCapital() : nullptr;
    CCastle* pHome = pDeserter->GetCastle();
    // Without an enemy that has a capital, or a castle of his own to leave from, the general stays
    // and nothing is shown.
    if (!pTargetCapital || !pHome) return;
    // Kept across the move and written back, so that he arrives still a general whatever the
    // transfer does to his job.
    const int nJob = pDeserter->m_nJob;
    pHome->SendPersonTo(pDeserter, pTargetCapital, CPt2i(-1000, -1000), true);
    pDeserter->m_nJob = nJob;
    if (pDeserter->m_pCampaign && GAME_GetCurrentModeID() == MODE_WORLD_MAP) pDeserter->MarkForRefresh();
    ShowPortraitNotice(mode, FILEID_GENERAL_LEAVING, CPt2i(50, 90), pDeserter, KEY_GENERAL_LEAVING, NOTICE_TEXT_POS);
}

// E8: a retainer of clan 10 founds clan 61 once clan 10's ruler is gone (no dialog).
void CheckRetainerFoundsClan(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* p10 = state.Clan(GENERAL_EVENTS_CLAN_10);
    CPerson* pRetainer = state.Listed(RETAINER_242);
    // No bit marks this event. What keeps it from repeating is the demand that the retainer still
    // belongs to clan 10.
    if (!p10 || !IsAlive(pRetainer) || !pRetainer->IsAdult() || pRetainer->GetNation() != p10 ||
        !pRetainer->IsActive())
        return;
    bool bHoldsRoadCastle = false;
    for (int nId : {14, 15, 16}) bHoldsRoadCastle = bHoldsRoadCastle || p10->m_Castles.FindByID(nId);
    // Either reason is enough: clan 10 holds castle 14, 15 or 16, or the retainer might rebel.
    if (!bHoldsRoadCastle && !pRetainer->MightRebel(100)) return;
    // A ruler who is dead and one who is not listed both count as gone, as IsAlive is false for
    // null.
    if (IsAlive(state.Listed(RULER_266))) return;
    // Holds those of the three castles that clan 10 has. It is empty when the retainer qualified
    // only as a possible rebel.
    CCastleList roadCastles;
    for (int nId : {14, 15, 16})
        if (CCastle* pCastle = p10->m_Castles.FindByID(nId)) roadCastles.Add(pCastle);
    CNation* pNew = mode.CreateNewNationWithRuler(pRetainer, &roadCastles, 0, CMyString(CLAN_61_NAME), CLAN_61);
    if (!pNew) return;
    pRetainer->TakeNewFamilyName(true);
    pRetainer->AdoptAdultGivenName();
    pRetainer->RestoreFamilyNameKeys(true);
    CNation* pFounded = campaign.m_NationList.FindByName(CLAN_61_NAME);
    CNation* p9 = state.Clan(GENERAL_EVENTS_CLAN_9);
    if (pFounded && p9) {
        p9->AdjustRelation(pFounded, 100, RELATION_CAUSE_EVENT);
        pFounded->AdjustRelation(p9, 100, RELATION_CAUSE_EVENT);
    }
}

// E9: the battle that ends clan 10's march.
void CheckMarchBattle(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* p10 = state.Clan(GENERAL_EVENTS_CLAN_10);
    // The army stored by CheckMarchOnCapital must still exist. Since it is normally disbanded
    // below, the battle needs no bit of its own.
    if (!p10 || !state.Listed(RULER_266) || !campaign.m_ArmyList.FindByID(campaign.m_nMarchArmyId)) return;
    // The draw must lie below the chance: a chance of 30 passes draws 1 to 29, and a chance of 1
    // or less passes none.
    if (state.m_nPlayerId == GENERAL_EVENTS_CLAN_9 || campaign.m_nOkehazamaChance <= state.m_nDraw) return;
    // Disbanding takes armies out of the clan's list, so the ids are copied first. All of clan
    // 10's armies go, not just the one on the march.
    std::vector<int> armyIds;
    for (const CWorldArmy* pArmy : p10->m_ArmyList) armyIds.push_back(pArmy->m_nId);
    for (int nId : armyIds)
        if (CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(nId)) pArmy->Disband(0.05, true, 9);
    // Fetched only after the armies are gone, as disbanding may have touched the persons in them.
    if (CPerson* pRuler = state.Person(RULER_266); IsAlive(pRuler)) pRuler->Die(10, -1, true);
    ShowNotice(mode, FILE_GetFileName(FILEID_BATTLE), KEY_BATTLE);
}

// The march army of E10: person 266's own army, or one raised for him at clan 10's capital.
CWorldArmy* FindOrRaiseMarchArmy(CDDModeWrld& mode, const SWrldGeneralEventState& state, CNation& clan10)
{
    CCampaignData& campaign = *state.m_pCampaign;
    // An army he already leads is used as it stands; only a newly raised one gets the flag bit
    // below. Null comes back when clan 10 has no capital or the raising fails.
    if (CWorldArmy* pArmy = campaign.m_ArmyList.FindByPerson(RULER_266)) return pArmy;
    CCastle* pCapital = clan10.GetCapital();
    if (!pCapital) return nullptr;
    CWorldArmy* pArmy = mode.RaiseWorldArmy(pCapital, 0, MARCH_ARMY_POLICY, MARCH_ARMY_COUNT, MARCH_ARMY_FLAGS, false,
                                            0, 0, RULER_266);
    if (pArmy) pArmy->m_nAIFlags |= MARCH_ARMY_FLAG_BIT;
    return pArmy;
}

// E10 before its trigger: clans 10, 12, 11 allied in a ring and person 266 listed.
bool HasMarchAlliance(const SWrldGeneralEventState& state)
{
    // Treaties are tested one way round the ring, 10 to 12 to 11 to 10. Clan 9 must also exist,
    // though it takes no part in the alliance.
    const CNation* p10 = state.Clan(GENERAL_EVENTS_CLAN_10);
    const CNation* p12 = state.Clan(GENERAL_EVENTS_CLAN_12);
    const CNation* p11 = state.Clan(GENERAL_EVENTS_CLAN_11);
    return p10 && p12 && state.Clan(GENERAL_EVENTS_CLAN_9) && p11 && state.Listed(RULER_266) && p10->IsMilitaryAlly(p12) &&
           p12->IsMilitaryAlly(p11) && p11->IsMilitaryAlly(p10);
}

// E10: the clans on the road to the capital city are set at war with clan 10, without declarations.
void SetRoadClansAtWar(const SWrldGeneralEventState& state, CNation& clan10)
{
    // A clan with several of these castles is handled once, so its relation falls by 70 and not by
    // 70 for each castle.
    std::vector<int> seen;
    for (int nCastleId : {17, 16, 15, 14, 12, 13, 6, 5}) {
        const CCastle* pCastle = state.m_pCampaign->m_CastleList.FindByID(nCastleId);
        CNation* pOwner = pCastle ? state.Clan(pCastle->GetNationID()) : nullptr;
        if (!pOwner || pOwner == &clan10 || std::find(seen.begin(), seen.end(), pOwner->m_nId) != seen.end()) continue;
        seen.push_back(pOwner->m_nId);
        // The player's clan and allies of clan 10 are passed over, but they are already noted as
        // seen.
        if (pOwner->m_nId == state.m_nPlayerId || clan10.IsMilitaryAlly(pOwner)) continue;
        clan10.m_Enemies.Insert(pOwner->m_nId);
        // A clan that still holds a military treaty with clan 10 is not given clan 10 as an enemy,
        // so the war then stands on one side only.
        if (!pOwner->m_MilitaryTreaties.Contains(GENERAL_EVENTS_CLAN_10)) pOwner->m_Enemies.Insert(GENERAL_EVENTS_CLAN_10);
        LowerBoth(clan10, *pOwner);
    }
}

// E10: clan 10 marches on the capital city.
void CheckMarchOnCapital(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    const bool bAlliance = HasMarchAlliance(state);
    CNation* p10 = state.Clan(GENERAL_EVENTS_CLAN_10);
    const CCastle* pCapitalCity = campaign.m_CastleList.FindByID(CASTLE_CAPITAL_CITY);
    CNation* pTarget = pCapitalCity ? state.Clan(pCapitalCity->GetNationID()) : nullptr;
    if (HasBit(campaign.m_nGeneralEventFlags, GEF_MARCH) || !p10 || !pTarget) return;
    CPerson* pRuler = state.Listed(RULER_266);
    // Clan 10 must be led by the living person 266 and hold at least five castles.
    if (!IsAlive(pRuler) || !IsRulerOf(pRuler, p10) || p10->GetCastleCount() < 5 || !bAlliance) return;
    const CNation* p9 = state.Clan(GENERAL_EVENTS_CLAN_9);
    // From 1557 on the year is enough. Earlier, clan 9 must hold three castles: in 1555 with two,
    // the march waits.
    if (campaign.GetYear() < 1557 && !(p9 && p9->GetCastleCount() >= 3)) return;
    campaign.m_nGeneralEventFlags |= GEF_MARCH;
    // A clan that holds the capital city itself marches without a war on itself.
    if (pTarget != p10) {
        // Each side is tested on its own, because the first declaration may already have put both
        // at war.
        if (!p10->IsAtWarWith(pTarget)) p10->DeclareWar(pTarget, 25);
        if (!pTarget->IsAtWarWith(p10)) pTarget->DeclareWar(p10, 24);
        LowerBoth(*p10, *pTarget);
    }
    // Castle 5 is on the road list too, so its owner is met again there and drops by 70 a second
    // time, unless it is the player's clan or an ally.
    SetRoadClansAtWar(state, *p10);
    // If no army can be had, the march still counts as begun: the bit and the wars stay, but there
    // is no army for CheckMarchBattle to find.
    if (CWorldArmy* pArmy = FindOrRaiseMarchArmy(mode, state, *p10)) {
        // Against a player who leads clan 9 the army makes for castle 13 instead of the capital
        // city.
        const int nGoal = state.m_nPlayerId == GENERAL_EVENTS_CLAN_9 ? CASTLE_13 : CASTLE_CAPITAL_CITY;
        CCastle* pGoal = campaign.m_CastleList.FindByID(nGoal);
        if (pGoal) pArmy->SetDestination(pGoal->GetPosition(), pGoal);
        // CheckMarchBattle finds the army by this id.
        campaign.m_nMarchArmyId = pArmy->m_nId;
    }
    p10->SetWarTarget(pTarget);
    ShowNotice(mode, FILE_GetFileName(FILEID_MARCH), KEY_MARCH);
}

// E11: clan 2 goes to war against a player's clan that became Christian.
void CheckClan2War(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CCampaignData& campaign = *state.m_pCampaign;
    CNation* pPlayer = state.Player();
    if (HasBit(campaign.m_nGeneralEventFlags, GEF_CLAN_2_WAR) || !HasBit(campaign.m_nGeneralEventFlags, GEF_CHRISTIAN))
        return;
    if (!pPlayer || !pPlayer->m_pRuler || pPlayer->m_pRuler->m_nReligion != RELIGION_CHRISTIAN) return;
    // A war that is already on leaves the bit clear, so the event can still come after a peace.
    if (pPlayer->IsAtWarWithId(GENERAL_EVENTS_CLAN_2)) return;
    // Set before clan 2 is looked up, so the event is used up even when that clan no longer
    // exists.
    campaign.m_nGeneralEventFlags |= GEF_CLAN_2_WAR;
    CNation* p2 = state.Clan(GENERAL_EVENTS_CLAN_2);
    if (!p2 || p2 == pPlayer) return;
    // War can stand on one side only. If clan 2 is already at war, the player's clan declares
    // first; otherwise clan 2 opens the war.
    if (!p2->IsAtWarWithId(pPlayer->m_nId)) {
        p2->DeclareWar(pPlayer, 23);
        pPlayer->DeclareWar(p2, 24);
    } else {
        pPlayer->DeclareWar(p2, 24);
        p2->DeclareWar(pPlayer, 23);
    }
    ShowNotice(mode, FILE_GetFileName(FILEID_IKKO_IKKI), KEY_IKKO_IKKI);
}

// E1 to E11 in their order; several may happen in one month.
void RunHistoricalEvents(CDDModeWrld& mode, const SWrldGeneralEventState& state)
{
    CheckSuccessionDispute(state);
    CheckHeirVictory(mode, state);
    CheckAlliance(mode, state);
    CheckFirearms(mode, state);
    CheckEvilRulerSuicide(mode, state);
    CheckDeserter(mode, state);
    CheckRetainerFoundsClan(mode, state);
    // Stands before the march on purpose of order: a march begun in this call can meet its battle
    // in the next call at the earliest.
    CheckMarchBattle(mode, state);
    CheckMarchOnCapital(mode, state);
    CheckClan2War(mode, state);
}

} // namespace

void CDDModeWrld::CheckForGeneralEvents()
{
    LOG_Write(GENERAL_EVENTS_EVENT_LOG_LEVEL, "Entering CDDModeWrld::CheckForGeneralEvents()\n");
    if (m_pCampaignData) {
        SWrldGeneralEventState state;
        state.m_pCampaign = m_pCampaignData.get();
        state.m_nPlayerId = m_pCampaignData->m_nPlayerNationID;
        // One draw serves every event, so their chances are linked: a 98 passes the tests of the
        // alliance, the suicide and the deserter together, while the march battle wants a low
        // draw.
        state.m_nDraw = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        CPersonList listed;
        m_pCampaignData->m_PersonList.CollectWithLoyaltyAbove(listed, false, false, -1);
        // Ids are kept instead of pointers, since persons may die or change clans between one
        // event and the next.
        for (const CPerson* pPerson : listed) state.m_ListedIds.push_back(pPerson->m_nId);
        std::sort(state.m_ListedIds.begin(), state.m_ListedIds.end());
        RunHistoricalEvents(*this, state);
        // The questions come after all the events, see their results and share the same draw.
        CheckGeneralQuestions(state.m_nDraw);
    }
    LOG_Write(GENERAL_EVENTS_EVENT_LOG_LEVEL, "Exiting CDDModeWrld::CheckForGeneralEvents()\n");
}

