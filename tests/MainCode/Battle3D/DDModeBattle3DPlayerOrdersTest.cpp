// Orders issued by the player: their start frame, the sorted queue of dispatched orders, the replay that
// records each order once, and the outgoing frame record of a two-player battle with a remote player.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/SmallField.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Units/Division.h"

namespace {

// Issues orders the way a player does and checks where they end up: in the mode's dispatched
// queue, in the replay, or in the outgoing frame record. The modes are built without running Init,
// and the tests fill in the members that routing reads. An order gets its start frame from the
// global frame counter, is routed as a COrderInformation and is kept sorted by start frame, army
// slot and division. Tests that set the frame counter put it back to 0, because it outlives the
// mode.
constexpr int ORDER_MOVE = 0x10;

// Game kind 2 is the network battle, which sends its orders out only when a remote player is
// listed too. The description passes to the transition and the transition to the mode, so the
// caller owns just the mode.
std::unique_ptr<CDDModeBattle3D> MakeMode(int nGameKind, bool bRecord)
{
    auto pInfo = std::make_unique<CBattleInfo>();
    pInfo->m_nGameKind = nGameKind;
    pInfo->m_bRecordReplay = bRecord;
    return std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
}

// Returns a raw pointer that the caller must hand to a list or a unique_ptr. The target tells the
// orders apart: division 4 gives (400, 500). The frame comes first here but third in the
// COrderInformation constructor.
COrderInformation* NewOrder(int nFrame, int nSlot, int nDivision)
{
    auto* pOrder = new COrder(ORDER_MOVE, CPt2i(100 * nDivision, 500), -1, COrientation());
    return new COrderInformation(nSlot, nDivision, nFrame, pOrder);
}

using Key = std::tuple<int, int, int>;

// The parts of the key stand in the order of the queue's sorting, so an expected list can be read
// from top to bottom.
std::vector<Key> Keys(const COrderInformationList& list)
{
    std::vector<Key> keys;
    for (const auto& pInfo : list) keys.emplace_back(pInfo->m_nStartFrame, pInfo->m_nArmySlot, pInfo->m_nDivisionId);
    return keys;
}

// A single-player battle on the 2000 x 2000 field whose local army 1 faces east with divisions 0 to 2: at
// (400, 400) facing 80, at (600, 400) facing 100, at (500, 700) facing 90, of kinds 3, 5 and 7.
struct SOrderBattle {
    // Game kind 1 with recording on, so that each issued order appears in the queue and in the
    // replay.
    std::unique_ptr<CDDModeBattle3D> pMode = MakeMode(1, true);
    // Points to the army the field owns; it is valid as long as pMode is.
    CArmy* pArmy = nullptr;

    SOrderBattle()
    {
        auto pField = std::make_unique<CBattlefield>();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(TEST_InitSmallField(*pField, [](int, int) { return 1; }));
        auto pNewArmy = std::make_unique<CArmy>(1);
        pNewArmy->m_Facing.SetAngle(90.0f);
        const struct {
            CPt2i at;
            float fFacing;
            int nKind;
        } divisions[] = {{{400, 400}, 80.0f, 3}, {{600, 400}, 100.0f, 5}, {{500, 700}, 90.0f, 7}};
        // Numbers follow the array, so the selections {0, 1, 2} in the tests refer to these rows.
        int n = 0;
        for (const auto& d : divisions) {
            auto pDivision = std::make_unique<CDivision>();
            pDivision->m_nNumber = n++;
            pDivision->m_ptPosition = d.at;
            pDivision->m_Facing.SetAngle(d.fFacing);
            pDivision->m_nType = d.nKind;
            pNewArmy->AddDivision(std::move(pDivision));
        }
        // Taken before the move, which leaves pNewArmy empty.
        pArmy = pNewArmy.get();
        pField->AddArmy(std::move(pNewArmy));
        pMode->AdoptBattlefield(std::move(pField));
        // Must match the army's slot, as the player's orders go to the local army.
        pMode->m_nLocalArmySlot = 1;
        // With the counter at 10, orders issued now are due at frame 12.
        B3D_SetFrameCounter(10);
    }

    // The counter is global, so it is reset for the tests that follow.
    ~SOrderBattle() { B3D_SetFrameCounter(0); }

    // Returns the first queued order for the division. If there is none, the test is marked as
    // failed and goes on with an empty order.
    const COrder& OrderOf(int nDivision) const
    {
        for (const auto& pInfo : pMode->m_DispatchedOrders)
            if (pInfo->m_nDivisionId == nDivision) return *pInfo->m_pOrder;
        // Static, so that the returned reference stays valid after the call.
        static const COrder s_None;
        ADD_FAILURE() << "no order for division " << nDivision;
        return s_None;
    }
};

} // namespace

