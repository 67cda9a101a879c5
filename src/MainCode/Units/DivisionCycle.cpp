// CDivision's cycle: its position every frame, its decisions in its slot, its own orders, rout and rally.
#include "MainCode/Units/Division.h"

#include <cstdlib>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/DivFormation.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// The commander's values that the situation check reads.
struct SCommanderValues {
    int nT4 = 0;        // fourth trait: steadiness
    int nV1 = 0;        // the ability table's int value: lowers the nerve threshold
    int nV2 = 0;        // the ability table's first attribute: a steadier commander resists the retreat event
    int nBonus = 0;     // the ability table's second attribute: the rally's morale bonus per 20
    bool bBonusFlag = false;
    int nP = 0;         // loyalty: only a commander below 80 may take his division off the field
};

// Without a commander the zero defaults stay: no rally, since the flag is false, while loyalty 0
// passes the "below 80" test and steadiness 0 fails to hold against nearly every roll.
SCommanderValues ReadCommander(const CPerson* pCommander)
{
    SCommanderValues v;
    if (pCommander == nullptr) return v;
    v.nT4 = pCommander->m_nSteadiness;
    v.nV1 = pCommander->m_Abilities.m_nAttributeInt;
    v.nV2 = pCommander->m_Abilities.m_nAttribute1;
    v.nBonus = pCommander->m_Abilities.m_nAttribute2;
    v.bBonusFlag = (pCommander->m_nTraitFlags & 0x10) != 0;
    v.nP = pCommander->m_nLoyalty;
    return v;
}

int DivisionCycleRandMain(int nLow, int nHigh)
{
    return MATH_RandInt(nLow, nHigh, RAND_STREAM_MAIN);
}

// Compares on the circle, for angles within 0 to 360: 355 against 0 differs by 355, which becomes
// 5 and counts as near. The tolerance is half of a 22.5 degree compass step.
bool DivisionCycleIsNear(float fAngle, float fTarget)
{
    float d = std::abs(fAngle - fTarget);
    if (d > 180.0f) d = 360.0f - d;
    return d <= 11.25f;
}

} // namespace

void CDivision::Action()
{
    Action(B3D_GetFrameCounter());
}

// The position and markers are refreshed on each call, also for a routed division or one outside
// its turn. The rest runs once in 12 frames, in the slot given by half the number: divisions 4 and
// 5 both act when the frame count modulo 12 is 2. A negative number, or one of 24 and above, gets
// no turn.
void CDivision::Action(int nFrame)
{
    m_ptPosition = ComputePosition();
    RefreshMarkers();
    if (m_nNumber < 0 || nFrame % 12 != m_nNumber / 2) return;
    if (m_bRouted) return;
    // -1 is the normal state. A value of 0 or more is the frame before which the division does
    // nothing, and EnterBattle then resets it to -1. -2 lies below every frame count from 0 up, so
    // it passes the wait test at once and leads to Retreat.
    if (m_nSpecialState != -1) {
        if (nFrame < m_nSpecialState) return;
        if (m_nSpecialState == -2) Retreat();
        else EnterBattle();
    }
    UpdateStatus();
    // Both cooldowns count turns, not frames, so a value of 10 lasts about 120 frames.
    if (m_nLongFormationCooldown > 0) --m_nLongFormationCooldown;
    if (m_nFormationCooldown > 0) --m_nFormationCooldown;
    CheckSituation();
    // The counter climbs from 0 to 4 and is then reset, so the threat level is renewed on every
    // fifth turn. CheckClassTactics may therefore work with a level that is some turns old.
    if (m_nCycleCounter >= 4) {
        UpdateThreatLevel();
        m_nCycleCounter = 0;
    } else {
        ++m_nCycleCounter;
    }
    CheckLegDone();
}

