// Tests of the network session's wire format and addresses: round trips, cut and corrupted packets.
#include "Platform/NetAddress.h"
#include "Platform/NetWire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Gives each field a value of its own, so that swapped or skipped fields show: the instance guid
// runs from A0 to AF, the application guid from 10 to 1F. Name and reserved data have their
// greatest allowed length, which tests the limits and fixes the offsets that the corruption test
// computes.
NetAppDesc SampleDesc()
{
    NetAppDesc desc;
    desc.m_dwFlags = NET_SESSION_MIGRATE_HOST;
    for (uint8_t i = 0; i < 16; ++i) {
        desc.m_guidInstance[i] = static_cast<uint8_t>(0xA0 + i);
        desc.m_guidApplication[i] = static_cast<uint8_t>(0x10 + i);
    }
    desc.m_dwMaxPlayers = 2;
    desc.m_dwCurrentPlayers = 1;
    // A character outside ASCII that takes one UTF-16 unit, so the name is exactly at the limit.
    desc.m_strSessionName = std::u16string(NET_MAX_SESSION_NAME_UNITS, u'\u00e9');
    desc.m_AppReservedData = Bytes(NET_MAX_APP_DATA, 0x5A);
    return desc;
}

// Builds a player entry with fixed data. For a join the id is passed as 0, since only m_Info is
// taken from the result.
NetWirePlayer Player(uint32_t nId, const char16_t* pszName, uint32_t dwFlags)
{
    NetWirePlayer player;
    player.m_nId = nId;
    player.m_Info.m_strName = pszName;
    player.m_Info.m_Data = {1, 2, 3};
    player.m_Info.m_dwPlayerFlags = dwFlags;
    return player;
}

// The ids agree with the list: player 2 is the receiver and player 1 the host. Cases that need a
// bad welcome start from this one and spoil a single thing.
NetWelcome SampleWelcome()
{
    NetWelcome welcome;
    welcome.m_nYourId = 2;
    welcome.m_nHostId = 1;
    welcome.m_Desc = SampleDesc();
    welcome.m_Players = {Player(1, u"Host", NET_PLAYER_HOST), Player(2, u"Joiner", 0)};
    return welcome;
}

// A decoder applied to bytes: true when it accepted them.
using Decoder = std::function<bool(const Bytes&, const char*&)>;

// Pairs a valid packet with the decoder for it, so that one loop can cut and lengthen every kind
// in the same way.
struct SPacketCase {
    const char* m_pszName;
    Bytes m_Encoded;
    Decoder m_Decode;
};

// Each decoder throws its output away and hands on the verdict and the reason. Data packets are
// not in the list: their payload takes up all bytes after the header, so an added byte would
// simply be more payload.
std::vector<SPacketCase> PacketCases()
{
    return {
        {"query", NET_EncodeEnumQuery({7, SampleDesc().m_guidApplication}),
         [](const Bytes& b, const char*& w) {
             NetEnumQuery q;
             return NET_DecodeEnumQuery(b.data(), b.size(), q, w);
         }},
        {"response", NET_EncodeEnumResponse({9, SampleDesc()}),
         [](const Bytes& b, const char*& w) {
             NetEnumResponse r;
             return NET_DecodeEnumResponse(b.data(), b.size(), r, w);
         }},
        {"join", NET_EncodeJoin({SampleDesc().m_guidApplication, Player(0, u"Joiner", 0).m_Info}),
         [](const Bytes& b, const char*& w) {
             NetJoin j;
             return NET_DecodeJoin(b.data(), b.size(), j, w);
         }},
        {"welcome", NET_EncodeWelcome(SampleWelcome()),
         [](const Bytes& b, const char*& w) {
             NetWelcome m;
             return NET_DecodeWelcome(b.data(), b.size(), m, w);
         }},
        {"refuse", NET_EncodeRefuse(NET_E_SESSIONFULL),
         [](const Bytes& b, const char*& w) {
             HRESULT hr;
             return NET_DecodeRefuse(b.data(), b.size(), hr, w);
         }},
        {"player added", NET_EncodePlayerAdded(Player(5, u"Third", 0)),
         [](const Bytes& b, const char*& w) {
             NetWirePlayer p;
             return NET_DecodePlayerAdded(b.data(), b.size(), p, w);
         }},
        {"player removed", NET_EncodePlayerRemoved(5),
         [](const Bytes& b, const char*& w) {
             uint32_t n;
             return NET_DecodePlayerRemoved(b.data(), b.size(), n, w);
         }},
    };
}

