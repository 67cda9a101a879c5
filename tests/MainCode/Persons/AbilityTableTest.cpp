// Tests of CAbilityTable: generation draws, factors and strengths, the record and its old versions.
#include "MainCode/Persons/AbilityTable.h"

#include <gtest/gtest.h>

#include "MainCode/Campaign/CampaignMath.h"
#include "Math/MathUtil.h"
#include "PersonFixture.h"

namespace {

// Tests a person's ability table: how its values are drawn, how strength follows from them, and
// how its record is stored. Constructing a table draws random skills, so tests either seed the
// main stream first or begin with a table put back to fixed values. Draws are checked by repeating
// them from the same seed, strengths by a second calculation, and records by changing the bytes of
// one known version 7 record. A failed read must leave the abilities as they were.
CAbilityTable MakeDefaultsTable()
{
    CAbilityTable table;
    // The call is made for its side effect: with the flag set, GetStrength first replaces the
    // drawn values by fixed ones. The returned strength is not needed.
    table.GetStrength(0, true);
    return table;
}

// The lengths add up to 4 + 5 + 4 + 2 + 4 + 12 = 31 bytes. The last eleven count from 1 to 11, so
// a skill read from the wrong place shows at once.
Bytes Version7Bytes()
{
    return ByteBuilder().Int(7).Raw(std::string("\x0A\x41\x23\x0A\x32", 5)).Int(100).Raw("\x28\x64").Int(70)
        .Raw(std::string("\x50\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
}

} // namespace

TEST(AbilityTableTest, GenerationDrawsTwelveClampedNormalsInTableOrder)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 777);
    const CAbilityTable table;
    // Seeding again makes the draws below repeat those of the constructor. Each check takes the
    // next numbers of the stream, so their order is part of the test and must not change.
    MATH_SeedRandom(RAND_STREAM_MAIN, 777);
    auto draw = [](double dMean, double dMin, double dMax, double dDeviation = 7) {
        return static_cast<int>(MATH_RandNormal(dMean, dDeviation, false, true, dMin, dMax));
    };
    EXPECT_EQ(table.m_nCommand, draw(50, 1, 70, 15));
    EXPECT_EQ(table.m_nArcherSkill, draw(25, 1, 50));
    EXPECT_EQ(table.m_nAshigaruSkill, draw(35, 1, 60));
    EXPECT_EQ(table.m_nSamuraiSkill, draw(25, 1, 50));
    EXPECT_EQ(table.m_nCavalrySkill, draw(15, 1, 50));
    EXPECT_EQ(table.m_nExtraSkill1, draw(40, 1, 50));
    EXPECT_EQ(table.m_nSkillIndex4, draw(65, 1, 100));
    EXPECT_EQ(table.m_nSkillIndex7, draw(65, 1, 100));
    EXPECT_EQ(table.m_nExtraSkill2, draw(15, 1, 50));
    EXPECT_EQ(table.m_nExtraSkill3, draw(65, 1, 100));
    EXPECT_EQ(table.m_nSkillIndex5, draw(65, 1, 100));
    EXPECT_EQ(table.m_nRifleSkill, draw(15, 1, 50));
    // Nothing else was drawn: the next draw of both sequences is the same.
    const int nNext = MATH_RandInt(0, 32000, RAND_STREAM_MAIN);
    MATH_SeedRandom(RAND_STREAM_MAIN, 777);
    const CAbilityTable again;
    EXPECT_EQ(MATH_RandInt(0, 32000, RAND_STREAM_MAIN), nNext);
    // These three are set to fixed values and take nothing from the stream.
    EXPECT_EQ(table.m_nAttributeInt, 100);
    EXPECT_EQ(table.m_nAttribute5, 80);
    EXPECT_EQ(table.m_nTraining, 70);
}

TEST(AbilityTableTest, WomenGetScaledSkillsAndFixedTablesDrawNothing)
{
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    CAbilityTable full;
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    CAbilityTable scaled;
    // Both constructors have already drawn, so the stream is seeded again before each Generate to
    // give the two tables the same raw draws.
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    full.Generate(true, true);
    MATH_SeedRandom(RAND_STREAM_MAIN, 5);
    scaled.Generate(true, false);
    // The scaled value is cut, not rounded: a skill of 35 gives 5.25 and so 5, and one of 6 or
    // less gives 0. Command is not scaled.
    EXPECT_EQ(scaled.m_nAshigaruSkill, static_cast<int>(full.m_nAshigaruSkill * 0.15));
    EXPECT_EQ(scaled.m_nSkillIndex5, static_cast<int>(full.m_nSkillIndex5 * 0.15));
    EXPECT_EQ(scaled.m_nCommand, full.m_nCommand);

    const int nBefore = MATH_GetRandomDrawCount();
    // Copying must not draw either, since the count is taken before the copy is made.
    CAbilityTable fixed(full);
    fixed.Generate(false, true);
    EXPECT_EQ(MATH_GetRandomDrawCount(), nBefore);
    EXPECT_EQ(fixed.m_nExtraSkill1, 40);
    EXPECT_EQ(fixed.m_nRifleSkill, 65);
    EXPECT_EQ(fixed.m_nAttributeInt, 10);
}

