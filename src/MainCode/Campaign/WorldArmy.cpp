// CWorldArmy: an army or fleet on the world map, its persons, home castle, route and stored record.
#include "MainCode/Campaign/WorldArmy.h"

#include <climits>

#include "MainCode/Campaign/ArmyDecisionScope.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

void CWorldArmy::InitAt(CCastle* pCastle, int nKind)
{
    // Without a castle the army stays entirely unchanged.
    if (!pCastle) return;
    m_nStatus = 5;
    m_pBaseCastle = pCastle;
    m_nBaseCastleId = pCastle->m_nId;
    m_bPlaced = 1;
    m_bFlagC = 0;
    m_nKind = nKind;
    if (nKind == KIND_LAND) {
        m_pGrid = pCastle->m_pWorldGrid;
        m_Position = m_ptDestination = m_ptTarget = pCastle->GetPosition();
        m_nAIFlags = 2;
        m_nAIFlagsB = 16;
    } else if (nKind == KIND_FLEET) {
        // Fleets move on the campaign's sea grid, armies on land on the castle's own grid. A fleet
        // without a campaign gets no grid and so has no cell.
        m_pGrid = m_pCampaign ? &m_pCampaign->m_SeaPathMap : nullptr;
        // A fleet is raised at the castle's port site; a castle whose site the world map has not
        // placed (a campaign used without its map) raises it at its own position.
        const bool bSite = pCastle->m_nPortSiteId != -1 && pCastle->m_PortSitePosition != CPt2i(-1000, -1000);
        m_Position = m_ptDestination = m_ptTarget = bSite ? pCastle->m_PortSitePosition : pCastle->GetPosition();
        m_nAIFlags = 0x20000;
        m_nAIFlagsB = 16;
    }
    // Grid and position have to be set before this, since the army's cell follows from the two.
    if (m_pGrid && m_pCampaign) m_pCampaign->AddArmyToCell(this, -1);
}

CNation* CWorldArmy::GetNation() const
{
    // The army stores no nation of its own. It follows its home castle, so a castle that changes
    // its nation takes the army along, and an army without a home castle belongs to no nation.
    return m_pBaseCastle ? m_pBaseCastle->GetNation() : nullptr;
}

int CWorldArmy::GetNationID() const
{
    const CNation* pNation = GetNation();
    return pNation ? pNation->m_nId : -1;
}

void CWorldArmy::AddMorale(int nDelta)
{
    // The sum is formed in 64 bits so that an extreme change can't overflow before it is limited:
    // 90 + 20 ends at 100, 10 - 30 at 0.
    const long long n = static_cast<long long>(m_nMorale) + nDelta;
    m_nMorale = n < 0 ? 0 : n > 100 ? 100 : static_cast<int>(n);
}

int CWorldArmy::GetCellIndex() const
{
    return m_pGrid ? GetCellIndexIn(*m_pGrid, m_Position) : -1;
}

int CWorldArmy::GetCellIndexIn(const CPathMapInformation& grid, const CPt2i& position)
{
    const CPt2i cell = grid.WorldToCell(position);
    // A grid without columns or a position off the grid gives -1 instead of an index.
    if (grid.GetColumns() <= 0 || !grid.IsInside(cell)) return -1;
    return grid.GetCellIndex(cell);
}

int CWorldArmy::GetSoldierTotal() const
{
    // Summed in 64 bits and cut to the int range only at the end, so a huge total can't turn
    // negative.
    long long nTotal = 0;
    for (const SPersonHot* pHot : m_Persons.GetFlatHot())
        if (pHot) nTotal += pHot->nSoldiers;
    return nTotal > INT_MAX ? INT_MAX : static_cast<int>(nTotal);
}

int CWorldArmy::GetStrength(bool bMorale, bool bLeader) const
{
    if (m_Persons.empty()) return 0;
    int nStrength = m_Persons.GetTotalBattleWorth();
    // Morale 0 halves the worth, 50 leaves it alone and 100 gives one and a half times. The
    // fraction is dropped after each factor, not once at the end: a worth of 1000 at morale 100 is
    // 1500, and a leader with leadership 0 then makes it 750.
    if (bMorale) nStrength = CAMPAIGN_Trunc(static_cast<float>(nStrength) * (m_nMorale * 0.01f + 0.5f));
    if (bLeader) nStrength = CAMPAIGN_Trunc(static_cast<float>(nStrength) * GetLeaderFactor());
    return nStrength;
}