// Works backwards from the plan: the action's point minus the average distance by which the
// battalions are still off their slots. Two battalions lagging 100 and 40 on x put the division 70
// short of the point. Before the first action there is no point and the old position stays.
CPt2i CDivision::ComputePosition() const
{
    if (m_Action.m_ptPosition == PT2I_NONE) return m_ptPosition;
    // c counts the battalions that are in the field, not lost and not idle, and r those among them
    // that are out of play. While c and r differ, somebody is still on the move in play and the
    // loop below skips the out-of-play ones. When they are equal, also at 0, those are let in.
    int c = 0, r = 0;
    for (const CBattalion* p : m_Battalions)
        if (p->m_bIsStillInTheBattlefield && !p->m_bAllUnitsLost && !p->m_bIdle) {
            ++c;
            if (p->m_bOutOfPlay) ++r;
        }
    const CDivFormation* pSlots = m_Action.m_pFormation;
    long long sx = 0, sy = 0;
    int k = 0;
    const CBattalion* pOnly = nullptr;
    for (const CBattalion* p : m_Battalions) {
        if (!p->m_bIsStillInTheBattlefield || !p->m_bHasActiveUnits) continue;
        if (c != r && (p->m_bOutOfPlay || p->m_bAllUnitsLost)) continue;
        CPt2i slot = m_Action.m_ptPosition;
        if (pSlots != nullptr && p->m_nBattalionNo >= 0 && p->m_nBattalionNo < MAX_BATTALIONS) {
            const auto fScale = static_cast<float>(GetSlotScale());
            slot = slot + pSlots->GetSlotOffset(p->m_nBattalionNo, m_Action.m_Facing, fScale);
        }
        const CPt2i d = slot - p->GetPosition();
        // An offset of up to 15 on both axes, or an idle battalion, adds nothing to the sums but
        // still raises k. Battalions in place thus pull the result towards the action's point.
        if (!p->m_bIdle && (std::abs(d.x) > 15 || std::abs(d.y) > 15)) {
            sx += d.x;
            sy += d.y;
        }
        ++k;
        pOnly = p;
    }
    // A lone battalion is the division, so its real position is used instead of the slot estimate.
    if (k == 1) return pOnly->GetPosition();
    if (k >= 2)
        return CPt2i(m_Action.m_ptPosition.x - static_cast<int>(sx / k),
                     m_Action.m_ptPosition.y - static_cast<int>(sy / k));
    // Reached only when no battalion qualified above: the plain mean of those in play, or the old
    // position if there are none, which also avoids dividing by zero.
    long long mx = 0, my = 0;
    int n = 0;
    for (const CBattalion* p : m_Battalions)
        if (!p->m_bOutOfPlay) {
            mx += p->GetPosition().x;
            my += p->GetPosition().y;
            ++n;
        }
    return n > 0 ? CPt2i(static_cast<int>(mx / n), static_cast<int>(my / n)) : m_ptPosition;
}

double CDivision::GetEngagement() const
{
    double dSum = 0.0;
    long long nWeights = 0;
    for (const CBattalion* p : m_Battalions) {
        if (p->m_bOutOfPlay || p->m_nBattalionNo < 0 || p->m_nBattalionNo > 2) continue;
        dSum += p->GetFightingShare() * p->m_nUnitsInPlay;
        nWeights += p->m_nUnitsInPlay;
    }
    return nWeights > 0 ? dSum / static_cast<double>(nWeights) : 0.0;
}

// Has to run before CheckSituation, which reads the morale renewed here and is held back by
// m_bHandsOff.
void CDivision::UpdateStatus()
{
    // Without an army hold-off the hands-off flag is dropped on every turn, so the flag set by
    // CounterAttack or Withdraw lasts until the next turn. Regroup sets the hold-off to 300, which
    // keeps the flag for 300 turns and clears it on the one after.
    if (m_nArmyHoldOff < 1) {
        m_bHandsOff = false;
        m_nPlanFlags &= ~0x4000;
    } else {
        --m_nArmyHoldOff;
    }
    if (m_nOrderPopupTimer > 0) --m_nOrderPopupTimer;
    if (m_nPlanTimer < 1) m_nPlanFlags &= ~0x1000;
    else --m_nPlanTimer;
    m_nHitPoints = GetWeightedHitPoints();
    m_nMorale = GetWeightedMorale();
    m_nFatigue = GetWeightedFatigue();
    m_dMoraleFactor = GetWeightedMoraleFactor();
    const CBattalion* pFirst = m_Battalions.FindByNumber(0, false, true);
    const CUnit* pLeader = pFirst != nullptr ? pFirst->GetLeaderUnit(false, true, false) : nullptr;
    bool bAny = false;
    for (CBattalion* p : m_Battalions) {
        if (!p->m_bHasActiveUnits) continue;
        bAny = true;
        // Battalions feel the morale around them only while battalion 0 has an active leader unit.
        if (pLeader != nullptr && pLeader->m_bActive) p->ApplyMoraleOfSurroundings();
    }
    m_bActive = bAny;
    m_bEngaged = GetEngagement() > 0.3;
    if (!m_bRouted && m_pCommander != nullptr && m_pCommander->m_bAlive && m_pCommander->IsAdult() &&
        m_pCommander->IsActive())
        m_pCommander->AdjustBattleCounter(-20);
}

