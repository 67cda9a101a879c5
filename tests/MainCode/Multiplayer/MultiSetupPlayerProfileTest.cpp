// Tests of the saved network-game profile: round trip, the older version, refused files.
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"

#include "Common/ByteBuilder.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"

#include <gtest/gtest.h>

namespace {

Bytes Write(CMultiSetupPlayerProfile& profile)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(profile.Write(file));
    return file.GetMemory();
}

// Only the result of profile.Read is returned, so an empty input also has to be refused there.
bool Read(CMultiSetupPlayerProfile& profile, const Bytes& bytes)
{
    CFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return profile.Read(file);
}

// The fields after the army, in record order, with the bonus flag.
Bytes Fields()
{
    // Eight integers and one byte, 33 bytes in all. The version 1 test below ties 22 to the clan,
    // 300 to the money, 41 to the commander and 50 to the bonus gold.
    return CByteBuilder().Ints({22, 1, 4, 300, 2, 3, 41, 50}).Byte(1).Get();
}

}  // namespace

TEST(MultiSetupPlayerProfile, RoundTripsWithItsArmyAndOpponents)
{
    CMultiSetupPlayerProfile profile;
    profile.m_Army.Add(new CPerson(true));
    profile.m_nClan = 22;
    profile.m_OpponentClans.push_back(9);
    profile.m_nMoney = 300;
    profile.m_nBonusGold = 50;
    profile.m_bBonusPending = 1;
    profile.m_nWins = 2;
    const Bytes bytes = Write(profile);
    CMultiSetupPlayerProfile read;
    ASSERT_TRUE(Read(read, bytes));
    EXPECT_EQ(read.m_nVersion, 2);
    EXPECT_EQ(read.m_Army.size(), 1);
    EXPECT_EQ(read.m_OpponentClans, profile.m_OpponentClans);
    // Equal bytes on a second write also cover the fields not compared above, such as the wins and
    // the bonus flag.
    EXPECT_EQ(Write(read), bytes);
}

TEST(MultiSetupPlayerProfile, VersionOneReadsWithoutOpponents)
{
    const Bytes bytes = CByteBuilder().Ints({1, 1, 0}).Append(Fields()).Get();
    CMultiSetupPlayerProfile profile;
    // An opponent is set beforehand, so the empty list at the end shows that reading version 1
    // clears old entries.
    profile.m_OpponentClans.push_back(12);
    ASSERT_TRUE(Read(profile, bytes));
    EXPECT_EQ(profile.m_nClan, 22);
    EXPECT_EQ(profile.m_nMoney, 300);
    EXPECT_EQ(profile.m_nCommander, 41);
    EXPECT_EQ(profile.m_nBonusGold, 50);
    EXPECT_TRUE(profile.m_OpponentClans.empty());
}

TEST(MultiSetupPlayerProfile, OtherVersionsAndCutFilesAreRefusedAndChangeNothing)
{
    // The record is 12 + 33 + 12 = 57 bytes. Its first 45 have the shape of a complete version 1
    // record, but the version number 2 demands the opponents too, so that cut must also fail.
    const Bytes good = CByteBuilder().Ints({2, 1, 0}).Append(Fields()).Ints({1, 1, 9}).Get();
    std::vector<Bytes> refused = {CByteBuilder().Ints({3, 1, 0}).Append(Fields()).Ints({1, 0}).Get(), {}};
    // The loop starts at 1 because the empty file is already in the list.
    for (size_t n = 1; n < good.size(); ++n) refused.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    for (const Bytes& bytes : refused) {
        CMultiSetupPlayerProfile profile;
        profile.m_nMoney = 1234;
        EXPECT_FALSE(Read(profile, bytes)) << bytes.size();
        EXPECT_EQ(profile.m_nMoney, 1234);
        // A new profile has version 0, so this catches a reader that stores the version before the
        // rest has been read.
        EXPECT_EQ(profile.m_nVersion, 0);
    }
    CMultiSetupPlayerProfile profile;
    // The uncut record is accepted, which pins the refusals above on the cuts.
    EXPECT_TRUE(Read(profile, good));
}
