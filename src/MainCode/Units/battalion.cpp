// CBattalion: construction from a set-up, the frame step, its position over its units, its sums and queries.
#include "MainCode/Units/battalion.h"

#include <algorithm>
#include <cstdlib>

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/BattFormation.h"
#include "MainCode/Units/BattFormationList.h"
#include "MainCode/Units/BattalionSetup.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/Unit.h"
#include "System/Log.h"

namespace {

// Builds a battalion's units from a set-up and runs its share of each battle frame. Action first
// derives the battalion's position from how far its units stand from their formation slots; then,
// in one frame of eight, it refreshes the status, reads the situation, runs the slower work and
// follows up orders. A unit's m_nIndex, not its place in m_Units, picks its formation slot, and
// RenumberSlots keeps the slots of unrouted units contiguous. OnUnitRouted is where losses enter:
// it lowers m_nUnitsInPlay, renumbers, recounts and tells the division. The sums and queries walk
// the same m_Units list with differing filters.
constexpr int KIND_COUNT = 8;
constexpr double KIND_SCALE[KIND_COUNT] = {1.25, 1.25, 2.7, 1.0, 5.0, 1.0, 1.0, 3.0};
constexpr int DOUBLED_KIND = 3;
// How far a unit may stand from its slot before it pulls the battalion's position.
constexpr int SLOT_SLACK = 10;
// The unit type of the units after the leader, by kind.
constexpr int KIND_UNIT_TYPE[KIND_COUNT] = {4, 5, 7, 6, 8, 4, 9, 4};
// Morale lost by every alive unit when one routs, and by kinds 3 and 6 when it had kills.
constexpr double ROUT_MORALE = -50.0;
constexpr double ROUT_MORALE_KILLER_KIND3 = -100.0;
constexpr double ROUT_MORALE_KILLER_KIND6 = -150.0;
// The battlefield's edge band in which units count as leaving.
constexpr int BOUNDS_MARGIN = 150;

// The tests run from strongest to weakest: division class 6 overrides the battalion number, and
// battalion 0 overrides class 2. So battalion 0 of division 2 with class 2 leads with type 1,
// while battalion 1 of that division leads with type 2.
int LeaderUnitType(int nBattalionNo, int nDivisionNo, int nDivisionClass)
{
    if (nDivisionClass == 6) return 8;
    if (nBattalionNo == 0) return nDivisionNo == 0 ? 0 : 1;
    return nDivisionClass == 2 ? 2 : 3;
}

} // namespace

CBattalion::CBattalion(int nBattalionNo, CBattlefield* pField, const CFormationSet* pFormations,
                       const CBattalionSetup& setup)
    : m_nBattalionNo(nBattalionNo), m_ptPosition(setup.m_ptPosition), m_Facing(setup.m_Facing),
      m_nUnitsInPlay(setup.m_nUnits), m_pDivision(setup.m_pDivision), m_pBattlefield(pField),
      m_nFullStrength(setup.m_nUnits), m_bOwnsUnits(true)
{
    m_pCommander = setup.m_pCommander;
    m_nKind = setup.m_nKind;
    // Units need the division and its army below, so without them the battalion stays empty. The
    // initialiser list has already stored the asked count in both fields, which is why they are
    // set back to 0 here.
    if (m_pDivision == nullptr || m_pDivision->m_pArmy == nullptr) {
        LOG_Write(LOG_LEVEL_ERROR, "[CBattalion] Batt %d has no division or army: no units made\n", nBattalionNo);
        m_nUnitsInPlay = m_nFullStrength = 0;
        return;
    }
    m_pArmy = m_pDivision->m_pArmy;
    m_nArmyNo = m_pArmy->m_nSlot;
    m_nDivisionNo = m_pDivision->m_nNumber;
    if (pFormations != nullptr) {
        m_pFormationList = &pFormations->GetBattFormations();
        // The list pointer and the army and division numbers must be set before this call, because
        // FindFormation searches the one and logs the others. m_pFormation is still null at this
        // point, so an unknown id ends at the list's first formation.
        m_pFormation = FindFormation(setup.m_nFormationId);
    }
    // A formation has SLOT_COUNT slots, and the loop below uses the unit number as slot number, so
    // the count may not exceed it. A negative count becomes 0. A changed count is logged, and the
    // clamped one replaces the asked one in the fields.
    const int nCount = std::clamp(setup.m_nUnits, 0, static_cast<int>(CBattFormation::SLOT_COUNT));
    if (nCount != setup.m_nUnits)
        LOG_Write(LOG_LEVEL_BAD_INPUT, "[CBattalion] Army %d Div %d Batt %d: %d units asked, %d made\n", m_nArmyNo,
                  m_nDivisionNo, nBattalionNo, setup.m_nUnits, nCount);
    m_nUnitsInPlay = m_nFullStrength = m_nUnitsAlive = nCount;
    const int nLeaderType = LeaderUnitType(nBattalionNo, m_nDivisionNo, m_pDivision->m_nClass);
    const int nOtherType = m_nKind >= 0 && m_nKind < KIND_COUNT ? KIND_UNIT_TYPE[m_nKind] : 4;
    // Units placed on the point all share the battalion's position and facing: a lone unit, kinds
    // 4 and 7, and a battalion without a formation. This test also guards the dereference of
    // m_pFormation in the loop.
    const bool bOnPoint = nCount < 2 || m_nKind == 4 || m_nKind == 7 || m_pFormation == nullptr;
    const float fScale = static_cast<float>(GetFormationScale());
    for (int i = 0; i < nCount; ++i) {
        CPt2i position = m_ptPosition;
        COrientation facing = m_Facing;
        if (!bOnPoint) {
            position = position + m_pFormation->GetSlotOffset(i, m_Facing, fScale);
            facing = m_Facing + m_pFormation->GetSlotFacing(i);
        }
        // Unit i starts with slot i, so list order and slot order agree until the first rout
        // renumbers them. Unit 0 alone gets the leader's type.
        m_Units.Add(new CUnit(i, pField, position, facing, i == 0 ? nLeaderType : nOtherType, this));
    }
}

