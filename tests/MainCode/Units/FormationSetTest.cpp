// Tests of the battalion, division and army formation records, their lists and the formation set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/FormationTestData.h"
#include "Math/RandStream.h"

namespace {

// A set with two formations of each kind, a condition and follow-ups.
void FillSet(CFormationSet& set)
{
    // Each list gets an id other than 0 and 1-up numbering, so ids and list indexes differ: Get(1)
    // is the battalion formation 16, the division formation 12 and the army formation 7.
    for (int nId : {1, 16}) set.m_BattFormations.Add(std::make_unique<CBattFormation>(nId));
    set.m_BattFormations.Get(1)->SetSlotPosition(4, CPt2i(-70, 45));
    for (int nId : {8, 12}) set.m_DivFormations.Add(std::make_unique<CDivFormation>(nId));
    // Division formation 12 is made a follow-up of 8, and one of its slots points at battalion
    // formation 16, so the links between records go through the round trip as well as plain
    // numbers.
    set.m_DivFormations.Get(1)->m_nParentId = 8;
    set.m_DivFormations.Get(1)->m_SlotBattFormations[2] = 16;
    for (int nId : {3, 7}) set.m_ArmyFormations.Add(std::make_unique<CArmyFormation>(nId));
    CArmyFormation& army = *set.m_ArmyFormations.Get(1);
    army.AddConditionFormation(std::make_shared<CBattleConditionFormation>());
    // Follow-up id 3 names the other army formation, so this link also leads to a formation the
    // set holds.
    army.m_IntValues.push_back(3);
    army.SetSlotPosition(11, CPt2i(5, -400));
    army.m_nSlotMarkers[2] = 1;
}

// The failure check here is an EXPECT and not an ASSERT, because an ASSERT returns without a value
// and so cannot stand in a function that returns bytes.
Bytes WriteSet(CFormationSet& set)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(set.Write(file));
    return file.GetMemory();
}

// Army formation bytes of the given own version after a version-12 base record.
Bytes ArmyRecord(int nVersion)
{
    CFormationBytes bytes;
    bytes.Base(12, 21).Int(nVersion);
    // One slot takes 41 bytes: x, y, a facing of 8 bytes, the division formation, the order type,
    // a one-byte marker and four commander kinds. The values depend on i, so a slot read at the
    // wrong stride shows up; slot 11 is at (110, -11).
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i)
        bytes.Int(i * 10).Int(-i).Orientation(float(i)).Int(8).Int(64).Byte(uint8_t(i)).Ints({2, 3, 4, 5});
    bytes.Int(6);
    // Version 12 adds the recorded facing and version 13 the recorded terrain after it. A
    // version-13 record therefore ends in 4 + 8 + 4 = 16 bytes behind its slots.
    if (nVersion >= 12) bytes.Orientation(90.0f);
    if (nVersion >= 13) bytes.Int(23);
    return bytes;
}

} // namespace

// The bytes serve as the measure of equality: a set read back must write exactly what it was read
// from. The few field checks beside that guard against a field that is lost in writing and reading
// alike.
TEST(FormationSetTest, SetRoundTripsByteForByteThroughFilesAndBlocks)
{
    CFormationSet set;
    FillSet(set);
    const Bytes bytes = WriteSet(set);
    CFormationSet read;
    unsigned nPosition = 0;
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }, &nPosition));
    // The read must stop exactly at the end, since a set that left bytes over could still write
    // the same record.
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(WriteSet(read), bytes);
    EXPECT_EQ(read.m_BattFormations.Get(1)->GetSlotPosition(4), CPt2i(-70, 45));
    EXPECT_EQ(read.m_ArmyFormations.Get(1)->m_ConditionFormations.size(), 1u);

    const int nSize = set.GetSerializedSize();
    ASSERT_EQ(size_t(nSize), bytes.size());
    std::vector<uint8_t> block(static_cast<size_t>(nSize));
    ASSERT_TRUE(set.WriteToBuffer(block.data(), nSize));
    EXPECT_EQ(block, bytes);
    // A block one byte too small is refused; the size from GetSerializedSize is the least that
    // will do.
    EXPECT_FALSE(set.WriteToBuffer(block.data(), nSize - 1));
    CFormationSet fromBlock;
    ASSERT_TRUE(fromBlock.ReadFromBuffer(block.data(), nSize));
    EXPECT_EQ(WriteSet(fromBlock), bytes);
    EXPECT_FALSE(fromBlock.ReadFromBuffer(block.data(), 0));
}

