// CDDModeWrld: an engagement the player fights handed to the deployment mode with its record and battlefield.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/WorldMap/WrldEngagement.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int DEPLOYMENT_MODE = 5;
constexpr int RELATION_ALLY = 1;
constexpr int RELATION_ENEMY = 3;
// Colours are drawn from 0 to 17 inclusive. That is more than the sides can occupy, so the search
// for a free colour can end.
constexpr int LAST_COLOUR = 17;

// The side the player takes: 0 or 2 among the attackers, 1 or 3 among the defenders.
int PlayerSide(const CWorldArmyList& attackers, const CWorldArmyList& defenders, int nPlayerArmyId, int nPlayer)
{
    // A known army id decides first; with -1 the player's nation is looked for instead. If
    // attackers are armies 7 and 9 and the player's is 9, the answer is 2. Side 3 is also the
    // answer when nothing matches.
    const CWorldArmy* pFirstA = attackers.GetFirst();
    const CWorldArmy* pFirstD = defenders.GetFirst();
    if (nPlayerArmyId != -1) {
        if (pFirstA && pFirstA->m_nId == nPlayerArmyId) return 0;
        if (attackers.FindByID(nPlayerArmyId)) return 2;
        if (pFirstD && pFirstD->m_nId == nPlayerArmyId) return 1;
        return 3;
    }
    if (attackers.ContainsArmyOfClan(nPlayer)) return pFirstA && pFirstA->GetNationID() == nPlayer ? 0 : 2;
    return pFirstD && pFirstD->GetNationID() == nPlayer ? 1 : 3;
}

// The army of each side: the first and last of the attackers and defenders (the last only in a list of more).
void SideArmies(const CWorldArmyList& attackers, const CWorldArmyList& defenders, CWorldArmy* (&apSides)[4])
{
    apSides[0] = attackers.GetFirst();
    apSides[1] = defenders.GetFirst();
    // The count itself is passed as the position, so GetNth is used as counting from 1. With a
    // single army the slot stays null, which later code reads as an absent side.
    apSides[2] = attackers.size() > 1 ? attackers.GetNth(static_cast<int>(attackers.size())) : nullptr;
    apSides[3] = defenders.size() > 1 ? defenders.GetNth(static_cast<int>(defenders.size())) : nullptr;
}

// The deployment edge and the facing of the first defender (bDefender) or of the other sides.
void Deployment(int d, bool bDefender, int& nEdge, COrientation& facing)
{
    // Only the even values 0 to 6 name an edge. For others the first defender keeps d, the
    // remaining sides get -1, and all face 0.
    if (d != 0 && d != 2 && d != 4 && d != 6) {
        nEdge = bDefender ? d : -1;
        facing = COrientation(16, 0);
        return;
    }
    // With d = 2 the first defender takes edge 2 and faces ((2 + 4) % 8) * 2 = 12, west; the other
    // sides take edge 6 and face 4, east, so the lines look at each other.
    nEdge = bDefender ? d : (d + 4) % 8;
    // The side faces away from its edge, on the 16-point compass (0 north, 4 east, 8 south, 12 west).
    facing = COrientation(16, ((nEdge + 4) % 8) * 2);
}

} // namespace

