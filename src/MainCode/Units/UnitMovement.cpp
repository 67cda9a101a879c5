// CUnit: position and cell registration, the step toward the action point with steering, turning and speed.
#include <algorithm>
#include <cmath>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/Pt2iList.h"
#include "Math/RandStream.h"
#include "Sound/SoundX.h"

namespace {

// Moves and turns units. MoveStep walks toward the action's aim: now and then Move picks a new
// velocity around obstacles, the unit turns to that heading, and TryMoveTo checks the next
// position before SetPosition stores it. The cell flags found by TryMoveTo stay in
// m_nOtherFlagWord, where the next Move uses them to decide on a path search and UpdateSpeed to
// slow the unit. m_nBlockedValue tells MoveStep when a new direction is due, and m_nBlockedCount
// loosens the footprint of a unit that keeps getting stuck.
constexpr int8_t MAX_BLOCKED_COUNT = 127;

// An ally in the way does not block on a crossing, so units can pass each other there.
bool UnitMovementIsFree(int nFlags)
{
    return nFlags == 0 || ((nFlags & CELL_CROSSING) != 0 && (nFlags & CELL_ALLY) != 0);
}

// The 45-degree sector of a difference in degrees, floored, modulo 8 with its sign kept.
int Sector45(double dDegrees)
{
    return static_cast<int>(std::floor(dDegrees / 45.0)) % 8;
}

} // namespace

void CUnit::SetPosition(const CVector2D& position, bool bRegisterInCells, bool bNormalFootprint)
{
    const CPt2i point(position);
    if (bRegisterInCells && m_pBattlefield != nullptr)
        m_pBattlefield->UpdateUnitCells(point + (bNormalFootprint ? m_rcFootprint : m_rcFootprintWide), this);
    // The old position is saved only while the slot is empty, so it keeps the earliest position
    // until the slot is set back to PT2I_NONE.
    if (m_ptLastPosition == PT2I_NONE) {
        m_ptLastPosition = m_ptPosition;
        m_vPrevPosition = m_vPosition;
    }
    m_ptPosition = point;
    // The unrounded position is kept beside the whole-number point. Steps are added to it, so
    // fractions of slow steps add up and are not lost.
    m_vPosition = position;
    NoteChange();
}

void CUnit::NoteChange() const
{
    if (m_pBattlefield != nullptr) m_pBattlefield->NoteUnitChange();
}

bool CUnit::PlaceOnField(CBattlefield* pField, const CPt2i& position, const COrientation& facing)
{
    m_pBattlefield = pField;
    m_PrevFacing = facing;
    m_Facing = facing;
    // Sets the position without entering the cells. The first move that TryMoveTo accepts
    // registers the unit.
    SetPosition(CVector2D(position), false, true);
    return true;
}

bool CUnit::UsesNormalFootprint() const
{
    const int nType = m_Action.m_nType;
    // The wide footprint applies to a unit blocked more than six times, to action types 3 and 9
    // and those outside 1 to 10, and to mounted units in type 5.
    if (m_nBlockedCount > 6 || nType < 1 || nType > 10 || nType == 3 || nType == 9) return false;
    return nType != 5 || !IsMountedType();
}

int CUnit::QueryCells(const CRect& rect) const
{
    if (m_pBattlefield == nullptr) return 0;
    return static_cast<int>(m_pBattlefield->GetBlockingFlags(rect, this));
}

// Works out one candidate step and the flags of the cells it would cover. Nothing on the unit
// changes, so Move can try many angles before it settles on one.
void CUnit::TryMoveAround(const CVector2D& direction, int nAngle, double dLength, CVector2D* pStep, int* pCellFlags)
{
    CVector2D step = direction;
    step.SetLength(dLength);
    if (nAngle != 0) step.RotateDegrees(nAngle);
    *pStep = step;
    // Every candidate is queried, also one in the current position's block: a step never goes unchecked.
    const CPt2i candidate(m_vPosition + step);
    *pCellFlags = QueryCells(candidate + (UsesNormalFootprint() ? m_rcFootprint : m_rcFootprintWide));
}