TEST(AbilityTableTest, FactorsAndStrengths)
{
    CAbilityTable table = MakeDefaultsTable();
    // Indices outside the table's range, such as 9 and -1, give a neutral factor and do not fail.
    EXPECT_DOUBLE_EQ(table.GetFactor(9), 1.0);
    EXPECT_DOUBLE_EQ(table.GetFactor(-1), 1.0);
    EXPECT_DOUBLE_EQ(table.GetFactor(6), 1.0);
    table.m_nAshigaruSkill = 100;
    EXPECT_DOUBLE_EQ(table.GetFactor(0), 2.0);

    CAbilityTable reset;
    // The table holds random skills, yet the result is exact, because the set flag resets them
    // before the strength is worked out.
    EXPECT_EQ(reset.GetStrength(1, true), 18);
    EXPECT_EQ(reset.GetStrength(0, true), 20);

    CAbilityTable fixed;
    fixed.Generate(false, true);
    EXPECT_EQ(fixed.GetStrength(1, false), 27);
    EXPECT_EQ(fixed.GetStrength(0, false), 26);

    CAbilityTable weak = MakeDefaultsTable();
    weak.m_nTraining = 0;
    // With training 0 the log of 0.15 is negative and is raised to 0.01, which leaves a strength
    // below the lowest allowed, 1.
    EXPECT_EQ(weak.GetStrength(3, false), 1);
    // A damaged table (training -1 makes a log of zero) still gives a number.
    weak.m_nTraining = -5;
    weak.m_nCommand = -1;
    EXPECT_GE(weak.GetStrength(2, false), 1);
}

namespace {

// The strength worked out with the logs on the spot, as the table's entries are.
int StrengthOnTheSpot(const CAbilityTable& table, int nIndex)
{
    const double dEffect = table.GetFactor(nIndex) * ((table.m_nBaseStrengthA + table.m_nBaseStrengthB) / 2) * 0.5;
    double dTraining = MATH_Log((static_cast<double>(table.m_nTraining) + 1) * 0.15) * 0.55;
    double dCommand = MATH_Log((table.m_nCommand + 1) * 0.1) * 0.55;
    // Squared before the lower limit is applied, so the order matters: a command below 9 gives a
    // negative log, which the square turns positive. Only index 0 keeps the sign and falls to the
    // limit.
    if (nIndex != 0) dCommand *= dCommand;
    dCommand *= 1.2;
    // Written as a negated comparison because a NaN, which compares false with everything, must
    // also become 0.01.
    if (!(dTraining >= 0.01)) dTraining = 0.01;
    if (!(dCommand >= 0.01)) dCommand = 0.01;
    const double dResult = dEffect * dCommand * dTraining * 0.5;
    return dResult < 1 ? 1 : CAMPAIGN_Trunc(dResult);
}

} // namespace

TEST(AbilityTableTest, StrengthIsTheWorkedOutOneForEveryCommandAndTraining)
{
    CAbilityTable table = MakeDefaultsTable();
    // High bases and skills give large strengths, so that a small error in a log is not lost when
    // the result is cut to a whole number.
    table.m_nBaseStrengthA = table.m_nBaseStrengthB = 127;
    table.m_nAshigaruSkill = table.m_nSamuraiSkill = 100;
    for (int nTraining : {-200, -2, -1, 0, 1, 7, 50, 70, 99, 100, 101, 127, 254, 255, 256, 1000, 1 << 30})
        for (int nCommand = -128; nCommand < 128; ++nCommand)
            for (int nIndex : {-1, 0, 1, 3}) {
                table.m_nTraining = nTraining;
                table.m_nCommand = static_cast<int8_t>(nCommand);
                ASSERT_EQ(table.GetStrength(nIndex, false), StrengthOnTheSpot(table, nIndex))
                    << "training " << nTraining << ", command " << nCommand << ", index " << nIndex;
            }
}

TEST(AbilityTableTest, TrainingStaysWithinZeroToHundred)
{
    CAbilityTable table = MakeDefaultsTable();
    table.AdjustTraining(50);
    EXPECT_EQ(table.m_nTraining, 100);
    table.m_nTraining = 70;
    // 70 - 200 is -130 and ends at the lower limit.
    table.AdjustTraining(-200);
    EXPECT_EQ(table.m_nTraining, 0);
}

