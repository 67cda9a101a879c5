// Tests of the army's share of the battle checksum: every AI state it covers moves it, and remembered targets count
// by id, a gone one as none, without the pointer being read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/DivisionFixture.h"

namespace {

// Each test takes the first army's checksum from the same seed, changes some state and takes it
// again, so any difference comes from that change. Results are compared only with each other, not
// with a fixed number, so the tests survive a change of the sum's layout. A difference shows that
// a state is covered; a return to the value without targets shows that a remembered one counts as
// none.
constexpr unsigned GATE_FLAGS = 0x100000;

// Division numbers repeat across the armies on purpose: number 0 exists on both sides, so a lookup
// by number in the wrong army would still find something.
struct SChecksumWorld : SDivisionWorld {
    CDivision* pOwn = nullptr;
    CDivision* apEnemy[2] = {};

    SChecksumWorld()
    {
        pOwn = &AddDivision(0, 0, 20, 0, CPt2i(500, 1000));
        AddDivision(0, 3, 20, 0, CPt2i(500, 1200));
        apEnemy[0] = &AddDivision(1, 0, 20, 0, CPt2i(1500, 1000));
        apEnemy[1] = &AddDivision(1, 4, 20, 0, CPt2i(1500, 1200));
    }
    CArmy& army() { return *armies[0]; }
    uint32_t Crc() { return army().AddToChecksum(0); }
};

} // namespace

TEST(ArmyChecksum, EveryAIStateItCoversMovesIt)
{
    // Declared outside the loop because the army under change keeps only a plain pointer to it,
    // and it must outlive each world.
    CArmyFormation formation(7);
    // Each entry changes one state, and its value must differ from the starting one, or the
    // checksum stays the same and the entry fails. A state newly added to the checksum needs an
    // entry here.
    const std::vector<std::function<void(SChecksumWorld&)>> changes = {
        [](SChecksumWorld& w) { ++w.army().m_nAITick; },
        [](SChecksumWorld& w) { w.army().m_nAIMode = 1; },
        [](SChecksumWorld& w) { w.army().m_nSituation = 4; },
        [](SChecksumWorld& w) { w.army().m_nSituation2 = 0x40000; },
        [](SChecksumWorld& w) { ++w.army().m_nTemperament; },
        [](SChecksumWorld& w) { ++w.army().m_nAILevel; },
        [](SChecksumWorld& w) { w.army().m_nEngageGap = 1500; },
        [](SChecksumWorld& w) { w.army().m_nPlanCountdown = 3; },
        [](SChecksumWorld& w) { w.army().m_nStagePhase = 1; },
        [](SChecksumWorld& w) { w.army().m_nFormationChangeCooldown = 2; },
        [&](SChecksumWorld& w) { w.army().m_pFormation = &formation; },
        [](SChecksumWorld& w) { w.army().m_nRootFormationId = 133; },
        [](SChecksumWorld& w) { w.army().m_nInPlaceCalls = 5; },
        [](SChecksumWorld& w) { w.army().m_nInPlacePatience = 5; },
        [](SChecksumWorld& w) { w.pOwn->m_nPlanFlags |= 0x100; },
        [](SChecksumWorld& w) { w.army().m_ThinkQueue.Add(w.pOwn); },
        [](SChecksumWorld& w) { w.army().m_pPostPlanTarget = w.apEnemy[0]; },
        [](SChecksumWorld& w) { w.army().m_pHighZoneTarget = w.apEnemy[1]; },
        [](SChecksumWorld& w) { w.army().m_pLowZoneTarget = w.apEnemy[0]; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SChecksumWorld world;
        const uint32_t uBefore = world.Crc();
        // A second sum without a change must match, which shows that taking the checksum does not
        // itself move the state it covers.
        EXPECT_EQ(world.Crc(), uBefore);
        changes[i](world);
        EXPECT_NE(world.Crc(), uBefore) << "change " << i;
    }
}

TEST(ArmyChecksum, TheThinkQueueCountsInItsOrderWithItsPriorities)
{
    const auto queued = [](bool bReversed, int nPriority) {
        SChecksumWorld world;
        CDivision* pFirst = world.army().GetDivisionById(bReversed ? 3 : 0);
        CDivision* pSecond = world.army().GetDivisionById(bReversed ? 0 : 3);
        pFirst->m_nThinkPriority = nPriority;
        world.army().m_ThinkQueue.Add(pFirst);
        world.army().m_ThinkQueue.Add(pSecond);
        return world.Crc();
    };
    // The two sums come from separate worlds, so nothing that differs between equal battles, such
    // as a memory address, may enter them.
    EXPECT_EQ(queued(false, 10), queued(false, 10));
    EXPECT_NE(queued(false, 10), queued(true, 10));
    EXPECT_NE(queued(false, 10), queued(false, 11));
}

TEST(ArmyChecksum, RememberedTargetsCountByIdAndAGoneOneAsNone)
{
    SChecksumWorld world;
    const uint32_t uNone = world.Crc();
    world.army().m_pPostPlanTarget = world.apEnemy[0];
    const uint32_t uFirst = world.Crc();
    world.army().m_pPostPlanTarget = world.apEnemy[1];
    EXPECT_NE(world.Crc(), uFirst);
    EXPECT_NE(world.Crc(), uNone);
    // An own division is no enemy's: it counts as none, as does every target once its army has left the battle
    // and is gone (the sanitizer shows the remembered pointer is not read).
    world.army().m_pPostPlanTarget = world.pOwn;
    // This division has number 0 like the first enemy, so the equality holds only if the target is
    // looked up among the enemies.
    EXPECT_EQ(world.Crc(), uNone);
    world.army().m_pPostPlanTarget = world.apEnemy[0];
    world.army().m_pHighZoneTarget = world.apEnemy[1];
    world.army().m_pLowZoneTarget = world.apEnemy[1];
    // The table entry must be cleared as well as the army freed, or the first army would keep a
    // dangling pointer to it.
    world.army().m_apArmies[1] = nullptr;
    world.armies[1].reset();
    EXPECT_EQ(world.Crc(), uNone);
}

TEST(ArmyChecksum, TheSiegeTargetCountsByIdWhileACastleStructure)
{
    SChecksumWorld world;
    const uint32_t uNone = world.Crc();
    const auto addGate = [&](int nId) -> CTerrain& {
        auto pGate = std::make_unique<CTerrain>(3, nId, COrientation(), CPt2i(1000, 1000), CPt2i(950, 1000));
        pGate->m_nFlags = GATE_FLAGS;
        // The reference is taken before the move; the list then owns the gate, which stays at the
        // same address.
        CTerrain& gate = *pGate;
        world.field.GetStructures().Add(std::move(pGate));
        world.field.FinalizeTerrain();
        return gate;
    };
    world.army().m_pSiegeTarget = &addGate(12);
    const uint32_t uTwelve = world.Crc();
    EXPECT_NE(uTwelve, uNone);
    // Both gates share place and flags, so only the id, 12 or 13, tells the targets apart.
    world.army().m_pSiegeTarget = &addGate(13);
    EXPECT_NE(world.Crc(), uTwelve);
    CTerrain loose(3, 14, COrientation(), CPt2i(1000, 1000), CPt2i(950, 1000));
    world.army().m_pSiegeTarget = &loose;
    EXPECT_EQ(world.Crc(), uNone) << "a structure outside the battlefield's castle list is gone";
}
