// The lobby's datatool words: each takes the arguments after its word and returns the exit code.
#pragma once

int RunLobby(int argc, char** argv);
// Loads a battlefield of a game folder as the lobby's hand-over does and prints
// "setup direction=D side0=DIR/FACING side1=DIR/FACING".
int RunLobbySetup(int argc, char** argv);
