// The lobby's hand-over to deployment: the profile saved, computer armies filled, the battle's person
// file written, and the set-up record with each side's players, commanders, directions and facings.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <string>
#include <vector>

namespace {

// The one battlefield whose sides always deploy north and south.
constexpr const char* HANDOVER_NORTH_SOUTH_FIELD = "bttl_data_TerrainData_VRS_nagashino";
// Serves for castle names without a castle battlefield, and for every direction outside 0 to 7.
constexpr int HANDOVER_DEFAULT_DIRECTION = 4;
constexpr int HANDOVER_KIND_WORD = 9;
// The hand-over line is written whatever the log's threshold.
constexpr int HANDOVER_LOG_LEVEL = 120;

// One battle side. The array of these is indexed by team, not by lobby slot, and the shared
// pointer keeps the player alive after m_csPlayers is released.
struct SHandOverSide {
    std::shared_ptr<CMultiPlayerInfo> m_pPlayer;
    bool m_bComputer = false;
};

} // namespace

// Returns a direction from 0 to 7. The fixed field is tested first, then the battlefield's own
// castle direction, then the name.
int CDDModeMultiSetup::GetAttackDirection(const CBattlefield& battlefield, const std::string& strName)
{
    if (strName == HANDOVER_NORTH_SOUTH_FIELD) return 0;
    // Stays -1 when no castle rule applies, which the range check at the end turns into the
    // default.
    int d = -1;
    if (battlefield.IsCastleBattlefield())
        d = battlefield.GetDefaultDeployDirection();
    else if (strName.find("Castle") != std::string::npos || strName.find("castle") != std::string::npos)
        d = HANDOVER_DEFAULT_DIRECTION;
    return d >= 0 && d <= 7 ? d : HANDOVER_DEFAULT_DIRECTION;
}

// Directions are eighths of a circle, 45 degrees each, and the two sides are opposite. For 6, side
// 1 gets direction 6 and facing 90, side 0 gets direction 2 and facing 270. An input of 8 is out
// of range and is treated as 4.
SLobbySideSetup CDDModeMultiSetup::GetSideSetup(int nAttackDirection)
{
    const int d = nAttackDirection >= 0 && nAttackDirection <= 7 ? nAttackDirection : HANDOVER_DEFAULT_DIRECTION;
    SLobbySideSetup setup;
    setup.m_nAttackDirection = d;
    setup.m_nDirection[1] = d;
    setup.m_nDirection[0] = (d + 4) % 8;
    setup.m_nFacing[0] = d * 45;
    setup.m_nFacing[1] = (d * 45 + 180) % 360;
    return setup;
}

bool CDDModeMultiSetup::WriteBattlePersonFile(const char* pszPath)
{
    const int nLocalSlot = GetLocalSlot();
    std::lock_guard<std::recursive_mutex> lock(m_csArmies);
    CPersonList all;
    // This machine's army is taken from m_Army and the other slots from m_ReceivedArmies. Armies
    // go in by slot number, so the order does not depend on which machine writes the file.
    for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) all.Append(nSlot == nLocalSlot ? m_Army : m_ReceivedArmies[nSlot]);
    const std::string path = FILE_MapFileName(pszPath);
    const bool bWritten = FILE_WriteAtomically(path.c_str(), [&all](CFile& file) { return all.Write(file, false); });
    all.Clear(false);
    if (!bWritten) LOG_Write(HANDOVER_LOG_LEVEL, "CDDModeMultiSetup: the battle's person file %s was not written\n", path.c_str());
    return bWritten;
}

// Returns null if the name is refused or the battlefield does not load. strName is filled in
// either case. The name is copied under the lock and the loading is done after its release, so
// m_csPlayers is not held meanwhile.
std::unique_ptr<CBattlefield> CDDModeMultiSetup::LoadBattlefield(std::string& strName)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        strName = m_SessionInfo.m_GameInfo.m_strBattlefieldName.GetBuffer();
    }
    // The name is checked before Init uses it to load anything.
    if (!CBattlefield::IsValidName(strName.c_str())) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeMultiSetup: battlefield name '%s' refused\n", strName.c_str());
        return nullptr;
    }
    auto pBattlefield = std::make_unique<CBattlefield>();
    if (!pBattlefield->Init(strName.c_str())) {
        LOG_Write(HANDOVER_LOG_LEVEL, "CDDModeMultiSetup: battlefield %s did not load\n", strName.c_str());
        return nullptr;
    }
    return pBattlefield;
}

