// Tests of the network game description record: layout, round trip, cut and corrupted blocks.
#include "MainCode/Multiplayer/MultiplayerGameInfo.h"

#include "System/File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the lowest byte first. The cast to unsigned keeps the shifts well defined for negative
// values, so -1 becomes four 0xFF bytes.
void Put32(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}

// The version 1 record, built by hand.
Bytes HandBuilt(int32_t nVersion, const std::string& battlefield, int32_t nOptionA, int32_t nOptionB)
{
    // The name is stored as single bytes with one zero, the version text as 16-bit units, low byte
    // first, with a two-byte zero. With "bttl_Plains" that makes 4 + 12 + 12 + 8 = 36 bytes.
    Bytes bytes;
    Put32(bytes, nVersion);
    bytes.insert(bytes.end(), battlefield.begin(), battlefield.end());
    bytes.push_back(0);
    Put32(bytes, 7000);
    Put32(bytes, nOptionA);
    Put32(bytes, nOptionB);
    for (char16_t unit : std::u16string(u"1.2")) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

bool Read(CMultiplayerGameInfo& info, const Bytes& bytes)
{
    return info.ReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

TEST(MultiplayerGameInfo, HandBuiltRecordReadsAndWritesBackTheSameBytes)
{
    const Bytes bytes = HandBuilt(1, "bttl_Plains", 3, 1);
    CMultiplayerGameInfo info;
    ASSERT_TRUE(Read(info, bytes));
    EXPECT_EQ(info.m_nVersion, 1);
    EXPECT_STREQ(info.m_strBattlefieldName.GetBuffer(), "bttl_Plains");
    EXPECT_EQ(info.m_nStartingMoney, 7000);
    EXPECT_EQ(info.m_nOptionA, 3);
    EXPECT_EQ(info.m_nOptionB, 1);
    EXPECT_EQ(info.m_strVersionText.GetText(), u"1.2");

    const int nSize = info.GetWriteSize();
    ASSERT_EQ(nSize, static_cast<int>(bytes.size()));
    Bytes written(nSize);
    ASSERT_TRUE(info.WriteToBuffer(written.data(), nSize));
    EXPECT_EQ(written, bytes);
    // A buffer one byte too small is refused.
    EXPECT_FALSE(info.WriteToBuffer(written.data(), nSize - 1));
}

TEST(MultiplayerGameInfo, DefaultsRoundTrip)
{
    CMultiplayerGameInfo original;
    EXPECT_EQ(original.m_nVersion, -1);
    EXPECT_EQ(original.m_strVersionText.GetText(), u"0.0");
    EXPECT_EQ(original.m_nStartingMoney, 5000);
    Bytes bytes(original.GetWriteSize());
    ASSERT_TRUE(original.WriteToBuffer(bytes.data(), static_cast<int>(bytes.size())));
    CMultiplayerGameInfo read;
    // Differs from the default of 5000, so the check below proves that the value came from the
    // record.
    read.m_nStartingMoney = 1;
    ASSERT_TRUE(Read(read, bytes));
    // A default object holds version -1 but is written as version 1.
    EXPECT_EQ(read.m_nVersion, 1);
    EXPECT_EQ(read.m_strVersionText.GetText(), u"0.0");
    EXPECT_EQ(read.m_nStartingMoney, 5000);
    EXPECT_EQ(read.m_strBattlefieldName.GetLength(), 0);
}

TEST(MultiplayerGameInfo, CutOrCorruptedBlocksAreRefusedAndLeaveTheObjectAsItWas)
{
    const Bytes good = HandBuilt(1, "bttl_Plains", 2, 0);
    std::vector<std::pair<std::string, Bytes>> cases;
    // Covers each length from 0 to 35. The cut to 34 loses just the zero that ends the version
    // text.
    for (size_t n = 0; n < good.size(); ++n)
        cases.emplace_back("cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n));
    // The reader must use up the block exactly, so even one extra zero byte is refused.
    Bytes trailing = good;
    trailing.push_back(0);
    cases.emplace_back("trailing byte", trailing);
    cases.emplace_back("version 2", HandBuilt(2, "bttl_Plains", 2, 0));
    cases.emplace_back("version 0", HandBuilt(0, "bttl_Plains", 2, 0));
    // Option A runs from 0 to 4 and option B from 0 to 1. These rows step just outside, and the
    // accepted record at the end uses 4 and 1.
    cases.emplace_back("option A 5", HandBuilt(1, "bttl_Plains", 5, 0));
    cases.emplace_back("option A -1", HandBuilt(1, "bttl_Plains", -1, 0));
    cases.emplace_back("option B 2", HandBuilt(1, "bttl_Plains", 0, 2));
    cases.emplace_back("battlefield name of 260 characters", HandBuilt(1, std::string(260, 'a'), 0, 0));
    Bytes noTerminator = good;
    // Replaces the final zero with the unit 'x'. The block keeps its 36 bytes, but the text now
    // runs to the end as "1.2x" with no terminator.
    noTerminator.resize(good.size() - 2);
    noTerminator.push_back('x');
    noTerminator.push_back(0);
    cases.emplace_back("version text without its zero", noTerminator);

    for (const auto& [name, bytes] : cases) {
        CMultiplayerGameInfo info;
        // Money and option A get values that the blocks don't contain, so a partly applied read
        // would show.
        info.m_nStartingMoney = 123;
        info.m_nOptionA = 4;
        EXPECT_FALSE(Read(info, bytes)) << name;
        EXPECT_EQ(info.m_nVersion, -1) << name;
        EXPECT_EQ(info.m_nStartingMoney, 123) << name;
        EXPECT_EQ(info.m_nOptionA, 4) << name;
        EXPECT_EQ(info.m_strVersionText.GetText(), u"0.0") << name;
    }
    CMultiplayerGameInfo info;
    // The longest accepted name has 259 characters; the 260 in the table is one too many.
    EXPECT_TRUE(Read(info, HandBuilt(1, std::string(259, 'a'), 4, 1)));
    // A null buffer is refused even though the length claims 10 bytes.
    EXPECT_FALSE(info.ReadFromBuffer(nullptr, 10));
}