int CWorldArmy::GetFullStrength(bool bBonus, bool bLeader) const
{
    int nStrength = 0;
    for (CPerson* pPerson : m_Persons) {
        if (!pPerson) continue;
        // Each person counts with a full division of his unit type, however many soldiers he has
        // now.
        const int nFull = CCastle::GetMaxDivisionSize(pPerson->m_nUnitType);
        nStrength = CAMPAIGN_AddClamped(nStrength, pPerson->GetBattleWorth(pPerson->m_nUnitType, nFull));
    }
    // The bonus equals the factor that GetStrength gives for morale 100, so the two results can be
    // compared.
    if (bBonus) nStrength = CAMPAIGN_Trunc(nStrength * 1.5);
    if (bLeader) nStrength = CAMPAIGN_Trunc(static_cast<float>(nStrength) * GetLeaderFactor());
    return nStrength;
}

float CWorldArmy::GetLeaderFactor() const
{
    const CPerson* pLeader = GetLeader();
    // Without a leader the factor is 0 and not a neutral 1, so both strength methods return 0 when
    // asked to include the leader.
    return pLeader ? pLeader->m_nLeadership * 0.01f + 0.5f : 0.0f;
}

int CWorldArmy::GetTroopCount(int nKind) const
{
    int nTotal = 0;
    for (const CPerson* pPerson : m_Persons)
        if (pPerson) nTotal = CAMPAIGN_AddClamped(nTotal, pPerson->GetSoldiersByKind(nKind));
    return nTotal;
}

void CWorldArmy::SetCommanderOfAll(int nCommanderId)
{
    // The leader is in the list too and gets his own id as lord here. ChooseLeader therefore calls
    // SetLeaderCommander afterwards.
    for (CPerson* pPerson : m_Persons)
        if (pPerson) pPerson->m_nLordId = nCommanderId;
}

void CWorldArmy::AddPerson(CPerson* pPerson, bool bAsLeader, bool bSorted)
{
    if (!pPerson) return;
    // The person's link back to the army has to match the list; RemovePerson sets it to -1 again.
    pPerson->m_nWorldArmyId = m_nId;
    CArmyDecisionScope::NotePersonJoined(m_pCampaign);
    if (bAsLeader) {
        m_nLeaderId = pPerson->m_nId;
        pPerson->m_nLordId = -1;
        // Taking the person out first keeps one who is already in the army from being listed
        // twice.
        m_Persons.Remove(pPerson, false);
        m_Persons.AddFront(pPerson);
        SetCommanderOfAll(pPerson->m_nId);
        return;
    }
    if (bSorted)
        m_Persons.InsertSortedByJobValueDescending(pPerson);
    else
        m_Persons.Add(pPerson);
    CPerson* pLeader = GetLeader();
    if (pLeader) {
        pPerson->m_nLordId = pLeader->m_nId;
    } else {
        // With no leader found, the newcomer takes the post and has no lord.
        m_nLeaderId = pPerson->m_nId;
        pPerson->m_nLordId = -1;
        pLeader = pPerson;
    }
    // GetNth counts from 1. The leader has to stand first, but the sorted insertion may have put
    // the newcomer before him.
    if (m_Persons.GetNth(1) != pLeader) {
        m_Persons.Remove(pLeader, false);
        m_Persons.AddFront(pLeader);
    }
}

bool CWorldArmy::RemovePerson(CPerson* pPerson, bool bDestroyIfEmpty)
{
    // The result tells whether the army still has persons, not whether one was removed: for a
    // person who is not in it, the answer is true as long as anyone is.
    if (!pPerson || !m_Persons.Contains(pPerson)) return !m_Persons.empty();
    // This has to be known before the removal. An army without a leader id counts as well, so that
    // it gets a leader now.
    const bool bWasLeader = pPerson->m_nId == m_nLeaderId || m_nLeaderId == -1;
    m_Persons.Remove(pPerson, false);
    pPerson->m_nWorldArmyId = -1;
    if (bWasLeader)
        ChooseLeader(-1);
    else
        pPerson->m_nLordId = -1;
    if (!m_Persons.empty()) return true;
    m_nLeaderId = -1;
    // Callers that pass true must take the army as gone once false comes back. Nothing of it is
    // used here after this call either.
    if (bDestroyIfEmpty && m_pCampaign) m_pCampaign->DestroyWorldArmy(this);
    return false;
}

bool CWorldArmy::RemovePersonById(int nPersonId, bool bDestroyIfEmpty)
{
    CPerson* pPerson = m_Persons.FindById(nPersonId);
    if (!pPerson) return !m_Persons.empty();
    return RemovePerson(pPerson, bDestroyIfEmpty);
}