TEST(DDModeBattle3DPlayerOrdersTest, TheOrderButtonsGiveTheirKinds)
{
    // Buttons 120 and 129 lie just outside the range 121 to 128 and show that both ends are
    // checked.
    const std::pair<int, int> cases[] = {{120, -1}, {121, 0x10}, {122, 1},     {123, 2},       {124, 0x80},
                                         {125, 0x200}, {126, 0x40}, {127, 0x100}, {128, 0x10000}, {129, -1}};
    for (const auto& [nButton, nKind] : cases) EXPECT_EQ(CDDModeBattle3D::GetDivisionOrderKind(nButton), nKind);
}

TEST(DDModeBattle3DPlayerOrdersTest, AGroupMovedWithItsLayoutKeepsItsShapeAroundTheTargetTurnedByTheChangeOfFacing)
{
    // Mean position (500, 500), mean facing 90; the new facing 180 turns the group by 90 degrees.
    const struct {
        bool bKeepLayout;
        // With the key set, the target is not used even though the layout is kept: in the third
        // row each division is sent to where it already stands, with the facing it has.
        bool bKey;
        CPt2i targets[3];
        float afFacings[3];
    } cases[] = {
        {true, false, {{1100, 900}, {1100, 1100}, {800, 1000}}, {170.0f, 190.0f, 180.0f}},
        {false, false, {{1000, 1000}, {1000, 1000}, {1000, 1000}}, {180.0f, 180.0f, 180.0f}},
        {true, true, {{400, 400}, {600, 400}, {500, 700}}, {80.0f, 100.0f, 90.0f}},
    };
    for (const auto& c : cases) {
        // A new battle for each case, so the counts of 3 below start from empty lists.
        SOrderBattle battle;
        battle.pMode->m_SelectedDivisions = {0, 1, 2};
        battle.pMode->m_nDivisionOrderKind = 0x10;
        battle.pMode->m_DivisionOrder.m_ptTarget = CPt2i(1000, 1000);
        battle.pMode->m_DivisionOrder.m_Facing.SetAngle(180.0f);
        battle.pMode->m_DivisionOrder.m_nFormationId = 4;
        battle.pMode->m_DivisionOrder.m_bKey = c.bKey;
        battle.pMode->IssueDivisionOrders(c.bKeepLayout);
        ASSERT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), 3);
        for (int n = 0; n < 3; ++n) {
            const COrder& order = battle.OrderOf(n);
            EXPECT_EQ(order.m_nType, 0x10);
            EXPECT_EQ(order.m_nFormationId, 4);
            // One unit of tolerance leaves room for the rounding of turned positions to whole
            // coordinates.
            EXPECT_NEAR(order.m_ptTarget.x, c.targets[n].x, 1) << n << c.bKeepLayout << c.bKey;
            EXPECT_NEAR(order.m_ptTarget.y, c.targets[n].y, 1) << n << c.bKeepLayout << c.bKey;
            EXPECT_FLOAT_EQ(order.m_Facing.GetAngle(), c.afFacings[n]) << n << c.bKeepLayout << c.bKey;
        }
        for (const auto& pInfo : battle.pMode->m_DispatchedOrders) {
            // The counter stands at 10 and a player's order is due two frames later.
            EXPECT_EQ(pInfo->m_nStartFrame, 12);
            EXPECT_EQ(pInfo->m_nArmySlot, 1);
        }
        EXPECT_EQ(battle.pMode->m_ReplayData.m_Orders.GetCount(), 3);
        // The pending order is cancelled, its kind kept.
        EXPECT_EQ(battle.pMode->m_DivisionOrder.m_ptTarget, CPt2i(-1000, -1000));
        EXPECT_EQ(battle.pMode->m_DivisionOrder.m_nFormationId, -1);
        EXPECT_EQ(battle.pMode->m_nDivisionOrderKind, 0x10);
    }
}

