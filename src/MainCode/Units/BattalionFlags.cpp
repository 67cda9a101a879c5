// CBattalion: sending its nearest units against the enemy flags that stand close to it.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/Order.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"

namespace {

// Looks through the enemy armies for standing flags within 600 of the battalion and sends up to
// three of its nearest free units at each. TakeEnemyFlags finds the flags and SendAgainstFlag
// picks the units, with IsGoingForFlag counting those already on their way, so that repeated
// passes don't pile more units onto the same flag.
constexpr int ORDER_TAKE_FLAG = 14;
constexpr int FLAG_SIGHT = 600;
constexpr long long FLAG_REACH_SQUARED = 100 * 100;
constexpr int FLAG_TAKERS = 3;

bool IsFallen(const CFlag& flag)
{
    return flag.GetTargetState() == 3 || flag.GetTargetState() == 4;
}

} // namespace

// Reads m_pArmy without a test, so it relies on TakeEnemyFlags having returned early when there is
// no army.
bool CBattalion::IsGoingForFlag(const CUnit& unit, const CFlag& flag) const
{
    if (unit.m_Action.m_pTarget == &flag) return true;
    // A unit taking a flag strikes the enemy flag nearest its action point.
    return unit.m_Action.m_nType == ORDER_TAKE_FLAG &&
           m_pArmy->FindNearestEnemyFlag(unit.m_Action.m_ptPosition, false) == &flag;
}

void CBattalion::TakeEnemyFlags()
{
    if (m_pArmy == nullptr) return;
    for (int k = 0; k < 4; ++k) {
        const CArmy* pEnemy = m_pArmy->m_apArmies[k];
        // The relation is asked by army slot, and an empty slot or the battalion's own army is
        // skipped before its flags are read.
        if (m_pArmy->GetRelation(k) != CArmy::RELATION_ENEMY || pEnemy == nullptr || pEnemy == m_pArmy) continue;
        for (CFlag* pFlag : pEnemy->m_pFlag)
            if (pFlag != nullptr && !IsFallen(*pFlag) &&
                MATH_IsWithinDistance(pFlag->GetPosition(), m_ptPosition, FLAG_SIGHT))
                SendAgainstFlag(*pFlag);
    }
}

void CBattalion::SendAgainstFlag(CFlag& flag)
{
    const CPt2i at = flag.GetPosition();
    int nNeeded = FLAG_TAKERS;
    // The three nearest free units within reach, nearest first; a later unit must be strictly nearer.
    CUnit* apChosen[FLAG_TAKERS] = {};
    long long anSquared[FLAG_TAKERS] = {};
    int nChosen = 0;
    for (CUnit* pUnit : m_Units) {
        // Tested before all else, so a unit already on its way lowers the need and is never picked
        // a second time.
        if (IsGoingForFlag(*pUnit, flag)) {
            --nNeeded;
            continue;
        }
        if (pUnit->m_bRouted || pUnit->m_bEngaged || !pUnit->m_bActive) continue;
        const long long nSquared = MATH_SquaredDistance(pUnit->GetPosition(), at);
        if (nSquared >= FLAG_REACH_SQUARED) continue;
        // With three picks held, a unit no nearer than the farthest is dropped; a nearer one takes
        // that last place and moves up. Squares 400, 900, 2500 and a new 625 become 400, 625, 900.
        if (nChosen == FLAG_TAKERS && nSquared >= anSquared[FLAG_TAKERS - 1]) continue;
        int i = nChosen < FLAG_TAKERS ? nChosen++ : FLAG_TAKERS - 1;
        for (; i > 0 && anSquared[i - 1] > nSquared; --i) {
            apChosen[i] = apChosen[i - 1];
            anSquared[i] = anSquared[i - 1];
        }
        apChosen[i] = pUnit;
        anSquared[i] = nSquared;
    }
    // The need is final only after the whole list is read, hence the second limit. One unit under
    // way leaves two to send, and three or more leave none.
    for (int i = 0; i < nChosen && i < nNeeded; ++i) {
        const COrientation facing = MATH_GetOrientation(apChosen[i]->GetPosition(), at);
        GiveOrderToUnit(*apChosen[i], new COrder(ORDER_TAKE_FLAG, at, -1, facing), false, 0);
    }
}
