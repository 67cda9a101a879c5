// CBattlePathController: the three run-length coded node tables: reading, writing, look-ups and builds.
#include "MainCode/Battlefield/BattlePathController.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "Platform/Clock.h"
#include "System/File.h"
#include "System/Log.h"

// How one table is stored: its column records per entry, the rows their runs cover and the run bits.
struct CBattlePathController::CTableLayout {
    const char* pszName;
    int nColumns;
    int nRows;
    // Size of a run in the file, which can be less than in memory: the 2-byte vicinity runs are
    // widened to 32 bits while they are read.
    unsigned nRunBytes;
    int nLengthShift;
    uint32_t nLengthMask;
    uint32_t nValueMask;
    // The values are node ids or NO_NODE.
    bool bNodeValues;
    // The 2-byte vicinity runs of data versions 3 and 4 carry no length: each stands for one cell,
    // so a column must hold exactly one run per row.
    bool bOneCellRuns;

    // A run packs its value into the low bits and its length above them. With the LineIsFree
    // layout (shift 1, masks 0x7FFF and 0x1), run 11 is binary 1011: length 5, value 1.
    int Length(uint32_t nRun) const { return static_cast<int>((nRun >> nLengthShift) & nLengthMask); }
    int Value(uint32_t nRun) const { return static_cast<int>(nRun & nValueMask); }
};

namespace {
// Shared by the layout, the reader's widening of one-cell runs and the vicinity build, so all
// three must agree on where the length starts.
constexpr int VICINITY_LENGTH_SHIFT = 16;

// A text log of a table build, silent when it could not be opened.
class CProgressLog {
public:
    explicit CProgressLog(const char* pszPath) { m_bOpen = m_file.Open(pszPath, "wb"); }
    ~CProgressLog() { Close(); }
    CProgressLog(const CProgressLog&) = delete;
    CProgressLog& operator=(const CProgressLog&) = delete;

    bool IsOpen() const { return m_bOpen; }
    // The format attribute counts the hidden this pointer as argument 1, so the format string is
    // argument 2.
    void Print(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!m_bOpen) return;
        char text[512];
        va_list args;
        va_start(args, pszFormat);
        const int nLength = std::vsnprintf(text, sizeof text, pszFormat, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, so it is cut to the 511
        // characters that fit. A negative result is an encoding error and writes nothing.
        if (nLength > 0) m_file.Write(text, static_cast<unsigned>(std::min<int>(nLength, sizeof text - 1)));
    }
    void Close()
    {
        // Clearing the flag lets Close be called again, as the destructor does, and silences any
        // later Print.
        if (m_bOpen) m_file.Close();
        m_bOpen = false;
    }

private:
    CFile m_file;
    bool m_bOpen = false;
};

long SecondsSince(uint32_t nStartTicks)
{
    // Ticks are divided as milliseconds and the remainder is dropped, so 1999 ticks count as 1
    // second.
    return static_cast<long>((PLAT_GetTickCount() - nStartTicks) / 1000u);
}

void PrintTotals(CProgressLog& log, uint32_t nStartTicks)
{
    log.Print("\n-----\n");
    log.Print("Finished initialized nodes for LineIsFree DB:\n");
    log.Print("Total time: %ld seconds\n", SecondsSince(nStartTicks));
    log.Print("Total memory used: %d bytes", 0);
    log.Print("\n-----\n");
}
}  // namespace

// ---- Layouts ----

CBattlePathController::CTableLayout CBattlePathController::GetLineIsFreeLayout() const
{
    // Bit 0 holds the flag and the upper 15 bits the length. The values are not node ids, so the
    // reader does not check them against the graph.
    return {"LineIsFree table", GetColumns(), GetRows(), 2, 1, 0x7FFF, 0x1, false, false};
}

CBattlePathController::CTableLayout CBattlePathController::GetNodeFindingLayout() const
{
    // Ten bits of node id with ten bits of length above them, in a 4-byte run. One run can
    // therefore cover at most 1023 rows.
    return {"node-finding table", GetColumns(), GetRows(), 4, 10, 0x3FF, 0x3FF, true, false};
}

CBattlePathController::CTableLayout CBattlePathController::GetVicinityLayout() const
{
    // Columns and rows count from the corner of a node's window and not from the grid's. The id
    // takes the low 9 bits, and the 8-bit length starts at bit 16.
    CTableLayout layout = {"vicinity table", WINDOW_SIZE, WINDOW_SIZE, 4, VICINITY_LENGTH_SHIFT, 0xFF, 0x1FF, true, false};
    const int nVersion = GetKnownVersion();
    // Only the file form differs for these versions. The shift and masks stay as they are, because
    // the reader adds a length of 1 to each run, so look-ups work the same for every version.
    if (nVersion == 3 || nVersion == 4) {
        layout.nRunBytes = 2;
        layout.bOneCellRuns = true;
    }
    return layout;
}

