// CNetAddress: an IPv4 address and UDP port of the network session.
#include "Platform/NetAddress.h"

#include <arpa/inet.h>
#include <netdb.h>


// Builds, parses, compares and prints pairs of IPv4 host and port. The host stays in network byte
// order, so it passes to and from socket structures unconverted, while the port is kept as given.
// The text setters change the host alone, and only after parsing or look-up has succeeded; the
// wide-character forms narrow their text first and then use the plain one.
CNetAddress CNetAddress::Broadcast(uint16_t nPort)
{
    return CNetAddress(htonl(INADDR_BROADCAST), nPort);
}

CNetAddress CNetAddress::Loopback(uint16_t nPort)
{
    return CNetAddress(htonl(INADDR_LOOPBACK), nPort);
}

bool CNetAddress::SetHostText(const char* pszText)
{
    if (pszText == nullptr) return false;
    // inet_pton takes exactly four decimal parts of at most three digits, each below 256.
    in_addr address{};
    if (inet_pton(AF_INET, pszText, &address) != 1) return false;
    m_nHost = address.s_addr;
    return true;
}

bool CNetAddress::SetHostText(const char16_t* pszText)
{
    if (pszText == nullptr) return false;
    std::string narrow;
    for (const char16_t* p = pszText; *p != 0; ++p) {
        // Only digits and points make an address; anything else (and any long text) is refused.
        if (*p > 0x7F || narrow.size() >= 15) return false;
        narrow.push_back(static_cast<char>(*p));
    }
    return SetHostText(narrow.c_str());
}

bool CNetAddress::IsBroadcast() const
{
    return m_nHost == htonl(INADDR_BROADCAST);
}

std::string CNetAddress::ToText() const
{
    char buffer[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = m_nHost;
    inet_ntop(AF_INET, &address, buffer, sizeof buffer);
    return std::string(buffer) + ":" + std::to_string(m_nPort);
}

bool CNetAddress::SetHostTextOrName(const std::u16string& text)
{
    constexpr size_t MAX_HOST_NAME = 253;
    if (text.empty() || text.size() > MAX_HOST_NAME) return false;
    std::string narrow;
    for (char16_t unit : text) {
        const bool bNameCharacter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                                    (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'.';
        if (!bNameCharacter) return false;
        narrow.push_back(static_cast<char>(unit));
    }
    // The dotted form is tried first, so a plain address needs no look-up, which can block the
    // caller.
    if (SetHostText(narrow.c_str())) return true;
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    if (getaddrinfo(narrow.c_str(), nullptr, &hints, &pResult) != 0 || pResult == nullptr) return false;
    const auto* pAddress = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr);
    m_nHost = pAddress->sin_addr.s_addr;
    // The result list belongs to this function, and the host has been copied out before it is
    // freed.
    freeaddrinfo(pResult);
    return true;
}
