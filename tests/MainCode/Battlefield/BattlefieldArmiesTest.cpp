// Tests of the battle's armies on the battlefield: adding and placing units with their draws, the local
// army, commanders by relation, and a broken gate shaking the defenders near the attacker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "SmallField.h"
#include "MainCode/Units/battalion.h"
#include "Math/RandStream.h"

namespace {

// One army of one division with one battalion of the given units; the test keeps the units and the battalion.
struct SForce {
    // Moved into the battlefield by the tests that call AddArmy, and null from then on.
    std::unique_ptr<CArmy> pArmy;
    std::unique_ptr<CBattalion> pBattalion;
    // The battalion holds plain pointers to these, so they have to live as long as anything still
    // walks the battalion.
    std::vector<std::unique_ptr<CUnit>> units;
    // Owned by the army; it stays valid after the army has moved to the battlefield, until that
    // army is deleted.
    CDivision* pDivision = nullptr;
};

// Builds the force from the bottom up and links it both ways: units point to their army and
// battalion, and the battalion lists its units. With no positions the result is an army whose one
// battalion is empty, which is enough for the tests of commanders.
SForce MakeForce(int nSlot, const std::vector<CPt2i>& positions, const CPt2i& battalionAt)
{
    SForce force;
    force.pArmy = std::make_unique<CArmy>(nSlot);
    force.pBattalion = std::make_unique<CBattalion>();
    force.pBattalion->m_ptPosition = battalionAt;
    for (const CPt2i& at : positions)
    {
        force.units.push_back(std::make_unique<CUnit>(nSlot, at, COrientation(), 0));
        // The plain pointer survives the later move of pArmy, because moving a unique_ptr hands
        // over the same object.
        force.units.back()->m_pArmy = force.pArmy.get();
        force.units.back()->m_pBattalion = force.pBattalion.get();
        force.pBattalion->m_Units.Add(force.units.back().get());
    }
    auto pDivision = std::make_unique<CDivision>();
    pDivision->m_Battalions.Add(force.pBattalion.get());
    pDivision->m_ptPosition = battalionAt;
    force.pDivision = &force.pArmy->AddDivision(std::move(pDivision));
    return force;
}

class BattlefieldArmiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The west half is open, the east half blocked.
        ASSERT_TRUE(TEST_InitSmallField(m_field, [](int x, int) {
            // The arguments are cell numbers. Cells are 100 units wide, so x < 10 leaves
            // everything west of 1000 open.
            return x < 10 ? 1 : CPathMapInformation::CELL_BLOCKED;
        }));
        // The fixed seed makes the placement repeatable. The tests below read the draw count as a
        // total, so it has to stand at zero when the armies are added.
        MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    }

    CBattlefield m_field;
};

} // namespace

TEST_F(BattlefieldArmiesTest, UnitsArePlacedApartWithTwoDrawsPerRetry)
{
    // Two units share one spot and the third stands 5 units beside it, so only the first can stay
    // where it was asked to be.
    SForce force = MakeForce(0, {CPt2i(500, 500), CPt2i(500, 500), CPt2i(505, 500)}, CPt2i(500, 500));
    m_field.AddArmy(std::move(force.pArmy));
    EXPECT_EQ(m_field.GetUnits().GetSize(), 3);
    EXPECT_EQ(m_field.GetBattalions().Count(false), 1);
    EXPECT_EQ(m_field.GetDivisions().GetCount(), 1);
    EXPECT_EQ(force.units[0]->GetPosition(), CPt2i(500, 500)) << "free ground: placed at once";
    const int nDraws = MATH_GetRandomDrawCount();
    EXPECT_GT(nDraws, 0);
    EXPECT_EQ(nDraws % 2, 0) << "y, then x, per retry";
    // Strict comparisons let rectangles touch: with one ending at 10 and the next starting at 10,
    // 10 < 10 is false and they count as apart.
    const auto Overlap = [](const CRect& a, const CRect& b) {
        return std::max(a.left, b.left) < std::min(a.right, b.right) &&
               std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    };
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_FALSE(Overlap(force.units[i]->m_rcRegistered, force.units[j]->m_rcRegistered)) << i << " and " << j;
}