bool CDDModeMultiSetup::BuildBattleSetup(CEngagementData& setup)
{
    std::string name;
    std::unique_ptr<CBattlefield> pBattlefield = LoadBattlefield(name);
    if (!pBattlefield) return false;
    // Filling reads the battlefield by reference, so it must come before the move below, which
    // leaves pBattlefield empty.
    FillBattleSetup(setup, *pBattlefield, name);
    setup.TakeOwnership(nullptr, std::move(pBattlefield));
    return true;
}

// Gathers the players by team under the lock, then writes each side's entry. The battlefield is
// just read here; passing its ownership to the setup is left to the caller.
void CDDModeMultiSetup::FillBattleSetup(CEngagementData& setup, const CBattlefield& battlefield,
                                        const std::string& strName)
{
    SHandOverSide sides[SLOT_COUNT];
    int nPlayers = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        {
            // The session's lock is taken inside m_csPlayers; code that needs both must keep this
            // order. The lists are copied now because SetEqualTo reads m_SessionInfo further down.
            std::lock_guard<std::recursive_mutex> blockLock(m_SessionInfo.GetLock());
            m_SessionInfo.m_ConnectedPlayers = m_ConnectedPlayers;
            m_SessionInfo.m_ComputerPlayers = m_ComputerPlayers;
            m_SessionInfo.m_ClosedSlots = m_ClosedSlots;
        }
        nPlayers = m_ConnectedPlayers.GetCount() + m_ComputerPlayers.GetCount();
        for (const CMultiPlayerInfoPtrList* pList : {&m_ConnectedPlayers, &m_ComputerPlayers})
            for (const auto& pPlayer : *pList) {
                const int nTeam = pPlayer->m_nTeam;
                // The first player found for a team keeps the side. Connected players are walked
                // first, so they go before computer players of the same team. A skipped player
                // still counts in nPlayers.
                if (nTeam < 0 || nTeam >= SLOT_COUNT || sides[nTeam].m_pPlayer) continue;
                sides[nTeam].m_pPlayer = pPlayer;
                // Decided by whether a human sits in the slot, not by which list the player came
                // from.
                sides[nTeam].m_bComputer = !HasHumanInSlot(pPlayer->m_nSlot);
            }
    }
    setup.m_nNumArmies = nPlayers;
    setup.m_nPersonListFileID = BATTLE_PERSONS_FILE_ID;
    setup.m_nEngagementKind = CEngagementData::KIND_MULTIPLAYER;
    setup.m_strBattlefieldName = strName.c_str();
    setup.m_Players.SetEqualTo(m_SessionInfo);
    setup.m_nTerrainID = battlefield.GetTerrainId();
    setup.m_nWeather = battlefield.GetWeather();
    const SLobbySideSetup directions = GetSideSetup(GetAttackDirection(battlefield, strName));
    for (int s = 0; s < SLOT_COUNT; ++s) {
        // Direction and facing are set for a side without a player too; the rest is skipped for
        // it.
        setup.m_nDeployDirs[s] = directions.m_nDirection[s];
        setup.m_Facings[s].SetAngle(float(directions.m_nFacing[s]));
        const auto& pPlayer = sides[s].m_pPlayer;
        if (!pPlayer) continue;
        CPlayer* pSide = setup.m_SidePlayers.GetAt(s);
        int nSlot = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
            nSlot = pPlayer->m_nSlot;
            setup.m_nNationIDs[s] = pPlayer->m_nClan;
            setup.m_nNationColors[s] = pPlayer->m_nColour;
            pPlayer->m_nBattleSide = s;
            if (pPlayer->m_pPlayerInfo) pSide->SetName(pPlayer->m_pPlayerInfo->m_strName);
        }
        setup.m_eCivilizations[s] = HANDOVER_KIND_WORD;
        // Each side flies the banner of its own side number.
        setup.m_nNationFlagIDs[s] = s;
        // Commanders are looked up by lobby slot, while the setup's arrays are indexed by side. A
        // player in slot 1 on team 0 fills side 0 with player id 1 and slot 1's commander.
        setup.m_nLordIDs[s] = GetCommanderOfSlot(nSlot);
        pSide->m_nSideIndex = s;
        pSide->m_nPlayerId = nSlot;
        pSide->m_nControllerKind = sides[s].m_bComputer ? CPlayer::CONTROLLER_COMPUTER : CPlayer::CONTROLLER_HUMAN;
        pSide->SetRelation(s, CPlayer::RELATION_ALLY);
        // 1 - s is the other side, which holds for exactly two sides. An empty opposing side gets
        // no relation instead of an enemy.
        pSide->SetRelation(1 - s, sides[1 - s].m_pPlayer ? CPlayer::RELATION_ENEMY : CPlayer::RELATION_NONE);
    }
}

