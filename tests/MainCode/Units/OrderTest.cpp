// Tests of orders, order queues and scheduled orders: copies, exact records, checks on reading, frame order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Common/CheckedRead.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/OrderQueue.h"
#include "System/File.h"

namespace {

COrientation Facing(float fDegrees)
{
    COrientation facing;
    facing.SetAngle(fDegrees);
    return facing;
}

// The order record: version, facing (its own version), type, army flag, formation, target.
CByteBuilder OrderBytes(int nType, int nFormation, int nX, int nY, float fAngle = 45.0f, uint8_t nFlag = 0)
{
    CByteBuilder bytes;
    bytes.Int(1).Int(2).Float(fAngle).Int(nType).Byte(nFlag).Int(nFormation).Ints({nX, nY});
    return bytes;
}

Bytes InfoBytes(int nSlot, int nDivision, int nFrame, const Bytes& order)
{
    return CByteBuilder().Ints({1, nSlot, nDivision, nFrame}).Append(order);
}

template <typename T>
Bytes Written(T& record)
{
    CFile file;
    file.OpenMemoryWrite();
    record.Write(file);
    return file.GetMemory();
}

std::vector<std::string> Keys(const COrderInformationList& list)
{
    std::vector<std::string> keys;
    for (const auto& pInfo : list)
        keys.push_back(std::to_string(pInfo->m_nStartFrame) + ":" + std::to_string(pInfo->m_nArmySlot) + ":" +
                       std::to_string(pInfo->m_nDivisionId) + ":" + std::to_string(pInfo->m_pOrder->m_nType));
    return keys;
}

} // namespace

TEST(Order, ConstructsCopiesAndLeavesTheArmyFlagToAssignment)
{
    COrder order(3, CPt2i(10, 20), -1, Facing(90.0f));
    EXPECT_EQ(order.m_nType, 3);
    EXPECT_EQ(order.GetPosition(), CPt2i(10, 20));
    EXPECT_EQ(order.m_nFormationId, -1);
    EXPECT_FALSE(order.m_bArmyOrder);
    EXPECT_EQ(order.m_Facing.GetAngle(), 90.0f);

    order.m_bArmyOrder = true;
    COrder copied(&order);
    EXPECT_FALSE(copied.m_bArmyOrder);
    EXPECT_EQ(copied.m_nType, 3);
    EXPECT_FALSE(copied.SetEqualTo(nullptr));
    EXPECT_EQ(copied.m_nType, 3);
    COrder assigned;
    assigned = order;
    EXPECT_TRUE(assigned.m_bArmyOrder);
    EXPECT_EQ(assigned.m_nVersion, 0);
}

TEST(Order, WritesTwentyNineExactBytesAndReadsThemBack)
{
    COrder order(2, CPt2i(-5, 300), 7, Facing(45.0f));
    order.m_bArmyOrder = true;
    const Bytes bytes = Written(order);
    EXPECT_EQ(bytes, OrderBytes(2, 7, -5, 300, 45.0f, 1).Get());
    EXPECT_EQ(bytes.size(), COrder::RECORD_BYTES);

    COrder read;
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }));
    EXPECT_EQ(read.m_nType, 2);
    EXPECT_EQ(read.GetPosition(), CPt2i(-5, 300));
    EXPECT_TRUE(read.m_bArmyOrder);
    EXPECT_EQ(read.m_nFormationId, 7);
    EXPECT_EQ(read.m_Facing.GetAngle(), 45.0f);
    EXPECT_EQ(read.m_nVersion, 1);
}

TEST(Order, ReadsAnOlderSectorFacingAndRefusesOtherVersionsAndCutRecords)
{
    // Facing record version 1: a sector of 16.
    const Bytes older = CByteBuilder().Int(1).Ints({1, 4}).Int(6).Byte(0).Int(-1).Ints({1, 2});
    COrder read;
    ASSERT_TRUE(TEST_CheckedRead(older, [&](CFile& f) { return read.Read(f); }));
    EXPECT_EQ(read.m_Facing.GetAngle(), 90.0f);
    EXPECT_EQ(read.m_nType, 6);

    Bytes wrongVersion = OrderBytes(2, 7, 1, 1);
    wrongVersion[0] = 2;
    COrder refused(5, CPt2i(1, 1), 3, Facing(0.0f));
    unsigned nAt = 0;
    EXPECT_FALSE(TEST_CheckedRead(wrongVersion, [&](CFile& f) { return refused.Read(f); }, &nAt));
    EXPECT_EQ(nAt, 4u);
    EXPECT_EQ(refused.m_nVersion, 0);
    EXPECT_EQ(refused.m_nType, 5);

    Bytes cut = OrderBytes(2, 7, 1, 1);
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(TEST_CheckedRead(cut, [&](CFile& f) { return refused.Read(f); }));
    EXPECT_EQ(refused.m_nType, 5);
}

