// Tests of the network game's player records, player lists and session block: bytes, versions,
// cut and corrupted records, slot order and shared players.
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"
#include "MainCode/Multiplayer/MultiplayerRecordBytes.h"

#include "System/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Round-trips player lists through byte buffers and compares the bytes with records composed by
// hand. WriteList and ReadList wrap the list's own buffer methods, Player makes shared records,
// and Ids reduces a list to its player ids, so one comparison checks contents and order together.
// The refusal test starts from one good list and changes, extends or cuts it. The session block
// test relies on the same shared records to show that a copied block points at the same player
// objects.
Bytes WriteList(CMultiPlayerInfoPtrList& list)
{
    // The buffer has exactly the size the list announces, with no slack, so GetWriteSize and
    // WriteToBuffer must count the same bytes.
    Bytes bytes(static_cast<size_t>(list.GetWriteSize()));
    EXPECT_TRUE(list.WriteToBuffer(bytes.data(), static_cast<int>(bytes.size())));
    return bytes;
}

bool ReadList(CMultiPlayerInfoPtrList& list, const Bytes& bytes)
{
    return list.ReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

std::shared_ptr<CMultiPlayerInfo> Player(int nSlot, int nId)
{
    // Fields not set here keep the record's defaults, and the golden bytes depend on them: version
    // 2, team 0, colour -1, not ready, clan 12.
    auto pPlayer = std::make_shared<CMultiPlayerInfo>();
    pPlayer->m_nSlot = nSlot;
    pPlayer->m_nPlayerId = nId;
    return pPlayer;
}

std::vector<int> Ids(const CMultiPlayerInfoPtrList& list)
{
    std::vector<int> ids;
    for (const auto& pPlayer : list) ids.push_back(pPlayer->m_nPlayerId);
    return ids;
}

}  // namespace

TEST(MultiPlayerInfo, ListOfTwoWritesTheGoldenBytesAndReadsBackInTheOrderWritten)
{
    CMultiPlayerInfoPtrList list;
    auto pHost = Player(1, 0x101);
    pHost->m_nTeam = 1;
    pHost->m_nColour = 17;
    pHost->m_bReady = 1;
    pHost->m_nClan = 22;
    // Each player comes in through a list of its own, because InsertSorted on a single list would
    // move slot 0 ahead of the host in slot 1. Appending keeps slot 1 first, so the test can see
    // that neither writing nor reading sorts.
    list.AppendAll([&] {
        CMultiPlayerInfoPtrList l;
        l.InsertSorted(pHost);
        return l;
    }());
    list.AppendAll([&] {
        CMultiPlayerInfoPtrList l;
        l.InsertSorted(Player(0, -1));
        return l;
    }());
    // The head is the list version 1 and the count 2. Each player then gives version, id, team,
    // colour, ready, slot and clan.
    const Bytes expected = CNetBytes()
                               .Ints({1, 2})
                               .Player(2, 0x101, 1, 17, 1, 1, 22)
                               .Player(2, -1, 0, -1, 0, 0, 12)
                               .Get();
    const Bytes bytes = WriteList(list);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 8u + 2 * CMultiPlayerInfo::RECORD_BYTES);

    CMultiPlayerInfoPtrList read;
    ASSERT_TRUE(ReadList(read, bytes));
    EXPECT_EQ(Ids(read), (std::vector<int>{0x101, -1}));
    // Ids alone would miss a field lost in reading, so the list just read is written again and
    // must give the same bytes.
    EXPECT_EQ(WriteList(read), expected);
}

TEST(MultiPlayerInfo, VersionOneRecordReadsWithTheDefaultClan)
{
    // The record's own version decides its length: version 1 has RECORD_BYTES_V1 bytes, and the
    // player read from it is expected to have clan 12.
    const Bytes bytes = CNetBytes().Ints({1, 1}).Player(1, 7, 1, 3, 1, 0).Get();
    ASSERT_EQ(bytes.size(), 8u + CMultiPlayerInfo::RECORD_BYTES_V1);
    CMultiPlayerInfoPtrList read;
    ASSERT_TRUE(ReadList(read, bytes));
    const auto pPlayer = read.PopFront();
    // The version stays as it was read and is not raised to 2.
    EXPECT_EQ(pPlayer->m_nVersion, 1);
    EXPECT_EQ(pPlayer->m_nPlayerId, 7);
    EXPECT_EQ(pPlayer->m_nColour, 3);
    EXPECT_EQ(pPlayer->m_nClan, 12);
}

