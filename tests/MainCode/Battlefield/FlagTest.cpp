// Tests of the army's battle flags: hits, the fall, the taker's reward, the army's broken morale and the warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/Unit.h"
#include "Math/MathUtil.h"

namespace {

// Two armies on the open field, each with a division and two flags of 100 hit points; army 0 is the local
// player's unless told otherwise.
struct SFlagBattle {
    SDivisionWorld world;
    // Plain pointers for the tests' use: the constructor hands the armies and flags over to the
    // field, which keeps them alive as long as the world.
    CArmy* apArmies[2] = {};
    CDivision* apDivisions[2] = {};
    CFlag* apFlags[2][2] = {};

    explicit SFlagBattle(bool bLocalPlayer = true, int nTroops = 40)
    {
        // Both divisions are added while the world still holds the armies; the loop below moves
        // the armies out of it.
        for (int k = 0; k < 2; ++k)
            apDivisions[k] = &world.AddDivision(k, 1, nTroops, 3, CPt2i(k == 0 ? 500 : 1500, 1000));
        // Has to come before the army is moved into the field, since world.armies[0] gives it up
        // there.
        world.armies[0]->m_bLocalHuman = bLocalPlayer;
        for (int k = 0; k < 2; ++k) {
            apArmies[k] = world.armies[k].get();
            world.field.AddArmy(std::move(world.armies[k]));
            for (int i = 0; i < 2; ++i) {
                // Army 0 gets flags 0 and 1 at (300, 800) and (300, 1200), army 1 flags 2 and 3 at
                // (1700, 800) and (1700, 1200), each pair 200 behind its division.
                auto pFlag = std::make_unique<CFlag>(500, k * 2 + i, CPt2i(300 + 1400 * k, 800 + 400 * i), apArmies[k]);
                pFlag->m_nHitPoints = 100;
                // The fixture, the army and the field's structures all refer to the same flag, so
                // a blow struck through the fixture is seen by the army too.
                apFlags[k][i] = apArmies[k]->m_pFlag[i] = pFlag.get();
                world.field.GetStructures().Add(std::move(pFlag));
            }
        }
        // Starts each battle at a known tick, because the state of being under attack is reckoned
        // from the frame counter.
        B3D_SetFrameCounter(10);
    }
    CUnit* Attacker(int k) const { return *(*apDivisions[k]->m_Battalions.begin())->m_Units.begin(); }
    std::vector<CUnit*> Units(int k) const
    {
        std::vector<CUnit*> units;
        for (CBattalion* pBattalion : apDivisions[k]->m_Battalions)
            for (CUnit* pUnit : pBattalion->m_Units) units.push_back(pUnit);
        return units;
    }
};

} // namespace

TEST(FlagTest, BlowsTakeHitPointsAndTheOneReachingZeroFellsTheFlag)
{
    struct SCase {
        int nDamage;
        std::vector<int> expected;
    };
    // With 30 a blow, 100 goes to 70, 40, 10 and then 0: the last blow takes the 10 that are left
    // and the result does not go below zero. A blow of exactly 100 fells the flag at once.
    for (const SCase& c : {SCase{30, {70, 40, 10, 0}}, SCase{100, {0}}, SCase{40, {60, 20, 0}}}) {
        SFlagBattle battle;
        CFlag& flag = *battle.apFlags[1][0];
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(flag.TakeDamage(c.nDamage, battle.Attacker(0)), c.expected[i]) << c.nDamage << " blow " << i;
            EXPECT_EQ(flag.IsStanding(), i + 1 < c.expected.size());
        }
        EXPECT_EQ(flag.GetTargetState(), 3);
        EXPECT_EQ(flag.TakeDamage(c.nDamage, battle.Attacker(0)), 0) << "a fallen flag stays down";
    }
}

