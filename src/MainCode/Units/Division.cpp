// CDivision: construction, start values, the battalions' sums and weighted means, and its small commands.
#include "MainCode/Units/Division.h"

#include <algorithm>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/DivisionBattleResults.h"
#include "MainCode/Units/DivSetupInfo.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "System/Log.h"

namespace {

// A battalion's means over its units that have not routed.
struct SUnitMeans {
    double dMorale = 0.0;
    double dFatigue = 0.0;
    double dHitPoints = 0.0;
    double dMoraleFactor = 0.0;
};

// Sums the figures of the unrouted units and divides by their number. A battalion whose units have
// all routed, or that has none, returns zeros throughout.
SUnitMeans GetUnroutedMeans(const CBattalion& battalion)
{
    SUnitMeans means;
    int n = 0;
    for (const CUnit* pUnit : battalion.m_Units) {
        // Routed units are left out of both the sums and the count, so they do not pull the means
        // down.
        if (pUnit->m_bRouted) continue;
        means.dMorale += pUnit->m_dMorale;
        means.dFatigue += pUnit->m_nFatigue;
        means.dHitPoints += pUnit->m_nHitPoints;
        means.dMoraleFactor += pUnit->m_dMoraleFactor;
        ++n;
    }
    if (n > 0) {
        // A figure's morale as the army lends it: with the army's morale bonus.
        const CArmy* pArmy = battalion.m_pArmy;
        // The bonus is added once, after the division, so it does not grow with the number of
        // units. It is not added when every unit has routed: the morale then stays 0.
        means.dMorale = means.dMorale / n + (pArmy != nullptr ? pArmy->m_dMoraleBonus : 0.0);
        means.dFatigue /= n;
        means.dHitPoints /= n;
        means.dMoraleFactor /= n;
    }
    return means;
}

// Sum of the battalions' means weighted by their units in play, over the same weights (0 without any).
template <typename TField>
double WeightedMean(const CBattList& battalions, TField field)
{
    // Two battalions with 30 units at morale 800 and 10 units at 400 give (24000 + 4000) / 40 =
    // 700, not the plain mean of 600.
    double dSum = 0.0;
    long long nWeights = 0;
    for (const CBattalion* pBattalion : battalions) {
        // This also keeps the weights positive. A battalion still in play whose units have all
        // routed adds 0 to the sum but its full weight to the divisor, which lowers the result.
        if (pBattalion->m_bOutOfPlay || pBattalion->m_nUnitsInPlay <= 0) continue;
        dSum += field(GetUnroutedMeans(*pBattalion)) * pBattalion->m_nUnitsInPlay;
        nWeights += pBattalion->m_nUnitsInPlay;
    }
    return nWeights > 0 ? dSum / static_cast<double>(nWeights) : 0.0;
}

} // namespace

CDivision::CDivision() = default;

CDivision::CDivision(int nDivNo, CBattlefield* pBattlefield, const CFormationSet& formationSet,
                     const CDivSetupInfo& setupInfo, CCampaignData* pCampaign)
{
    LOG_Write(25, "Entering CDivision::CDivision(nDivNo:%d)\n", nDivNo);
    // Init comes first because it resets the number, army id, facing, position and formation that
    // the following lines fill in.
    Init();
    m_nNumber = nDivNo;
    m_bGeneralsDivision = nDivNo == 0;
    m_pBattlefield = pBattlefield;
    m_pFormationList = &formationSet.GetDivFormations();
    m_Facing = setupInfo.m_Facing;
    m_pArmy = setupInfo.m_pArmy;
    // Without an army the id keeps the -1 that Init gave it.
    if (m_pArmy != nullptr) m_nArmyId = m_pArmy->m_nId;
    m_pFormation = setupInfo.m_pFormation;
    m_pCommander = setupInfo.m_pCommander;
    m_ptPosition = setupInfo.m_ptPosition;
    // This list only lends the captains to the two construction steps; m_Captains owns them.
    CPersonList candidates;
    CreateCaptains(pCampaign, candidates);
    // The class has to be known before the battalions are made, since it selects their kinds and
    // maximum size. Without a commander it stays at its default of 0.
    if (m_pCommander != nullptr) m_nClass = m_pCommander->m_nUnitType;
    CreateBattalions(formationSet, candidates);
}

CDivision::~CDivision()
{
    // The zone lists refer to units, the division's own among them, so they are emptied while the
    // battalions still exist.
    for (CUnitList& list : m_ZoneUnits) list.Clear(false);
    ReleaseBattalions();
}

void CDivision::ReleaseBattalions()
{
    // m_Battalions holds plain pointers into m_OwnedBattalions. It is emptied before the owners
    // destroy the battalions, so that it never refers to one that is gone.
    m_Battalions.Clear();
    m_OwnedBattalions.clear();
}

