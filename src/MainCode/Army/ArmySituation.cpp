// CArmy: the situation code the army chooses from its sectors, and the plan roles it hands its divisions.
#include <algorithm>
#include <array>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Division.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// A condition on the enemy's defence before the low flank (L), the centre (C) and the high flank (H).
enum ECondition { ANY, L_OVER_HC, H_OVER_LC, C_OVER_HL, H_OVER_C, C_OVER_H, C_OVER_L, L_OVER_H, H_OVER_L, L_OVER_C };

// One rule of a cell. GetGroupSizes returns a, c and b, in that order, as its SGroupSizes once the
// condition holds.
struct SGroupRule {
    ECondition eCondition;
    int a, c, b;
};

// The rules of one cell: the first that holds applies; the last is ANY.
using SGroupCell = std::array<SGroupRule, 3>;

// The same ANY rule fills all three places, so a cell has a fixed length and the lookup needs no
// count of its rules.
constexpr SGroupCell One(int a, int c, int b) { return {{{ANY, a, c, b}, {ANY, a, c, b}, {ANY, a, c, b}}}; }
constexpr SGroupCell Two(ECondition e, int a1, int c1, int b1, int a2, int c2, int b2)
{
    return {{{e, a1, c1, b1}, {ANY, a2, c2, b2}, {ANY, a2, c2, b2}}};
}
// The order of the conditions matters, since e2 is tried only after e1 has failed. H_OVER_C behind
// L_OVER_HC therefore means that the high flank outweighs the centre while the low flank is not
// strictly the strongest.
constexpr SGroupCell Three(ECondition e1, int a1, int c1, int b1, ECondition e2, int a2, int c2, int b2, int a3,
                           int c3, int b3)
{
    return {{{e1, a1, c1, b1}, {e2, a2, c2, b2}, {ANY, a3, c3, b3}}};
}

// Columns by situation code, rows by the divisions left for the front (1 to 11).
constexpr std::array<int, 6> GROUP_CODES = {64, 256, 128, 512, 4, 1024};
// Row n - 1 serves n divisions and each triple in it adds up to n, so a front is shared out with
// nobody left over; an edit has to keep that sum. With n = 6 and code 64, defences L 30, C 20, H
// 25 give 4, 1, 1. L 25, C 20, H 30 fails the first rule, passes H_OVER_C and gives 3, 1, 2.
constexpr SGroupCell GROUP_TABLE[11][6] = {
    {One(1, 0, 0), One(1, 0, 0), One(0, 0, 1), One(0, 0, 1), One(0, 1, 0),
     Three(L_OVER_HC, 1, 0, 0, H_OVER_C, 0, 0, 1, 0, 1, 0)},
    {One(2, 0, 0), One(1, 1, 0), One(0, 0, 2), One(0, 1, 1), One(0, 2, 0), Two(L_OVER_H, 1, 1, 0, 0, 1, 1)},
    {Two(C_OVER_H, 2, 1, 0, 2, 0, 1), Two(C_OVER_H, 2, 1, 0, 2, 0, 1), Two(C_OVER_L, 0, 1, 2, 1, 0, 2),
     Two(C_OVER_H, 0, 1, 2, 0, 2, 1), Two(L_OVER_H, 1, 2, 0, 0, 2, 1), One(1, 1, 1)},
    {One(2, 1, 1), One(2, 1, 1), One(1, 1, 2), One(1, 1, 2), One(1, 2, 1),
     Three(L_OVER_HC, 2, 1, 1, H_OVER_C, 1, 1, 2, 1, 2, 1)},
    {One(3, 1, 1), One(3, 1, 1), One(1, 1, 3), One(1, 1, 3), One(1, 3, 1), Two(L_OVER_H, 2, 2, 1, 1, 2, 2)},
    {Three(L_OVER_HC, 4, 1, 1, H_OVER_C, 3, 1, 2, 3, 2, 1), Two(L_OVER_HC, 4, 1, 1, 3, 2, 1),
     Three(H_OVER_LC, 1, 1, 4, L_OVER_C, 2, 1, 3, 1, 2, 3), Two(L_OVER_HC, 1, 1, 4, 1, 2, 3),
     Three(C_OVER_HL, 1, 4, 1, H_OVER_L, 1, 3, 2, 2, 3, 1), One(2, 2, 2)},
    {Two(H_OVER_C, 4, 1, 2, 4, 2, 1), One(4, 2, 1), Two(L_OVER_C, 2, 1, 4, 1, 2, 4), One(1, 2, 4),
     Two(H_OVER_L, 1, 4, 2, 2, 4, 1), Three(L_OVER_HC, 3, 2, 2, H_OVER_C, 2, 2, 3, 2, 3, 2)},
    {One(4, 2, 2), One(4, 2, 2), One(2, 2, 4), One(2, 2, 4), One(2, 4, 2), Two(L_OVER_H, 3, 3, 2, 2, 3, 3)},
    {One(5, 2, 2), Two(L_OVER_HC, 5, 2, 2, 4, 3, 2), One(2, 2, 5), Two(L_OVER_HC, 2, 2, 5, 2, 3, 4), One(2, 5, 2),
     One(3, 3, 3)},
    {Three(L_OVER_HC, 6, 2, 2, H_OVER_C, 5, 2, 3, 5, 3, 2), Two(L_OVER_HC, 6, 2, 2, 5, 3, 2),
     Three(H_OVER_LC, 2, 2, 6, L_OVER_C, 3, 2, 5, 2, 3, 5), Two(L_OVER_HC, 2, 2, 6, 2, 3, 5),
     Three(C_OVER_HL, 2, 6, 2, H_OVER_L, 2, 5, 3, 3, 5, 2), Three(L_OVER_HC, 4, 3, 3, H_OVER_C, 3, 3, 4, 3, 4, 3)},
    {Two(H_OVER_C, 6, 2, 3, 6, 3, 2), One(6, 3, 2), Two(L_OVER_C, 3, 2, 6, 2, 3, 6), One(2, 3, 6),
     Two(H_OVER_L, 2, 6, 3, 3, 6, 2), Two(L_OVER_H, 4, 4, 3, 3, 4, 4)},
};