// The tests run from gravest to mildest: rout or rally, regroup, counterattack, the budgeted
// special orders, support, class tactics. A branch that retreats or regroups returns at once, so
// that no later test puts another order on top of it.
void CDivision::CheckSituation()
{
    if (m_bRouted || m_bRegrouping) return;
    // ContactStep leaves -1 in the counter after a withdrawal. From then on the delay falls by one
    // each turn, and contact is counted again from 0 once it drops below zero: a delay of 3 is
    // used up on the fourth turn.
    if (m_nContactCounter < 0 && --m_nWithdrawalDelay < 0) m_nContactCounter = 0;
    // A division under the order 256 given by Retreat makes no further decisions.
    if (GetOrderType() == 256) return;
    const double f = GetCommandFactor();
    const double s = GetStrength(false);
    const int m = m_nMorale;
    const SCommanderValues v = ReadCommander(m_pCommander);
    const CBattalion* pFirst = m_Battalions.FindByNumber(0, false, true);
    const CUnit* pLeader = pFirst != nullptr ? pFirst->GetLeaderUnit(false, true, false) : nullptr;
    CArmy* pArmy = m_pArmy;
    // A higher command factor lowers the strength limit: at 1.5 it is 0.2 instead of 0.3. Morale
    // below 1200 opens the rout check whatever the strength.
    if (s < 0.3 / f || m < 1200) {
        // The upper bound of the morale roll falls with steadiness: 1500 at 0, 1200 at 60, 1000 at
        // 100. A lower bound makes it harder for the roll to exceed the morale.
        const int g = pLeader != nullptr ? 1500 - 5 * v.nT4 : 1200;
        // All three rolls must go against the division, and with 300 or more hit points the first
        // one cannot. A later roll is drawn only if the earlier one passed, so reordering them
        // changes how many numbers are taken from the main random stream.
        if (m_nHitPoints < DivisionCycleRandMain(0, 300) && m < DivisionCycleRandMain(0, g) && DivisionCycleRandMain(1, 100) <= 30) {
            // A rally takes the place of the rout once per division and costs one point of the
            // army's budget. m_bSpecialOrderUsed is shared with the special retreat and regroup
            // further down, so a rallied division gets neither of them.
            const bool bRally = pArmy != nullptr && pArmy->m_bHuman && m_nNumber != 0 && pArmy->m_nRallyBudget > 0 &&
                                !m_bSpecialOrderUsed && pLeader != nullptr && v.bBonusFlag;
            if (!bRally) {
                Retreat();
                return;
            }
            if (pArmy->m_bLocalHuman) pArmy->AddPopupMessage(15, m_pCommander);
            // After the bonus the checks go on, but with m as it was read before the rally.
            AdjustMorale(v.nBonus * 20);
            m_bSpecialOrderUsed = true;
            --pArmy->m_nRallyBudget;
        }
    }
    const int nOwn = pArmy != nullptr ? pArmy->m_nDivisionCount : 0;
    const int nEnemy = pArmy != nullptr ? pArmy->GetEnemyDivisionCount() : 0;
    const int t = GetOrderType();
    // An ability value of 15 and a factor of 1 put the strength limit at 0.7. The army must have
    // less than one and a half times the enemy's divisions: 5 against 4 passes (10 < 12), 6
    // against 4 does not. The roll ends at 1500, so morale of 1000 or more never leads to a
    // regroup here.
    if (s < (85 - v.nV1) * 0.01 / f && 2 * nOwn < 3 * nEnemy && t != 1 && t != 64 && t != 128 &&
        m + 500 < DivisionCycleRandMain(0, 1500)) {
        Regroup(nullptr);
        return;
    }
    // There is no return here. CounterAttack raises m_bHandsOff, which ends this method before the
    // class tactics but still lets support be sent.
    if (m_pCounterAttackTarget != nullptr) {
        const CPt2i target = m_pCounterAttackTarget->GetPosition();
        CounterAttack(&target);
    }
    if (!m_bSpecialOrderUsed && m_nNumber != 0 && s < 0.7 && GetStrength(true) < 0.7 && pLeader != nullptr &&
        pArmy != nullptr && v.nT4 < DivisionCycleRandMain(0, 90)) {
        // k is the chance limit for both special orders and grows with weakness. Strength 0.5
        // gives 30, and an army strength ratio of 0.1 adds 15 to make 45.
        int k = -static_cast<int>(s * 100 - 80);
        if (pArmy->m_fStrengthRatio < 0.25f) k -= static_cast<int>(pArmy->m_fStrengthRatio * 100 - 25);
        // The retreat is tried before the regroup and needs both low loyalty and a lost resistance
        // roll; a first attribute of 80 or more always resists.
        if (v.nP < 80 && pArmy->m_nRetreatBudget > 0 && v.nV2 < DivisionCycleRandMain(1, 80) && DivisionCycleRandMain(1, 100) < k) {
            if (pArmy->m_bLocalHuman) pArmy->AddPopupMessage(13, m_pCommander);
            m_bSpecialOrderUsed = true;
            --pArmy->m_nRetreatBudget;
            Retreat();
            return;
        }
        if (pArmy->m_nRegroupBudget > 0 && DivisionCycleRandMain(1, 100) < k) {
            if (pArmy->m_bLocalHuman) pArmy->AddPopupMessage(12, m_pCommander);
            m_bSpecialOrderUsed = true;
            --pArmy->m_nRegroupBudget;
            AdjustMorale(-500);
            Regroup(nullptr);
            return;
        }
    }
    if (pArmy != nullptr) {
        const CPt2i objective = pArmy->GetEnemyObjectivePoint(m_ptPosition);
        if (objective != PT2I_NONE) {
            const int d = MATH_GetPointDistance(m_ptPosition, objective);
            // The gain shrinks on the way to the objective: 39 at a distance of 1999, 20 at 1000
            // and nothing below 50.
            if (d < 2000) AdjustMorale(d / 50);
        }
    }
    CheckSupport();
    if (m_bHandsOff) return;
    CheckClassTactics();
}