// Resets the state but leaves the commander, army, battlefield, class and order queues as they
// are.
void CDivision::Init()
{
    LOG_Write(25, "Entering CDivision::Init()\n");
    m_bVisible = true;
    m_bSelected = false;
    m_nMorale = 1000;
    m_nFatigue = 0;
    m_nHitPoints = 200;
    m_bActionDone = true;
    m_bUrgent = true;
    m_bAvailable = m_bActive = m_bInPlay = true;
    m_ptPosition = PT2I_NONE;
    m_Facing = COrientation();
    m_nNumber = -1;
    m_nArmyId = -1;
    // CreateBattalions replaces this with a real count; a division without a commander keeps the
    // -1.
    m_nBattalionCount = -1;
    m_nSpecialState = -1;
    m_bRouted = m_bSpecialOrderUsed = m_bRegrouping = m_bSupportSent = m_bHandsOff = m_bReissue = false;
    m_bHold = m_bEngaged = m_bGeneralsDivision = false;
    m_nCombatStrength = m_nSecondStrength = m_nFormationCooldown = m_nLongFormationCooldown = 0;
    m_nBattalionsInField = m_nActiveBattalions = m_nPlanTimer = m_nArmyHoldOff = m_nOrderPopupTimer = 0;
    m_nResultScore = m_nPlanFlags = m_nInitialCombatValue = m_nWithdrawalDelay = m_nSoundVolume = 0;
    m_nInitialTroops = m_nCycleCounter = m_nThreatLevel = m_nContactCounter = 0;
    m_dMoraleFactor = 0.0;
    m_pCounterAttackTarget = nullptr;
    m_CurrentOrder = COrder();
    m_Action = CDivAction();
    m_pFormation = nullptr;
}

int CDivision::GetFormationId() const
{
    return m_pFormation != nullptr ? m_pFormation->m_nId : -1;
}

CUnit* CDivision::GetLeaderUnit() const
{
    const CBattalion* pFirst = m_Battalions.FindByNumber(0, false, true);
    return pFirst != nullptr ? pFirst->m_Units.FindByIndexInBattalion(0, false, false) : nullptr;
}

CUnit* CDivision::GetActiveLeaderUnit() const
{
    // The search goes on past a battalion whose leader is missing or routed: with battalion 0 out
    // of play and the leader of battalion 1 routed, it can still return the leader of battalion 2.
    for (const CBattalion* pBattalion : m_Battalions) {
        if (pBattalion->m_bOutOfPlay) continue;
        if (CUnit* pLeader = pBattalion->m_Units.FindByIndexInBattalion(0, false, true))
            if (!pLeader->m_bRouted) return pLeader;
    }
    return nullptr;
}

int CDivision::GetCombatValue(bool bAlive, bool bUnrouted) const
{
    return m_Battalions.SumCombatValue(bAlive, bUnrouted);
}

int CDivision::CountUnits(bool bActive, bool bAlive) const
{
    // Both flags together give the same sum as GetTotalUnits. Either flag alone sets the same
    // single filter below, so the two give equal counts.
    if (bActive && bAlive) return m_Battalions.SumSoldiers(true);
    int n = 0;
    for (const CBattalion* pBattalion : m_Battalions) n += pBattalion->m_Units.GetCount(false, bActive || bAlive, -1);
    return n;
}

int CDivision::CountReserveUnitsOutside(const CBattlefield& field) const
{
    if (m_nNumber <= 11 || m_nSpecialState != -1 || field.GetBounds().Contains(m_ptPosition)) return 0;
    return CountUnits(true, false);
}

double CDivision::GetStrength(bool bUnitsInPlay) const
{
    // An initial value of 400 and 100 left give 0.25. With no initial value the result is 0, so
    // IsBelowStrength then holds for any positive ratio.
    if (!bUnitsInPlay)
        return m_nInitialCombatValue > 0 ? static_cast<double>(GetCombatValue(true, true)) / m_nInitialCombatValue
                                         : 0.0;
    const int nListed = m_Battalions.SumSoldiers(false);
    return nListed > 0 ? static_cast<double>(m_Battalions.SumSoldiers(true)) / nListed : 0.0;
}

void CDivision::RecountInitialStrength()
{
    // This is the divisor in GetStrength, so a later call makes the present state count as full
    // strength.
    m_nInitialCombatValue = GetCombatValue(true, true);
}

double CDivision::GetSlotScale() const
{
    return m_nNumber == 0 || m_pArmy == nullptr ? 1.0 : 1.25;
}

bool CDivision::IsClassEligible() const
{
    if (m_nClass == 0) return true;
    return m_nClass == 1 && m_pArmy != nullptr && (m_pArmy->m_nSideValue == 1 || m_pArmy->m_nSideValue == 2);
}

bool CDivision::IsLowTypeAndFresh() const
{
    return m_nClass >= 0 && m_nClass <= 2 && m_nFatigue < 6000;
}

