// CProjectile: construction, the ballistic step, hits on units and structures, and the range of an arc.
#include "MainCode/Battlefield/Projectile.h"

#include <cmath>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Units/Unit.h"
#include "Math/Degrees.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Flies a projectile in steps. The constructor turns elevation and speed into a vertical speed and
// a whole-number ground step that stays the same for the flight; Step then tests the path ahead
// with CheckHit and moves along it with Update. Whatever ends the flight clears m_bActive and sets
// m_eEnding together, and from then on both methods return false. ComputeRange walks the same arc
// without a projectile.
constexpr int STEP_FACTOR = 5;
// A friend in melee is hit only when a second draw reaches this.
constexpr int FRIEND_HIT_DRAW = 50;
constexpr int MELEE_ACTION = 7;

int NormalisedDegrees(int nDegrees)
{
    // The remainder of a negative number is negative in C++, hence the added turn: -30 becomes
    // 330.
    return ((nDegrees % 360) + 360) % 360;
}

// The vector scaled to the length, each coordinate floored; a zero vector stays zero.
CPt2i ScaledToLength(const CPt2i& v, double dLength)
{
    const double dNorm = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
    if (!(dNorm > 0.0)) return CPt2i(0, 0);
    // Floor rounds towards minus infinity, not zero: (3, -4) at length 12 gives 7.2 and -9.6, so
    // (7, -10).
    return CPt2i(static_cast<int>(std::floor(v.x * dLength / dNorm)),
                 static_cast<int>(std::floor(v.y * dLength / dNorm)));
}

} // namespace

CProjectile::CProjectile(int nValue, double dHeight, double dSpeed, int nElevation, int nDamage,
                         const CPt2i& direction, const CPt2i& start, CUnit* pShooter, CUnit* pSecond)
    : m_pShooter(pShooter), m_pSecondUnit(pSecond), m_nDamage(nDamage), m_dHeight(dHeight), m_nValue(nValue),
      m_ptPosition(start), m_nElevation(nElevation)
{
    const double dRadians = NormalisedDegrees(nElevation) * MATH_DEG_TO_RAD;
    m_dVerticalSpeed = MATH_Sin(dRadians) * SPEED_SCALE * dSpeed;
    m_dHorizontalSpeed = MATH_Cos(dRadians) * SPEED_SCALE * dSpeed;
    m_ptStep = ScaledToLength(direction, m_dHorizontalSpeed * STEP_FACTOR);
    // Without a shooter the field stays null until SetBattlefield; until then CheckHit finds
    // nothing and a ballistic flight meets no ground.
    if (pShooter != nullptr) m_pBattlefield = pShooter->m_pBattlefield;
}

bool CProjectile::Step()
{
    // The result can be ignored: a hit clears m_bActive, so Update returns false without moving.
    CheckHit(true);
    return Update();
}

bool CProjectile::Update()
{
    if (!m_bActive) return false;
    if (m_nTimer == BALLISTIC) {
        // Height uses the speed from before this step's gravity, the order ComputeRange follows
        // too. Speed 100 at 30 degrees starts at 5, so the first step climbs 25 and leaves 4.4114.
        m_dHeight += m_dVerticalSpeed * STEP_FACTOR;
        m_ptPosition = m_ptPosition + m_ptStep;
        if (m_pBattlefield != nullptr && m_pBattlefield->GetAltitude(m_ptPosition, true, true, nullptr) > m_dHeight) {
            m_bActive = false;
            m_eEnding = GROUND;
            return false;
        }
        m_dVerticalSpeed -= SPEED_SCALE * GRAVITY;
        return true;
    }
    // Fixed steps move without gravity or a ground test, and climb by the plain vertical speed. A
    // timer of 2 allows two moves; the third call ends the flight.
    if (m_nTimer-- > 0) {
        m_dHeight += m_dVerticalSpeed;
        m_ptPosition = m_ptPosition + m_ptStep;
        return true;
    }
    m_bActive = false;
    m_eEnding = GROUND;
    return false;
}

int CProjectile::GetTraceMode() const
{
    if (m_pShooter == nullptr) return 0;
    if (m_pShooter->m_nUnitType == 6) return 1;
    return m_pShooter->m_nUnitType == 9 ? 2 : 0;
}

bool CProjectile::MayHitFriend(const CUnit& unit) const
{
    // The draw comes last so that the main stream advances only for a friend who can be hit; draws
    // of 50 to 100 hit.
    return unit.m_Action.m_nType == MELEE_ACTION && !unit.LacksPrimaryRole() && !unit.IsMissileType() &&
           MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= FRIEND_HIT_DRAW;
}

bool CProjectile::CheckHit(bool bFriendlyCheck)
{
    if (!m_bActive || m_pBattlefield == nullptr) return false;
    int nPassedStructure = 0;
    const STraceHit hit = m_pBattlefield->TraceProjectile(m_ptPosition, m_ptPosition + m_ptStep, m_pShooter,
                                                          m_dHeight, nPassedStructure, GetTraceMode());
    if (hit.pStructure != nullptr) {
        m_bActive = false;
        m_eEnding = HIT_STRUCTURE;
        return true;
    }
    if (hit.pUnit == nullptr) return false;
    const int r = MATH_RandInt(1, 100, RAND_STREAM_MAIN);
    const int nChance = static_cast<int>(m_pBattlefield->GetWeatherParams().GetCurrentSet().m_fVisibility * 100);
    // The draw must be below the visibility percentage: 0.75 gives 75, so 1 to 74 go on to the
    // friend check. A miss leaves the projectile active, and it flies on.
    if (r >= nChance) return false;
    if (bFriendlyCheck && m_pShooter != nullptr && m_pShooter->IsAlliedWith(*hit.pUnit) && !MayHitFriend(*hit.pUnit))
        return false;
    hit.pUnit->MissileHit(m_nDamage, this);
    m_bActive = false;
    m_eEnding = HIT_UNIT;
    return true;
}

int CProjectile::GetFlightPhase() const
{
    if (m_dVerticalSpeed >= 0.33 * m_dHorizontalSpeed) return 0;
    return m_dVerticalSpeed >= -0.33 * m_dHorizontalSpeed ? 2 : 1;
}

CBattalion* CProjectile::GetShooterBattalion() const
{
    return m_pShooter->m_pBattalion;
}

int CProjectile::ComputeRange(int nElevation, int nSpeed, int nTargetElevation)
{
    const int nTarget = NormalisedDegrees(nTargetElevation);
    if (nTarget == 90 || nTarget == 270) return 0;
    const double dElevation = NormalisedDegrees(nElevation) * MATH_DEG_TO_RAD;
    const double dTarget = nTarget * MATH_DEG_TO_RAD;
    const auto t = static_cast<float>(MATH_Cos(dElevation) * nSpeed * SPEED_SCALE * STEP_FACTOR);
    auto u = static_cast<float>(MATH_Sin(dElevation) * nSpeed * SPEED_SCALE);
    const auto k = static_cast<float>(MATH_Sin(dTarget) / MATH_Cos(dTarget));
    const auto fFall = static_cast<float>(SPEED_SCALE * GRAVITY);
    float d = t;
    float h = u * STEP_FACTOR;
    // Each pass is one flight step, and the loop ends when the arc is below the target line. At 45
    // degrees, speed 100 and a level target, d grows by 35.36 and the height first turns negative
    // at step 26, giving 919.
    while (!(h < k * d)) {
        d += t;
        u -= fFall;
        h += u * STEP_FACTOR;
    }
    return static_cast<int>(std::floor(d + 0.5f));
}