// The comparisons are strict, so equal defences satisfy none of them and the cell falls through to
// its next rule, in the end to ANY.
bool Holds(ECondition e, int L, int C, int H)
{
    switch (e) {
    case ANY: return true;
    case L_OVER_HC: return L > H && L > C;
    case H_OVER_LC: return H > L && H > C;
    case C_OVER_HL: return C > H && C > L;
    case H_OVER_C: return H > C;
    case C_OVER_H: return C > H;
    case C_OVER_L: return C > L;
    case L_OVER_H: return L > H;
    case H_OVER_L: return H > L;
    case L_OVER_C: return L > C;
    }
    return false;
}

// These codes send ApplySituation down the path that shares out a front. All but 2 have a column
// in GROUP_CODES; GetGroupSizes works out 2 by arithmetic. A new attack code needs an entry here
// and a column there.
bool IsAttackCode(int nCode)
{
    return nCode == 2 || nCode == 4 || nCode == 64 || nCode == 128 || nCode == 256 || nCode == 512 || nCode == 1024;
}

// Codes 4 to 512 are shifted up by 10 bits (64 becomes 0x10000), 1024 and 2048 by 19. Codes 1, 2
// and 4096 have no second code and leave the current one standing.
int SecondCodeOf(int nCode, int nCurrent)
{
    switch (nCode) {
    case 4: return 0x1000;
    case 8: return 0x2000;
    case 16: return 0x4000;
    case 32: return 0x8000;
    case 64: return 0x10000;
    case 128: return 0x20000;
    case 256: return 0x40000;
    case 512: return 0x80000;
    case 1024: return 0x20000000;
    case 2048: return 0x40000000;
    default: return nCurrent;
    }
}

// Own and enemy strength of a block of sectors, each + 2.
struct SBlock {
    double dOwn;
    double dEnemy;
};

// Both band and column limits are inclusive. The sums start at 2 so that an empty block still
// divides: it gives 2 / (2 + 2), an even share, instead of 0 / 0.
SBlock SumBlock(const CArmy& army, int nBandFrom, int nBandTo, int nColumnFrom, int nColumnTo)
{
    long long nOwn = 2;
    long long nEnemy = 2;
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = nColumnFrom; c <= nColumnTo; ++c) {
            const size_t i = static_cast<size_t>(b * CArmy::SECTOR_COLUMNS + c);
            nOwn += army.m_nSectorOwnAttack[i] + army.m_nSectorOwnDefence[i];
            nEnemy += army.m_nSectorEnemyAttack[i] + army.m_nSectorEnemyDefence[i];
        }
    return {static_cast<double>(nOwn), static_cast<double>(nEnemy)};
}

