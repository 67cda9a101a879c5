// CTextLog: the lines kept once each, in memory or appended to the file the environment names.
#include "Engine/TextLog.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "Engine/TextBlock.h"

namespace {

// Beyond this many different texts the log stops recording (a runaway screen would fill the disk).
constexpr size_t MAX_LINES = 200000;

struct STextLogState {
    bool bEnvironmentRead = false;
    bool bInMemory = false;
    std::FILE* pFile = nullptr;
    std::unordered_set<std::string> seen;
    std::vector<std::string> lines;
};

// Built on the first call, so it does not depend on the order in which static objects are set up.
STextLogState& State()
{
    static STextLogState state;
    return state;
}

// Writes the lead byte, then six bits per following byte: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text in UTF-8 on one line: line breaks as "\n", a carriage return and a tab as a space, a lone
// surrogate as U+FFFD.
std::string OneLine(const char16_t* pszText)
{
    std::string out;
    for (const char16_t* p = pszText; p && *p; ++p) {
        char32_t code = *p;
        if (code == u'\n') {
            out += "\\n";
            continue;
        }
        if (code == u'\r' || code == u'\t') code = u' ';
        // On the last character p[1] is the terminating zero, which fails the range test, so a
        // high surrogate there counts as lone.
        if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

} // namespace

// Set at program start from the variable alone; the file is opened by the first Record.
bool CTextLog::s_bOn = [] {
    const char* pszPath = std::getenv("TORVASK_TEXT_LOG");
    return pszPath && *pszPath;
}();

void CTextLog::Record(const CTextBlock& block)
{
    STextLogState& state = State();
    if (!state.bEnvironmentRead) {
        state.bEnvironmentRead = true;
        const char* pszPath = std::getenv("TORVASK_TEXT_LOG");
        if (pszPath && *pszPath) state.pFile = std::fopen(pszPath, "a");
    }
    // Tested before the line is built, so a full log costs little. The limit holds for the file
    // and the memory lines alike.
    if (state.seen.size() >= MAX_LINES) return;
    // OneLine turns tabs into spaces, so the two tabs added here are the only ones and TextOf can
    // split on them. The position is part of the line, so a text that moves is recorded again.
    std::string line = std::to_string(block.GetX()) + " " + std::to_string(block.GetY()) + " " +
                       std::to_string(block.GetWidth()) + " " + std::to_string(block.GetID()) + "\t" +
                       OneLine(block.GetText()) + "\t" + OneLine(block.GetTag());
    if (!state.seen.insert(line).second) return;
    if (state.bInMemory) state.lines.push_back(line);
    if (state.pFile) {
        std::fprintf(state.pFile, "%s\n", line.c_str());
        std::fflush(state.pFile);
    }
}

void CTextLog::StartInMemory()
{
    STextLogState& state = State();
    state.bInMemory = true;
    // Forgetting the seen lines lets texts recorded earlier be recorded afresh, and restarts the
    // count against MAX_LINES.
    state.seen.clear();
    state.lines.clear();
    s_bOn = true;
}

void CTextLog::Stop()
{
    STextLogState& state = State();
    state.bInMemory = false;
    state.seen.clear();
    state.lines.clear();
    const char* pszPath = std::getenv("TORVASK_TEXT_LOG");
    // The log stays on for an open file, or for a named file that no Record has tried to open yet.
    // After a failed open it goes off.
    s_bOn = state.pFile != nullptr || (!state.bEnvironmentRead && pszPath && *pszPath);
}

const std::vector<std::string>& CTextLog::Lines()
{
    return State().lines;
}

// "10 20 200 7<tab>Hello<tab>KEY" gives "Hello". Without a tab the whole line is returned, and
// with only one, all that follows it.
std::string CTextLog::TextOf(const std::string& line)
{
    const size_t nTab = line.find('\t');
    if (nTab == std::string::npos) return line;
    const size_t nEnd = line.find('\t', nTab + 1);
    return line.substr(nTab + 1, nEnd == std::string::npos ? std::string::npos : nEnd - nTab - 1);
}

bool CTextLog::IsFiller(const std::string& line)
{
    const std::string text = TextOf(line);
    // Nothing but spaces is found in an empty text too, so both count as filler.
    if (text.find_first_not_of(' ') == std::string::npos) return true;
    return text.find("(unused)") != std::string::npos || text.find("(missing text)") != std::string::npos;
}

std::vector<std::string> CTextLog::FillerLines()
{
    std::vector<std::string> filler;
    for (const std::string& line : Lines())
        if (IsFiller(line)) filler.push_back(line);
    return filler;
}
