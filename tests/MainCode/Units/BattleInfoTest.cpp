// Tests of the army info and battle description records, their copies and the players block's copy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "MainCode/Persons/Person.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/FormationTestData.h"
#include "Math/RandStream.h"

namespace {

// Army info bytes of a version (1 to 5): persons as records (1 to 3, given by personBytes) or ids.
Bytes ArmyInfoRecord(int nVersion, const Bytes& personBytes = CFormationBytes().Ints({1, 0}))
{
    // Builds the bytes by hand instead of through CArmyInfo::Write, since the tests need versions
    // 1 to 4 as well and Write stores version 5. The order of the calls is the stored layout, so a
    // field moved here no longer matches the reader.
    CFormationBytes bytes;
    bytes.Int(nVersion).Ints({12, 300, 6, 4}).Orientation(90.0f).Ints({500, 600});
    // From version 4 on the persons are stored as ids: 300 and 301 here, which the tests later
    // find as two pending ids. Older versions take the caller's bytes, by default a list that
    // yields no person.
    if (nVersion >= 4)
        bytes.Ints({1, 2, 300, 301});
    else
        bytes.Append(personBytes);
    // The player block: the tests get player id 7 and relation 3 for index 3 out of these numbers.
    // The name is UTF-16, so "A" and its terminator take four bytes, and the explicit length keeps
    // the zeros that a plain C string would end at.
    bytes.Ints({2, 1, 0, 7, 1, 3, 1, 3}).Raw(std::string("A\0\0\0", 4));
    bytes.Int(5);
    // Generals 0 to 2 become 300, 301 and 302; the other slots hold -1, the id of an empty slot.
    for (int i = 0; i < CArmyInfo::GENERAL_COUNT; ++i) bytes.Int(i < 3 ? 300 + i : -1);
    bytes.Byte(0);
    // Later versions add their fields at the tail, so a version 1 record ends before all three,
    // while version 4 has the first two but not the formation id base.
    if (nVersion >= 2) bytes.Int(8);
    if (nVersion >= 3) bytes.Int(70);
    if (nVersion >= 5) bytes.Int(900);
    return bytes;
}

Bytes Write(CArmyInfo& info)
{
    CFile file;
    file.OpenMemoryWrite();
    // EXPECT, not ASSERT, because a gtest ASSERT can only return from a void function. After a
    // failed write the test goes on with whatever bytes were stored.
    EXPECT_TRUE(info.Write(file));
    return file.GetMemory();
}

Bytes Write(CBattleInfo& info)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(info.Write(file));
    return file.GetMemory();
}

// A description with every stored field set apart from its default.
void Fill(CBattleInfo& info)
{
    info.m_strBattlefieldName = "Hills";
    info.m_nTerrainId = 23;
    info.m_nWeather = 5;
    info.m_nValue3 = 3;
    info.m_nGameKind = 2;
    info.m_nValue5 = 55;
    // Four different values, so that a change in their stored order shows in the bytes.
    const int values[] = {8, 9, 10, 11};
    std::memcpy(info.m_nValues8To11, values, sizeof values);
    info.m_nRandomSeed = 4711;
    info.m_nValue7 = 7;
    // One entry in each map, which makes each map 16 bytes long when stored; the test of older
    // versions cuts the record by that size. The largest key and a negative value check that
    // neither is altered on the way.
    info.m_MapA.Set(3, 30);
    info.m_MapB.Set(0xffffffffu, -1);
    info.m_nValue12 = 12;
    info.m_Sides[1].SetGeneralId(0, 42);
    info.m_Sides[2].m_nMorale = 80;
    info.m_Sides[3].m_Player.SetName(u"Kei");
}

} // namespace