int SumEnemyDefence(const CArmy& army, int nBandFrom, int nBandTo)
{
    int nSum = 0;
    for (int b = nBandFrom; b <= nBandTo; ++b)
        for (int c = 0; c < CArmy::SECTOR_COLUMNS; ++c)
            nSum += army.m_nSectorEnemyDefence[static_cast<size_t>(b * CArmy::SECTOR_COLUMNS + c)];
    return nSum;
}

} // namespace

// Splits n front divisions by the enemy defence before each part. Code 2 spreads them evenly and
// the other attack codes look the split up in GROUP_TABLE.
CArmy::SGroupSizes CArmy::GetGroupSizes(int nCode, int n, int L, int C, int H)
{
    SGroupSizes sizes;
    if (nCode == 2) {
        const int q = n / 3;
        sizes = {q, q, q};
        // One division over goes to the strongest defence: the centre only if it is strictly above
        // both flanks, otherwise the stronger flank, with a tie going low. Two over leave out the
        // weakest part instead. With n = 8 and L 10, C 5, H 7 the centre is weakest, so the result
        // is 3, 2, 3.
        if (n % 3 == 1) {
            if (C > H && C > L) ++sizes.nCentre;
            else if (H > L) ++sizes.nHigh;
            else ++sizes.nLow;
        } else if (n % 3 == 2) {
            if (C < H && C < L) ++sizes.nLow, ++sizes.nHigh;
            else if (H >= L) ++sizes.nCentre, ++sizes.nHigh;
            else ++sizes.nLow, ++sizes.nCentre;
        }
        return sizes;
    }
    const auto column = std::find(GROUP_CODES.begin(), GROUP_CODES.end(), nCode);
    // A code without a column, or a count outside the table's rows, returns before the lookup; the
    // index n - 1 relies on this check.
    if (n < 1 || n > 11 || column == GROUP_CODES.end()) return sizes;
    for (const SGroupRule& rule : GROUP_TABLE[n - 1][column - GROUP_CODES.begin()])
        if (Holds(rule.eCondition, L, C, H)) return {rule.a, rule.c, rule.b};
    return sizes;
}

// The number of front divisions kept out of the groups. ApplySituation passes the size of the
// front before anyone is taken out, and attack codes only.
int CArmy::GetHoldBackCount(int nCode, int n) const
{
    if (m_bDefender || m_nAIMode == 0 || m_nAIMode == 3) return 0;
    if (m_nAIMode == 2 || m_nAIMode == 4) return n >= 4 ? 2 : n == 3 ? 1 : 0;
    if (m_nAIMode != 1) return 0;
    // The mask covers the bits 2 to 512, so among the attack codes only 1024 leaves s false. In
    // mode 1 the code 1024 holds back more: five divisions give 2 for it, but 1 for code 64.
    const bool s = (nCode & 0x3FE) != 0;
    const bool bBusy = HasBusyReserve();
    if (n == 0) return 0;
    if (n == 1) return s ? 0 : 1;
    if (n == 2) return bBusy ? 1 : s ? 0 : 1;
    if (n >= 5 && !s) return 2;
    if (n == 10) return bBusy ? 2 : 1;
    if (n == 11) return 2;
    return 1;
}

// Counts any number above 11, so also 18 and 19, which neither of the reserve collectors takes.
// The states -2, -1 and 0x7fffffff do not count, but 0 does.
bool CArmy::HasBusyReserve() const
{
    return std::any_of(m_Divisions.begin(), m_Divisions.end(), [](const auto& p) {
        return p->m_nNumber > 11 && p->m_nSpecialState != -2 && p->m_nSpecialState != -1 &&
               p->m_nSpecialState != 0x7fffffff;
    });
}

// Appends to the list without clearing it, which lets ChooseSituation gather reserves and line in
// one list. The list gets plain pointers while the army's own list keeps the divisions.
void CArmy::CollectLineDivisions(CDivList& list, bool bStandingOnly, bool bWithSlots7And11, bool bWithDivision0) const
{
    for (const auto& p : m_Divisions) {
        const int n = p->m_nNumber;
        if (n < 0 || n > 11 || (!bWithSlots7And11 && (n == 7 || n == 11)) || (!bWithDivision0 && n == 0)) continue;
        if (bStandingOnly && (p->m_bRouted || !p->m_bInPlay)) continue;
        list.Add(p.get());
    }
}

