// datatool netmsg: checks a network message file as a mode receives it from the host or the joiner
// (slot 1, army 1) and prints its type, size and count.
#include "Commands.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "Platform/NetMessages.h"

namespace {

// The words are compared with the names NETMSG_ModeName gives, so the catalogue decides what is
// accepted. When none matches, eMode keeps its value.
bool ModeFromText(const char* pszText, ENetMode& eMode)
{
    for (ENetMode e : {ENetMode::Lobby, ENetMode::Deploy, ENetMode::Battle})
        if (std::strcmp(pszText, NETMSG_ModeName(e)) == 0) {
            eMode = e;
            return true;
        }
    return false;
}

}  // namespace

int DATATOOL_NetMsg(int argc, char** argv)
{
    const char* pszUsage = "usage: datatool netmsg FILE lobby|deploy|battle host|joiner";
    if (argc != 3) return DATATOOL_Fail("%s", pszUsage);
    ENetMode eMode = ENetMode::Lobby;
    if (!ModeFromText(argv[1], eMode)) return DATATOOL_Fail("%s", pszUsage);
    ENetRole eRole = ENetRole::Host;
    // "host" leaves the default role as it is, "joiner" replaces it, and anything else is a usage
    // failure.
    if (std::strcmp(argv[2], "joiner") == 0) eRole = ENetRole::Joiner;
    else if (std::strcmp(argv[2], "host") != 0) return DATATOOL_Fail("%s", pszUsage);

    std::ifstream in(argv[0], std::ios::binary);
    if (!in) return DATATOOL_Fail("'%s' cannot be read", argv[0]);
    std::vector<uint8_t> bytes;
    char c = 0;
    // The length is tested before each byte is added, so a file of exactly NET_MAX_MESSAGE bytes
    // passes and one more byte fails. An overlong file is therefore never read to its end.
    while (in.get(c)) {
        if (bytes.size() >= NET_MAX_MESSAGE) return DATATOOL_Fail("'%s' is longer than a message (%zu bytes)", argv[0], NET_MAX_MESSAGE);
        bytes.push_back(static_cast<uint8_t>(c));
    }
    // An empty file also gets here, with a size of 0, and the verdict on it is left to the check.
    const SNetMsgCheck check = NETMSG_Check(bytes.data(), bytes.size(), eMode, eRole, 1, 1);
    // A type that belongs to another mode is reported apart from a refused one, which carries a
    // reason text.
    if (check.m_eResult == ENetCheck::OtherMode)
        return DATATOOL_Fail("'%s': type %d is not taken in the %s (dropped)", argv[0], check.m_nType, argv[1]);
    if (check.m_eResult == ENetCheck::Refused)
        return DATATOOL_Fail("'%s': type %d refused: %s", argv[0], check.m_nType, check.m_pszReason);
    std::printf("netmsg type=%d bytes=%zu count=%d\n", check.m_nType, bytes.size(), check.m_nCount);
    return 0;
}