// Overwrites a 16-bit field with the low byte first: 60000 is 0xEA60 and is stored as 60 EA. Both
// nAt and nAt + 1 must lie inside the bytes.
void Put16(Bytes& bytes, size_t nAt, uint16_t nValue)
{
    bytes[nAt] = static_cast<uint8_t>(nValue);
    bytes[nAt + 1] = static_cast<uint8_t>(nValue >> 8);
}

}  // namespace

TEST(NetWire, EveryPacketReadsBackAsWritten)
{
    const NetEnumQuery query{7, SampleDesc().m_guidApplication};
    NetEnumQuery queryRead;
    const char* pszWhy = nullptr;
    Bytes bytes = NET_EncodeEnumQuery(query);
    // A query has a fixed size, as it holds no name or other part of variable length.
    EXPECT_EQ(bytes.size(), NET_ENUM_QUERY_SIZE);
    ASSERT_TRUE(NET_DecodeEnumQuery(bytes.data(), bytes.size(), queryRead, pszWhy));
    EXPECT_EQ(queryRead.m_nSerial, 7u);
    EXPECT_EQ(queryRead.m_guidApplication, query.m_guidApplication);

    NetEnumResponse response;
    bytes = NET_EncodeEnumResponse({9, SampleDesc()});
    ASSERT_TRUE(NET_DecodeEnumResponse(bytes.data(), bytes.size(), response, pszWhy));
    EXPECT_EQ(response.m_nSerial, 9u);
    EXPECT_EQ(response.m_Desc, SampleDesc());

    NetWelcome welcome;
    bytes = NET_EncodeWelcome(SampleWelcome());
    ASSERT_TRUE(NET_DecodeWelcome(bytes.data(), bytes.size(), welcome, pszWhy));
    EXPECT_EQ(welcome.m_nYourId, 2u);
    EXPECT_EQ(welcome.m_nHostId, 1u);
    EXPECT_EQ(welcome.m_Desc, SampleDesc());
    // An ASSERT, because the lines below index the list and must not run if it is shorter.
    ASSERT_EQ(welcome.m_Players.size(), 2u);
    EXPECT_EQ(welcome.m_Players[0].m_Info, SampleWelcome().m_Players[0].m_Info);
    EXPECT_EQ(welcome.m_Players[1].m_Info, SampleWelcome().m_Players[1].m_Info);

    NetJoin join;
    bytes = NET_EncodeJoin({query.m_guidApplication, Player(0, u"Joiner", 0).m_Info});
    ASSERT_TRUE(NET_DecodeJoin(bytes.data(), bytes.size(), join, pszWhy));
    EXPECT_EQ(join.m_Player, Player(0, u"Joiner", 0).m_Info);

    // Starts as S_OK so that a decoder that forgot to set it would be noticed.
    HRESULT hr = S_OK;
    bytes = NET_EncodeRefuse(NET_E_SESSIONFULL);
    ASSERT_TRUE(NET_DecodeRefuse(bytes.data(), bytes.size(), hr, pszWhy));
    EXPECT_EQ(hr, NET_E_SESSIONFULL);

    // A zero and a 255 among the bytes show that the payload is carried as raw data and does not
    // end at a zero.
    const Bytes payload = {10, 6, 0, 255};
    NetDataHeader header;
    bytes = NET_EncodeData({3, 4}, payload.data(), payload.size());
    ASSERT_TRUE(NET_DecodeDataHeader(bytes.data(), bytes.size(), header, pszWhy));
    EXPECT_EQ(header.m_nFrom, 3u);
    EXPECT_EQ(header.m_nTo, 4u);
    // The decoder reads the header alone; the payload is whatever follows it up to the end of the
    // packet.
    EXPECT_EQ(Bytes(bytes.begin() + NET_DATA_HEADER_SIZE, bytes.end()), payload);
}

