// The least frame driver: due orders reach their divisions through the army, the armies sense every division at
// frame 1 and one division each later, and an army order or an unknown division is dropped.
#include <gtest/gtest.h>

#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/DivisionFixture.h"
#include "MainCode/Units/OrderInformationList.h"

namespace {

constexpr int ORDER_ATTACK = 2;

struct SDriverWorld : SDivisionWorld {
    // Indexed by army slot and then by division number minus 1, so division 2 of army 1 is
    // apDivisions[1][1].
    CDivision* apDivisions[2][2] = {};
    COrderInformationList pending;

    SDriverWorld()
    {
        for (int k = 0; k < 2; ++k)
            for (int d = 0; d < 2; ++d)
                apDivisions[k][d] = &AddDivision(k, d + 1, 40, 0, CPt2i(600 + 800 * k, 600 + 700 * d));
        // The armies move into the field by unique_ptr, which leaves the divisions where they are,
        // so the pointers taken above stay valid; the armies vector holds empty pointers from here
        // on.
        for (auto& pArmy : armies) field.AddArmy(std::move(pArmy));
    }
    // Schedule allocates with new and gives the entries to the list; those still waiting at the
    // end have to be freed here.
    ~SDriverWorld() { pending.Clear(true); }

    void Schedule(int nSlot, int nDivision, int nFrame, bool bArmyOrder)
    {
        auto* pOrder = new COrder(ORDER_ATTACK, CPt2i(1000, 1000), 8, COrientation());
        pOrder->m_bArmyOrder = bArmyOrder;
        pending.InsertSorted(new COrderInformation(nSlot, nDivision, nFrame, pOrder));
    }
};

} // namespace

TEST(BattleFrameDriver, DueOrdersReachTheirDivisionsAndOthersWaitOrAreDropped)
{
    SDriverWorld world;
    world.Schedule(0, 1, 1, false);
    world.Schedule(1, 2, 1, true);
    // Three orders are due at frame 1, but this one names a division that does not exist and the
    // one before is an army order. The driver's return value counts only the delivered one, and
    // the two dropped orders leave the list as well.
    world.Schedule(1, 7, 1, false);
    world.Schedule(1, 2, 3, false);
    EXPECT_EQ(BATTLE_RunFrame(world.field, world.pending), 1);
    EXPECT_EQ(world.apDivisions[0][0]->GetOrderType(), ORDER_ATTACK);
    EXPECT_NE(world.apDivisions[1][1]->GetOrderType(), ORDER_ATTACK) << "an army order goes to no division";
    ASSERT_NE(world.pending.GetFirst(), nullptr);
    EXPECT_EQ(world.pending.GetFirst()->m_nStartFrame, 3);
    EXPECT_EQ(BATTLE_RunFrame(world.field, world.pending), 0);
    EXPECT_EQ(BATTLE_RunFrame(world.field, world.pending), 1);
    EXPECT_EQ(world.apDivisions[1][1]->GetOrderType(), ORDER_ATTACK);
    EXPECT_EQ(world.pending.GetFirst(), nullptr);
}

TEST(BattleFrameDriver, ArmiesSenseEveryDivisionAtFrameOneThenOneEachInTurn)
{
    SDriverWorld world;
    // Emptied zone lists show which divisions a frame senses.
    const auto forget = [&world] {
        for (auto& row : world.apDivisions)
            for (CDivision* pDivision : row)
                for (int nZone = 0; nZone < CDivision::ZONE_COUNT; ++nZone)
                    for (int k = 0; k < 3; ++k)
                        for (bool bEnemy : {false, true}) pDivision->GetZoneList(nZone, k, bEnemy).Clear(false);
    };
    // Own and enemy units count alike, so a division passes if a single zone part holds anybody.
    const auto sensed = [](CDivision& division) {
        int n = 0;
        for (int nZone = 0; nZone < CDivision::ZONE_COUNT; ++nZone)
            for (int k = 0; k < 3; ++k)
                for (bool bEnemy : {false, true}) n += division.GetZoneList(nZone, k, bEnemy).GetSize();
        return n > 0;
    };
    forget();
    BATTLE_RunFrame(world.field, world.pending);
    for (auto& row : world.apDivisions)
        for (CDivision* pDivision : row) EXPECT_TRUE(sensed(*pDivision));
    for (int nFrame = 2; nFrame <= 3; ++nFrame) {
        forget();
        BATTLE_RunFrame(world.field, world.pending);
        // Frame 2 senses the divisions at index 0 and frame 3 those at index 1, in both armies
        // alike. The other division's lists must stay as forget left them, empty.
        const size_t nSensed = static_cast<size_t>(nFrame - 2);
        for (auto& row : world.apDivisions) {
            EXPECT_TRUE(sensed(*row[nSensed])) << "frame " << nFrame;
            EXPECT_FALSE(sensed(*row[1 - nSensed])) << "frame " << nFrame;
        }
    }
}
