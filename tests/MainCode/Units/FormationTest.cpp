// Tests of the formation base record and of battle-condition records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "MainCode/Units/BattleConditionFormation.h"
#include "MainCode/Units/BattleConditionFormationList.h"
#include "MainCode/Units/Formation.h"
#include "MainCode/Units/FormationTestData.h"
#include "Math/IntList.h"

namespace {

// What a base record of one version holds: its size beyond version 7 and which of the later fields
// a read is expected to set.
struct SBaseVersionCase {
    int nVersion;
    size_t nExtraBytes; // beyond the version-7 fields
    bool bHasUsageMask;
    bool bHasTail;
};

Bytes BaseOnly(int nVersion)
{
    return CFormationBytes().Base(nVersion, 4, "Wedge", 2, {7, 8});
}

} // namespace

TEST(FormationTest, NewFormationWritesItsFieldsInRecordOrder)
{
    // The two pairs {1, 0} are empty lists, version 1 and count 0: first the follow-up ids, later
    // the conditions. The last -1 is the condition counter before any condition was added.
    const Bytes expected = CFormationBytes()
                               .Int(12)
                               .Int(5)
                               .Text("Unnamed Formation")
                               .Byte(0)
                               .Float(0.9f)
                               .Ints({0, 0, 0, -1})
                               .Ints({1, 0})
                               .Int(0)
                               .Ints({0, 0, 0, -1, -1, -1, -1})
                               .Ints({1, 0})
                               .Int(-1);
    EXPECT_EQ(WriteRecord(CFormation(5)), expected);
}

TEST(FormationTest, EveryStoredVersionReadsItsFieldsAndKeepsWhatItLacks)
{
    // Sizes do not simply grow: version 9 has 8 extra bytes, versions 10 and 11 only 4 again.
    // Version 12 adds to the mask's 4 bytes seven attributes (28), an empty condition list (8) and
    // the condition counter (4).
    const SBaseVersionCase cases[] = {
        {7, 0, false, false}, {8, 4, true, false}, {9, 8, true, false},
        {10, 4, true, false}, {11, 4, true, false}, {12, 4 + 28 + 8 + 4, true, true},
    };
    const size_t nVersion7Size = BaseOnly(7).size();
    for (const SBaseVersionCase& c : cases) {
        const Bytes bytes = BaseOnly(c.nVersion);
        EXPECT_EQ(bytes.size(), nVersion7Size + c.nExtraBytes) << c.nVersion;
        CFormation formation(0);
        // These values occur in none of the records, so a field that still holds its own after the
        // read was left alone.
        formation.m_nAttr1 = 99;
        formation.m_nAttrList[0] = 98;
        formation.m_nLastConditionIndex = 97;
        unsigned nPosition = 0;
        ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return formation.Read(f); }, &nPosition)) << c.nVersion;
        // The exact end position matters because derived formations store their own part directly
        // behind the base record.
        EXPECT_EQ(nPosition, bytes.size()) << c.nVersion;
        EXPECT_EQ(formation.m_nId, 4);
        EXPECT_STREQ(formation.GetName(), "Wedge");
        EXPECT_EQ(formation.m_nFlags, 0x10);
        EXPECT_EQ(formation.m_nParentId, 2);
        EXPECT_FLOAT_EQ(formation.m_fInPlaceRatio, 0.5f);
        EXPECT_EQ(formation.m_IntValues.size(), 2u);
        EXPECT_EQ(formation.m_nAttr1, c.bHasUsageMask ? 0x20 : 99) << c.nVersion;
        EXPECT_EQ(formation.m_nAttrList[0], c.bHasTail ? 1 : 98) << c.nVersion;
        EXPECT_EQ(formation.m_nLastConditionIndex, c.bHasTail ? -1 : 97) << c.nVersion;
    }
}

TEST(FormationTest, UnknownVersionsLongNamesAndShortRecordsFail)
{
    for (int nVersion : {6, 13, -1}) {
        const Bytes bytes = CFormationBytes().Int(nVersion).Int(1);
        CFormation formation(3);
        EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return formation.Read(f); })) << nVersion;
        // The version is checked before anything is stored: the record's id 1 must not replace 3.
        EXPECT_EQ(formation.m_nId, 3);
    }
    // A name may have 127 characters; one of 128 fails the whole read and is not cut short.
    CFormation formation(0);
    EXPECT_TRUE(TEST_CheckedRead(CFormationBytes().Base(12, 1, std::string(127, 'n')),
                                 [&](CFile& f) { return formation.Read(f); }));
    EXPECT_EQ(std::string(formation.GetName()), std::string(127, 'n'));
    EXPECT_FALSE(TEST_CheckedRead(CFormationBytes().Base(12, 1, std::string(128, 'n')),
                                  [&](CFile& f) { return formation.Read(f); }));
    // A follow-up count larger than the bytes left.
    const Bytes bomb = CFormationBytes().Int(7).Int(1).Text("F").Byte(0).Float(1).Ints({0, 0, 0, -1, 1, 0x7fffffff});
    EXPECT_FALSE(TEST_CheckedRead(bomb, [&](CFile& f) { return formation.Read(f); }));
    ExpectEveryPrefixFails(WriteRecord(CFormation(2)), [](CFile& f) { return CFormation(0).Read(f); });
}

