// CArmy: the general's division: holding ground ahead of the flag or going for the enemy general in the
// formations of root 103, falling back to the flag when pressed, its threatened formation and the call for help.
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

constexpr int GUARD_ROOT_ID = 103;
constexpr int HUNT_EARLIEST_FRAME = 3600;
constexpr int FLAG_REACH = 2400;
constexpr int FLAG_NEAR = 500;
constexpr int HELP_RADIUS = 800;
constexpr int THREATENED_FORMATION = 11;

} // namespace

// Works on division 0 and does nothing when it is missing or routed. The movement order is settled
// first, then the threatened formation, and the call for help comes last because it reads and
// changes the flags set just before it.
void CArmy::GuardGeneralDivision()
{
    CDivision* pGeneral = GetDivisionById(0);
    if (pGeneral == nullptr || pGeneral->m_bRouted) return;
    CDivision& g = *pGeneral;
    const bool bGuardRoot = m_pArmyFormationList != nullptr && m_pFormation != nullptr &&
                            m_pArmyFormationList->GetRootId(m_pFormation) == GUARD_ROOT_ID && !m_Player.IsHuman();
    if (bGuardRoot) LeadGeneralDivision(g);
    else FallBackToFlag(g);
    if (IsGeneralDivisionThreatened()) {
        g.ChangeFormation(false, false, THREATENED_FORMATION);
        m_bGeneralThreatened = true;
        // The marker shows only until help has been called; m_bHelpCalled keeps later passes from
        // raising it again while the threat lasts.
        if (!g.m_bHelpCalled) g.m_bThreatMarker = true;
    } else {
        m_bGeneralThreatened = false;
        g.m_bHelpCalled = false;
        g.m_bThreatMarker = false;
    }
    CallHelpToFlag(g);
}

// A temperament of 2 or less holds ground toward the flag; a higher one goes for the enemy
// general, but only once the army is engaged and the earliest frame has passed.
void CArmy::LeadGeneralDivision(CDivision& g)
{
    if (m_nTemperament <= 2) {
        const CPt2i flag = GetFlagPosition(PT2I_NONE, false);
        const int d = MATH_GetPointDistance(m_ptOrigin, flag);
        // The distances grow with the flag's own distance from the origin: at 1000 they are 1000,
        // 1500 and 1700.
        AttackWithDivisionRelativeToEnemy(&g, 3, flag, d, d + 500, d + 700, 0, 2, true);
        return;
    }
    if (!m_bEngaged || B3D_GetFrameCounter() <= HUNT_EARLIEST_FRAME) return;
    const CUnit* pEnemyGeneral = GetEnemyGeneralUnit(true);
    const CDivision* pTarget = pEnemyGeneral != nullptr ? pEnemyGeneral->m_pDivision : nullptr;
    if (pTarget == nullptr || pTarget->m_nSpecialState != -1 || !pTarget->m_bActive || pTarget->m_bRouted) return;
    OrderDivisionAgainst(&g, pTarget, 1);
    // RunMode0AI takes situation 2 as a reason to end the opening.
    m_nSituation = 2;
}

void CArmy::FallBackToFlag(CDivision& g)
{
    if (!m_bHasFlags || g.GetType() == 512) return;
    // One of the three signs of pressure is enough to fall back.
    if (!g.IsThreatenedNearFront() && !g.IsThreatenedInContact() && !g.HasMoreEnemiesThan(1)) return;
    const CPt2i flag = GetFlagPosition(g.GetPosition(), true);
    // A flag at exactly FLAG_REACH still counts as within reach.
    if (flag == PT2I_NONE || MATH_SquaredDistance(flag, g.GetPosition()) > 1LL * FLAG_REACH * FLAG_REACH) return;
    OrderDivisionMove(&g, g.m_nClass == 0 ? 128 : 512, flag, 0x100, g.GetFacing().GetCompass8(), false, 50, 0);
}

void CArmy::CallHelpToFlag(CDivision& g)
{
    if (m_pFlag[0] == nullptr ||
        MATH_SquaredDistance(g.GetPosition(), m_pFlag[0]->GetPosition()) >= 1LL * FLAG_NEAR * FLAG_NEAR)
        return;
    // Once the pressure is off the call is forgotten, so a later crisis can call help again.
    if (!g.HasMoreEnemiesThan(5) && !g.m_bHardPressed) {
        g.m_bHelpCalled = false;
        return;
    }
    if (g.m_bHelpCalled) return;
    g.m_bThreatMarker = false;
    const CPt2i flag = GetFlagPosition(PT2I_NONE, false);
    CDivision* pHelper = FindNearestReadyDivision(flag, HELP_RADIUS);
    // m_bHelpCalled is still false here, so the search is repeated on the next pass until a helper
    // is found.
    if (pHelper == nullptr) return;
    OrderDivisionMove(pHelper, 2, flag, 8, -2, true, 50, 0);
    g.m_bHelpCalled = true;
}