// The two state filters work together: bNotHeldOnly drops states below -1, and a false bAnyState
// drops states of 1 and more, so with both in force just -1 and 0 remain.
void CArmy::CollectReservesIn(int nFrom, int nTo, CDivList& list, bool bStandingOnly, bool bNotHeldOnly,
                              bool bAnyState) const
{
    for (const auto& p : m_Divisions) {
        if (p->m_nNumber < nFrom || p->m_nNumber > nTo) continue;
        if (bStandingOnly && (p->m_bRouted || !p->m_bInPlay)) continue;
        if (bNotHeldOnly && p->m_nSpecialState < -1) continue;
        if (!bAnyState && p->m_nSpecialState >= 1) continue;
        list.Add(p.get());
    }
}

void CArmy::CollectReserveDivisions(CDivList& list, bool bStandingOnly, bool bNotHeldOnly, bool bAnyState) const
{
    CollectReservesIn(12, 17, list, bStandingOnly, bNotHeldOnly, bAnyState);
}

void CArmy::CollectRearReserveDivisions(CDivList& list, bool bStandingOnly, bool bNotHeldOnly, bool bAnyState) const
{
    CollectReservesIn(20, 24, list, bStandingOnly, bNotHeldOnly, bAnyState);
}

// Under roots 133 and 134 the code stays 1024 up to frame 3600 in any case, and from there up to
// frame 7200 as long as the army is not engaged.
int CArmy::ChooseSituationForRoot()
{
    const int nFrame = B3D_GetFrameCounter();
    if ((m_nRootFormationId == 133 || m_nRootFormationId == 134) && (!m_bEngaged || nFrame <= 3600) && nFrame <= 7200)
        return 1024;
    return ChooseSituation();
}

// Chooses a code, hands out the roles for it and only then stores it. The choice reads
// m_nSituation as the previous code, in KeepToCourse, and so does the test for a change below;
// storing the new code earlier would defeat both.
void CArmy::UpdateSituation()
{
    int nCode = 1;
    if (m_nAIMode == 0 || m_nAIMode == 2) nCode = ChooseSituationForRoot();
    else if (m_nAIMode == 1 || m_nAIMode == 3 || m_nAIMode == 4) nCode = ChooseSituation();
    else LOG_Write(LOG_LEVEL_WARNING, "CArmy::UpdateSituation() - unknown AI mode %d\n", m_nAIMode);
    // Only a change to 2 or 4096 abandons the plan; staying in the same code does not abandon it
    // again.
    if ((m_nAIMode == 3 || m_nAIMode == 4) && (nCode == 2 || nCode == 4096) && nCode != m_nSituation) AbandonPlan();
    ApplySituation(nCode);
    m_bSituationSet = 1;
    m_nSituation = nCode;
    m_nSituation2 = SecondCodeOf(nCode, m_nSituation2);
}

// Turns the code into plan flags. 4096 gives all divisions the same flag, routed ones included; a
// code outside the attack set goes by number and position; an attack code builds a front, holds
// some back and shares out the rest.
void CArmy::ApplySituation(int nCode)
{
    if (nCode == 4096) {
        for (const auto& p : m_Divisions) p->m_nPlanFlags = 0x8;
        return;
    }
    if (!IsAttackCode(nCode)) {
        ApplyNonAttackRoles();
        return;
    }
    CDivList front;
    for (const auto& p : m_Divisions) {
        CDivision& division = *p;
        // Routed divisions keep the flags they had and do not count toward the front.
        if (division.m_bRouted) continue;
        if (division.m_nNumber > 11) division.m_nPlanFlags = 0x808;
        else if (division.m_nNumber == 0) division.m_nPlanFlags = 0x100;
        else if (division.GetRemainingStrength(false) < 0.35) division.m_nPlanFlags = 0x200;
        else {
            division.m_bActionDone = true;
            front.Add(&division);
        }
    }
    // Two bands each for low flank, centre and high flank. The added 1 is the same for all three
    // and so does not change which is greater.
    const int L = SumEnemyDefence(*this, 0, 1) + 1;
    const int H = SumEnemyDefence(*this, 4, 5) + 1;
    const int C = SumEnemyDefence(*this, 2, 3) + 1;
    const CPt2i rear = m_rcZone[0].GetCenter();
    // No division within reach of the rear's centre and none of 7 and 11: no more are held back.
    for (int k = GetHoldBackCount(nCode, front.GetCount()); k > 0 && front.GetCount() > 0; --k) {
        CDivision* pHeld = front.TakeOutPreferred(rear);
        if (pHeld == nullptr) break;
        pHeld->m_nPlanFlags = 0x101;
    }
    // The sizes come from the count after the hold-back, so they fit the divisions still in the
    // list. In mode 1 with code 64, six divisions lose one and the remaining five split 3, 1, 1.
    const SGroupSizes sizes = GetGroupSizes(nCode, front.GetCount(), L, C, H);
    HandOutGroups(front, sizes);
}