// Writes for each side nation, player id, colour, commander, deploy direction and facing, as in
// side0=3/1/2/57/2/270. The facing is rounded, so 269.9999 is logged as 270.
std::string CDDModeMultiSetup::DescribeHandOver(const CEngagementData& setup)
{
    std::string line = "lobby hand-over players=" + std::to_string(setup.m_nNumArmies) +
                       " battlefield=" + setup.m_strBattlefieldName.GetBuffer();
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const CPlayer* pSide = setup.m_SidePlayers.GetAt(s);
        line += " side" + std::to_string(s) + "=" + std::to_string(setup.m_nNationIDs[s]) + "/" +
                std::to_string(pSide->m_nPlayerId) + "/" + std::to_string(setup.m_nNationColors[s]) + "/" +
                std::to_string(setup.m_nLordIDs[s]) + "/" + std::to_string(setup.m_nDeployDirs[s]) + "/" +
                std::to_string(int(setup.m_Facings[s].GetAngle() + 0.5f));
    }
    return line;
}

// Takes back the accepted start and its cursor before the message opens, so the lobby is left in
// its state from before the start.
void CDDModeMultiSetup::StayAfterFailedHandOver(const char* pszTextKey)
{
    m_bStartAccepted = false;
    PopCursorOnce(m_bStartCursorPushed);
    OpenMessageBox(pszTextKey);
}

// Runs in a fixed order: load the battlefield, save the profile, fill computer armies, write the
// person file, build the setup, change mode. A failed battlefield or person file keeps the lobby
// open and returns false.
bool CDDModeMultiSetup::HandOverToDeployment()
{
    std::string name;
    std::unique_ptr<CBattlefield> pBattlefield = LoadBattlefield(name);
    if (!pBattlefield) {
        StayAfterFailedHandOver("LOCALTEXT_MULTISETUP_BATTLEFIELD_NOT_LOADED");
        return false;
    }
    // Cleared before saving, so the stored profile no longer has the bonus pending.
    m_pPlayerProfile->m_bBonusPending = 0;
    if (!SavePlayerProfile())
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeMultiSetup: the player profile was not saved; the battle goes on\n");
    // Slots are collected under m_csPlayers and filled under m_csArmies, so this method does not
    // hold both locks at once. The range check also protects the index into m_ReceivedArmies.
    std::vector<int> computerSlots;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        for (const auto& pComputer : m_ComputerPlayers)
            if (pComputer->m_nSlot >= 0 && pComputer->m_nSlot < SLOT_COUNT && !HasHumanInSlot(pComputer->m_nSlot))
                computerSlots.push_back(pComputer->m_nSlot);
    }
    // Must be done before WriteBattlePersonFile, which reads these same armies; otherwise the
    // computer's generals would be absent from the file.
    for (int nSlot : computerSlots) {
        std::lock_guard<std::recursive_mutex> lock(m_csArmies);
        FillComputerArmy(nSlot, m_ReceivedArmies[nSlot]);
    }
    if (!WriteBattlePersonFile()) {
        StayAfterFailedHandOver("LOCALTEXT_MULTISETUP_BATTLE_FILE_NOT_WRITTEN");
        return false;
    }
    // The sides' players carry their lobby slots: this machine's player is the one of its slot.
    if (GetLocalSlot() >= 0) PLAYER_SetLocalPlayerId(GetLocalSlot());
    auto pSetup = std::make_unique<CEngagementData>();
    FillBattleSetup(*pSetup, *pBattlefield, name);
    pSetup->TakeOwnership(nullptr, std::move(pBattlefield));
    // Logged before the move into the payload, after which pSetup is empty.
    LOG_Write(HANDOVER_LOG_LEVEL, "%s\n", DescribeHandOver(*pSetup).c_str());
    // The payload is in place before the next mode is requested.
    GetTransition()->SetPayload(std::move(pSetup));
    return CDDMode::SetNextMode(MODE_DEPLOYMENT);
}