bool CBattlePathController::IsStoredNodeValue(int nValue) const
{
    // Asks the graph whether the id exists, so the graph has to be filled before a table with node
    // values is read.
    return nValue == NO_NODE || (nValue >= 1 && nValue <= MAX_NODES && m_Graph.IsVertex(nValue));
}

// ---- Reading ----

bool CBattlePathController::ReadNodeFindingTable(CFile& file, bool bSeparateFile)
{
    return ReadTable(file, bSeparateFile, m_NodeFinding, GetNodeFindingLayout());
}

bool CBattlePathController::ReadLineIsFreeTable(CFile& file, bool bSeparateFile)
{
    return ReadTable(file, bSeparateFile, m_LineIsFree, GetLineIsFreeLayout());
}

bool CBattlePathController::ReadVicinityTable(CFile& file, bool bSeparateFile)
{
    // A separate file has its own version number and always holds 4-byte runs, whatever version
    // the battlefield record has, so the short form is switched off for it.
    CTableLayout layout = GetVicinityLayout();
    if (bSeparateFile) {
        layout.nRunBytes = 4;
        layout.bOneCellRuns = false;
    }
    return ReadTable(file, bSeparateFile, m_Vicinity, layout);
}

bool CBattlePathController::ReadLineIsFreeTableBody(CFile& file)
{
    // For a caller that has already dealt with the leading int: reading starts at the presence
    // byte. Clearing first means a failed read leaves the table absent and not stale.
    m_LineIsFree.Clear();
    return ReadTableBody(file, m_LineIsFree, GetLineIsFreeLayout());
}

// Deals with what precedes the table, then hands over to ReadTableBody. True means that reading
// can go on, not that a table was found: a record without one also returns true and leaves the
// table absent.
template <typename TRun>
bool CBattlePathController::ReadTable(CFile& file, bool bSeparateFile, TNodeTable<TRun>& table,
                                      const CTableLayout& layout)
{
    table.Clear();
    int32_t nHeader = 0;
    if (bSeparateFile) {
        if (!file.ReadValue(nHeader)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: %s file \"%s\" is empty\n", layout.pszName,
                      file.GetPath().c_str());
            return false;
        }
        // The version is checked only in a separate file. In an embedded table the same int is
        // read and ignored.
        if (nHeader != TABLE_FILE_VERSION) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: %s file \"%s\" has unknown version %d; table left out\n",
                      layout.pszName, file.GetPath().c_str(), nHeader);
            return false;
        }
    } else {
        const int nVersion = GetKnownVersion();
        // Records before version 3 hold no table, so nothing is consumed. Versions 3 and 4 have
        // the table but no leading int, and go straight to the presence byte.
        if (nVersion < 3) return true;
        if (nVersion >= 5 && !file.ReadValue(nHeader)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: record cut short before its %s\n", layout.pszName);
            return false;
        }
    }
    return ReadTableBody(file, table, layout);
}

template <typename TRun>
bool CBattlePathController::ReadTableBody(CFile& file, TNodeTable<TRun>& table, const CTableLayout& layout)
{
    uint8_t nPresent = 0;
    if (!file.ReadValue(nPresent)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: %s cut short in \"%s\"\n", layout.pszName, file.GetPath().c_str());
        return false;
    }
    if (nPresent == 0) return true;
    // Entries are collected in a local vector, so the member stays cleared unless the whole table
    // is good. There is one per graph vertex, and index i belongs to node i + 1.
    std::vector<typename TNodeTable<TRun>::Entry> entries(static_cast<size_t>(m_Graph.GetVertexCount()));
    bool bBad = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t nEntryPresent = 0;
        // A zero flag leaves the entry empty, and look-ups for that node then return -1.
        const bool bRead = file.ReadValue(nEntryPresent) &&
                           (nEntryPresent == 0 || ReadEntry<TRun>(file, entries[i], static_cast<int>(i), layout, bBad));
        if (!bRead) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Path controller: %s cut short or broken at entry %zu of %zu in \"%s\"\n",
                      layout.pszName, i, entries.size(), file.GetPath().c_str());
            // After a broken entry the position of whatever follows is unknown, so the file itself
            // is marked as failed.
            file.SetFailed();
            return false;
        }
    }
    // Here the bytes were all there and only their contents were wrong. The file is not marked as
    // failed, since it now stands just past the table.
    if (bBad) return false;
    table.entries = std::move(entries);
    table.bPresent = true;
    return true;
}

