// CBattalion: the slow pass (enemy pressure), the morale changes of its units, attrition and the battle-end tally.
#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleResults.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Keeps the battalion's enemy pressure and changes the morale, fatigue and fighting values of its
// units. SlowPass sets the pressure, ApplyAttrition wears units down and removes some through
// TakeOut, and ComputeUnitStats works the abilities of the commander, the division's leader and
// the general into each unit. WriteResults sorts the units into dead, lost and returned and passes
// the counts on to the reward.
constexpr int NEAR_ENEMY_REACH = 1000;
// Reward deeds that take the battalion's own dead and lost units, and the one that the tally's extra reads.
constexpr int DEED_OWN_KILLED = 7;
constexpr int DEED_OWN_LOST = 8;
constexpr int DEED_EXTRA = 14;

bool IsMountedBattalionKind(int nKind)
{
    return nKind == 3 || nKind == 6;
}

bool HasFitUnit(const CUnitList& units)
{
    for (const CUnit* pUnit : units)
        if (pUnit->IsFit())
            return true;
    return false;
}

// Leading figures are never taken out by attrition.
bool IsOrdinarySoldier(const CUnit& unit)
{
    return !unit.IsLeader();
}

// The signed value whose twentieth a general lends to the morale of battalions near him, 0 without a person.
int MoraleValue(const CPerson* pPerson)
{
    return pPerson ? pPerson->m_nLeadership : 0;
}

// The ability that the battle-end tally weighs, 0 without a person.
int ResultAbility(const CPerson* pPerson)
{
    return pPerson ? pPerson->m_Abilities.m_nAttribute5 : 0;
}

} // namespace

void CBattalion::SlowPass()
{
    // For mounted kinds the pressure is a switch, 0.0 or 1.0, set by whether a fit enemy stands in
    // the square around the battalion.
    if (IsMountedBattalionKind(m_nKind)) {
        m_NearEnemies.Clear();
        if (m_pBattlefield && m_pArmy) {
            const CRect square(m_ptPosition.x - NEAR_ENEMY_REACH, m_ptPosition.y - NEAR_ENEMY_REACH,
                               m_ptPosition.x + NEAR_ENEMY_REACH, m_ptPosition.y + NEAR_ENEMY_REACH);
            m_pBattlefield->CollectEnemyUnitsInRect(square, m_NearEnemies, *m_pArmy);
        }
        const bool bThreat = HasFitUnit(m_NearEnemies);
        if (m_dEnemyPressure != 0.0 && !bThreat) {
            m_dEnemyPressure = 0.0;
        } else if (m_dEnemyPressure == 0.0 && bThreat) {
            // Units are told they need an order only when the threat first appears, not on each
            // pass while it lasts.
            for (CUnit* pUnit : m_Units)
                pUnit->m_bNeedsOrder = true;
            m_dEnemyPressure = 1.0;
        }
        return;
    }
    int nEnemies = 0;
    for (const CUnitList& list : m_ZoneUnits[1])
        nEnemies += list.GetSize();
    // For other kinds the pressure is the enemy share of all units in zone 1 and the battalion: 30
    // enemies against 10 own units give 1 - 10 / 40 = 0.75.
    const int nOwn = m_Units.GetCount(true, true, -1);
    // Without enemies or units there is no pressure (rather than 0 / 0).
    m_dEnemyPressure = nEnemies + nOwn == 0 ? 0.0 : 1.0 - static_cast<double>(nOwn) / (nEnemies + nOwn);
}

void CBattalion::AdjustMoraleOfUnits(int nDelta)
{
    for (CUnit* pUnit : m_Units)
        if (pUnit->m_bAlive)
            pUnit->ChangeMorale(nDelta);
}

void CBattalion::AddFatigue(CUnit& unit, int nAmount)
{
    unit.AddFatigue(nAmount);
}

