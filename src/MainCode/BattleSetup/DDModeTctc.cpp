// CDDModeTctc: construction, loading of the deployment data, the frame step, the hand-over to the battle and
// the release.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include "Engine/DDScene.h"
#include "MainCode/BattleSetup/DeployedBattleInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DebugPrint.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "System/File.h"
#include "System/Log.h"

#include <cstring>

namespace {

// A log threshold above every trace and warning level: the log keeps errors only.
constexpr int LOG_THRESHOLD_OFF = 101;

} // namespace

// Takes over the engagement from the previous mode's payload and leaves m_pBattlefield set, either
// to the battlefield that came along or to a new one. Without a payload of the right type the
// engagement keeps its defaults and only a warning is logged.
CDDModeTctc::CDDModeTctc(std::unique_ptr<CModeTransition> pPrevious)
{
    // Logged at error level, so the line would still pass the errors-only threshold that
    // SetNextMode can set for a battle.
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeTctc::CDDModeTctc()\n");
    CEngagementData* pEngagement = pPrevious ? dynamic_cast<CEngagementData*>(pPrevious->GetPayload()) : nullptr;
    if (pEngagement) {
        m_Engagement.SetEqualTo(*pEngagement);
        // The payload goes with the transition record below: what it owned is the mode's now.
        m_pOwnedCampaign = pEngagement->ReleaseCampaign();
        m_pOwnedBattlefield = pEngagement->ReleaseBattlefield();
    } else {
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    }
    // No battlefield came with the engagement, so one is loaded by its name. The mode owns it and
    // the engagement only points to it.
    if (!m_Engagement.m_pBattlefield) {
        m_pOwnedBattlefield = std::make_unique<CBattlefield>();
        if (!m_pOwnedBattlefield->Init(m_Engagement.m_strBattlefieldName.GetBuffer()))
            LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: battlefield \"%s\" did not load\n",
                      m_Engagement.m_strBattlefieldName.GetBuffer());
        m_Engagement.m_pBattlefield = m_pOwnedBattlefield.get();
    }
    m_pBattlefield = m_Engagement.m_pBattlefield;
    // Destroys the payload as well, so pEngagement must not be used from here on.
    pPrevious.reset();
    SetModeID(MODE_DEPLOYMENT);
    // The formation database is this machine's own: a battle between two players, which both machines must
    // decide alike, neither consults nor teaches it.
    const uint32_t nDatabaseFlags = GAME_FLAG_RECORD_DATABASE | GAME_FLAG_CONSULT_DATABASE;
    // Only the two database bits change, all other game flags stay as they were.
    GAME_SetFlags(IsNetworkGame() ? GAME_GetFlags() & ~nDatabaseFlags : GAME_GetFlags() | nDatabaseFlags);
    m_DatabaseSet.Clear();
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CDDModeTctc::CDDModeTctc()\n");
}

CDDModeTctc::~CDDModeTctc()
{
    // Virtual calls do not reach a derived class from a destructor, and the qualified name makes
    // that plain.
    CDDModeTctc::Release();
}

