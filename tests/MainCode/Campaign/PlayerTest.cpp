// The player record: its stored form in both versions, names from the other machine that are too
// long, broken records, and the questions whether a player is human and at this machine.
#include "MainCode/Campaign/Player.h"
#include "MainCode/Campaign/PlayerList.h"

#include <gtest/gtest.h>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "System/File.h"

namespace {

// Builds the expected record by hand, without calling CPlayer::Write, so that a matching mistake
// in Write and Read cannot hide. The class passes itself to the builder template so that chained
// calls keep returning CPlayerBytes.
class CPlayerBytes : public TByteBuilder<CPlayerBytes> {
public:
    // Version, first id, kind, player id and the relations block.
    CPlayerBytes& Head(int32_t nVersion) { return Ints({nVersion, 2, 0, 7, 1, 3, 1, 3}); }
    CPlayerBytes& Name(const std::u16string& name)
    {
        for (char16_t c : name) Short(static_cast<int16_t>(c));
        return Short(0);
    }
};

Bytes Write(const CPlayer& player)
{
    CFile file;
    file.OpenMemoryWrite();
    EXPECT_TRUE(player.Write(file));
    return file.GetMemory();
}

// Gives a player the same values that CPlayerBytes::Head spells out: even sides are allies (1) and
// odd sides enemies (3), which yields the block 1, 3, 1, 3. A change here needs the same change in
// Head.
CPlayer Filled(const std::u16string& name)
{
    CPlayer player;
    player.m_nSideIndex = 2;
    player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
    player.m_nPlayerId = 7;
    for (int nSide = 0; nSide < CPlayer::SIDE_COUNT; ++nSide)
        player.SetRelation(nSide, nSide % 2 ? CPlayer::RELATION_ENEMY : CPlayer::RELATION_ALLY);
    player.SetName(name);
    return player;
}

// Leaves m_nVersion out, because reading, copying and resetting treat it differently from the
// other fields; tests that care check it themselves.
void ExpectSame(const CPlayer& player, const CPlayer& expected)
{
    EXPECT_EQ(player.m_nSideIndex, expected.m_nSideIndex);
    EXPECT_EQ(player.m_nControllerKind, expected.m_nControllerKind);
    EXPECT_EQ(player.m_nPlayerId, expected.m_nPlayerId);
    for (int nSide = 0; nSide < CPlayer::SIDE_COUNT; ++nSide)
        EXPECT_EQ(player.GetRelation(nSide), expected.GetRelation(nSide)) << nSide;
    EXPECT_EQ(player.GetName(), expected.GetName());
}

} // namespace

// The record holds eight ints and a name of 16-bit characters closed by a zero: 32 + 11 x 2 + 2 =
// 56 bytes for this name.
TEST(PlayerTest, WritesVersionTwoFieldByFieldAndReadsItBack)
{
    const CPlayer original = Filled(u"Elevenchars");
    const Bytes bytes = Write(original);
    EXPECT_EQ(bytes, Bytes(CPlayerBytes().Head(2).Name(u"Elevenchars")));
    EXPECT_EQ(original.m_nVersion, 2);
    CPlayer read;
    unsigned nPosition = 0;
    ASSERT_TRUE(TEST_CheckedRead(bytes, [&](CFile& f) { return read.Read(f); }, &nPosition));
    EXPECT_EQ(nPosition, bytes.size());
    EXPECT_EQ(read.m_nVersion, 2);
    ExpectSame(read, original);
}