void CDivision::CheckSupport()
{
    const int n = m_Battalions.Count(true);
    if (n <= 1) return;
    int e = 0;
    for (const CBattalion* p : m_Battalions)
        if (!p->m_bOutOfPlay && p->m_bEngaged) ++e;
    // Integer division: with 2 or 3 battalions one engaged is enough, with 4 it takes two.
    if (e >= n / 2) {
        if (!m_bSupportSent) SendSupport();
    } else if (!m_bActionDone || (GetOrderType() & 0x1c0f) == 0) {
        m_bSupportSent = false;
    } else if (e > 0 && !m_bSupportSent) {
        SendSupport();
    }
}

// Counts the turns under threat in contact and withdraws when the count passes the limit, so a
// limit of 10 acts on the eleventh. Turns without a threat neither raise nor reset the count.
void CDivision::ContactStep(int nLimit, double dScale)
{
    if (!IsThreatenedInContact()) return;
    if (++m_nContactCounter > nLimit) {
        m_nContactCounter = -1;
        Withdraw(false, dScale);
        // Set after Withdraw because TakeOrder copies an order it is given into m_CurrentOrder.
        // With 512 here, the idle fallback has the division hold rather than go on with the
        // withdrawal.
        m_CurrentOrder.m_nType = 512;
    }
}