// Fills m_Persons, from the persons file without a campaign and from the armies of both lords with
// one, then picks the local side and seats its lord and followers in the division records.
void CDDModeTctc::LoadDeploymentDataCore()
{
    m_Persons.Clear(false);
    if (!m_Engagement.m_pCampaign) {
        CFile file;
        if (m_Engagement.m_nPersonListFileID != -1 && FILE_OpenFile(&file, m_Engagement.m_nPersonListFileID, "rb")) {
            if (!m_Persons.Read(file, false))
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the persons file %d is refused\n",
                          m_Engagement.m_nPersonListFileID);
        }
        // Persons read from the file belong to this mode, and Release destroys those still in the
        // list. In the campaign branch they stay with their armies, so the flag is not set there.
        m_bOwnsPersons = true;
    } else {
        for (int nSide = 0; nSide < CEngagementData::SIDE_COUNT; ++nSide) {
            const int nLordId = m_Engagement.m_nLordIDs[nSide];
            if (nLordId == -1) continue;
            CWorldArmy* pArmy = m_Engagement.m_pCampaign->m_ArmyList.FindByLeader(nLordId);
            if (pArmy)
                m_Persons.Append(pArmy->m_Persons);
            else
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: no army is led by lord %d of side %d\n", nLordId, nSide);
        }
    }
    // If several sides match, the last one wins; if none does, m_nLocalSide keeps its value. This
    // must be settled before the lord's id is read below.
    for (int nSide = 0; nSide < CEngagementData::SIDE_COUNT; ++nSide) {
        const CPlayer* pPlayer = m_Engagement.m_SidePlayers.GetAt(nSide);
        if (pPlayer && pPlayer->IsHuman() && pPlayer->IsLocalPlayer()) m_nLocalSide = nSide;
    }
    // Between two players this machine's side is its player's in the session.
    if (IsNetworkGame()) InitNetworkPlayers();
    for (int nSlot = 0; nSlot < SLOT_COUNT; ++nSlot) m_Slots[nSlot].m_nSlot = nSlot;
    const int nLordId = m_Engagement.m_nLordIDs[m_nLocalSide];
    // Record 0 is the commander's. If the lord is not found the pointer is null, and
    // DeployLocalSide skips such a record.
    m_Divisions[0].m_pPerson = m_Persons.FindById(nLordId);
    CPersonList followers;
    m_Persons.CollectSubordinatesOf(nLordId, DIVISION_COUNT, followers);
    // Division records 1 to 15 hold the followers: the sixteenth stays behind.
    int nFollowers = 0;
    for (CPerson* pFollower : followers) {
        // With 16 records the fifteenth follower lands in record 15; for the next one 15 + 1
        // reaches 16 and the loop ends.
        if (nFollowers + 1 >= DIVISION_COUNT) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeTctc: lord %d has more than %d followers: person %d stays behind\n",
                      nLordId, DIVISION_COUNT - 1, pFollower->m_nId);
            break;
        }
        m_Divisions[++nFollowers].m_pPerson = pFollower;
    }
    // The commander counts too: 3 followers give 4 generals.
    m_nNumGenerals = nFollowers + 1;
    LoadFormations();
}

HRESULT CDDModeTctc::SpecificAction()
{
    if (IsNetworkGame()) NetworkStep();
    return CDDMode::SpecificAction();
}

// An empty name is accepted and turns recording off, since PrepareBattleInfo asks for a replay
// only when a name is set. A refused name leaves the earlier one in place.
bool CDDModeTctc::SetReplayName(const std::string& name)
{
    if (name.empty()) {
        m_strReplayName.clear();
        return true;
    }
    if (name.size() > REPLAY_NAME_MAX || !CReplayBttlData::IsNameAccepted(name.c_str())) {
        // At most 64 characters go into the log, however long the refused name is.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the replay name \"%.*s\" is refused\n",
                  static_cast<int>(std::min<size_t>(name.size(), 64)), name.c_str());
        return false;
    }
    m_strReplayName = name;
    return true;
}

std::unique_ptr<CDeployedBattleInfo> CDDModeTctc::PrepareBattleInfo()
{
    auto pInfo = std::make_unique<CDeployedBattleInfo>();
    // Changed formation lists are written out before the battle, and the local side is marked not
    // to use the default ones. The two filling steps below leave that mark alone.
    if (!m_bUsingDefaultFormationLists) {
        WriteFormationFile(FILEID_CURRENT_FORMATIONS, m_FormationSet, "current formation lists");
        pInfo->m_Sides[m_nLocalSide].m_bShouldUseDefaultArmyFormList = false;
    }
    // The engagement's data goes in first, because the deployment then writes its results into the
    // same side records.
    FillBattleInfoFromEngagement(pInfo.get());
    DeploySides(pInfo.get());
    if (!m_strReplayName.empty()) {
        std::strncpy(pInfo->m_szReplayName, m_strReplayName.c_str(), CBattleInfo::REPLAY_NAME_SIZE - 1);
        pInfo->m_bRecordReplay = true;
    }
    pInfo->m_nValue5 = m_Engagement.m_nPersonListFileID;
    return pInfo;
}