// Empties the front from the greatest coordinate downward, one group after another, so each group
// is a run of neighbours. Facing east with 3 low, 1 centre and 1 high, the division with the
// greatest y gets 0x40, the next 0x80 and the last three 0x20.
void CArmy::HandOutGroups(CDivList& front, const SGroupSizes& sizes) const
{
    // Only an army facing close to east or west lines its groups up along y; only one facing close to east or
    // north finds its high flank at the greatest coordinate.
    const bool bEast = m_Facing.IsSameDirection(COrientation(4, 1));
    const bool bWest = m_Facing.IsSameDirection(COrientation(4, 3));
    const bool bAlongY = bEast || bWest;
    const bool bHighFirst = bEast || m_Facing.IsSameDirection(COrientation(4, 0));
    const auto give = [&](int nCount, int nBit) {
        for (int i = 0; i < nCount; ++i) {
            CDivision* p = bAlongY ? front.TakeOutGreatestY() : front.TakeOutGreatestX();
            if (p == nullptr) return;
            // The old flags are replaced except for 0x1000, which survives the new role.
            p->m_nPlanFlags = nBit | (p->m_nPlanFlags & 0x1000);
        }
    };
    give(bHighFirst ? sizes.nHigh : sizes.nLow, bHighFirst ? 0x40 : 0x20);
    give(sizes.nCentre, 0x80);
    give(bHighFirst ? sizes.nLow : sizes.nHigh, bHighFirst ? 0x20 : 0x40);
}

// The number is tested before the position, so reserves, 7, 11 and 0 get their fixed roles
// wherever they stand. The others combine the group bit used by HandOutGroups with 0x8: 0x20
// becomes 0x28. A division outside the three areas keeps its old flags.
void CArmy::ApplyNonAttackRoles()
{
    const CRect low = GetSectorRect(0, 1, 0, 7);
    const CRect centre = GetSectorRect(2, 3, 2, 7);
    const CRect high = GetSectorRect(4, 5, 2, 7);
    for (const auto& p : m_Divisions) {
        CDivision& division = *p;
        division.m_bActionDone = true;
        const int n = division.m_nNumber;
        const CPt2i at = division.GetPosition();
        if (n > 11) division.m_nPlanFlags = 0x808;
        else if (n == 7 || n == 11) division.m_nPlanFlags = 0x1;
        else if (n == 0) division.m_nPlanFlags = 0x100;
        else if (low.Contains(at)) division.m_nPlanFlags = 0x28;
        else if (centre.Contains(at)) division.m_nPlanFlags = 0x88;
        else if (high.Contains(at)) division.m_nPlanFlags = 0x48;
    }
}

