// Atomic replacement of a file: saves and settings are never left half written.
#pragma once

#include "System/File.h"

#include <functional>

// Writes a file through a temporary file in the same folder: the writer fills it, it is flushed and
// forced to disk, then renamed over the target in one step. On any failure (the writer returns false,
// a write, the flush or the rename fails) the old file stays as it was and the temporary is removed.
// The writer only writes; the file is closed here.
bool FILE_WriteAtomically(const char* pszPath, const std::function<bool(CFile&)>& writer);