TEST(FormationTest, ConditionsAreNumberedFromTheFormationsCounterAndSharedByCopies)
{
    auto pFormation = std::make_unique<CFormation>(1);
    auto pFirst = std::make_shared<CBattleConditionFormation>();
    auto pSecond = std::make_shared<CBattleConditionFormation>();
    pFormation->AddConditionFormation(pFirst);
    pFormation->AddConditionFormation(pSecond);
    EXPECT_EQ(pFirst->m_nId, 0);
    EXPECT_EQ(pSecond->m_nId, 1);
    // The counter holds the last number given out, not the count: it starts at -1, so two
    // conditions get 0 and 1.
    EXPECT_EQ(pFormation->m_nLastConditionIndex, 1);

    CFormation copy(9);
    copy.SetName("Kept");
    pFormation->m_nParentId = 4;
    // CopyFrom takes over id, parent and conditions but leaves the name and the counter. The copy
    // therefore holds two conditions while its own counter still stands at -1.
    copy.CopyFrom(*pFormation);
    EXPECT_EQ(copy.m_nId, 1);
    EXPECT_EQ(copy.m_nParentId, 4);
    EXPECT_STREQ(copy.GetName(), "Kept");
    EXPECT_EQ(copy.m_nLastConditionIndex, -1);
    ASSERT_EQ(copy.m_ConditionFormations.size(), 2u);
    EXPECT_EQ(copy.m_ConditionFormations.begin()->get(), pFirst.get());
    // The local pointer and the formation both let go, which leaves the copy as the last holder of
    // the first condition.
    pFirst.reset();
    pFormation.reset();
    // The copy still holds the condition after the formation it came from is gone.
    EXPECT_EQ(copy.m_ConditionFormations.begin()->get()->m_nId, 0);
}

TEST(FormationTest, ConditionHoldsWhenTheArmyReachesItsMinimum)
{
    struct SCase {
        int nMinimum;
        int nArmyValue;
        bool bMet;
    };
    // A minimum of -1 asks for nothing, so even -5 meets it. Otherwise the army's value has to
    // reach the minimum, and equality is enough: 3 meets 3, 2 does not.
    const SCase cases[] = {{-1, -5, true}, {3, 3, true}, {3, 2, false}, {3, 4, true}};
    for (const SCase& c : cases) {
        CBattleConditionFormation condition, situation;
        condition.m_nValues[7] = c.nMinimum;
        situation.m_nValues[7] = c.nArmyValue;
        situation.m_nValues[0] = 1000; // no other value is compared
        EXPECT_EQ(condition.IsMetBy(situation), c.bMet) << c.nMinimum << " " << c.nArmyValue;
    }
}

TEST(FormationTest, ConditionVersionOneReadsAsVersionTwoAndIsWrittenAsVersionTwo)
{
    CBattleConditionFormation fromOne, fromTwo;
    const Bytes one = CFormationBytes().Condition(1, 4, 6, -2);
    const Bytes two = CFormationBytes().Condition(2, 4, 6, -2);
    unsigned nPosition = 0;
    ASSERT_TRUE(TEST_CheckedRead(one, [&](CFile& f) { return fromOne.Read(f); }, &nPosition));
    EXPECT_EQ(nPosition, one.size());
    ASSERT_TRUE(TEST_CheckedRead(two, [&](CFile& f) { return fromTwo.Read(f); }));
    // Writing uses version 2 whatever was read, so a condition read from version 1 must give the
    // very bytes of its version-2 twin.
    EXPECT_EQ(WriteRecord(fromOne), two);
    EXPECT_EQ(fromOne.m_nTargetFormationId, -2);
    EXPECT_EQ(fromOne.m_nExtraValue, 9);
    EXPECT_STREQ(fromOne.GetName(), "c");
    EXPECT_FALSE(TEST_CheckedRead(CFormationBytes().Int(3).Int(0), [&](CFile& f) { return fromOne.Read(f); }));
    ExpectEveryPrefixFails(two, [](CFile& f) { return CBattleConditionFormation().Read(f); });
}

