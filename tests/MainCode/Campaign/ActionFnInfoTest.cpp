// Tests of the event action record: its stored form, the older fixed-field versions and broken input.
#include <gtest/gtest.h>

#include <string>

#include "CampaignTestData.h"
#include "MainCode/Campaign/ActionFnInfo.h"

namespace {

// Writes action records to bytes and reads them back, and builds the bytes of older versions by
// hand to check that they still load. Fill gives a record recognisable values, ToBytes and
// FromBytes run it through storage, and ExpectSame compares the fields apart from the version,
// which the tests check themselves. OldRecord lays out version 1 and 2 records with text in
// fixed-size fields. Broken input is made by an unknown version number or by cutting a good record
// short.
void Fill(CActionFnInfo& info)
{
    info.m_nActionId = 7;
    info.m_nSecondValue = 12;
    info.m_strName = "spouse";
    info.m_strDescription = "finds a spouse";
    for (int i = 0; i < CActionFnInfo::FLAGS_A; i += 3) info.m_abFlagsA[i] = 1;
    for (int i = 1; i < CActionFnInfo::FLAGS_B; i += 2) info.m_abFlagsB[i] = 1;
    info.m_abFlagsC[0] = 1;
    info.m_abFlagsC[7] = 1;
}

void ExpectSame(const CActionFnInfo& read, const CActionFnInfo& written)
{
    EXPECT_EQ(read.m_nActionId, written.m_nActionId);
    EXPECT_EQ(read.m_nSecondValue, written.m_nSecondValue);
    EXPECT_EQ(read.m_strName.GetText(), written.m_strName.GetText());
    EXPECT_EQ(read.m_strDescription.GetText(), written.m_strDescription.GetText());
    for (int i = 0; i < CActionFnInfo::FLAGS_A; ++i) EXPECT_EQ(read.m_abFlagsA[i], written.m_abFlagsA[i]) << i;
    for (int i = 0; i < CActionFnInfo::FLAGS_B; ++i) EXPECT_EQ(read.m_abFlagsB[i], written.m_abFlagsB[i]) << i;
    for (int i = 0; i < CActionFnInfo::FLAGS_C; ++i) EXPECT_EQ(read.m_abFlagsC[i], written.m_abFlagsC[i]) << i;
}

// A fixed text field: the text, then zero bytes to the field's size.
CBytes& FixedText(CBytes& bytes, const std::string& text, size_t nField)
{
    // The text must not be longer than the field, as the unsigned difference would wrap round.
    // Text of exactly the field's size gets no zero byte at all, which one test relies on.
    return bytes.Raw(text).Zeros(nField - text.size());
}

// A version 1 or 2 record as the older builds wrote it: flags 1 where the index is odd.
Bytes OldRecord(int nVersion, const std::string& name, const std::string& description)
{
    CBytes bytes;
    bytes.Ints({nVersion, 4, -1});
    FixedText(bytes, name, CActionFnInfo::OLD_NAME_BYTES);
    // The index runs on through the groups of 8, 14 and 6. The first two sizes are even, so within
    // each group too the odd places hold 1.
    for (int i = 0; i < 8 + 14 + 6; ++i) bytes.Byte(i % 2);
    FixedText(bytes, description, CActionFnInfo::OLD_DESCRIPTION_BYTES);
    // Version 1 ends with four flags; version 2 adds two more.
    for (int i = 0; i < (nVersion == 1 ? 4 : 6); ++i) bytes.Byte(1);
    return bytes;
}

} // namespace

TEST(ActionFnInfoTest, NewestVersionRoundTripsInItsStoredLayout)
{
    CActionFnInfo written;
    Fill(written);
    const Bytes bytes = ToBytes(written);
    EXPECT_EQ(written.m_nVersion, 3);
    // Version, id, second value, name, 8 + 14 + 6 flags, description, the last 6 flags.
    const Bytes head = CBytes().Ints({3, 7, 12}).Text("spouse");
    // The 15 bytes are the 14 letters and spaces of the description and its closing zero; the
    // flags take one byte each.
    ASSERT_EQ(bytes.size(), head.size() + 28 + 15 + 6);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes[head.size() + 28 + 15 + 5], 1) << "C[7] is the record's last byte";

    CActionFnInfo read;
    ASSERT_TRUE(FromBytes(read, bytes));
    ExpectSame(read, written);
    EXPECT_EQ(read.m_nVersion, 3);
}