bool CUnit::TryMoveTo(const CVector2D& position)
{
    const CPt2i point(position);
    const bool bNormal = UsesNormalFootprint();
    // After seven blocked moves only the single target point is tested, which lets a jammed unit
    // squeeze through. A running melee cooldown keeps the full footprint, so fighters do not slip
    // into each other.
    const CRect rect = m_nBlockedCount < 7 || m_nMeleeCooldown > 0
                           ? point + (bNormal ? m_rcFootprint : m_rcFootprintWide)
                           : CRect(point.x, point.y, point.x, point.y);
    // Must be read before m_nOtherFlagWord is overwritten further down, as it tells whether the
    // unit was on a crossing until now.
    const bool bWasOnCrossing = (m_nOtherFlagWord & CELL_CROSSING) != 0;
    int nFlags = QueryCells(rect);
    if (m_pBattlefield != nullptr) {
        const CPt2i crossing = m_pBattlefield->GetGround().FindNearestCrossingPoint(point);
        // A crossing counts when it is less than 20 away: an offset of 12 and 16 gives 400 and is
        // just too far.
        if (crossing == PT2I_NONE || MATH_SquaredDistance(crossing, point) > 399) {
            const CRect here(m_ptPosition.x, m_ptPosition.y, m_ptPosition.x, m_ptPosition.y);
            // Leaving a crossing restores the wide footprint that was shrunk to a point on it. If
            // the unit still stands on an impassable cell, it is treated as on the crossing a
            // little longer.
            if (bWasOnCrossing && !m_pBattlefield->IsRectOnImpassableCell(here))
                m_rcFootprintWide = CRect(-3, -3, 3, 3);
            else if (bWasOnCrossing)
                nFlags |= CELL_CROSSING;
        } else {
            m_rcFootprintWide = CRect(0, 0, 0, 0);
            nFlags |= CELL_CROSSING;
        }
    }
    // The climbing and falling bits stay: the behaviours set them and the altitude step ends them.
    m_nOtherFlagWord = nFlags & ~CELL_STRUCTURE_ENTRY;
    const bool bCrossingAlly = (nFlags & CELL_CROSSING) != 0 && (nFlags & CELL_ALLY) != 0;
    // A structure in the way always refuses the move. Blocked cells are accepted only for an ally
    // on a crossing, and mounted units have refusals of their own.
    const bool bAccepted = (nFlags & CELL_STRUCTURE_IN_WAY) == 0 && ((nFlags & CELL_BLOCKED) == 0 || bCrossingAlly) &&
                           !(IsMountedType() && (nFlags & CELL_MOUNTED_REFUSED) != 0);
    if (bAccepted) {
        SetPosition(position, true, bNormal);
        m_nBlockedMoves = 0;
        return true;
    }
    if ((nFlags & CELL_STRUCTURE_IN_WAY) != 0) HandleNearbyStructures();
    if (m_nBlockedCount < MAX_BLOCKED_COUNT) ++m_nBlockedCount;
    ++m_nBlockedMoves;
    // Any value above 8 makes MoveStep ask Move for a new direction, so a refused step is not
    // simply repeated.
    m_nBlockedValue = 1000;
    return false;
}

// Writes the candidate to step even when it is refused, but changes the velocity only on success.
// bSawUnblocked is only ever raised, so it gathers the result over several calls.
bool CUnit::TryStep(const CVector2D& direction, int nAngle, double dLength, bool bTakeUnblocked, bool& bSawUnblocked,
                    CVector2D& step)
{
    int nFlags = 0;
    TryMoveAround(direction, nAngle, dLength, &step, &nFlags);
    if ((nFlags & CELL_BLOCKED) == 0) bSawUnblocked = true;
    if (!(bTakeUnblocked ? (nFlags & CELL_BLOCKED) == 0 : UnitMovementIsFree(nFlags))) return false;
    m_vVelocity = step;
    return true;
}

