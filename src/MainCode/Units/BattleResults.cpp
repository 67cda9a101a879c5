// The battle tallies: division and army sums and how the tallies change the persons.
#include "MainCode/Units/ArmyBattleResults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "MainCode/Persons/Person.h"

// Adds up battle tallies from battalions to divisions to the army, then carries the outcome over
// to the persons who led. The sums have to run from the bottom up and before the ApplyToPersons
// calls, because SumDivisions reads the totals and leader that SumBattalions sets, and
// ApplyToCommander reads the division's losses. At both levels the entry in slot 0 supplies the
// leader. Sums and rewards are added to what the fields already hold, so running a step twice
// counts it twice.
void RESULTS_MarkFallen(CPerson& person, int nDeathValue)
{
    person.m_nCauseOfDeath = 0;
    person.m_nDeathYear = nDeathValue;
    person.m_bAlive = 0;
    person.m_nInactiveState = -1;
}

void CDivisionBattleResults::SumBattalions()
{
    // With slot 0 empty, the leader and his fate stay as they were, while the other battalions are
    // still summed.
    if (m_pBattalions[0]) {
        m_pLeader = m_pBattalions[0]->m_pLeader;
        if (m_pBattalions[0]->m_bLeaderKilled) m_bLeaderKilled = true;
    }
    for (const auto& pBattalion : m_pBattalions) {
        if (!pBattalion) continue;
        m_nDead += pBattalion->m_nDead;
        m_nLost += pBattalion->m_nLost;
        m_nReturned += pBattalion->m_nReturned;
        m_nScore += pBattalion->m_nScore;
    }
}

void CDivisionBattleResults::ApplyToPersons(int nDeathValue)
{
    for (const auto& pBattalion : m_pBattalions) {
        if (!pBattalion) continue;
        if (pBattalion->m_bLeaderKilled && pBattalion->m_pLeader)
            RESULTS_MarkFallen(*pBattalion->m_pLeader, nDeathValue);
        // The battalion's own reward is credited first, so that the division's sum below includes
        // the credit.
        pBattalion->m_Reward.AddToKind(pBattalion->m_nUnitKind, pBattalion->m_Reward.GetPositiveValue());
        m_Reward.Add(pBattalion->m_Reward);
    }
    // Comes after the loop because the commander receives the reward summed there.
    if (m_pLeader) ApplyToCommander(*m_pLeader, nDeathValue);
}

void CDivisionBattleResults::ApplyToCommander(CPerson& commander, int nDeathValue)
{
    commander.m_Reward.Add(m_Reward);
    // The command value is kept in the base of the second ability table, held within 25 to 99: the
    // skill update below derives the live table's from it, so a change there would not last.
    const int nValue = m_Reward.GetValue();
    // The division cuts toward zero: a value of 250 gives +2, -250 gives -2 and 99 gives nothing.
    // The sum is clamped as an int before it is narrowed to int8_t.
    const int nCommand = commander.m_BaseAbilities2.m_nCommand + nValue / 100;
    commander.m_BaseAbilities2.m_nCommand = int8_t(std::clamp(nCommand, 25, 99));
    // Experience of the first ability table, at most 5 per battle.
    const int64_t nStrength = commander.m_Abilities.GetStrength(commander.m_nUnitType, false);
    // A strength of 40 with a value of 100 gives 4; with 200 it would give 8 and is held to 5. The
    // product is formed in 64 bits so that it cannot overflow an int.
    commander.m_Abilities.m_nTraining += int(std::min<int64_t>(5, nStrength * nValue / 1000));
    commander.UpdateSkillsFromExperience();
    if (m_bLeaderKilled) RESULTS_MarkFallen(commander, nDeathValue);

    // 10 dead and 5 lost give -15, or -14 if the leader was killed. A surviving commander keeps at
    // least 1 soldier, a killed one may go down to 0.
    const int nChange = -(m_nDead + m_nLost) + (m_bLeaderKilled ? 1 : 0);
    const int nMinimum = m_bLeaderKilled ? 0 : 1;
    commander.SetSoldierCount(std::max(commander.GetSoldierCount() + nChange, nMinimum));
    if (commander.m_nUnitType == MOUNTED_UNIT_TYPE)
        commander.m_nMountedSoldiers = std::max(commander.m_nMountedSoldiers + nChange, nMinimum);
}

void CArmyBattleResults::SumDivisions(double dFactor, int nBonus)
{
    // A negative bonus weighs a quarter more, cut toward zero: -10 becomes -12.
    if (nBonus < 0) nBonus = int(std::trunc(nBonus * 1.25));
    m_nBonus = nBonus;
    for (int i = 0; i < DIVISION_COUNT; ++i) {
        const CDivisionBattleResults* pDivision = m_pDivisions[i].get();
        if (!pDivision) continue;
        if (i == 0) {
            m_pLeader = pDivision->m_pLeader;
            if (pDivision->m_bLeaderKilled) m_bLeaderKilled = true;
        }
        m_nDead += pDivision->m_nDead;
        m_nLost += pDivision->m_nLost;
        m_nReturned += pDivision->m_nReturned;
        m_nScore += pDivision->m_nScore;
    }
    // The bonus is added before scaling: a score of 1000 with a bonus of 200 and a factor of 1.5
    // gives 1800.
    m_nScore = int(std::trunc((double(m_nScore) + m_nBonus) * dFactor));
    if (!m_pLeader) return;
    // The leader's battle rating is his leadership byte.
    const int nChange = m_nScore > 0 ? (m_nScore / 5000) * 3 : (m_nScore / 500) * 3;
    // The change moves in steps of 3, one for each full 5000 of a positive score but one for each
    // full 500 of a negative one: 12000 gives +6, and -1200 gives -6 as well.
    m_pLeader->m_nLeadership = int8_t(std::clamp(m_pLeader->m_nLeadership + nChange, 1, 99));
}

void CArmyBattleResults::ApplyToPersons(int nDeathValue)
{
    for (const auto& pDivision : m_pDivisions) {
        if (!pDivision) continue;
        pDivision->ApplyToPersons(nDeathValue);
        // The division's reward is complete only after its own ApplyToPersons, so it is added here
        // and not in SumDivisions.
        m_Reward.Add(pDivision->m_Reward);
    }
    if (m_bLeaderKilled && m_pLeader) RESULTS_MarkFallen(*m_pLeader, nDeathValue);
}

void CArmyBattleResults::Reset()
{
    m_Reward.Reset();
    // SumDivisions adds to the totals it finds, so they have to be zero before another battle is
    // summed.
    m_nRewardExtra = m_nDead = m_nLost = m_nReturned = m_nScore = m_nRouted = 0;
    for (auto& pDivision : m_pDivisions) pDivision.reset();
    m_nBonus = m_nFlag = m_nDivisionCount = 0;
    std::fill(std::begin(m_nCarried), std::end(m_nCarried), 0);
}
