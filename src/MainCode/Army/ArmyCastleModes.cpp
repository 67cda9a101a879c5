// CArmy: the castle battle's modes: the besieger meets the enemy in its own half, charges the structures (claiming
// each for the call), concentrates once on a chosen one and pushes the rest on; the garrison posts its divisions at
// the threatened structures, then the quiet ones, then the oriented positions near them, and sends the rest out.
#include "MainCode/Army/Army.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Units/DivList.h"
#include "MainCode/Units/Division.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Claims last for one call: both castle modes wipe this mark from the structures before they hand
// out tasks.
constexpr unsigned CLAIMED = TERRAIN_MARK;
constexpr int PLAN_ATTACK_MARK = 0x4000;
constexpr int ORDER_MOVE_NEAR = 1;
constexpr int ORDER_MOVE = 2;
constexpr int ORDER_STAND = 128;
constexpr double FIT_STRENGTH = 0.35;

// The lists of one call; kept between calls so that they allocate nothing once warm.
struct SCastleScratch {
    // The garrison reuses the manned and empty lists for its threatened and quiet structures.
    CTerrainList all, manned, empty;
    CDivList candidates, leaving, order;
};

// Every call returns the same object with its lists emptied, so a second call wipes what an
// earlier caller still holds. Take it once at the start of a mode and pass it on.
SCastleScratch& Scratch()
{
    static SCastleScratch scratch;
    scratch.all.Clear();
    scratch.manned.Clear();
    scratch.empty.Clear();
    scratch.candidates.Clear();
    scratch.leaving.Clear();
    scratch.order.Clear();
    return scratch;
}

int Distance(const CPt2i& a, const CPt2i& b) { return MATH_GetPointDistance(a, b); }

// The rounded distance to the approach point of the list's nearest structure within the radius, else the default.
int ScoreToNearest(const CTerrainList& structures, const CPt2i& from, int nRadius, int nDefault)
{
    CTerrain* pNearest = structures.FindNearestOfKindWithin(from, nRadius, 0);
    return pNearest != nullptr ? Distance(from, pNearest->GetDefencePoint()) : nDefault;
}

// Null means that no candidate was found, and the callers test for it.
CDivision* ClosestCandidate(const CDivList& candidates, const CPt2i& point)
{
    return candidates.FindClosestInArc(point, true, true, 10000, -1, 360, COrientation());
}

// The candidates that took a task in a step leave the list once the step is over.
void RemoveLeaving(SCastleScratch& scratch)
{
    // The steps walk the candidates while they hand out tasks, so they gather the takers in a
    // second list and the removal waits until the walk has ended. Clearing that list lets the next
    // step start empty.
    scratch.candidates.RemoveAll(scratch.leaving);
    scratch.leaving.Clear();
}

} // namespace

const CTerrainList* CArmy::GetCastleStructures() const
{
    return m_pBattlefield != nullptr ? &m_pBattlefield->GetCategoryList(TERRAIN_LIST_GATES) : nullptr;
}

// The steps run from the most pressing task to the least, and a division that gets a task leaves
// the candidates, so each later step draws on what is left. The order of the steps is therefore
// the order of priority.
void CArmy::RunSiegeAttack()
{
    const CTerrainList* pStructures = GetCastleStructures();
    if (pStructures == nullptr) return;
    SCastleScratch& s = Scratch();
    for (CTerrain* pStructure : *pStructures) {
        if (!pStructure->IsStanding()) continue;
        pStructure->m_nFlags &= ~CLAIMED;
        s.all.Add(pStructure);
        (pStructure->m_nOwnUnitsNear > 0 ? s.manned : s.empty).Add(pStructure);
    }
    // Needs the manned list complete, since the candidates are scored by their distance to it.
    CollectSiegeCandidates(s.candidates, s.manned);
    if (s.candidates.GetCount() > 0) MeetEnemyInOwnHalf(s.candidates, s.leaving);
    RemoveLeaving(s);
    // The remembered structure is not owned: one no longer among the battlefield's structures is forgotten.
    if (m_pSiegeTarget != nullptr && !pStructures->Contains(m_pSiegeTarget)) m_pSiegeTarget = nullptr;
    // v is the number of charges allowed, shared by both charge passes; n is how many divisions go
    // to the remembered structure in this call.
    int v = 0;
    int n = 0;
    if (m_nTemperament >= 3) {
        v = 7;
        if (m_pSiegeTarget == nullptr) {
            const CRect r = m_nTemperament == 3 ? GetSectorRect(0, 1, 5, 11) : GetSectorRect(4, 5, 5, 11);
            // n is above zero only in a call that begins without a remembered structure, which is
            // why the concentration is not repeated while that structure stays remembered. The
            // cast cuts off the fraction: 7 candidates give 2.1, so 2 go, and 3 candidates give
            // 0.9, so none go.
            n = static_cast<int>(s.candidates.GetCount() * 0.3);
            m_pSiegeTarget = s.all.FindNearestOfKindWithin(r.GetCenter(), 20000, 0);
        }
    } else if (m_nTemperament == 2) {
        v = 5;
    } else {
        v = MATH_RandInt(4, 6, RAND_STREAM_MAIN);
    }
    ChargeStructures(s.all, s.candidates, v, 2000);
    ConcentrateOnSiegeTarget(s.candidates, n);
    // Spends what the first pass left of v; the -1 lifts the distance limit, so far-off structures
    // count too.
    ChargeStructures(s.empty, s.candidates, v, -1);
    // Whoever is still free heads for an objective; without one the division gets no order here.
    for (CDivision* pCandidate : s.candidates) {
        const CPt2i objective = GetEnemyObjectivePoint(pCandidate->GetPosition());
        if (objective != PT2I_NONE)
            OrderDivisionMove(pCandidate, ORDER_MOVE, objective, PLAN_ATTACK_MARK, 0, false, 500, 50);
    }
}