bool CUnit::Move(double dSpeed, CPt2i aim, bool bForced)
{
    // MoveStep adds one per step and calls again above 8, so a chosen velocity serves nine steps
    // unless one is refused.
    m_nBlockedValue = 0;
    if (aim == PT2I_NONE) aim = m_Action.m_ptPosition;
    const int nCell = m_nOtherFlagWord;
    if ((nCell & CELL_NEEDS_PATH) != 0 && !((nCell & CELL_CROSSING) != 0 && (nCell & CELL_ALLY) != 0) && !bForced &&
        m_pBattlefield != nullptr) {
        static CPt2iList s_Path;
        s_Path.clear();
        const bool bEntry = (nCell & CELL_STRUCTURE_ENTRY) != 0;
        // The path's second point becomes the next aim, which is why a path needs at least two.
        // Without one the unit is set down on a free point near where it stands.
        if (m_pBattlefield->GetUnitPath(m_ptPosition, aim, s_Path, 5000, 0, bEntry, false) && s_Path.size() >= 2)
            aim = *std::next(s_Path.begin());
        else
            SetPosition(CVector2D(m_pBattlefield->FindFreePoint(m_ptPosition, this, 10000, true)), true,
                        UsesNormalFootprint());
    }
    // Taken after the path search, because the fallback there may have moved the unit.
    const CVector2D direction(aim - m_ptPosition);
    CVector2D step;
    int nFlags = 0;
    TryMoveAround(direction, 0, dSpeed, &step, &nFlags);
    if (UnitMovementIsFree(nFlags) || bForced) {
        m_vVelocity = step;
        return true;
    }
    if ((nFlags & CELL_STRUCTURE_IN_WAY) != 0) {
        m_vVelocity = CVector2D();
        return false;
    }
    // A random side goes first, so units meeting the same obstacle do not all swerve the same way.
    const int nSide = RandInt(0, 1) == 1 ? 1 : -1;
    bool bSawUnblocked = (nFlags & CELL_BLOCKED) == 0;
    if (TryStep(direction, 45 * nSide, dSpeed, false, bSawUnblocked, step) ||
        TryStep(direction, -45 * nSide, dSpeed, false, bSawUnblocked, step))
        return true;
    // Here step holds the last angle tried. Despite the false result MoveStep carries on with it,
    // since it gives up only on a zero velocity.
    if (bSawUnblocked) {
        m_vVelocity = step;
        return false;
    }
    double dLength = dSpeed;
    // Wider angles are tried with growing steps: a speed of 2 is tested at lengths 2, 5 and 7.
    // These tries need only unblocked cells, not cells free of every flag.
    for (int nPass = 0; nPass < 3; ++nPass) {
        for (int nAngle : {90 * nSide, -90 * nSide, 135 * nSide, -135 * nSide, 180})
            if (TryStep(direction, nAngle, dLength, true, bSawUnblocked, step)) return true;
        dLength += nPass == 0 ? 3 : 2;
    }
    m_vVelocity = CVector2D();
    return false;
}

void CUnit::AdvanceActionPair()
{
    if (m_Action.m_bReverse) AdvanceAnimFrame(m_Action.m_nAnimLast, m_Action.m_nAnimFirst);
    else AdvanceAnimFrame(m_Action.m_nAnimFirst, m_Action.m_nAnimLast);
}