// Weighs own against enemy strength per block, biases the result toward the previous code, then
// either holds back with a code set by temperament or lets ChooseAttack pick one.
int CArmy::ChooseSituation()
{
    if (GetEnemyDivisionCount() <= 0 && m_nDivisionCount > 0) return 4096;
    const bool bPlanRoot = m_nRootFormationId == 133 || m_nRootFormationId == 134;
    if (m_nAILevel < 1 && m_nAIMode != 3 && m_nAIMode != 4 && !bPlanRoot) return 2;
    // The limit is drawn anew on each call, between 2880 and 5400 frames, so within that span the
    // same frame may count as late in one call and not in the next.
    const bool bLate = B3D_GetFrameCounter() > MATH_RandInt(8, 15, RAND_STREAM_MAIN) * 360;
    SBlock far = SumBlock(*this, 0, SECTOR_BANDS - 1, 10, 11);
    if (m_nReserveUnitsOutside > 500 && m_nAILevel > 1) far.dOwn += static_cast<int>(0.8 * m_nReserveUnitsOutside);
    const double g = GetGeneralTraitFactor();
    const double t = g + 0.5;
    // The general's factor scales the share: with g = 0.5, t is 1 and equal strengths give 0.5. A
    // higher g can lift a share above 1.
    const auto share = [t](const SBlock& block) { return t * block.dOwn / (block.dOwn + block.dEnemy); };
    SSituationShares r;
    r.dLow = share(SumBlock(*this, 0, 1, 0, SECTOR_COLUMNS - 1));
    r.dCentre = share(SumBlock(*this, 2, 3, 0, SECTOR_COLUMNS - 1));
    r.dHigh = share(SumBlock(*this, 4, 5, 0, SECTOR_COLUMNS - 1));
    const double rRear = share(SumBlock(*this, 0, SECTOR_BANDS - 1, 0, 1));
    const double rFar = share(far);
    const bool bObjective = HasEnemyObjectiveInField();
    // With both end blocks at 0.5 the terms 0.2 and -0.2 cancel and x is just m_fOwnShare;
    // stronger ends raise it.
    r.x = 0.2 * (rFar + rRear) + static_cast<double>(m_fOwnShare) - 0.2;
    KeepToCourse(r);
    const bool bAttack = bLate || (rFar > 0.5 && rRear > 0.75);
    const int p = m_pGeneral != nullptr ? static_cast<int>(g * 100.0 * 0.2) : 0;
    double dThreshold = 0.6;
    // When the forward area proves stronger, the threshold falls to -0.15, so that even a poor x
    // goes on to ChooseAttack. A greater g makes the factor passed here smaller.
    if (m_nAILevel >= 3 && !HasBusyReserve()) {
        CDivList counted;
        CollectRearReserveDivisions(counted, true, true, true);
        CollectLineDivisions(counted, false, true, true);
        if (IsForwardAreaStronger(1.0 / (g + 0.25), counted.CountUnits(true, true))) dThreshold = -0.15;
    }
    // The draw comes last and is skipped when the earlier tests fail, so moving it changes how
    // many numbers are taken from the main stream. With g = 0.5, p is 10 and a draw of 1 to 9
    // attacks despite a low x; without a general p is 0 and no draw does.
    if (r.x <= dThreshold && !bAttack && MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= p) {
        if ((m_nAILevel >= 3 && !HasBusyReserve()) || m_bDefender) return 1024;
        switch (m_nTemperament) {
        case 1: return 2;
        case 2: return 4;
        case 3: return 512;
        case 4: return 256;
        default: return 1024;
        }
    }
    return ChooseAttack(r, bObjective);
}

// Biases the shares toward the previous code so that small shifts in strength do not flip the
// plan. After code 4, a low share of 0.7 sinks to 0.56 and a centre of 0.55 rises to 0.66, which
// leads ChooseAttack past its flank test to 4 again.
void CArmy::KeepToCourse(SSituationShares& r) const
{
    switch (m_nSituation) {
    case 2:
    case 4096: r.x *= 1.2; break;
    case 4:
        if (r.dLow > 0.6) r.dLow *= 0.8;
        if (r.dHigh > 0.6) r.dHigh *= 0.8;
        if (r.dCentre < 0.6) r.dCentre *= 1.2;
        if (r.x < 0.5) r.x *= 1.2;
        break;
    case 64:
    case 128:
        // Draws x toward the middle, since ChooseAttack returns 64 or 128 for a strong flank only
        // while x is at most 0.6: 0.7 becomes 0.56.
        if (r.x < 0.5) r.x *= 1.2;
        else if (r.x > 0.6) r.x *= 0.8;
        (m_nSituation == 64 ? r.dLow : r.dHigh) *= 1.2;
        break;
    case 256:
    case 512:
        if (r.x < 0.6) r.x *= 1.2;
        (m_nSituation == 256 ? r.dLow : r.dHigh) *= 1.2;
        break;
    case 1024: r.x *= 0.8; break;
    case 1: break;
    default: LOG_Write(LOG_LEVEL_WARNING, "CArmy::ChooseSituation() - unknown situation %d\n", m_nSituation); break;
    }
    // This applies on top of the bias above, and a defender's factor takes the place of the
    // root's.
    if (m_bDefender) r.x *= 0.8;
    else if (m_nRootFormationId == 133) r.x *= 0.7;
    else if (m_nRootFormationId == 134) r.x *= 0.5;
}

// The tests run from the boldest code down. A flank above 0.6 gives the stronger codes 256 or 512
// if x is also above 0.6, otherwise 64 or 128. Equal flanks go to the high side, as the comparison
// is strict.
int CArmy::ChooseAttack(const SSituationShares& r, bool bObjective)
{
    if (!bObjective) return 4096;
    if (r.x > 0.85) return 2;
    if (r.dLow > 0.6 || r.dHigh > 0.6) {
        if (r.x > 0.6) return r.dLow > r.dHigh ? 256 : 512;
        return r.dLow > r.dHigh ? 64 : 128;
    }
    if (r.dCentre > 0.6) return 4;
    return r.dLow > r.dHigh ? 64 : 128;
}