void CArmy::CollectSiegeCandidates(CDivList& candidates, const CTerrainList& manned)
{
    for (const auto& pOwned : m_Divisions) {
        CDivision& division = *pOwned;
        // Any one of three bits keeps a division out: 0x4000 (the attack mark), 0x100 or 0x1. The
        // garrison tests 0x100 as well.
        if ((division.m_nPlanFlags & 0x4101) != 0) continue;
        if (division.m_pAssignedStructure != nullptr && division.m_pAssignedStructure->IsStanding()) continue;
        // Early in the battle only a few divisions at a time join the siege.
        if (m_nAITick < 10 && MATH_RandInt(1, 100, RAND_STREAM_MAIN) > 15) continue;
        // These tests come after the random draw. Moving them above it would change how many
        // numbers are taken from the main stream, and with them every later draw.
        if (division.m_bRouted || division.GetStrength(false) < FIT_STRENGTH) continue;
        // The score must be set before the insertion, which sorts by it. With no manned structure
        // within 3000 it is 20000, beyond any score found inside that radius.
        division.m_nTargetScore = ScoreToNearest(manned, division.GetPosition(), 3000, 20000);
        candidates.InsertByTargetScore(&division);
    }
}

void CArmy::MeetEnemyInOwnHalf(const CDivList& candidates, CDivList& leaving)
{
    CDivision* pEnemy = FindEnemyDivisionInRect(m_rcZone[1], false, true);
    if (pEnemy == nullptr) return;
    const CPt2i e = pEnemy->GetPosition();
    const CPt2i anchor = GetAnchorPoint(e);
    // The enemy's distance to the anchor sets the reach: at 900, candidates less than 1800 from
    // the anchor may be sent.
    const int dA = Distance(e, anchor);
    const double sE = pEnemy->GetCombatValue(true, true);
    const double f = GetGeneralTraitFactor();
    // The sum is tested before a candidate's value is added, so the last one sent may overshoot.
    // With f = 0.5 and sE = 100, sending stops once the sum is above 200; with f = 1.5, once it is
    // above 100. If sE is 0 the first candidate within reach still goes.
    double sum = 0.0;
    for (CDivision* pCandidate : candidates) {
        // Enough strength sent: (f + 0.5) x sum / sE above 2, written without the division (sE may be 0).
        if ((f + 0.5) * sum > 2.0 * sE || Distance(pCandidate->GetPosition(), anchor) >= 2 * dA) continue;
        sum += pCandidate->GetCombatValue(true, true);
        const int d = Distance(pCandidate->GetPosition(), e);
        // From 1200 on the division marches to the enemy's position; nearer, it is ordered against
        // the enemy itself, with code 1 for a fresh low type still more than 500 away and code 2
        // otherwise.
        if (d >= 1200) OrderDivisionMove(pCandidate, ORDER_STAND, e, PLAN_ATTACK_MARK, -2, false, 300, 50);
        else OrderDivisionAgainst(pCandidate, pEnemy, pCandidate->IsLowTypeAndFresh() && d > 500 ? 1 : 2);
        leaving.Add(pCandidate);
    }
}

