// CInputParams: the ten numbers of the input parameters file, read once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CInputParams {
public:
    static constexpr int VALUE_COUNT = 10;
    // The file's size limit and the longest line it may hold (comments included).
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_LINE_LENGTH = 1023;

    CInputParams() = default;
    virtual ~CInputParams() = default;

    // Reads the file of a file id: logs "Entering CInputParams::Read(%d)\n". False, with a log line
    // naming the file, when it is missing, too large, holds a line that is too long, a value that is
    // not a number, or fewer than ten numbers; the values are then all 0.
    bool Read(int nFileID);
    // The same over the file's bytes; pszWhat names the file in log lines.
    bool ReadText(std::string_view text, const char* pszWhat);

    int32_t GetValue(int nIndex) const;

private:
    int32_t m_nValues[VALUE_COUNT] = {};
};