// Passes ownership of persons, campaign and battlefield to the description, then makes it the
// transition's payload. FillPersonLists has to run first, as it collects the persons to be handed
// over.
void CDDModeTctc::HandOverBattleInfo(std::unique_ptr<CDeployedBattleInfo> pInfo)
{
    FillPersonLists(pInfo.get());
    if (m_bOwnsPersons)
        for (CPerson* pPerson : m_HandedPersons) {
            // A person listed twice is already gone from m_Persons the second time, so no two
            // owners are made for the same pointer.
            if (!m_Persons.Contains(pPerson)) continue;
            m_Persons.Remove(pPerson, false);
            pInfo->KeepPerson(std::unique_ptr<CPerson>(pPerson));
        }
    // The campaign and the battlefield travel with the description now.
    if (m_pOwnedCampaign) pInfo->m_pCampaign = m_pOwnedCampaign.release();
    // A campaign this mode did not own is still reachable for the battle through the pointer
    // FillBattleInfoFromEngagement copied.
    m_Engagement.m_pCampaign = nullptr;
    pInfo->SetBattlefield(std::move(m_pOwnedBattlefield));
    m_pBattlefield = nullptr;
    m_Engagement.m_pBattlefield = nullptr;
    if (GetTransition()) GetTransition()->SetPayload(std::move(pInfo));
}

// The permission test comes first because the hand-over empties this mode and cannot be repeated
// for a later request. The payload is in place before the base class handles the change.
bool CDDModeTctc::SetNextMode(int nNextMode)
{
    if (!IsModeRequestAllowed()) return false;
    if (nNextMode == MODE_BATTLE3D || nNextMode == 3) {
        HandOverBattleInfo(PrepareBattleInfo());
        if (GetScene()) CDDScene::ShowCursor(false);
        // The battle keeps its trace lines in the log only while its debug print is on.
        g_nLogThreshold = GAME_IsDebugPrintOn(GAME_DEBUG_PRINT_BATTLE) ? LOG_LEVEL_TRACE : LOG_THRESHOLD_OFF;
    }
    return CDDMode::SetNextMode(nNextMode);
}

void CDDModeTctc::FillBattleInfoFromEngagement(CBattleInfo* pInfo)
{
    const CEngagementData& e = m_Engagement;
    pInfo->m_nTerrainId = e.m_nTerrainID;
    pInfo->m_nWeather = e.m_nWeather;
    pInfo->m_nGameKind = e.m_nEngagementKind;
    pInfo->m_strBattlefieldName = e.m_strBattlefieldName.GetBuffer();
    pInfo->m_nValues8To11[0] = e.m_bCastleEngagement;
    pInfo->m_nValues8To11[1] = e.m_nCastleID;
    pInfo->m_nValues8To11[2] = e.m_nCastleRef;
    pInfo->m_nValues8To11[3] = e.m_nEngagementExtra;
    pInfo->m_pCampaign = e.m_pCampaign;
    pInfo->m_MapA = e.m_StrengthBefore;
    pInfo->m_MapB = e.m_TroopsBefore;
    for (int nSide = 0; nSide < CBattleInfo::SIDE_COUNT; ++nSide) {
        CArmyInfo& side = pInfo->m_Sides[nSide];
        side.m_nNationID = e.m_nNationIDs[nSide];
        side.m_eCivilization = e.m_eCivilizations[nSide];
        // A side without a player record keeps the description's own default player.
        if (const CPlayer* pPlayer = e.m_SidePlayers.GetAt(nSide)) side.m_Player.Copy(*pPlayer);
        side.m_nNationColor = e.m_nNationColors[nSide];
        side.mm_nNationFlagID = e.m_nNationFlagIDs[nSide];
        side.m_nLordID = e.m_nLordIDs[nSide];
        side.m_nMorale = e.m_nMorales[nSide];
    }
}

// Computer sides are deployed automatically, as is every occupied side when m_bAutoDeployAll is
// set. Otherwise only the local side is filled, from the player's placements; another human side
// gets nothing here.
void CDDModeTctc::DeploySides(CBattleInfo* pInfo)
{
    m_DatabasePicks.Clear();
    for (int nSide = 0; nSide < CBattleInfo::SIDE_COUNT; ++nSide) {
        // A nation id of -1 marks an unoccupied side.
        if (m_Engagement.m_nNationIDs[nSide] == -1) continue;
        const CPlayer* pPlayer = m_Engagement.m_SidePlayers.GetAt(nSide);
        if ((pPlayer && !pPlayer->IsHuman()) || m_bAutoDeployAll)
            AutoDeploySide(nSide, pInfo);
        else if (nSide == m_nLocalSide)
            DeployLocalSide(pInfo);
    }
}