void CUnit::MoveStep()
{
    if (m_Action.m_bStarted) {
        // The behaviour's aim, not the order's point: a unit closing in walks to the place beside its target.
        const CPt2i aim = m_Action.m_ptAim != PT2I_NONE ? m_Action.m_ptAim : m_Action.m_ptPosition;
        // Having arrived, the unit first turns to the order's facing. m_bStarted is cleared only
        // when it faces that way, so the turn can take several calls.
        if (IsAtPoint(aim, true, false)) {
            m_ArrivalFacing = m_Action.m_Facing;
            TurnTowardsArrivalFacing(true);
            AdvanceActionPair();
            if (IsFacing(m_ArrivalFacing)) m_Action.m_bStarted = false;
            return;
        }
        if (m_nBlockedValue > 8) {
            const int nCell = m_nOtherFlagWord;
            const bool bForced = (m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) != 0 ||
                                 ((nCell & CELL_STRUCTURE_ENTRY) != 0 && (nCell & 0xC000) == 0);
            if (!Move(m_dSpeed, aim, bForced)) {
                if (m_nBlockedCount < MAX_BLOCKED_COUNT) ++m_nBlockedCount;
                if (m_vVelocity.x == 0.0 && m_vVelocity.y == 0.0) return;
            }
        }
        const CVector2D candidate = m_vPosition + m_vVelocity;
        COrientation arrival = m_vVelocity.GetOrientation(IsMountedType() ? 16 : 8);
        // A unit moving in reverse faces against its direction of travel, and AdvanceActionPair
        // plays its frames backwards.
        if (m_Action.m_bReverse) arrival = arrival.GetOpposite();
        m_ArrivalFacing = arrival;
        ++m_nBlockedValue;
        const bool bClimbing = (m_nStructureFlags & UNIT_CLIMBING) != 0;
        if (!bClimbing) TurnTowardsArrivalFacing(false);
        // The step waits until the turn is near enough, so a sharp change of direction costs some
        // calls on the spot. A climbing unit moves without turning.
        if ((IsFacing(m_ArrivalFacing) || bClimbing) && TryMoveTo(candidate)) {
            AdvanceActionPair();
            AddFatigue(m_Action.m_nMode);
        }
        if (m_pSound != nullptr) {
            int anIds[2];
            const int nCount = GetFootstepSounds(anIds);
            for (int i = 0; i < nCount; ++i) m_pSound->AddAmbientEvent(anIds[i], m_ptPosition);
        }
        return;
    }
    if (m_nHitPoints <= 0) return;
    const CUnit* pTarget = m_Action.GetTargetUnit();
    if (m_Action.m_bFlagA) AdvanceActionPair();
    else if (pTarget != nullptr && m_Action.m_nType == 7 && IsNear(pTarget->GetPosition(), GetEngageRange(), false))
        AdvanceActionPair();
    else m_nAnimFrame = m_nAnimRanges[2 * (m_bCloseToEnemies ? 1 : 8)];
    const int nType = m_Action.m_nType;
    // In these types the unit turns to m_ArrivalFacing, which MeleeExchange, for one, sets toward
    // the target. In other types it turns to the order's facing, and recovers one point of fatigue
    // per call once it has it.
    if (nType == 7 || nType == 8 || nType == 14 || nType == 16) {
        if (!m_Facing.IsSameDirection(m_ArrivalFacing)) TurnTowardsArrivalFacing(true);
    } else if (m_Facing.IsSameDirection(m_Action.m_Facing)) {
        AddFatigue(-1);
    } else {
        m_ArrivalFacing = m_Action.m_Facing;
        TurnTowardsArrivalFacing(true);
    }
}

// Returns how many entries were filled, one or two, so the caller's array needs room for two.
int CUnit::GetFootstepSounds(int anIds[2]) const
{
    if (IsMountedType()) {
        if (m_Action.m_nType != 2) {
            anIds[0] = 13;
            return 1;
        }
        anIds[0] = 11;
        anIds[1] = 13;
        return 2;
    }
    anIds[0] = m_nUnitType == 5 ? 12 : 14;
    return 1;
}

bool CUnit::TryStepBack(int nLength)
{
    if ((m_nStructureFlags & UNIT_CLIMBING) != 0) return false;
    CPt2i back;
    back.SetFromOrientation(m_Facing.GetOpposite(), nLength, true);
    // Goes through the normal move test, so a step back can be refused and then counts as a
    // blocked move. The facing stays as it was.
    return TryMoveTo(m_vPosition + CVector2D(back));
}