TEST(MultiPlayerInfo, BrokenListsAreRefusedAndAppendNothing)
{
    const Bytes good = CNetBytes().Ints({1, 1}).Player(2, 7, 1, 3, 1, 0).Get();
    struct Case {
        const char* pszName;
        Bytes bytes;
    };
    // Most rows change one value of the good list to the nearest forbidden one, such as colour 18
    // or -2 where -1 to 17 is allowed. The huge count, multiplied by the record size, would
    // overflow a 32-bit int.
    const Case cases[] = {
        {"list version 2", CNetBytes().Ints({2, 1}).Player(2, 7, 1, 3, 1, 0).Get()},
        {"player version 3", CNetBytes().Ints({1, 1}).Player(3, 7, 1, 3, 1, 0).Int(12).Get()},
        {"three players", CNetBytes().Ints({1, 3}).Player(2, 1, 0, 1, 0, 0).Player(2, 2, 0, 2, 0, 1).Player(2, 3, 0, 3, 0, 1).Get()},
        {"huge count", CNetBytes().Ints({1, 0x7fffffff}).Player(2, 7, 1, 3, 1, 0).Get()},
        {"negative count", CNetBytes().Ints({1, -1}).Get()},
        {"team 2", CNetBytes().Ints({1, 1}).Player(2, 7, 2, 3, 1, 0).Get()},
        {"colour 18", CNetBytes().Ints({1, 1}).Player(2, 7, 1, 18, 1, 0).Get()},
        {"colour -2", CNetBytes().Ints({1, 1}).Player(2, 7, 1, -2, 1, 0).Get()},
        {"ready 2", CNetBytes().Ints({1, 1}).Player(2, 7, 1, 3, 2, 0).Get()},
        {"slot 2", CNetBytes().Ints({1, 1}).Player(2, 7, 1, 3, 1, 2).Get()},
        {"clan 13", CNetBytes().Ints({1, 1}).Player(2, 7, 1, 3, 1, 0, 13).Get()},
        {"battle side 2", CNetBytes().Ints({1, 1}).Player(2, 7, 1, 3, 1, 0, 12, 2).Get()},
        {"trailing byte", CNetBytes().Append(good).Byte(0).Get()},
    };
    // Byte 0 is the low byte of the list version, so this turns version 1 into version 9.
    Bytes corrupted = good;
    corrupted[0] = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CMultiPlayerInfoPtrList list;
        EXPECT_FALSE(ReadList(list, c.bytes));
        // A refusal must not leave players behind that were read before the fault: in "trailing
        // byte" the player record itself is valid, yet the list stays empty.
        EXPECT_EQ(list.GetCount(), 0);
    }
    // Every length from 0 up to one byte short of the whole list; at 0 the vector is empty and its
    // data pointer may be null.
    for (size_t n = 0; n < good.size(); ++n) {
        CMultiPlayerInfoPtrList list;
        EXPECT_FALSE(ReadList(list, Bytes(good.begin(), good.begin() + static_cast<long>(n)))) << n;
        EXPECT_EQ(list.GetCount(), 0);
    }
    CMultiPlayerInfoPtrList list;
    EXPECT_FALSE(ReadList(list, corrupted));
}

TEST(MultiPlayerInfo, InsertSortedKeepsSlotOrderAndInsertionOrderWithinASlot)
{
    CMultiPlayerInfoPtrList list;
    list.InsertSorted(Player(1, 10));
    list.InsertSorted(Player(0, 20));
    list.InsertSorted(Player(1, 30));
    // Player 20 goes to the front because slot 0 precedes slot 1, and player 30 lands behind 10
    // because equal slots keep the order of insertion.
    EXPECT_EQ(Ids(list), (std::vector<int>{20, 10, 30}));
    EXPECT_EQ(list.PopFront()->m_nPlayerId, 20);
    CMultiPlayerInfoPtrList empty;
    // An empty list answers with null, so a caller must test the result before using it.
    EXPECT_EQ(empty.PopFront(), nullptr);
}

TEST(MultiPlayerInfoList, CopiesShareThePlayersWhichOutliveTheSourceBlock)
{
    auto pSource = std::make_unique<CMultiPlayerInfoList>();
    pSource->m_GameInfo.m_strBattlefieldName = "plain";
    pSource->m_GameInfo.m_nStartingMoney = 7000;
    pSource->m_strSessionName = std::u16string(60, u's');
    pSource->m_strPlayerName = u"Bob";
    pSource->m_bSessionEstablished = true;
    pSource->m_HostAddress = CNetAddress::Loopback(2351);
    pSource->m_ConnectedPlayers.InsertSorted(Player(1, 5));
    pSource->m_ConnectedPlayers.InsertSorted(Player(0, 6));
    pSource->m_ClosedSlots.push_back(1);
    // Slot 0 sorts first, so this is player 6. The address is kept to compare objects, not just
    // ids.
    const CMultiPlayerInfo* pFirst = pSource->m_ConnectedPlayers.begin()->get();

    CMultiPlayerInfoList copy;
    copy.SetEqualTo(*pSource);
    EXPECT_EQ(copy.m_strSessionName.size(), CMultiPlayerInfoList::MAX_SESSION_NAME);
    EXPECT_STREQ(copy.m_GameInfo.m_strBattlefieldName.GetBuffer(), "plain");
    EXPECT_EQ(copy.m_GameInfo.m_nStartingMoney, 7000);
    EXPECT_EQ(copy.m_HostAddress, CNetAddress::Loopback(2351));
    EXPECT_TRUE(copy.m_bSessionEstablished);
    // The same address means both blocks share the player, so a change made through one block
    // shows in the other.
    EXPECT_EQ(copy.m_ConnectedPlayers.begin()->get(), pFirst);

    // Reset drops the players but keeps the battlefield name in the game info.
    pSource->Reset();
    EXPECT_STREQ(pSource->m_GameInfo.m_strBattlefieldName.GetBuffer(), "plain");
    EXPECT_EQ(pSource->m_ConnectedPlayers.GetCount(), 0);
    // With the source gone, the copy's shared pointers alone keep the players alive.
    pSource.reset();
    EXPECT_EQ(Ids(copy.m_ConnectedPlayers), (std::vector<int>{6, 5}));
    EXPECT_EQ(copy.m_ClosedSlots.size(), 1u);
}
