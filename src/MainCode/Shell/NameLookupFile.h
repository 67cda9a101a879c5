// CNameLookupFile: the name look-up file read into its name sections and event subsections.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The 8-bit text file that maps names of clans, persons, cities and special items, and event
// numbers, to text-block indexes. Layout: a version line ("1"), then sections opened and closed by
// marker lines (compared without regard to letter case); a name section holds pairs of lines (name,
// index), the event section (which runs to the end of the file) holds eight subsections of pairs
// (event number, index). Text outside sections is ignored.
//
// Every line is checked: an over-long line, a missing or non-numeric index, a non-numeric event
// number or a stray marker is logged with its line number and its pair is skipped; the rest loads.
class CNameLookupFile {
public:
    enum ESection { SECTION_NATION, SECTION_PERSON, SECTION_CITY, SECTION_SPECIALITEM, SECTION_COUNT };
    static constexpr int EVENT_KIND_COUNT = 8;
    static constexpr int CURRENT_VERSION = 1;
    // Longest line accepted, without its line end.
    static constexpr size_t MAX_LINE_LENGTH = 1023;
    // Larger files are refused whole.
    static constexpr unsigned MAX_FILE_SIZE = 16u << 20;

    using CEntry = std::pair<std::string, int>;
    struct SEventEntry {
        int nKind;
        int nNumber;
        int nIndex;
        bool operator==(const SEventEntry&) const = default;
    };

    // Reads the file at a game path. False when it cannot be read (logged); the object is then empty.
    bool Read(const char* pszPath);
    // Reads the file's bytes; pszName names them in log lines. Always succeeds (bad lines are skipped).
    void ReadBytes(std::string_view bytes, const char* pszName);

    // The version of the first line; -1 when the first line is not a number.
    int GetVersion() const { return m_nVersion; }
    bool HasCurrentVersion() const { return m_nVersion == CURRENT_VERSION; }

    // The name's index in the first matching pair (names compared without regard to ASCII letter
    // case) of the sections of that kind, in file order.
    std::optional<int> FindName(ESection eSection, std::string_view name) const;
    // The pairs of every section of that kind, in file order.
    const std::vector<CEntry>& GetEntries(ESection eSection) const { return m_sections[eSection]; }
    // The index of the first pair of the event subsection of that kind (0 to 7) with that number.
    std::optional<int> FindEvent(int nKind, int nNumber) const;

    const std::vector<SEventEntry>& GetEvents() const { return m_events; }

    // Building a file (for tools and tests; the game only reads it).
    void SetVersion(int nVersion) { m_nVersion = nVersion; }
    void AddName(ESection eSection, std::string name, int nIndex);
    void AddEvent(int nKind, int nNumber, int nIndex);
    // The file's text with Windows line ends: the version, every name section that has entries,
    // then the event section with every subsection that has entries.
    std::string ToText() const;

private:
    class CParser;

    void Clear();

    int m_nVersion = -1;
    std::vector<CEntry> m_sections[SECTION_COUNT];
    std::vector<SEventEntry> m_events;
};

// Compares two 8-bit texts without regard to ASCII letter case.
bool GAME_EqualsIgnoringCase(std::string_view a, std::string_view b);
