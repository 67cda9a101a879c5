// Tests of projectiles: the ballistic arc against its closed form, hits by the weather's visibility, friends
// spared, structures that stop a flight, the list's step, and the range of an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// How much the vertical speed drops in one step; LandingStep needs the same product as the flight,
// or its closed form would describe another arc.
constexpr double SG = CProjectile::SPEED_SCALE * CProjectile::GRAVITY;

// Each test gets a field with one shooter at (100, 500) in slot 0, the point where the shots from
// Shot begin. Units added in slot 0 stand for friends and those in slot 1 for others. Random draws
// come from the main stream, so a test that depends on a draw picks its seed first through
// SeedFor.
class ProjectileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a field
        // without cells.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int, int) { return 1; }));
        // At full visibility only a draw of 100 misses, since a draw from 1 to 100 must be below
        // 100 times the visibility.
        m_field.GetWeatherParams().GetCurrentSet().m_fVisibility = 1.0f;
        m_pShooter = &AddUnit(CPt2i(100, 500), 0, 6);
        m_pShooter->m_pArmy = &m_army;
        MATH_SeedRandom(RAND_STREAM_MAIN, 3);
    }

    // Registers the unit in the field's cells over a small square around its position, as well as
    // keeping it in m_units. A test that puts several units on one spot in turn has to withdraw
    // each from the cells again.
    CUnit& AddUnit(const CPt2i& at, int nSlot, int nType)
    {
        m_units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), nType));
        m_field.UpdateUnitCells(CRect(at.x - 2, at.y - 2, at.x + 2, at.y + 2), m_units.back().get());
        return *m_units.back();
    }

    // A unit of the target battalion, which counts the flat shots that reach its units; it is falling, so it
    // does not react: a shot that reaches it makes one draw more, the one whether it gets through.
    CUnit& AddTarget(const CPt2i& at, int nSlot, int nType)
    {
        CUnit& unit = AddUnit(at, nSlot, nType);
        unit.m_pBattalion = &m_targets;
        unit.m_nStructureFlags |= UNIT_FALLING;
        return unit;
    }

    // A flat shot east from (100, 500) at height 10 with the damage 25.
    std::unique_ptr<CProjectile> Shot(int nElevation, int nSpeed, double dHeight = 10.0)
    {
        // The direction is (100, 0), so the flight runs along x alone and y stays at 500.
        // Elevation is in whole degrees, and a speed of 90 on a flat shot gives 45 units a step.
        auto p = std::make_unique<CProjectile>(0, dHeight, nSpeed, nElevation, 25, CPt2i(100, 0), CPt2i(100, 500),
                                               m_pShooter, nullptr);
        p->SetBattlefield(&m_field);
        return p;
    }

    // Seeds the main stream so that its first draws from 1 to 100 pass the tests.
    static void SeedFor(const std::vector<std::function<bool(int)>>& tests)
    {
        // Tries seeds 1, 2, 3 and so on until the opening draws satisfy the tests in order. After
        // a failed test no further draw is made for that seed, which does no harm because the next
        // round seeds anew. Tests that no draw can meet would keep this loop running forever.
        for (uint32_t uSeed = 1;; ++uSeed) {
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            bool bFits = true;
            for (const auto& test : tests) bFits = bFits && test(MATH_RandInt(1, 100, RAND_STREAM_MAIN));
            if (!bFits) continue;
            // Seeding again rewinds the stream, so the code under test receives the very draws
            // just examined. The draw counts asserted afterwards also start from here.
            MATH_SeedRandom(RAND_STREAM_MAIN, uSeed);
            return;
        }
    }

    CBattlefield m_field;
    CArmy m_army{0};
    // Its hit counter keeps growing over the cases of a test, so the tests compare it with a value
    // taken beforehand.
    CBattalion m_targets;
    // Held by pointer so that a unit's address stays the same when the vector grows; the field,
    // m_pShooter and the references returned by AddUnit depend on that.
    std::vector<std::unique_ptr<CUnit>> m_units;
    CUnit* m_pShooter = nullptr;
};