TEST(FlagTest, TheTakersBattalionIsRewardedAndOnlyTheLastFlagBreaksTheArmy)
{
    SFlagBattle battle;
    CUnit* pTaker = battle.Attacker(0);
    CBattalion& taker = *pTaker->m_pBattalion;
    // One known level for the whole battalion, set before the reading below, so that a rise can be
    // put down to the reward.
    for (CUnit* pUnit : taker.m_Units) pUnit->m_dMorale = 1000.0;
    const double dMoraleBefore = pTaker->m_dMorale;
    const int nLoserMorale = battle.apDivisions[1]->m_nMorale;

    battle.apFlags[1][0]->TakeDamage(100, pTaker);
    EXPECT_GT(pTaker->m_dMorale, dMoraleBefore);
    EXPECT_EQ(taker.m_Reward.GetFlagCount(), 1);
    EXPECT_EQ(battle.apDivisions[1]->m_nMorale, nLoserMorale) << "one flag down costs nothing";
    // The two answers differ on purpose: with one flag of two down the army still has flags, but
    // its flags no longer all stand.
    EXPECT_TRUE(battle.apArmies[1]->m_bHasFlags);
    EXPECT_FALSE(battle.apArmies[1]->AreFlagsStanding());

    battle.apFlags[1][1]->TakeDamage(100, pTaker);
    EXPECT_EQ(taker.m_Reward.GetFlagCount(), 2);
    EXPECT_EQ(battle.apDivisions[1]->m_nMorale, nLoserMorale - CFlag::LAST_FLAG_MORALE_LOSS);
    EXPECT_FALSE(battle.apArmies[1]->m_bHasFlags);
    // A blow on a flag already down must not charge the army the loss a second time.
    battle.apFlags[1][1]->TakeDamage(100, pTaker);
    EXPECT_EQ(battle.apDivisions[1]->m_nMorale, nLoserMorale - CFlag::LAST_FLAG_MORALE_LOSS) << "once only";
}

TEST(FlagTest, TheLocalPlayerIsWarnedOfTheFirstAttackOnceAndOfTheLastFlag)
{
    SFlagBattle battle;
    CArmy& local = *battle.apArmies[0];
    // Both of the local army's flags are hit, yet the warning belongs to the army and not to the
    // flag, so the second hit adds no message.
    battle.apFlags[0][0]->TakeDamage(10, battle.Attacker(1));
    battle.apFlags[0][1]->TakeDamage(10, battle.Attacker(1));
    ASSERT_EQ(local.m_PopupMessages.size(), 1u) << "one first-attack warning per army";
    EXPECT_EQ(local.m_PopupMessages[0]->m_nType, 4);

    // Now the local army is the attacker: its first blow on an enemy flag brings a message of type
    // 5 that names its own commander as the source.
    battle.apFlags[1][0]->TakeDamage(60, battle.Attacker(0));
    ASSERT_EQ(local.m_PopupMessages.size(), 2u);
    EXPECT_EQ(local.m_PopupMessages[1]->m_nType, 5);
    EXPECT_EQ(local.m_PopupMessages[1]->m_pSource, battle.apDivisions[0]->m_pCommander);
    // The second blow of 60 uses up the 40 points left and fells the flag, which adds no message.
    battle.apFlags[1][0]->TakeDamage(60, battle.Attacker(0));
    battle.apFlags[1][1]->TakeDamage(100, nullptr);
    ASSERT_EQ(local.m_PopupMessages.size(), 2u) << "without an attacker the other army's fall is not told";

    // Both own flags have 90 points left, so each of these blows fells one; together the two falls
    // add a single message, of type 1.
    battle.apFlags[0][0]->TakeDamage(100, battle.Attacker(1));
    battle.apFlags[0][1]->TakeDamage(100, battle.Attacker(1));
    ASSERT_EQ(local.m_PopupMessages.size(), 3u);
    EXPECT_EQ(local.m_PopupMessages[2]->m_nType, 1);
    EXPECT_TRUE(battle.apArmies[1]->m_PopupMessages.empty());
}

