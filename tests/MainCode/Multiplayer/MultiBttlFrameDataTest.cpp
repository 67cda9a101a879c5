// Tests of the lockstep frame record and the frame list: bytes, orders, versions, cut and corrupted
// records, the merged spacing, the sender's army, and the list's order and refusals.
#include "MainCode/Multiplayer/MultiBttlFrameDataList.h"
#include "MainCode/Multiplayer/MultiplayerRecordBytes.h"

#include "System/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The buffer gets exactly GetWriteSize bytes, so the returned vector is the whole record with
// nothing spare. EXPECT marks the test as failed but doesn't stop it, so the bytes reach the
// caller even when the write is refused.
Bytes WriteFrame(CMultiBttlFrameData& frame)
{
    Bytes bytes(static_cast<size_t>(frame.GetWriteSize()));
    EXPECT_TRUE(frame.WriteToBuffer(bytes.data(), static_cast<int>(bytes.size())));
    return bytes;
}

// nSlots is a bit mask of the army slots whose orders the record may hold, so 1u << 1 admits
// orders of slot 1. bMerged turns on the range check of the spacing, and a frame whose spacing is
// 0 can only be read without it.
bool ReadFrame(CMultiBttlFrameData& frame, const Bytes& bytes, unsigned nSlots = ORDER_ALL_SLOTS, bool bMerged = false)
{
    return frame.ReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nSlots, bMerged);
}

void AddOrder(CMultiBttlFrameData& frame, int nSlot, int nDivision, int nStart)
{
    frame.m_Orders.InsertSorted(
        new COrderInformation(nSlot, nDivision, nStart, new COrder(2, CPt2i(1000, 1200), 8, COrientation())));
}

std::unique_ptr<CMultiBttlFrameData> Frame(int nFrame)
{
    auto pFrame = std::make_unique<CMultiBttlFrameData>();
    pFrame->m_nFrameNumber = nFrame;
    return pFrame;
}

}  // namespace

TEST(MultiBttlFrameData, EmptyRecordIsFortyGoldenBytesWithTheTickAfterTheHostValue)
{
    CMultiBttlFrameData frame;
    EXPECT_EQ(frame.m_nReserved, -1);
    frame.m_nFrameNumber = 12;
    frame.m_nRandomDrawCount = 123;
    // Zero is outside the range of a merged frame and passes here because ReadFrame reads unmerged
    // by default.
    frame.m_nTicksBetweenFrames = 0;
    frame.m_nRequestedTicksBetweenFrames = 100;
    frame.m_nHostValue = 5;
    frame.m_nTick = 77;
    const Bytes bytes = WriteFrame(frame);
    // The expected bytes are laid out by hand as ten 32-bit integers, so a layout mistake shared
    // by writer and reader would still show up.
    EXPECT_EQ(bytes, CNetBytes().Frame(12, 0).Get());
    ASSERT_EQ(bytes.size(), CMultiBttlFrameData::EMPTY_RECORD_BYTES);

    CMultiBttlFrameData read;
    ASSERT_TRUE(ReadFrame(read, bytes));
    EXPECT_EQ(read.m_nVersion, 1);
    EXPECT_EQ(read.m_nFrameNumber, 12);
    EXPECT_EQ(read.m_nRandomDrawCount, 123);
    EXPECT_EQ(read.m_nRequestedTicksBetweenFrames, 100);
    EXPECT_EQ(read.m_nHostValue, 5);
    EXPECT_EQ(read.m_nTick, 77);
    EXPECT_EQ(read.m_nReserved, -1);
}

TEST(MultiBttlFrameData, OrdersRoundTripInKeyOrder)
{
    CMultiBttlFrameData frame;
    frame.m_nFrameNumber = 4;
    // The read below is a merged one, which needs a spacing from 1 to 1000.
    frame.m_nTicksBetweenFrames = 100;
    // Slot 1 is added before slot 0, so finding slot 0 first after the read shows the key order
    // and not the order of insertion.
    AddOrder(frame, 1, 3, 4);
    AddOrder(frame, 0, 2, 4);
    const Bytes bytes = WriteFrame(frame);
    EXPECT_EQ(bytes.size(), CMultiBttlFrameData::EMPTY_RECORD_BYTES + 2 * COrderInformation::RECORD_BYTES);
    CMultiBttlFrameData read;
    ASSERT_TRUE(ReadFrame(read, bytes, ORDER_ALL_SLOTS, true));
    ASSERT_EQ(read.m_Orders.GetCount(), 2);
    EXPECT_EQ(read.m_Orders.GetFirst()->m_nArmySlot, 0);
    EXPECT_EQ(WriteFrame(read), bytes);
}

