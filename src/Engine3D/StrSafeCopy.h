// STR_SafeCopy: the bounded text copy the shell and the sound manager share with the 3D scene.
#pragma once

// Nothing for a null pointer. n = -1 copies the whole text with its zero (the caller's buffer
// holds it). n > 0 fills n bytes as strncpy does, but the last of them is always a zero, so a text
// of n or more characters is cut to n - 1 rather than left without an end. Other n copy nothing.
void STR_SafeCopy(char* pszDest, const char* pszSource, int n);