void CBattalion::ApplyAttrition(double dLoss, double dSpread)
{
    if (dLoss == 0.0)
        return;
    // Both fractions become whole percentages. A loss of 0.25 with a spread of 0.125 gives 25 and
    // 12.
    const int nSpread = static_cast<int>(dSpread * 100.0);
    const int nLoss = static_cast<int>(dLoss * 100.0);
    for (int i = 0; i < m_Units.GetSize(); ++i) {
        CUnit& unit = *m_Units.GetAt(i);
        if (!unit.m_bActive)
            continue;
        // All three numbers are drawn for each active unit, leading figures included, so the
        // random stream advances by the same amount whoever is taken out.
        const int d = MATH_RandInt(0, nSpread, RAND_STREAM_MAIN);
        const int e = MATH_RandInt(-1, 1, RAND_STREAM_MAIN);
        const int f = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
        // The loss percentage shifts by d up or down, or not at all when e is 0. With a loss of
        // 25, d = 10 and e = -1 the limit is 15, so f from 1 to 14 takes the unit out.
        if (f < d * e + nLoss && IsOrdinarySoldier(unit))
            TakeOut(unit);
        // The same loss of 0.25 costs 125 morale and adds 250 fatigue.
        unit.ChangeMorale(std::trunc(dLoss * -500.0));
        AddFatigue(unit, static_cast<int>(dLoss * 1000.0));
    }
}

// The flags are set before the battlefield cells and OnUnitRouted are called, so both see the unit
// as already gone. m_bRouted is not touched here, since CountCasualty takes a unit that has it set
// as already counted.
void CBattalion::TakeOut(CUnit& unit)
{
    unit.m_nHitPoints = 0;
    unit.m_bBeingRemoved = true;
    unit.m_bEngaged = false;
    unit.m_bActive = false;
    unit.m_bAlive = false;
    unit.NoteChange();
    if (m_pBattlefield)
        m_pBattlefield->UpdateUnitCells(UNIT_UNREGISTERED_RECT, &unit);
    OnUnitRouted(unit);
}

void CBattalion::WriteResults(CBattleResults& tally)
{
    const CPerson* pGeneral = m_pArmy ? m_pArmy->m_pGeneral : nullptr;
    // The general counts for a third, the other two in full: abilities 60, 50 and 40 give 20 + 50
    // + 40 = 110. A missing person adds 0.
    const int v = ResultAbility(pGeneral) / 3 + ResultAbility(m_pDivision ? m_pDivision->m_pCommander : nullptr) +
                  ResultAbility(m_pCommander);
    for (const CUnit* pUnit : m_Units) {
        const bool bCommanderFigure = pUnit->IsLeader();
        // Only a unit that fell is dead. One off the field but alive walked off it (it fled or retreated over the
        // edge) and counts as a routed unit on the field does: the commander's figure comes home, a soldier is
        // missing by the rout's chance, else comes home.
        if (!pUnit->m_bActive && !pUnit->m_bAlive) {
            ++tally.m_nDead;
            tally.m_bLeaderKilled = tally.m_bLeaderKilled || bCommanderFigure;
            continue;
        }
        // With v = 110 a routed soldier is lost on 111 to 180, and one no longer alive already on
        // 111 to 120. A v of 180 or more brings them all home.
        const bool bLost = !bCommanderFigure &&
                           ((!pUnit->m_bAlive && MATH_RandInt(0, 120, RAND_STREAM_MAIN) > v) ||
                            (pUnit->m_bRouted && MATH_RandInt(0, 180, RAND_STREAM_MAIN) > v));
        ++(bLost ? tally.m_nLost : tally.m_nReturned);
    }
    // The counters are raised and never reset here, so the tally must come in at zero for the
    // deeds to hold this battalion's losses alone. The deeds must be set before the score is read
    // and the reward copied.
    m_Reward.SetDeed(DEED_OWN_KILLED, tally.m_nDead);
    m_Reward.SetDeed(DEED_OWN_LOST, tally.m_nLost);
    tally.m_nRewardExtra = m_Reward.GetDeed(DEED_EXTRA);
    tally.m_pLeader = m_pCommander;
    tally.m_nUnitKind = m_nKind;
    tally.m_nScore = m_Reward.GetValue();
    tally.m_Reward.Copy(m_Reward);
}