// Reading must work on the side and replace the held set only once everything was read. The held
// set has a single army formation, 99, which the source lacks, so anything taken over early
// changes its bytes.
TEST(FormationSetTest, FailedReadLeavesTheSetAsItWas)
{
    CFormationSet source;
    FillSet(source);
    const Bytes bytes = WriteSet(source);
    CFormationSet held;
    held.m_ArmyFormations.Add(std::make_unique<CArmyFormation>(99));
    const Bytes heldBytes = WriteSet(held);
    // The same held set is used for all the prefixes, so one comparison afterwards covers every
    // failed read.
    ExpectEveryPrefixFails(bytes, [&](CFile& f) { return held.Read(f); });
    EXPECT_EQ(WriteSet(held), heldBytes);

    // A division formation of an unknown own version fails its list and the set.
    Bytes broken = bytes;
    // This is the start of a division formation's own part: version 3, slot 0 at (0, 0) with
    // facing 0 and battalion formation 1, then the x of slot 1, -100. Searching for the pattern
    // saves working out the offset behind base records of varying length.
    const Bytes divVersion = CFormationBytes().Int(3).Int(0).Int(0).Orientation(0.0f).Int(1).Int(-100);
    bool bPatched = false;
    for (size_t i = 0; i + divVersion.size() <= broken.size() && !bPatched; ++i)
        if (std::equal(divVersion.begin(), divVersion.end(), broken.begin() + long(i))) {
            // The pattern starts with the version, whose lowest byte comes first, so this turns
            // version 3 into 4 and leaves the rest of the record valid.
            broken[i] = 4;
            bPatched = true;
        }
    // Without a patched byte the next read would succeed and replace the held set, so the test
    // stops here.
    ASSERT_TRUE(bPatched);
    EXPECT_FALSE(TEST_CheckedRead(broken, [&](CFile& f) { return held.Read(f); }));
    EXPECT_FALSE(TEST_CheckedRead(CFormationBytes().Int(2), [&](CFile& f) { return held.Read(f); }));
    EXPECT_EQ(WriteSet(held), heldBytes);
}

TEST(FormationSetTest, BattalionFormationSizeSlotsAndRecord)
{
    CBattFormation formation(3);
    EXPECT_EQ(formation.GetWidth(), 550);
    EXPECT_EQ(formation.GetDepth(), 70);
    EXPECT_STREQ(formation.GetName(), "Formation 3");
    EXPECT_EQ(formation.GetSlotPosition(2), CPt2i(30, 30));
    EXPECT_EQ(formation.GetSlotPosition(19), CPt2i(-270, 30));
    // Slot 2 is at (30, 30); half a turn makes it (-30, -30) and the scale of 2 gives (-60, -60).
    EXPECT_EQ(formation.GetSlotOffset(2, COrientation(360, 180), 2.0f), CPt2i(-60, -60));
    const Bytes bytes = WriteRecord(formation);
    // Width before depth at the end of the record.
    const Bytes tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, Bytes(CFormationBytes().Ints({550, 70})));

    // Slots all left of x = -1 are measured from their own extremes.
    for (int i = 0; i < CBattFormation::SLOT_COUNT; ++i) formation.SetSlotPosition(i, CPt2i(-100 - i, 0));
    // All y are 0, yet the depth is 10, so the size is more than the bare span. The width follows
    // the same way: x runs from -100 to -119, a span of 19, and 19 + 10 = 29.
    formation.ComputeSize();
    EXPECT_EQ(formation.GetWidth(), 29);
    EXPECT_EQ(formation.GetDepth(), 10);

    CBattFormationList list;
    // The record inside is a good one, so the refusal comes from the list's version 1, and the
    // list must stay empty.
    const Bytes listV1 = CFormationBytes().Int(1).Int(1).Append(bytes);
    EXPECT_FALSE(TEST_CheckedRead(listV1, [&](CFile& f) { return list.Read(f); }));
    EXPECT_TRUE(list.IsEmpty());
    ExpectEveryPrefixFails(bytes, [](CFile& f) { return CBattFormation(0).Read(f); });
}

