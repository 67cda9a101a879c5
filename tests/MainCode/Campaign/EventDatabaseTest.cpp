// Tests of the event database: its stored form with old record versions, broken input and placeholder expansion.
#include <gtest/gtest.h>

#include <string>

#include "CampaignTestData.h"
#include "MainCode/Campaign/EventDatabase.h"

namespace {

// Checks the event database by building stored bytes, either from a database filled by hand or
// piece by piece in the old layout, reading them into a database and comparing fields or bytes
// written again. Fill supplies the content for the round trip, damage and failure tests, whose
// offsets depend on what it stores. The V1 and Old builders make records that Database joins with
// lists and holders in stored order: version, definitions, instances, preconditions, actions.
// Placeholder expansion is tested apart, on text in memory. The constant is the byte width of a
// text field in the old records.
constexpr unsigned TEXT_FIELD = 257;

// Option i gets first action 2 + i, so with two options the second holds 3, which the round trip
// test looks for. A definition without options gets no dialog but a mandatory action instead. The
// list takes ownership, and the returned reference is to the definition it holds.
CEventDefinition& AddDefinition(CEventDatabase& db, int nId, int nOptions)
{
    auto pDefinition = std::make_unique<CEventDefinition>();
    pDefinition->m_nId = nId;
    pDefinition->m_strName = ("event " + std::to_string(nId)).c_str();
    pDefinition->m_anImmediateActions[0] = 0;
    pDefinition->m_nOptionCount = nOptions;
    for (int i = 0; i < nOptions; ++i) {
        pDefinition->m_anOptionActions[i][0] = 2 + i;
        pDefinition->m_astrOptionResults[i] = "RESULT";
    }
    // Percent signs and tags in the texts show up any formatting or expansion done while storing,
    // since either would change them.
    pDefinition->m_strText1 = "100% of [C1]";
    pDefinition->m_anKinds[1] = 4;
    pDefinition->m_astrFurtherTexts[4] = "%s%n";
    pDefinition->m_bHasDialog = nOptions > 0;
    pDefinition->m_strMandatoryAction = nOptions > 0 ? "" : "ACTION";
    return db.m_Definitions.Add(std::move(pDefinition));
}

// Two definitions, an instance, and a precondition and an action with their names and ids.
void Fill(CEventDatabase& db)
{
    AddDefinition(db, 3, 2);
    AddDefinition(db, 4, 0);
    auto pInstance = std::make_unique<CEventInstance>();
    pInstance->m_nFirstId = 3;
    pInstance->m_strFirstName = "first";
    // The last byte of an eight-byte block is set, so a block stored or read too short is noticed.
    pInstance->m_abThirdBlock[7] = 9;
    pInstance->m_nValueD = 5;
    db.m_Instances.Add(std::move(pInstance));
    CPrecondFnInfo precondition;
    // A holder keeps the same function in four places: the info map, both name and id maps, and
    // the list of names. They are filled separately here and have to agree, with the next id one
    // past the id in use: 2 after 1 here, 7 after 6 for the action.
    precondition.m_nId = 1;
    precondition.m_strName = "IsAtWar";
    precondition.m_abFlagsA[27] = 1;
    precondition.m_abFlagsB[5] = 1;
    db.m_PrecondFns.m_Infos.Insert(1, precondition);
    db.m_PrecondFns.m_NamesToIds.Set("IsAtWar", 1);
    db.m_PrecondFns.m_IdsToNames.Set(1, "IsAtWar");
    db.m_PrecondFns.m_Names.AddString("IsAtWar");
    db.m_PrecondFns.m_nNextId = 2;
    CActionFnInfo action;
    action.m_nActionId = 6;
    action.m_strName = "AddGold";
    db.m_ActionFns.m_Infos.Insert(6, action);
    db.m_ActionFns.m_NamesToIds.Set("AddGold", 6);
    db.m_ActionFns.m_IdsToNames.Set(6, "AddGold");
    db.m_ActionFns.m_Names.AddString("AddGold");
    db.m_ActionFns.m_nNextId = 7;
}

// Version 1 and next id -1, then four empty lists, the last of them being the info map. This is
// also what a new holder writes, as the empty database test shows.
Bytes EmptyHolder()
{
    return CBytes().Ints({1, -1}).List({}).List({}).List({}).List({});
}

// Pads the text with zeros to the field's width: "hunt" is followed by 253 of them. The text must
// not be longer than nField, because the padding is an unsigned difference. A text of exactly
// nField bytes gets no closing zero.
CBytes& FixedText(CBytes& bytes, const std::string& text, size_t nField = TEXT_FIELD)
{
    return bytes.Raw(text).Zeros(nField - text.size());
}

// A version 1 definition as older builds wrote it: every text in a fixed field.
Bytes DefinitionV1(int nId, const std::string& name, const std::string& mandatory)
{
    CBytes bytes;
    bytes.Ints({1, nId, 11});
    FixedText(bytes, name);
    for (int i = 0; i < 10; ++i) bytes.Int(i);
    // Three immediate actions (7, -1, -1), the option count 1, then three actions for each of
    // three options, whether used or not. The 9 is thus the second action of the first option.
    bytes.Ints({7, -1, -1, 1, 8, 9, -1, -1, -1, -1, -1, -1, -1});
    // The fifth of these seven texts is the result of the first option.
    for (int i = 0; i < 7; ++i) FixedText(bytes, i == 4 ? "RESULT" : "");
    bytes.Ints({-1, 4, -1, -1, 2});
    for (int i = 0; i < 5; ++i) FixedText(bytes, "");
    bytes.Byte(1);
    return FixedText(bytes, mandatory);
}

// The numbers and letters mostly differ from one another, so a read that slips by a few bytes
// gives wrong values instead of passing by chance.
Bytes InstanceV1()
{
    CBytes bytes;
    bytes.Ints({1, 21, 22});
    FixedText(bytes, "first").Raw("ABCDEFGH").Ints({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    FixedText(bytes, "second").Int(30).Zeros(8).Raw("abcdefgh").Ints({31, 32, 33, 34, 35});
    return bytes;
}

// A version 1 or 2 precondition record: fixed name and description fields.
Bytes PreconditionOld(int nVersion)
{
    CBytes bytes;
    // The record itself says 5 in both versions; the map finds it by the key stored in front of
    // it, which may differ.
    bytes.Ints({nVersion, 5, -1});
    FixedText(bytes, "HasCastle");
    for (int i = 0; i < 28; ++i) bytes.Byte(1);
    FixedText(bytes, "the clan holds a castle", 514);
    // Version 1 has four bytes of flags B and version 2 has six, so the two records differ in
    // length by two bytes.
    for (int i = 0; i < (nVersion == 1 ? 4 : 6); ++i) bytes.Byte(2);
    return bytes;
}

// A whole stored database of version 1 around the given list bodies and holders.
Bytes Database(const Bytes& definitions, const Bytes& instances, const Bytes& preconditions)
{
    return CBytes().Int(1).Append(definitions).Append(instances).Append(preconditions).Append(EmptyHolder());
}

} // namespace

TEST(EventDatabaseTest, WrittenDatabaseReadsBackAlikeAndWritesTheSameBytes)
{
    CEventDatabase written;
    Fill(written);
    const Bytes bytes = ToBytes(written);
    CEventDatabase read;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(read, bytes, &nPosition));
    // The whole input must be used up, as a campaign record goes on right after the database.
    EXPECT_EQ(nPosition, bytes.size());
    // Comparing the bytes also covers the stored fields that are not looked at one by one below.
    EXPECT_EQ(ToBytes(read), bytes);
    ASSERT_EQ(read.m_Definitions.GetCount(), 2);
    const CEventDefinition* pFirst = read.m_Definitions.FindById(3);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, &read.m_Definitions.GetAt(0));
    EXPECT_EQ(pFirst->m_strText1.GetText(), "100% of [C1]") << "texts are stored as they stand";
    EXPECT_EQ(pFirst->m_astrFurtherTexts[4].GetText(), "%s%n");
    EXPECT_EQ(pFirst->m_anOptionActions[1][0], 3);
    // Option results are asked for by numbers from 1, while the arrays count from 0: number 2 is
    // the entry at index 1.
    EXPECT_TRUE(pFirst->HasOptionResult(2));
    EXPECT_FALSE(pFirst->HasOptionResult(3));
    EXPECT_EQ(read.m_Definitions.FindById(4)->m_strMandatoryAction.GetText(), "ACTION");
    EXPECT_EQ(read.m_Definitions.FindById(5), nullptr);
    EXPECT_EQ(read.m_Instances.GetAt(0).m_abThirdBlock[7], 9);
    EXPECT_EQ(read.m_Instances.GetAt(0).m_nValueD, 5);
    ASSERT_NE(read.m_PrecondFns.m_Infos.Find(1), nullptr);
    EXPECT_EQ(read.m_PrecondFns.m_Infos.Find(1)->m_abFlagsB[5], 1);
    int32_t nId = 0;
    EXPECT_TRUE(read.m_ActionFns.m_NamesToIds.Lookup("AddGold", nId));
    EXPECT_EQ(nId, 6);
    EXPECT_EQ(read.m_ActionFns.m_Infos.Find(6)->m_strName.GetText(), "AddGold");
    EXPECT_EQ(read.m_ActionFns.m_nNextId, 7);
}