CBattalion::~CBattalion()
{
    // The zone lists only point at units, many of them belonging to other battalions, so they are
    // emptied without deleting anything.
    for (auto& group : m_ZoneUnits)
        for (CUnitList& list : group) list.Clear();
    m_StepQueue.Clear(true);
    m_IncomingOrders.Clear(true);
    if (!m_bOwnsUnits) return;
    for (CUnit* pUnit : m_Units) {
        // The unit leaves the battlefield's cells before it is deleted; otherwise they would keep
        // a pointer to freed memory. The list is cleared only after the loop, since the loop still
        // walks it.
        if (m_pBattlefield != nullptr) m_pBattlefield->UpdateUnitCells(UNIT_UNREGISTERED_RECT, pUnit);
        delete pUnit;
    }
    m_Units.Clear();
}

namespace {

} // namespace

int CBattalion::Action()
{
    // The position follows the units in each frame, even in frames where the battalion does
    // nothing else or may not act.
    RecomputePosition();
    // Spreads the battalions of a division over different frames: number 2 acts in frames 2, 10,
    // 18 and so on. The other frames return 1, so 0 means a refused turn and not merely a skipped
    // one.
    if (B3D_GetFrameCounter() % 8 != m_nBattalionNo)
        return 1;
    // A refused turn returns before the counters below, so hold passes and the slow-pass count
    // stand still meanwhile.
    if ((m_pDivision && m_pDivision->m_nSpecialState != -1) || m_bOutOfPlay || !m_bIsStillInTheBattlefield)
        return 0;
    if (m_Units.GetCount(true, true, -1) == 0) {
        LOG_Write(LOG_LEVEL_WARNING,
                  "[CBattalion::Action] m_bIsStillInTheBattlefield is true, but GetCount(true) is zero\n");
        return 0;
    }
    // Has to come before the situation check, whose zone tests need the threshold set here.
    UpdateStatus();
    // The flag is taken before the count drops, so a hold of 2 lasts two full passes: 2 becomes 1
    // and 1 becomes 0, both active, and the third pass finds it over.
    m_bHoldActive = m_nHoldPasses >= 1;
    if (m_bHoldActive)
        --m_nHoldPasses;
    CheckSituation();
    KeepLeaderBehind();
    // Values 0 to 3 only count up and 4 runs the slow pass, so it comes once in five passes, which
    // is 40 frames when no turn is refused.
    if (m_nPassCounter != 4) {
        ++m_nPassCounter;
    } else {
        SlowPass();
        m_nPassCounter = 0;
    }
    FollowUpOrders();
    return 1;
}

double CBattalion::GetFormationScale() const
{
    // Division 0 stands closer together than the others. For kind 2 the scale is 0.9 x 2.7 = 2.43
    // there and 1.25 x 2.7 = 3.375 elsewhere; a kind outside the table counts as 1.0.
    const double dScale = m_pDivision && m_pDivision->m_nNumber == 0 ? 0.9 : 1.25;
    return dScale * (m_nKind >= 0 && m_nKind < KIND_COUNT ? KIND_SCALE[m_nKind] : 1.0);
}