TEST(FormationSetTest, DivisionFormationSlotsListQueriesAndFollowUps)
{
    // Slot 1 with the same facing and scale lands at -125 for formation 2 and at -100 for
    // formation 5: the offset depends on the formation's id.
    EXPECT_EQ(CDivFormation(2).GetSlotOffset(1, COrientation(), 1.0f), CPt2i(-125, 0));
    EXPECT_EQ(CDivFormation(5).GetSlotOffset(1, COrientation(), 1.0f), CPt2i(-100, 0));
    EXPECT_EQ(CDivFormation(5).GetSlotPosition(3), CPt2i(-200, 0));

    struct SDefaultCase {
        std::vector<int> ids;
        int nDefault, nNextOf3, nPrevOf3;
    };
    // Formation 8 is the default where the list has it, otherwise the first one, and -1 stands for
    // an empty list. Next and previous wrap round: in {3, 8, 9} the one before 3 is 9, and a lone
    // 3 is its own neighbour both ways.
    const SDefaultCase cases[] = {
        {{3, 8, 9}, 8, 8, 9}, {{3, 9}, 3, 9, 9}, {{3}, 3, 3, 3}, {{}, -1, -1, -1}};
    for (const SDefaultCase& c : cases) {
        CDivFormationlist list;
        for (int nId : c.ids) list.Add(std::make_unique<CDivFormation>(nId));
        EXPECT_EQ(list.GetDefaultId(), c.nDefault);
        EXPECT_EQ(list.GetNextId(3), c.nNextOf3);
        EXPECT_EQ(list.GetPrevId(3), c.nPrevOf3);
        list.Clear(true);
    }

    CDivFormationlist list;
    for (int nId : {4, 12, 6}) list.Add(std::make_unique<CDivFormation>(nId));
    list.Get(1)->m_nParentId = 4;
    // Formation 12 names 4 as its parent and 4 already lists 12. Writing the list twice must leave
    // that follow-up there once, so saving again does not make the record grow.
    list.Get(0)->m_IntValues.push_back(12);
    CFile file;
    file.OpenMemoryWrite();
    list.Write(file);
    list.Write(file);
    EXPECT_EQ(list.Get(0)->m_IntValues.size(), 1u);
    EXPECT_EQ(list.Get(0)->GetFirstFollowUpId(), 12);
    EXPECT_EQ(list.Get(2)->GetFirstFollowUpId(), 0);

    // The pick draws once, also from a list of one.
    MATH_SeedRandom(0, 77);
    CDivFormationlist one;
    // This list takes a plain pointer to a formation the first list still holds, so only the first
    // is cleared with true at the end.
    one.Add(list.Get(2));
    EXPECT_EQ(one.PickRandom(), list.Get(2));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 1);
    // One shared bit is enough for a match: flags 0x4 against the mask 0x6. That pick costs one
    // draw. With 0x100 nothing matches, the first formation is returned and the count stays at 2.
    // Draw counts matter because an extra draw shifts all later numbers of the stream.
    list.Get(1)->m_nFlags = 0x4;
    EXPECT_EQ(list.PickByConditionMask(0x6), list.Get(1));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
    EXPECT_EQ(list.PickByConditionMask(0x100), list.Get(0));
    EXPECT_EQ(MATH_GetRandomDrawCount(), 2);
    list.Clear(true);

    const Bytes wrongVersion = CFormationBytes().Base(12, 1).Int(2);
    EXPECT_FALSE(TEST_CheckedRead(wrongVersion, [](CFile& f) { return CDivFormation(0).Read(f); }));
}

