// The march past the wall: 200 units of civilisation 6 in battalions of 20 on the demo plain are ordered
// north past its wall by scheduled orders. Run twice, and once with the orders read back from a written
// list, every frame's state checksum and the draw count agree. Needs the demo data (TORVASK_DEMO_DATA).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Common/DemoDataFolder.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/UnitFixture.h"
#include "Math/MathUtil.h"
#include "System/File.h"

namespace {

// Plays a whole battle frame by frame without a display and boils it down to numbers that can be
// compared between runs. RunMarch resets the clock, builds the field, one army, its divisions,
// battalions and units, and then feeds the pending order list to BATTLE_RunFrame. After each frame
// it stores a checksum, and after the last it reads the draw count and inspects the units. The
// test pins the first result to fixed expectations and then holds two further runs against it, so
// a change in the order in which units move or draw shows up here.
constexpr const char* PLAIN = "bttl_data_TerrainData_VRS_Plain7_b";
constexpr int FRAMES = 3000;
constexpr int DIVISIONS = 3;
constexpr int BATTALIONS = 10;
constexpr int UNITS_PER_BATTALION = 20;
// The plain's wall runs along path-map row 65 from column 10 to 29: y 13000..13199, x 2000..5999.
constexpr int START_Y = 13600;
// North is towards smaller y, so the units start 400 south of the wall and end 600 north of it.
// Start and target x both lie within the wall's span, so no straight path is free.
constexpr int TARGET_Y = 12400;

struct SMarchResult {
    std::vector<uint32_t> checksums;
    int nDraws = 0;
    int nArrived = 0;
    int nTired = 0;
    int nTurned = 0;
    int nHanded = 0;
};

COrderInformationList* MakeOrders(COrderInformationList& list)
{
    for (int d = 0; d < DIVISIONS; ++d) {
        auto* pOrder = new COrder(6, CPt2i(3200 + 800 * d, TARGET_Y), -1, COrientation());
        list.InsertSorted(new COrderInformation(0, d + 1, 1 + 4 * d, pOrder));
    }
    return &list;
}

SMarchResult RunMarch(bool bOrdersFromFile)
{
    SMarchResult result;
    // Has to come first: checksums and draw count are compared between runs in one process, so
    // nothing may carry over from the run before.
    TEST_ResetBattleClock(20261212);
    // Locals are destroyed in reverse order, so the field and the army it owns go first, then the
    // units, then the battalions the units point to.
    std::vector<std::unique_ptr<CBattalion>> battalions;
    std::vector<std::unique_ptr<CUnit>> units;
    CBattlefield field;
    if (!field.Init(PLAIN)) {
        ADD_FAILURE() << "the demo plain does not load";
        return result;
    }
    auto pArmy = std::make_unique<CArmy>(0);
    pArmy->m_nCivilization = 6;
    std::vector<CDivision*> divisions;
    for (int d = 0; d < DIVISIONS; ++d) {
        auto pDivision = std::make_unique<CDivision>();
        pDivision->m_nNumber = d + 1;
        pDivision->m_nClass = d == 2 ? 2 : 0;
        divisions.push_back(&pArmy->AddDivision(std::move(pDivision)));
    }
    for (int b = 0; b < BATTALIONS; ++b) {
        // Battalions 0 to 3 go to the first division, 4 to 7 to the second, 8 and 9 to the third.
        CDivision* pDivision = divisions[static_cast<size_t>(std::min(b / 4, DIVISIONS - 1))];
        battalions.push_back(std::make_unique<CBattalion>());
        CBattalion& battalion = *battalions.back();
        battalion.m_pDivision = pDivision;
        // Read before the Add below, so the first battalion of a division gets number 0, which the
        // choice of leader relies on.
        battalion.m_nBattalionNo = pDivision->m_Battalions.Count(false);
        battalion.m_nKind = b >= 8 ? 2 : b % 2;
        pDivision->m_Battalions.Add(&battalion);
        for (int i = 0; i < UNITS_PER_BATTALION; ++i) {
            const int nSoldier = battalion.m_nKind == 2 ? 7 : (battalion.m_nKind == 1 ? 5 : 4);
            // Only unit 0 of a battalion gets this type: 1 in a division's first battalion,
            // otherwise 2 in the division of class 2 and 3 elsewhere.
            const int nLeader = battalion.m_nBattalionNo == 0 ? 1 : (pDivision->m_nClass == 2 ? 2 : 3);
            // Four rows of five, 14 apart: unit 19 of battalion 9 stands at (4856, 13642).
            const CPt2i at(3000 + b * 200 + (i % 5) * 14, START_Y + (i / 5) * 14);
            units.push_back(std::make_unique<CUnit>(i, &field, at, COrientation(), i == 0 ? nLeader : nSoldier,
                                                    &battalion));
            battalion.m_Units.Add(units.back().get());
            ++battalion.m_nUnitsInPlay;
        }
    }
    field.AddArmy(std::move(pArmy));
    for (const auto& pUnit : units) pUnit->SetPosition(CVector2D(pUnit->GetPosition()), true, true);

    COrderInformationList orders;
    MakeOrders(orders);
    COrderInformationList readBack;
    COrderInformationList* pPending = &orders;
    if (bOrdersFromFile) {
        // The list goes through memory instead of disk. The writer must stay alive until Read is
        // done, as the reader is opened on its buffer.
        CFile out;
        out.OpenMemoryWrite();
        orders.Write(out);
        CFile in;
        in.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
        EXPECT_TRUE(readBack.Read(in, 0x1));
        pPending = &readBack;
    }
    for (int nFrame = 0; nFrame < FRAMES; ++nFrame) {
        result.nHanded += BATTLE_RunFrame(field, *pPending);
        result.checksums.push_back(BATTLE_GetStateChecksum(field.GetUnits()));
    }
    result.nDraws = MATH_GetRandomDrawCount();
    for (const auto& pUnit : units) {
        // Measured against the target of the order each unit holds at the end, not against
        // TARGET_Y.
        if (MATH_IsWithinDistance(pUnit->GetPosition(), pUnit->m_Order.m_ptTarget, 40)) ++result.nArrived;
        if (pUnit->m_nFatigue > 0) ++result.nTired;
        if (pUnit->m_nLastTurnTick > 0) ++result.nTurned;
    }
    return result;
}

using UnitMarchTest = CDemoDataFolderTest<>;

} // namespace