CPt2i CBattalion::GetSlotPoint(const CUnit& unit) const
{
    if (m_pFormation == nullptr || unit.m_nIndex < 0 || unit.m_nIndex >= CBattFormation::SLOT_COUNT)
        return m_ptPosition;
    const float fScale = static_cast<float>(GetFormationScale());
    return m_ptPosition + m_pFormation->GetSlotOffset(unit.m_nIndex, m_Action.m_Facing, fScale);
}

// Each unit's slot is laid out from the action's point, and the mean shortfall of the units from
// their slots is taken off that point. With four units, two of them 40 short in x, the sum is 80,
// the mean 20, and the battalion stands at the point's x less 20.
void CBattalion::RecomputePosition()
{
    const CPt2i point = m_Action.GetPosition();
    if (point == PT2I_NONE)
        return;
    const float fScale = static_cast<float>(GetFormationScale());
    long long nSumX = 0, nSumY = 0;
    int nCount = 0;
    const CUnit* pOnly = nullptr;
    for (const CUnit* pUnit : m_Units) {
        if (pUnit->m_bRouted || pUnit->m_bBeingRemoved)
            continue;
        ++nCount;
        pOnly = pUnit;
        // An idle battalion ignores stray units: they are counted but add no shortfall, so with
        // two or more units the result is the action's point itself.
        if (m_bIdle)
            continue;
        const bool bHasSlot = m_pFormation && pUnit->m_nIndex >= 0 && pUnit->m_nIndex < CBattFormation::SLOT_COUNT;
        const CPt2i place = point + (bHasSlot ? m_pFormation->GetSlotOffset(pUnit->m_nIndex, m_Action.m_Facing, fScale)
                                              : CPt2i());
        // Widened before the subtraction so that far-apart coordinates cannot overflow an int.
        const long long dx = place.x - static_cast<long long>(pUnit->GetPosition().x);
        const long long dy = place.y - static_cast<long long>(pUnit->GetPosition().y);
        // Units close to their slot add nothing but still count in the divisor, so a few
        // stragglers move the battalion only by their share.
        if (std::llabs(dx) > SLOT_SLACK || std::llabs(dy) > SLOT_SLACK) {
            nSumX += dx;
            nSumY += dy;
        }
    }
    // With all units routed or being removed the last position stays, and the division below never
    // sees a zero.
    if (nCount == 0)
        return;
    // A single remaining unit is the battalion, so its own position is taken, slot and idle state
    // aside.
    CPt2i position = nCount == 1 ? pOnly->GetPosition()
                                 : CPt2i(static_cast<int>(point.x - nSumX / nCount),
                                         static_cast<int>(point.y - nSumY / nCount));
    if (m_pBattlefield) {
        // A battlefield without free ground nearby leaves the point as computed.
        const CPt2i freePoint = m_pBattlefield->FindFreePoint(position, nullptr, 10000, true);
        if (freePoint != PT2I_NONE)
            position = freePoint;
    }
    m_ptPosition = position;
}

void CBattalion::UpdateStatus()
{
    int nActive = 0, nFighting = 0;
    for (const CUnit* pUnit : m_Units) {
        if (!pUnit->m_bActive)
            continue;
        ++nActive;
        nFighting += pUnit->m_bEngaged ? 1 : 0;
    }
    m_bHasActiveUnits = nActive > 0;
    // Multiplying avoids the rounding of a division: 2 of 10 active units are enough (10 >= 10), 2
    // of 11 are not (10 < 11). The first test is needed because 0 >= 0 would call a battalion
    // without active units engaged.
    m_bEngaged = nActive > 0 && nFighting * 5 >= nActive;
    // A third of the units in play, rounded down: 20 give 6. The floor of 1 keeps an empty zone
    // from reaching the threshold in small battalions.
    m_nZoneThreshold = std::max(1, m_nUnitsInPlay / 3);
}

int CBattalion::GetFightingValue(bool bUnroutedOnly) const
{
    long long nSum = 0;
    for (const CUnit* pUnit : m_Units)
        if (!bUnroutedOnly || !pUnit->m_bRouted)
            nSum += pUnit->GetStrength();
    nSum *= m_nKind == DOUBLED_KIND ? 2 : 1;
    // Summed in 64 bits and then limited, so a large total sticks at the int maximum instead of
    // wrapping, and a negative one reads as 0.
    return static_cast<int>(std::clamp<long long>(nSum, 0, 0x7fffffff));
}

