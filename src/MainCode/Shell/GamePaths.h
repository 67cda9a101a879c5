// Checks of paths read from data files before they are opened: they must stay inside the game folder.
#pragma once

#include <string_view>

// True for a relative path without ".." components (either slash separates components). Otherwise
// logs, as bad input, that the path named by pszWhat leaves the game folder, and returns false.
bool GAME_CheckGamePath(std::string_view path, const char* pszWhat);
