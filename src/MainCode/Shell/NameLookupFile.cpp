// CNameLookupFile: reading the name look-up file line by line, with every line checked.
#include "MainCode/Shell/NameLookupFile.h"

#include <algorithm>
#include <charconv>

#include "System/File.h"
#include "System/Log.h"

namespace {

// Loads a text file of names and event numbers with their text indexes, searches it and can write
// it out again. Read checks the size, loads the bytes and passes them to ReadBytes, which runs a
// CParser over them. The parser accepts the version line first, then uses the marker tables to
// find sections and collects pairs of lines up to each end marker. A bad pair is logged and
// dropped while reading goes on. ToText uses the same tables, so both directions share one layout.
struct SSectionMarkers {
    const char* pszBegin;
    const char* pszEnd;
};

// The position in the table is the ESection value: the parser casts the index found back to
// ESection. A new section needs its row at the matching place.
const SSectionMarkers s_nameMarkers[CNameLookupFile::SECTION_COUNT] = {
    {"---- NATION NAME SECTION BEGINS ----", "---- NATION NAME SECTION ENDS ----"},
    {"---- PERSON NAME SECTION BEGINS ----", "---- PERSON NAME SECTION ENDS ----"},
    {"---- CITY NAME SECTION BEGINS ----", "---- CITY NAME SECTION ENDS ----"},
    {"---- SPECIALITEM NAME SECTION BEGINS ----", "---- SPECIALITEM NAME SECTION ENDS ----"},
};

// This marker has no partner that ends it. Once it has been seen, event subsections are accepted
// up to the end of the file.
const char* const EVENT_SECTION_BEGIN = "---- EVENT MESSAGE SECTION BEGINS ----";

// Written as the game's data files spell them ("MESSSAGE", "MANATORY", result ends without "SECTION").
const SSectionMarkers s_eventMarkers[CNameLookupFile::EVENT_KIND_COUNT] = {
    {"---- MAIN MESSSAGE SECTION BEGINS ----", "---- MAIN MESSSAGE SECTION ENDS ----"},
    {"---- OPT1 TEXT SECTION BEGINS ----", "---- OPT1 TEXT SECTION ENDS ----"},
    {"---- OPT2 TEXT SECTION BEGINS ----", "---- OPT2 TEXT SECTION ENDS ----"},
    {"---- OPT3 TEXT SECTION BEGINS ----", "---- OPT3 TEXT SECTION ENDS ----"},
    {"---- OPT1 RESULT MESS SECTION BEGINS ----", "---- OPT1 RESULT MESS ENDS ----"},
    {"---- OPT2 RESULT MESS SECTION BEGINS ----", "---- OPT2 RESULT MESS ENDS ----"},
    {"---- OPT3 RESULT MESS SECTION BEGINS ----", "---- OPT3 RESULT MESS ENDS ----"},
    {"---- MANATORY ACTION MESSSAGE SECTION BEGINS ----", "---- MANATORY ACTION MESSSAGE SECTION ENDS ----"},
};

// Changes the letters A to Z alone, whatever the locale; other bytes, such as those of accented
// letters, must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole line holding one decimal number (spaces around it allowed).
std::optional<int> ParseNumber(std::string_view line)
{
    line = Trim(line);
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off by hand.
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(line.data(), line.data() + line.size(), nValue);
    // The end check refuses trailing text: "12" and " 12 " give 12, while "12a" and "12 7" give
    // nothing. A number too large for int comes back as an error and gives nothing as well.
    if (line.empty() || error != std::errc() || pEnd != line.data() + line.size()) return std::nullopt;
    return nValue;
}

bool IsMarkerLike(std::string_view line) { return line.substr(0, 4) == "----"; }

} // namespace

bool GAME_EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Walks the lines once. Inside a section it reads pairs: a key line (a name or an event number)
// and an index line; blank lines between them are skipped, as the original "%d\n" reads did.
class CNameLookupFile::CParser {
public:
    // Copies neither the bytes nor the name, so both must outlive the parser. ReadBytes uses it as
    // a temporary within one call.
    CParser(CNameLookupFile& file, std::string_view bytes, const char* pszName)
        : m_file(file), m_bytes(bytes), m_pszName(pszName)
    {
    }

    void Run()
    {
        std::string_view line;
        if (!NextLine(line)) return;
        // The very first line must hold the version; a blank one counts as -1. A readable but
        // different version is kept in the file object, with the sections left empty.
        m_file.m_nVersion = ParseNumber(line).value_or(-1);
        if (m_file.m_nVersion != CURRENT_VERSION) return;
        bool bInEvents = false;
        while (NextLine(line)) {
            // Lines outside a section that match no begin marker are passed over without a log
            // line. An event subsection that stands before the event section's begin marker is
            // passed over in the same way, its pairs included.
            if (const int nSection = FindBegin(s_nameMarkers, SECTION_COUNT, line); nSection >= 0)
                ReadNameSection(static_cast<ESection>(nSection));
            else if (GAME_EqualsIgnoringCase(line, EVENT_SECTION_BEGIN))
                bInEvents = true;
            else if (const int nKind = FindBegin(s_eventMarkers, EVENT_KIND_COUNT, line); bInEvents && nKind >= 0)
                ReadEventSubsection(nKind);
        }
    }

private:
    // Compares the whole line, ignoring case but not spaces. The index returned is the section or
    // event kind, and -1 means the line is no begin marker.
    static int FindBegin(const SSectionMarkers* pMarkers, int nCount, std::string_view line)
    {
        for (int i = 0; i < nCount; ++i)
            if (GAME_EqualsIgnoringCase(line, pMarkers[i].pszBegin)) return i;
        return -1;
    }