// The first step n at which 5 n u - 2.5 n (n - 1) S G falls below the target line's n t k: the closed form of
// the flight's height, independent of the stepping code.
int LandingStep(int nElevation, int nSpeed, double dSlope)
{
    // The factor turns degrees into radians. For 45 degrees at speed 90, u is 0.7071 * 90 * 0.1 =
    // 6.364 and t is five times the matching cosine part, 31.82 units along the ground in each
    // step.
    const double e = nElevation * 0.017453292519943295;
    const double u = std::sin(e) * nSpeed * 0.1;
    const double t = std::cos(e) * nSpeed * 0.1 * 5;
    // The falling term grows with the square of n and the others only with n, so the loop ends for
    // a finite slope. The comparison is strict: a height exactly on the line still counts as
    // flying.
    for (int n = 1;; ++n)
        if (5.0 * n * u - 2.5 * n * (n - 1) * SG < dSlope * n * t) return n;
}

} // namespace

TEST_F(ProjectileTest, AnArcLandsWhereItsClosedFormSaysAndComputeRangeAgrees)
{
    struct SCase {
        int nElevation;
        int nSpeed;
    };
    // Low, middle and steep arcs, and -350, which must fly like 10 degrees.
    for (const SCase& c : {SCase{45, 90}, SCase{30, 150}, SCase{10, 200}, SCase{60, 120}, SCase{-350, 90}}) {
        const int n = LandingStep(c.nElevation, c.nSpeed, 0.0);
        auto pShot = Shot(c.nElevation, c.nSpeed, 0.0);
        int nFlying = 0;
        while (pShot->Update()) ++nFlying;
        // The update that lands returns false and is not counted, so a flight that lands on step n
        // gives n - 1 true results.
        EXPECT_EQ(nFlying, n - 1) << c.nElevation << " at " << c.nSpeed;
        EXPECT_FALSE(pShot->IsActive());
        const double t = std::cos(c.nElevation * 0.017453292519943295) * c.nSpeed * 0.5;
        // The range is whole steps times the ground covered in each, rounded to the nearest unit;
        // it is not the exact point between two steps where the arc crosses the ground.
        EXPECT_EQ(CProjectile::ComputeRange(c.nElevation, c.nSpeed, 0), static_cast<int>(std::floor(n * t + 0.5)))
            << c.nElevation << " at " << c.nSpeed;
    }
    for (int nSlope : {-20, -5, 5, 20}) {
        // ComputeRange takes the slope in degrees, while LandingStep wants rise over run, hence
        // the tangent. A falling slope, such as -20, lets the arc go on below its starting height.
        const int n = LandingStep(45, 90, std::tan(nSlope * 0.017453292519943295));
        EXPECT_EQ(CProjectile::ComputeRange(45, 90, nSlope), static_cast<int>(std::floor(n * 31.8198 + 0.5)))
            << nSlope;
    }
    EXPECT_EQ(CProjectile::ComputeRange(45, 90, 90), 0) << "no arc meets a vertical line";
    EXPECT_EQ(CProjectile::ComputeRange(45, 90, -90), 0);
}

TEST_F(ProjectileTest, ElevationIsTakenModuloAFullTurnAndALowFlatShotEndsAtOnce)
{
    auto pDown = Shot(-10, 90);
    auto pSame = Shot(350, 90);
    EXPECT_LT(pDown->GetVerticalSpeed(), 0.0);
    // The doubles are compared exactly, so both elevations must be brought to the same angle
    // before the sine is taken.
    EXPECT_EQ(pDown->GetVerticalSpeed(), pSame->GetVerticalSpeed());
    EXPECT_EQ(pDown->GetStep(), pSame->GetStep());
    EXPECT_EQ(Shot(0, 90)->GetStep(), CPt2i(45, 0));
    // A flat shot has no upward speed to lift it from -10, so the very first update ends it.
    EXPECT_EQ(Shot(0, 90, -10.0)->Update(), false) << "below the ground on its first step";
    struct SPhase {
        int nElevation;
        int nPhase;
    };
    // Phase 2 covers elevations from -18 to 18 with both ends included; steeper climbs give 0 and
    // steeper descents 1.
    for (const SPhase& c : {SPhase{45, 0}, SPhase{19, 0}, SPhase{18, 2}, SPhase{-18, 2}, SPhase{-19, 1}})
        EXPECT_EQ(Shot(c.nElevation, 90)->GetFlightPhase(), c.nPhase) << c.nElevation;
}