void CDivision::CheckClassTactics()
{
    const int t = GetOrderType();
    switch (m_nClass) {
    case 2:
    case 5:
    case 6:
        if (t == 8 && IsThreatenedInContact()) {
            // Too tired to fall back: the division gets order 512 at its own position instead.
            // Otherwise it withdraws with the reissue flag set, so TakeOrder gives the current
            // order again once the legs are used up.
            if (m_nFatigue > 2999) {
                if (m_pArmy != nullptr)
                    m_pArmy->GiveOrderToDivision(*this, new COrder(512, m_ptPosition, GetFormationId(), m_Facing), true,
                                                 true, false);
            } else {
                Withdraw(true, 1.5);
            }
        } else if (t == 1024) {
            ContactStep(60, 3.0);
        }
        break;
    case 0:
    case 1:
    case 3:
    case 4:
        if (t == 128 || t == 512) {
            if (IsThreatenedNearFront()) {
                // Formation 5 gives way to 11 as soon as there is a threat level, but 11 goes back
                // to 5 only when the level is 0 and the cooldown has run out.
                if (m_nClass == 3 || m_nClass == 4) ChangeFormation(false, true, -1);
            } else if (GetFormationId() == 5 && m_nThreatLevel > 0) {
                ChangeFormation(true, false, 11);
            } else if (GetFormationId() == 11 && m_nThreatLevel <= 0 && m_nFormationCooldown <= 0) {
                ChangeFormation(true, false, 5);
            }
        } else if (t == 1024) {
            ContactStep(10, 1.7);
        } else if (t == 2048 && IsThreatenedFarFront()) {
            CounterAttack(nullptr);
        }
        break;
    default: break;
    }
}

// Looks for a free battalion among 0 to 2 while others there are engaged, and sends it to the mean
// position of an engaged one. A missing battalion keeps share 0 and so counts as free, which is
// why the sender has to be checked for null.
void CDivision::SendSupport()
{
    double e[MAX_BATTALIONS] = {};
    CBattalion* b[MAX_BATTALIONS] = {};
    for (CBattalion* p : m_Battalions)
        if (!p->m_bOutOfPlay && p->m_nBattalionNo >= 0 && p->m_nBattalionNo < MAX_BATTALIONS) {
            b[p->m_nBattalionNo] = p;
            e[p->m_nBattalionNo] = p->GetFightingShare();
        }
    const auto Engaged = [&](int i) { return e[i] > 0.3; };
    const auto Free = [&](int i) { return e[i] < 0.3; };
    int nSender = -1;
    int nSupported = -1;
    bool bPattern = true;
    if (Engaged(0) && Engaged(1) && Free(2)) {
        nSender = 2;
        nSupported = b[0] != nullptr ? 0 : 1;
    } else if (Engaged(0) && Free(1) && Engaged(2)) {
        nSender = 1;
        nSupported = b[0] != nullptr ? 0 : 2;
    } else if (Free(0) && Engaged(1) && Engaged(2)) {
        nSender = 0;
        nSupported = b[1] != nullptr ? 1 : 2;
    } else if (Engaged(0) && Free(1) && Free(2)) {
        nSender = b[1] != nullptr ? 1 : 2;
        nSupported = 0;
    } else {
        bPattern = false;
    }
    // Returning here leaves m_bSupportSent unset, so the search is repeated on a later turn. When
    // no pattern fits, the flag is set below and the search rests until CheckSupport clears it.
    if (bPattern && b[nSender] == nullptr) return;
    if (bPattern && b[nSupported] != nullptr && m_pFormation != nullptr) {
        const CPt2i point = b[nSupported]->GetUnitsMeanPosition(false);
        const auto Send = [&](int i) {
            const CPt2i from = b[i]->GetUnitsMeanPosition(i == nSender);
            const COrder order(2, point, m_pFormation->m_SlotBattFormations[i], MATH_GetOrientation(from, point));
            GiveBattalionOrder(i, order, true, true, false, true);
        };
        Send(nSender);
        // Battalion 3 goes along to the same point only if it is of kind 2 and not fighting
        // itself.
        if (b[3] != nullptr && Free(3) && b[3]->m_nKind == 2) Send(3);
    }
    m_bSupportSent = true;
}

// Gives order 256 to a point 10000 behind the army's facing. m_bRouted is only tested, not set
// here. Clearing m_bReissue keeps TakeOrder from bringing the order back when it has run out.
void CDivision::Retreat()
{
    if (m_bRouted || m_pArmy == nullptr) return;
    CPt2i away;
    away.SetFromOrientation(m_pArmy->m_Facing.GetOpposite(), 10000.0, true);
    m_pArmy->GiveOrderToDivision(*this, new COrder(256, m_ptPosition + away, GetFormationId(), m_Facing), true, true,
                                 false);
    m_bReissue = false;
    m_bHandsOff = true;
}

