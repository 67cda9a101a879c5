// The game's flag word: one process-wide state. The shell reaches it through GAME_GetFlags and GAME_SetFlags;
// the battle code below the shell (the armies) reads it here.
#pragma once

#include <cstdint>

// Set by the deployment mode's constructor: the battle's end records the local army's formations in the
// formation database (cleared again when the database is full).
constexpr uint32_t GAME_FLAG_RECORD_DATABASE = 0x1;
// Set by the deployment mode's constructor and cleared when no database formation was picked: the computer's
// armies take their formations from the database pick and start in AI mode 0.
constexpr uint32_t GAME_FLAG_CONSULT_DATABASE = 0x2;
// Set at start-up and never cleared.
constexpr uint32_t GAME_FLAG_RUNNING = 0x4;

uint32_t SYS_GetGameFlags();
void SYS_SetGameFlags(uint32_t nFlags);