TEST(FormationTest, ConditionListReadsWholeOrNotAtAll)
{
    // Each condition carries its own version, so one list may mix versions 2 and 1.
    const Bytes good = CFormationBytes().Int(1).Int(2).Append(CFormationBytes().Condition(2, 0, 1, 3)).Append(
        CFormationBytes().Condition(1, 1, 2, 4));
    CBattleConditionFormationList list;
    ASSERT_TRUE(TEST_CheckedRead(good, [&](CFile& f) { return list.Read(f); }));
    EXPECT_EQ(list.size(), 2u);
    struct SCase {
        const char* pszWhat;
        Bytes bytes;
    };
    const SCase broken[] = {
        {"version 2", CFormationBytes().Int(2).Int(0)},
        {"count beyond the bytes", CFormationBytes().Int(1).Int(1000)},
        {"negative count", CFormationBytes().Int(1).Int(-1)},
        {"second condition broken", CFormationBytes().Int(1).Int(2).Append(CFormationBytes().Condition(2, 0, 1, 3))
                                        .Append(CFormationBytes().Condition(5, 1, 2, 4))},
    };
    // All the broken records go into the same filled list. Reading appends, so keeping the good
    // first condition of the last case would show as a size of 3.
    for (const SCase& c : broken) {
        EXPECT_FALSE(TEST_CheckedRead(c.bytes, [&](CFile& f) { return list.Read(f); })) << c.pszWhat;
        EXPECT_EQ(list.size(), 2u) << c.pszWhat;
    }
}

TEST(FormationTest, SlotTurnMatchesAPlainRotationWithRoundingAndScaling)
{
    for (int nFacing = 0; nFacing < 360; nFacing += 7) {
        for (int x = -900; x <= 900; x += 150) {
            for (int y = -300; y <= 300; y += 75) {
                const double a = nFacing * 3.14159265358979323846 / 180.0;
                // The order of rounding is part of the result: the turned point is rounded to
                // whole numbers first, then scaled as a float and cut towards zero. At facing 0, y
                // = -75 gives -93.75 and so -93, where rounding down would give -94.
                const double xr = std::floor(x * std::cos(a) - y * std::sin(a) + 0.5);
                const double yr = std::floor(x * std::sin(a) + y * std::cos(a) + 0.5);
                const CPt2i expected(int(std::trunc(float(xr) * 1.25f)), int(std::trunc(float(yr) * 1.25f)));
                EXPECT_EQ(FORMATION_TurnAndScale(x, y, float(nFacing), 1.25f), expected)
                    << nFacing << " " << x << " " << y;
            }
        }
    }
    // Far-off points and scales are held within the int range.
    EXPECT_EQ(FORMATION_TurnAndScale(2147483647, 0, 0.0f, 4.0f), CPt2i(2147483647, 0));
    // Half a turn makes the lowest int positive and 5 negative, so the huge scale drives x to the
    // upper end and y to the lower. The lowest int is spelled as a difference because 2147483648
    // does not fit an int. A facing that is no number, in the next check, counts as no turn.
    EXPECT_EQ(FORMATION_TurnAndScale(-2147483647 - 1, 5, 180.0f, 1e30f), CPt2i(2147483647, -2147483647 - 1));
    EXPECT_EQ(FORMATION_TurnAndScale(10, 0, std::nanf(""), 1.0f), CPt2i(10, 0));
}