int CBattalion::GetStrengthValue(bool bUnroutedOnly) const
{
    long long nSum = 0;
    for (const CUnit* pUnit : m_Units)
        if (!bUnroutedOnly || !pUnit->m_bRouted)
            nSum += pUnit->m_nSecondValue;
    nSum *= m_nKind == DOUBLED_KIND ? 2 : 1;
    // Unlike the fighting value, a negative sum is kept here.
    return static_cast<int>(std::clamp<long long>(nSum, -0x7fffffffLL, 0x7fffffffLL));
}

// Reads m_nStrengthBase directly rather than GetStrength, and does not double kind 3. The half is
// cut toward zero: sums of 7 and 4 give 5.
int CBattalion::GetCombatValue(bool bActiveOnly, bool bUnroutedOnly) const
{
    long long nFirst = 0, nSecond = 0;
    for (const CUnit* pUnit : m_Units) {
        if ((bActiveOnly && !pUnit->m_bActive) || (bUnroutedOnly && pUnit->m_bRouted))
            continue;
        nFirst += pUnit->m_nStrengthBase;
        nSecond += pUnit->m_nSecondValue;
    }
    return static_cast<int>(std::clamp<long long>((nFirst + nSecond) / 2, -0x7fffffffLL, 0x7fffffffLL));
}

void CBattalion::RefreshUnitMorale()
{
    for (CUnit* pUnit : m_Units)
        if (pUnit->m_bAlive)
            pUnit->UpdateMoraleFactor();
}

const CBattFormation* CBattalion::FindFormation(int nId) const
{
    if (m_pFormationList != nullptr)
        if (const CBattFormation* pFound = m_pFormationList->FindById(nId)) return pFound;
    // The result is null when nothing is kept and there is no list or an empty one; users of
    // m_pFormation therefore test it first.
    const CBattFormation* pKept = m_pFormation;
    if (pKept == nullptr && m_pFormationList != nullptr && !m_pFormationList->IsEmpty())
        pKept = m_pFormationList->Get(0);
    LOG_Write(LOG_LEVEL_BAD_INPUT, "[CBattalion] Army %d Div %d Batt %d: no battalion formation %d, keeping %d\n",
              m_nArmyNo, m_nDivisionNo, m_nBattalionNo, nId, pKept != nullptr ? pKept->m_nId : -1);
    return pKept;
}

// Takes the first unit in list order, whatever its slot. Once that unit has routed, slot 0 belongs
// to another one, so this and GetLeaderPosition can speak of different units.
CUnit* CBattalion::GetLeaderUnit(bool bAllowInactive, bool bRequireAlive, bool bAllowRouted) const
{
    CUnit* pLeader = m_Units.GetAt(0);
    if (pLeader == nullptr || (!bAllowInactive && !pLeader->m_bActive) || (bRequireAlive && !pLeader->m_bAlive) ||
        (!bAllowRouted && pLeader->m_bRouted))
        return nullptr;
    return pLeader;
}

CPt2i CBattalion::GetLeaderPosition() const
{
    for (const CUnit* pUnit : m_Units)
        if (pUnit->m_nIndex == 0 && pUnit->m_bAlive) return pUnit->GetPosition();
    return PT2I_NONE;
}

double CBattalion::GetMoraleFactor() const
{
    return m_Units.GetAverageMoraleFactor();
}

int CBattalion::GetMeanMorale() const
{
    return m_Units.GetAverageCombinedMorale();
}

int CBattalion::GetMeanHitPoints() const
{
    return m_Units.GetAverageHitPoints();
}

int CBattalion::GetMeanFatigue() const
{
    return m_Units.GetAverageFatigue();
}

int CBattalion::CountUnitsInBounds() const
{
    if (m_pBattlefield == nullptr) return 0;
    CRect inner = m_pBattlefield->GetBounds();
    // A negative inflation shrinks the rectangle, so an active unit 100 from the edge does not
    // count.
    inner.Inflate(-BOUNDS_MARGIN, -BOUNDS_MARGIN);
    int nCount = 0;
    for (const CUnit* pUnit : m_Units)
        if (pUnit->m_bActive && inner.Contains(pUnit->GetPosition())) ++nCount;
    return nCount;
}

// Adds to what the list already holds; the caller empties it when only these units are wanted.
void CBattalion::AddFarZoneUnitsTo(CUnitList& list) const
{
    for (const CUnitList& part : m_ZoneUnits[3])
        for (CUnit* pUnit : part) list.Add(pUnit);
}