void CDDModeTctc::DeployLocalSide(CBattleInfo* pInfo)
{
    const int s = m_nLocalSide;
    CArmyInfo& side = pInfo->m_Sides[s];
    side.m_nArmyFormationID = m_CurrentFormation.m_nId;
    side.m_Facing = m_Engagement.m_Facings[s];
    // The anchor is worked out from the facing, so the facing must be set before this.
    side.m_ptPosition = GetArmyAnchor(m_Engagement.m_nDeployDirs[s], side.m_Facing, s != 1);
    side.m_nLordID = m_Engagement.m_nLordIDs[s];
    // The default holds for network games and for an empty database; otherwise the highest army
    // formation id in the database replaces it.
    side.m_nFormationIdBase = DEFAULT_DATABASE_HIGHEST_ID;
    if (!IsNetworkGame()) {
        const CFormationSet& database = GetDatabase();
        if (!database.GetArmyFormations().IsEmpty()) side.m_nFormationIdBase = database.GetArmyFormations().GetMaxId();
    }
    for (int nDivision = 0; nDivision < DIVISION_COUNT; ++nDivision) {
        const CTctcDivision& division = m_Divisions[nDivision];
        // A placed division's state is STATE_PLACED_BASE plus its position: base + 3 puts its
        // person's id at position 3. Lower states mean not placed, and those divisions are left
        // out.
        if (division.m_nState >= CTctcDivision::STATE_PLACED_BASE && division.m_pPerson)
            side.SetGeneralId(division.m_nState - CTctcDivision::STATE_PLACED_BASE, division.m_pPerson->m_nId);
    }
}

// Turns the general ids set by the deployment into person pointers, so it must run after
// DeploySides.
void CDDModeTctc::FillPersonLists(CBattleInfo* pInfo)
{
    for (int nSide = 0; nSide < CBattleInfo::SIDE_COUNT; ++nSide) {
        if (m_Engagement.m_nNationIDs[nSide] == -1) continue;
        CArmyInfo& side = pInfo->m_Sides[nSide];
        // Taken by reference, so that an id without a person can be set to -1 in the side's own
        // array.
        for (int& nId : side.m_nGeneralIDs) {
            if (nId == -1) continue;
            CPerson* pPerson = m_Persons.FindById(nId);
            if (!pPerson) {
                LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: general %d of side %d is no person here: dropped\n", nId,
                          nSide);
                nId = -1;
                continue;
            }
            // Types 0 to 8 are kept; anything else, such as -1 or 9, becomes 0.
            if (pPerson->m_nUnitType < 0 || pPerson->m_nUnitType > 8) pPerson->SetUnitType(0);
            side.m_Persons.Add(pPerson);
        }
    }
    // Gathers both sides' persons in one list, which HandOverBattleInfo and Release use to keep
    // them out of this mode's clean-up.
    for (const CArmyInfo& side : pInfo->m_Sides) m_HandedPersons.Append(side.m_Persons);
}

void CDDModeTctc::Release()
{
    PopNetWaitCursor();
    // Handed-over persons leave the list before it is cleared with destruction below, otherwise
    // the battle would hold pointers to destroyed persons.
    for (CPerson* pPerson : m_HandedPersons) m_Persons.Remove(pPerson, false);
    m_HandedPersons.Clear(false);
    m_Engagement.m_pCampaign = nullptr;
    m_pOwnedCampaign.reset();
    if (m_bOwnsPersons) m_Persons.Clear(true);
    // Persons owned by the campaign's armies are only dropped from the list here, not destroyed.
    m_Persons.Clear(false);
    ClearFormationSet();
    // Borrowed formations are taken out without destroying them before the whole set is cleared,
    // since they belong to another list.
    if (m_bDatabaseBorrowsBatt) m_DatabaseSet.GetBattFormations().Clear(false);
    if (m_bDatabaseBorrowsDiv) m_DatabaseSet.GetDivFormations().Clear(false);
    m_bDatabaseBorrowsBatt = m_bDatabaseBorrowsDiv = false;
    m_DatabaseSet.Clear();
    m_DatabasePicks.Clear();
    ReleaseScene();
}

// Only remembers the key and logs it; nothing is drawn here.
void CDDModeTctc::ShowMessage(const char* pszKey)
{
    m_strLastMessageKey = pszKey;
    LOG_Write(LOG_LEVEL_TRACE, "CDDModeTctc: message %s\n", pszKey);
}