// Gives each standing structure at most one division, in list order, until v or the candidates run
// out. v is a reference, so the caller sees what remains; a negative nMaxScore means no distance
// limit.
void CArmy::ChargeStructures(const CTerrainList& structures, CDivList& candidates, int& v, int nMaxScore)
{
    for (CTerrain* pStructure : structures) {
        if (candidates.GetCount() == 0 || v <= 0) return;
        if (!pStructure->IsStanding()) continue;
        CDivision* pCandidate = ClosestCandidate(candidates, pStructure->GetPosition());
        if (pCandidate == nullptr) continue;
        if (nMaxScore >= 0) {
            pCandidate->m_nTargetScore = Distance(pStructure->GetDefencePoint(), pCandidate->GetPosition());
            // A closest candidate that is too far off passes the structure over without using up a
            // charge, and stays available for the next one.
            if (pCandidate->m_nTargetScore >= nMaxScore) continue;
        }
        pStructure->m_nFlags |= CLAIMED;
        OrderDivisionCharge(pCandidate, pStructure, 2);
        --v;
        // Removing at once is possible here because the loop walks the structures, not the
        // candidates.
        candidates.Remove(pCandidate);
    }
}

// Sends up to n divisions, the closest first, all at the same structure; running out of candidates
// ends it early.
void CArmy::ConcentrateOnSiegeTarget(CDivList& candidates, int n)
{
    while (m_pSiegeTarget != nullptr && m_pSiegeTarget->IsStanding() && n > 0) {
        CDivision* pCandidate = ClosestCandidate(candidates, m_pSiegeTarget->GetPosition());
        if (pCandidate == nullptr) return;
        m_pSiegeTarget->m_nFlags |= CLAIMED;
        OrderDivisionCharge(pCandidate, m_pSiegeTarget, 2);
        candidates.Remove(pCandidate);
        --n;
    }
}

void CArmy::RunSiegeDefence()
{
    const CTerrainList* pStructures = GetCastleStructures();
    if (!m_bEngaged || pStructures == nullptr) return;
    SCastleScratch& s = Scratch();
    CTerrainList& threatened = s.manned;
    CTerrainList& quiet = s.empty;
    for (CTerrain* pStructure : *pStructures) {
        // Cleared before the standing test, so fallen structures lose their old claim too.
        pStructure->m_nFlags &= ~CLAIMED;
        // A structure fallen 50 updates ago is a post again (its rubble).
        if (!pStructure->IsStanding() && pStructure->m_nDestroyedFrames < 50) continue;
        (pStructure->m_nOtherUnitsNear > 0 ? threatened : quiet).Add(pStructure);
    }
    const int nT = threatened.GetCount();
    const int nQ = quiet.GetCount();
    for (const auto& pOwned : m_Divisions) {
        CDivision& division = *pOwned;
        if (division.m_bRouted || division.GetStrength(false) < FIT_STRENGTH || (division.m_nPlanFlags & 0x100) != 0)
            continue;
        division.m_nTargetScore = ScoreToNearest(threatened, division.GetPosition(), 700, 5000);
        s.candidates.InsertByTargetScore(&division);
    }
    // k counts the posts given and is not reset between the passes, so each limit is compared with
    // the total so far.
    int k = 0;
    PostAtNearStructures(threatened, s.candidates, s.leaving, k, nT);
    RemoveLeaving(s);
    PostWithinReach(threatened, s.candidates, s.leaving, k, nT + nQ, 1500);
    RemoveLeaving(s);
    // The loop removes and reinserts candidates, so it walks a copy. The reinsertion is needed
    // because the new scores, measured to the quiet structures, change the order.
    s.order.AppendAll(s.candidates);
    for (CDivision* pCandidate : s.order) {
        pCandidate->m_nTargetScore = ScoreToNearest(quiet, pCandidate->GetPosition(), 700, 5000);
        s.candidates.Remove(pCandidate);
        s.candidates.InsertByTargetScore(pCandidate);
    }
    PostAtNearStructures(quiet, s.candidates, s.leaving, k, nQ);
    RemoveLeaving(s);
    PostWithinReach(quiet, s.candidates, s.leaving, k, nT + nQ, 500);
    RemoveLeaving(s);
    PostAtOrientedPositions(s.candidates, s.leaving);
    RemoveLeaving(s);
    if (s.candidates.GetCount() > 0) SendOutGarrison(s.candidates);
}

// The division goes on the leaving list, not out of the candidates, since both callers are walking
// those.
void CArmy::PostAt(CDivision& division, CTerrain& structure, CDivList& leaving, int& k)
{
    structure.m_nFlags |= CLAIMED;
    ++k;
    OrderDivisionEngage(&division, &structure, ORDER_STAND);
    leaving.Add(&division);
}