// Reads every run of the entry even when one is bad, so that a record holding the table can go on.
template <typename TRun>
bool CBattlePathController::ReadEntry(CFile& file, typename TNodeTable<TRun>::Entry& entry, int nIndex,
                                      const CTableLayout& layout, bool& bBad)
{
    // Each column needs at least its 2-byte run count, so a file too short for that is turned down
    // before memory is taken for the columns.
    if (uint64_t(layout.nColumns) * sizeof(int16_t) > file.GetBytesLeft()) return false;
    entry.resize(static_cast<size_t>(layout.nColumns));
    for (int nColumn = 0; nColumn < layout.nColumns; ++nColumn) {
        int16_t nRuns = 0;
        if (!file.ReadValue(nRuns) || nRuns < 0) return false;
        // Checked before the reserve, so that a false count cannot ask for more runs than the file
        // has bytes for.
        if (uint64_t(nRuns) * layout.nRunBytes > file.GetBytesLeft()) return false;
        auto& column = entry[static_cast<size_t>(nColumn)];
        column.reserve(static_cast<size_t>(nRuns));
        int nCovered = 0;
        int nBadValue = -1;
        for (int k = 0; k < nRuns; ++k) {
            // Zeroed for each run because a 2-byte read fills only half of it.
            uint32_t nRun = 0;
            file.Read(&nRun, layout.nRunBytes);
            // Writes the missing length of 1 into bit 16: a stored 0x0005 becomes 0x00010005,
            // which is node 5 for one row.
            if (layout.bOneCellRuns) nRun = (nRun & 0xFFFFu) | (1u << VICINITY_LENGTH_SHIFT);
            nCovered += layout.Length(nRun);
            if (layout.bNodeValues && !IsStoredNodeValue(layout.Value(nRun))) nBadValue = layout.Value(nRun);
            column.push_back(static_cast<TRun>(nRun));
        }
        // Read results are not checked run by run; this one test per column catches a failure
        // among them.
        if (!file.Ok()) return false;
        // Runs must cover the rows exactly, neither fewer nor more. With 3 rows, lengths 2 and 1
        // pass while 2 and 2 do not. Only the first bad column of the table is logged, as bBad
        // silences the later ones.
        if ((nCovered != layout.nRows || nBadValue >= 0) && !bBad) {
            LOG_Write(LOG_LEVEL_BAD_INPUT,
                      "Path controller: %s entry of node %d, column %d: runs cover %d of %d rows%s%d; table left out "
                      "(\"%s\")\n",
                      layout.pszName, nIndex + 1, nColumn, nCovered, layout.nRows,
                      nBadValue >= 0 ? ", bad node id " : "", nBadValue >= 0 ? nBadValue : 0, file.GetPath().c_str());
            bBad = true;
        }
    }
    return true;
}

// ---- Writing ----

bool CBattlePathController::WriteNodeFindingTable(CFile& file, bool bSeparateFile) const
{
    return WriteTable(file, bSeparateFile, m_NodeFinding);
}

bool CBattlePathController::WriteLineIsFreeTable(CFile& file, bool bSeparateFile) const
{
    return WriteTable(file, bSeparateFile, m_LineIsFree);
}

bool CBattlePathController::WriteVicinityTable(CFile& file, bool bSeparateFile) const
{
    return WriteTable(file, bSeparateFile, m_Vicinity);
}

// Both forms start with an int: the file version, or the word that the embedded form does not use.
template <typename TRun>
bool CBattlePathController::WriteTable(CFile& file, bool, const TNodeTable<TRun>& table) const
{
    file.WriteValue(int32_t(TABLE_FILE_VERSION));
    file.WriteValue(static_cast<uint8_t>(table.bPresent ? 1 : 0));
    // An absent table still takes up its int and a zero byte, which the reader accepts as a valid
    // answer.
    if (!table.bPresent) return file.Ok();
    bool bOk = true;
    // The loop follows the vertex count and not the number of entries, because the reader expects
    // one flag per vertex. Nodes without an entry get a zero flag.
    const size_t nNodes = static_cast<size_t>(m_Graph.GetVertexCount());
    for (size_t i = 0; i < nNodes; ++i) {
        const bool bEntry = i < table.entries.size() && !table.entries[i].empty();
        file.WriteValue(static_cast<uint8_t>(bEntry ? 1 : 0));
        if (!bEntry) continue;
        for (const auto& column : table.entries[i]) {
            // The count is stored as a signed 16-bit number. A longer column cannot be
            // represented, so the call reports failure at the end even if every write went
            // through.
            if (column.size() > size_t(std::numeric_limits<int16_t>::max())) bOk = false;
            file.WriteValue(static_cast<int16_t>(column.size()));
            // Runs go out at the width they have in memory.
            if (!column.empty()) file.Write(column.data(), static_cast<unsigned>(column.size() * sizeof(TRun)));
        }
    }
    return bOk && file.Ok();
}

