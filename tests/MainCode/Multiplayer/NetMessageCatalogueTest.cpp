// Tests of the network message check: a table of messages, each accepted with its count, dropped
// as another mode's, or refused with its reason.
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Multiplayer/MultiBttlFrameData.h"
#include "MainCode/Multiplayer/MultiplayerRecordBytes.h"

#include "System/File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes hand-made messages to NETMSG_Check and compares its result, count and reason with a
// table. Message puts the type byte in front of a payload, while Chat and FrameWithOrder build the
// messages that need a fixed size or the game's own writer. A case also names the mode, the
// sender's role and the sender's slot, because the same bytes can be accepted, dropped or refused
// depending on them. The last test cuts good messages at each length.
Bytes Message(uint8_t nType, const Bytes& payload = {})
{
    return CNetBytes().Byte(nType).Append(payload).Get();
}

// A chat message of nBytes with the text's units, then zero units.
Bytes Chat(size_t nBytes, const std::u16string& text)
{
    // The size counts one type byte and then two bytes per unit. So 403 holds 201 units, which is
    // 200 characters and the closing zero, 513 holds 256 units, and 103 holds 51.
    Bytes bytes(nBytes, 0);
    bytes[0] = NETMSG_CHAT;
    // Only the low byte of a unit is written, so the text must stay below code 256. The bound
    // keeps both bytes of a unit inside the message: at 103 bytes the last index is 50, and a text
    // of 51 characters leaves no room for a zero.
    for (size_t i = 0; i < text.size() && 2 * i + 2 < nBytes; ++i) bytes[1 + 2 * i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

// A frame record with one order for an army slot.
Bytes FrameWithOrder(int nArmy, int nSpacing)
{
    CMultiBttlFrameData frame;
    // The order below starts in this same frame, 8.
    frame.m_nFrameNumber = 8;
    frame.m_nTicksBetweenFrames = nSpacing;
    frame.m_Orders.InsertSorted(new COrderInformation(nArmy, 1, 8, new COrder(2, CPt2i(900, 900), 8, COrientation())));
    CFile file;
    file.OpenMemoryWrite();
    // The record's own writer makes the payload, so the check is held against the format the game
    // writes.
    EXPECT_TRUE(frame.Write(file));
    return Message(NETMSG_FRAME_DATA, file.GetMemory());
}

// One player for each slot: id 5 in slot 0 and id 6 in slot 1.
const Bytes TWO_PLAYERS = CNetBytes().Ints({1, 2}).Player(2, 5, 0, 1, 1, 0).Player(2, 6, 1, 2, 0, 1).Get();

struct Case {
    const char* pszName;
    Bytes message;
    ENetMode eMode;
    ENetRole eSender;
    // The sender's slot, or -1 for a player who has none yet.
    int nSlot;
    ENetCheck eResult;
    // What is counted depends on the type: players in a list, characters in a chat line, checksums
    // in a report, but the requested frame itself for type 9 and the acknowledged type for type
    // 10. It is 0 for each message that is not accepted.
    int nCount;
    // Empty unless the message is refused; messages of another mode carry no reason.
    std::string reason;
};

constexpr ENetMode L = ENetMode::Lobby;
constexpr ENetMode D = ENetMode::Deploy;
constexpr ENetMode B = ENetMode::Battle;
constexpr ENetRole H = ENetRole::Host;
constexpr ENetRole J = ENetRole::Joiner;
constexpr ENetCheck OK = ENetCheck::Accepted;
constexpr ENetCheck OTHER = ENetCheck::OtherMode;
constexpr ENetCheck NO = ENetCheck::Refused;

}  // namespace

TEST(NetMessageCatalogue, CatalogueNamesEveryTypeButFourteen)
{
    for (int nType = 0; nType < NETMSG_TYPE_COUNT; ++nType) {
        // The table is indexed by type, so an entry must stand at the position its own number
        // gives.
        EXPECT_EQ(NETMSG_CATALOGUE[nType].m_nType, nType);
        // A null name marks the one gap in the numbers, and the check refuses type 14 as unknown.
        EXPECT_EQ(NETMSG_CATALOGUE[nType].m_pszName == nullptr, nType == 14) << nType;
    }
    EXPECT_STREQ(NETMSG_CATALOGUE[NETMSG_FRAME_CHECKSUMS].m_pszName, "NETMSG_FRAME_CHECKSUMS");
    EXPECT_FALSE(NETMSG_CATALOGUE[NETMSG_FRAME_CHECKSUMS].m_bAcknowledged);
}

TEST(NetMessageCatalogue, CheckAcceptsDropsOrRefusesEachMessage)
{
    // First frame 10, count 2, then two entries of 8 bytes: 25 bytes in all, which agrees with 9 +
    // 8 x 2.
    const Bytes checksums = CNetBytes().Byte(NETMSG_FRAME_CHECKSUMS).Ints({10, 2, 111, 3, 222, 4}).Get();
    // Rows come in three groups: accepted, dropped as another mode's, refused. A refused row
    // should break one rule only, or the reason found may belong to another check.
    // FrameWithOrder(0, 0) appears twice: from the host it fails on its spacing, from the joiner
    // in slot 1 on its order for army 0. Spacing 0 alone is fine from a joiner, as an accepted row
    // shows. The frame request of 4 bytes is a type byte, a short and one more byte, one less than
    // type and integer need.
    const Case cases[] = {
        {"computer players from the host", Message(0, TWO_PLAYERS), L, H, 0, OK, 2, ""},
        {"human players from a joiner", Message(1, CNetBytes().Ints({1, 1}).Player(2, 6, 1, 2, 0, -1)), L, J, -1, OK, 1, ""},
        {"closed slot", Message(2, CNetBytes().Ints({1, 1, 1})), L, H, 0, OK, 1, ""},
        {"empty army", Message(3, CNetBytes().Ints({1, 0})), L, J, 1, OK, 0, ""},
        {"loaded", Message(6), B, J, 1, OK, 0, ""},
        {"frame request", Message(9, CNetBytes().Int(42)), B, J, 1, OK, 42, ""},
        {"ack of a chat line", Message(10, CNetBytes().Byte(13)), D, J, 1, OK, 13, ""},
        {"escape menu", Message(11, CNetBytes().Byte(1)), B, H, 0, OK, 1, ""},
        {"lobby chat", Chat(403, u"hi"), L, J, 1, OK, 2, ""},
        {"lobby chat of 200 characters", Chat(403, std::u16string(200, u'x')), L, J, 1, OK, 200, ""},
        {"battle chat", Chat(513, u"abc"), B, J, 1, OK, 3, ""},
        {"start", Message(12), L, H, 0, OK, 0, ""},
        {"checksums", checksums, B, J, 1, OK, 2, ""},
        {"joiner's frame for its army", FrameWithOrder(1, 0), B, J, 1, OK, 1, ""},
        {"host's merged frame", FrameWithOrder(0, 100), B, H, 0, OK, 1, ""},

        {"battle info in the lobby", Message(4, CNetBytes().Int(6)), L, H, 0, OTHER, 0, ""},
        {"players in battle", Message(0, TWO_PLAYERS), B, H, 0, OTHER, 0, ""},
        {"checksums in the lobby", checksums, L, H, 0, OTHER, 0, ""},

        {"empty message", {}, L, H, 0, NO, 0, "empty message"},
        {"type 14", Message(14), B, H, 0, NO, 0, "unknown type"},
        {"type 18", Message(18), B, H, 0, NO, 0, "unknown type"},
        {"computer players from a joiner", Message(0, TWO_PLAYERS), L, J, 1, NO, 0, "only the host sends it"},
        {"closed slots from a joiner", Message(2, CNetBytes().Ints({1, 0})), L, J, 1, NO, 0, "only the host sends it"},
        {"start from a joiner", Message(12), L, J, 1, NO, 0, "only the host sends it"},
        {"three players", Message(1, CNetBytes().Ints({1, 3}).Player(2, 1, 0, 1, 0, 0).Player(2, 2, 0, 2, 0, 1).Player(2, 3, 0, 3, 0, 1)), L, H, 0, NO, 0, "more than two players"},
        {"player list with a trailing byte", Message(1, CNetBytes().Append(TWO_PLAYERS).Byte(0)), L, H, 0, NO, 0, "bytes after the record"},
        {"player colour 18", Message(1, CNetBytes().Ints({1, 1}).Player(2, 6, 1, 18, 0, 1)), L, H, 0, NO, 0, "colour not -1..17"},
        {"player clan 10", Message(1, CNetBytes().Ints({1, 1}).Player(2, 6, 1, 2, 0, 1, 10)), L, H, 0, NO, 0, "clan not 9, 12 or 22"},
        {"three closed slots", Message(2, CNetBytes().Ints({1, 3, 0, 1, 0})), L, H, 0, NO, 0, "more than two closed slots"},
        {"closed slot 2", Message(2, CNetBytes().Ints({1, 1, 2})), L, H, 0, NO, 0, "closed slot not 0 or 1"},
        {"thirteen generals", Message(3, CNetBytes().Ints({1, 13})), L, J, 1, NO, 0, "person count not 0..12"},
        {"army from a player without a slot", Message(3, CNetBytes().Ints({1, 0})), L, J, -1, NO, 0, "sender has no slot"},
        {"player list without its record", Message(1), L, H, 0, NO, 0, "record missing"},
        {"loaded with a byte", Message(6, CNetBytes().Byte(0)), B, J, 1, NO, 0, "size not the type's"},
        {"frame request of 4 bytes", Message(9, CNetBytes().Short(1).Byte(0)), B, J, 1, NO, 0, "size not the type's"},
        {"negative frame request", Message(9, CNetBytes().Int(-1)), B, J, 1, NO, 0, "negative frame"},
        {"ack of frame data", Message(10, CNetBytes().Byte(8)), B, J, 1, NO, 0, "acknowledges a type never acknowledged"},
        {"ack of type 14", Message(10, CNetBytes().Byte(14)), B, J, 1, NO, 0, "acknowledges a type never acknowledged"},
        {"ack from a player without a slot", Message(10, CNetBytes().Byte(0)), L, J, -1, NO, 0, "sender has no slot"},
        {"ack of 3 bytes", Message(10, CNetBytes().Byte(0).Byte(0)), L, J, 1, NO, 0, "size not the type's"},
        {"escape menu 2", Message(11, CNetBytes().Byte(2)), B, H, 0, NO, 0, "escape-menu value not 0 or 1"},
        {"battle-sized chat in the lobby", Chat(513, u"hi"), L, J, 1, NO, 0, "chat line not of the mode's size"},
        {"deploy chat without its zero", Chat(103, std::u16string(51, u'x')), D, J, 1, NO, 0, "chat line without its zero"},
        {"no checksums", CNetBytes().Byte(17).Ints({10, 0}).Get(), B, J, 1, NO, 0, "checksum count not 1..16"},
        {"17 checksums", CNetBytes().Byte(17).Ints({10, 17}).Zeros(8 * 17).Get(), B, J, 1, NO, 0, "checksum count not 1..16"},
        {"checksums cut", CNetBytes().Byte(17).Ints({10, 2, 1, 2, 3}).Get(), B, J, 1, NO, 0, "size not 9 + 8 x count"},
        {"checksums of a negative frame", CNetBytes().Byte(17).Ints({-1, 1, 1, 2}).Get(), B, J, 1, NO, 0, "negative first frame"},
        {"merged frame of spacing 0", FrameWithOrder(0, 0), B, H, 0, NO, 0, "merged spacing not 1..1000 ticks"},
        {"joiner's frame for the other army", FrameWithOrder(0, 0), B, J, 1, NO, 0, "orders do not read"},
        {"sender slot 2", Message(6), B, J, 2, NO, 0, "sender slot not -1..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The last argument repeats the sender's slot, with 0 in place of -1. A joiner in slot 1
        // therefore passes 1, and an order for army 0 does not read.
        const SNetMsgCheck check = NETMSG_Check(c.message.data(), c.message.size(), c.eMode, c.eSender, c.nSlot,
                                                c.nSlot < 0 ? 0 : c.nSlot);
        EXPECT_EQ(check.m_eResult, c.eResult);
        EXPECT_EQ(check.m_nCount, c.nCount);
        // The reason may be null, and a std::string must not be built from a null pointer.
        EXPECT_EQ(std::string(check.m_pszReason ? check.m_pszReason : ""), c.reason);
    }
}

TEST(NetMessageCatalogue, EveryCutOfAGoodMessageIsRefused)
{
    for (const Bytes& good : {Message(0, TWO_PLAYERS), FrameWithOrder(1, 100)}) {
        // The two messages belong to different modes, and in the wrong one they would be dropped
        // as another mode's instead of refused.
        const ENetMode eMode = good[0] == NETMSG_FRAME_DATA ? B : L;
        // The whole message must pass first, otherwise the refusals of its cuts could have some
        // other cause.
        ASSERT_EQ(NETMSG_Check(good.data(), good.size(), eMode, H, 0, 1).m_eResult, OK);
        // Only the size shrinks while the buffer stays whole, so a check that read beyond n would
        // find valid data and wrongly accept the cut.
        for (size_t n = 0; n < good.size(); ++n)
            EXPECT_EQ(NETMSG_Check(good.data(), n, eMode, H, 0, 1).m_eResult, NO) << n;
    }
}
