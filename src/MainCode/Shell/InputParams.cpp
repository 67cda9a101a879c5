// CInputParams: the ten numbers of the input parameters file, read once at start-up.
#include "MainCode/Shell/InputParams.h"

#include "MainCode/Shell/FileDefs.h"
#include "System/File.h"
#include "System/Log.h"

#include <string>
#include <vector>

namespace {

// Reads the numbers of the file: before each number, lines that begin with a line feed, a blank or
// '%' are comments and skipped whole; the number is read from the first character of any other line,
// after white space (a number's own line may end in anything: the next read starts a new line there).
class CParamScanner {
public:
    CParamScanner(std::string_view text, const char* pszWhat) : m_text(text), m_pszWhat(pszWhat) {}

    bool CheckLines() const
    {
        size_t nLineStart = 0;
        for (size_t i = 0; i <= m_text.size(); ++i) {
            if (i < m_text.size() && m_text[i] != '\n') continue;
            if (i - nLineStart > CInputParams::MAX_LINE_LENGTH) {
                return Fail("line %zu is longer than %zu characters", LineAt(nLineStart), CInputParams::MAX_LINE_LENGTH);
            }
            nLineStart = i + 1;
        }
        return true;
    }

    bool Next(int32_t& nValue)
    {
        SkipComments();
        while (m_nPos < m_text.size() && IsSpace(m_text[m_nPos])) ++m_nPos;
        if (m_nPos >= m_text.size()) return Fail("holds fewer than %d numbers", CInputParams::VALUE_COUNT);
        const size_t nStart = m_nPos;
        bool bNegative = false;
        if (m_text[m_nPos] == '+' || m_text[m_nPos] == '-') bNegative = m_text[m_nPos++] == '-';
        int64_t nNumber = 0;
        size_t nDigits = 0;
        while (m_nPos < m_text.size() && m_text[m_nPos] >= '0' && m_text[m_nPos] <= '9') {
            nNumber = nNumber * 10 + (m_text[m_nPos++] - '0');
            if (nNumber > int64_t(INT32_MAX) + 1) return Fail("line %zu: the number is too large", LineAt(nStart));
            ++nDigits;
        }
        if (nDigits == 0) return Fail("line %zu: a number was expected", LineAt(nStart));
        if (bNegative) nNumber = -nNumber;
        if (nNumber > INT32_MAX) return Fail("line %zu: the number is too large", LineAt(nStart));
        nValue = static_cast<int32_t>(nNumber);
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    void SkipComments()
    {
        // Text files may end their lines with a carriage return before the line feed.
        while (m_nPos < m_text.size()) {
            const char c = m_text[m_nPos];
            const bool bCrLf = c == '\r' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == '\n';
            if (c != '\n' && c != ' ' && c != '%' && !bCrLf) return;
            const size_t nEnd = m_text.find('\n', m_nPos);
            m_nPos = nEnd == std::string_view::npos ? m_text.size() : nEnd + 1;
        }
    }

    size_t LineAt(size_t nPos) const
    {
        size_t nLine = 1;
        for (size_t i = 0; i < nPos && i < m_text.size(); ++i) nLine += m_text[i] == '\n';
        return nLine;
    }

    template <typename... TArgs>
    bool Fail(const char* pszFormat, TArgs... args) const
    {
        const std::string format = std::string("CInputParams::Read - \"%s\": ") + pszFormat + "\n";
        LOG_Write(LOG_LEVEL_BAD_INPUT, format.c_str(), m_pszWhat, args...);
        return false;
    }

    std::string_view m_text;
    const char* m_pszWhat;
    size_t m_nPos = 0;
};

} // namespace

bool CInputParams::Read(int nFileID)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CInputParams::Read(%d)\n", nFileID);
    *this = CInputParams();
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileID));
    CFile file;
    if (path.empty() || !file.Open(path.c_str(), "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CInputParams::Read - the input parameters file \"%s\" (id %d) is missing\n",
                  path.c_str(), nFileID);
        return false;
    }
    const unsigned nSize = file.GetSize();
    if (nSize > MAX_FILE_BYTES) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CInputParams::Read - \"%s\" is %u bytes, more than %zu\n", path.c_str(), nSize,
                  MAX_FILE_BYTES);
        return false;
    }
    std::vector<char> bytes(nSize);
    if (nSize > 0 && !file.Read(bytes.data(), nSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CInputParams::Read - \"%s\" could not be read\n", path.c_str());
        return false;
    }
    return ReadText(std::string_view(bytes.data(), bytes.size()), path.c_str());
}

bool CInputParams::ReadText(std::string_view text, const char* pszWhat)
{
    *this = CInputParams();
    CParamScanner scanner(text, pszWhat);
    if (!scanner.CheckLines()) return false;
    int32_t values[VALUE_COUNT] = {};
    for (int32_t& nValue : values) {
        if (!scanner.Next(nValue)) return false;
    }
    for (int i = 0; i < VALUE_COUNT; ++i) m_nValues[i] = values[i];
    // The fourth and fifth numbers of the file are stored the other way round.
    m_nValues[3] = values[4];
    m_nValues[4] = values[3];
    return true;
}

int32_t CInputParams::GetValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < VALUE_COUNT ? m_nValues[nIndex] : 0;
}
