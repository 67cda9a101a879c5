// Battle display look-ups: mini-map picture of a terrain, division sound id.
#include "MainCode/Shell/BattleDisplay.h"

#include "MainCode/Shell/GamePaths.h"
#include "System/File.h"
#include "System/Log.h"

void GAME_GetMinimapFileName(const char* pszTerrainName, std::string& fileName)
{
    const std::string name = pszTerrainName ? pszTerrainName : "";
    fileName = "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp";
    // A battlefield's name (a network host's choice) is a file name, never a path.
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "The battlefield name \"%s\" is not a file name; the default mini-map is used\n",
                  name.c_str());
        return;
    }
    const std::string candidate = "Images\\bttl\\mapdata\\" + name + "Minimap.bmp";
    CFile file;
    if (!name.empty() && GAME_CheckGamePath(candidate, "mini-map") && file.Open(candidate.c_str(), "rb"))
        fileName = candidate;
}

int GAME_GetDivisionSoundId() { return -1; }
