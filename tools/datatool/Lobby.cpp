// datatool lobby: the lobby's tools, chosen by the word after "lobby" ("setup", "profile").
#include "Commands.h"
#include "Lobby.h"

#include <cstring>

static constexpr const char* LOBBY_USAGE = "usage: datatool lobby setup GAMEFOLDER BATTLEFIELD | profile FILE [SLOT]";

int RunLobby(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "setup") == 0) return RunLobbySetup(argc - 1, argv + 1);
    if (argc >= 1 && std::strcmp(argv[0], "profile") == 0) return RunLobbyProfile(argc - 1, argv + 1);
    if (argc == 0) return DATATOOL_Fail("no lobby tool given\ndatatool: %s", LOBBY_USAGE);
    return DATATOOL_Fail("unknown lobby tool '%s': setup, profile\ndatatool: %s", argv[0], LOBBY_USAGE);
}
