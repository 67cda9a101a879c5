// Tests of nation relation events: record versions, the list record and the creation rule.
#include "MainCode/Persons/NationRelationEvent.h"

#include <gtest/gtest.h>

#include "MainCode/Persons/NationRelationEventList.h"
#include "PersonFixture.h"

namespace {

// Checks how relation events are stored and when a declaration of war adds one. The helper builds
// a version 1 record of 15 four-byte integers: version, kind, two dates of three integers each,
// then seven more with the clan ids 9 and 2 among them. Tests damage this record by byte offset,
// so its order must stay as it is. The last test lets the clans of a small campaign declare war
// and counts the events kept.
Bytes Version1Event()
{
    return ByteBuilder().Int(1).Int(5).Int(1).Int(1550).Int(3).Int(1).Int(1551).Int(4).Int(70).Int(9).Int(2)
        .Int(71).Int(72).Int(73).Int(74);
}

} // namespace

TEST(NationRelationEventTest, VersionOneIs60BytesAndVersionTwo64)
{
    CNationRelationEvent event;
    unsigned nPosition = 0;
    Bytes v1 = Version1Event();
    // The extra byte shows that the read stops at the record's end: 15 integers of 4 bytes make
    // 60.
    v1.push_back(0xAB);
    ASSERT_TRUE(ReadFromBytes(event, v1, &nPosition));
    EXPECT_EQ(nPosition, 60u);
    EXPECT_EQ(event.m_nKind, 5);
    EXPECT_EQ(event.m_nNationId1, 9);
    EXPECT_EQ(event.m_nNationId2, 2);
    EXPECT_EQ(event.m_dateSecond.GetMonth(), 4);
    EXPECT_EQ(event.m_nReason, 0) << "version 1 holds no reason";
    event.m_nReason = 17;
    // Writing gives version 2 even for an event read as version 1; the reason adds 4 bytes, 60 + 4
    // = 64.
    const Bytes v2 = WriteToBytes(event);
    EXPECT_EQ(v2.size(), 64u);
    CNationRelationEvent read;
    ASSERT_TRUE(ReadFromBytes(read, v2));
    EXPECT_TRUE(read == event);
    EXPECT_EQ(read.m_nVersion, 2);
}

TEST(NationRelationEventTest, UnknownVersionsBrokenDatesAndCutRecordsFail)
{
    Bytes unknown = Version1Event();
    unknown[0] = 3;
    Bytes badDate = Version1Event();
    // Byte 8 begins the first date, after the event's version and kind (2 x 4 bytes).
    badDate[8] = 2;
    const Bytes full = Version1Event();
    // 30 bytes end inside the eighth integer (bytes 28 to 31), the month of the second date.
    const Bytes cut(full.begin(), full.begin() + 30);
    // The casts give the braced list a single element type, since &cut already points to const.
    for (const Bytes* pBytes : {static_cast<const Bytes*>(&unknown), static_cast<const Bytes*>(&badDate), &cut}) {
        CNationRelationEvent event;
        EXPECT_FALSE(ReadFromBytes(event, *pBytes));
    }
    // The list refuses the whole record rather than reading its events out of step.
    Bytes list = ByteBuilder().Int(1).Int(2);
    const Bytes good = Version1Event();
    // The broken event comes first, with a good one behind it; even so the list must stay empty.
    list.insert(list.end(), unknown.begin(), unknown.end());
    list.insert(list.end(), good.begin(), good.end());
    CNationRelationEventList events;
    CFile file;
    file.OpenMemory(list.data(), list.size());
    EXPECT_FALSE(events.Read(file));
    EXPECT_TRUE(events.empty());
}

TEST(NationRelationEventTest, ListRoundTripAndEmptyList)
{
    CNationRelationEventList events;
    CFile empty;
    empty.OpenMemoryWrite();
    events.Write(empty);
    EXPECT_EQ(empty.GetMemory(), Bytes(ByteBuilder().Int(1).Int(0)));
    events.AddDeclarationOfWar(4, 1, false, 3);
    CFile file;
    file.OpenMemoryWrite();
    events.Write(file);
    CNationRelationEventList read;
    CFile in;
    in.OpenMemory(file.GetMemory().data(), file.GetMemory().size());
    ASSERT_TRUE(read.Read(in));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(**read.begin() == **events.begin());
    read.Clear(true);
    events.Clear(true);
}

TEST(NationRelationEventTest, DeclarationsOfWarOnThePlayerAreKeptOncePerClan)
{
    CSmallCampaign campaign;
    CNation* pPlayer = campaign.AddNation(1);
    pPlayer->m_bComputerLed = false;
    CNation* pA = campaign.AddNation(2);
    CNation* pB = campaign.AddNation(3);
    pA->DeclareWar(pPlayer, 5);
    pA->DeclareWar(pPlayer, 6);
    EXPECT_EQ(campaign.m_Data.m_RelationEvents.size(), 1u) << "a second declaration by the same clan adds nothing";
    pB->DeclareWar(pPlayer, 36);
    EXPECT_EQ(campaign.m_Data.m_RelationEvents.size(), 1u) << "reason 36 adds no event";
    pB->DeclareWar(pA, 5);
    EXPECT_EQ(campaign.m_Data.m_RelationEvents.size(), 1u) << "a clan the computer leads is not told";
    // Peace comes first so that clan 3 can declare war afresh, this time with a reason that is
    // kept.
    pB->MakePeace(pPlayer, 0, nullptr, 1.0, 0.0);
    pB->DeclareWar(pPlayer, 5);
    ASSERT_EQ(campaign.m_Data.m_RelationEvents.size(), 2u);
    // The newer event stands second in the list; it names the declaring clan first and the clan
    // attacked second.
    const CNationRelationEvent& event = **std::next(campaign.m_Data.m_RelationEvents.begin());
    EXPECT_EQ(event.m_nKind, 5);
    EXPECT_EQ(event.m_nNationId1, 3);
    EXPECT_EQ(event.m_nNationId2, 1);
    EXPECT_EQ(event.m_nReason, 5);
    EXPECT_TRUE(pB->IsAtWarWith(pPlayer));
}