TEST_F(UnitMarchTest, TwoHundredUnitsMarchPastTheWallTheSameWayEveryTime)
{
    const SMarchResult first = RunMarch(false);
    // Also catches a plain that failed to load, since RunMarch then returns no checksums at all.
    ASSERT_EQ(first.checksums.size(), static_cast<size_t>(FRAMES));
    EXPECT_EQ(first.nHanded, DIVISIONS);
    EXPECT_GE(first.nArrived, 195) << "of 200";
    // Units that arrived early rest their fatigue off in their twenty-frame updates.
    EXPECT_GT(first.nTired, 150);
    EXPECT_EQ(first.nTurned, 200);
    // Steering sides, shuffles and one draw per animation step, in the order the units take them, with
    // the weather's gust each frame.
    EXPECT_EQ(first.nDraws, 282860);

    const SMarchResult second = RunMarch(false);
    const SMarchResult replayed = RunMarch(true);
    // ASSERT stops at the first frame that differs, which is where a divergence began; later
    // frames would only repeat it.
    for (int nFrame = 0; nFrame < FRAMES; ++nFrame) {
        ASSERT_EQ(second.checksums[static_cast<size_t>(nFrame)], first.checksums[static_cast<size_t>(nFrame)])
            << "frame " << nFrame + 1;
        ASSERT_EQ(replayed.checksums[static_cast<size_t>(nFrame)], first.checksums[static_cast<size_t>(nFrame)])
            << "frame " << nFrame + 1;
    }
    EXPECT_EQ(second.nDraws, first.nDraws);
    EXPECT_EQ(replayed.nDraws, first.nDraws);
}