TEST(ArmyInfoTest, NewRecordRoundTripsAndGeneralIndicesAreChecked)
{
    CArmyInfo info;
    // Both indices lie outside the array and must be ignored: after the round trip each general id
    // is still -1.
    info.SetGeneralId(25, 7);
    info.SetGeneralId(-1, 7);
    const Bytes bytes = Write(info);
    EXPECT_EQ(info.m_nVersion, 5);
    CArmyInfo read;
    // Set apart from the stored 50, so that the check below proves the value came from the record
    // and was not simply left alone.
    read.m_nMorale = 1;
    unsigned nPosition = 0;
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f, true); }, &nPosition));
    // The reader must stop exactly at the end, because records follow each other in a larger
    // description and one byte too many or too few would shift the next one.
    EXPECT_EQ(nPosition, bytes.size());
    for (int nId : read.m_nGeneralIDs) EXPECT_EQ(nId, -1);
    EXPECT_EQ(read.m_nMorale, 50);
    EXPECT_TRUE(read.m_bShouldUseDefaultArmyFormList);
    EXPECT_EQ(read.m_ptPosition, CPt2i(-1000, -1000));
    EXPECT_EQ(Write(read), bytes);
}

TEST(ArmyInfoTest, EveryStoredVersionReadsItsFieldsAndKeepsWhatItLacks)
{
    for (int nVersion = 1; nVersion <= 5; ++nVersion) {
        const Bytes bytes = ArmyInfoRecord(nVersion);
        CArmyInfo info;
        // Marks for the three fields that older versions lack. A version 1 record must leave 33,
        // 44 and 55 standing, version 3 replaces the morale and the flag id, and version 5
        // replaces all three.
        info.m_nMorale = 33;
        info.m_nFormationIdBase = 44;
        info.mm_nNationFlagID = 55;
        unsigned nPosition = 0;
        ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return info.Read(f); }, &nPosition)) << nVersion;
        EXPECT_EQ(nPosition, bytes.size()) << nVersion;
        EXPECT_EQ(info.m_nVersion, nVersion);
        EXPECT_EQ(info.m_nNationID, 12);
        EXPECT_EQ(info.m_nLordID, 300);
        EXPECT_EQ(info.m_nArmyFormationID, 4);
        EXPECT_FLOAT_EQ(info.m_Facing.GetAngle(), 90.0f);
        EXPECT_EQ(info.m_ptPosition, CPt2i(500, 600));
        EXPECT_EQ(info.m_Player.m_nPlayerId, 7);
        EXPECT_EQ(info.m_Player.GetRelation(3), 3);
        EXPECT_EQ(info.m_Player.GetName(), u"A");
        EXPECT_EQ(info.m_nNationColor, 5);
        EXPECT_EQ(info.m_nGeneralIDs[2], 302);
        EXPECT_EQ(info.m_nGeneralIDs[3], -1);
        EXPECT_FALSE(info.m_bShouldUseDefaultArmyFormList);
        EXPECT_EQ(info.mm_nNationFlagID, nVersion >= 2 ? 8 : 55);
        EXPECT_EQ(info.m_nMorale, nVersion >= 3 ? 70 : 33);
        EXPECT_EQ(info.m_nFormationIdBase, nVersion >= 5 ? 900 : 44);
        // Only versions 4 and 5 leave ids to be resolved; in versions 1 to 3 the persons come with
        // the record itself.
        EXPECT_EQ(info.GetPendingPersonIds().size(), nVersion >= 4 ? 2u : 0u);
    }
    // Versions 1 to 3 hold whole person records: the record owns the persons it made.
    CFile people;
    people.OpenMemoryWrite();
    CPersonList list;
    // The unique_ptr keeps the person; the list borrows the pointer just to write the person's
    // bytes, which then go into a version 3 record.
    auto pPerson = std::make_unique<CPerson>(false);
    pPerson->m_nId = 301;
    list.Add(pPerson.get());
    list.Write(people, false);
    CArmyInfo info;
    ASSERT_TRUE(TEST_CheckedRead(ArmyInfoRecord(3, people.GetMemory()), [&](CFile& f) { return info.Read(f); }));
    ASSERT_EQ(info.m_Persons.size(), 1u);
    EXPECT_EQ((*info.m_Persons.begin())->m_nId, 301);
    // Overwriting the source drops its hold on the person it made. The person must still be
    // readable through the copy, so a copy may not merely borrow the pointer.
    CArmyInfo copy;
    copy.SetEqualTo(info);
    info = CArmyInfo();
    EXPECT_EQ((*copy.m_Persons.begin())->m_nId, 301);
}