// Fills a record for up to four sides and moves it, the campaign and the battlefield to the
// deployment mode, returning false. If the battlefield cannot be loaded, the engagement is
// resolved at once and that result is returned.
bool CDDModeWrld::HandOverToBattle(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pArmy,
                                   int nAtCastle, int nCastleId, int nDefenderLeaderId, int nPlayerArmyId,
                                   double dDefence)
{
    CCampaignData& campaign = *m_pCampaignData;
    const int k = PlayerSide(attackers, defenders, nPlayerArmyId, campaign.m_nPlayerNationID);
    auto pRecord = std::make_unique<CEngagementData>();
    pRecord->m_nNumArmies = static_cast<int>(attackers.size() + defenders.size());
    pRecord->m_nPersonListFileID = -1;
    const char* pszMap =
        CWrldEngagement::GetBattleTerrainName(nAtCastle ? nCastleId : CWrldEngagement::FIELD_BATTLE,
                                              campaign.m_CampaignMonth.GetMonth());
    (void)pArmy;
    // Loaded before anything is handed over, so the fallback still finds the campaign data in this
    // mode.
    auto pBattlefield = std::make_unique<CBattlefield>();
    if (!pBattlefield->Init(pszMap)) {
        // Without its field the battle would heap both armies on one spot where nobody can move or fight.
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::HandleEngagement - battlefield %s not loaded: settled on the map\n",
                  pszMap);
        return ResolveEngagement(attackers, defenders, nCastleId, nDefenderLeaderId, dDefence);
    }
    pRecord->m_strBattlefieldName = pszMap;
    pRecord->m_nEngagementKind = CEngagementData::KIND_CAMPAIGN;
    pRecord->m_bCastleEngagement = nAtCastle;
    // The field takes the defending leader's id, while the castle's own id goes into m_nCastleID.
    pRecord->m_nCastleRef = nDefenderLeaderId;
    pRecord->m_nCastleID = nCastleId;
    pRecord->m_nTerrainID = pBattlefield->GetTerrainId();
    pRecord->m_nWeather = pBattlefield->GetWeather();

    // A castle's map may set the direction. In the field, or when the map gives -1, a draw from 1
    // to 100 picks 0 for 50 and above and 4 below.
    int d = nAtCastle ? pBattlefield->GetDefaultDeployDirection() : -1;
    if (d == -1) d = MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= 50 ? 0 : 4;

    CWorldArmy* apSides[4] = {};
    SideArmies(attackers, defenders, apSides);
    const int nA = static_cast<int>(attackers.size());
    const int nD = static_cast<int>(defenders.size());
    std::vector<int> usedColours;
    for (int s = 0; s < CEngagementData::SIDE_COUNT; ++s) {
        const CWorldArmy* pSide = apSides[s];
        if (!pSide) continue;
        const CNation* pClan = pSide->GetNation();
        const CPerson* pLeader = campaign.m_PersonList.FindById(pSide->m_nLeaderId);
        pRecord->m_nLordIDs[s] = pLeader ? pLeader->m_nId : -1;
        // Strength and troops are stored under the army's id, not the side's index, so they can be
        // matched to the same army after the fight.
        pRecord->m_StrengthBefore.Set(static_cast<uint32_t>(pSide->m_nId), pSide->GetStrength(true, true));
        pRecord->m_TroopsBefore.Set(static_cast<uint32_t>(pSide->m_nId), pSide->GetSoldierTotal());
        pRecord->m_nNationIDs[s] = pClan ? pClan->m_nId : -1;
        pRecord->m_eCivilizations[s] = pSide->m_pBaseCastle ? pSide->m_pBaseCastle->GetCastleType() : 0;
        pRecord->m_nNationColors[s] = pClan ? pClan->m_nColourId : 0;
        pRecord->m_nNationFlagIDs[s] = pClan ? pClan->m_nFlagNumber : -1;
        pRecord->m_nMorales[s] = pSide->GetMorale();
        CPlayer* pPlayer = pRecord->m_SidePlayers.GetAt(s);
        pPlayer->m_nSideIndex = s;
        // Exactly the side found by PlayerSide is under human control; other sides present go to
        // the computer.
        pPlayer->m_nControllerKind = s != k ? CPlayer::CONTROLLER_COMPUTER : CPlayer::CONTROLLER_HUMAN;
        pPlayer->m_nPlayerId = PLAYER_GetLocalPlayerId();
        const bool bAttacker = s == 0 || s == 2;
        // Relations are set towards all four sides, the side itself included, and 0 marks an
        // absent one. For the first defender against two attackers with no second defender they
        // are 3, 1, 3, 0.
        pPlayer->SetRelation(0, bAttacker ? RELATION_ALLY : RELATION_ENEMY);
        pPlayer->SetRelation(1, bAttacker ? RELATION_ENEMY : RELATION_ALLY);
        pPlayer->SetRelation(2, nA > 1 ? (bAttacker ? RELATION_ALLY : RELATION_ENEMY) : 0);
        pPlayer->SetRelation(3, nD > 1 ? (bAttacker ? RELATION_ENEMY : RELATION_ALLY) : 0);
        Deployment(d, s == 1, pRecord->m_nDeployDirs[s], pRecord->m_Facings[s]);
        usedColours.push_back(pRecord->m_nNationColors[s]);
    }
    // When an ally of the player shares his colour, the ally gets a new one and the player keeps
    // his. Colours of the sides present count as used, and a drawn one is added, so no two draws
    // agree.
    const CPlayer* pOwn = pRecord->m_SidePlayers.GetAt(k);
    for (int t = 0; t < CEngagementData::SIDE_COUNT; ++t) {
        if (t == k || !apSides[t] || !apSides[k] || pOwn->GetRelation(t) != RELATION_ALLY) continue;
        if (pRecord->m_nNationColors[t] != pRecord->m_nNationColors[k]) continue;
        int nColour = 0;
        do {
            nColour = MATH_RandInt(0, LAST_COLOUR, RAND_STREAM_MAIN);
        } while (std::find(usedColours.begin(), usedColours.end(), nColour) != usedColours.end());
        pRecord->m_nNationColors[t] = nColour;
        usedColours.push_back(nColour);
    }

    if (IsModeRequestAllowed()) {
        // The listener is detached while this mode still owns the campaign. After the move
        // m_pCampaignData must not be used here, and the reference taken at the top refers to data
        // held by the record.
        campaign.SetListener(nullptr, false);
        pRecord->TakeOwnership(std::move(m_pCampaignData), std::move(pBattlefield));
        g_nLogThreshold = 101;
        SetNextMode(DEPLOYMENT_MODE);
        // The record goes in after SetNextMode, and only if there is a transition to carry it.
        if (GetTransition()) GetTransition()->SetPayload(std::move(pRecord));
    }
    LOG_Write(100, "CDDModeWrld::HandleEngagement - end (go to battle)\n");
    return false;
}