double CDivision::GetCommandFactor() const
{
    const double dOwn = m_pCommander != nullptr ? m_pCommander->GetTraitFactor() : 0.0;
    const CPerson* pGeneral = m_pArmy != nullptr ? m_pArmy->m_pGeneral : nullptr;
    const double dGeneral = pGeneral != nullptr ? pGeneral->GetTraitFactor() : 0.0;
    // Commander and general count 5 to 3: 0.8 and 0.4 give (4.0 + 1.2) / 8 = 0.65. A missing
    // person counts as 0 without shifting the weights, and the result never falls below 0.1.
    return std::max(0.1, (5.0 * dOwn + 3.0 * dGeneral) / 8.0);
}

int CDivision::GetWeightedMorale() const
{
    // The cast drops the fraction, so 699.9 becomes 699.
    return static_cast<int>(WeightedMean(m_Battalions, [](const SUnitMeans& m) { return m.dMorale; }));
}

int CDivision::GetWeightedFatigue() const
{
    return static_cast<int>(WeightedMean(m_Battalions, [](const SUnitMeans& m) { return m.dFatigue; }));
}

int CDivision::GetWeightedHitPoints() const
{
    return static_cast<int>(WeightedMean(m_Battalions, [](const SUnitMeans& m) { return m.dHitPoints; }));
}

double CDivision::GetWeightedMoraleFactor() const
{
    return WeightedMean(m_Battalions, [](const SUnitMeans& m) { return m.dMoraleFactor; });
}

int CDivision::UpdateCombatStrength()
{
    m_nCombatStrength = m_Battalions.SumFightingValue();
    return m_nCombatStrength;
}

int CDivision::UpdateSecondStrength()
{
    m_nSecondStrength = m_Battalions.SumStrengthValue();
    return m_nSecondStrength;
}

int CDivision::GetCommandValueForOrder(int nBit) const
{
    if (m_pCommander == nullptr || GetLeaderUnit() == nullptr) return 0;
    // A trait of 20 gives 160. The first test that matches decides, so bit 1 wins over the higher
    // ones: nBit 2 gives 80, 0x100 gives 480, and 0x101 gives 160.
    const int v = 3 * m_pCommander->m_nTrait5 + 100;
    if ((nBit & 1) != 0) return v;
    if ((nBit & 2) != 0) return v / 2;
    if ((nBit & 0xF8) != 0) return v;
    if ((nBit & 0x100) != 0) return 3 * v;
    return v;
}

void CDivision::RefreshBattalionCounts()
{
    // Both counts are snapshots, and GetBattalionCountSum adds them as they stand, so they must be
    // refreshed after losses.
    m_nUnitsInPlay = m_Battalions.SumSoldiers(true);
    m_nFitUnits = m_Battalions.SumUnits(true);
}

void CDivision::SetSound(int nVolume)
{
    m_nSoundVolume = nVolume;
    for (CBattalion* pBattalion : m_Battalions) {
        // The division's sound manager is handed down before the volume, so it has to be set
        // before this call.
        pBattalion->m_pSoundManager = m_pSoundManager;
        pBattalion->SetSound(nVolume);
    }
}

void CDivision::WriteResults(CDivisionBattleResults& results)
{
    // The score starts again from 0, so a repeated call does not add the battalions twice.
    m_nResultScore = 0;
    for (CBattalion* pBattalion : m_Battalions) {
        const int i = pBattalion->m_nBattalionNo;
        // The battalion number is the index into the fixed array of four tallies, so a number
        // outside 0 to 3 is skipped.
        if (i < 0 || i >= CDivisionBattleResults::BATTALION_COUNT) continue;
        results.m_pBattalions[i] = std::make_unique<CBattleResults>();
        pBattalion->WriteResults(*results.m_pBattalions[i]);
        m_nResultScore += results.m_pBattalions[i]->m_nScore;
    }
    // The sums are made from the battalions' tallies, so this must follow the loop.
    results.SumBattalions();
    results.m_nUnitKind = m_nClass;
}

void CDivision::ComputeBattalionStats(double dMoraleFactor, double dFatigueFactor)
{
    if (m_pCommander != nullptr) m_pCommander->ClearBattleCounter();
    for (CBattalion* pBattalion : m_Battalions) pBattalion->ComputeUnitStats(dMoraleFactor, dFatigueFactor);
}

void CDivision::Select(bool bOn)
{
    m_bSelected = bOn;
    for (CBattalion* pBattalion : m_Battalions) pBattalion->Select(bOn);
}

void CDivision::RefreshMarkers() {}

void CDivision::SnapToFreeGround()
{
    if (m_pBattlefield == nullptr) return;
    m_ptPosition = m_pBattlefield->GetFreePointNear(m_ptPosition, 10000);
}