TEST(ArmyInfoTest, RefusedVersionsPeerRecordsAndPersonIds)
{
    for (int nVersion : {0, 6, -1}) {
        CArmyInfo info;
        Bytes bytes = ArmyInfoRecord(5);
        // Overwrites the little-endian version word of an otherwise valid record: 6 becomes 06 00
        // 00 00 and -1 becomes four ff bytes. The version is thus the one reason for a refusal.
        bytes[0] = uint8_t(nVersion);
        bytes[1] = bytes[2] = bytes[3] = nVersion < 0 ? 0xff : 0;
        EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return info.Read(f); })) << nVersion;
        // A refused version is not kept, and no later field has been read: the nation id still has
        // its default of -1, not the 12 of the record.
        EXPECT_EQ(info.m_nVersion, 0);
        EXPECT_EQ(info.m_nNationID, -1);
    }
    // The same records are accepted from a file in the test above. With the second argument true
    // the data comes from a peer, and then only the current version 5 will do.
    for (int nVersion = 1; nVersion <= 4; ++nVersion) {
        CArmyInfo info;
        EXPECT_FALSE(TEST_CheckedRead(ArmyInfoRecord(nVersion), [&](CFile& f) { return info.Read(f, true); }));
    }
    ExpectEveryPrefixFails(ArmyInfoRecord(5), [](CFile& f) { return CArmyInfo().Read(f); });

    CArmyInfo info;
    ASSERT_TRUE(TEST_CheckedRead(ArmyInfoRecord(5), [&](CFile& f) { return info.Read(f, true); }));
    CPerson known(false);
    known.m_nId = 300;
    // The record waits for 300 and 301. Id 300 finds its person, 301 has no entry in the map, and
    // 302 was never asked for, so one person is added. The list of pending ids is emptied even
    // though 301 stayed unresolved.
    info.ResolvePersonIds({{300, &known}, {302, nullptr}});
    ASSERT_EQ(info.m_Persons.size(), 1u);
    EXPECT_EQ(*info.m_Persons.begin(), &known);
    EXPECT_TRUE(info.GetPendingPersonIds().empty());
}

TEST(BattleInfoTest, NewAndFilledDescriptionsRoundTrip)
{
    CBattleInfo fresh;
    const Bytes freshBytes = Write(fresh);
    CBattleInfo read;
    ASSERT_TRUE(TEST_CheckedRead(freshBytes, [&](CFile& f) { return read.Read(f, true); }));
    EXPECT_EQ(read.m_nTerrainId, -1);
    EXPECT_EQ(read.m_nWeather, -1);
    EXPECT_EQ(read.m_nRandomSeed, 1);
    EXPECT_EQ(read.m_nValue7, 1);
    EXPECT_EQ(read.m_Sides[3].m_nGeneralIDs[24], -1);

    CBattleInfo filled;
    Fill(filled);
    const Bytes bytes = Write(filled);
    // Values 9 and 10 are stored swapped, right after value 5.
    const size_t nValuesAt = 4 + filled.m_strBattlefieldName.size() + 1 + 5 * 4;
    // With "Hills" the values start at 4 + 5 + 1 + 20 = 30: version word, name, its zero and five
    // ints. The test therefore compares bytes 30 to 45.
    EXPECT_EQ(Bytes(bytes.begin() + long(nValuesAt), bytes.begin() + long(nValuesAt) + 16),
              Bytes(CFormationBytes().Ints({8, 10, 9, 11})));
    unsigned nPosition = 0;
    // Reads into the object that already holds the fresh description, so this also checks that a
    // second read replaces the earlier values.
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f, true); }, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(read.m_nVersion, 6);
    EXPECT_EQ(read.m_nValues8To11[1], 9);
    EXPECT_EQ(read.m_nValues8To11[2], 10);
    EXPECT_EQ(read.m_Sides[1].m_nGeneralIDs[0], 42);
    EXPECT_EQ(Write(read), bytes);

    const int nSize = filled.GetSerializedSize();
    ASSERT_EQ(size_t(nSize), bytes.size());
    std::vector<uint8_t> block(bytes.size());
    ASSERT_TRUE(filled.WriteToBuffer(block.data(), nSize));
    EXPECT_EQ(block, bytes);
    // A buffer one byte short must be refused, not filled as far as it goes.
    EXPECT_FALSE(filled.WriteToBuffer(block.data(), nSize - 1));
    CBattleInfo fromBlock;
    ASSERT_TRUE(fromBlock.ReadFromBuffer(block.data(), nSize));
    EXPECT_EQ(Write(fromBlock), bytes);
}