TEST(PlayerTest, VersionOneKeepsTheNameAndBadRecordsChangeNothingButTheVersion)
{
    const Bytes good = CPlayerBytes().Head(2).Name(u"Kei");
    struct Case {
        const char* pszWhat;
        Bytes bytes;
        bool bOk;
        int nVersion;
    };
    // A version 1 record ends after the relations, so the name the player had before stays. Twelve
    // characters are one above the limit, and the record is refused instead of being cut to fit.
    // The cut at 20 bytes leaves five ints, which ends the data after the first of four relations.
    const Case cases[] = {
        {"version 1, no name", CPlayerBytes().Head(1), true, 1},
        {"unknown version 3", CPlayerBytes().Head(3).Name(u"Kei"), false, 0},
        {"version 0", CPlayerBytes().Head(0), false, 0},
        {"name of 12 characters", CPlayerBytes().Head(2).Name(u"Twelve chars"), false, 0},
        {"name without its zero", CPlayerBytes().Head(2).Short('K').Short('e'), false, 0},
        {"cut in the block", Bytes(good.begin(), good.begin() + 20), false, 0},
        {"version only", CPlayerBytes().Int(2), false, 0},
        {"empty", Bytes(), false, 0},
    };
    CPlayer before;
    before.SetName(u"Before");
    for (const Case& c : cases) {
        CPlayer player = before;
        // A value that no record here carries, so the 0 of a failed read and the 1 of an old
        // record must both come from Read.
        player.m_nVersion = 9;
        EXPECT_EQ(TEST_CheckedRead(c.bytes, [&](CFile& f) { return player.Read(f); }), c.bOk) << c.pszWhat;
        EXPECT_EQ(player.m_nVersion, c.nVersion) << c.pszWhat;
        ExpectSame(player, c.bOk ? Filled(u"Before") : before);
    }
}

// Tries each length from 0 to one byte short of the whole. Read has to gather the fields before
// storing them, or a late cut would leave the player half changed.
TEST(PlayerTest, EveryCutOfAStoredPlayerFailsWithoutTouchingIt)
{
    const Bytes bytes = Write(Filled(u"Elevenchars"));
    const CPlayer before = Filled(u"Old");
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        CPlayer player = before;
        EXPECT_FALSE(TEST_CheckedRead(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(nCut)),
                                      [&](CFile& f) { return player.Read(f); }))
            << nCut;
        ExpectSame(player, before);
    }
}

// The two questions are independent: a player is human by kind 0 alone, and local by a matching id
// alone. So a computer player with this machine's id is local without being human.
TEST(PlayerTest, HumanAndLocalFollowTheKindAndThisMachinesPlayerId)
{
    struct Case {
        int nKind;
        int nPlayerId;
        int nLocalId;
        bool bHuman;
        bool bLocal;
    };
    const Case cases[] = {
        {-1, -1, 1, false, false}, // reset
        {0, 1, 1, true, true},     // the player at this machine
        {0, 2, 1, true, false},    // a remote player
        {0, 2, 2, true, true},     // after a network set-up made this machine player 2
        {1, 1, 1, false, true},    // the computer, led from here
        {5, 3, 1, false, false},
    };
    EXPECT_EQ(PLAYER_GetLocalPlayerId(), 1);
    for (const Case& c : cases) {
        // The local id is shared by the whole program, so the test puts 1 back at its end;
        // otherwise later tests would run as another player.
        PLAYER_SetLocalPlayerId(c.nLocalId);
        CPlayer player;
        // In the first case -1 means that the constructor's values stay, which must be neither
        // human nor local.
        if (c.nKind != -1) player.m_nControllerKind = c.nKind;
        if (c.nPlayerId != -1) player.m_nPlayerId = c.nPlayerId;
        EXPECT_EQ(player.IsHuman(), c.bHuman) << c.nKind;
        EXPECT_EQ(player.IsLocalPlayer(), c.bLocal) << c.nPlayerId << " at " << c.nLocalId;
    }
    PLAYER_SetLocalPlayerId(1);
}

TEST(PlayerTest, CopiesTakeEverythingButTheVersionAndResetsKeepIt)
{
    CPlayer source = Filled(u"Elevenchars");
    source.m_nVersion = 1;
    CPlayer copy;
    copy.m_nVersion = 2;
    copy.Copy(source);
    ExpectSame(copy, source);
    EXPECT_EQ(copy.GetName().size(), CPlayer::MAX_NAME);
    EXPECT_EQ(copy.m_nVersion, 2);

    CPlayerList list;
    *list.GetAt(3) = source;
    CPlayerList other;
    other.Copy(list);
    ExpectSame(*other.GetAt(3), source);
    ExpectSame(*other.GetAt(0), CPlayer());
    // The list has four slots, 0 to 3; an index past them gives null.
    EXPECT_EQ(other.GetAt(4), nullptr);

    other.GetAt(3)->m_nVersion = 2;
    other.Reset();
    ExpectSame(*other.GetAt(3), CPlayer());
    EXPECT_EQ(other.GetAt(3)->m_nVersion, 2);
}