void CUnit::UpdateSpeed(double dFactor)
{
    double dBase = m_dBaseSpeed;
    // A leader goes no faster than the first other unit in the battalion's list, so he does not
    // run ahead of it.
    if (IsLeader() && m_pBattalion != nullptr)
        for (const CUnit* pOther : m_pBattalion->m_Units)
            if (pOther != this) {
                dBase = std::min(dBase, pOther->m_dBaseSpeed);
                break;
            }
    const bool bUphill = m_dSlope > 0.0;
    double dSpeed = dBase * dFactor + (bUphill ? -1.0 : 1.0);
    if (m_bOnSlowGround || (m_nOtherFlagWord & CELL_SLOW_GROUND) != 0) dSpeed *= 0.1;
    // Fatigue up to 4000 costs no speed; at 8000 the speed is halved.
    if (m_nFatigue > 4000) dSpeed = dSpeed / m_nFatigue * 4000.0;
    const double dLimit = bUphill ? 0.5 : 1.5;
    // Speed rises by at most 0.5 per call uphill and 1.5 elsewhere, but falls at once. From 3.0
    // with 8.0 wanted on level ground, the result is 4.5.
    if (dSpeed > m_dSpeed + dLimit) dSpeed = m_dSpeed + dLimit;
    m_dSpeed = std::max(dSpeed, 1.0);
}

bool CUnit::IsFacing(const COrientation& direction) const
{
    const double dT = IsMountedType() ? 11.25 : 45.0;
    const double d = std::fabs(static_cast<double>(m_Facing.GetAngle()) - direction.GetAngle());
    // The second test covers the wrap at 360. Facings of 350 and 10 differ by 340, which is above
    // 315, so a unit on foot counts as facing.
    return d <= dT || d >= 360.0 - dT;
}

void CUnit::Turn(bool bClockwise, int nSteps)
{
    m_PrevFacing = m_Facing;
    m_Facing.SetAngle(static_cast<float>(m_Facing.GetAngle() + (bClockwise ? 22.5 : -22.5) * nSteps));
}

void CUnit::TurnTowardsArrivalFacing(bool bShuffle)
{
    // Within tolerance the facing snaps to the exact heading, which ends the 22.5-degree steps
    // without overshooting.
    if (IsFacing(m_ArrivalFacing)) {
        m_PrevFacing = m_Facing;
        m_Facing = m_ArrivalFacing;
        return;
    }
    // Mounted units and type 8 also try a random spot within 3 of their place while turning, so
    // they shift about instead of spinning on one point.
    if (bShuffle && (IsMountedType() || m_nUnitType == 8))
        TryMoveTo(CVector2D(m_ptPosition + CRect(-3, -3, 3, 3).GetRandomPoint(RAND_STREAM_MAIN)));
    // Takes the shorter way round. An exactly opposite heading, 8 of 16 sectors or 4 of 8, turns
    // clockwise.
    const bool bClockwise = IsMountedType() ? m_Facing.GetSector16Difference(m_ArrivalFacing) < 9
                                            : m_Facing.GetSector8Difference(m_ArrivalFacing) < 5;
    Turn(bClockwise, 1);
    m_nLastTurnTick = GetBattleTick();
}

bool CUnit::IsAlignedWithDivision() const
{
    // A unit without a division has nothing to line up with and counts as aligned.
    if (m_pDivision == nullptr) return true;
    return std::abs(Sector45(m_Facing.GetAngle() - m_pDivision->GetFacing().GetAngle())) < 2;
}

bool CUnit::IsFacingAwayFrom(const CUnit* pOther) const
{
    const COrientation toOther = MATH_GetOrientation(m_ptPosition, pOther->GetPosition());
    return std::abs(Sector45(m_Facing.GetAngle() - toOther.GetAngle()) - 4) < 2;
}
