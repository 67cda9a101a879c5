// The program's one name and its lines on the error stream.
#pragma once

#include <string>

// The window's title, the error box's caption ("Torvask - Error") and the start of every error line.
inline constexpr char PLAT_PROGRAM_NAME[] = "Torvask";

// Writes "Torvask: text" to the error stream as one line: line breaks and tabs inside become
// spaces, trailing blanks are dropped.
void PLAT_WriteErrorLine(const std::string& text);
