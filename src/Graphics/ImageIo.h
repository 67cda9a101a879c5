// Whole-file reading shared by the picture loaders.
#pragma once

#include <cstdint>
#include <vector>

namespace ImageIo {

// Files above this size are refused before anything is read.
constexpr unsigned MAX_FILE_BYTES = 256u << 20;

enum class ReadResult { Ok, NotOpened, TooLarge, ReadFailed };

// Reads the whole file into out (through CFile, so paths resolve like every game file).
ReadResult ReadWholeFile(const char* pszPath, std::vector<uint8_t>& out);
// True when the file opens for reading.
bool CanOpen(const char* pszPath);

// Logs the failure of ReadWholeFile for a file that opened (too large, or a failed read).
void LogReadFailure(const char* pszPath, ReadResult result);

} // namespace ImageIo