TEST(DDModeBattle3DPlayerOrdersTest, RetreatAndFormationChangeAndAnEmptySelection)
{
    {
        // Back twice the field's height against the army's facing (east), facing east still.
        SOrderBattle battle;
        battle.pMode->m_SelectedDivisions = {1};
        battle.pMode->m_nDivisionOrderKind = 0x100;
        battle.pMode->m_DivisionOrder.m_bImmediate = true;
        battle.pMode->IssueDivisionOrders(false);
        const COrder& order = battle.OrderOf(1);
        EXPECT_EQ(order.m_nType, 0x100);
        // From x = 600 the target is 600 - 4000 = -3400, far outside the field: the retreat point
        // is not held to the field's edges.
        EXPECT_NEAR(order.m_ptTarget.x, 600 - 2 * 2000, 1);
        EXPECT_NEAR(order.m_ptTarget.y, 400, 1);
        // The division itself faces 100, so a result of 90 shows that the army's facing is used.
        EXPECT_FLOAT_EQ(order.m_Facing.GetAngle(), 90.0f);
    }
    {
        // Every division gets the kind of the first.
        SOrderBattle battle;
        // The order of the selection matters: division 2 comes first and is of kind 7, so division
        // 0, of kind 3, gets 7 as well.
        battle.pMode->m_SelectedDivisions = {2, 0};
        battle.pMode->m_nDivisionOrderKind = 0x10000;
        battle.pMode->m_bDivisionPanelPicked = true;
        battle.pMode->m_DivisionOrder.m_nFormationId = 6;
        battle.pMode->IssueDivisionOrders(false);
        EXPECT_EQ(battle.OrderOf(2).m_nType, 7);
        EXPECT_EQ(battle.OrderOf(0).m_nType, 7);
        EXPECT_EQ(battle.OrderOf(0).m_nFormationId, 6);
        // The formation button's kind 0x10000 never reaches the orders: it is replaced by the
        // first division's kind, which the mode keeps afterwards.
        EXPECT_EQ(battle.pMode->m_nDivisionOrderKind, 7);
        EXPECT_FALSE(battle.pMode->m_bDivisionPanelPicked);
    }
    {
        // Nothing is selected, so nothing is queued, but the pending order is cancelled all the
        // same.
        SOrderBattle battle;
        battle.pMode->m_nDivisionOrderKind = 0x10;
        battle.pMode->m_DivisionOrder.m_ptTarget = CPt2i(5, 5);
        battle.pMode->IssueDivisionOrders(true);
        EXPECT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), 0);
        EXPECT_EQ(battle.pMode->m_DivisionOrder.m_ptTarget, CPt2i(-1000, -1000));
    }
    {
        SOrderBattle battle;
        battle.pMode->m_nLocalArmyOrderType = 3;
        battle.pMode->m_LocalArmyOrder.m_ptTarget = CPt2i(700, 800);
        battle.pMode->IssueLocalArmyOrder();
        ASSERT_EQ(battle.pMode->m_DispatchedOrders.GetCount(), 1);
        const COrderInformation& info = **battle.pMode->m_DispatchedOrders.begin();
        // An army order names no division: it has -1 here and the army flag set, and one record
        // stands for the whole army.
        EXPECT_EQ(info.m_nDivisionId, -1);
        EXPECT_EQ(info.m_nStartFrame, 12);
        EXPECT_TRUE(info.m_pOrder->m_bArmyOrder);
        EXPECT_EQ(info.m_pOrder->m_nType, 3);
        EXPECT_EQ(info.m_pOrder->m_ptTarget, CPt2i(700, 800));
        EXPECT_EQ(battle.pMode->m_LocalArmyOrder.m_ptTarget, CPt2i(-1000, -1000));
    }
}

TEST(DDModeBattle3DPlayerOrdersTest, APlayersOrderIsDueTwoFramesAheadAndTheFrameLeadMoreWithARemotePlayer)
{
    const struct {
        int nGameKind;
        bool bRemote;
        int nStart;
    } cases[] = {{0, false, 42}, {1, false, 42}, {2, false, 42}, {2, true, 47}, {0, true, 42}};
    for (const auto& c : cases) {
        auto pMode = MakeMode(c.nGameKind, false);
        B3D_SetFrameCounter(40);
        if (c.bRemote) pMode->m_RemotePlayerIndexes.push_back(1);
        EXPECT_EQ(pMode->HasRemotePlayer(), c.nGameKind == 2 && c.bRemote);
        EXPECT_EQ(pMode->GetPlayerOrderStartFrame(), c.nStart) << c.nGameKind << " " << c.bRemote;
    }
    // The counter is global and would shift the start frames of later tests.
    B3D_SetFrameCounter(0);
}

