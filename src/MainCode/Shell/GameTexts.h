// The game's texts as the start-up loads them.
#pragma once

// Makes the game's text manager and text-key map and reads the local texts and the font names into them, as
// the start-up does (headless tools call it to show or match the texts the game shows).
void GAME_LoadTexts();