// A unit whose spot lies on blocked ground (a river, a wall) is moved onto free ground whole: the vector it
// steps on from stands where its point does, or its first step would take it back onto the blocked spot.
TEST_F(BattlefieldArmiesTest, AUnitOnBlockedGroundIsMovedWholeOntoFreeGround)
{
    // 1250 falls in column 12, which is blocked, and the battalion's own position is on the same
    // blocked spot.
    SForce force = MakeForce(0, {CPt2i(1250, 500)}, CPt2i(1250, 500));
    m_field.AddArmy(std::move(force.pArmy));
    const CUnit& unit = *force.units[0];
    EXPECT_LT(unit.GetPosition().x, 1000) << "onto the open west half";
    EXPECT_EQ(CPt2i(unit.m_vPosition), unit.GetPosition());
}

TEST_F(BattlefieldArmiesTest, AUnitThatCannotBePlacedTriesFiveHundredTimes)
{
    // With all 400 cells blocked no try can succeed, so the placement runs to its limit.
    CBattlePathController& map = m_field.GetBattlefieldInfo().m_PathController;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            map.SetCell(CPt2i(x, y), CPathMapInformation::CELL_BLOCKED);
    SForce force = MakeForce(0, {CPt2i(1500, 1500)}, CPt2i(1000, 1000));
    m_field.AddArmy(std::move(force.pArmy));
    // Two draws per try, so the total is exactly twice the limit; a try that drew once or three
    // times would show here.
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2 * CBattlefield::MAX_PLACEMENT_TRIES);
    // A unit that found no place keeps the unregistered mark and so stands in no cell.
    EXPECT_EQ(force.units[0]->m_rcRegistered, UNIT_UNREGISTERED_RECT);
}

// Loading a map again deletes the armies: their projectiles, in flight or waiting for release, and the fires and
// effects of the last map go with them.
TEST_F(BattlefieldArmiesTest, ResetDropsTheProjectilesAndEffectsOfTheLastBattle)
{
    SForce force = MakeForce(0, {CPt2i(500, 500)}, CPt2i(500, 500));
    m_field.AddArmy(std::move(force.pArmy));
    // The unit belongs to the test's force and not to the army, so it can still be examined after
    // the reset has deleted the army.
    CUnit& shooter = *force.units[0];
    // Makes a new projectile at each call, since each one is handed over to a single owner.
    const auto Shot = [&shooter] {
        return std::make_unique<CProjectile>(0, 50.0, 100.0, 10, 5, CPt2i(1, 0), CPt2i(500, 500), &shooter, nullptr);
    };
    m_field.AddProjectile(Shot());
    // Unlike the first shot, this one waits with its shooter until TakeOverNewMissiles releases
    // it.
    m_field.AddNewMissile(shooter, Shot());
    const float afStill[3] = {};
    m_field.GetWeatherParams().CreateAreaEffect(1, CPt2i(500, 500), 1.0, 0.05, 1.0, 1.0, 0.2, afStill, 0, 0);

    m_field.Reset();
    EXPECT_TRUE(m_field.GetProjectiles().empty());
    EXPECT_EQ(m_field.GetShootingUnits().GetSize(), 0);
    EXPECT_EQ(shooter.m_pNewMissile, nullptr);
    EXPECT_TRUE(m_field.GetWeatherParams().GetActiveEffects().empty());
    // Releasing after the reset would bring back a projectile that was still waiting somewhere,
    // which the empty list above could not reveal.
    m_field.TakeOverNewMissiles();
    EXPECT_TRUE(m_field.GetProjectiles().empty()) << "no waiting projectile comes back";
}

TEST_F(BattlefieldArmiesTest, LocalArmyAndCommandersByRelation)
{
    CPerson general(false);
    CPerson* const pGeneral = &general;
    SForce own = MakeForce(0, {}, CPt2i(100, 100));
    SForce enemy = MakeForce(1, {}, CPt2i(900, 900));
    enemy.pDivision->m_pCommander = pGeneral;
    // Taken before the move, as enemy.pArmy is null afterwards.
    CArmy* pEnemy = enemy.pArmy.get();
    // The enemy goes in first, so that the query can be asked while no army is local.
    m_field.AddArmy(std::move(enemy.pArmy));
    EXPECT_FALSE(m_field.IsPersonCommandingForRelation(pGeneral, 3)) << "no local army";
    own.pArmy->m_bLocalHuman = true;
    CArmy* pOwn = own.pArmy.get();
    m_field.AddArmy(std::move(own.pArmy));
    EXPECT_EQ(m_field.GetLocalArmy(), pOwn);
    // Relations are seen from the local army: the commander in slot 1 answers to 3 and not to 1.
    EXPECT_TRUE(m_field.IsPersonCommandingForRelation(pGeneral, 3));
    EXPECT_FALSE(m_field.IsPersonCommandingForRelation(pGeneral, 1));
    EXPECT_FALSE(m_field.IsPersonCommandingForRelation(nullptr, 3));
    // The enemy was added first but has slot 1, so the search has to go by slot and not by
    // position in the list.
    EXPECT_EQ(m_field.GetArmies().FindBySlot(1), pEnemy);
    m_field.Reset();
    EXPECT_EQ(m_field.GetLocalArmy(), nullptr);
    EXPECT_EQ(m_field.GetArmies().GetCount(), 0);
}