TEST(EventDatabaseTest, EmptyDatabaseKeepsTheLayoutCampaignRecordsCarry)
{
    CEventDatabase db;
    const Bytes expected =
        CBytes().Int(1).Ints({1, -1, 0}).Ints({1, -1, 0}).Append(EmptyHolder()).Append(EmptyHolder());
    EXPECT_EQ(ToBytes(db), expected);
}

TEST(EventDatabaseTest, VersionOneRecordsReadTheirFixedTextFields)
{
    const std::string fullName(TEXT_FIELD, 'n');
    Bytes second = DefinitionV1(9, "", "");
    // The name starts after three integers, at byte 12, and now fills all 257 bytes. The reader
    // has to stop at the field's end, not at a zero.
    std::copy(fullName.begin(), fullName.end(), second.begin() + 12);
    const Bytes list = CBytes().Ints({1, -1, 2}).Append(DefinitionV1(8, "hunt", "RIDE")).Append(second);
    const Bytes instances = CBytes().Ints({1, 6, 1}).Append(InstanceV1());
    // Next id 3, three empty lists, then the info map: version 1, two entries, each with its key
    // (5 and 6) before the record.
    const Bytes preconditions = CBytes().Ints({1, 3}).List({}).List({}).List({}).Ints({1, 2, 5}).Append(
        PreconditionOld(1)).Int(6).Append(PreconditionOld(2));
    const Bytes bytes = Database(list, instances, preconditions);
    CEventDatabase db;
    unsigned nPosition = 0;
    ASSERT_TRUE(FromBytes(db, bytes, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());

    const CEventDefinition& first = db.m_Definitions.GetAt(0);
    EXPECT_EQ(first.m_nVersion, 1);
    EXPECT_EQ(first.m_strName.GetText(), "hunt");
    EXPECT_EQ(first.m_anValues[9], 9);
    EXPECT_EQ(first.m_anImmediateActions[0], 7);
    EXPECT_EQ(first.m_nOptionCount, 1);
    EXPECT_EQ(first.m_anOptionActions[0][1], 9);
    EXPECT_TRUE(first.HasOptionResult(1));
    EXPECT_TRUE(first.IsSilent());
    EXPECT_EQ(first.m_anKinds[4], 2);
    EXPECT_TRUE(first.HasDialog());
    EXPECT_EQ(first.m_strMandatoryAction.GetText(), "RIDE");
    EXPECT_EQ(db.m_Definitions.GetAt(1).m_strName.GetText(), fullName) << "a field without zero is read within it";

    const CEventInstance& instance = db.m_Instances.GetAt(0);
    EXPECT_EQ(instance.m_strSecondName.GetText(), "second");
    EXPECT_EQ(instance.m_abFirstBlock[7], 'H');
    EXPECT_EQ(instance.m_anValues[9], 9);
    EXPECT_EQ(instance.m_abThirdBlock[0], 'a');
    EXPECT_EQ(instance.m_nValueF, 35);
    EXPECT_EQ(db.m_Instances.GetLastIndex(), 6);

    const CPrecondFnInfo* pV1 = db.m_PrecondFns.m_Infos.Find(5);
    const CPrecondFnInfo* pV2 = db.m_PrecondFns.m_Infos.Find(6);
    ASSERT_TRUE(pV1 && pV2);
    EXPECT_EQ(pV1->m_strDescription.GetText(), "the clan holds a castle");
    EXPECT_EQ(pV1->m_abFlagsA[27], 1);
    EXPECT_EQ(pV1->m_abFlagsB[3], 2);
    EXPECT_EQ(pV1->m_abFlagsB[4], 0) << "version 1 stores four bytes of flags B";
    EXPECT_EQ(pV2->m_abFlagsB[5], 2);
    EXPECT_EQ(db.m_PrecondFns.m_nNextId, 3);

    // The record read from version 1 keeps that number in memory, while the copy read from newly
    // written bytes has version 2.
    CEventDatabase again;
    ASSERT_TRUE(FromBytes(again, ToBytes(db)));
    EXPECT_EQ(again.m_Definitions.GetAt(1).m_strName.GetText(), fullName) << "written back in version 2";
    EXPECT_EQ(again.m_Definitions.GetAt(0).m_nVersion, 2);
}

TEST(EventDatabaseTest, LastIndexStaysPutAcrossSavesAndReads)
{
    // The expected value is the larger of the stored index and the number of records less one: -1
    // with five records gives 4, while 12 with two records stays 12. No records leave the stored
    // index as it is.
    struct {
        int nStored;
        int nRecords;
        int nExpected;
    } const cases[] = {{-1, 5, 4}, {4, 5, 4}, {12, 2, 12}, {-1, 0, -1}, {7, 0, 7}};
    for (const auto& c : cases) {
        CBytes list;
        list.Ints({1, c.nStored, c.nRecords});
        for (int i = 0; i < c.nRecords; ++i) list.Append(ToBytes(*std::make_unique<CEventInstance>()));
        const Bytes definitions = CBytes().Ints({1, c.nStored, 0});
        CEventDatabase db;
        ASSERT_TRUE(FromBytes(db, Database(definitions, list, EmptyHolder())));
        EXPECT_EQ(db.m_Instances.GetLastIndex(), c.nExpected) << c.nStored << " " << c.nRecords;
        CEventDatabase again;
        ASSERT_TRUE(FromBytes(again, ToBytes(db)));
        EXPECT_EQ(again.m_Instances.GetLastIndex(), c.nExpected) << "read a second time";
    }
}

TEST(EventDatabaseTest, UnknownVersionsAndBadCountsFailAndLeaveTheDatabaseEmpty)
{
    CEventDatabase filled;
    Fill(filled);
    const Bytes good = ToBytes(filled);
    // The definition list follows the four bytes of the database version. Its own version, last
    // index and count take 12 bytes, so its count is at 12 and the first record at 16.
    const size_t nDefinitions = 4;
    const size_t nFirstRecord = nDefinitions + 12;
    struct {
        const char* pszWhat;
        size_t nAt;
        int32_t nValue;
    } const cases[] = {
        {"database version", 0, 2},
        {"list version", nDefinitions, 2},
        {"list count beyond the bytes left", nDefinitions + 8, 1000},
        {"negative list count", nDefinitions + 8, -1},
        {"record version", nFirstRecord, 3},
        {"option count", nFirstRecord + 4 * (3 + 10 + 3) + 8, 4},
        {"negative option count", nFirstRecord + 4 * (3 + 10 + 3) + 8, -1},
    };
    // The option count is at byte 88: 16, plus 64 for the sixteen integers before it, plus 8 for
    // the stored name "event 3". Another name length in AddDefinition moves it. A count of 4 fails
    // because a definition has room for three options.
    for (const auto& c : cases) {
        Bytes bytes = good;
        PutInt(bytes, c.nAt, c.nValue);
        CEventDatabase db;
        // The target is filled first, so a failed read must also clear what was there before.
        Fill(db);
        unsigned nPosition = 0;
        EXPECT_FALSE(FromBytes(db, bytes, &nPosition)) << c.pszWhat;
        EXPECT_EQ(db.m_Definitions.GetCount() + db.m_Instances.GetCount(), 0) << c.pszWhat;
        EXPECT_EQ(db.m_ActionFns.m_Infos.GetCount() + db.m_ActionFns.m_Names.GetCount(), 0) << c.pszWhat;
        EXPECT_EQ(ToBytes(db), ToBytes(*std::make_unique<CEventDatabase>())) << c.pszWhat;
        if (c.nAt == 0) {
            EXPECT_EQ(nPosition, 4u) << "only the version is read";
        }
    }
    // Here the lists are good and only the version of the precondition holder is unknown, so the
    // failure has to come up from the holder.
    const Bytes holder = CBytes().Int(2).Int(-1);
    EXPECT_FALSE(FromBytes(filled, Database(CBytes().Ints({1, -1, 0}), CBytes().Ints({1, -1, 0}), holder)));
}

TEST(EventDatabaseTest, EveryCutAndDamagedByteIsReadSafely)
{
    CEventDatabase filled;
    Fill(filled);
    const Bytes good = ToBytes(filled);
    // No shorter length may pass as complete, not even one that lacks just the last byte.
    for (size_t nKeep = 0; nKeep < good.size(); ++nKeep) {
        CEventDatabase db;
        ASSERT_FALSE(FromBytes(db, Cut(good, nKeep))) << nKeep;
        ASSERT_EQ(db.m_Definitions.GetCount(), 0) << nKeep;
    }
    int nRead = 0;
    for (size_t nAt = 0; nAt < good.size(); ++nAt) {
        // In the high byte of a count, 0x7F makes it huge and 0xFF makes it negative. Whether a
        // given damaged input reads is left open; the read only has to come to an end.
        for (uint8_t byte : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes bytes = good;
            bytes[nAt] = byte;
            CEventDatabase db;
            if (FromBytes(db, bytes)) ++nRead;
        }
    }
    EXPECT_GT(nRead, 0) << "damage inside texts and values still reads";
}

TEST(EventDatabaseTest, InfoMapReadsItsEntriesAndReplacesEqualIds)
{
    CLongToPrecondFnInfoMap map;
    EXPECT_EQ(TEST_CheckedRead(CBytes().Ints({1, 0}), [&map](CFile& file) { return map.Read(file) == 0; }), true);
    EXPECT_EQ(map.GetCount(), 0);
    CPrecondFnInfo info;
    info.m_strName = "first";
    map.Insert(3, info);
    info.m_strName = "second";
    map.Insert(3, info);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.Find(3)->m_strName.GetText(), "second");
    // The same object is changed after both inserts, which would show through if the map held a
    // reference to it.
    info.m_strName = "changed";
    EXPECT_EQ(map.Find(3)->m_strName.GetText(), "second") << "the map keeps its own copy";
    const Bytes unknown = CBytes().Ints({2, 0});
    // Read reports failure by a negative value, and the entry inserted above must be gone
    // afterwards.
    EXPECT_FALSE(TEST_CheckedRead(unknown, [&map](CFile& file) { return map.Read(file) >= 0; }));
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(EventDatabaseTest, PlaceholdersExpandByTheirTags)
{
    CEventDatabase db;
    db.SetPlaceholder(CEventDatabase::FindPlaceholder(u"C1"), u"Harrow");
    // This value looks like a tag itself. It must come out as "[C1]" and not as "Harrow", since
    // inserted text is not expanded again.
    db.SetPlaceholder(CEventDatabase::FindPlaceholder(u"WSTR3"), u"[C1]");
    // The count is one past the last valid index, so this call must change nothing.
    db.SetPlaceholder(CEventDatabase::PLACEHOLDER_COUNT, u"ignored");
    // One character over the longest tag; such a tag is dropped with its brackets, like an unknown
    // one.
    const std::u16string longTag(CEventDatabase::MAX_TAG_LENGTH + 1, u'x');
    const std::u16string manyTags = [] {
        std::u16string text;
        for (int i = 0; i < 500; ++i) text += u"[C1]";
        return text;
    }();
    // Tags are matched by case, and one that is unknown, empty or without a value leaves nothing
    // behind. A closing bracket alone, or an opening one that is never closed, stays in the text
    // as written.
    struct {
        std::u16string source;
        std::u16string expected;
    } const cases[] = {
        {u"[C1] rises [NOPE]", u"Harrow rises "},
        {u"no brackets here", u"no brackets here"},
        {u"", u""},
        {u"[C2][DBL1]", u""},
        {u"[WSTR3]", u"[C1]"},
        {u"a ] b [] c", u"a ] b  c"},
        {u"open [C1 without end", u"open [C1 without end"},
        {u"[c1]", u""},
        {u"<[" + longTag + u"]>", u"<>"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.ExpandPlaceholders(c.source), c.expected);
    // 2000 characters of source grow to 3000, six for each tag.
    EXPECT_EQ(db.ExpandPlaceholders(manyTags).size(), 500u * 6) << "no fixed-size destination";
    EXPECT_EQ(db.GetPlaceholder(-1), u"");
    db.Clear(true);
    EXPECT_EQ(db.ExpandPlaceholders(u"[C1]"), u"");
}