    // The next line without its line end ("\n" or "\r\n"); false at the end of the bytes.
    bool NextLine(std::string_view& line)
    {
        if (m_nPos >= m_bytes.size()) return false;
        // A last line without a line feed runs to the end of the bytes. For "a\nb" the lines are 0
        // to 1 and 2 to 3, and the position then becomes 4, past the size of 3, which ends the
        // reading.
        const size_t nEnd = std::min(m_bytes.find('\n', m_nPos), m_bytes.size());
        line = m_bytes.substr(m_nPos, nEnd - m_nPos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_nPos = nEnd + 1;
        ++m_nLine;
        return true;
    }

    bool NextNonBlankLine(std::string_view& line)
    {
        while (NextLine(line))
            if (!Trim(line).empty()) return true;
        return false;
    }

    void Reject(int nLine, const char* pszWhat)
    {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s line %d: %s; the entry is skipped\n", m_pszName, nLine, pszWhat);
    }

    // Reads one pair up to the end marker. Returns false when the section ended (end marker or end
    // of file); bValid tells whether key and index were both accepted.
    bool ReadPair(const char* pszEnd, std::string_view& key, int& nIndex, bool& bValid)
    {
        // key is a view into the parsed bytes, not a copy.
        if (!NextNonBlankLine(key)) return EndOfFile(pszEnd);
        if (GAME_EqualsIgnoringCase(key, pszEnd)) return false;
        // Cleared for each pair, so that the returns below that reject an entry but go on with the
        // section need not set it.
        bValid = false;
        // Reading the index moves m_nLine on, so the key's line is kept for messages about the
        // key, including those of ReadEventSubsection.
        m_nKeyLine = m_nLine;
        if (key.size() > MAX_LINE_LENGTH) {
            Reject(m_nKeyLine, "the line is too long");
            // The index belonging to the refused key must go too, or it would be read as the next
            // key and shift the pairs after it.
            SkipIndexLine(pszEnd);
            return true;
        }
        std::string_view indexLine;
        if (!NextNonBlankLine(indexLine)) return EndOfFile(pszEnd);
        // An end marker in place of the index still ends the section. Taken as a bad index, it
        // would be used up and reading would run on into the next section.
        if (GAME_EqualsIgnoringCase(indexLine, pszEnd)) {
            Reject(m_nKeyLine, "the text index is missing");
            return false;
        }
        const std::optional<int> index = ParseNumber(indexLine);
        // Both lines of the pair are used up by now, so the next one starts in step: from "A",
        // "x", "B", "7" the first pair is dropped and "B" is kept with 7.
        if (!index || *index < 0) {
            Reject(m_nLine, "the text index is not a number of 0 or more");
            return true;
        }
        nIndex = *index;
        bValid = true;
        return true;
    }

    void SkipIndexLine(const char* pszEnd)
    {
        std::string_view line;
        const size_t nPos = m_nPos;
        const int nLine = m_nLine;
        if (NextNonBlankLine(line) && GAME_EqualsIgnoringCase(line, pszEnd)) {
            // Leave the end marker for the caller.
            m_nPos = nPos;
            // The line count goes back together with the position; otherwise the marker would be
            // counted twice and later messages would name wrong lines.
            m_nLine = nLine;
        }
    }

    bool EndOfFile(const char* pszEnd)
    {
        // Pairs accepted before the end of the file stay stored. The result is a fixed false so
        // that ReadPair can return it directly as the end of the section.
        LOG_Write(LOG_LEVEL_BAD_INPUT, "%s: the file ends before \"%s\"\n", m_pszName, pszEnd);
        return false;
    }

    void ReadNameSection(ESection eSection)
    {
        std::string_view name;
        int nIndex = 0;
        bool bValid = false;
        // The name is copied because the view points into bytes that Read frees when it returns.
        // Duplicates are stored as well.
        while (ReadPair(s_nameMarkers[eSection].pszEnd, name, nIndex, bValid))
            if (bValid) m_file.m_sections[eSection].emplace_back(std::string(name), nIndex);
    }

    void ReadEventSubsection(int nKind)
    {
        std::string_view key;
        int nIndex = 0;
        bool bValid = false;
        while (ReadPair(s_eventMarkers[nKind].pszEnd, key, nIndex, bValid)) {
            if (!bValid) continue;
            // ReadPair checks the index but treats the key as plain text, so a pair it accepted
            // can still be refused here for its event number.
            const std::optional<int> number = ParseNumber(key);
            if (!number || *number < 0) {
                // A marker can turn up as a key when the end marker before it is absent or spelled
                // differently; the separate message points to that.
                Reject(m_nKeyLine, IsMarkerLike(key) ? "a marker stands where an event number belongs"
                                                     : "the event number is not a number of 0 or more");
                continue;
            }
            m_file.m_events.push_back({nKind, *number, nIndex});
        }
    }

    CNameLookupFile& m_file;
    std::string_view m_bytes;
    const char* m_pszName;
    size_t m_nPos = 0;
    int m_nLine = 0;
    // The line of the key of the pair being read.
    int m_nKeyLine = 0;
};

void CNameLookupFile::Clear()
{
    // -1 marks an object without a usable file, and it stays so when Read fails.
    m_nVersion = -1;
    for (std::vector<CEntry>& entries : m_sections) entries.clear();
    m_events.clear();
}

bool CNameLookupFile::Read(const char* pszPath)
{
    Clear();
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "name look-up file %s cannot be opened\n", pszPath);
        return false;
    }
    const unsigned nSize = file.GetSize();
    // Checked before the buffer is made, so the file's size cannot force a large allocation.
    if (nSize > MAX_FILE_SIZE) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "name look-up file %s: %u bytes is more than the %u allowed\n", pszPath,
                  nSize, MAX_FILE_SIZE);
        return false;
    }
    std::string bytes(nSize, '\0');
    // An empty file skips the read and still returns true, with version -1. A true result
    // therefore means that the bytes were loaded, not that the version fits; callers must check
    // that separately.
    if (nSize > 0 && !file.Read(bytes.data(), nSize)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "name look-up file %s cannot be read\n", pszPath);
        return false;
    }
    ReadBytes(bytes, file.GetPath().c_str());
    return true;
}