TEST(MultiBttlFrameData, RefusedRecordsLeaveTheRecordAsItWas)
{
    CMultiBttlFrameData withOrders;
    withOrders.m_nFrameNumber = 4;
    AddOrder(withOrders, 1, 3, 4);
    const Bytes joinerFrame = WriteFrame(withOrders);
    struct Case {
        const char* pszName;
        Bytes bytes;
        unsigned nSlots;
        bool bMerged;
    };
    // The order in joinerFrame belongs to slot 1 and needs bit 1, while the mask 1u << 0 has only
    // bit 0. The order count row claims 1000 orders but ends right after the count, at 20 bytes.
    const Case cases[] = {
        {"version 2", CNetBytes().Ints({2, 3, 123, 1, 0, 100, 100, 5, 77, -1}).Get(), ORDER_ALL_SLOTS, false},
        {"negative frame", CNetBytes().Frame(-1, 100).Get(), ORDER_ALL_SLOTS, false},
        {"merged spacing 0", CNetBytes().Frame(3, 0).Get(), ORDER_ALL_SLOTS, true},
        {"merged spacing 1001", CNetBytes().Frame(3, 1001).Get(), ORDER_ALL_SLOTS, true},
        {"order for another army", joinerFrame, 1u << 0, false},
        {"order count beyond the bytes", CNetBytes().Ints({1, 3, 0, 1, 1000}).Get(), ORDER_ALL_SLOTS, false},
        {"trailing byte", CNetBytes().Frame(3, 100).Byte(0).Get(), ORDER_ALL_SLOTS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CMultiBttlFrameData frame;
        EXPECT_FALSE(ReadFrame(frame, c.bytes, c.nSlots, c.bMerged));
        // A fresh frame has number -1 and no orders, so a reader that stored fields before it had
        // checked the whole record would leave 3 or 4 here.
        EXPECT_EQ(frame.m_nFrameNumber, -1);
        EXPECT_EQ(frame.m_Orders.GetCount(), 0);
    }
    // Cuts the record at each length from 0 to one byte short. All slots are allowed and the read
    // is unmerged, so the missing bytes are the reason for the refusal.
    for (size_t n = 0; n < joinerFrame.size(); ++n) {
        CMultiBttlFrameData frame;
        EXPECT_FALSE(ReadFrame(frame, Bytes(joinerFrame.begin(), joinerFrame.begin() + static_cast<long>(n)))) << n;
        EXPECT_EQ(frame.m_nFrameNumber, -1);
    }
    // Both ends of the merged range are accepted, next to the refused 0 and 1001 above.
    for (int nSpacing : {1, 1000}) {
        CMultiBttlFrameData frame;
        EXPECT_TRUE(ReadFrame(frame, CNetBytes().Frame(3, nSpacing), ORDER_ALL_SLOTS, true)) << nSpacing;
    }
    // The same bytes pass once the mask has bit 1, so the refusal in the table came from the mask
    // and not from the record.
    CMultiBttlFrameData own;
    EXPECT_TRUE(ReadFrame(own, joinerFrame, 1u << 1, false));
}

TEST(MultiBttlFrameDataList, KeepsFrameOrderAndRefusesDuplicateAndOldFrames)
{
    CMultiBttlFrameDataList list;
    EXPECT_EQ(list.Find(5), nullptr);
    EXPECT_EQ(list.PopFront(), nullptr);
    for (int nFrame : {7, 5, 9}) {
        // InsertSorted takes the pointer by reference. On success the list takes the frame and
        // leaves the caller's pointer null; on refusal the caller still owns the frame.
        auto pFrame = Frame(nFrame);
        EXPECT_TRUE(list.InsertSorted(pFrame));
        EXPECT_EQ(pFrame, nullptr);
    }
    auto pDuplicate = Frame(5);
    EXPECT_FALSE(list.InsertSorted(pDuplicate));
    ASSERT_NE(pDuplicate, nullptr);
    auto pOld = Frame(3);
    // With 4 as the second argument, frame 3 is refused for its age, although the list holds no
    // frame 3.
    EXPECT_FALSE(list.InsertSorted(pOld, 4));
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_NE(list.Find(9), nullptr);
    // The frame stored first stays in place; a duplicate doesn't replace it.
    EXPECT_NE(list.Find(5), pDuplicate.get());
    // PopFront gives null on an empty list, which ends the loop.
    std::vector<int> frames;
    while (auto pFrame = list.PopFront()) frames.push_back(pFrame->m_nFrameNumber);
    EXPECT_EQ(frames, (std::vector<int>{5, 7, 9}));
}

TEST(MultiBttlFrameData, BlockBytesAreTheFileRecordsAndKeepEqualKeysInOrder)
{
    CMultiBttlFrameData frame;
    frame.m_nFrameNumber = 9;
    frame.m_nRandomDrawCount = -7;
    frame.m_nTicksBetweenFrames = 250;
    frame.m_nRequestedTicksBetweenFrames = 120;
    frame.m_nHostValue = 3;
    frame.m_nTick = 1234;
    const struct {
        int nSlot, nDivision, nStart, nType, nFormation;
        bool bArmy;
        CPt2i target;
        float fAngle;
    } orders[] = {{1, 7, 9, 2, 8, false, CPt2i(1000, 1200), 0.0f}, {0, 3, 9, 5, -1, true, CPt2i(-40, 7), 2.5f},
                  {0, 3, 9, 6, 4, false, CPt2i(0, -9000), 301.25f}, {1, 0, 10, 1, 2, true, CPt2i(5, 5), 3.0f}};
    for (const auto& o : orders) {
        COrientation facing;
        facing.SetAngle(o.fAngle);
        auto* pOrder = new COrder(o.nType, o.target, o.nFormation, facing);
        pOrder->m_bArmyOrder = o.bArmy;
        frame.m_Orders.InsertSorted(new COrderInformation(o.nSlot, o.nDivision, o.nStart, pOrder));
    }
    CFile file;
    ASSERT_TRUE(file.OpenMemoryWrite());
    ASSERT_TRUE(frame.Write(file));
    // The buffer writer, the file writer and AppendTo must give identical bytes. AppendTo adds
    // behind what the vector already holds, so the comparison skips the one byte put there first.
    const Bytes block = WriteFrame(frame);
    EXPECT_EQ(block, file.GetMemory());
    Bytes appended = {0xAA};
    ASSERT_TRUE(frame.AppendTo(appended));
    EXPECT_EQ(Bytes(appended.begin() + 1, appended.end()), block);

    // Read back, the two orders of one key stay in the order they were written.
    CMultiBttlFrameData read;
    ASSERT_TRUE(ReadFrame(read, block, ORDER_ALL_SLOTS, true));
    ASSERT_EQ(read.m_Orders.GetCount(), 4);
    std::vector<int> types;
    for (const auto& pInfo : read.m_Orders) types.push_back(pInfo->m_pOrder->m_nType);
    // The start frame outranks the division in the key: slot 1's order for division 7 at frame 9
    // (type 2) comes before its order for division 0 at frame 10 (type 1). Types 5 and 6 share
    // slot 0, division 3 and frame 9, and keep their insertion order.
    EXPECT_EQ(types, (std::vector<int>{5, 6, 2, 1}));
    // Writing the read frame again also covers targets, angles, formations and army flags, which
    // aren't compared one by one.
    EXPECT_EQ(WriteFrame(read), block);
    // An entry without an order makes the whole frame unwritable: the size becomes 0 and AppendTo
    // fails.
    frame.m_Orders.InsertSorted(new COrderInformation(0, 1, 9, nullptr));
    EXPECT_EQ(frame.GetWriteSize(), 0);
    EXPECT_FALSE(frame.AppendTo(appended));
}