// ---- Look-ups ----

template <typename TRun>
int CBattlePathController::LookUp(const TNodeTable<TRun>& table, const CTableLayout& layout, int nNode,
                                  const CPt2i& tableCell) const
{
    // -1 stands for "no answer" throughout: no table, a node id outside 1 to the entry count, or a
    // cell outside the entry.
    if (!table.bPresent || nNode < 1 || static_cast<size_t>(nNode) > table.entries.size()) return -1;
    const auto& entry = table.entries[static_cast<size_t>(nNode - 1)];
    if (tableCell.x < 0 || static_cast<size_t>(tableCell.x) >= entry.size() || tableCell.y < 0) return -1;
    int nCovered = 0;
    for (const TRun nRun : entry[static_cast<size_t>(tableCell.x)]) {
        // Adds up lengths until they pass the wanted row. With runs of 3 and 5 rows, row 2 is
        // found in the first run (3 > 2), while row 3 needs the second (8 > 3).
        nCovered += layout.Length(nRun);
        if (nCovered > tableCell.y) return layout.Value(nRun);
    }
    return -1;
}

int CBattlePathController::LookUpLineIsFree(int nNode, const CPt2i& cell) const
{
    // Three answers are possible: 1 for free, 0 for not free and -1 for unknown, so the result
    // must not be used as a plain bool.
    return LookUp(m_LineIsFree, GetLineIsFreeLayout(), nNode, cell);
}

int CBattlePathController::LookUpNodeFinding(int nNode, const CPt2i& cell) const
{
    return LookUp(m_NodeFinding, GetNodeFindingLayout(), nNode, cell);
}

int CBattlePathController::LookUpVicinity(int nNode, const CPt2i& cell) const
{
    if (!m_Graph.IsVertex(nNode)) return -1;
    // The window is worked out again from the node's position, just as in the build. Both must use
    // the same GetWindow and WINDOW_SIZE, or the stored columns would be matched to the wrong
    // cells.
    const CRect window = GetWindow(m_Graph.GetVertexPosition(nNode), WINDOW_SIZE);
    if (!window.ContainsInclusive(cell)) return -1;
    // Turns the grid cell into a window cell: with window.left at 40, x = 43 becomes column 3.
    return LookUp(m_Vicinity, GetVicinityLayout(), nNode, CPt2i(cell.x - window.left, cell.y - window.top));
}

// ---- Builds ----

void CBattlePathController::BuildLineIsFreeTable()
{
    m_LineIsFree.Clear();
    m_LineIsFree.entries.resize(static_cast<size_t>(m_Graph.GetVertexCount()));
    // The table counts as present while it is still being filled. Until a column has runs, a
    // look-up in it returns -1.
    m_LineIsFree.bPresent = true;
    const uint32_t nStart = PLAT_GetTickCount();
    CProgressLog log("NodeLineIsFreeProgressData.txt");
    // Spares the two passes over the grid when there is no log to print them to.
    if (log.IsOpen()) {
        for (int y = 0; y < GetRows(); ++y) {
            for (int x = 0; x < GetColumns(); ++x) log.Print("%s", IsCellPassable(CPt2i(x, y)) ? "/" : "+");
            log.Print("\n");
        }
        log.Print(".....................\n");
        for (int y = 0; y < GetRows(); ++y) {
            for (int x = 0; x < GetColumns(); ++x) log.Print("%s", GetCell(CPt2i(x, y)) == 1 ? "." : "#");
            log.Print("\n");
        }
        log.Print(".....................\n");
    }
    constexpr uint16_t MAX_LENGTH = 0x7FFF;
    for (const auto& [nNode, position] : m_Graph.GetPositions()) {
        // Entries are indexed by id - 1, so an id above the vertex count has no slot and is passed
        // over.
        if (nNode < 1 || static_cast<size_t>(nNode) > m_LineIsFree.entries.size()) continue;
        const uint32_t nNodeStart = PLAT_GetTickCount();
        log.Print("Starting [%d] at (%d,%d):\n", nNode, position.x, position.y);
        auto& entry = m_LineIsFree.entries[static_cast<size_t>(nNode - 1)];
        entry.resize(static_cast<size_t>(GetColumns()));
        for (int x = 0; x < GetColumns(); ++x) {
            auto& column = entry[static_cast<size_t>(x)];
            for (int y = 0; y < GetRows(); ++y) {
                const uint16_t nBit = CPathMapInformation::IsLineFree(position, CPt2i(x, y), false) ? 1 : 0;
                // The length sits above bit 0, so adding 2 makes a run one row longer. Free, free,
                // blocked gives 3, then 5, then a new run 2. A run at the full 15-bit length is
                // closed and another started, since one more step would overflow the 16 bits.
                if (!column.empty() && (column.back() & 1) == nBit && (column.back() >> 1) < MAX_LENGTH)
                    column.back() = static_cast<uint16_t>(column.back() + 2);
                else
                    column.push_back(static_cast<uint16_t>(2 | nBit));
            }
            log.Print("Line [%d] --", x);
            for (const uint16_t nRun : column) log.Print(" %d(%d)", nRun & 1, nRun >> 1);
            log.Print("\n");
        }
        log.Print("\nFinished [%d]", nNode);
        log.Print(" in %ld seconds\n", SecondsSince(nNodeStart));
        log.Print("%d HighTrafficData structs were created, taking %d bytes (%d bytes per struct)\n\n", 0, 0, 2);
    }
    PrintTotals(log, nStart);
}