TEST(FlagTest, WithoutALocalPlayerFlagsFallAndBreakTheArmyWithoutPopups)
{
    SFlagBattle battle(false);
    ASSERT_EQ(battle.world.field.GetLocalArmy(), nullptr);
    const int nMorale = battle.apDivisions[0]->m_nMorale;
    // The flags belong to army 0, which would be the local player's in the default set-up; the
    // morale loss must not depend on there being a local army.
    for (CFlag* pFlag : battle.apFlags[0]) pFlag->TakeDamage(100, battle.Attacker(1));
    EXPECT_EQ(battle.apDivisions[0]->m_nMorale, nMorale - CFlag::LAST_FLAG_MORALE_LOSS);
    for (CArmy* pArmy : battle.apArmies) EXPECT_TRUE(pArmy->m_PopupMessages.empty());
}

TEST(FlagTest, AttackLastsAHundredTicksAndIsSustainedWhenHitsComeWithinAHundred)
{
    struct SCase {
        int nFirstHit;
        int nSecondHit;
        int nNow;
        bool bUnderAttack;
        bool bSustained;
    };
    // The limit of a hundred is inclusive in both checks. Hit at 110, the flag is under attack at
    // 210 but not at 211; hits at 10 and 110 are close enough to be sustained, 10 and 111 are not.
    // In the second case the hits are close enough, but the attack itself is over, so it is not
    // sustained either.
    for (const SCase& c : {SCase{10, 110, 210, true, true}, SCase{10, 110, 211, false, false},
                           SCase{10, 111, 150, true, false}, SCase{10, 20, 120, true, true}}) {
        SFlagBattle battle;
        CFlag& flag = *battle.apFlags[1][0];
        // Tick 10 is within a hundred of tick 0, so a flag never hit must not be taken for one hit
        // at the start.
        EXPECT_FALSE(flag.IsUnderAttack());
        B3D_SetFrameCounter(c.nFirstHit);
        flag.TakeDamage(1, battle.Attacker(0));
        B3D_SetFrameCounter(c.nSecondHit);
        flag.TakeDamage(1, battle.Attacker(0));
        B3D_SetFrameCounter(c.nNow);
        EXPECT_EQ(flag.IsUnderAttack(), c.bUnderAttack) << c.nSecondHit << " " << c.nNow;
        EXPECT_EQ(flag.IsUnderSustainedAttack(), c.bSustained) << c.nSecondHit << " " << c.nNow;
    }
    SFlagBattle battle;
    battle.apFlags[1][0]->TakeDamage(100, nullptr);
    EXPECT_FALSE(battle.apFlags[1][0]->IsUnderAttack()) << "a fallen flag is not under attack";
}