TEST_F(ProjectileTest, AUnitMetIsHitBelowTheVisibilityChance)
{
    struct SCase {
        float fVisibility;
        int nDraw;
        bool bHit;
    };
    // The draws sit on both sides of each threshold: at 0.5 the limit is 50, so 49 hits and 50
    // misses, and at 0.04 the limit is 4, so 3 hits and 4 misses.
    for (const SCase& c : {SCase{1.0f, 99, true}, SCase{1.0f, 100, false}, SCase{0.5f, 49, true},
                           SCase{0.5f, 50, false}, SCase{0.04f, 3, true}, SCase{0.04f, 4, false}}) {
        // At x 130 the target lies inside the first step of the shot, which runs from 100 to 145.
        CUnit& target = AddTarget(CPt2i(130, 500), 1, 0);
        const int nReached = m_targets.m_nMissileHits;
        m_field.GetWeatherParams().GetCurrentSet().m_fVisibility = c.fVisibility;
        SeedFor({[&](int r) { return r == c.nDraw; }});
        auto pShot = Shot(0, 90);
        EXPECT_EQ(pShot->CheckHit(true), c.bHit) << c.fVisibility << " draw " << c.nDraw;
        EXPECT_EQ(pShot->IsActive(), !c.bHit);
        EXPECT_EQ(m_targets.m_nMissileHits - nReached, c.bHit ? 1 : 0);
        // A miss costs one draw and a hit one more. The exact count also shows that the shooter,
        // registered at the starting point, costs no draw.
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.bHit ? 2 : 1);
        // Takes the target out of the cells, or the next case would find two units on the same
        // spot. The object itself lives on in m_units.
        m_field.UpdateUnitCells(UNIT_UNREGISTERED_RECT, &target);
    }
}

TEST_F(ProjectileTest, FriendsAreHitOnlyInMeleeAndOnASecondDraw)
{
    struct SCase {
        int nAction;
        int nRole;
        int nType;
        int nSecondDraw;
        bool bHit;
        int nDraws;
    };
    // The first two cases differ only in the second draw, where 50 hits and 49 does not. The other
    // three each change one condition, the action, the role or the type, and then no second draw
    // is made.
    for (const SCase& c : {SCase{7, 1, 0, 50, true, 2}, SCase{7, 1, 0, 49, false, 2}, SCase{3, 1, 0, 90, false, 1},
                           SCase{7, 0, 0, 90, false, 1}, SCase{7, 1, 9, 90, false, 1}}) {
        CUnit& friendUnit = AddTarget(CPt2i(130, 500), 0, c.nType);
        friendUnit.m_Action.m_nType = c.nAction;
        friendUnit.m_anRoleIds[0] = c.nRole;
        // The first draw passes the visibility check. The second is 90 even in cases that must not
        // use it, so a friend wrongly put to the second draw would be hit and the test would fail.
        SeedFor({[](int r) { return r < 100; }, [&](int r) { return r == c.nSecondDraw; }});
        auto pShot = Shot(0, 90);
        EXPECT_EQ(pShot->CheckHit(true), c.bHit) << c.nAction << " " << c.nRole << " " << c.nType;
        EXPECT_EQ(MATH_GetRandomDrawCount(), c.nDraws + (c.bHit ? 1 : 0));
        EXPECT_EQ(pShot->IsActive(), !c.bHit) << "a friend passed over lets the flight go on";
        m_field.UpdateUnitCells(UNIT_UNREGISTERED_RECT, &friendUnit);
    }
    AddTarget(CPt2i(130, 500), 0, 0);
    const int nReached = m_targets.m_nMissileHits;
    SeedFor({[](int r) { return r < 100; }});
    EXPECT_TRUE(Shot(0, 90)->CheckHit(false)) << "without the friendly check anyone is hit";
    EXPECT_EQ(m_targets.m_nMissileHits, nReached + 1);
}