TEST(FormationSetTest, ArmyFormationSlotGeometry)
{
    const CArmyFormation numbered(5);
    EXPECT_EQ(numbered.GetSlotPosition(3), CPt2i(-200, 0));
    EXPECT_EQ(numbered.GetSlotPosition(4), CPt2i(200, 0));
    EXPECT_EQ(numbered.GetSlotPosition(11), CPt2i(-600, 0));
    // The slot's x of -200 is widened by 1.6 to -320. Formations 40 and 43 below are exempt and
    // keep -200.
    EXPECT_EQ(numbered.GetSlotOffset(3, COrientation(), 1.0f), CPt2i(-320, 0));
    EXPECT_EQ(CArmyFormation(43).GetSlotOffset(3, COrientation(), 1.0f), CPt2i(-200, 0));
    EXPECT_EQ(CArmyFormation(40).GetSlotOffset(3, COrientation(), 1.0f), CPt2i(-200, 0));
    CArmyFormation turned(2);
    turned.SetSlotPosition(0, CPt2i(100, 50));
    // Only x is widened, and before the turn: (100, 50) becomes (160, 50), and a quarter turn
    // takes that to (-50, 160). Widening after the turn would give (-80, 100). The scale comes
    // last, so 0.5 yields (-25, 80).
    EXPECT_EQ(turned.GetSlotOffset(0, COrientation(360, 90), 1.0f), CPt2i(-50, 160));
    EXPECT_EQ(turned.GetSlotOffset(0, COrientation(360, 90), 0.5f), CPt2i(-25, 80));
    turned.SetSlotFacing(0, COrientation(360, 300));
    // The slot's facing is added to the formation's and brought back into the circle: 300 + 90 =
    // 390, which is 30.
    EXPECT_FLOAT_EQ(turned.GetSlotFacing(0, COrientation(360, 90)).GetAngle(), 30.0f);

    // Fit test: slot 11 lies furthest left (-960 after widening), slot 10 furthest right (800).
    const CRect bounds(0, 0, 1000, 1000);
    struct SFitCase {
        int x;
        bool bFits;
    };
    // The slots may lie up to 3000 outside the bounds. On the left -2999 still fits and -3001 does
    // not; on the right 1000 + 3000 = 4000 is itself already outside, so 3999 is the last that
    // fits.
    const SFitCase fits[] = {{-2999 + 960, true}, {-3001 + 960, false}, {3999 - 800, true}, {4000 - 800, false}};
    for (const SFitCase& c : fits)
        EXPECT_EQ(numbered.FitsInRect(COrientation(), 1.0f, CPt2i(c.x, 0), bounds), c.bFits) << c.x;
    EXPECT_FALSE(numbered.FitsInRect(COrientation(), 1.0f, CPt2i(500, 4000), bounds));
}

