// Battle display look-ups of the shell: a battlefield's mini-map picture and the division sound id.
#pragma once

#include <string>

// The mini-map picture of a terrain: "Images\\bttl\\mapdata\\" + name + "Minimap.bmp" when that file
// opens, else the default mini-map. A name holding '/', '\\', ':' or ".." gets the default (logged).
void GAME_GetMinimapFileName(const char* pszTerrainName, std::string& fileName);

// The sound of a division event: always -1, no sound.
int GAME_GetDivisionSoundId();
