// CProjectile: an arrow or a shot in flight on a ballistic arc that hits a unit, a structure or the ground.
#pragma once

#include "Math/Pt2i.h"

class CBattalion;
class CBattlefield;
class CUnit;

class CProjectile {
public:
    // The speed scale and the gravity term of the flight.
    static constexpr double SPEED_SCALE = 0.1;
    static constexpr double GRAVITY = 5.886;
    static constexpr int BALLISTIC = -1000;
    // How a flight ended.
    enum EEnding { FLYING, HIT_UNIT, HIT_STRUCTURE, GROUND };

    // Elevation in whole degrees from -360 up, taken modulo 360; the step is the direction scaled to the
    // horizontal speed x 5 (coordinates floored).
    CProjectile(int nValue, double dHeight, double dSpeed, int nElevation, int nDamage, const CPt2i& direction,
                const CPt2i& start, CUnit* pShooter, CUnit* pSecond);
    virtual ~CProjectile() = default;

    // One frame: the hit check (friends spared), then the move; false once the projectile has ended.
    bool Step();
    // Moves one step; false once ended (in the ground or out of fixed steps).
    bool Update();
    // True when the projectile hit a structure or a unit on this step's way and ended.
    bool CheckHit(bool bFriendlyCheck);
    // 0 rising, 2 level, 1 falling.
    int GetFlightPhase() const;
    // The shooter's battalion; a shooter is required.
    CBattalion* GetShooterBattalion() const;
    // The ground distance at which an arc of the elevation and speed meets a line rising at the target
    // angle, in single precision; 0 for a vertical target line (90 or 270 degrees), which no arc meets.
    static int ComputeRange(int nElevation, int nSpeed, int nTargetElevation);

    bool IsActive() const { return m_bActive; }
    EEnding GetEnding() const { return m_eEnding; }
    const CPt2i& GetPosition() const { return m_ptPosition; }
    const CPt2i& GetStep() const { return m_ptStep; }
    double GetHeight() const { return m_dHeight; }
    double GetVerticalSpeed() const { return m_dVerticalSpeed; }
    CUnit* GetShooter() const { return m_pShooter; }
    // The field it flies over; the shooter's unless set.
    void SetBattlefield(CBattlefield* pField) { m_pBattlefield = pField; }

    CUnit* m_pShooter;
    // Kept with the projectile for its creator.
    CUnit* m_pSecondUnit;
    int m_nFlags = -1;
    bool m_bActive = true;
    // BALLISTIC, or the fixed steps left.
    int m_nTimer = BALLISTIC;
    int m_nSpare = 0;
    CPt2i m_ptStep;
    double m_dVerticalSpeed;
    double m_dHorizontalSpeed;
    int m_nDamage;
    double m_dHeight;
    int m_nValue;
    CPt2i m_ptPosition;
    // The elevation it was launched at, as given.
    int m_nElevation;
    // The id of its scene instance while the battle mode shows it in flight; -1 until launched.
    int m_nInstanceId = -1;

private:
    // Class of the trace: 1 for a shooter of type 6, 2 for type 9, else 0.
    int GetTraceMode() const;
    bool MayHitFriend(const CUnit& unit) const;

    CBattlefield* m_pBattlefield = nullptr;
    EEnding m_eEnding = FLYING;
};