bool CWorldArmy::SetLeader(CPerson* pPerson)
{
    if (!pPerson || !m_Persons.Contains(pPerson)) return false;
    m_nLeaderId = pPerson->m_nId;
    // The leader's own lord and the order of the list stay as they are, unlike in ChooseLeader.
    for (CPerson* pOther : m_Persons)
        if (pOther && pOther != pPerson) pOther->m_nLordId = pPerson->m_nId;
    return true;
}

void CWorldArmy::ChooseLeader(int nPersonId)
{
    // An id that is not in the army is treated like -1: the choice below decides.
    CPerson* pCandidate = nPersonId != -1 ? m_Persons.FindById(nPersonId) : nullptr;
    if (!pCandidate && !m_Persons.empty()) {
        // The highest job comes to the front, and a ruler found there leads whatever his
        // leadership is. If it is not a ruler, the person with the most leadership is taken
        // instead. The sorts reorder the army's own list, so the person chosen this way also
        // stands first.
        m_Persons.SortByJobDescending();
        pCandidate = m_Persons.GetNth(1);
        if (pCandidate && !pCandidate->IsRuler()) {
            m_Persons.SortByLeadershipDescending();
            pCandidate = m_Persons.GetNth(1);
        }
        if (pCandidate && pCandidate->GetJobValue(0) < pCandidate->GetJobValue(JOB_GOVERNOR)) {
            m_Persons.SortByLeadershipDescending();
            pCandidate = m_Persons.GetNth(1);
        }
    }
    if (!pCandidate) {
        m_nLeaderId = -1;
        return;
    }
    m_nLeaderId = pCandidate->m_nId;
    // The order matters: this call makes the leader his own lord as well, and the next one
    // replaces that with his real commander or -1.
    SetCommanderOfAll(pCandidate->m_nId);
    SetLeaderCommander(-1);
}

void CWorldArmy::SetLeaderCommander(int nPersonId)
{
    CPerson* pLeader = GetLeader();
    if (!pLeader) return;
    if (nPersonId != -1) {
        pLeader->m_nLordId = nPersonId;
        return;
    }
    const CPerson* pCommander = nullptr;
    if (m_pBaseCastle) {
        const CNation* pNation = m_pBaseCastle->GetNation();
        // The clan's person in charge is its ruler.
        pCommander = m_bServesClan ? (pNation ? pNation->m_pRuler : nullptr)
                                   : m_pBaseCastle->ChooseBestGovernorCandidate();
    }
    pLeader->m_nLordId = pCommander ? pCommander->m_nId : -1;
}

bool CWorldArmy::IsNearCastle(const CCastle* pCastle, int nDistance) const
{
    if (!pCastle) return false;
    const long long dx = static_cast<long long>(m_Position.x) - pCastle->GetPosition().x;
    const long long dy = static_cast<long long>(m_Position.y) - pCastle->GetPosition().y;
    // Comparing squares in 64 bits needs no root and can't overflow for ordinary map positions.
    // The limit itself is outside: an offset of (3, 4) is not near at distance 5, since 25 < 25 is
    // false.
    return dx * dx + dy * dy < static_cast<long long>(nDistance) * nDistance;
}

bool CWorldArmy::Write(CFile& file) const
{
    // The order below has to match Read and ReadOlderTail value by value. A new value needs a
    // higher version and a matching test there.
    file.WriteValue(WORLD_ARMY_VERSION);
    file.WriteValue(m_bTurnDone);
    file.WriteValue(m_bFlagB);
    file.WriteValue(m_bPlaced);
    file.WriteValue(m_bFlagC);
    file.WriteValue(m_dFortifyTime);
    file.WriteValue(m_dFortifyProgress);
    file.WriteValue(static_cast<int32_t>(m_nStoredB));
    m_PointsB.Write(file);
    m_ReachMap.Write(file);
    // The linked castle's id goes before the stored one, which may be out of date once the pointer
    // has changed. The stored id still serves an army whose castle was not found.
    file.WriteValue(static_cast<int32_t>(m_pBaseCastle ? m_pBaseCastle->m_nId : m_nBaseCastleId));
    for (int n : {m_nStatus, m_nId, m_nStoredA, m_ptDestination.x, m_ptDestination.y, m_Position.x, m_Position.y,
                  m_nLeaderId, m_nKind})
        file.WriteValue(static_cast<int32_t>(n));
    file.WriteValue(m_bFortified);
    file.WriteValue(static_cast<int32_t>(m_nSupplies));
    file.WriteValue(static_cast<int32_t>(m_nMorale));
    m_Path.Write(file);
    for (int n : {m_ptTarget.x, m_ptTarget.y, m_nAIFlags, m_nAIFlagsB, m_nTargetArmyId, m_nTargetCastleId})
        file.WriteValue(static_cast<int32_t>(n));
    file.WriteValue(m_bServesClan);
    file.WriteValue(m_dRaiseFactor);
    file.WriteValue(m_bAutomatic);
    m_Persons.Write(file, true);
    file.WriteValue(m_bFlagE);
    file.WriteValue(m_dDelay);
    file.WriteValue(static_cast<int32_t>(m_nStoredC));
    // The turns left before fortifying goes on: a game resumed from the save fortifies when the one played on does.
    file.WriteValue(static_cast<int32_t>(m_nFortifyCountdown));
    return file.Ok();
}

