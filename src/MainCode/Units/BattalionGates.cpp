// CBattalion: the assault on closed gates near the battalion: up to three units to the gate's attack points.
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Pt2iList.h"

namespace {

// Sends up to three units against each closed gate near the battalion while its action type allows
// an assault. AssaultGates chooses the gates, and AssaultGate sorts the attack points by distance
// from the battalion, picks the units closest to the first point and gives each of them a point of
// its own as far as there are enough.
constexpr int GATE_ATTACK_ORDER = 16;
constexpr int ASSAULTERS = 3;
constexpr long long GATE_NEAR_SQUARED = 800LL * 800;
constexpr int GATE_POINTS_REACH = 1000;
constexpr long long AT_POINT_SQUARED = 100LL * 100;
// Action types in which a battalion assaults gates.
constexpr int ASSAULT_ACTIONS[] = {2, 4, 8, 16, 256, 512, 1024, 2048, 8192, 0x4000, 0x10000, 0x20000};

bool IsAssaultAction(int nType)
{
    for (int n : ASSAULT_ACTIONS)
        if (n == nType)
            return true;
    return false;
}

// A gate being destroyed, destroyed or open is left alone.
bool IsClosedGate(const CTerrain& gate)
{
    return gate.GetTargetState() != 3 && gate.GetTargetState() != 4 && gate.GetCurrentState() != 1;
}

} // namespace

bool CBattalion::AssaultGates()
{
    // A castle's garrison never assaults gates.
    if (m_pBattlefield == nullptr || (m_pArmy && m_pArmy->m_bCastleGarrison))
        return false;
    bool bSent = false;
    for (CTerrain* pGate : m_pBattlefield->GetCategoryList(TERRAIN_LIST_GATES)) {
        if (!IsClosedGate(*pGate) || !IsAssaultAction(m_Action.m_nType))
            continue;
        // The call stands before bSent on purpose: the other way round, || would skip every gate
        // after the first success.
        bSent = AssaultGate(*pGate) || bSent;
    }
    return bSent;
}

bool CBattalion::AssaultGate(const CTerrain& gate)
{
    const CPt2i at = m_ptPosition;
    CPt2i nearest = gate.GetNearestAttackPoint(at);
    // The nearest attack point must exist and lie less than 800 from the battalion.
    if (nearest == PT2I_NONE || MATH_SquaredDistance(nearest, at) >= GATE_NEAR_SQUARED)
        return false;
    CPt2iList sorted;
    sorted.AddSortedByDistance(gate.m_AttackPoints, at, GATE_POINTS_REACH);
    if (!sorted.empty())
        nearest = sorted.Front();
    CPt2i targets[ASSAULTERS];
    // When the points run out, the remaining places fall back on the nearest one: points A and B
    // give the targets A, B, A.
    for (CPt2i& target : targets)
        target = sorted.empty() ? nearest : sorted.PopFront();

    int nNeeded = ASSAULTERS;
    // The three picks nearest to the point; a nearer one pushes the farther ones down, ties keep the earlier.
    CUnit* apPicks[ASSAULTERS] = {};
    long long anSquared[ASSAULTERS] = {};
    int nPicks = 0;
    const int nMode = (m_nFlags & 0x10) != 0 ? 2 : 1;
    for (CUnit* pUnit : m_Units) {
        if (pUnit->m_Action.m_nType == GATE_ATTACK_ORDER && pUnit->m_Action.m_ptPosition == nearest) {
            --nNeeded;
            continue;
        }
        const long long nSquared = MATH_SquaredDistance(pUnit->GetPosition(), nearest);
        // The cheap tests and the 100 distance come first, so the line to the point is checked
        // only for units that could be picked.
        if (pUnit->m_bRouted || pUnit->m_bBeingRemoved || nSquared >= AT_POINT_SQUARED ||
            m_pBattlefield->IsLineBlocked(pUnit->GetPosition(), nearest, nMode, true))
            continue;
        if (nPicks == ASSAULTERS && anSquared[ASSAULTERS - 1] <= nSquared)
            continue;
        // A full list gives up its farthest pick, and the loop then moves the new unit up past
        // those farther away than it.
        int i = nPicks < ASSAULTERS ? nPicks++ : ASSAULTERS - 1;
        for (; i > 0 && anSquared[i - 1] > nSquared; --i) {
            apPicks[i] = apPicks[i - 1];
            anSquared[i] = anSquared[i - 1];
        }
        apPicks[i] = pUnit;
        anSquared[i] = nSquared;
    }
    bool bSent = false;
    // Picks and targets pair up by rank, so the closest unit gets the first point. If nNeeded has
    // dropped to zero or below, nobody is sent and the result is false.
    for (int i = 0; i < nNeeded && i < nPicks; ++i) {
        const COrientation facing = MATH_GetOrientation(apPicks[i]->GetPosition(), nearest);
        GiveOrderToUnit(*apPicks[i], new COrder(GATE_ATTACK_ORDER, targets[i], -1, facing), false, 0);
        bSent = true;
    }
    return bSent;
}
