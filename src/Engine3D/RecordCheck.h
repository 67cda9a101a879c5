// Checks shared by the 3D engine's record readers: failures logged with the file, counts bounded.
#pragma once

class CFile;

// Logs "<record>(<file>): <reason>" as bad input, marks the file as failed and returns false.
bool E3D_FailRecord(CFile& file, const char* pszRecord, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));

// True when nCount is not negative and nCount elements of at least nMinBytes each fit in the bytes
// left in the file.
bool E3D_CountFits(CFile& file, int nCount, unsigned nMinBytes);

// True for a file name that stays inside the game folder: relative, without a ".." component
// (either separator). The empty name is allowed.
bool E3D_IsGamePath(const char* pszName);
