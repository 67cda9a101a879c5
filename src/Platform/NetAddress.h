// CNetAddress: an IPv4 address and UDP port of the network session.
#pragma once

#include <cstdint>
#include <string>

class CNetAddress {
public:
    CNetAddress() = default;
    // nHost in network byte order (as the socket layer keeps it).
    CNetAddress(uint32_t nHost, uint16_t nPort) : m_nHost(nHost), m_nPort(nPort) {}

    static CNetAddress Broadcast(uint16_t nPort);
    static CNetAddress Loopback(uint16_t nPort);

    // A dotted IPv4 address ("192.168.0.7"); names are not looked up. False for anything else, and
    // the address is left as it was.
    bool SetHostText(const char* pszText);
    bool SetHostText(const char16_t* pszText);
    // A dotted IPv4 address, or a host name looked up (its first IPv4 address). Names are at most
    // 253 characters of letters, digits, '-' and '.'; false for anything else or a failed look-up,
    // and the address is left as it was.
    bool SetHostTextOrName(const std::u16string& text);
    void SetPort(uint16_t nPort) { m_nPort = nPort; }

    uint32_t GetHost() const { return m_nHost; }
    uint16_t GetPort() const { return m_nPort; }
    bool IsBroadcast() const;
    // "a.b.c.d:port".
    std::string ToText() const;

    bool operator==(const CNetAddress&) const = default;

private:
    uint32_t m_nHost = 0;
    uint16_t m_nPort = 0;
};
