// The program's version text: the main menu shows it and stores it in the options; a hosted game
// carries it, and only a game of the same version can be joined.
#pragma once

constexpr const char16_t* GAME_VERSION_TEXT = u"v 1.2";