// Attack, defence, morale and command are scaled from their present values, so each further call
// scales them again. Without a commander the units stay as they are.
void CBattalion::ComputeUnitStats(double dMoraleFactor, double dFatigueFactor)
{
    if (m_pCommander == nullptr)
        return;
    CPerson& commander = *m_pCommander;
    CPerson* pLeader = m_pDivision ? m_pDivision->m_pCommander : nullptr;
    const CPerson* pGeneral = m_pArmy ? m_pArmy->m_pGeneral : nullptr;
    const int nQ = MoraleValue(pGeneral) + MoraleValue(pLeader);
    // General and leader carry 95 percent, the commander's command 5. With nQ = 100 and a command
    // of 80 this is (47.5 + 4) * 0.01 = 0.515. The next line keeps the factor above zero and at
    // most 1.
    const double dQuality = (nQ * 0.005 * 100 * 0.95 + commander.m_Abilities2.m_nCommand * 0.05) * 0.01;
    m_dLeadershipFactor = dQuality > 1.0 ? 1.0 : dQuality <= 0.0 ? 0.001 : dQuality;

    const double dOwn = commander.m_Abilities.GetStrength(m_nKind, false) * 0.00025;
    // Without a division leader his values are 0, which leaves e at 0.5 and f at 0.475, so the
    // units still get a base share.
    const double dLeader = pLeader ? pLeader->m_Abilities.GetStrength(m_nKind, false) : 0.0;
    const int nV1 = pLeader ? pLeader->GetUnitTypeSkill(pLeader->m_nUnitType) : 0;
    const int nV2 = pLeader ? pLeader->m_Abilities.m_nAttributeInt : 0;
    const CAbilityTable& a = commander.m_Abilities;
    const int nLeaderA1 = pLeader ? pLeader->m_Abilities.m_nAttribute1 : 0;
    const double c = (dOwn * a.m_nAttribute1 + dLeader * nLeaderA1 * 0.005 * 0.95) * 0.65;
    const double d = (dOwn * a.m_nAttribute2 + ((nV1 * 25 * 0.01 + 35) * 0.01) * 0.95) * 0.65;
    const double e = nV2 * 0.005 + 0.5;
    const double f = e * 0.95;
    // With dOwn = 0.005, an attribute of 80 and no leader: (0.4 + 0.475) * 0.65 + 0.35 = 0.91875,
    // which turns an attack of 100 into 91.
    const double g = (dOwn * a.m_nAttribute3 + f) * 0.65 + 0.35;
    const double h = (dOwn * a.m_nAttribute4 + e * 0.95) * 0.65 + 0.35;
    const double i = (f + 5) * 0.65;
    for (CUnit* pUnit : m_Units) {
        pUnit->m_nSkill = std::min(100, static_cast<int>((c + 0.35) * 100));
        pUnit->m_nEvasion = std::min(100, static_cast<int>((d + 0.35) * 100));
        pUnit->m_nAttack = std::min(180, static_cast<int>(pUnit->m_nAttack * g));
        pUnit->m_nDefence = std::min(180, static_cast<int>(pUnit->m_nDefence * h));
        // Without a leader i is 5.475 * 0.65, about 3.56, so a morale of 600 at factor 1.0 becomes
        // about 2135. The limits keep each unit between 1500 and 3000.
        pUnit->m_dMorale = std::clamp(i * pUnit->m_dMorale * dMoraleFactor, 1500.0, 3000.0);
        // A higher factor means less fatigue: 0.75 leaves 1250, and 1.0 or more leaves 0.
        pUnit->m_nFatigue = std::clamp(5000 - static_cast<int>(dFatigueFactor * 5000), 0, 5000);
        pUnit->UpdateSkillFactor();
        // Only leading figures are changed here; a leader's value of 50 keeps their command as it
        // is, and 80 raises it by 1.6 times.
        if (pLeader != nullptr && !IsOrdinarySoldier(*pUnit)) pUnit->m_dCommand *= nV2 * 0.02;
    }
}