TEST(FlagTest, AUnitKilledAGateBrokenAndAFlagFallenLeaveNoAttackerAimingAtThem)
{
    // Three targets with six attackers each need 18 units, more than the default strength is
    // relied on to give.
    SFlagBattle battle(true, 400);
    std::vector<CUnit*> attackers = battle.Units(0);
    ASSERT_GE(attackers.size(), 18u);
    CUnit& victim = *battle.Attacker(1);
    auto pGate = std::make_unique<CTerrain>(TERRAIN_TYPE_MESH, 1, COrientation(), CPt2i(1000, 400), PT2I_NONE);
    pGate->m_nFlags = TERRAIN_GATE;
    pGate->InitStates(CTerrainRectRecord(), &battle.world.field);
    // Set after InitStates, so that nothing it sets up can replace these two values; the hit
    // points match the single blow of 100 struck below.
    pGate->m_bDestructible = true;
    pGate->m_nHitPoints = 100;
    // Taken before the move, which leaves pGate empty.
    CTerrain& gate = *pGate;
    battle.world.field.GetStructures().Add(std::move(pGate));
    CFlag& flag = *battle.apFlags[1][0];

    struct SCase {
        const char* pName;
        CAttackableObj* pTarget;
        int nCap;
    };
    const SCase cases[] = {{"unit", &victim, 5}, {"gate", &gate, 50}, {"flag", &flag, 50}};
    // Six attackers on each; at the unit's cap of five the sixth is refused room in the first list and
    // stands in the second.
    size_t nNext = 0;
    for (const SCase& c : cases) {
        for (int i = 0; i < 6; ++i) {
            CUnit* pUnit = attackers[nNext++];
            if (!pUnit->m_Action.SetTarget(pUnit, c.pTarget, true, true)) {
                ASSERT_TRUE(pUnit->m_Action.SetTarget(pUnit, c.pTarget, false, false)) << c.pName;
            }
        }
        // The unit holds min(6, 5) = 5 in its first list, while the gate and the flag, with a cap
        // of 50, hold all six.
        EXPECT_EQ(c.pTarget->m_FirstAttackers.GetSize(), std::min(6, c.nCap)) << c.pName;
    }

    // Setting the hit points alone does not finish the death: the unit's own Action call carries
    // it out, as the check of m_bAlive confirms.
    victim.m_nHitPoints = 0;
    victim.Action();
    gate.TakeDamage(100, attackers[0]);
    flag.TakeDamage(100, attackers[0]);
    B3D_SetFrameCounter(11);
    ASSERT_FALSE(victim.m_bAlive);
    for (const SCase& c : cases) {
        // Both directions are checked: no unit may still point at the target, and neither of the
        // target's lists may still hold a unit.
        for (CUnit* pUnit : attackers)
            EXPECT_NE(pUnit->m_Action.m_pTarget, c.pTarget) << c.pName;
        EXPECT_EQ(c.pTarget->m_FirstAttackers.GetSize() + c.pTarget->m_SecondAttackers.GetSize(), 0) << c.pName;
    }
    // Released, they may take a new target, where the cap counts them all.
    CUnit& next = *battle.Units(1).back();
    int nTaken = 0;
    // All 18 former attackers ask and five get in. One still tied to its old target could upset
    // this count.
    for (size_t i = 0; i < nNext; ++i)
        nTaken += attackers[i]->m_Action.SetTarget(attackers[i], &next, true, true) ? 1 : 0;
    EXPECT_EQ(nTaken, 5);
    EXPECT_EQ(next.m_FirstAttackers.GetSize(), 5);
}