// Does nothing if the division is already regrouping, routed, held off by the army or standing in
// one of its home areas.
void CDivision::Regroup(const CPt2i* pPoint)
{
    if (m_bRegrouping || m_bRouted || m_nArmyHoldOff >= 1 || m_pArmy == nullptr) return;
    if (m_pArmy->m_rcHomeAreas[0].Contains(m_ptPosition) || m_pArmy->m_rcHomeAreas[1].Contains(m_ptPosition)) return;
    CPt2i point;
    if (pPoint != nullptr) point = *pPoint;
    else if (!FindRegroupPoint(point)) return;
    const int nFormation = m_Action.m_pFormation != nullptr ? m_Action.m_pFormation->m_nId : GetFormationId();
    m_pArmy->GiveOrderToDivision(*this, new COrder(64, point, nFormation, m_Facing), true, true, false);
    m_bReissue = false;
    m_bHandsOff = true;
    m_nArmyHoldOff = 300;
    // While this is set CheckSituation returns at once. TakeOrder clears it when it has no legs or
    // orders left to carry out.
    m_bRegrouping = true;
}

// Compares the enemy units in a 400 by 400 square around the division with those in equal squares
// behind it. The four offsets point away from the army's facing: straight back 400 and 800, then
// two diagonals. A facing near none of 90, 270 and 0 is handled as 180.
bool CDivision::FindRegroupPoint(CPt2i& point) const
{
    if (m_pBattlefield == nullptr || m_pArmy == nullptr) return false;
    const float a = m_pArmy->m_Facing.GetAngle();
    CPt2i o[4];
    if (DivisionCycleIsNear(a, 90.0f)) o[0] = {-400, 0}, o[1] = {-800, 0}, o[2] = {-300, -300}, o[3] = {-300, 300};
    else if (DivisionCycleIsNear(a, 270.0f)) o[0] = {400, 0}, o[1] = {800, 0}, o[2] = {300, 300}, o[3] = {300, -300};
    else if (DivisionCycleIsNear(a, 0.0f)) o[0] = {0, 400}, o[1] = {0, 800}, o[2] = {-300, 300}, o[3] = {300, 300};
    else o[0] = {0, -400}, o[1] = {0, -800}, o[2] = {300, -300}, o[3] = {-300, -300};
    const CRect square(m_ptPosition.x - 200, m_ptPosition.y - 200, m_ptPosition.x + 200, m_ptPosition.y + 200);
    const auto Enemies = [&](const CPt2i& d, int* pOwn) {
        CUnitList own, others;
        m_pBattlefield->CollectUnitsInRect(square.Translated(d), pOwn != nullptr ? &own : nullptr, &others,
                                           m_pArmy->m_nSlot);
        if (pOwn != nullptr) *pOwn = own.GetSize();
        return others.GetSize();
    };
    int nOwn = 0;
    const int e = Enemies(CPt2i(0, 0), &nOwn);
    const int e1 = Enemies(o[0], nullptr);
    const int e2 = Enemies(o[1], nullptr);
    // Straight back is taken if it holds no more enemies than here, and the far square only if it
    // passes too: with 3 here, 2 near and 4 far, the division goes back 400. A diagonal must hold
    // strictly fewer. Staying needs fewer enemies than half the own units; otherwise there is no
    // regroup.
    CPt2i chosen;
    if (e1 <= e) chosen = e2 <= e ? o[1] : o[0];
    else if (Enemies(o[2], nullptr) < e) chosen = o[2];
    else if (Enemies(o[3], nullptr) < e) chosen = o[3];
    else if (e < nOwn / 2) chosen = CPt2i(0, 0);
    else return false;
    CRect inner = m_pBattlefield->GetBounds();
    inner.Deflate(100, 100);
    point = inner.ClampPoint(m_ptPosition + chosen);
    return true;
}

void CDivision::CounterAttack(const CPt2i* pPoint)
{
    if (m_bHandsOff || m_pArmy == nullptr) return;
    // Without a given point the attack goes to the third of the far front zone that holds the most
    // enemies.
    const CPt2i point = pPoint != nullptr ? *pPoint : GetFarFrontHotspot();
    m_pArmy->GiveOrderToDivision(*this, new COrder(2, point, GetFormationId(), m_Facing), true, true, false);
    m_bReissue = true;
    m_bHandsOff = true;
}