TEST_F(ProjectileTest, AStructureStopsTheFlightUnharmed)
{
    auto pWall = std::make_unique<CTerrain>();
    pWall->m_apStates[0] = std::make_unique<CTerrainState>();
    // The footprint spans x 120 to 130, so the first step from 100 to 145 meets the wall before
    // the unit at 135.
    pWall->m_apStates[0]->m_Footprint.push_back(CRect(120, 450, 130, 550));
    pWall->m_apStates[0]->m_nHitChance = 101;
    pWall->m_ptPosition = CPt2i(125, 500);
    pWall->m_nFlags = TERRAIN_WALL_PIECE;
    pWall->m_bDestructible = true;
    pWall->m_nHitPoints = 500;
    // Taken before the move, which leaves pWall empty; the list owns the wall from then on.
    CTerrain& wall = *pWall;
    m_field.GetStructures().Add(std::move(pWall));
    m_field.AddStructureToCells(&wall);
    CUnit& behind = AddUnit(CPt2i(135, 500), 1, 0);
    auto pShot = Shot(0, 90);
    EXPECT_FALSE(pShot->Step());
    EXPECT_FALSE(pShot->IsActive());
    EXPECT_EQ(wall.m_nHitPoints, 500);
    // The shot carries a damage of 25, so untouched hit points show that it never reached the unit
    // behind the wall.
    EXPECT_EQ(behind.m_nHitPoints, 100);
}

TEST_F(ProjectileTest, TheFieldStepsItsProjectilesInOrderAndDropsTheEndedOnes)
{
    CProjectile& high = m_field.AddProjectile(Shot(45, 90));
    // This one starts below the ground and ends on the first step, so an entry is dropped from
    // between two that fly on, and their order must survive.
    m_field.AddProjectile(Shot(0, 90, -10.0));
    CProjectile& low = m_field.AddProjectile(Shot(20, 90));
    m_field.GetProjectiles().StepAll();
    ASSERT_EQ(m_field.GetProjectiles().size(), 2u);
    EXPECT_EQ(m_field.GetProjectiles().begin()->get(), &high);
    EXPECT_EQ((m_field.GetProjectiles().begin() + 1)->get(), &low);
    for (int i = 0; i < 100; ++i) m_field.GetProjectiles().StepAll();
    EXPECT_TRUE(m_field.GetProjectiles().empty());
    // All three ended on the ground: the one dropped first and the two that landed during the
    // further steps.
    EXPECT_EQ(m_field.GetProjectiles().GetEndedCount(CProjectile::GROUND), 3);
    EXPECT_EQ(m_field.GetProjectiles().GetEndedCount(CProjectile::HIT_UNIT), 0);
}

TEST_F(ProjectileTest, EndedProjectilesAreMadeOverAsNewOnes)
{
    CProjectileList& list = m_field.GetProjectiles();
    // Kept only to compare addresses after the flight has ended.
    const CProjectile* pEnded = &m_field.AddProjectile(Shot(0, 90, -10.0));
    list.StepAll();
    ASSERT_TRUE(list.empty());
    // The ended one is made over: every field as the constructor sets it, none left from its flight.
    auto pMade = list.Make(2, 40.0, 120.0, 30, 7, CPt2i(0, 100), CPt2i(300, 300), m_pShooter, nullptr);
    // Built directly and never flown, it gives the values that a projectile made over must show.
    const CProjectile fresh(2, 40.0, 120.0, 30, 7, CPt2i(0, 100), CPt2i(300, 300), m_pShooter, nullptr);
    EXPECT_EQ(pMade.get(), pEnded);
    EXPECT_TRUE(pMade->IsActive());
    EXPECT_EQ(pMade->GetEnding(), CProjectile::FLYING);
    EXPECT_EQ(pMade->m_nInstanceId, -1);
    EXPECT_EQ(pMade->GetPosition(), fresh.GetPosition());
    EXPECT_EQ(pMade->GetStep(), fresh.GetStep());
    EXPECT_EQ(pMade->GetHeight(), fresh.GetHeight());
    EXPECT_EQ(pMade->GetVerticalSpeed(), fresh.GetVerticalSpeed());
    EXPECT_EQ(pMade->m_nValue, 2);
    EXPECT_EQ(pMade->m_nDamage, 7);
    // With none to make over, a new one.
    auto pNew = list.Make(2, 40.0, 120.0, 30, 7, CPt2i(0, 100), CPt2i(300, 300), m_pShooter, nullptr);
    // The list had a single ended projectile and pMade still holds it, so this call has to create
    // another object.
    EXPECT_NE(pNew.get(), pMade.get());
    EXPECT_EQ(pNew->GetStep(), fresh.GetStep());
}
