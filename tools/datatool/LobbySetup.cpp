// datatool lobby setup: the battlefield of a network game loaded as the lobby's hand-over loads it,
// and where each side deploys and which way it faces.
#include "Commands.h"
#include "Lobby.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

int RunLobbySetup(int argc, char** argv)
{
    if (argc != 2) return DATATOOL_Fail("usage: datatool lobby setup GAMEFOLDER BATTLEFIELD");
    std::error_code error;
    std::filesystem::current_path(argv[0], error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", argv[0]);
    if (!CBattlefield::IsValidName(argv[1])) return DATATOOL_Fail("battlefield name '%s' is refused", argv[1]);
    CBattlefield field;
    if (!field.Init(argv[1])) return DATATOOL_Fail("battlefield '%s' does not load", argv[1]);
    const SLobbySideSetup setup = CDDModeMultiSetup::GetSideSetup(CDDModeMultiSetup::GetAttackDirection(field, argv[1]));
    std::printf("setup direction=%d side0=%d/%d side1=%d/%d\n", setup.m_nAttackDirection, setup.m_nDirection[0],
                setup.m_nFacing[0], setup.m_nDirection[1], setup.m_nFacing[1]);
    return 0;
}