void CBattlePathController::BuildVicinityTable()
{
    m_Vicinity.Clear();
    // Counted before the searches start, while the graph holds no temporary nodes of theirs.
    const size_t nNodes = static_cast<size_t>(m_Graph.GetVertexCount());
    const uint32_t nStart = PLAT_GetTickCount();
    CProgressLog log("NodeFindingVicinityData.txt");
    // Filled on the side and moved into the member at the end, so the table stays absent during
    // the path searches.
    std::vector<VicinityTable::Entry> entries(nNodes);
    // A copy: the path searches add and remove temporary nodes.
    const std::map<int, CPt2i> nodes = m_Graph.GetPositions();
    for (const auto& [nNode, position] : nodes) {
        if (nNode < 1 || static_cast<size_t>(nNode) > nNodes) continue;
        const uint32_t nNodeStart = PLAT_GetTickCount();
        log.Print("Starting [%d] at (%d,%d):\n", nNode, position.x, position.y);
        const CRect window = GetWindow(position, WINDOW_SIZE);
        auto& entry = entries[static_cast<size_t>(nNode - 1)];
        entry.resize(WINDOW_SIZE);
        for (int k = 0; k < WINDOW_SIZE; ++k) {
            auto& column = entry[static_cast<size_t>(k)];
            for (int y = window.top; y <= window.bottom; ++y) {
                const CPt2i cell(window.left + k, y);
                int nValue = NO_NODE;
                CPt2iList path;
                // A window reaching past a small grid holds no routes there.
                if (IsInGrid(cell) && GetPath(position, cell, false, path, MODE_NO_TABLES) && path.size() >= 2) {
                    // What is stored is the path's second point, if a graph node lies there. A
                    // path from this node through node 12 to the cell stores 12. Ids above
                    // MAX_NODES are dropped, as the reader would refuse them.
                    const int nFound = m_Graph.FindVertexAt(*std::next(path.begin()));
                    if (nFound > 0 && nFound <= MAX_NODES) nValue = nFound;
                }
                // An equal value adds one to the length field: node 7 over three rows grows from
                // 0x00010007 to 0x00030007. There is no length limit here as in the LineIsFree
                // build, so a window column must not have more than 255 rows.
                if (!column.empty() && static_cast<int>(column.back() & 0x1FF) == nValue)
                    column.back() += 1u << VICINITY_LENGTH_SHIFT;
                else
                    column.push_back(static_cast<uint32_t>(nValue) | (1u << VICINITY_LENGTH_SHIFT));
            }
            log.Print("Line [%d] --", k);
            for (const uint32_t nRun : column) log.Print(" %d(%d)", nRun & 0x1FF, (nRun >> VICINITY_LENGTH_SHIFT) & 0xFF);
            log.Print("\n");
        }
        log.Print("\nFinished [%d]", nNode);
        log.Print(" in %ld seconds\n", SecondsSince(nNodeStart));
        log.Print("%d NodeFindingData structs were created, taking %d bytes (%d bytes per struct)\n\n", 0, 0, 4);
    }
    m_Vicinity.entries = std::move(entries);
    m_Vicinity.bPresent = true;
    PrintTotals(log, nStart);
}