TEST(OrderQueue, KeepsTheHeadAndEmptiesSafely)
{
    COrderQueue queue;
    EXPECT_EQ(queue.GetFirstTarget(), PT2I_NONE);
    EXPECT_EQ(queue.GetFirstFacing().GetAngle(), 0.0f);
    queue.PopFront();
    queue.PushFront(new COrder(1, CPt2i(1, 1), -1, Facing(0.0f)));
    queue.PushBack(new COrder(2, CPt2i(2, 2), -1, Facing(90.0f)));
    EXPECT_EQ(queue.GetFirstTarget(), CPt2i(1, 1));

    COrderQueue other;
    other.PushBack(new COrder(3, CPt2i(3, 3), -1, Facing(0.0f)));
    queue.AppendAll(other);
    other.Clear(false);
    ASSERT_EQ(queue.GetCount(), 3);
    EXPECT_EQ(queue.GetAt(2)->m_nType, 3);
    queue.PopFront();
    EXPECT_EQ(queue.GetFirstFacing().GetAngle(), 90.0f);
}

TEST(OrderInformation, CopiesIntoAMadeOrderAndWritesOnlyWithAnOrder)
{
    COrderInformation source(1, 4, 50, new COrder(6, CPt2i(7, 8), 9, Facing(0.0f)));
    source.m_pOrder->m_bArmyOrder = true;
    COrderInformation copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.m_pOrder, nullptr);
    EXPECT_TRUE(copy.m_pOrder->m_bArmyOrder);
    EXPECT_EQ(copy.m_nStartFrame, 50);

    COrderInformation empty;
    EXPECT_TRUE(Written(empty).empty());
    const Bytes bytes = Written(source);
    EXPECT_EQ(bytes, InfoBytes(1, 4, 50, OrderBytes(6, 9, 7, 8, 0.0f, 1)));
}

TEST(OrderInformation, ReadsOnlyOrdersFitForUse)
{
    struct SCase {
        const char* pszName;
        Bytes bytes;
        unsigned nSlots;
        const char* pszWhy;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const SCase cases[] = {
        {"good", InfoBytes(2, 24, 0, OrderBytes(1, -1, 100000, -100000)), ORDER_ALL_SLOTS, nullptr},
        {"army order ignores the division", InfoBytes(3, 99, 5, OrderBytes(4, 5, 0, 0, 0.0f, 1)), 0x8, nullptr},
        {"slot 4", InfoBytes(4, 0, 0, OrderBytes(1, -1, 0, 0)), ORDER_ALL_SLOTS, "army slot out of range"},
        {"slot -1", InfoBytes(-1, 0, 0, OrderBytes(1, -1, 0, 0)), ORDER_ALL_SLOTS, "army slot out of range"},
        {"other side", InfoBytes(1, 0, 0, OrderBytes(1, -1, 0, 0)), 0x1, "army slot not commanded by the sender"},
        {"division 25", InfoBytes(0, 25, 0, OrderBytes(1, -1, 0, 0)), ORDER_ALL_SLOTS, "division out of range"},
        {"frame -1", InfoBytes(0, 0, -1, OrderBytes(1, -1, 0, 0)), ORDER_ALL_SLOTS, "start frame negative"},
        {"formation 0", InfoBytes(0, 0, 0, OrderBytes(1, 0, 0, 0)), ORDER_ALL_SLOTS, "formation id 0"},
        {"target", InfoBytes(0, 0, 0, OrderBytes(1, -1, 100001, 0)), ORDER_ALL_SLOTS, "target out of range"},
        {"NaN facing", InfoBytes(0, 0, 0, OrderBytes(1, -1, 0, 0, fNaN)), ORDER_ALL_SLOTS,
         "order of unknown version or with a facing that is no number"},
        {"version", CByteBuilder().Ints({2, 0, 0, 0}).Append(OrderBytes(1, -1, 0, 0)), ORDER_ALL_SLOTS,
         "unknown version"},
        {"no order", CByteBuilder().Ints({1, 0, 0, 0}), ORDER_ALL_SLOTS, "order cut short"},
        {"cut", CByteBuilder().Ints({1, 0}), ORDER_ALL_SLOTS, "cut short"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        COrderInformation info;
        const char* pszWhy = "not run";
        const bool bOk = TEST_CheckedRead(c.bytes, [&](CFile& f) {
            pszWhy = info.ReadChecked(f, c.nSlots);
            return pszWhy == nullptr;
        });
        if (c.pszWhy == nullptr) {
            EXPECT_TRUE(bOk) << pszWhy;
            EXPECT_NE(info.m_pOrder, nullptr);
        } else {
            ASSERT_NE(pszWhy, nullptr);
            EXPECT_STREQ(pszWhy, c.pszWhy);
            EXPECT_EQ(info.m_pOrder, nullptr);
            EXPECT_EQ(info.m_nStartFrame, -1);
        }
    }
}

TEST(OrderInformationList, KeepsFrameArmyDivisionOrderWithNewAfterEqualKeys)
{
    COrderInformationList list;
    auto add = [&](int nFrame, int nSlot, int nDivision, int nType) {
        list.InsertSorted(new COrderInformation(nSlot, nDivision, nFrame, new COrder(nType, CPt2i(), -1, {})));
    };
    add(100, 1, 3, 0); // A
    add(100, 0, 5, 1); // B
    add(90, 3, 0, 2);  // C
    add(100, 1, 3, 3); // D
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"90:3:0:2", "100:0:5:1", "100:1:3:0", "100:1:3:3"}));
    add(95, 0, 0, 4);
    add(100, 0, 5, 5);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"90:3:0:2", "95:0:0:4", "100:0:5:1", "100:0:5:5",
                                                    "100:1:3:0", "100:1:3:3"}));
    auto pFirst = list.PopFront();
    EXPECT_EQ(pFirst->m_nStartFrame, 90);
    EXPECT_FALSE(list.Contains(pFirst.get()));
    EXPECT_TRUE(list.Contains(list.GetFirst()));
}