// The target is the centre of the zone projected to the rear. With a zone 600 deep and a scale of
// 1.5 it lies 600 * 1.5 * 1.1 = 990 behind. For armies facing 90 or 270 it is kept 450 from the
// field edge at their back.
void CDivision::Withdraw(bool bReissue, double dScale)
{
    if (m_pArmy == nullptr) return;
    CPt2i target = GetProjectedRect(180, dScale, true, CRect()).GetCenter();
    const float a = m_pArmy->m_Facing.GetAngle();
    if (DivisionCycleIsNear(a, 90.0f)) target.x = std::max(target.x, 450);
    else if (DivisionCycleIsNear(a, 270.0f) && m_pBattlefield != nullptr)
        target.x = std::min(target.x, m_pBattlefield->GetWidth() - 450);
    m_pArmy->GiveOrderToDivision(*this, new COrder(16, target, GetFormationId(), m_Facing), true, true, false);
    m_bReissue = bReissue;
    m_bHandsOff = true;
}

void CDivision::EnterBattle()
{
    m_nMorale = GetWeightedMorale();
    // Reset before any return, so that the division takes normal turns even if no message is due.
    m_nSpecialState = -1;
    if (m_pArmy == nullptr) return;
    CArmy* pLocal = nullptr;
    for (CArmy* pSide : m_pArmy->m_apArmies)
        if (pSide != nullptr && pSide->m_bLocalHuman) {
            pLocal = pSide;
            break;
        }
    const bool bFirstKind = (m_nNumber >= 12 && m_nNumber <= 14) || m_nNumber == 18;
    const bool bSecondKind = (m_nNumber >= 15 && m_nNumber <= 17) || m_nNumber == 19;
    if (pLocal == nullptr || (!bFirstKind && !bSecondKind)) return;
    if (pLocal == m_pArmy) pLocal->AddPopupMessage(bFirstKind ? 28 : 27, m_pCommander);
    else if (m_pArmy->GetRelation(pLocal->m_nSlot) == CArmy::RELATION_FRIEND)
        pLocal->AddPopupMessage(bFirstKind ? 35 : 34, m_pCommander);
    else
        pLocal->AddPopupMessage(bFirstKind ? 33 : 32, nullptr);
}

// The out-of-play flag makes the morale loss and the count happen once per battalion, however
// often this is called. The flags below are worked out again each time, because the battalions'
// own state may have changed since.
void CDivision::OnBattalionLost(CBattalion& battalion)
{
    if (!battalion.m_bOutOfPlay) {
        battalion.m_bOutOfPlay = true;
        AdjustMorale(-120);
        --m_nBattalionCount;
        if (m_nBattalionCount <= 0 && m_pArmy != nullptr) m_pArmy->OnDivisionLost(*this);
    }
    bool bActive = false, bInField = false;
    for (const CBattalion* p : m_Battalions) {
        bActive = bActive || p->m_bHasActiveUnits;
        bInField = bInField || p->m_bIsStillInTheBattlefield;
    }
    if (!bActive) m_bActive = false;
    if (!bInField) m_bInPlay = false;
    if ((!bActive || !bInField) && m_pArmy != nullptr) m_pArmy->OnDivisionLost(*this);
}

void CDivision::AdjustMorale(int nDelta)
{
    // Only a running estimate: UpdateStatus replaces it with the battalions' weighted morale on
    // the next turn.
    m_nMorale += nDelta;
    for (CBattalion* p : m_Battalions) {
        if (!p->m_bIsStillInTheBattlefield) continue;
        int nChange = nDelta;
        // Losses weigh double on kind 3 and triple on kind 6, so -120 becomes -240 or -360, except
        // in classes 3 and 4. Gains are passed on unchanged.
        if (nDelta < 0 && m_nClass != 3 && m_nClass != 4) {
            if (p->m_nKind == 3) nChange *= 2;
            else if (p->m_nKind == 6) nChange *= 3;
        }
        p->AdjustMoraleOfUnits(nChange);
    }
}

void CDivision::ApplyAttrition(double dLoss, double dSpread)
{
    for (CBattalion* p : m_Battalions) p->ApplyAttrition(dLoss, dSpread);
    // Divisions numbered 12 and above leave play at a strength of 0.3 or less. m_bRouted is set
    // only after the army has been told, so OnDivisionLost runs with the flag as it was before.
    if (m_nNumber >= 12 && GetStrength(false) <= 0.3) {
        m_bInPlay = false;
        if (m_pArmy != nullptr) m_pArmy->OnDivisionLost(*this);
        m_bRouted = true;
    }
}