TEST(FormationSetTest, ArmyFormationRecordVersionsAndCopy)
{
    CArmyFormation formation(7);
    EXPECT_EQ(formation.m_nSlotCommanderKinds[11][3], -1);
    EXPECT_EQ(formation.m_nSlotMarkers[5], 0);
    EXPECT_FLOAT_EQ(formation.m_fInPlaceRatio, 1.0f);
    EXPECT_STREQ(formation.GetName(), "Formation 7");
    const Bytes written = WriteRecord(formation);
    CArmyFormation again(0);
    ASSERT_TRUE(TEST_CheckedRead(written, [&](CFile& f) { return again.Read(f); }));
    EXPECT_EQ(WriteRecord(again), written);

    struct SVersionCase {
        int nVersion;
        float fFacing;
        int nTerrain;
    };
    // A record older than a field leaves that field as it was. Version 11 keeps the preset 45 and
    // 17, version 12 brings only its facing of 90, and version 13 brings the terrain 23 too.
    const SVersionCase cases[] = {{11, 45.0f, 17}, {12, 90.0f, 17}, {13, 90.0f, 23}};
    for (const SVersionCase& c : cases) {
        CArmyFormation read(0);
        read.m_RecordedFacing = COrientation(360, 45);
        read.m_nRecordedTerrain = 17;
        const Bytes bytes = ArmyRecord(c.nVersion);
        unsigned nPosition = 0;
        ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(read.m_nId, 21);
        EXPECT_EQ(read.GetSlotPosition(11), CPt2i(110, -11));
        EXPECT_EQ(read.m_SlotDivFormations[4], 8);
        EXPECT_EQ(read.m_SlotOrderTypes[4], 64);
        EXPECT_EQ(read.FindSlotByMarker(9), 9);
        EXPECT_EQ(read.m_nSlotCommanderKinds[2][3], 5);
        EXPECT_EQ(read.m_nSourceFormationId, 6);
        EXPECT_FLOAT_EQ(read.m_RecordedFacing.GetAngle(), c.fFacing) << c.nVersion;
        EXPECT_EQ(read.m_nRecordedTerrain, c.nTerrain) << c.nVersion;
    }
    // Markers start at 0 in a new formation, so no slot carries marker 1 and the search answers
    // -1.
    EXPECT_EQ(CArmyFormation(1).FindSlotByMarker(1), -1);
    for (int nVersion : {10, 14}) {
        Bytes bytes = ArmyRecord(13);
        CArmyFormation read(0);
        const Bytes base = CFormationBytes().Base(12, 21);
        // The own version follows directly behind the base record, so the base's length is the
        // offset of its lowest byte. Versions 10 and 14 lie just outside the accepted 11 to 13.
        bytes[base.size()] = uint8_t(nVersion);
        EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); })) << nVersion;
    }
    ExpectEveryPrefixFails(ArmyRecord(13), [](CFile& f) { return CArmyFormation(0).Read(f); });

    CArmyFormation source(0);
    ASSERT_TRUE(TEST_CheckedRead(ArmyRecord(13), [&](CFile& f) { return source.Read(f); }));
    source.m_nParentId = 3;
    CArmyFormation copy(8);
    copy.m_IntValues.push_back(1);
    copy.m_nRecordedTerrain = 2;
    // SetEqualTo takes over the id, the slots and the attributes, but not all of the state: the
    // parent 3 and the source formation 6 are not carried over, and the copy's own recorded
    // terrain 2 survives.
    copy.SetEqualTo(source);
    EXPECT_EQ(copy.m_nId, 21);
    EXPECT_EQ(copy.m_nParentId, -1);
    EXPECT_EQ(copy.m_nRecordedTerrain, 2);
    EXPECT_EQ(copy.m_nSourceFormationId, -1);
    EXPECT_EQ(copy.GetSlotPosition(11), CPt2i(110, -11));
    EXPECT_EQ(copy.m_nAttrList[6], 7);
    EXPECT_TRUE(copy.m_ConditionFormations.empty());
}

TEST(FormationSetTest, MutatedSetsReadSafelyAndEveryWalkOverThemEnds)
{
    CFormationSet set;
    FillSet(set);
    // Army formation 3 becomes a child of 7, which gives the root search a chain to climb. Changed
    // bytes can bend that link or an id so that the chain leads back into itself, and the walks
    // must still end.
    set.m_ArmyFormations.Get(0)->m_nParentId = 7;
    const Bytes good = WriteSet(set);
    CRandStream stream(5, 3);
    // Both ends are included, so the last byte of the record and the value 255 can be drawn.
    auto draw = [&stream](int nLo, int nHi) { return nLo + stream.Next() % (nHi - nLo + 1); };
    int nAccepted = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes = good;
        for (int k = draw(1, 4); k > 0; --k) bytes[size_t(draw(0, int(bytes.size()) - 1))] = uint8_t(draw(0, 255));
        CFormationSet read;
        if (!read.ReadFromBuffer(bytes.data(), int(bytes.size()))) continue;
        ++nAccepted;
        // Seeding anew for each accepted set makes its picks depend on its bytes alone, not on how
        // many sets came before.
        MATH_SeedRandom(0, 1);
        const CArmyFormationList& armies = read.m_ArmyFormations;
        for (CArmyFormation* pFormation : armies) {
            armies.GetRootId(pFormation);
            armies.PickConditionalFormation(pFormation, CBattleConditionFormation(), 0);
        }
        armies.ChooseInitialFormation(5, false, 0, 0);
    }
    // Both bounds are needed: with nothing accepted the walks would not run, and with everything
    // accepted no refusal would have been tried.
    EXPECT_GT(nAccepted, 0);
    EXPECT_LT(nAccepted, 3000);
}