TEST(OrderInformationList, RoundTripsAndReadsAfterWhatItHolds)
{
    COrderInformationList list;
    list.InsertSorted(new COrderInformation(0, 1, 10, new COrder(1, CPt2i(5, 5), -1, Facing(22.5f))));
    list.InsertSorted(new COrderInformation(1, 2, 10, nullptr));
    list.InsertSorted(new COrderInformation(1, 0, 20, new COrder(2, CPt2i(-5, 5), 3, Facing(180.0f))));
    const Bytes bytes = Written(list);
    ASSERT_EQ(bytes.size(), 8 + 2 * COrderInformation::RECORD_BYTES);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), CByteBuilder().Ints({1, 2}).Get());

    COrderInformationList read;
    read.InsertSorted(new COrderInformation(0, 1, 10, new COrder(9, CPt2i(), -1, {})));
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }));
    EXPECT_EQ(Keys(read), (std::vector<std::string>{"10:0:1:9", "10:0:1:1", "20:1:0:2"}));
    EXPECT_EQ(Written(read).size(), 8 + 3 * COrderInformation::RECORD_BYTES);
}

TEST(OrderInformationList, RefusesTheWholeListForOneBadElementWithItsIndexAndOffset)
{
    const Bytes good = InfoBytes(0, 0, 5, OrderBytes(1, -1, 0, 0));
    struct SCase {
        const char* pszName;
        Bytes bytes;
        const char* pszFailure;
    };
    const SCase cases[] = {
        {"bad second element", CByteBuilder().Ints({1, 2}).Append(good).Append(InfoBytes(0, 0, 5, OrderBytes(1, 0, 0, 0))),
         "order 1 at offset 53: formation id 0"},
        {"cut", CByteBuilder().Ints({1, 2}).Append(good).Append(Bytes(good.begin(), good.end() - 3)),
         "Scheduled order list at offset 0: count cut short or beyond the file"},
        {"huge count", CByteBuilder().Ints({1, 0x7fffffff}).Append(good),
         "Scheduled order list at offset 0: count cut short or beyond the file"},
        {"version", CByteBuilder().Ints({2, 0}), "Scheduled order list at offset 0: unknown version 2"},
        {"sender", CByteBuilder().Ints({1, 1}).Append(InfoBytes(1, 0, 5, OrderBytes(1, -1, 0, 0))),
         "order 0 at offset 8: army slot not commanded by the sender"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        RECORD_ResetFirstFailure();
        COrderInformationList list;
        EXPECT_FALSE(TEST_CheckedRead(c.bytes, [&](CFile& f) { return list.Read(f, 0x1); }));
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(RECORD_GetFirstFailure(), c.pszFailure);
    }
}