void CBattalion::GiveOrderToUnitInSlot(int nSlot, COrder* pOrder, bool bStanding, int nHold)
{
    // The order is owned from here on: it is deleted when the slot has no living unit, else handed
    // to GiveOrderToUnit.
    CUnit* pUnit = m_Units.FindByIndex(nSlot, false, false);
    if (pUnit == nullptr || !pUnit->m_bAlive) {
        delete pOrder;
        return;
    }
    GiveOrderToUnit(*pUnit, pOrder, bStanding, nHold);
}

void CBattalion::SetSound(int /*nVolume*/)
{
    // The volume is ignored; m_pSoundManager has to be set before the call for the units to
    // receive it.
    for (CUnit* pUnit : m_Units) pUnit->m_pSound = m_pSoundManager;
}

bool CBattalion::IsAtRest() const
{
    // The limit is a squared distance, so 10000 means 100: an offset of 60 and 80 gives 3600 +
    // 6400 and still counts as at rest.
    return m_StepQueue.IsEmpty() && m_IncomingOrders.IsEmpty() && !m_bRepeatLastOrder &&
           MATH_SquaredDistance(m_ptPosition, m_Action.GetPosition()) <= 10000;
}

void CBattalion::SetPathModeBit()
{
    if (m_pBattlefield == nullptr) return;
    const bool bMode2 = m_pDivision != nullptr && m_pDivision->GetPathMode() == 2;
    m_nFlags = bMode2 ? (m_nFlags | UNIT_MOUNTED) : (m_nFlags & ~UNIT_MOUNTED);
    for (CUnit* pUnit : m_Units)
        pUnit->m_nFlagWord = bMode2 ? (pUnit->m_nFlagWord | UNIT_MOUNTED) : (pUnit->m_nFlagWord & ~UNIT_MOUNTED);
}

// m_nUnitsInPlay must already equal the number of unrouted units, or two units would share a slot.
// When the second of five routs, the count is 4 and the slots in list order become 0, 4, 1, 2, 3.
void CBattalion::RenumberSlots()
{
    int nInPlay = 0;
    int nRouted = m_nUnitsInPlay;
    for (CUnit* pUnit : m_Units) pUnit->m_nIndex = pUnit->m_bRouted ? nRouted++ : nInPlay++;
}

void CBattalion::OnUnitRouted(CUnit& unit)
{
    // The blow, the count and the renumbering happen once per unit; a repeated call for a routed
    // unit only refreshes the totals below.
    if (!unit.m_bRouted) {
        unit.m_bRouted = true;
        unit.NoteChange();
        if (m_nUnitsInPlay > 0) --m_nUnitsInPlay;
        double dChange = ROUT_MORALE;
        // A routing unit with kills costs the others more in these two kinds: -100 in kind 3 and
        // -150 in kind 6, against -50 otherwise.
        if (unit.m_nKills > 0 && m_nKind == 3) dChange = ROUT_MORALE_KILLER_KIND3;
        if (unit.m_nKills > 0 && m_nKind == 6) dChange = ROUT_MORALE_KILLER_KIND6;
        for (CUnit* pUnit : m_Units)
            if (pUnit->m_bAlive && pUnit != &unit) pUnit->ChangeMorale(dChange);
        // Must follow the lowering of m_nUnitsInPlay, where the routed units' slots begin.
        RenumberSlots();
        if (m_nUnitsInPlay == 0) {
            for (CUnit* pUnit : m_Units) {
                pUnit->m_bRouted = true;
                pUnit->NoteChange();
            }
            if (m_pDivision != nullptr) m_pDivision->OnBattalionLost(*this);
        }
    }
    // Recounted from the units rather than adjusted. The two flags can only fall here, never rise,
    // so a battalion already off the battlefield is not brought back by a recount.
    m_nUnitsActive = m_Units.GetCount(false, true, -1);
    m_nUnitsAlive = 0;
    for (const CUnit* pUnit : m_Units) m_nUnitsAlive += pUnit->m_bAlive ? 1 : 0;
    m_bHasActiveUnits = m_bHasActiveUnits && m_nUnitsActive > 0;
    m_bIsStillInTheBattlefield = m_bIsStillInTheBattlefield && m_nUnitsAlive > 0;
    // The division can hear of the same battalion more than once, from the branch above and from
    // later calls.
    if ((!m_bHasActiveUnits || !m_bIsStillInTheBattlefield) && m_pDivision != nullptr)
        m_pDivision->OnBattalionLost(*this);
}

void CBattalion::Select(bool bSelected)
{
    for (CUnit* pUnit : m_Units) pUnit->m_bSelected = bSelected;
}
