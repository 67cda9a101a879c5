// Tests of CReward: the reward value, kind counters and the record with its older versions.
#include "MainCode/Campaign/Reward.h"

#include <gtest/gtest.h>

#include "DataStructures/RecordBytes.h"

namespace {

Bytes WriteReward(CReward& reward)
{
    CFile file;
    file.OpenMemoryWrite();
    reward.Write(file);
    return file.GetMemory();
}

} // namespace

// Ten of deed 6 are worth 5, and twenty of deed 7 take 6 away, so the plain value may fall below
// zero: 5 - 6 = -1. GetPositiveValue stops at 0 instead.
TEST(RewardTest, ValueWeighsTheDeedCounters)
{
    CReward reward;
    reward.SetDeed(6, 10);
    EXPECT_EQ(reward.GetValue(), 5);
    reward.SetDeed(7, 20);
    EXPECT_EQ(reward.GetValue(), -1);
    CReward negativeOnly;
    negativeOnly.SetDeed(7, 5);
    negativeOnly.SetDeed(8, 5);
    EXPECT_EQ(negativeOnly.GetPositiveValue(), 0);
    CReward huge;
    huge.SetDeed(13, 0x7FFFFFFF);
    huge.SetDeed(9, 0x7FFFFFFF);
    huge.SetDeed(6, 0x7FFFFFFF);
    (void)huge.GetValue(); // damaged counters give some value, never undefined behaviour
}

// Adding merges the kind total in full but leaves counter 4 alone: 10 + 12 = 22, while counter 4
// stays at 3. After Add the total can therefore exceed what the counters account for, and must not
// be recomputed from them.
TEST(RewardTest, KindCountersAndAdding)
{
    CReward reward;
    reward.AddToKind(5, 7);
    EXPECT_EQ(reward.GetKindTotal(), 7);
    reward.AddToKind(4, 3);
    EXPECT_EQ(reward.GetKindCounter(4), 3);
    EXPECT_EQ(reward.GetKindTotal(), 10);
    CReward other;
    other.AddToKind(4, 10);
    other.AddToKind(6, 2);
    reward.Add(other);
    EXPECT_EQ(reward.GetKindCounter(4), 3) << "kind 4 is not added";
    EXPECT_EQ(reward.GetKindCounter(6), 2);
    EXPECT_EQ(reward.GetKindTotal(), 22);
    // The experience counters e1..e8 are the kind total and the counters of kinds 2, 1, 3, 4, 7, 0, 6.
    EXPECT_EQ(reward.GetExperience(1), 22);
    EXPECT_EQ(reward.GetExperience(5), 3);
    EXPECT_EQ(reward.GetExperience(8), 2);
}

TEST(RewardTest, RecordRoundTripAndLayout)
{
    CReward reward;
    // Each field gets a value of its own, so two fields swapped in the record would show. Kind 5
    // is left out because it raises the total without appearing among the experience counters.
    for (int n = 1; n <= 14; ++n) reward.SetDeed(n, n * 100);
    for (int nKind : {0, 1, 2, 3, 4, 6, 7}) reward.AddToKind(nKind, nKind + 1);
    reward.SetTitleRank(4);
    reward.SetBattles(11, 12);
    const Bytes bytes = WriteReward(reward);
    ASSERT_EQ(bytes.size(), 27u * 4);
    // Takes the field's place in the record counted from 1, so field 8 starts at byte 28.
    auto at = [&bytes](int nField) {
        int32_t n = 0;
        std::memcpy(&n, bytes.data() + (nField - 1) * 4, 4);
        return n;
    };
    EXPECT_EQ(at(1), 7);
    EXPECT_EQ(at(8), 1000) << "deed 10 follows deed 6";
    EXPECT_EQ(at(12), reward.GetKindTotal());
    EXPECT_EQ(at(14), 3) << "kind 2 first";
    EXPECT_EQ(at(23), 4);
    EXPECT_EQ(at(27), 7) << "kind 6 last";
    CReward read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_TRUE(read == reward);
}

// A version 2 record has no counter for kind 4, no title rank and no battles; reading it must
// leave the values the reward already had, not clear them.
TEST(RewardTest, OlderVersionsKeepWhatTheyLack)
{
    ByteBuilder v2;
    v2.Int(2);
    for (int i = 2; i <= 13; ++i) v2.Int(i);
    // The last int belongs to no field. The reading position must end 4 bytes before the end,
    // which shows that the reader stopped at its own record.
    v2.Int(30).Int(31).Int(32).Int(-99).Int(34).Int(20).Int(21).Int(22).Int(0x5E47);
    CReward reward;
    reward.AddToKind(4, 44);
    reward.SetTitleRank(2);
    reward.SetBattles(5, 6);
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadRecord(reward, v2, &nPosition));
    EXPECT_EQ(nPosition, v2.Get().size() - 4);
    EXPECT_EQ(reward.GetKindCounter(2), 30);
    EXPECT_EQ(reward.GetKindCounter(0), 34);
    EXPECT_EQ(reward.GetKindCounter(4), 44);
    EXPECT_EQ(reward.GetTitleRank(), 2);
    EXPECT_EQ(reward.GetBattlesWon(), 5);
    EXPECT_EQ(reward.GetDeed(9), 22);
}

TEST(RewardTest, UnknownVersionAndCutRecordFail)
{
    CReward reward;
    const Bytes good = WriteReward(reward);
    Bytes unknown = good;
    // The version is the first int, stored lowest byte first, so changing one byte turns 7 into 8.
    unknown[0] = 8;
    CReward read;
    EXPECT_FALSE(ReadRecord(read, unknown));
    EXPECT_FALSE(ReadRecord(read, Bytes(good.begin(), good.end() - 4)));
}