void CNameLookupFile::ReadBytes(std::string_view bytes, const char* pszName)
{
    // Repeats the clearing done in Read for callers that pass bytes directly; without it, new
    // entries would be added behind old ones.
    Clear();
    CParser(*this, bytes, pszName).Run();
}

// Searches in stored order, so the first of several equal names wins.
std::optional<int> CNameLookupFile::FindName(ESection eSection, std::string_view name) const
{
    for (const CEntry& entry : m_sections[eSection])
        if (GAME_EqualsIgnoringCase(entry.first, name)) return entry.second;
    return std::nullopt;
}

std::optional<int> CNameLookupFile::FindEvent(int nKind, int nNumber) const
{
    for (const SEventEntry& entry : m_events)
        if (entry.nKind == nKind && entry.nNumber == nNumber) return entry.nIndex;
    return std::nullopt;
}

void CNameLookupFile::AddName(ESection eSection, std::string name, int nIndex)
{
    // The section is used as an array index unchecked, so it must be below SECTION_COUNT.
    m_sections[eSection].emplace_back(std::move(name), nIndex);
}

void CNameLookupFile::AddEvent(int nKind, int nNumber, int nIndex)
{
    // A kind out of range is dropped silently. Kinds index the marker table, and ToText visits
    // just those in range.
    if (nKind >= 0 && nKind < EVENT_KIND_COUNT) m_events.push_back({nKind, nNumber, nIndex});
}

std::string CNameLookupFile::ToText() const
{
    const char* const LINE_END = "\r\n";
    std::string text = std::to_string(m_nVersion) + LINE_END;
    auto addPair = [&](const std::string& key, int nIndex) {
        text += key + LINE_END + std::to_string(nIndex) + LINE_END;
    };
    for (int nSection = 0; nSection < SECTION_COUNT; ++nSection) {
        // An empty section is left out along with its markers, which the parser accepts, as it
        // requires no section to be present.
        if (m_sections[nSection].empty()) continue;
        text += std::string(s_nameMarkers[nSection].pszBegin) + LINE_END;
        for (const CEntry& entry : m_sections[nSection]) addPair(entry.first, entry.second);
        text += std::string(s_nameMarkers[nSection].pszEnd) + LINE_END;
    }
    if (m_events.empty()) return text;
    text += std::string(EVENT_SECTION_BEGIN) + LINE_END;
    // Events are written grouped by kind, keeping their order within a kind. Stored as kinds 0, 1,
    // 0 with numbers 5, 5, 6, they come out as 5 and 6 under kind 0, then 5 under kind 1.
    for (int nKind = 0; nKind < EVENT_KIND_COUNT; ++nKind) {
        bool bOpen = false;
        for (const SEventEntry& entry : m_events) {
            if (entry.nKind != nKind) continue;
            // The begin marker waits for the first entry of the kind, and bOpen then makes sure
            // that the end marker is written for the same kinds.
            if (!bOpen) text += std::string(s_eventMarkers[nKind].pszBegin) + LINE_END;
            bOpen = true;
            addPair(std::to_string(entry.nNumber), entry.nIndex);
        }
        if (bOpen) text += std::string(s_eventMarkers[nKind].pszEnd) + LINE_END;
    }
    return text;
}