void CWorldArmy::ReadOlderTail(CFile& file, int nVersion)
{
    // Despite its name this runs for the newest version too. Each test stands where its value lies
    // in the record, and values the version lacks keep what the object held. Versions 9 and 10 add
    // nothing here; they only dropped values that Read skips.
    if (nVersion >= 2) file.ReadValue(m_nLeaderId);
    if (nVersion >= 3) file.ReadValue(m_nKind);
    if (nVersion >= 4) file.ReadValue(m_bFortified);
    // Version 4 stores neither supplies nor morale and gets these fixed values; versions 1 to 3
    // leave both alone.
    if (nVersion == 4) {
        m_nSupplies = 500;
        m_nMorale = 75;
    }
    if (nVersion >= 5) {
        file.ReadValue(m_nSupplies);
        file.ReadValue(m_nMorale);
    }
    // The path came with version 4 but lies behind the supplies and morale of version 5, so this
    // test can't be moved up to the other one for version 4.
    if (nVersion >= 4) RECORD_Need(file, m_Path.Read(file));
    if (nVersion >= 6) {
        for (int* p : {&m_ptTarget.x, &m_ptTarget.y, &m_nAIFlags, &m_nAIFlagsB, &m_nTargetArmyId, &m_nTargetCastleId})
            file.ReadValue(*p);
    }
    if (nVersion >= 7) file.ReadValue(m_bServesClan);
    if (nVersion >= 8) file.ReadValue(m_dRaiseFactor);
    if (nVersion >= 11) file.ReadValue(m_bAutomatic);
    if (nVersion >= 12) RECORD_Need(file, m_Persons.Read(file, true));
    if (nVersion >= 13) file.ReadValue(m_bFlagE);
    if (nVersion >= 14) file.ReadValue(m_dDelay);
    if (nVersion >= 15) file.ReadValue(m_nStoredC);
    if (nVersion >= 16) file.ReadValue(m_nFortifyCountdown);
}

bool CWorldArmy::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "World army record", nStart, "cut short");
    if (nVersion < 1 || nVersion > WORLD_ARMY_VERSION)
        return RECORD_FailVersion(file, "World army record", nStart, nVersion);
    file.ReadValue(m_bTurnDone);
    file.ReadValue(m_bFlagB);
    file.ReadValue(m_bPlaced);
    file.ReadValue(m_bFlagC);
    file.ReadValue(m_dFortifyTime);
    file.ReadValue(m_dFortifyProgress);
    file.ReadValue(m_nStoredB);
    if (nVersion <= 8) {
        // Records up to version 8 hold one more list here. It has to be read, though not kept, for
        // the following values to be found at their places.
        CIntList dropped;
        RECORD_Need(file, dropped.Read(file));
    }
    RECORD_Need(file, m_PointsB.Read(file));
    RECORD_Need(file, m_ReachMap.Read(file));
    // Only the id is stored. The castle pointer is not touched until ConvertLinkIDsToRealPointers
    // runs.
    file.ReadValue(m_nBaseCastleId);
    if (nVersion <= 9) {
        int32_t nDropped = 0;
        // Read only to get past a value that versions up to 9 hold.
        file.ReadValue(nDropped);
    }
    for (int* p : {&m_nStatus, &m_nId, &m_nStoredA, &m_ptDestination.x, &m_ptDestination.y, &m_Position.x,
                   &m_Position.y})
        file.ReadValue(*p);
    ReadOlderTail(file, nVersion);
    // Values were stored as they came, so after a failed read the army may be partly filled.
    return RECORD_Finish(file, "World army record", nStart);
}

void CWorldArmy::ConvertLinkIDsToRealPointers(const std::map<int, CCastle*>& castles,
                                              const std::map<int, CPerson*>& persons)
{
    // The castles and persons have to be in the maps before this runs. An unknown castle id gives
    // a null home castle and so no nation, but the id itself stays and Write stores it again.
    const auto it = castles.find(m_nBaseCastleId);
    m_pBaseCastle = it == castles.end() ? nullptr : it->second;
    m_Persons.ResolveIds(persons);
}