TEST(DDModeBattle3DPlayerOrdersTest, RoutedOrdersAreSortedIntoTheQueueSoThatNoDueOrderWaitsBehindALaterOne)
{
    auto pMode = MakeMode(0, false);
    // An order waits in the queue before the list arrives, so routing has to merge the two and not
    // just append.
    pMode->m_DispatchedOrders.InsertSorted(NewOrder(4, 0, 1));
    COrderInformationList list;
    // A list read from a file is in any order; equal keys keep theirs.
    for (COrderInformation* pInfo : {NewOrder(9, 1, 3), NewOrder(3, 0, 2), NewOrder(9, 0, 5), NewOrder(4, 0, 0),
                                     NewOrder(9, 1, 3)})
        list.InsertSorted(pInfo);
    // An entry without an order. It is the sixth in the list, yet 5 are routed, and its key (2, 0,
    // 7) does not appear in the queue.
    list.InsertSorted(new COrderInformation(0, 7, 2, nullptr));
    const COrderInformation* pLastOfEqual = nullptr;
    // The loop ends on the second of the two equal keys. It has to run before routing, which
    // empties the list.
    for (const auto& pInfo : list)
        if (pInfo->m_nStartFrame == 9 && pInfo->m_nArmySlot == 1) pLastOfEqual = pInfo.get();

    EXPECT_EQ(pMode->RoutePlayerOrders(list), 5);
    EXPECT_EQ(list.GetCount(), 0);
    const std::vector<Key> expected = {{3, 0, 2}, {4, 0, 0}, {4, 0, 1}, {9, 0, 5}, {9, 1, 3}, {9, 1, 3}};
    EXPECT_EQ(Keys(pMode->m_DispatchedOrders), expected);
    // The same address at the end of the queue shows two things: the record was moved and not
    // copied, and the equal keys kept their order.
    EXPECT_EQ(std::prev(pMode->m_DispatchedOrders.end())->get(), pLastOfEqual);
    // This mode was made without recording, so the replay stays empty.
    EXPECT_EQ(pMode->m_ReplayData.m_Orders.GetCount(), 0);

    // One routed later, due earlier than those waiting, goes before them.
    pMode->RoutePlayerOrder(std::unique_ptr<COrderInformation>(NewOrder(2, 1, 0)));
    // Due at frame 2, it has to stand before the order of frame 3, which would otherwise hold it
    // up.
    EXPECT_EQ(Keys(pMode->m_DispatchedOrders).front(), Key(2, 1, 0));
}

TEST(DDModeBattle3DPlayerOrdersTest, ARecordedBattleKeepsEachOrderOnceAndARemotePlayersBattleSendsThemInsteadOfQueueingThem)
{
    // The last three fields are the numbers expected in the queue, the replay and the outgoing
    // record after three orders have been routed.
    const struct {
        int nGameKind;
        bool bRemote;
        bool bRecord;
        int nQueued;
        int nRecorded;
        int nOutgoing;
    } cases[] = {
        {0, false, true, 3, 3, 0},  {1, false, true, 3, 3, 0}, {0, false, false, 3, 0, 0},
        // The merged frame records that come back carry the network battle's orders into queue and replay.
        {2, true, true, 0, 0, 3},   {2, true, false, 0, 0, 3},
        // A network battle whose opponent has left routes as a single-player battle does.
        {2, false, true, 3, 3, 0},
    };
    for (const auto& c : cases) {
        auto pMode = MakeMode(c.nGameKind, c.bRecord);
        // It is the entry in this list that counts, not its value: index 0 is a remote player as
        // well.
        if (c.bRemote) pMode->m_RemotePlayerIndexes.push_back(0);
        COrderInformationList list;
        for (COrderInformation* pInfo : {NewOrder(8, 0, 2), NewOrder(6, 0, 4), NewOrder(7, 0, 1)})
            list.InsertSorted(pInfo);
        pMode->RoutePlayerOrders(list);
        EXPECT_EQ(pMode->m_DispatchedOrders.GetCount(), c.nQueued) << c.nGameKind << c.bRemote << c.bRecord;
        EXPECT_EQ(pMode->m_ReplayData.m_Orders.GetCount(), c.nRecorded) << c.nGameKind << c.bRemote << c.bRecord;
        // This may be null when nothing was sent, so null is counted as 0 orders below.
        const CMultiBttlFrameData* pOutgoing = pMode->m_Lockstep.GetOutgoing();
        EXPECT_EQ(pOutgoing ? pOutgoing->m_Orders.GetCount() : 0, c.nOutgoing) << c.nGameKind << c.bRemote << c.bRecord;
        const std::vector<Key> sorted = {{6, 0, 4}, {7, 0, 1}, {8, 0, 2}};
        // Guards the reads through begin() below, which need an entry in both the replay and the
        // queue.
        if (c.nRecorded > 0) {
            EXPECT_EQ(Keys(pMode->m_ReplayData.m_Orders), sorted);
            // The replay holds copies: the queue's records are its own.
            EXPECT_NE(pMode->m_ReplayData.m_Orders.begin()->get(), pMode->m_DispatchedOrders.begin()->get());
            // The order due first, at frame 6, is for division 4, so its target is (400, 500): the
            // copy carries the order itself and not just the key.
            EXPECT_EQ((*pMode->m_ReplayData.m_Orders.begin())->m_pOrder->m_ptTarget, CPt2i(400, 500));
        }
        // The outgoing record is sorted too, although the orders were created for frames 8, 6 and
        // 7.
        if (c.nOutgoing > 0) { EXPECT_EQ(Keys(pOutgoing->m_Orders), sorted); }
    }
}