TEST(AbilityTableTest, WritesThirtyOneBytesInStoredOrderAndReadsThemBack)
{
    CAbilityTable table = MakeDefaultsTable();
    table.m_nAttribute1 = 10;
    table.m_nBaseStrengthA = 65;
    table.m_nBaseStrengthB = 35;
    table.m_nAttribute2 = 10;
    table.m_nCommand = 50;
    table.m_nAttributeInt = 100;
    table.m_nAttribute3 = 40;
    table.m_nAttribute4 = 100;
    table.m_nTraining = 70;
    table.m_nAttribute5 = 80;
    table.m_nArcherSkill = 1;
    table.m_nCavalrySkill = 2;
    table.m_nAshigaruSkill = 3;
    table.m_nSamuraiSkill = 4;
    table.m_nExtraSkill1 = 5;
    table.m_nSkillIndex4 = 6;
    table.m_nSkillIndex7 = 7;
    table.m_nExtraSkill2 = 8;
    table.m_nExtraSkill3 = 9;
    table.m_nSkillIndex5 = 10;
    table.m_nRifleSkill = 11;
    const Bytes bytes = WriteToBytes(table);
    EXPECT_EQ(bytes, Version7Bytes());
    EXPECT_EQ(bytes.size(), 31u);

    // A new table has drawn skills of its own, so being equal afterwards means that they came from
    // the record.
    CAbilityTable read;
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadFromBytes(read, bytes, &nPosition));
    EXPECT_EQ(nPosition, 31u);
    EXPECT_TRUE(read == table);
    EXPECT_EQ(read.m_nVersion, 7);
}

TEST(AbilityTableTest, OlderVersionsReadTheirItemsAndKeepTheRest)
{
    struct SCase {
        int nVersion;
        unsigned nBytes;
        int nExtraSkill3, nSkillIndex5, nRifleSkill; // 99: kept from before the read
    };
    for (const SCase& c : {SCase{4, 27, 99, 99, 99}, SCase{5, 29, 9, 99, 99}, SCase{6, 30, 9, 10, 99}}) {
        Bytes bytes = Version7Bytes();
        bytes[0] = static_cast<uint8_t>(c.nVersion);
        // Each older version is a shorter form of the same record: 30 bytes leave out the rifle
        // skill, 29 also m_nSkillIndex5, and 27 also the two extra skills before it.
        bytes.resize(c.nBytes);
        // A byte after the record, which the reader must leave alone; the position checks that.
        bytes.push_back(0xEE);
        CAbilityTable table = MakeDefaultsTable();
        table.m_nExtraSkill3 = table.m_nSkillIndex5 = table.m_nRifleSkill = 99;
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadFromBytes(table, bytes, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, c.nBytes) << c.nVersion;
        EXPECT_EQ(table.m_nSkillIndex7, 7);
        EXPECT_EQ(table.m_nExtraSkill3, c.nExtraSkill3) << c.nVersion;
        EXPECT_EQ(table.m_nSkillIndex5, c.nSkillIndex5) << c.nVersion;
        EXPECT_EQ(table.m_nRifleSkill, c.nRifleSkill) << c.nVersion;
    }
}

TEST(AbilityTableTest, Version3StoresOneFootSkillAndNoIndexFourOrSeven)
{
    // The record ends after 26 bytes, and the final -1 lies behind it unread. The one foot skill,
    // 30, goes to both ashigaru and samurai, and the two bytes after it are passed over.
    const Bytes bytes = ByteBuilder().Int(3).Raw(std::string("\x0A\x41\x23\x0A\x32", 5)).Int(100).Raw("\x28\x64")
                            .Int(70).Raw(std::string("\x50\x11\x12\x1E\x63\x63\x13", 7)).Int(-1);
    CAbilityTable table = MakeDefaultsTable();
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadFromBytes(table, bytes, &nPosition));
    EXPECT_EQ(nPosition, 26u);
    EXPECT_EQ(table.m_nArcherSkill, 0x11);
    EXPECT_EQ(table.m_nCavalrySkill, 0x12);
    EXPECT_EQ(table.m_nAshigaruSkill, 30);
    EXPECT_EQ(table.m_nSamuraiSkill, 30);
    EXPECT_EQ(table.m_nExtraSkill1, 0x13);
    EXPECT_EQ(table.m_nSkillIndex4, 0);
    EXPECT_EQ(table.m_nSkillIndex7, 0);
}

TEST(AbilityTableTest, UnknownVersionTruncatedAndCorruptRecordsFail)
{
    for (int nVersion : {1, 8, -7}) {
        Bytes bytes = Version7Bytes();
        bytes[0] = static_cast<uint8_t>(nVersion);
        // The version is stored with its low byte first, so -7 needs F9 FF FF FF, while small
        // positive numbers need only the first byte.
        bytes[1] = bytes[2] = bytes[3] = nVersion < 0 ? 0xFF : 0;
        CAbilityTable table = MakeDefaultsTable();
        const CAbilityTable before = table;
        unsigned nPosition = 0;
        EXPECT_FALSE(ReadFromBytes(table, bytes, &nPosition)) << nVersion;
        EXPECT_EQ(nPosition, 4u);
        EXPECT_TRUE(table == before);
        // The version keeps the number just read although the read failed. The comparison above
        // still holds, so operator== does not look at the version.
        EXPECT_EQ(table.m_nVersion, nVersion);
    }
    Bytes cut = Version7Bytes();
    // Twenty bytes hold several complete values, yet none of them may reach the table.
    cut.resize(20);
    CAbilityTable table = MakeDefaultsTable();
    const CAbilityTable before = table;
    EXPECT_FALSE(ReadFromBytes(table, cut));
    EXPECT_TRUE(table == before);
}
