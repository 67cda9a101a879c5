// datatool lobby: the lobby's tools, chosen by the word after "lobby".
#include <cstring>

#include "Commands.h"

static constexpr const char* LOBBY_USAGE = "usage: datatool lobby profile FILE [SLOT]";

int DATATOOL_Lobby(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "profile") == 0) return RunLobbyProfile(argc - 1, argv + 1);
    if (argc == 0) return DATATOOL_Fail("no lobby tool given\ndatatool: %s", LOBBY_USAGE);
    return DATATOOL_Fail("unknown lobby tool '%s': profile\ndatatool: %s", argv[0], LOBBY_USAGE);
}