TEST(BattleInfoTest, OlderVersionsAndWhatTravelsOnlyInMemory)
{
    CBattleInfo filled;
    Fill(filled);
    const Bytes v6 = Write(filled);
    // Version 5 lacks value 12, version 4 also the maps.
    struct SCase {
        int nVersion;
        size_t nCut;
        int nMapCount;
    };
    // The cut works because these fields end the record: value 12 takes the last 4 bytes, and the
    // two maps of 16 bytes each stand before it. Version 4 thus loses 36 bytes.
    const SCase cases[] = {{5, 4, 1}, {4, 4 + 2 * 16, 0}};
    for (const SCase& c : cases) {
        Bytes bytes(v6.begin(), v6.end() - long(c.nCut));
        bytes[0] = uint8_t(c.nVersion);
        CBattleInfo read;
        // The two missing parts behave differently. Value 12 keeps its 99, but a version 4 read
        // empties map A. In version 5 the count of 1 shows that the stored key 3 replaced key 1
        // and was not added to it.
        read.m_nValue12 = 99;
        read.m_MapA.Set(1, 1);
        unsigned nPosition = 0;
        ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }, &nPosition)) << c.nVersion;
        EXPECT_EQ(nPosition, bytes.size());
        EXPECT_EQ(read.m_nValue12, 99);
        EXPECT_EQ(read.m_MapA.GetCount(), c.nMapCount);
        EXPECT_EQ(read.m_nRandomSeed, 4711);
        EXPECT_FALSE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f, true); })) << "peers send version 6";
    }

    // Merely an address to compare. It does not point to campaign data, so nothing in this test
    // may follow it.
    CCampaignData* pCampaign = reinterpret_cast<CCampaignData*>(&filled);
    std::strcpy(filled.m_szReplayName, "replay.rpl");
    filled.m_bRecordReplay = filled.m_bPlayReplay = filled.m_bReplayLoop = true;
    filled.m_pCampaign = pCampaign;
    filled.m_nValue13 = 13;
    filled.m_Players.m_bIsHost = true;
    filled.m_Players.m_ClosedSlots.push_back(2);
    CBattleInfo read;
    // Write leaves out the replay settings, the campaign pointer, value 13 and the host flag, so
    // the reader ends with their defaults. SetEqualTo below must carry all of them.
    ASSERT_TRUE(TEST_CheckedRead(Write(filled), [&](CFile& f) { return read.Read(f); }));
    EXPECT_STREQ(read.m_szReplayName, "");
    EXPECT_FALSE(read.m_bRecordReplay || read.m_bPlayReplay || read.m_bReplayLoop || read.m_Players.m_bIsHost);
    EXPECT_EQ(read.m_pCampaign, nullptr);
    EXPECT_EQ(read.m_nValue13, 0);
    CBattleInfo copy;
    copy.SetEqualTo(filled);
    EXPECT_STREQ(copy.m_szReplayName, "replay.rpl");
    EXPECT_TRUE(copy.m_bRecordReplay && copy.m_bPlayReplay && copy.m_bReplayLoop && copy.m_Players.m_bIsHost);
    EXPECT_EQ(copy.m_Players.m_ClosedSlots.size(), 1u);
    EXPECT_EQ(copy.m_pCampaign, pCampaign);
    EXPECT_EQ(copy.m_nValue13, 13);
    EXPECT_EQ(copy.m_nVersion, 0);
    EXPECT_EQ(Write(copy), Write(filled));
}