TEST(FormationTest, FollowUpIdsAppendAcrossTheirInPlaceRoomAndKeepTheIntListRecord)
{
    struct SCase {
        int nHeld;
        int nStored;
    };
    // Below, at and past the ids held in place, by adding and by reading.
    const SCase cases[] = {{0, 0}, {0, 3}, {0, 4}, {0, 5}, {2, 2}, {3, 2}, {4, 1}, {5, 4}, {9, 0}, {0, 12}};
    // Reading appends to what is held: {3, 2} ends as 100, 101, 102, 0, -1. Several pairs grow
    // past the in-place room in the middle of a read, and {9, 0} does so by adding alone.
    for (const SCase& c : cases) {
        CFollowUpIds ids;
        CIntList expected;
        for (int i = 0; i < c.nHeld; ++i) {
            ids.push_back(100 + i);
            expected.push_back(100 + i);
        }
        CFormationBytes stored;
        stored.Int(1).Int(c.nStored);
        for (int i = 0; i < c.nStored; ++i) {
            stored.Int(-i);
            expected.push_back(-i);
        }
        ASSERT_TRUE(TEST_CheckedRead(stored, [&](CFile& f) { return ids.Read(f); })) << c.nHeld << "+" << c.nStored;
        EXPECT_EQ(WriteRecord(ids), WriteRecord(expected)) << c.nHeld << "+" << c.nStored;
        EXPECT_EQ(ids.size(), expected.size());
        // The stored ids run 0, -1, -2 and the held ones start at 100, so -1 is present only from
        // two stored ids on.
        EXPECT_EQ(ids.Contains(-1), c.nStored > 1);
        CFollowUpIds copy = ids;
        EXPECT_TRUE(copy == ids);
        // A cleared copy must take new ids from the front again, also when its ids had outgrown
        // the in-place room.
        copy.clear();
        copy.push_back(7);
        EXPECT_EQ(copy.front(), 7);
        EXPECT_EQ(copy.size(), 1u);
    }

    CFollowUpIds held;
    for (int i = 0; i < 3; ++i) held.push_back(i);
    const Bytes heldBytes = WriteRecord(held);
    // In turn: an unknown version, a negative count, two ids where three are announced, and eight
    // where nine are. The last two break off at the end of the data, so ids read up to there must
    // not stay behind.
    const Bytes broken[] = {
        CFormationBytes().Int(2).Int(0),
        CFormationBytes().Int(1).Int(-1),
        CFormationBytes().Int(1).Int(3).Ints({1, 2}),
        CFormationBytes().Int(1).Int(9).Ints({1, 2, 3, 4, 5, 6, 7, 8}),
    };
    for (const Bytes& bytes : broken) {
        EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return held.Read(f); }));
        EXPECT_EQ(WriteRecord(held), heldBytes);
    }
}

TEST(FormationTest, ConditionsReadTogetherOutliveTheirListAndFollowThoseHeld)
{
    auto pList = std::make_unique<CBattleConditionFormationList>();
    for (int i = 0; i < 3; ++i) {
        auto pCondition = std::make_shared<CBattleConditionFormation>();
        pCondition->m_nId = 50 + i;
        pList->Add(pCondition);
    }
    CFormationBytes stored;
    stored.Int(1).Int(3);
    for (int i = 0; i < 3; ++i) stored.Condition(2, i, i, 10 + i);
    ASSERT_TRUE(TEST_CheckedRead(stored, [&](CFile& f) { return pList->Read(f); }));
    ASSERT_EQ(pList->size(), 6u);
    const int expected[] = {50, 51, 52, 0, 1, 2};
    int n = 0;
    for (const auto& pCondition : *pList) EXPECT_EQ(pCondition->m_nId, expected[n++]);
    // The fifth condition is the second of those read, with target 10 + 1 = 11. Conditions read
    // together may share storage, so holding this one must keep its storage alive after the list
    // has gone.
    const CBattleConditionFormationList::Pointer pKept = *(pList->begin() + 4);
    pList.reset();
    EXPECT_EQ(pKept->m_nTargetFormationId, 11);
    EXPECT_STREQ(pKept->GetName(), "c");
}

TEST(FormationTest, ConditionsReadUnderSharedBlocksOutliveTheirListsAlike)
{
    // Lists of 3, 40 (more than a block) and 30 (past the first block's end) conditions, read while
    // shared blocks are handed out; one condition of each list kept, every list gone.
    std::vector<CBattleConditionFormationList::Pointer> kept;
    {
        // The block object spans all three reads and ends before the checks below, so the kept
        // conditions outlive it as well as their lists.
        CConditionBlocks blocks;
        for (int nCount : {3, 40, 30}) {
            CFormationBytes stored;
            stored.Int(1).Int(nCount);
            // The target encodes list and position as 100 * count + index. The last conditions
            // thus carry 300 + 2, 4000 + 39 and 3000 + 29, and storage reused by a later list
            // would show as a wrong number.
            for (int i = 0; i < nCount; ++i) stored.Condition(2, i, i, 100 * nCount + i);
            CBattleConditionFormationList list;
            ASSERT_TRUE(TEST_CheckedRead(stored, [&](CFile& f) { return list.Read(f); }));
            ASSERT_EQ(list.size(), size_t(nCount));
            kept.push_back(*(list.begin() + nCount - 1));
        }
    }
    const int expected[] = {302, 4039, 3029};
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]->m_nTargetFormationId, expected[i]) << i;
        EXPECT_STREQ(kept[i]->GetName(), "c") << i;
    }
}
