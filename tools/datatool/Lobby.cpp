// datatool lobby: the lobby's tools, one word each ("setup"; "profile").
#include "Commands.h"
#include "Lobby.h"

#include <cstring>

int RunLobby(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "setup") == 0) return RunLobbySetup(argc - 1, argv + 1);
    return DATATOOL_Fail("usage: datatool lobby setup GAMEFOLDER BATTLEFIELD");
}
