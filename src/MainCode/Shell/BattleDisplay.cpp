// Battle display look-ups: mini-map picture of a terrain, division sound id.
#include "MainCode/Shell/BattleDisplay.h"

#include "MainCode/Shell/GamePaths.h"
#include "System/File.h"

void GAME_GetMinimapFileName(const char* pszTerrainName, std::string& fileName)
{
    const std::string name = pszTerrainName ? pszTerrainName : "";
    fileName = "Images\\bttl\\mapdata\\" + name + "Minimap.bmp";
    CFile file;
    if (GAME_CheckGamePath(fileName, "mini-map") && file.Open(fileName.c_str(), "rb")) return;
    fileName = "Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp";
}

int GAME_GetDivisionSoundId() { return -1; }