TEST(NetWire, EveryCutPacketAndTrailingByteIsRefusedWithAReason)
{
    for (const SPacketCase& packet : PacketCases()) {
        // Tries every shorter length, from the empty packet to one byte missing, so each field is
        // cut at each of its bytes.
        for (size_t n = 0; n < packet.m_Encoded.size(); ++n) {
            const Bytes cut(packet.m_Encoded.begin(), packet.m_Encoded.begin() + n);
            // Reset for each cut, or a reason left from the one before would hide a refusal
            // without a reason.
            const char* pszWhy = nullptr;
            EXPECT_FALSE(packet.m_Decode(cut, pszWhy)) << packet.m_pszName << " cut to " << n;
            EXPECT_NE(pszWhy, nullptr) << packet.m_pszName << " cut to " << n;
        }
        Bytes longer = packet.m_Encoded;
        longer.push_back(0);
        const char* pszWhy = nullptr;
        EXPECT_FALSE(packet.m_Decode(longer, pszWhy)) << packet.m_pszName;
        // The untouched packet must still be accepted, which shows that the refusals above come
        // from the changed length.
        EXPECT_TRUE(packet.m_Decode(packet.m_Encoded, pszWhy)) << packet.m_pszName;
    }
}

TEST(NetWire, CorruptedFieldsAreRefused)
{
    // Offsets in a response: magic 5, kind 1, serial 4, flags 4, two guids 32, max 4, current 4,
    // then the session name's count.
    constexpr size_t RESPONSE_MAX_PLAYERS = 46;
    // 5 + 1 + 4 + 4 + 32 gives 46 for the maximum, and two fields of 4 bytes more give 54.
    constexpr size_t RESPONSE_NAME_COUNT = 54;
    // Past the name's 2-byte count and its units of 2 bytes each. This holds because SampleDesc
    // uses the full name length; a shorter sample name would move the offset.
    const size_t nDataCount = RESPONSE_NAME_COUNT + 2 + 2 * NET_MAX_SESSION_NAME_UNITS;
    // Offsets in a welcome: kind 1, two ids 8, then the description (44 bytes before its name).
    const size_t nWelcomePlayers = 9 + 44 + 2 + 2 * NET_MAX_SESSION_NAME_UNITS + 2 + NET_MAX_APP_DATA;

    // Each case makes its own bytes and names the decoder that has to refuse them.
    struct SCase {
        const char* m_pszName;
        std::function<Bytes()> m_fnMake;
        std::function<bool(const Bytes&, const char*&)> m_fnDecode;
    };
    const auto decodeResponse = [](const Bytes& b, const char*& w) {
        NetEnumResponse r;
        return NET_DecodeEnumResponse(b.data(), b.size(), r, w);
    };
    const auto decodeWelcome = [](const Bytes& b, const char*& w) {
        NetWelcome m;
        return NET_DecodeWelcome(b.data(), b.size(), m, w);
    };
    const SCase cases[] = {
        {"bad magic",
         [] {
             Bytes b = NET_EncodeEnumResponse({1, SampleDesc()});
             b[0] = 'X';
             return b;
         },
         decodeResponse},
        {"query sent as a response",
         [] { return NET_EncodeEnumQuery({1, {}}); }, decodeResponse},
        {"too many players",
         [&] {
             Bytes b = NET_EncodeEnumResponse({1, SampleDesc()});
             // Changes the lowest byte of the 4-byte field. The sample's value is 2, so the other
             // bytes are zero and the result is one above the limit.
             b[RESPONSE_MAX_PLAYERS] = NET_MAX_PLAYERS + 1;
             return b;
         },
         decodeResponse},
        {"session name longer than allowed",
         [&] {
             Bytes b = NET_EncodeEnumResponse({1, SampleDesc()});
             // The bytes after the name could supply the extra unit, so running out of data would
             // not stop this read; the limit itself has to be checked.
             Put16(b, RESPONSE_NAME_COUNT, NET_MAX_SESSION_NAME_UNITS + 1);
             return b;
         },
         decodeResponse},
        {"reserved data longer than allowed",
         [&] {
             Bytes b = NET_EncodeEnumResponse({1, SampleDesc()});
             Put16(b, nDataCount, 0xFFFF);
             return b;
         },
         decodeResponse},
        {"welcome with one player",
         [&] {
             Bytes b = NET_EncodeWelcome(SampleWelcome());
             // The offset is made of kind and ids (9), the description's fixed part (4 + 32 + 4 +
             // 4 = 44), then name and reserved data, each with a 2-byte count. The second player's
             // bytes stay in place.
             Put16(b, nWelcomePlayers, 1);
             return b;
         },
         decodeWelcome},
        {"welcome with 60000 players",
         [&] {
             Bytes b = NET_EncodeWelcome(SampleWelcome());
             Put16(b, nWelcomePlayers, 60000);
             return b;
         },
         decodeWelcome},
        {"player id 0",
         [] {
             NetWelcome welcome = SampleWelcome();
             // Goes through the encoder, which writes the id as given; refusing 0 is left to the
             // decoder.
             welcome.m_Players[1].m_nId = 0;
             return NET_EncodeWelcome(welcome);
         },
         decodeWelcome},
        {"unknown player flags",
         [] { return NET_EncodePlayerAdded(Player(4, u"x", 0)); },
         [](const Bytes& in, const char*& w) {
             Bytes b = in;
             // Kind takes 1 byte and the id 4, so the flags start at offset 5. The input is const,
             // so the change is made in a copy, here in the decoding step.
             b[5] = 0x80;
             NetWirePlayer p;
             return NET_DecodePlayerAdded(b.data(), b.size(), p, w);
         }},
        {"refusal with a success code",
         [] { return NET_EncodeRefuse(S_OK); },
         [](const Bytes& b, const char*& w) {
             HRESULT hr;
             return NET_DecodeRefuse(b.data(), b.size(), hr, w);
         }},
        {"data packet without data",
         [] { return NET_EncodeData({1, 2}, nullptr, 0); },
         [](const Bytes& b, const char*& w) {
             NetDataHeader h;
             return NET_DecodeDataHeader(b.data(), b.size(), h, w);
         }},
        {"query of the wrong size",
         [] {
             Bytes b = NET_EncodeEnumQuery({1, {}});
             b.resize(40);
             return b;
         },
         [](const Bytes& b, const char*& w) {
             NetEnumQuery q;
             return NET_DecodeEnumQuery(b.data(), b.size(), q, w);
         }},
    };
    for (const SCase& test : cases) {
        const char* pszWhy = nullptr;
        EXPECT_FALSE(test.m_fnDecode(test.m_fnMake(), pszWhy)) << test.m_pszName;
        EXPECT_NE(pszWhy, nullptr) << test.m_pszName;
    }
}

