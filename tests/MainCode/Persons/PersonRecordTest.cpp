// Tests of the person record: construction draws and defaults, the newest record, older versions.
#include "MainCode/Persons/Person.h"

#include <memory>

#include <gtest/gtest.h>

#include "PersonFixture.h"
#include "PersonRecordBuilder.h"

namespace {

using B = CPersonRecordBuilder;

// Reads a built record and writes the person again. The position must stop 4 bytes before the end,
// where the builder's marker for the next record stands, so the result is 4 bytes shorter than the
// input.
Bytes ReadAndRewrite(const Bytes& bytes, CPerson& person)
{
    unsigned nPosition = 0;
    EXPECT_TRUE(ReadFromBytes(person, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size() - 4);
    return WriteToBytes(person);
}

} // namespace

// Four ability tables of twelve normals each make the 48 draws. Saved games and tests depend on
// the stream position, so the draws must happen even for a person built without full
// initialisation.
TEST(PersonRecordTest, EveryConstructionDrawsFortyEightNormalsInTableOrder)
{
    for (bool bFullInit : {false, true}) {
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        const CPerson person(bFullInit);
        const int nAfterPerson = MATH_RandInt(0, 32000, RAND_STREAM_MAIN);
        MATH_SeedRandom(RAND_STREAM_MAIN, 99);
        // The order of these declarations is the test itself: each table draws as it is built, so
        // they must stand in the order base, base2, live, live2.
        const CAbilityTable base;
        const CAbilityTable base2;
        const CAbilityTable live;
        const CAbilityTable live2;
        EXPECT_EQ(MATH_RandInt(0, 32000, RAND_STREAM_MAIN), nAfterPerson) << bFullInit;
        EXPECT_TRUE(person.m_BaseAbilities == base);
        EXPECT_TRUE(person.m_BaseAbilities2 == base2);
        EXPECT_TRUE(person.m_Abilities == live);
        EXPECT_TRUE(person.m_Abilities2 == live2);
    }
}

// ReadNew must be indistinguishable from constructing a person and then calling Read: the same
// draws, the same bytes taken and the same person, also when reading fails.
TEST(PersonRecordTest, ReadNewDrawsAndReadsAsAConstructedPersonDoes)
{
    CPerson source(true);
    source.m_nId = 3;
    const Bytes newest = WriteToBytes(source);
    // The first ability table (after the fixed items and the empty spare id list) in version 6,
    // which lacks the rifle skill: the person keeps the drawn one.
    const size_t nTable = 4 + 5 * 4 + 12 + 6 * 4 + 4 + 4 + 1 + 8 + 1 + 13 * 4 + 4 + 8;
    // The sum above is 142. It counts one byte for each of the twelve texts and so holds only
    // while they are empty; this check stops the test if the layout has moved.
    ASSERT_EQ(newest[nTable], CAbilityTable::RECORD_VERSION);
    Bytes olderTable = newest;
    olderTable[nTable] = 6;
    // Takes out the one byte of the rifle skill, because a table marked as version 6 must also be
    // one byte shorter for the items behind it to line up.
    olderTable.erase(olderTable.begin() + static_cast<long>(nTable) + 30);
    const Bytes cut(newest.begin(), newest.begin() + static_cast<long>(newest.size() / 2));
    Bytes unknownVersion = newest;
    unknownVersion[0] = 66;
    struct SCase {
        const char* pszName;
        const Bytes* pBytes;
        bool bReads;
    };
    // Two cases succeed and two fail. The older table matters most, since the value it lacks has
    // to be the one drawn during construction.
    for (const SCase& c : {SCase{"newest", &newest, true}, SCase{"older table", &olderTable, true},
                           SCase{"cut short", &cut, false}, SCase{"unknown version", &unknownVersion, false}}) {
        SCOPED_TRACE(c.pszName);
        MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
        CPerson constructed(false);
        CFile constructedFile;
        constructedFile.OpenMemory(c.pBytes->data(), c.pBytes->size());
        EXPECT_EQ(constructed.Read(constructedFile), c.bReads);
        // State and counter are saved before the seed is set again, as the second run uses the
        // same stream.
        const uint32_t uState = g_MainRandStream.GetState();
        const int nCounter = MATH_GetRandomDrawCount();

        MATH_SeedRandom(RAND_STREAM_MAIN, 4242);
        CFile file;
        file.OpenMemory(c.pBytes->data(), c.pBytes->size());
        const std::unique_ptr<CPerson> pRead = CPerson::ReadNew(file);
        // Holds for the failing cases too: a record that cannot be read still costs the draws of a
        // constructed person.
        EXPECT_EQ(g_MainRandStream.GetState(), uState);
        EXPECT_EQ(MATH_GetRandomDrawCount(), nCounter);
        ASSERT_EQ(pRead != nullptr, c.bReads);
        // An unknown version must mark the file itself as failed, although its bytes could be
        // read.
        EXPECT_EQ(file.Ok(), c.bReads);
        if (!pRead) continue;
        EXPECT_EQ(file.GetPosition(), constructedFile.GetPosition());
        // The memory points back to its person, so after ReadNew it must name the returned object
        // and not one used on the way.
        EXPECT_EQ(pRead->m_Memory.m_pOwner, pRead.get());
        EXPECT_EQ(WriteToBytes(*pRead), WriteToBytes(constructed));
    }
}

// The address of a deleted person must be handed to the next one, whichever constructor argument
// is used. The old pointer is only compared, not followed.
TEST(PersonRecordTest, FreedPersonBlocksServeTheNextPersons)
{
    auto* pFirst = new CPerson(false);
    const void* pBlock = pFirst;
    delete pFirst;
    const auto pNext = std::make_unique<CPerson>(true);
    EXPECT_EQ(static_cast<const void*>(pNext.get()), pBlock);
    // The block is reused but its contents are not: the constructor has to set the defaults again.
    EXPECT_EQ(pNext->m_nSatisfaction, 75);
}

TEST(PersonRecordTest, ConstructorDefaults)
{
    // Even without full initialisation these members are set, so a bare person has a valid
    // identity, level and memory owner.
    const CPerson bare(false);
    EXPECT_EQ(bare.m_nIdentity, 8);
    EXPECT_EQ(bare.m_nLevel, 1);
    EXPECT_EQ(bare.m_Memory.m_pOwner, &bare);

    const CPerson person(true);
    EXPECT_EQ(person.m_nSatisfaction, 75);
    EXPECT_EQ(person.m_nJob, JOB_GENERAL);
    EXPECT_EQ(person.m_nBackground, 3);
    EXPECT_EQ(person.m_nBirthYear, -70);
    EXPECT_EQ(person.m_nLeadership, 45);
    // -1 means that no reference has been taken yet, which differs from 0, a valid reference.
    EXPECT_EQ(person.m_nSteadinessRef, -1);
    EXPECT_EQ(person.m_nFavouriteId, -1);
    EXPECT_FLOAT_EQ(person.m_fTrait2Factor, 1.0f);
    const CAbilityTable& a = person.m_Abilities;
    // The total is the five weapon skills of the live table plus 45, the same number the
    // leadership starts with.
    EXPECT_EQ(person.m_nTotalMilitarySkill,
              a.m_nRifleSkill + a.m_nArcherSkill + a.m_nSamuraiSkill + a.m_nAshigaruSkill + a.m_nCavalrySkill + 45);
}

// A record built by hand is read and written back, and the bytes must agree. This catches a reader
// and a writer that share the same mistake, which a plain round trip would not show.
TEST(PersonRecordTest, NewestRecordIsWrittenItemByItem)
{
    CPerson person(false);
    const Bytes canonical = B(65, true).Build();
    Bytes written = ReadAndRewrite(canonical, person);
    // The rewritten person ends without the marker, so the last four bytes are copied over before
    // the comparison.
    written.insert(written.end(), canonical.end() - 4, canonical.end());
    EXPECT_EQ(written, canonical) << "the writer does not give the version 65 layout";
}

TEST(PersonRecordTest, RoundTripKeepsEveryStoredMember)
{
    CSmallCampaign campaign;
    CPerson& person = *campaign.m_Data.CreateNewPerson(5);
    // The texts probe the limits: a byte above 127 that must not be changed, and long texts of
    // 1024 and 770 characters that must come back whole.
    SetText(person.m_szFamilyName, CPerson::TEXT_SIZE, "Ob\xE9rin");
    SetText(person.m_szDescription, CPerson::LONG_TEXT_SIZE, std::string(1024, 'd'));
    SetText(person.m_szFullName, CPerson::FULL_NAME_SIZE, std::string(770, 'f'));
    person.m_wstrName = u"\u00C9ve";
    person.m_nTrait6 = 12;
    person.m_nSteadiness = 34;
    person.m_bEventFlags[8] = 1;
    person.m_nLeadership = -3;
    person.m_Reward.SetDeed(13, 2);
    person.m_Memory.m_FormerNationIds.push_back(4);
    person.m_SpareIdList.push_back(77);
    // 0 is the lowest valid reference; a reader that took it for an unset value would replace it
    // by the steadiness 34.
    person.m_nSteadinessRef = 0;
    person.m_nLevel = 42;
    person.m_nOrderEnduranceStart = 9;
    const Bytes bytes = WriteToBytes(person);
    CPerson read(false);
    unsigned nPosition = 0;
    ASSERT_TRUE(ReadFromBytes(read, bytes, &nPosition));
    // No marker follows here, so the reader must use up every byte.
    EXPECT_EQ(nPosition, bytes.size());
    // Comparing the bytes covers the stored members that the checks below do not name.
    EXPECT_EQ(WriteToBytes(read), bytes);
    EXPECT_STREQ(read.m_szFamilyName, "Ob\xE9rin");
    EXPECT_EQ(std::string(read.m_szDescription).size(), 1024u);
    EXPECT_EQ(read.m_wstrName.GetText(), u"\u00C9ve");
    EXPECT_EQ(read.m_nTrait6, 12);
    EXPECT_EQ(read.m_nSteadiness, 34);
    EXPECT_EQ(read.m_nSteadinessRef, 0) << "a reference of 0 is valid";
    EXPECT_EQ(read.m_nLeadership, -3);
    EXPECT_EQ(read.m_bEventFlags[8], 1);
    EXPECT_TRUE(read.m_Reward == person.m_Reward);
    EXPECT_TRUE(read.m_Memory == person.m_Memory);
    EXPECT_TRUE(read.m_Abilities2 == person.m_Abilities2);
    EXPECT_EQ(read.m_nLevel, 42);
    EXPECT_EQ(read.m_nOrderEnduranceStart, 9);
}

// A new person has no steadiness reference yet (-1); reading fills it with his steadiness, as the
// first trend query would. That int is the only one the first round trip changes; from then on the
// record reads and writes back unchanged.
TEST(PersonRecordTest, NewPersonRoundTripKeepsTheSteadinessReferenceNotTakenYet)
{
    CPerson person(true);
    // 37 differs from -1, so a reader that copied the steadiness into the reference would be
    // noticed.
    person.m_nSteadiness = 37;
    ASSERT_EQ(person.m_nSteadinessRef, -1);
    const Bytes first = WriteToBytes(person);
    CPerson read(false);
    ASSERT_TRUE(ReadFromBytes(read, first));
    // -1 lies outside 0..100 like the values that are repaired, but it is kept, and so the record
    // comes back byte for byte.
    EXPECT_EQ(read.m_nSteadinessRef, -1) << "the trend takes it at its first call, as in the game played on";
    EXPECT_EQ(WriteToBytes(read), first);
}

TEST(PersonRecordTest, EmptyWideNameIsOneZeroUnitAndReservedItemsReadBackEmpty)
{
    CPerson person(true);
    const Bytes bytes = WriteToBytes(person);
    CPerson withName(true);
    withName.m_wstrName = u"Ab";
    // An empty wide name takes one unit of two bytes; "Ab" takes three units, 6 bytes, and so 4
    // more.
    EXPECT_EQ(WriteToBytes(withName).size(), bytes.size() + 4) << "two more units";

    // Junk in the reserved items and in the upper bytes of the event flags is dropped.
    CPerson read(false);
    ASSERT_TRUE(ReadFromBytes(read, B(65, false).Build()));
    EXPECT_EQ(read.m_bEventFlags[0], 0);
    // The stored flag was 0x12345601; only its lowest byte survives.
    EXPECT_EQ(read.m_bEventFlags[1], 1);
    // The junk 531 was replaced by the steadiness, 691 in this record, while the canonical record
    // holds 50. Setting it by hand leaves the dropped junk as the only difference under test.
    read.m_nSteadinessRef = 50; // the junk reference was repaired on reading
    const Bytes rewritten = WriteToBytes(read);
    Bytes canonical = B(65, true).Build();
    ASSERT_GE(canonical.size(), 4u);
    canonical.erase(canonical.end() - 4, canonical.end());
    EXPECT_EQ(rewritten, canonical);
}

// Walks through all versions from 27 to 65. Each item has its own value, so a wrong order shows in
// a member and a wrong length shows in the final position. Items a version does not have yet must
// give the defaults: background 3, identity 8, level 1.
TEST(PersonRecordTest, EveryOlderVersionReadsItsItemsAndStopsAtTheNextRecord)
{
    for (int v = CPerson::OLDEST_RECORD_VERSION; v <= CPerson::RECORD_VERSION; ++v) {
        const Bytes bytes = B(v, false).Build();
        CPerson person(false);
        unsigned nPosition = 0;
        ASSERT_TRUE(ReadFromBytes(person, bytes, &nPosition)) << "version " << v;
        EXPECT_EQ(nPosition, bytes.size() - 4) << "version " << v << " read out of step";
        EXPECT_EQ(person.m_nId, B::Value(2));
        EXPECT_STREQ(person.m_szOtherName, "T10");
        EXPECT_EQ(person.m_nArchetypeFlags, B::Value(100)) << v;
        EXPECT_EQ(person.m_nReligion, B::Value(107)) << v;
        EXPECT_EQ(person.m_nNameFlags, B::Value(118)) << v;
        // The traits land in their members whatever the stored order.
        EXPECT_EQ(person.m_nTrait6, B::Value(68)) << v;
        EXPECT_EQ(person.m_nSteadiness, B::Value(69)) << v;
        EXPECT_EQ(person.m_nTrait5, B::Value(70)) << v;
        EXPECT_STREQ(person.m_szFlagTexture, v >= 58 ? "T17" : "") << v;
        EXPECT_EQ(person.m_strNameKey.GetText(), v >= 28 ? "T119" : "") << v;
        EXPECT_EQ(person.m_nInactiveState, v >= 32 ? B::Value(121) : 0) << v;
        EXPECT_EQ(person.m_Memory.m_nComplaintFlags, v >= 37 ? 126 : 0) << v;
        // The year is 1500 plus item 130; before version 40 the item is missing and the date keeps
        // year 1.
        EXPECT_EQ(person.m_dateMarriage.GetYear(), v >= 40 ? 1630 : 1) << v;
        EXPECT_EQ(person.m_SpecialItems.GetPendingIds().size(), v >= 41 ? 1u : 0u) << v;
        EXPECT_EQ(person.m_wstrName.GetText(), v >= 43 ? u"W" : u"") << v;
        EXPECT_EQ(person.m_nCauseOfDeath, v >= 45 ? B::Value(134) : 0) << v;
        EXPECT_EQ(person.m_nBackground, v >= 50 ? B::Value(137) : 3) << v;
        EXPECT_EQ(person.m_nIdentity, v >= 54 ? B::Value(145) : 8) << v;
        EXPECT_EQ(person.m_nLevel, v >= 62 ? B::Value(154) : 1) << v;
        // Below version 57 the stored 531 is kept as it is; from 57 on it is out of range and
        // becomes the steadiness, 691.
        EXPECT_EQ(person.m_nSteadinessRef, v >= 57 ? B::Value(69) : B::Value(53))
            << v << ": from version 57 a reference outside 0..100 becomes the steadiness";
        // Older records do not store the total, so it has to be computed from the skills that were
        // read.
        if (v < 59) {
            EXPECT_EQ(person.m_nTotalMilitarySkill, person.ComputeTotalMilitarySkill()) << v;
        }
        EXPECT_EQ(person.m_Reward.GetFlagCount(), 52);
    }
}

TEST(PersonRecordTest, Versions28And29DifferOnlyByTheDroppedInt)
{
    const Bytes v28 = B(28, true).Build();
    const Bytes v29 = B(29, true).Build();
    // Version 28 still holds an int after item 99 that version 29 lacks, hence the 4 bytes.
    ASSERT_EQ(v28.size(), v29.size() + 4);
    CPerson a(false);
    CPerson b(false);
    ASSERT_TRUE(ReadFromBytes(a, v28));
    ASSERT_TRUE(ReadFromBytes(b, v29));
    // Reading leaves the stored version in the person, so it is made equal and only the items are
    // compared.
    a.m_nVersion = b.m_nVersion;
    EXPECT_EQ(WriteToBytes(a), WriteToBytes(b));
}

// The reader clears the name keys and takes the version before it refuses the record. It stops
// after those 4 bytes, and a person already in use keeps his other values, such as job 64.
TEST(PersonRecordTest, UnknownVersionChangesOnlyTheVersionAndNameKeys)
{
    for (int v : {26, 66, -1}) {
        Bytes bytes = B(65, true).Build();
        // Overwrites the whole int, so that -1 can be tested as well as the neighbours 26 and 66
        // of the valid range.
        std::memcpy(bytes.data(), &v, 4);
        CPerson person(true);
        person.m_strNameKey = "key";
        person.m_strSpare3 = "old";
        person.m_nJob = 64;
        unsigned nPosition = 0;
        EXPECT_FALSE(ReadFromBytes(person, bytes, &nPosition)) << v;
        EXPECT_EQ(nPosition, 4u);
        EXPECT_EQ(person.m_nVersion, v);
        EXPECT_EQ(person.m_strNameKey.GetLength(), 0);
        EXPECT_EQ(person.m_strSpare3.GetLength(), 0);
        EXPECT_EQ(person.m_nJob, 64);
    }
}

TEST(PersonRecordTest, TruncatedRecordsAndOverlongTextsFail)
{
    const Bytes bytes = B(65, true).Build();
    // The cuts fall inside the version, among the first ints, in the middle, and one byte before
    // the end of the person. The last needs size - 5, because the final 4 bytes are only the
    // marker.
    for (size_t nCut : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 5}) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(nCut));
        CPerson person(false);
        EXPECT_FALSE(ReadFromBytes(person, cut)) << nCut;
    }
    // A family name of 257 characters does not fit its field of 257 bytes.
    ByteBuilder longName;
    // Repeats the start of a record, the version and five ints, so the family name is the first
    // text the reader meets.
    longName.Int(65);
    for (int i = 0; i < 5; ++i) longName.Int(i);
    longName.Text(std::string(257, 'x'));
    const Bytes tail(bytes.begin() + 28, bytes.end());
    Bytes overlong = longName;
    overlong.insert(overlong.end(), tail.begin(), tail.end());
    CPerson person(false);
    EXPECT_FALSE(ReadFromBytes(person, overlong));
    // The field stays empty; a name that is too long is refused, not cut to fit.
    EXPECT_EQ(person.m_szFamilyName[0], 0);
}

TEST(PersonRecordTest, BrokenSubRecordsFailTheWholePerson)
{
    CPerson source(true);
    source.m_nId = 3;
    const Bytes good = WriteToBytes(source);
    // The spare id list (item 45) starts after the fixed items 1 to 44; its version is changed.
    const size_t nListOffset = 4 + 5 * 4 + 12 + 6 * 4 + 4 + 4 + 1 + 8 + 1 + 13 * 4 + 4;
    // The offset is 134, right behind the fixed items, and again holds only while the texts are
    // empty. A list starts with its version, 1.
    ASSERT_EQ(good[nListOffset], 1);
    Bytes badList = good;
    badList[nListOffset] = 9;
    CPerson person(false);
    // After a wrong list version the place of the next item is unknown, so the failure has to
    // reach the caller instead of leaving an empty list.
    EXPECT_FALSE(ReadFromBytes(person, badList));
    // An ability table of an unknown version.
    Bytes badTable = good;
    // The empty list takes 8 bytes, its version and a count of 0, so the first ability table
    // starts 8 bytes further on, at 142.
    badTable[nListOffset + 8] = 8;
    CPerson person2(false);
    EXPECT_FALSE(ReadFromBytes(person2, badTable));
}
