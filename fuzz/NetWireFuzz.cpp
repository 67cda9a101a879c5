// Fuzz target: the network session's wire decoders (host search and answer datagrams, join, welcome, refusal,
// player added and removed, the data header), each given the same bytes. Whatever one takes, written again it
// reads back and writes the same bytes.
#include "FuzzInput.h"
#include "Platform/NetWire.h"

#include <algorithm>

namespace {

// Decodes with fnDecode; what it takes is encoded, decoded again and encoded again: the two encodings match.
template <typename T, typename FDecode, typename FEncode>
void NetWireRoundTrip(const uint8_t* pData, size_t nSize, FDecode fnDecode, FEncode fnEncode)
{
    T value{};
    const char* pszWhy = nullptr;
    if (!fnDecode(pData, nSize, value, pszWhy)) {
        if (pszWhy == nullptr) __builtin_trap();
        return;
    }
    const std::vector<uint8_t> first = fnEncode(value);
    T again{};
    if (!fnDecode(first.data(), first.size(), again, pszWhy) || fnEncode(again) != first) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzInput::QuietLog();
    NET_IsEnumDatagram(pData, nSize);
    NetWireRoundTrip<NetEnumQuery>(pData, nSize, NET_DecodeEnumQuery, NET_EncodeEnumQuery);
    NetWireRoundTrip<NetEnumResponse>(pData, nSize, NET_DecodeEnumResponse, NET_EncodeEnumResponse);
    NetWireRoundTrip<NetJoin>(pData, nSize, NET_DecodeJoin, NET_EncodeJoin);
    NetWireRoundTrip<NetWelcome>(pData, nSize, NET_DecodeWelcome, NET_EncodeWelcome);
    NetWireRoundTrip<HRESULT>(pData, nSize, NET_DecodeRefuse, NET_EncodeRefuse);
    NetWireRoundTrip<NetWirePlayer>(pData, nSize, NET_DecodePlayerAdded, NET_EncodePlayerAdded);
    NetWireRoundTrip<uint32_t>(pData, nSize, NET_DecodePlayerRemoved, NET_EncodePlayerRemoved);
    NetDataHeader header;
    const char* pszWhy = nullptr;
    if (NET_DecodeDataHeader(pData, nSize, header, pszWhy)) {
        // A header taken has application bytes after it, which encode again to the same packet.
        if (nSize <= NET_DATA_HEADER_SIZE) __builtin_trap();
        const std::vector<uint8_t> again = NET_EncodeData(header, pData + NET_DATA_HEADER_SIZE, nSize - NET_DATA_HEADER_SIZE);
        if (again.size() != nSize || !std::equal(again.begin(), again.end(), pData)) __builtin_trap();
    } else if (pszWhy == nullptr) {
        __builtin_trap();
    }
    return 0;
}