TEST(NetAddress, OnlyDottedIpv4TextsAreAddresses)
{
    struct SCase {
        const char16_t* m_pszText;
        bool m_bValid;
        const char* m_pszShown;
    };
    // The refused texts include a part over 255, a trailing space, a digit one that is not ASCII,
    // and a part whose many leading zeros still add up to 1.
    const SCase cases[] = {
        {u"127.0.0.1", true, "127.0.0.1:8080"},
        {u"192.168.10.200", true, "192.168.10.200:8080"},
        {u"255.255.255.255", true, "255.255.255.255:8080"},
        {u"", false, nullptr},
        {u"1.2.3", false, nullptr},
        {u"256.1.1.1", false, nullptr},
        {u"localhost", false, nullptr},
        {u"1.2.3.4.5", false, nullptr},
        {u"1.2.3.4 ", false, nullptr},
        {u"\u0661.2.3.4", false, nullptr},
        {u"0000000000000001.2.3.4", false, nullptr},
    };
    for (const SCase& test : cases) {
        // Starts from a known address because a refused text must leave both host and port as they
        // were. An accepted one replaces the host and keeps port 8080.
        CNetAddress address(0x01020304, 8080);
        EXPECT_EQ(address.SetHostText(test.m_pszText), test.m_bValid);
        // The expected text is null in the refused rows, so it may be read only when the row is
        // valid.
        if (test.m_bValid)
            EXPECT_EQ(address.ToText(), test.m_pszShown);
        else
            EXPECT_EQ(address, CNetAddress(0x01020304, 8080));
    }
    EXPECT_TRUE(CNetAddress::Broadcast(1).IsBroadcast());
    EXPECT_FALSE(CNetAddress::Loopback(1).IsBroadcast());
    EXPECT_EQ(CNetAddress::Loopback(8080).ToText(), "127.0.0.1:8080");
}