namespace {

// A formation record (its slots of nStride bytes each, then nTailBytes) with the angle of one slot's
// facing made no number: the read fails and no slot of the formation read into changes.
template <typename T>
void ExpectBrokenSlotFacingChangesNoSlot(size_t nTailBytes, size_t nStride, int nSlot)
{
    T source(5);
    for (int i = 0; i < T::SLOT_COUNT; ++i) source.SetSlotPosition(i, CPt2i(i, -i));
    Bytes bytes = WriteRecord(source);
    // Counts back from the end over the tail and the slots from nSlot on, then forward over x and
    // y (8 bytes) and the first 4 bytes of the facing. For the last battalion slot that is size -
    // 8 - 16 + 12, the 4 bytes just before width and depth.
    const size_t nAngleAt = bytes.size() - nTailBytes - size_t(T::SLOT_COUNT - nSlot) * nStride + 8 + 4;
    const float fNan = std::nanf("");
    std::memcpy(&bytes[nAngleAt], &fNan, sizeof fNan);
    T read(9);
    // (77, 77) differs from the source's (nSlot, -nSlot), so a slot written before the bad angle
    // was noticed would show.
    read.SetSlotPosition(nSlot, CPt2i(77, 77));
    const Bytes before = WriteRecord(read);
    EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); })) << nSlot;
    const Bytes after = WriteRecord(read);
    // Only the base record may have changed: the slot block and what follows are as they were.
    const size_t nSlotBytes = nTailBytes + size_t(T::SLOT_COUNT) * nStride;
    // Comparing from the end keeps the slots aligned even if the base record has changed its
    // length.
    EXPECT_TRUE(std::equal(before.end() - long(nSlotBytes), before.end(), after.end() - long(nSlotBytes))) << nSlot;
}

} // namespace

TEST(FormationSetTest, BrokenSlotFacingFailsTheReadBeforeAnySlotChanges)
{
    for (int nSlot : {0, 3, CDivFormation::SLOT_COUNT - 1})
        ExpectBrokenSlotFacingChangesNoSlot<CDivFormation>(0, 20, nSlot);
    // A battalion slot has 16 bytes, with no id behind its facing, and 8 bytes of width and depth
    // follow the slots.
    for (int nSlot : {0, 7, CBattFormation::SLOT_COUNT - 1})
        ExpectBrokenSlotFacingChangesNoSlot<CBattFormation>(8, 16, nSlot);
    for (int nSlot : {0, 5, CArmyFormation::SLOT_COUNT - 1})
        ExpectBrokenSlotFacingChangesNoSlot<CArmyFormation>(16, 41, nSlot);
}