TEST(ActionFnInfoTest, OlderVersionsReadTheirFixedTextFieldsAndTheFlagsTheyHold)
{
    for (int nVersion : {1, 2}) {
        const Bytes bytes = OldRecord(nVersion, "abc", "a description");
        CActionFnInfo read;
        unsigned nEnd = 0;
        ASSERT_TRUE(FromBytes(read, bytes, &nEnd)) << nVersion;
        EXPECT_EQ(nEnd, bytes.size()) << "each fixed field is passed whole";
        EXPECT_EQ(read.m_nVersion, nVersion);
        EXPECT_EQ(read.m_nActionId, 4);
        EXPECT_EQ(read.m_strName.GetText(), "abc");
        EXPECT_EQ(read.m_strDescription.GetText(), "a description");
        EXPECT_EQ(read.m_abFlagsA[1], 1);
        EXPECT_EQ(read.m_abFlagsB[0], 0);
        // The four flags that both versions store after the description are each 1, so a sum of 4
        // means all were read.
        EXPECT_EQ(read.m_abFlagsA[8] + read.m_abFlagsA[9] + read.m_abFlagsB[14] + read.m_abFlagsB[15], 4);
        // A version 1 record has no bytes for these two flags, so they stay 0.
        EXPECT_EQ(read.m_abFlagsC[6] + read.m_abFlagsC[7], nVersion == 1 ? 0 : 2) << nVersion;
    }
}

TEST(ActionFnInfoTest, FixedFieldWithoutZeroByteIsReadWithinTheField)
{
    // Both texts fill their fields with no zero byte, so a reader looking for one would run on
    // into the flags or past the end.
    const std::string fullName(CActionFnInfo::OLD_NAME_BYTES, 'n');
    const std::string fullDescription(CActionFnInfo::OLD_DESCRIPTION_BYTES, 'd');
    CActionFnInfo read;
    unsigned nEnd = 0;
    ASSERT_TRUE(FromBytes(read, OldRecord(2, fullName, fullDescription), &nEnd));
    EXPECT_EQ(read.m_strName.GetText(), fullName);
    EXPECT_EQ(read.m_strDescription.GetText(), fullDescription);
    EXPECT_EQ(read.m_abFlagsA[1], 1) << "the flags after the name are still read from their place";
}

TEST(ActionFnInfoTest, UnknownVersionsAndCutRecordsFail)
{
    for (int nVersion : {0, 4}) {
        CActionFnInfo read;
        unsigned nEnd = 0;
        EXPECT_FALSE(FromBytes(read, CBytes().Ints({nVersion, 7, 7}), &nEnd)) << nVersion;
        // Four bytes are the version alone; the id keeps its starting value of -1 because the
        // reader stops before it.
        EXPECT_EQ(nEnd, 4u) << "only the version is taken";
        EXPECT_EQ(read.m_nActionId, -1);
    }
    CActionFnInfo written;
    Fill(written);
    const Bytes newest = ToBytes(written);
    const Bytes old = OldRecord(1, "abc", "");
    for (const Bytes* pWhole : {&newest, &old})
        for (size_t nKeep : {size_t{2}, size_t{10}, size_t{20}, pWhole->size() - 1}) {
            CActionFnInfo read;
            EXPECT_FALSE(FromBytes(read, Cut(*pWhole, nKeep))) << nKeep;
        }
}

TEST(ActionFnInfoTest, AssignmentCopiesEverythingButTheVersion)
{
    CActionFnInfo source;
    Fill(source);
    // The two versions differ before the assignment, so a copied version would show as 2.
    source.m_nVersion = 2;
    CActionFnInfo copy;
    copy.m_nVersion = 3;
    copy = source;
    ExpectSame(copy, source);
    EXPECT_EQ(copy.m_nVersion, 3);
}