TEST(FlagTest, ABattalionReachingTheUndefendedEnemyFlagsTakesThemAndBreaksTheArmy)
{
    // A line division of army 0 in the middle of the field; army 1's division stands far off, so its two flags,
    // each planted beside a unit at either end of the battalion, are undefended.
    SDivisionWorld world;
    world.AddDivision(0, 1, 40, 1, CPt2i(1000, 1000));
    CDivision& loser = world.AddDivision(1, 1, 40, 1, CPt2i(300, 300));
    // The pointers are taken before the armies move into the field, which empties the entries of
    // world.armies.
    CArmy* apArmies[2] = {world.armies[0].get(), world.armies[1].get()};
    for (auto& pArmy : world.armies) world.field.AddArmy(std::move(pArmy));
    CBattalion& takers = **apArmies[0]->GetDivisions().front()->m_Battalions.begin();
    // The battalion faces east: its line runs north to south.
    CUnit* pNorth = *takers.m_Units.begin();
    CUnit* pSouth = pNorth;
    for (CUnit* pUnit : takers.m_Units) {
        if (pUnit->GetPosition().y < pNorth->GetPosition().y) pNorth = pUnit;
        if (pUnit->GetPosition().y > pSouth->GetPosition().y) pSouth = pUnit;
    }
    CFlag* apFlags[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Each flag stands 30 beyond the end unit, outside the line, which puts the two flags
        // farther apart than the battalion is long.
        const CPt2i at = (i == 0 ? pNorth : pSouth)->GetPosition() + CPt2i(0, i == 0 ? -30 : 30);
        auto pFlag = std::make_unique<CFlag>(500, 2 + i, at, apArmies[1]);
        pFlag->m_nHitPoints = 30;
        apFlags[i] = apArmies[1]->m_pFlag[i] = pFlag.get();
        world.field.GetStructures().Add(std::move(pFlag));
    }
    // More than 250 apart, a point midway is over 125 from both flags, which leaves room for a
    // bystander at more than 120. Squares are compared, in long long, to do without a root.
    ASSERT_GT(MATH_SquaredDistance(apFlags[0]->GetPosition(), apFlags[1]->GetPosition()), 250LL * 250);
    // A unit between the flags, beyond reach of both: its morale moves only by the takers' reward.
    CUnit* pBystander = nullptr;
    for (CUnit* pUnit : takers.m_Units) {
        pUnit->m_dMorale = 1000.0;
        const long long d = std::min(MATH_SquaredDistance(pUnit->GetPosition(), apFlags[0]->GetPosition()),
                                     MATH_SquaredDistance(pUnit->GetPosition(), apFlags[1]->GetPosition()));
        if (d > 120LL * 120) pBystander = pUnit;
    }
    ASSERT_NE(pBystander, nullptr);
    const int nLoserMorale = loser.m_nMorale;

    std::vector<double> gains;
    double dLast = pBystander->m_dMorale;
    int nMostAtAFlag = 0;
    // The limit of 3000 frames ends the test with a failed check, not an endless loop, if the
    // flags are never taken.
    for (int nFrame = 1; nFrame <= 3000 && apArmies[1]->m_bHasFlags; ++nFrame) {
        B3D_SetFrameCounter(nFrame);
        // Read before the units act, so that a flag standing here and down at the end of the frame
        // is known to have fallen in this one.
        const bool abStanding[2] = {apFlags[0]->IsStanding(), apFlags[1]->IsStanding()};
        // The battalion gives its orders every eighth frame, and the units going for each flag are
        // counted straight after, when the choice is fresh.
        if (nFrame % 8 == 0) {
            takers.TakeEnemyFlags();
            for (const CFlag* pFlag : apFlags) {
                int nAtFlag = 0;
                for (const CUnit* pUnit : takers.m_Units) nAtFlag += takers.IsGoingForFlag(*pUnit, *pFlag) ? 1 : 0;
                nMostAtAFlag = std::max(nMostAtAFlag, nAtFlag);
            }
        }
        // Units with another action are not run, so the bystander does nothing that could move its
        // morale.
        for (CUnit* pUnit : takers.m_Units)
            if (pUnit->m_Action.m_nType == 14) pUnit->Action();
        for (int i = 0; i < 2; ++i)
            if (abStanding[i] && !apFlags[i]->IsStanding()) {
                gains.push_back(pBystander->m_dMorale - dLast);
                // Moving the base on makes each gain the reward of one fall. Were both flags to
                // fall in the same frame, the second gain would be 0 and the comparison of the two
                // gains would fail.
                dLast = pBystander->m_dMorale;
            }
    }
    ASSERT_EQ(gains.size(), 2u) << "both flags fall";
    EXPECT_GE(nMostAtAFlag, 1);
    EXPECT_LE(nMostAtAFlag, 3) << "at most three units go for a flag";
    EXPECT_EQ(pBystander->m_Action.m_nType == 14, false);
    EXPECT_EQ(takers.m_Reward.GetFlagCount(), 2);
    // Each fall gives every living unit of the takers 300 morale scaled by its leadership (150 to 450).
    EXPECT_GE(gains[0], 150.0);
    EXPECT_LE(gains[0], 450.0);
    EXPECT_DOUBLE_EQ(gains[1], gains[0]);
    EXPECT_FALSE(apArmies[1]->m_bHasFlags);
    EXPECT_EQ(loser.m_nMorale, nLoserMorale - CFlag::LAST_FLAG_MORALE_LOSS);
}