TEST(FormationSetTest, SetReadPartByPartHandsEachArmyFormationWithTheOffsetOfItsRecord)
{
    CFormationSet source;
    FillSet(source);
    source.m_ArmyFormations.Add(std::make_unique<CArmyFormation>(30));
    const Bytes bytes = WriteSet(source);
    struct SHanded {
        Bytes record;
        unsigned nOffset;
    };
    std::vector<SHanded> handed;
    CFormationSet lists;
    // The formation is handed over by ownership and gone when the call returns, so its record is
    // written out here for later comparison.
    auto take = [&handed](std::unique_ptr<CArmyFormation> pFormation, unsigned nOffset) {
        handed.push_back({WriteRecord(*pFormation), nOffset});
    };
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return CFormationSet::ReadEach(f, lists, take); }));
    EXPECT_EQ(lists.m_BattFormations.GetCount(), 2);
    EXPECT_EQ(lists.m_DivFormations.GetCount(), 2);
    // The battalion and division lists are filled as usual, while the army formations go to the
    // callback alone.
    EXPECT_TRUE(lists.m_ArmyFormations.IsEmpty());
    ASSERT_EQ(handed.size(), 3u);
    for (size_t i = 0; i < handed.size(); ++i) {
        EXPECT_EQ(handed[i].record, WriteRecord(*source.m_ArmyFormations.Get(int(i)))) << i;
        // Each record is read again where its offset says, as the formation database's index reads it.
        ASSERT_LE(handed[i].nOffset + handed[i].record.size(), bytes.size()) << i;
        const auto first = bytes.begin() + handed[i].nOffset;
        const Bytes at(first, first + long(handed[i].record.size()));
        EXPECT_EQ(at, handed[i].record) << i;
    }

    // Cut short in the last army formation: the ones before it were handed, the read fails.
    handed.clear();
    const Bytes cut(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(TEST_CheckedRead(cut, [&](CFile& f) { return CFormationSet::ReadEach(f, lists, take); }));
    // Formations are handed over as they are read, so a failed read does not take back earlier
    // ones. A caller must be ready to have received some and then get false.
    EXPECT_EQ(handed.size(), 2u);
}

namespace {

// A record of formation T with one slot placed at the given point, read back into a fresh formation.
template <typename T>
bool ReadsWithSlotAt(int nSlot, const CPt2i& position)
{
    T source(5);
    source.SetSlotPosition(nSlot, position);
    const Bytes bytes = WriteRecord(source);
    T read(9);
    const bool bRead = TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); });
    // A refused record changes no slot.
    if (!bRead) {
        EXPECT_EQ(read.GetSlotPosition(nSlot), T(9).GetSlotPosition(nSlot));
    }
    return bRead;
}

} // namespace

TEST(FormationSetTest, SlotsBeyondAnyBattlefieldAreRefusedOnRead)
{
    // The other player's set reaches the battle's army set-up, which scales every army slot by 1.6: a slot as
    // far out as 0x79750000 would overflow there.
    constexpr int MAX = CFormationFields::MAX_SLOT_COORDINATE;
    // The limit itself is accepted on both axes and with both signs, and one step beyond is
    // refused. INT32_MIN is tried because it has no positive counterpart in an int, so a check
    // that simply negates it would go wrong.
    const struct {
        CPt2i position;
        bool bAccepted;
    } cases[] = {
        {CPt2i(MAX, -MAX), true},      {CPt2i(-MAX, MAX), true},       {CPt2i(MAX + 1, 0), false},
        {CPt2i(0, -MAX - 1), false},   {CPt2i(0x79750000, 0), false},  {CPt2i(INT32_MIN, INT32_MAX), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadsWithSlotAt<CArmyFormation>(0, c.position), c.bAccepted) << c.position.x << "," << c.position.y;
        EXPECT_EQ(ReadsWithSlotAt<CArmyFormation>(CArmyFormation::SLOT_COUNT - 1, c.position), c.bAccepted);
        EXPECT_EQ(ReadsWithSlotAt<CDivFormation>(2, c.position), c.bAccepted);
        EXPECT_EQ(ReadsWithSlotAt<CBattFormation>(1, c.position), c.bAccepted);
    }
    // The farthest slot taken turns and scales to a number.
    CArmyFormation far(5);
    far.SetSlotPosition(0, CPt2i(MAX, MAX));
    const CPt2i offset = far.GetSlotOffset(0, COrientation(), 1.0f);
    // The widening must carry the offset past MAX; a value that had overflowed and wrapped would
    // come out negative.
    EXPECT_GT(offset.x, MAX);
}