void CArmy::PostAtNearStructures(const CTerrainList& structures, const CDivList& candidates, CDivList& leaving, int& k,
                                 int nLimit)
{
    for (CDivision* pCandidate : candidates) {
        if (k >= nLimit) return;
        if (CTerrain* pStructure = structures.FindNearestOfKindWithin(pCandidate->GetPosition(), 250, CLAIMED))
            PostAt(*pCandidate, *pStructure, leaving, k);
    }
}

// A division takes the first suitable structure in list order, not the nearest. The distance runs
// to the defence point, and one exactly at nReach still counts.
void CArmy::PostWithinReach(const CTerrainList& structures, const CDivList& candidates, CDivList& leaving, int& k,
                            int nLimit, int nReach)
{
    for (CDivision* pCandidate : candidates) {
        if (k >= nLimit) return;
        for (CTerrain* pStructure : structures) {
            if (pStructure->HasFlag(CLAIMED | TERRAIN_GATE_HELD) ||
                Distance(pStructure->GetDefencePoint(), pCandidate->GetPosition()) > nReach)
                continue;
            PostAt(*pCandidate, *pStructure, leaving, k);
            break;
        }
    }
}

void CArmy::PostAtOrientedPositions(const CDivList& candidates, CDivList& leaving)
{
    const CTerrainList& positions = m_pBattlefield->GetCategoryList(TERRAIN_LIST_OBSTACLES);
    for (CDivision* pCandidate : candidates) {
        CTerrain* pPosition = positions.FindNearestWithFlags(pCandidate->GetPosition(), 500, CLAIMED | 0x4);
        if (pPosition == nullptr || !pPosition->m_bPlaced) continue;
        pPosition->m_nFlags |= CLAIMED;
        const COrientation orientation = pPosition->GetOrientation();
        CPt2i back;
        // A step of 30 along the position's orientation, subtracted below from the defence point
        // to set the division's place.
        back.SetFromOrientation(orientation, 30, true);
        COrientation relative;
        relative.SetAngle(m_Facing.GetAngle() - orientation.GetAngle());
        // Turns the angle between the army's facing and the position's into eighths of a circle:
        // 90 gives 2, while 350 gives 7.78, rounds to 8 and wraps to 0.
        const int nCode = MATH_Round(relative.GetAngle() / 45.0) % 8;
        MoveDivisionRelativeToEnemy(pCandidate, 3, pPosition->GetDefencePoint() - back, 5, nCode, ORDER_STAND, false);
        leaving.Add(pCandidate);
    }
}

void CArmy::SendOutGarrison(const CDivList& candidates)
{
    const double f = GetGeneralTraitFactor();
    const int u = candidates.CountUnits(true, true);
    // A larger trait factor lowers the threshold: f = 1 gives 0.25, f = 2 gives 0.2.
    if (IsForwardAreaStronger(1.0 / (f + 3.0), u)) {
        for (CDivision* pCandidate : candidates) {
            const CPt2i objective = GetEnemyObjectivePoint(pCandidate->GetPosition());
            if (objective != PT2I_NONE)
                OrderDivisionMove(pCandidate, ORDER_MOVE_NEAR, objective, PLAN_ATTACK_MARK, 0, false, 500, 50);
        }
        return;
    }
    // Looked up once, so all remaining divisions turn on the same enemy.
    CDivision* pEnemy = FindStrongestEnemyDivisionAtStructure(true, true);
    for (CDivision* pCandidate : candidates) {
        if (pEnemy == nullptr) {
            // 300 back from the division (x toward the enemy).
            const CPt2i point = pCandidate->GetPosition() + GetFacingRelativeOffset(0, -300);
            AttackWithDivisionRelativeToEnemy(pCandidate, 1, point, 300, 450, 500, 0, ORDER_MOVE, false);
            continue;
        }
        const int d = Distance(pEnemy->GetPosition(), pCandidate->GetPosition());
        if (d >= 450)
            OrderDivisionMove(pCandidate, ORDER_STAND, pEnemy->GetPosition(), PLAN_ATTACK_MARK, -2, false, 100, 50);
        else OrderDivisionAgainst(pCandidate, pEnemy, pCandidate->IsLowTypeAndFresh() && d > 200 ? 1 : 2);
    }
}

void CArmy::RunCastleModeAI()
{
    // Situations 2 and 4096 take precedence over the AI mode; past them, a mode other than 3 or 4
    // gives no orders here.
    if (m_nSituation == 2) {
        RunMode1AI();
        return;
    }
    if (m_nSituation == 4096) {
        EngageNearestEnemies();
        return;
    }
    if (m_nAIMode == 4) RunSiegeAttack();
    else if (m_nAIMode == 3) RunSiegeDefence();
}