TEST_F(BattlefieldArmiesTest, ABrokenGateShakesTheDefendersNearABesieger)
{
    SForce attackers = MakeForce(0, {CPt2i(500, 500)}, CPt2i(500, 600));
    SForce defenders = MakeForce(1, {CPt2i(520, 480)}, CPt2i(560, 560));
    // The attacker's army knows its opponents by slot; the armies are never added to the
    // battlefield here, so this link has to be set by hand.
    attackers.pArmy->m_apArmies[1] = defenders.pArmy.get();
    CDivision& near = *defenders.pDivision;
    near.m_nMorale = 1000;
    // Morale falls only when both conditions hold: the attacker's army is the besieger and a unit
    // is named as the source of the damage. The loss is then 100 of 1000.
    const struct
    {
        bool bBesieger;
        bool bWithUnit;
        int nMorale;
    } aCases[] = {{false, true, 1000}, {true, false, 1000}, {true, true, 900}};
    for (const auto& c : aCases)
    {
        near.m_nMorale = 1000;
        attackers.pArmy->m_bBesieger = c.bBesieger;
        // A new gate for each case, because the previous one is already broken.
        CTerrain gate(TERRAIN_TYPE_MESH, 1, COrientation(), CPt2i(500, 500), PT2I_NONE);
        gate.m_nFlags = 0x100000;
        gate.InitStates(CTerrainRectRecord(), nullptr);
        // The gate starts with 350 hit points: 349 leave it standing with 1, and the next single
        // point breaks it, which puts it in state 3.
        gate.TakeDamage(349, c.bWithUnit ? attackers.units[0].get() : nullptr);
        EXPECT_EQ(gate.m_nHitPoints, 1);
        gate.TakeDamage(1, c.bWithUnit ? attackers.units[0].get() : nullptr);
        EXPECT_EQ(gate.GetTargetState(), 3);
        EXPECT_EQ(near.m_nMorale, c.nMorale) << c.bBesieger << c.bWithUnit;
    }
}

TEST_F(BattlefieldArmiesTest, UnitsInPlayKeepTheUnitOrderLeaveLostUnitsOutAndTakeInLaterArmies)
{
    SForce first = MakeForce(0, {CPt2i(300, 300), CPt2i(340, 300), CPt2i(380, 300)}, CPt2i(340, 300));
    m_field.AddArmy(std::move(first.pArmy));
    // Asks anew at each call, so every comparison sees the list as it is after the latest change.
    const auto InPlay = [this] { return m_field.GetUnitsInPlay(); };
    EXPECT_EQ(InPlay(), (std::vector<CUnit*>{first.units[0].get(), first.units[1].get(), first.units[2].get()}));
    // Lost is for good; a dead unit not yet counted lost is still in play.
    first.units[1]->m_bRouted = true;
    // Being dead alone does not take a unit out of the list; m_bRouted does.
    first.units[2]->m_bAlive = false;
    EXPECT_EQ(InPlay(), (std::vector<CUnit*>{first.units[0].get(), first.units[2].get()}));
    SForce second = MakeForce(1, {CPt2i(300, 600), CPt2i(340, 600)}, CPt2i(320, 600));
    // Lost before its army joins, so the unit must be left out from the start, while its neighbour
    // follows the units of the first army.
    second.units[0]->m_bRouted = true;
    m_field.AddArmy(std::move(second.pArmy));
    EXPECT_EQ(InPlay(), (std::vector<CUnit*>{first.units[0].get(), first.units[2].get(), second.units[1].get()}));
    m_field.Reset();
    EXPECT_TRUE(InPlay().empty());
}