TEST(BattleInfoTest, RefusedDescriptionsLeaveTheHeldOneAsItWas)
{
    CBattleInfo filled;
    Fill(filled);
    const Bytes good = Write(filled);
    CBattleInfo held;
    // A value that differs from both the default and the 23 in the refused records, so that a read
    // which changed the held description before failing would show in heldBytes.
    held.m_nTerrainId = 77;
    const Bytes heldBytes = Write(held);
    struct SCase {
        const char* pszWhat;
        Bytes bytes;
    };
    Bytes badVersion = good;
    badVersion[0] = 3;
    Bytes badSide = good;
    // The first side's version word follows the eight values.
    badSide[4 + 6 + 5 * 4 + 16] = 1;
    // The name cases skip the first 10 bytes of the good record, its version word and "Hills" with
    // the zero, and append the rest unchanged. Only the name can then cause the refusal.
    const SCase cases[] = {
        {"version 3", badVersion},
        {"side of version 1", badSide},
        {"path in the name", CFormationBytes().Int(6).Text("../../etc/x").Append(Bytes(good.begin() + 10, good.end()))},
        {"separator in the name", CFormationBytes().Int(6).Text("a/b").Append(Bytes(good.begin() + 10, good.end()))},
        {"name without its zero", CFormationBytes().Int(6).Raw(std::string(300, 'n'))},
    };
    for (const SCase& c : cases) {
        EXPECT_FALSE(TEST_CheckedRead(c.bytes, [&](CFile& f) { return held.Read(f); })) << c.pszWhat;
        EXPECT_EQ(held.m_nVersion, 0);
        EXPECT_EQ(Write(held), heldBytes) << c.pszWhat;
    }
    ExpectEveryPrefixFails(good, [&](CFile& f) { return held.Read(f); });
    EXPECT_EQ(Write(held), heldBytes);
    EXPECT_FALSE(held.ReadFromBuffer(nullptr, 10));
    EXPECT_FALSE(held.ReadFromBuffer(good.data(), 0));
}

TEST(BattleInfoTest, MutatedPeerBlocksNeverBreakTheReader)
{
    CBattleInfo filled;
    Fill(filled);
    const int nSize = filled.GetSerializedSize();
    std::vector<uint8_t> good(static_cast<size_t>(nSize));
    ASSERT_TRUE(filled.WriteToBuffer(good.data(), nSize));
    // A fixed seed gives the same 4000 blocks on each run, so a failure can be repeated.
    CRandStream stream(99, 3);
    auto draw = [&stream](int nLo, int nHi) { return nLo + stream.Next() % (nHi - nLo + 1); };
    int nAccepted = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<uint8_t> block = good;
        const int nChanges = 1 + draw(0, 3);
        for (int k = 0; k < nChanges; ++k)
            block[size_t(draw(0, nSize - 1))] = uint8_t(draw(0, 255));
        // About one block in eight is passed with a random shorter length, to reach the ends of
        // data as well as bad values. The vector keeps its full size; only the stated length
        // shrinks.
        const int nLength = draw(0, 7) == 0 ? draw(1, nSize) : nSize;
        CBattleInfo read;
        nAccepted += read.ReadFromBuffer(block.data(), nLength) ? 1 : 0;
    }
    // Both bounds guard the test itself. With no block accepted the changes would never get past
    // the early checks, and with all accepted they would not reach any check.
    EXPECT_GT(nAccepted, 0);
    EXPECT_LT(nAccepted, 4000);
}

TEST(BattleInfoTest, PlayersAreCopiedUnderTheSourcesLock)
{
    CBattleInfo source, copy;
    std::atomic<bool> bCopied = false;
    // Taken before the copier starts, so the copy cannot get ahead of it. The main thread plays
    // the part of the network thread here.
    std::unique_lock<std::recursive_mutex> networkThread(source.m_Players.GetLock());
    std::thread copier([&] {
        copy.SetEqualTo(source);
        bCopied = true;
    });
    source.m_Players.m_ClosedSlots.push_back(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause gives a copy without locking time to finish and be noticed. A slow start of the
    // copier cannot make this check fail, as the flag is then still false.
    EXPECT_FALSE(bCopied) << "the copy must wait for the source's lock";
    source.m_Players.m_ClosedSlots.push_back(3);
    // Must come before join, or both threads would wait for each other. The two slots found
    // afterwards show that the copy was made after the second push.
    networkThread.unlock();
    copier.join();
    EXPECT_EQ(copy.m_Players.m_ClosedSlots.size(), 2u);
}
